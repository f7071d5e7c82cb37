// What the order lists share.
#include "sales/orderlists.h"
#include "app/opendocument.h"
#include "app/startup.h"
#include "sales/frm_cgdd.h"
#include "sales/frm_xsdd.h"

namespace qmx {

// Gives the order lists their shared row actions and column sets. Both actions read id and djlx
// from the current row, where 2 means a purchase order and anything else a sales order. Opening
// goes through OpenDocument, while editing builds the window itself and hands it to a tab.
bool OpenListedOrder(const DataGrid* grid) {
    const int row = grid->currentRow();
    if (row < 0) return false;
    const DocType type = grid->value(row, QStringLiteral("djlx")).toInt() == 2 ? DocType::PurchaseOrder : DocType::SalesOrder;
    return OpenDocument(currentSession(), type, grid->value(row, QStringLiteral("id")).toInt(), QString());
}

bool EditListedOrder(const DataGrid* grid) {
    const int row = grid->currentRow();
    if (row < 0) return false;
    const bool purchase = grid->value(row, QStringLiteral("djlx")).toInt() == 2;
    std::unique_ptr<DocumentScreen> w;
    if (purchase) w = std::make_unique<Tfrm_cgdd>();
    else w = std::make_unique<Tfrm_xsdd>();
    // If the order cannot be opened, the unique_ptr destroys the window before anything is shown.
    if (!w->openStored(grid->value(row, QStringLiteral("id")).toInt())) return false;
    return ShowStoredInTab(std::move(w), purchase ? QStringLiteral(" 采购订单") : QStringLiteral(" 销售订单"));
}

// Sales and purchase lists both read sub_fhsl, so the caller supplies the caption that fits.
QList<GridColumn> OrderLineGoodsColumns(const QString& movedCaption) {
    return {{"wp_no", "物品编号", 90},
            {"wp_mc", "物品名称", 130},
            {"wp_xh", "型号", 70},
            {"wp_gg", "规格", 70},
            {"wp_jldw", "计量单位", 60},
            {.field = "sub_ddsl", .caption = "订单数量", .width = 80, .sum = true, .format = "0.00"},
            {.field = "sub_wpdj", .caption = "单价", .width = 70, .format = "0.00"},
            {.field = "sub_ddje", .caption = "金额", .width = 90, .sum = true, .format = "#,##0.00"},
            {.field = "sub_fhsl", .caption = movedCaption, .width = 80, .sum = true, .format = "0.00"}};
}

CrossTabFields OrderedQuantityDistribution(bool goodsAcross) {
    // The pair named first runs across, the second runs down, and the last field is the quantity.
    if (goodsAcross) return {"wp_no", "wp_mc", "dw_no", "dw_mc", "sub_ddsl"};
    return {"dw_no", "dw_mc", "wp_no", "wp_mc", "sub_ddsl"};
}

} // namespace qmx
