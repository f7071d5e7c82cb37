// Sales per goods and its goods lines.
#include "salesreports/frm_xspb2.h"
#include "app/actions.h"

namespace qmx {

// Sets up the sales summary by goods and its detail window, which the shared summary screen
// creates through a factory for the current row's goods.
static const bool qmx_xspb2_window = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_xspb2"), windowOf<Tfrm_xspb2>());
    return true;
}();

// The values are positional: the last three are the texts for outgoing documents, for returns and
// for the open button.
TradeLinesScreen::Setup Tfrm_xspbmx1::setup() {
    return {TradeSide::Sales, TradeLinesOf::Goods, QStringLiteral("frm_xspbmx1"), QStringLiteral("销售商品明细表"),
            QStringLiteral("含末审单据否"), QStringLiteral("销售单"), QStringLiteral("退货单"), QStringLiteral("明细账")};
}

Tfrm_xspbmx1::Tfrm_xspbmx1(int goods, const QString& goodsName, const QDate& from, const QDate& to, bool drafts,
                           QWidget* parent)
    : TradeLinesScreen(setup(), goods, goodsName, from, to, drafts, parent) {}

Tfrm_xspb2::Tfrm_xspb2(QWidget* parent)
    : TradeByGoodsScreen(TradeSide::Sales, QStringLiteral("frm_xspb2"), QStringLiteral("销售商品汇总表"), detailOf<Tfrm_xspbmx1>(),
                         QStringLiteral("含末审单据否"), parent) {}

} // namespace qmx
