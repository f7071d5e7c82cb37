// Shared pieces of the windows that list goods: the category tree read level by level as its
// nodes are opened, and the goods columns of stock lists.
#pragma once
#include "framework/datagrid.h"
#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

namespace qmx {

// Reads the sub-categories of `node` (the operator's granted ones) the first time it is opened;
// a database error is shown.
void LoadGoodsCategories(QTreeWidget* tree, QTreeWidgetItem* node);
// Whether the sub-categories of `node` were read.
bool GoodsCategoriesLoaded(const QTreeWidgetItem* node);

// 标志, 型号, 物品编号, 物品名称, 规格, 计量单位, 产品否, 备注 of a goods row, followed by `more`.
QList<GridColumn> GoodsColumns(const QList<GridColumn>& more);

} // namespace qmx
