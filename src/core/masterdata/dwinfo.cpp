// Business units: each save, delete and move is one transaction around the unit record; lists
// are single statements with bound values, narrowed to granted units for restricted operators.
#include "masterdata/dwinfo.h"
#include "app/session.h"
#include "app/sys_jbxxsq.h"
#include "masterdata/jc_dwinfo.h"
#include "masterdata/jc_dwwp.h"
#include "stock/doctype.h"
#include "platform/dialect.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/saverecord.h"
#include <algorithm>
#include <vector>

namespace qmx {

namespace {

const QString kColumns = QStringLiteral(
    "ID, dw_no, dw_mc, dw_lxr, dw_lxdh, dw_lx, dw_sjbm, dw_bcbm, dw_sfxj, dw_tyf, dw_qjfs, dw_khdz, "
    "dw_sjhm, dw_czhm, dw_bbfh, dw_gkf, dw_hsf, dw_zjm, dw_yf");

void copyUnit(TJC_DWINFO& r, const UnitValues& v) {
    r.dw_no = v.dw_no;
    r.dw_mc = v.dw_mc;
    r.dw_lxr = v.dw_lxr;
    r.dw_lxdh = v.dw_lxdh;
    r.dw_lx = v.dw_lx;
    r.dw_sjbm = v.dw_sjbm.trimmed().isEmpty() ? TJC_DWINFO::rootCode() : v.dw_sjbm;
    r.dw_tyf = v.dw_tyf;
    r.dw_czhm = v.dw_czhm;
    r.dw_sjhm = v.dw_sjhm;
    r.dw_khdz = v.dw_khdz;
    r.dw_bbfh = v.dw_bbfh;
    r.dw_gkf = v.dw_gkf;
    r.dw_hsf = v.dw_hsf;
    r.dw_zjm = v.dw_zjm;
    r.dw_yf = v.dw_yf;
}

void saveGoods(Tdm& db, int unitId, const QList<UnitGoodsLine>& goods) {
    for (const UnitGoodsLine& g : goods) {
        TJC_DWWP w(db);
        w.CreateNew();
        w.dwid = unitId;
        w.wpid = g.wpid;
        w.wpdj = g.wpdj;
        w.zjdj = g.zjdj;
        w.djrq = g.djrq;
        w.Save();
    }
}

// Grants name a unit by its code too; a moved unit keeps its grants.
void followGrants(Tdm& db, const TJC_DWINFO& r) {
    db.exec(QStringLiteral("UPDATE SYS_JBXXSQ SET kzmm = ? WHERE LX = ? AND kzid = ?"),
            {r.dw_bcbm.get(), GrantKindUnit(), r.ID.get()});
}

// The condition keeping the units an operator may see: a unit granted to him (SYS_JBXXSQ kind
// "单位", its code in kzmm) and every unit below it. Empty for an operator who is not restricted.
ListQuery visibleCondition(const Session& s, const QString& alias) {
    if (!s.czy || !s.czy->kh_jbxx.get()) return {};
    return {QStringLiteral("EXISTS (SELECT 1 FROM SYS_JBXXSQ g WHERE g.LX = ? AND g.RYID = ? AND g.kzmm <> '' "
                           "AND substr(%1.dw_bcbm, 1, length(g.kzmm)) = g.kzmm)")
                .arg(alias),
            {GrantKindUnit(), s.czy->autoid.get()}};
}

// SELECT of the unit columns where every given condition holds (and the operator's limit).
ListQuery selectUnits(const Session& s, QStringList conditions, QVariantList params, const QString& order) {
    const ListQuery limit = visibleCondition(s, QStringLiteral("JC_DWINFO"));
    if (!limit.sql.isEmpty()) {
        conditions << limit.sql;
        params << limit.params;
    }
    QString sql = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM JC_DWINFO");
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + order;
    return {sql, params};
}

// A character that case-insensitive matching may equate with another one: a letter with case,
// or one that folding or case mapping changes. Surrogates count as cased (checked no further).
bool isCased(QChar c) {
    return c.isSurrogate() || c.isLower() || c.isUpper() || c.isTitleCase() || c.toCaseFolded() != c ||
           c.toUpper() != c || c.toLower() != c;
}

// The longest run of the text without cased characters: any case-insensitive match contains
// it verbatim, since folding never turns a cased character into an uncased one.
QString longestUncasedRun(const QString& text) {
    qsizetype best = 0, bestLen = 0, start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isCased(text[i])) {
            if (i - start > bestLen) { best = start; bestLen = i - start; }
            start = i + 1;
        }
    }
    return text.mid(best, bestLen);
}

