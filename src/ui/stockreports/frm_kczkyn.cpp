// Projected stock window.
#include "stockreports/frm_kczkyn.h"
#include "app/actions.h"
#include "app/startup.h"

namespace qmx {

QMX_ACTION_WINDOW("act_xnkczkb", windowOf<Tfrm_kczkyn>());
QMX_ACTION_WINDOW("act_xnkczk", windowOf<Tfrm_kczkyn>());

Tfrm_kczkyn::Tfrm_kczkyn(QWidget* parent) : StockStatusScreen(QStringLiteral("frm_kczkyn"), parent) {
    setColumns({{"WP_SFXJ", "标志", 40},
                {"WP_XH", "型号", 80},
                {"WP_NO", "物品编号", 100},
                {"WP_MC", "物品名称", 160},
                {"WP_GG", "规格", 80},
                {"WP_JLDW", "计量单位", 60},
                {.field = "WP_ISCPF", .caption = "产品否", .width = 50, .check = true},
                {"WP_BZ", "备注", 120},
                {.field = "zsl", .caption = "含草稿数量", .width = 80, .format = "0.00"},
                {.field = "xsddsl", .caption = "销售订货", .width = 80, .format = "0.00"},
                {.field = "cgddsl", .caption = "在途采购", .width = 80, .format = "0.00"},
                {.field = "xqsl", .caption = "毛需求量", .width = 80, .format = "0.00"},
                {.field = "qlsl", .caption = "MRP运算量", .width = 80, .format = "0.00"},
                {.field = "ynsl", .caption = "虚拟库存", .width = 80, .format = "0.00"}});
    setQuery([this] { return projectedStockQuery(currentSession(), filter()); });
    resize(1000, 600);
}

} // namespace qmx
