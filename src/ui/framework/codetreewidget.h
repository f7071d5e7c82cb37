// Tree views of categories and other keyed nodes: every node carries a key (data role
// TreeKeyRole) and a caption (its text).
#pragma once
#include "app/codetree.h"
#include <QString>

class QSqlQuery;
class QTreeWidget;
class QTreeWidgetItem;

namespace qmx {

constexpr int TreeKeyRole = Qt::UserRole + 1;

QString NodeKey(const QTreeWidgetItem* node);
QString NodeCaption(const QTreeWidgetItem* node);

// Adds a root node (rootKey, rootCaption) and the code rows under it as LayOutCodeTree places
// them (codes of step, 2 x step, ... 7 x step characters). Returns the root, expanded.
QTreeWidgetItem* BuildCodeTree(QTreeWidget* tree, const QList<CodeTreeRow>& rows, int step,
                               const QString& rootKey, const QString& rootCaption);
// The same from a query whose first field is the code and second the caption.
QTreeWidgetItem* BuildCodeTree(QTreeWidget* tree, QSqlQuery& query, int step, const QString& rootKey,
                               const QString& rootCaption);

// One child of `parent` per query row: key = field 0, caption = field 1 (parent null: top level).
void AddQueryNodes(QTreeWidget* tree, QTreeWidgetItem* parent, QSqlQuery& query);
// One child node (parent null: top level).
QTreeWidgetItem* AddTreeNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& key,
                             const QString& caption);
// First node in list order (depth first, top to bottom) with this key; null when none.
QTreeWidgetItem* FindTreeNode(QTreeWidget* tree, const QString& key);
// Key of the current node; empty when there is none.
QString SelectedNodeKey(const QTreeWidget* tree);

} // namespace qmx
