// Category tree layout from hierarchical codes.
#include "app/codetree.h"
#include <QSqlQuery>
#include <array>

namespace qmx {

QVector<CodeTreeNode> LayOutCodeTree(const QList<CodeTreeRow>& rows, int step, const QString& rootKey,
                                     const QString& rootCaption) {
    QVector<CodeTreeNode> nodes;
    nodes.append({rootKey, rootCaption, -1, 0});
    if (step <= 0) return nodes;
    // open[n] = index of the latest node of level n still open for children, -1 when none.
    std::array<int, kCodeTreeMaxLevels + 1> open;
    open.fill(-1);
    open[0] = 0;
    for (const CodeTreeRow& row : rows) {
        const QString code = row.code.trimmed();
        if (code.isEmpty() || code.size() % step != 0) continue;
        const int level = int(code.size() / step);
        if (level > kCodeTreeMaxLevels) continue;
        int parentLevel = level - 1;
        while (open[parentLevel] < 0) --parentLevel; // open[0] is always the root
        nodes.append({code, row.caption, open[parentLevel], level});
        open[level] = int(nodes.size()) - 1;
        for (int l = level + 1; l <= kCodeTreeMaxLevels; ++l) open[l] = -1;
    }
    return nodes;
}

QList<CodeTreeRow> CodeTreeRowsFromQuery(QSqlQuery& query) {
    QList<CodeTreeRow> rows;
    while (query.next()) rows.append({query.value(0).toString(), query.value(1).toString()});
    return rows;
}

} // namespace qmx
