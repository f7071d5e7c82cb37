// The goods category tree read level by level.
#include "goods/goodsview.h"
#include "framework/screenhooks.h"
#include "app/startup.h"
#include "framework/codetreewidget.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "stock/goods.h"
#include <QTreeWidgetItem>

namespace qmx {

namespace {
// Fills a category tree one level at a time and builds the column set for goods grids.
// LoadGoodsCategories queries by the node's key, adds the rows found below the node and marks it
// with this role, and GoodsCategoriesLoaded reads the mark to prevent a second read.
constexpr int kLoadedRole = Qt::UserRole; // a node's sub-categories were read
} // namespace

bool GoodsCategoriesLoaded(const QTreeWidgetItem* node) { return node->data(0, kLoadedRole).toBool(); }

void LoadGoodsCategories(QTreeWidget* tree, QTreeWidgetItem* node) {
    if (GoodsCategoriesLoaded(node)) return;
    runFlow([&] {
        const ListQuery q = goodsCategoriesQuery(currentSession(), NodeKey(node));
        QSqlQuery rows = currentSession().db.query(q.sql, q.params);
        AddQueryNodes(tree, node, rows);
        node->setData(0, kLoadedRole, true);
    });
}

QList<GridColumn> GoodsColumns(const QList<GridColumn>& more) {
    return QList<GridColumn>{{"WP_SFXJ", "标志", 40},
                             {"WP_XH", "型号", 80},
                             {"WP_NO", "物品编号", 100},
                             {"WP_MC", "物品名称", 160},
                             {"WP_GG", "规格", 80},
                             {"WP_JLDW", "计量单位", 60},
                             {.field = "WP_ISCPF", .caption = "产品否", .width = 50, .check = true},
                             {"WP_BZ", "备注", 120}} +
           more;
}

} // namespace qmx
