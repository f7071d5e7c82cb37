// Order-line pickers (选择订单 Tfrm_xsddsel, 销售订单选择 Tfrm_xsdthsel): the audited order lines a
// slip, a return or a receipt may still take, ticked and chosen together.
#pragma once
#include "framework/pickerdialog.h"
#include "sales/orderbuilder.h"

namespace qmx {

// Lines of the unit's orders (any supplier's for a receipt without a supplier), those already on
// the document left out. "全选" ticks every row, "反选" inverts the ticks, "选中" takes the ticked
// rows (the current one when none is ticked).
class Tfrm_xsddsel : public PickerDialog {
    Q_OBJECT
public:
    Tfrm_xsddsel(OrderLinePick pick, int unit, const QList<int>& onDocument, QWidget* parent = nullptr);

    // After "选中": the chosen order lines (XS_DDSUB.AUTOID).
    QList<int> chosenLines() const { return chosenIds(); }
    QPushButton* allButton() const { return m_all; }
    QPushButton* invertButton() const { return m_invert; }

protected:
    Tfrm_xsddsel(const QString& name, const QString& caption, OrderLinePick pick, int unit, const QList<int>& onDocument,
                 QWidget* parent);

private:
    QPushButton* m_all;
    QPushButton* m_invert;
};

// The sales return's picker: lines delivered and not all returned.
class Tfrm_xsdthsel : public Tfrm_xsddsel {
    Q_OBJECT
public:
    Tfrm_xsdthsel(int unit, const QList<int>& onDocument, QWidget* parent = nullptr);
};

// Opens the picker and returns the chosen order lines; empty when cancelled.
QList<int> PickOrderLines(QWidget* parent, OrderLinePick pick, int unit, const QList<int>& onDocument);

} // namespace qmx
