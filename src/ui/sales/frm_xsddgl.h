// Order list window (订单查找, Tfrm_xsddgl).
#pragma once
#include "framework/reportscreen.h"

namespace qmx {

// The orders of a period by unit name, type and state; each opens in the window of its type, and
// is deleted, force-completed, reopened, audited or un-audited from here. Every change needs the
// order list's modify level.
class Tfrm_xsddgl : public ReportScreen {
    Q_OBJECT
public:
    explicit Tfrm_xsddgl(QWidget* parent = nullptr);

    QLineEdit* unitBox() const { return m_unit; }
    QComboBox* typeBox() const { return m_type; }
    QComboBox* stateBox() const { return m_state; }
    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    // "打印": the grid under the title "订单列表".
    void printGrid() override;

public slots:
    // "编辑.&E": the current order in the sales or purchase order window by its type.
    void editOrder();
    void deleteOrder();
    void forceComplete();
    void undoComplete();
    void audit();
    void cancelAudit();

private:
    // Runs the change on the current order after the modify-level check; on success shows
    // `done` and reads the rows again (the current key is kept).
    void change(const std::function<void(int)>& flow, const QString& done);

    QDateEdit *m_from, *m_to;
    QLineEdit* m_unit;
    QComboBox *m_type, *m_state;
};

} // namespace qmx
