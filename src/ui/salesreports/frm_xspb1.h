// Sales summary (销售汇总表, Tfrm_xspb1): net sales of a period per customer and goods with cost
// and margin, each customer closed by its "合计" row; "明细账" opens the customer's lines
// (销售明细表, Tfrm_xspbmx).
#pragma once
#include "salesreports/tradescreens.h"

namespace qmx {

class Tfrm_xspbmx : public TradeLinesScreen {
    Q_OBJECT
public:
    Tfrm_xspbmx(int unit, const QString& unitName, const QDate& from, const QDate& to, bool drafts, QWidget* parent = nullptr);
    static TradeLinesScreen::Setup setup();
};

class Tfrm_xspb1 : public TradeByUnitScreen {
    Q_OBJECT
public:
    explicit Tfrm_xspb1(QWidget* parent = nullptr);
};

} // namespace qmx
