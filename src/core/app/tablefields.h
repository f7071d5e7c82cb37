// Field dictionary (字段字典, xt_tablefields): the display names of a table's fields that the find
// dialogs offer.
#pragma once
#include <QList>
#include <QString>

namespace qmx {

class Tdm;

struct TableField {
    QString field;   // tbfields: the column
    QString caption; // zyfields: its display name
};

// The fields of a table (tbname, without regard to case) in the dictionary's order. Rows
// without a column name are left out; a row without a display name shows the column.
QList<TableField> tableFields(Tdm& db, const QString& table);

} // namespace qmx