// Characters outside ASCII whose folding yields an ASCII character ("K" KELVIN SIGN -> "k"), with
// their folded text: a text of ASCII letters may match them too.
const std::vector<std::pair<QString, QString>>& foldsIntoAscii() {
    static const std::vector<std::pair<QString, QString>> list = [] {
        std::vector<std::pair<QString, QString>> out;
        for (char32_t c = 0x80; c < 0x20000; ++c) { // no letter with case lies beyond plane 1
            if (c >= 0xD800 && c < 0xE000) continue;
            const QString ch = QString::fromUcs4(&c, 1);
            const QString f = ch.toCaseFolded();
            if (std::any_of(f.begin(), f.end(), [](QChar x) { return x.unicode() < 0x80; })) out.emplace_back(ch, f);
        }
        return out;
    }();
    return list;
}

bool isAscii(const QString& t) {
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// "col contains text" / "col starts with text", case-insensitive, the text taken literally.
// SQLite's folding LIKE converts every row it sees, so a cheaper exact test narrows the rows
// first: a text without cased characters (Chinese names, digits) is found by its position
// alone; a text with some by its longest uncased run, which every match contains verbatim; a
// text of ASCII letters only through SQLite's ASCII lower() (plus the rare characters that
// fold into ASCII).
void addTextMatch(QStringList& where, QVariantList& params, const Dialect& d, const QString& col,
                  const QString& text, bool prefix) {
    const QString position = d.isPostgres() ? QStringLiteral("strpos(%1, ?)") : QStringLiteral("instr(%1, ?)");
    const QString run = longestUncasedRun(text);
    if (run.size() == text.size()) {
        where << position.arg(col) + (prefix ? QStringLiteral(" = 1") : QStringLiteral(" > 0"));
        params << text;
        return;
    }
    QString narrow;
    if (!run.isEmpty()) {
        narrow = position.arg(col) + QStringLiteral(" > 0");
        params << run;
    } else if (!d.isPostgres() && isAscii(text)) {
        const QString lower = text.toLower();
        QStringList any{QStringLiteral("instr(lower(%1), ?) > 0").arg(col)};
        params << lower;
        for (const auto& [ch, folded] : foldsIntoAscii()) {
            if (std::any_of(folded.begin(), folded.end(), [&](QChar x) { return x.unicode() < 0x80 && lower.contains(x); })) {
                any << QStringLiteral("instr(%1, ?) > 0").arg(col);
                params << ch;
            }
        }
        narrow = any.size() == 1 ? any.first() : u'(' + any.join(QStringLiteral(" OR ")) + u')';
    }
    const QString like = QStringLiteral("%1 %2 ? ESCAPE '\\'").arg(col, d.ilike());
    where << (narrow.isEmpty() ? like : u'(' + narrow + QStringLiteral(" AND ") + like + u')');
    params << (prefix ? likeEscape(text) + u'%' : likeContains(text));
}

QString searchColumn(UnitSearchField f) {
    switch (f) {
    case UnitSearchField::Number: return QStringLiteral("dw_no");
    case UnitSearchField::Name: return QStringLiteral("dw_mc");
    case UnitSearchField::Contact: return QStringLiteral("dw_lxr");
    }
    return QStringLiteral("dw_mc");
}

} // namespace

QString unitTypeText(const QString& code) {
    if (code == kUnitCustomer) return QStringLiteral("客户");
    if (code == kUnitSupplier) return QStringLiteral("供应商");
    if (code == kUnitOutsourcing) return QStringLiteral("委外");
    return {};
}

int addUnit(Tdm& db, const UnitValues& v, const QList<UnitGoodsLine>& goods) {
    Transaction tx(db);
    TJC_DWINFO r(db);
    r.CreateNew();
    copyUnit(r, v);
    r.Save();
    saveGoods(db, r.ID, goods);
    tx.commit();
    return r.ID;
}

void editUnit(Tdm& db, int id, const UnitValues& v, const QList<UnitGoodsLine>& goods) {
    Transaction tx(db);
    TJC_DWINFO r(db);
    r.Load(id);
    if (!r.found()) Tbase::Fail(unit_text::gone);
    const QString parent = r.dw_sjbm; // the detail window does not move units; moveUnits does
    r.RemoveSuppliedGoods();
    copyUnit(r, v);
    r.dw_sjbm = parent;
    r.Save();
    saveGoods(db, id, goods);
    tx.commit();
}

bool deleteUnit(Tdm& db, int id) {
    return deleteStoredRecord<TJC_DWINFO>(db, id);
}

