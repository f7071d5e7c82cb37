// Unicode case-insensitive LIKE for SQLite.
#include "platform/sqlitefunctions.h"
#include "platform/errors.h"
#include <QSqlDriver>
#include <sqlite3.h>
#include <vector>

namespace qmx {

namespace {

std::vector<char32_t> folded(const QString& s) {
    const QList<uint> u = s.toCaseFolded().toUcs4();
    return std::vector<char32_t>(u.begin(), u.end());
}

// Iterative wildcard match with backtracking to the last %, linear in practice.
bool match(const std::vector<char32_t>& p, const std::vector<char32_t>& t, char32_t esc, bool hasEsc) {
    size_t pi = 0, ti = 0, starP = SIZE_MAX, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            char32_t c = p[pi];
            if (hasEsc && c == esc && pi + 1 < p.size()) {
                if (p[pi + 1] == t[ti]) { pi += 2; ++ti; continue; }
            } else if (c == U'%') {
                starP = pi++;
                starT = ti;
                continue;
            } else if (c == U'_' || c == t[ti]) {
                ++pi; ++ti;
                continue;
            }
        }
        if (starP == SIZE_MAX) return false;
        pi = starP + 1;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == U'%') ++pi;
    return pi == p.size();
}

QString argText(sqlite3_value* v) {
    const auto* data = static_cast<const char16_t*>(sqlite3_value_text16(v));
    const int bytes = sqlite3_value_bytes16(v);
    return data ? QString::fromUtf16(data, bytes / 2) : QString();
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // like(pattern, text [, escape]) is how SQLite calls "text LIKE pattern ESCAPE e".
    QChar esc;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e[0];
    }
    sqlite3_result_int(ctx, likeMatch(argText(argv[0]), argText(argv[1]), esc) ? 1 : 0);
}

} // namespace

bool likeMatch(const QString& pattern, const QString& text, QChar escape) {
    const bool hasEsc = !escape.isNull();
    return match(folded(pattern), folded(text), hasEsc ? QString(escape).toCaseFolded().toUcs4().value(0) : 0, hasEsc);
}

void installSqliteFunctions(const QSqlDatabase& db) {
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    sqlite3* handle = nullptr;
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) handle = *static_cast<sqlite3* const*>(h.data());
    if (!handle) throw DbError(QStringLiteral("无法取得 SQLite 连接"));
    for (int argc : {2, 3}) {
        if (sqlite3_create_function_v2(handle, "like", argc, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                       likeFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(QStringLiteral("无法注册 LIKE 函数"));
    }
}

} // namespace qmx
