// Category trees on hierarchical codes (goods categories, unit categories): which code hangs
// under which, without any widget.
#pragma once
#include <QList>
#include <QString>
#include <QVector>

class QSqlQuery;

namespace qmx {

struct CodeTreeRow {
    QString code;
    QString caption;
};

struct CodeTreeNode {
    QString key;
    QString caption;
    int parent = -1; // index into the node list; -1 for the root
    int level = 0;   // 0 root, 1 = one step of code, ...
};

constexpr int kCodeTreeMaxLevels = 7;

// Lays out a code tree: node 0 is the root (rootKey, rootCaption); then, in row order, a row
// whose trimmed code has length n x step (n = 1..7) becomes a level-n node under the latest
// node of level n-1 (level 0 = the root). Adding a node ends the branches below its level, so
// a code whose parent level is missing hangs under the nearest shallower open node instead of
// under a stranger. Rows with an empty code or another length are left out. Rows are expected
// in code order, as the category queries give them.
QVector<CodeTreeNode> LayOutCodeTree(const QList<CodeTreeRow>& rows, int step, const QString& rootKey,
                                     const QString& rootCaption);

// Rows of a query whose first field is the code and second the caption.
QList<CodeTreeRow> CodeTreeRowsFromQuery(QSqlQuery& query);

} // namespace qmx
