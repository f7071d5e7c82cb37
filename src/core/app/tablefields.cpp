// Field dictionary reads.
#include "app/tablefields.h"
#include "platform/tdm.h"
#include <QSqlQuery>

namespace qmx {

// Reads a table's dictionary rows and trims both texts before testing them, so a column name of
// blanks drops the row and a caption of blanks falls back to the column name; an unlisted table
// gives an empty list.
QList<TableField> tableFields(Tdm& db, const QString& table) {
    QList<TableField> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT tbfields, zyfields FROM xt_tablefields "
                                          "WHERE upper(tbname) = upper(?) ORDER BY autoid"),
                           {table});
    while (q.next()) {
        const QString field = q.value(0).toString().trimmed();
        if (field.isEmpty()) continue;
        const QString caption = q.value(1).toString().trimmed();
        out.append({field, caption.isEmpty() ? field : caption});
    }
    return out;
}

} // namespace qmx
