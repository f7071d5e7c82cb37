// Purchases per goods and its goods lines.
#include "purchasereports/frm_cgpb2.h"
#include "app/actions.h"

namespace qmx {

// Sets up the purchase summary per goods and the line list it opens for one goods through
// detailOf. Both only configure shared trade screens, and the summary alone is registered by class
// name.
static const bool qmx_cgpb2_window = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_cgpb2"), windowOf<Tfrm_cgpb2>());
    return true;
}();

// Called while the base class is being constructed, so it is static and uses no members.
TradeLinesScreen::Setup Tfrm_cgpbmx2::setup() {
    return {TradeSide::Purchase, TradeLinesOf::Goods, QStringLiteral("frm_cgpbmx2"), QStringLiteral("采购商品明细表"),
            QStringLiteral("含末审单据否"), QStringLiteral("采购单"), QStringLiteral("退货单"), QStringLiteral("明细账")};
}

Tfrm_cgpbmx2::Tfrm_cgpbmx2(int goods, const QString& goodsName, const QDate& from, const QDate& to, bool drafts,
                           QWidget* parent)
    : TradeLinesScreen(setup(), goods, goodsName, from, to, drafts, parent) {}

Tfrm_cgpb2::Tfrm_cgpb2(QWidget* parent)
    : TradeByGoodsScreen(TradeSide::Purchase, QStringLiteral("frm_cgpb2"), QStringLiteral("采购商品汇总表"),
                         detailOf<Tfrm_cgpbmx2>(), QStringLiteral("含末审单据否"), parent) {}

} // namespace qmx
