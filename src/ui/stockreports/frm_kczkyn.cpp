// Projected stock window.
#include "stockreports/frm_kczkyn.h"
#include "app/actions.h"
#include "app/startup.h"
#include "goods/goodsview.h"

namespace qmx {

// Shows projected stock on the common stock status screen. Only the columns and the query are set
// here; level, warehouse and search text come from StockStatusScreen through filter(). Two actions
// open this same class.
QMX_ACTION_WINDOW("act_xnkczkb", windowOf<Tfrm_kczkyn>());
QMX_ACTION_WINDOW("act_xnkczk", windowOf<Tfrm_kczkyn>());

Tfrm_kczkyn::Tfrm_kczkyn(QWidget* parent) : StockStatusScreen(QStringLiteral("frm_kczkyn"), parent) {
    setColumns(GoodsColumns({{.field = "zsl", .caption = "含草稿数量", .width = 80, .format = "0.00"},
                {.field = "xsddsl", .caption = "销售订货", .width = 80, .format = "0.00"},
                {.field = "cgddsl", .caption = "在途采购", .width = 80, .format = "0.00"},
                {.field = "xqsl", .caption = "毛需求量", .width = 80, .format = "0.00"},
                {.field = "qlsl", .caption = "MRP运算量", .width = 80, .format = "0.00"},
                {.field = "ynsl", .caption = "虚拟库存", .width = 80, .format = "0.00"}}));
    // filter() is evaluated at each run, so a level opened or a warehouse picked since the last
    // search is taken up.
    setQuery([this] { return projectedStockQuery(currentSession(), filter()); });
    resize(1000, 600);
}

} // namespace qmx
