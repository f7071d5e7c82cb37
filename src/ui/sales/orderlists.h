// What the order lists share (订单列表): opening a listed order in the window of its type and
// the goods and quantity columns of an order-line list.
#pragma once
#include "framework/crosstabwindow.h"
#include "framework/datagrid.h"

namespace qmx {

// The current row's order (fields id, djlx) in the sales or purchase order window by its type;
// false without a row or when nothing was opened.
bool OpenListedOrder(const DataGrid* grid);
// The same for the order list's "编辑": in a tab titled by the unit and the order type, modal
// where no tab can take it.
bool EditListedOrder(const DataGrid* grid);

// 物品编号 … 计量单位, 订单数量 (total), 单价, 金额 (total) and the delivered (received) quantity
// under `movedCaption` (total).
QList<GridColumn> OrderLineGoodsColumns(const QString& movedCaption);

// The ordered quantity of the listed lines, goods across and units down or the other way round
// (the unit's number is read though no column shows it).
CrossTabFields OrderedQuantityDistribution(bool goodsAcross);

} // namespace qmx
