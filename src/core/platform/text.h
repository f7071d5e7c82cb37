// Text as the database sees it: lengths in characters (code points), not UTF-16 units.
#pragma once
#include <QString>
#include <QStringList>

namespace qmx {

// Number of characters as PostgreSQL counts them for VARCHAR(n): a character outside the Basic
// Multilingual Plane (a surrogate pair in QString) counts once.
inline int textLength(const QString& s) {
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!s.at(i).isLowSurrogate() || i == 0 || !s.at(i - 1).isHighSurrogate()) ++n;
    return n;
}

// Every spelling of the text that case-insensitive matching treats as equal to it (each
// character replaced by any character with the same simple case folding: "k" gives "k", "K"
// and the Kelvin sign), the text itself first. Empty when there would be more than `limit`.
QStringList caseVariants(const QString& text, int limit);

} // namespace qmx
