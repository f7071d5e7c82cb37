// Purchases per goods (采购商品汇总表, Tfrm_cgpb2): net purchases of a period per goods and
// supplier, each goods closed by its "合计" row; "明细账" opens the goods' lines (采购商品明细表,
// Tfrm_cgpbmx2), whose "明细账" opens the receipt or return.
#pragma once
#include "salesreports/tradescreens.h"

namespace qmx {

class Tfrm_cgpbmx2 : public TradeLinesScreen {
    Q_OBJECT
public:
    Tfrm_cgpbmx2(int goods, const QString& goodsName, const QDate& from, const QDate& to, bool drafts,
                 QWidget* parent = nullptr);
    static TradeLinesScreen::Setup setup();
};

class Tfrm_cgpb2 : public TradeByGoodsScreen {
    Q_OBJECT
public:
    explicit Tfrm_cgpb2(QWidget* parent = nullptr);
};

} // namespace qmx
