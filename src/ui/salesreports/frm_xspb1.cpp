// Sales summary and its customer lines.
#include "salesreports/frm_xspb1.h"
#include "app/actions.h"

namespace qmx {

// Sets up the sales summary by customer and the detail window it opens. Both are shared screens
// filled in with captions and columns; the summary gets the detail window as a factory and calls
// it with the current row's customer, the period and the drafts tick.
static const bool qmx_xspb1_window = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_xspb1"), windowOf<Tfrm_xspb1>());
    return true;
}();

// Static because the constructor calls it while the base class is not built yet. The values are
// positional, so their order must follow the fields of Setup.
TradeLinesScreen::Setup Tfrm_xspbmx::setup() {
    return {TradeSide::Sales, TradeLinesOf::Unit, QStringLiteral("frm_xspbmx"), QStringLiteral("销售明细表"),
            QStringLiteral("含末审核否"), QStringLiteral("销售单"), QStringLiteral("退货单"), QStringLiteral("调阅单据")};
}

Tfrm_xspbmx::Tfrm_xspbmx(int unit, const QString& unitName, const QDate& from, const QDate& to, bool drafts, QWidget* parent)
    : TradeLinesScreen(setup(), unit, unitName, from, to, drafts, parent) {}

// The base class reads dwid and dw_mc from the row to open the detail, though neither is among
// these columns.
Tfrm_xspb1::Tfrm_xspb1(QWidget* parent)
    : TradeByUnitScreen(TradeSide::Sales, QStringLiteral("frm_xspb1"), QStringLiteral("销售汇总表AAA"),
                        {{"wp_no", "物品编号", 100},
                         {"wp_mc", "物品名称", 150},
                         {"wp_xh", "型号", 120},
                         {"wp_jldw", "计量单位", 60},
                         {.field = "sub_x2", .caption = "总重量", .width = 70, .visible = false, .sum = true, .format = "0.00"},
                         {.field = "sub_wpsl", .caption = "数量", .width = 80, .sum = true, .format = "0.00"},
                         {.field = "sub_wpje", .caption = "销售金额", .width = 100, .sum = true, .format = "0.00"},
                         {.field = "cbje", .caption = "成本金额", .width = 100, .sum = true, .format = "0.00"},
                         {.field = "mje", .caption = "毛利", .width = 100, .sum = true, .format = "0.00"}},
                        detailOf<Tfrm_xspbmx>(), QStringLiteral("含末审单据否"), parent) {}

} // namespace qmx
