// Price history picker (历史交易价格, Tfrm_lsjygl).
#pragma once
#include "framework/pickerdialog.h"
#include "platform/decimal.h"

namespace qmx {

// The prices a goods item had on the unit's earlier orders, newest first; "选择" takes one.
class Tfrm_lsjygl : public PickerDialog {
    Q_OBJECT
public:
    // sales: the customer's sales orders, else the supplier's purchase orders.
    Tfrm_lsjygl(int unit, int goods, bool sales, const QString& goodsNumber, const QString& goodsName,
                QWidget* parent = nullptr);
    // After "选择": the chosen price.
    const Decimal& chosenPrice() const { return m_price; }
    void choose() override;

private:
    Decimal m_price;
};

} // namespace qmx
