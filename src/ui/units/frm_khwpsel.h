// Customer goods picker (供选客户物料): a unit's price-list rows (JC_KHWPZL) found by goods number,
// name, model, 规格 or part number; several rows may be ticked.
#pragma once
#include "framework/pickerdialog.h"

namespace qmx {

class Tfrm_khwpsel : public PickerDialog {
    Q_OBJECT
public:
    // unitId: the customer (JC_DWINFO.ID) whose price list is shown.
    explicit Tfrm_khwpsel(int unitId, QWidget* parent = nullptr);

    int unitId() const { return m_unitId; }
    // After "选中": the chosen price-list rows (JC_KHWPZL.id) and their goods (wpid), in grid order.
    QList<int> chosenRows() const { return chosenIds(); }
    const QList<int>& chosenGoods() const { return m_goods; }

    void choose() override;

private:
    int m_unitId;
    QList<int> m_goods;
};

} // namespace qmx
