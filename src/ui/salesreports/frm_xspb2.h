// Sales per goods (销售商品汇总表, Tfrm_xspb2): net sales of a period per goods and customer, each
// goods closed by its "合计" row; "明细账" opens the goods' lines (销售商品明细表, Tfrm_xspbmx1).
#pragma once
#include "salesreports/tradescreens.h"

namespace qmx {

class Tfrm_xspbmx1 : public TradeLinesScreen {
    Q_OBJECT
public:
    Tfrm_xspbmx1(int goods, const QString& goodsName, const QDate& from, const QDate& to, bool drafts,
                 QWidget* parent = nullptr);
    static TradeLinesScreen::Setup setup();
};

class Tfrm_xspb2 : public TradeByGoodsScreen {
    Q_OBJECT
public:
    explicit Tfrm_xspb2(QWidget* parent = nullptr);
};

} // namespace qmx
