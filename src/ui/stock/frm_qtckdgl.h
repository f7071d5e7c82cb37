// Other issue window (其他出库单, Tfrm_qtckdgl).
#pragma once
#include "stock/stockwindow.h"

namespace qmx {

// Goods going out for internal use, requisitions, gifts, corrections. Lines are valued at the
// goods' cost; with the line warehouse parameter (16) each line shows its warehouse, which
// becomes the warehouse holding stock of the goods taken.
class Tfrm_qtckdgl : public StockScreen {
    Q_OBJECT
public:
    explicit Tfrm_qtckdgl(QWidget* parent = nullptr);
    QPushButton* templateButton() const { return m_template; }

protected:
    void takeGoods(LineRow& row, const TJC_WPINFO& goods) override;
    void newLine(LineRow& row) override;

private:
    QPushButton* m_template;
};

} // namespace qmx
