// Open purchase order quantities per goods, per supplier of a goods, and per supplier.
#include "purchasereports/frm_cgdwphzb.h"
#include "app/actions.h"
#include "framework/screenhooks.h"
#include "framework/tabpool.h"
#include <QTabWidget>

namespace qmx {

// Provides three views of open purchase quantities, each built by handing OrderSummaryScreen a
// Setup with its own grouping, filter and columns. openPurchases fills the part common to all
// three, and a small function per screen adds the rest. Two screens are registered by class name
// during static initialization. The third needs a goods id and name, so openDetail creates it from
// the selected row of the goods summary.
static const bool qmx_cgdwphzb_windows = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_cgdwphzb"), windowOf<Tfrm_cgdwphzb>());
    Actions::setWindowFactory(QStringLiteral("Tfrm_cgkhdhzb"), windowOf<Tfrm_cgkhdhzb>());
    return true;
}();

namespace {

const GridColumn kOrdered{.field = "ddsl", .caption = "订货数量", .width = 80, .sum = true, .format = "0.00"};
const GridColumn kReceived{.field = "sjfs", .caption = "收货数量", .width = 80, .sum = true, .format = "0.00"};
const GridColumn kOpen{.field = "jy", .caption = "末到货数量", .width = 90, .sum = true, .format = "0.00"};

// Callers complete the returned value with columns and, where wanted, a text filter or a goods id.
// What they leave alone keeps the defaults of Setup.
OrderSummaryScreen::Setup openPurchases(OrderGrouping grouping, const QString& screen, const QString& caption) {
    OrderSummaryScreen::Setup s;
    s.filter.side = TradeSide::Purchase;
    s.filter.grouping = grouping;
    s.filter.openOnly = true;
    s.screenName = screen;
    s.caption = caption;
    s.dates = false;
    return s;
}

OrderSummaryScreen::Setup perGoods() {
    OrderSummaryScreen::Setup s = openPurchases(OrderGrouping::GoodsOnly, QStringLiteral("frm_cgdwphzb"),
                                                QStringLiteral("采购订单商品汇总表"));
    s.textLabel = QStringLiteral("物品编号或名称：");
    s.textMatch = OrderMatch::GoodsNoOrName;
    s.columns = {{"wp_no", "物品编号", 100}, {"wp_mc", "物品名称", 160}, {"wp_xh", "型号", 80}, {"wp_gg", "规格", 80},
                 {"wp_jldw", "计量单位", 60}, kOrdered, kReceived, kOpen};
    return s;
}

// The goods id is fixed by the caller, so no text filter is set up. The ordered column is written
// out because its caption differs from that of kOrdered.
OrderSummaryScreen::Setup perSupplierOf(int goods) {
    OrderSummaryScreen::Setup s = openPurchases(OrderGrouping::GoodsThenUnit, QStringLiteral("frm_cgdwmx"),
                                                QStringLiteral("采购订单物品明细表"));
    s.filter.goods = goods;
    s.columns = {{"dw_no", "单位编号", 100}, {"dw_mc", "单位名称", 180},
                 {.field = "ddsl", .caption = "订单数量", .width = 80, .sum = true, .format = "0.00"}, kReceived, kOpen};
    return s;
}

OrderSummaryScreen::Setup perSupplier() {
    OrderSummaryScreen::Setup s = openPurchases(OrderGrouping::UnitThenGoods, QStringLiteral("frm_cgkhdhzb"),
                                                QStringLiteral("采购订单未到供应商汇总"));
    s.textLabel = QStringLiteral("供应商名称：");
    s.textMatch = OrderMatch::UnitName;
    s.columns = {{"dw_no", "单位编号", 90}, {"dw_mc", "单位名称", 150}, {"wp_no", "物品编号", 100},
                 {"wp_mc", "物品名称", 150}, {"wp_xh", "型号", 80},     {"wp_gg", "规格", 80},
                 {"wp_jldw", "计量单位", 60}, kOrdered, kReceived, kOpen};
    return s;
}

} // namespace

// The setup filters by id alone; the name is kept just for filterTexts.
Tfrm_cgdwmx::Tfrm_cgdwmx(int goods, const QString& goodsName, QWidget* parent)
    : OrderSummaryScreen(perSupplierOf(goods), parent), m_goodsName(goodsName) {}

QStringList Tfrm_cgdwmx::filterTexts() const { return {QStringLiteral("物品：") + m_goodsName}; }

Tfrm_cgdwphzb::Tfrm_cgdwphzb(QWidget* parent) : OrderSummaryScreen(perGoods(), parent) {
    m_detail = addButton(QStringLiteral("明细"), [this] { openDetail(); });
    connect(grid(), &DataGrid::rowActivated, this, [this] { openDetail(); });
}

// Does nothing without a current row. The id comes from sub_wpid, which is not among the columns
// of perGoods, so the rows must carry it in addition to the columns shown.
void Tfrm_cgdwphzb::openDetail() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    const QString name = grid()->value(row, QStringLiteral("wp_no")).toString() + u' ' +
                         grid()->value(row, QStringLiteral("wp_mc")).toString();
    auto* w = new Tfrm_cgdwmx(grid()->value(row, QStringLiteral("sub_wpid")).toInt(), name);
    // Looks for the nearest enclosing tab widget. Once EmbedInTab succeeds, w must not be touched
    // or deleted here. If it refuses, outer tab widgets are not tried and the dialog below is
    // used.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            if (EmbedInTab(w, tabs, QStringLiteral("采购订单物品明细表"))) return;
            break;
        }
    // Outside the tabs w remains owned by this method: it is searched before being shown, and
    // deleted after the modal loop ends.
    w->setParent(this, Qt::Dialog);
    w->search();
    execModal(w);
    delete w;
}

Tfrm_cgkhdhzb::Tfrm_cgkhdhzb(QWidget* parent) : OrderSummaryScreen(perSupplier(), parent) {}

} // namespace qmx