int moveUnits(Tdm& db, const QList<int>& ids, const QString& parentCode) {
    const QString parent = parentCode.trimmed().isEmpty() ? TJC_DWINFO::rootCode() : parentCode;
    Transaction tx(db);
    if (parent != TJC_DWINFO::rootCode() &&
        !db.scalar(QStringLiteral("SELECT ID FROM JC_DWINFO WHERE dw_bcbm = ?"), {parent}).isValid()) {
        tx.commit();
        return 0;
    }
    int moved = 0;
    for (int id : ids) {
        TJC_DWINFO r(db);
        r.Load(id);
        if (!r.found() || r.dw_sjbm.get() == parent) continue;
        // A category keeps its place: its children hang on its code.
        if (r.dw_sfxj.get() == QLatin1String("*") ||
            db.scalar(QStringLiteral("SELECT 1 FROM JC_DWINFO WHERE dw_sjbm = ?"), {r.dw_bcbm.get()}).isValid())
            continue;
        r.dw_sjbm = parent;
        r.Save();
        followGrants(db, r);
        ++moved;
    }
    tx.commit();
    return moved;
}

QList<RowFailure> importUnits(Tdm& db, const QList<QStringList>& rows, const QString& parentCode) {
    return importEachRow(rows, [&](const QStringList& r) {
        UnitValues v;
        v.dw_no = r.value(0);
        v.dw_mc = r.value(1);
        v.dw_lxr = r.value(2);
        v.dw_lxdh = r.value(3);
        v.dw_lx = r.value(4);
        v.dw_czhm = r.value(6);
        v.dw_sjhm = r.value(7);
        v.dw_khdz = r.value(8);
        v.dw_sjbm = parentCode;
        addUnit(db, v);
    });
}

QList<qint64> lastOrderLineKeys(Tdm& db, int unitId) {
    QList<qint64> keys;
    QSqlQuery q = db.query(QStringLiteral("SELECT AUTOID FROM XS_DDSUB WHERE SUB_FID = "
                                          "(SELECT ID FROM XS_DD WHERE DWID = ? AND djlx = ? "
                                          "ORDER BY DJRQ DESC, ID DESC LIMIT 1) ORDER BY AUTOID"),
                           {unitId, docTypeCode(DocType::SalesOrder)});
    while (q.next()) keys << q.value(0).toLongLong();
    return keys;
}

bool unitHasChildren(Tdm& db, const QString& code) {
    return db.scalar(QStringLiteral("SELECT 1 FROM JC_DWINFO WHERE dw_sjbm = ? LIMIT 1"), {code}).isValid();
}

ListQuery unitsVisibleTo(const Session& s) { return selectUnits(s, {}, {}, QStringLiteral("dw_bcbm")); }

ListQuery unitLevelQuery(const Session& s, const QString& parentCode, const QString& type) {
    const QString parent = parentCode.isEmpty() ? TJC_DWINFO::rootCode() : parentCode;
    QStringList where{QStringLiteral("dw_sjbm = ?")};
    QVariantList params{parent};
    if (parent == TJC_DWINFO::rootCode() && !type.isEmpty()) {
        where << QStringLiteral("dw_lx = ?");
        params << type;
    }
    return selectUnits(s, where, params, QStringLiteral("dw_bcbm"));
}

ListQuery unitSearchQuery(const Session& s, UnitSearchField field, const QString& text, UnitMatch match) {
    const QString col = searchColumn(field);
    if (match == UnitMatch::Equals)
        return selectUnits(s, {col + QStringLiteral(" = ?")}, {text}, QStringLiteral("dw_bcbm"));
    QStringList where;
    QVariantList params;
    addTextMatch(where, params, s.db.dialect(), col, text, match == UnitMatch::StartsWith);
    return selectUnits(s, where, params, QStringLiteral("dw_bcbm"));
}

std::optional<UnitPlace> locateUnit(const Session& s, UnitSearchField field, const QString& text) {
    const ListQuery q = unitSearchQuery(s, field, text, UnitMatch::Equals);
    QSqlQuery r = s.db.query(q.sql + QStringLiteral(" LIMIT 1"), q.params);
    if (!r.next()) return std::nullopt;
    return UnitPlace{r.value(QStringLiteral("ID")).toInt(), r.value(QStringLiteral("dw_sjbm")).toString()};
}

