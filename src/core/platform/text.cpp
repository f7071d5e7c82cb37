#include "platform/text.h"
#include <QHash>
#include <QList>

namespace qmx {

namespace {

// Characters by their simple case folding, for every folding shared by more than one
// character (the folded character first). Cased letters all lie in the first two planes.
const QHash<char32_t, QList<char32_t>>& sameFolding() {
    static const QHash<char32_t, QList<char32_t>> table = [] {
        QHash<char32_t, QList<char32_t>> all;
        for (char32_t c = 0; c < 0x20000; ++c) {
            if (c >= 0xD800 && c < 0xE000) continue;
            const char32_t f = QChar::toCaseFolded(c);
            if (f != c) all[f].append(c);
        }
        for (auto it = all.begin(); it != all.end(); ++it) it.value().prepend(it.key());
        return all;
    }();
    return table;
}

} // namespace

QStringList caseVariants(const QString& text, int limit) {
    QStringList variants{QString()};
    for (const char32_t c : text.toUcs4()) {
        const QList<char32_t> group = sameFolding().value(QChar::toCaseFolded(c), {c});
        if (variants.size() * group.size() > limit) return {};
        QStringList next;
        // The character as typed first, so the text itself leads.
        QList<char32_t> ordered{c};
        for (char32_t g : group)
            if (g != c) ordered.append(g);
        for (const QString& v : variants)
            for (char32_t g : ordered) next.append(v + QString::fromUcs4(&g, 1));
        variants = next;
    }
    return variants;
}

} // namespace qmx
