// Business history window (经营历程, Tfrm_jylc): the audited documents of a period.
#pragma once
#include "app/overviewscreen.h"

namespace qmx {

// Audited documents by period, type and unit name; each is viewed in its own window or has its
// audit cancelled ("反审") through its own flow, after a question, at its type's modify level.
class Tfrm_jylc : public OverviewScreen {
    Q_OBJECT
public:
    explicit Tfrm_jylc(QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QComboBox* typeBox() const { return m_type; }
    QLineEdit* unitBox() const { return m_unit; }
    QCheckBox* receivedBox() const { return m_received; }
    // Pop-up menu entries.
    QAction* tickedOnlyAction() const { return m_tickedOnly; }
    QAction* copyUnitAction() const { return m_copyUnit; }

    // Reads the rows and moves to the last one.
    int refresh() override;

public slots:
    // "查看.&E" (and a double click): the current document, view only; the list is read again
    // when its window ends with OK.
    void view();
    // "反审".
    void cancelAudit();

private:
    QDateEdit *m_from, *m_to;
    QComboBox* m_type;
    QLineEdit* m_unit;
    QCheckBox* m_received;
    QAction* m_tickedOnly;
    QAction* m_copyUnit;
};

} // namespace qmx
