// Shortage list window.
#include "stockreports/frm_qlb.h"
#include "app/actions.h"
#include "app/startup.h"
#include "framework/warehousebox.h"
#include "app/rights.h"
#include "framework/screenhooks.h"
#include "goods/pickgoods.h"
#include "sales/frm_cgdd.h"
#include "stock/stockreports.h"
#include <QComboBox>

namespace qmx {

// Lists goods that are short in a warehouse and turns the ticked ones into a purchase order. The
// warehouse box drives the query, and changing it searches again. makePurchaseOrder reads ticks
// and missing quantities back from the grid, so it orders what the list shows and does not query
// the shortage anew. Activating a row opens the goods item, whose limits may then change the list.
QMX_ACTION_WINDOW("act_qlb", windowOf<Tfrm_qlb>());

Tfrm_qlb::Tfrm_qlb(QWidget* parent) : ReportScreen(QStringLiteral("frm_qlb"), QStringLiteral("缺料表"), parent) {
    m_warehouse = addChoiceFilter(QStringLiteral("仓库名称："), {});
    fillWarehouseBox(m_warehouse, stock_report_text::allWarehouses);
    m_order = addToolAction(QStringLiteral("生成采购订单"), [this] { makePurchaseOrder(); });
    toolBar()->insertAction(action(Search), m_order);
    action(Close)->setText(QStringLiteral("返回"));
    // Connected after the box is filled, so that filling it does not start a search on a
    // half-built window.
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { search(); });
    setColumns({{.field = "wp_chk", .caption = "供选", .width = 40, .check = true},
                {"dw_mc", "默认供应商", 140},
                {"wp_no", "商品编号", 100},
                {"wp_mc", "商品名称", 150},
                {"wp_xh", "型号", 80},
                {"wp_gg", "型号", 80},
                {"wp_jldw", "单位", 60},
                {"wp_sx", "属性", 60},
                {.field = "XX1", .caption = "下限", .width = 70, .format = "0.00"},
                {.field = "XX2", .caption = "上限", .width = 70, .format = "0.00"},
                {.field = "qks", .caption = "缺料", .width = 70, .sum = true, .format = "0.00"},
                {.field = "sub_xnkc", .caption = "虚拟库存", .width = 80, .format = "0.00"},
                {.field = "sub_sjkc", .caption = "实际库存", .width = 80, .format = "0.00"}});
    setKeyField(QStringLiteral("AUTOID"));
    setQuery([this] { return shortageQuery(currentSession(), chosenWarehouse(m_warehouse)); });
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_qlb::openGoods);
    resize(1100, 600);
}

void Tfrm_qlb::makePurchaseOrder() {
    if (!CheckRight(currentSession(), RightCheck::level(Level::PurchaseOrders))) return;
    QList<OrderScreen::SourceLine> lines;
    for (int r = 0; r < grid()->rowCount(); ++r)
        if (grid()->value(r, QStringLiteral("wp_chk")).toInt() == 1)
            lines.append({grid()->value(r, QStringLiteral("WPID")).toInt(),
                          Decimal::fromVariant(grid()->value(r, QStringLiteral("qks"))).rounded(4), QString(), std::nullopt});
    Tfrm_cgdd w(this);
    w.startNew();
    // The header warehouse is set only for a real warehouse id; with all warehouses chosen the new
    // order keeps what startNew gave it.
    if (const int wh = chosenWarehouse(m_warehouse); wh > 0) w.setHeaderValues([wh](TXS_DD& h) { h.CKID = wh; });
    w.addSourceLines(lines);
    w.setOpenedModally(true);
    execModal(&w);
}

void Tfrm_qlb::openGoods(int row) {
    if (row < 0) return;
    const int goods = grid()->value(row, QStringLiteral("WPID")).toInt();
    // Rows without a goods id are ignored, and the list is read again only when ShowGoods returns
    // true.
    if (goods > 0 && ShowGoods(this, goods, true)) refresh();
}

} // namespace qmx
