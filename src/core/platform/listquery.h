// A list screen's statement with its bound values, for a query-backed grid to run.
#pragma once
#include <QString>
#include <QVariantList>

namespace qmx {

struct ListQuery {
    QString sql;          // program text; every value is a ? in it
    QVariantList params;  // the values, in order
};

} // namespace qmx
