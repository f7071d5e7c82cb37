// Sales order reports per customer and per goods.
#include "salesreports/frm_xsddkhzb.h"
#include "app/actions.h"

namespace qmx {

// Builds two sales order reports on one shared summary screen; they differ only in the Setup value
// each constructor hands to the base. The Setup carries grouping, match choices, columns, total
// labels and, for the customer report, cross tabs, and the base makes the filters, the query and
// the totals line from it. Both factories are registered under their class names during static
// initialisation.
static const bool qmx_xsddkhzb_windows = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_xsddkhzb"), windowOf<Tfrm_xsddkhzb>());
    Actions::setWindowFactory(QStringLiteral("Tfrm_xsddhzb"), windowOf<Tfrm_xsddhzb>());
    return true;
}();

namespace {

// The field names ddsl, sjfs and jy are fixed: OrderSummaryScreen::totalsText adds up exactly
// these three.
const GridColumn kOrdered{.field = "ddsl", .caption = "订单数量", .width = 80, .sum = true, .format = "0.00"};
const GridColumn kLeft{.field = "jy", .caption = "余缺数量", .width = 80, .sum = true, .format = "0.00"};

GridColumn issued(const char* caption) { return {.field = "sjfs", .caption = caption, .width = 90, .sum = true, .format = "0.00"}; }

OrderSummaryScreen::Setup byCustomer() {
    OrderSummaryScreen::Setup s;
    // The side is not set here, so the screen takes the default in the filter, which the base
    // constructor reads as setup.filter.side.
    s.filter.grouping = OrderGrouping::UnitThenGoods;
    s.screenName = QStringLiteral("frm_xsddkhzb");
    s.caption = QStringLiteral("客户销售订单汇总表");
    // The position in this list is the combo box index, so index 2 (型号) searches by GoodsModel.
    s.choices = {{QStringLiteral("编号"), OrderMatch::GoodsNo},
                 {QStringLiteral("名称"), OrderMatch::GoodsName},
                 {QStringLiteral("型号"), OrderMatch::GoodsModel},
                 {QStringLiteral("规格"), OrderMatch::GoodsSpec}};
    s.columns = {{"dw_no", "单位编号", 90}, {"dw_mc", "单位名称", 150}, {"wp_no", "编号", 100},   {"wp_mc", "名称", 150},
                 {"wp_xh", "型号", 80},     {"wp_gg", "规格", 80},       {"wp_jldw", "计量单位", 60}, kOrdered,
                 issued("销售出库数量"),    kLeft};
    // Order is ordered, issued, left over; with fewer than three labels the totals line stays
    // empty.
    s.totalLabels = {QStringLiteral("订单数量："), QStringLiteral("销售数量："), QStringLiteral("余缺数量：")};
    // The ordered quantity distributed over goods and customers.
    s.crossTabs = {{QStringLiteral("按物品分布表"), QStringLiteral("按客户销售订单汇总表分布 "), {"wp_no", "wp_mc", "dw_no", "dw_mc", "ddsl"}},
                   {QStringLiteral("按客户分布表"), QStringLiteral("按客户名称进行分布订单数量 "), {"dw_no", "dw_mc", "wp_no", "wp_mc", "ddsl"}}};
    return s;
}

OrderSummaryScreen::Setup byGoods() {
    OrderSummaryScreen::Setup s;
    s.filter.grouping = OrderGrouping::GoodsThenUnit;
    s.screenName = QStringLiteral("frm_xsddhzb");
    s.caption = QStringLiteral("销售订单汇总表");
    // These two match the unit, in step with the dw_no and dw_mc columns, which carry the same
    // captions.
    s.choices = {{QStringLiteral("编号"), OrderMatch::UnitNo}, {QStringLiteral("名称"), OrderMatch::UnitName}};
    s.columns = {{"dw_no", "编号", 100},  {"dw_mc", "名称", 150},       {"wp_no", "物品编号", 100}, {"wp_mc", "物品名称", 150},
                 {"wp_xh", "型号", 80},   {"wp_gg", "规格", 80},        {"wp_jldw", "计量单位", 60}, kOrdered,
                 issued("销售出库"),      kLeft};
    s.totalLabels = {QStringLiteral("订单数量:"), QStringLiteral("销售数量:"), QStringLiteral("余缺数量:")};
    return s;
}

} // namespace

Tfrm_xsddkhzb::Tfrm_xsddkhzb(QWidget* parent) : OrderSummaryScreen(byCustomer(), parent) {}

Tfrm_xsddhzb::Tfrm_xsddhzb(QWidget* parent) : OrderSummaryScreen(byGoods(), parent) {}

} // namespace qmx
