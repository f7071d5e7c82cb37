// A list's statement with its bound values, handed to a grid that runs it.
#pragma once
#include <QString>
#include <QVariantList>

namespace qmx {

struct QueryText {
    QString sql;
    QVariantList params;
};

} // namespace qmx
