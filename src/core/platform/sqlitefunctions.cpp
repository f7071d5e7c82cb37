// Unicode case-insensitive LIKE for SQLite.
#include "platform/sqlitefunctions.h"
#include "platform/errors.h"
#include <QSqlDriver>
#include <sqlite3.h>
#include <memory>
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

// The case-folded code points of UTF-8 text (as SQLite stores it), into a reused buffer: the
// function runs once per row, so it neither converts to QString nor allocates per call.
// Folding is per code point, as QString::toCaseFolded does it.
void foldUtf8(const unsigned char* s, int n, std::vector<char32_t>& out) {
    out.clear();
    for (int i = 0; i < n;) {
        const unsigned c = s[i];
        if (c < 0x80) {
            out.push_back(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            const unsigned cc = s[i + k];
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(QChar::toCaseFolded(cp));
        i += len;
    }
}

void foldArg(sqlite3_value* v, std::vector<char32_t>& out) {
    foldUtf8(sqlite3_value_text(v), sqlite3_value_bytes(v), out);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // like(pattern, text [, escape]) is how SQLite calls "text LIKE pattern ESCAPE e".
    char32_t esc = 0;
    if (argc == 3) {
        thread_local std::vector<char32_t> e;
        foldArg(argv[2], e);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e[0];
    }
    // The pattern is the same for every row of a statement: folded once and kept by SQLite.
    using Folded = std::vector<char32_t>;
    auto* kept = static_cast<Folded*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<Folded> fresh;
    if (!kept) {
        fresh = std::make_unique<Folded>();
        foldArg(argv[0], *fresh);
    }
    thread_local Folded text;
    foldArg(argv[1], text);
    sqlite3_result_int(ctx, match(kept ? *kept : *fresh, text, esc, argc == 3) ? 1 : 0);
    // Last: SQLite may free the data at once.
    if (fresh) sqlite3_set_auxdata(ctx, 0, fresh.release(), [](void* p) { delete static_cast<Folded*>(p); });
}

} // namespace

bool likeMatch(const QString& pattern, const QString& text, QChar escape) {
    const bool hasEsc = !escape.isNull();
    return match(folded(pattern), folded(text), hasEsc ? QString(escape).toCaseFolded().toUcs4().value(0) : 0, hasEsc);
}

sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    sqlite3* handle = nullptr;
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) handle = *static_cast<sqlite3* const*>(h.data());
    if (!handle) throw DbError(QStringLiteral("无法取得 SQLite 连接"));
    return handle;
}

void installSqliteFunctions(const QSqlDatabase& db) {
    sqlite3* handle = sqliteHandle(db);
    for (int argc : {2, 3}) {
        if (sqlite3_create_function_v2(handle, "like", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       likeFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(QStringLiteral("无法注册 LIKE 函数"));
    }
}

} // namespace qmx
