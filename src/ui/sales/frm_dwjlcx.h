// Price history picker (历史价格选择, Tfrm_dwjlcx): the prices a goods item had on a unit's documents.
#pragma once
#include "framework/pickerdialog.h"
#include "platform/decimal.h"
#include <optional>

namespace qmx {

class Tfrm_dwjlcx : public PickerDialog {
    Q_OBJECT
public:
    Tfrm_dwjlcx(int unit, int goods, const QList<int>& types, QWidget* parent = nullptr);
    // After "选中": the chosen row's price.
    Decimal chosenPrice() const { return m_price; }
    void choose() override;

private:
    Decimal m_price;
};

// The price history of the line's goods for the unit; "物品名称，单位名称不能为空!!!" unless both
// are given. The chosen price, or nothing when cancelled.
std::optional<Decimal> PickHistoryPrice(QWidget* parent, int unit, int goods, const QList<int>& types);

} // namespace qmx
