// Stock status window (库存状况, Tfrm_kczk): stock, value, on-order, in-transit and shortage
// quantities of the goods of one level or of every goods item, per warehouse and batch.
#pragma once
#include "stockreports/stockstatusscreen.h"

namespace qmx {

class Tfrm_kczk : public StockStatusScreen {
    Q_OBJECT
public:
    explicit Tfrm_kczk(QWidget* parent = nullptr);

    QCheckBox* batchBox() const { return m_batch; }
    QAction* flatAction() const { return m_flatList; }

protected:
    bool byBatch() const override;

private:
    QCheckBox* m_batch;
    QAction* m_flatList;
};

} // namespace qmx
