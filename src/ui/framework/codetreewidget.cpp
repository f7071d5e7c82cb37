// Keyed tree nodes and category trees.
#include "framework/codetreewidget.h"
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace qmx {

// Fills tree widgets with nodes that keep a key in a data role of column 0 beside the visible
// caption, and reads the keys back for lookups and for the current node. Category trees are first
// laid out as a flat list with parent indexes and then turned into items in list order; other
// nodes come straight from query rows.
QString NodeKey(const QTreeWidgetItem* node) { return node ? node->data(0, TreeKeyRole).toString() : QString(); }
QString NodeCaption(const QTreeWidgetItem* node) { return node ? node->text(0) : QString(); }

QTreeWidgetItem* AddTreeNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& key,
                             const QString& caption) {
    auto* item = new QTreeWidgetItem(QStringList{caption});
    item->setData(0, TreeKeyRole, key);
    if (parent) parent->addChild(item);
    else tree->addTopLevelItem(item);
    return item;
}

QTreeWidgetItem* BuildCodeTree(QTreeWidget* tree, const QList<CodeTreeRow>& rows, int step,
                               const QString& rootKey, const QString& rootCaption) {
    const QVector<CodeTreeNode> nodes = LayOutCodeTree(rows, step, rootKey, rootCaption);
    // Runs parallel to nodes, so a node's parent index also picks the parent's item. Parents must
    // therefore come before their children in the list: a later parent would still be null here
    // and its child would land at the top level.
    QVector<QTreeWidgetItem*> items(nodes.size(), nullptr);
    for (int i = 0; i < nodes.size(); ++i) {
        const CodeTreeNode& n = nodes[i];
        items[i] = AddTreeNode(tree, n.parent < 0 ? nullptr : items[n.parent], n.key, n.caption);
    }
    // Needs a first node, the root, and an item already in the tree, since the expanded state
    // belongs to the view.
    items[0]->setExpanded(true);
    return items[0];
}

QTreeWidgetItem* BuildCodeTree(QTreeWidget* tree, QSqlQuery& query, int step, const QString& rootKey,
                               const QString& rootCaption) {
    return BuildCodeTree(tree, CodeTreeRowsFromQuery(query), step, rootKey, rootCaption);
}

void AddQueryNodes(QTreeWidget* tree, QTreeWidgetItem* parent, QSqlQuery& query) {
    while (query.next()) AddTreeNode(tree, parent, query.value(0).toString(), query.value(1).toString());
}

QTreeWidgetItem* FindTreeNode(QTreeWidget* tree, const QString& key) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (NodeKey(*it) == key) return *it;
    return nullptr;
}

QString SelectedNodeKey(const QTreeWidget* tree) { return NodeKey(tree->currentItem()); }

} // namespace qmx