ListQuery unitPickerQuery(const Session& s, UnitPickerMode mode, const QString& text) {
    QStringList any;
    QVariantList params;
    for (const char* col : {"dw_lxr", "dw_mc", "dw_no", "dw_zjm"})
        addTextMatch(any, params, s.db.dialect(), QString::fromLatin1(col), text, false);
    const QStringList where{
        u'(' + any.join(QStringLiteral(" OR ")) + u')',
        QStringLiteral("(dw_lx = ? OR dw_gkf = 1)"),
        QStringLiteral("coalesce(dw_sfxj, '') <> '*'"),
        QStringLiteral("coalesce(dw_tyf, 0) <> 1"),
    };
    params << (mode == UnitPickerMode::Customer ? kUnitCustomer : kUnitSupplier);
    return selectUnits(s, where, params, QStringLiteral("dw_bcbm"));
}

ListQuery priceUnitsQuery(const Session& s, UnitPickerMode mode, const QString& text) {
    QStringList where{QStringLiteral("coalesce(dw_sfxj, '') <> '*'"), QStringLiteral("coalesce(dw_tyf, 0) <> 1")};
    QVariantList params;
    const QString type = mode == UnitPickerMode::Customer ? kUnitCustomer : kUnitSupplier;
    if (text.isEmpty()) {
        where << QStringLiteral("dw_lx = ?");
        params << type;
    } else {
        QStringList any;
        for (const char* col : {"dw_no", "dw_mc"})
            addTextMatch(any, params, s.db.dialect(), QString::fromLatin1(col), text, false);
        where << u'(' + any.join(QStringLiteral(" OR ")) + u')' << QStringLiteral("(dw_lx = ? OR dw_gkf = 1)");
        params << type;
    }
    return selectUnits(s, where, params, QStringLiteral("dw_bcbm"));
}

std::optional<int> singleUnitMatch(const Session& s, UnitPickerMode mode, const QString& text) {
    ListQuery q = unitPickerQuery(s, mode, text);
    QSqlQuery r = s.db.query(q.sql + QStringLiteral(" LIMIT 2"), q.params);
    if (!r.next()) return std::nullopt;
    const int id = r.value(0).toInt();
    if (r.next()) return std::nullopt;
    return id;
}

ListQuery unitGoodsQuery(int unitId) {
    return {QStringLiteral("SELECT a.id, a.dwid, a.wpid, a.wpdj, a.zjdj, a.djrq, b.WP_NO AS wp_no, b.WP_MC AS wp_mc, "
                           "b.WP_XH AS wp_xh, b.WP_GG AS wp_gg, b.WP_JLDW AS wp_jldw FROM JC_DWWP a "
                           "LEFT JOIN JC_WPINFO b ON a.wpid = b.ID WHERE a.dwid = ? ORDER BY a.id"),
            {unitId}};
}

ListQuery goodsForUnitLinesQuery(const QList<int>& goodsKeys) {
    QStringList marks;
    QVariantList params;
    for (int k : goodsKeys) {
        marks << QStringLiteral("?");
        params << k;
    }
    if (marks.isEmpty()) marks << QStringLiteral("NULL");
    return {QStringLiteral("SELECT ID, WP_NO AS wp_no, WP_MC AS wp_mc, WP_XH AS wp_xh, WP_GG AS wp_gg, "
                           "WP_JLDW AS wp_jldw FROM JC_WPINFO WHERE ID IN (%1) ORDER BY ID")
                .arg(marks.join(u',')),
            params};
}

ListQuery customerGoodsQuery(const Session& s, int unitId, const QString& text) {
    const QString p = likeContains(text);
    return {QStringLiteral("SELECT a.*, b.WP_NO AS wp_no, b.WP_MC AS wp_mc, b.WP_XH AS wp_xh, b.WP_GG AS wp_gg, "
                           "b.WP_JLDW AS wp_jldw FROM JC_KHWPZL a LEFT JOIN JC_WPINFO b ON a.wpid = b.ID "
                           "WHERE (b.WP_NO %1 ? ESCAPE '\\' OR b.WP_MC %1 ? ESCAPE '\\' OR b.WP_XH %1 ? ESCAPE '\\' "
                           "OR b.WP_GG %1 ? ESCAPE '\\' OR a.xflh %1 ? ESCAPE '\\') AND a.dwid = ? ORDER BY a.id")
                .arg(s.db.dialect().ilike()),
            {p, p, p, p, p, unitId}};
}

ListQuery salespersonQuery(const Session& s, const QString& text) {
    const QString p = likeContains(text);
    return {QStringLiteral("SELECT kh_no, kh_xm FROM kh_yhyinfo WHERE kh_no %1 ? ESCAPE '\\' OR kh_xm %1 ? ESCAPE '\\' "
                           "ORDER BY kh_no")
                .arg(s.db.dialect().ilike()),
            {p, p}};
}

} // namespace qmx
