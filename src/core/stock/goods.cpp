// Goods flows (one transaction each) and the goods statements, restricted per operator.
#include "stock/goods.h"
#include "app/sys_jbxxsq.h"
#include "platform/dialect.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "records/saverecord.h"
#include "stock/jc_wpinfo.h"
#include "stock/jc_wpzc.h"

namespace qmx {

// Saves goods records and builds the SQL that lists and searches them. The saving flows fill a
// TJC_WPINFO from GoodsValues or change a loaded one, and commit as their last step, so a failure
// on the way leaves the commit unreached. The query builders return the text together with its
// values, which must be appended in the order of their placeholders. Statements built for a
// Session end their conditions with the operator's grant restriction, which expects the goods
// table under the alias a.
void copyGoodsValues(TJC_WPINFO& r, const GoodsValues& v) {
    r.WP_NO = v.WP_NO;
    r.WP_MC = v.WP_MC;
    r.WP_XH = v.WP_XH;
    r.WP_GG = v.WP_GG;
    r.WP_JLDW = v.WP_JLDW;
    r.WP_SJBM = v.WP_SJBM;
    r.WP_RGFY = v.WP_RGFY;
    r.wp_fdbl = v.wp_fdbl;
    r.wp_cpbz = v.wp_cpbz;
    r.WP_LSJG = v.WP_LSJG;
    r.wp_cgdj = v.wp_cgdj;
    r.wp_dwid = v.wp_dwid;
    r.WP_CBJG = v.WP_CBJG;
    r.WP_BZ = v.WP_BZ;
    r.wp_sx = v.wp_sx;
    r.wp_ckid = v.wp_ckid;
    r.wp_xx1 = v.wp_xx1;
    r.wp_xx2 = v.wp_xx2;
    r.WP_TYF = v.WP_TYF;
    r.wp_hwh = v.wp_hwh;
    r.wp_cpzy = v.wp_cpzy;
    r.wp_lx = v.wp_lx;
    r.wp_zzjlb = v.wp_zzjlb;
    r.wp_cbhx = v.wp_cbhx;
    r.wp_cgzq = v.wp_cgzq;
    r.wp_qy = v.wp_qy;
    r.wp_cgy = v.wp_cgy;
    r.wp_zjm = v.wp_zjm;
    r.wp_wllb = v.wp_wllb;
    r.wp_tm = v.wp_tm;
    r.WP_ISCPF = v.WP_ISCPF;
}

// The mirror of copyGoodsValues; a field must be added to both. If it were missing here, reading a
// goods, changing one value and passing the result to editGoods would overwrite that field with
// the default of GoodsValues.
GoodsValues goodsValues(const TJC_WPINFO& r) {
    GoodsValues v;
    v.WP_NO = r.WP_NO;
    v.WP_MC = r.WP_MC;
    v.WP_XH = r.WP_XH;
    v.WP_GG = r.WP_GG;
    v.WP_JLDW = r.WP_JLDW;
    v.WP_SJBM = r.WP_SJBM;
    v.WP_RGFY = r.WP_RGFY;
    v.wp_fdbl = r.wp_fdbl;
    v.wp_cpbz = r.wp_cpbz;
    v.WP_LSJG = r.WP_LSJG;
    v.wp_cgdj = r.wp_cgdj;
    v.wp_dwid = r.wp_dwid;
    v.WP_CBJG = r.WP_CBJG;
    v.WP_BZ = r.WP_BZ;
    v.wp_sx = r.wp_sx;
    v.wp_ckid = r.wp_ckid;
    v.wp_xx1 = r.wp_xx1;
    v.wp_xx2 = r.wp_xx2;
    v.WP_TYF = r.WP_TYF;
    v.wp_hwh = r.wp_hwh;
    v.wp_cpzy = r.wp_cpzy;
    v.wp_lx = r.wp_lx;
    v.wp_zzjlb = r.wp_zzjlb;
    v.wp_cbhx = r.wp_cbhx;
    v.wp_cgzq = r.wp_cgzq;
    v.wp_qy = r.wp_qy;
    v.wp_cgy = r.wp_cgy;
    v.wp_zjm = r.wp_zjm;
    v.wp_wllb = r.wp_wllb;
    v.wp_tm = r.wp_tm;
    v.WP_ISCPF = r.WP_ISCPF;
    return v;
}

int addGoods(Tdm& db, const GoodsValues& v) {
    Transaction tx(db);
    TJC_WPINFO r(db);
    r.CreateNew();
    copyGoodsValues(r, v);
    r.Save();
    tx.commit();
    return r.ID.get();
}

// Overwrites every field that GoodsValues carries, empty ones included, so a caller changing one
// value starts from goodsValues of the stored record. The found() test stands before the copy so
// that a goods deleted meanwhile fails instead of being saved.
void editGoods(Tdm& db, int id, const GoodsValues& v) {
    Transaction tx(db);
    TJC_WPINFO r(db);
    r.Load(id);
    if (!r.found()) Fail(goods_text::gone);
    copyGoodsValues(r, v);
    r.Save();
    tx.commit();
}

// Cells are read by position, and value() gives an empty text for a cell the row lacks, so a row
// of only number and name is accepted. All rows go under the same parentCode, each through its own
// addGoods call.
QList<RowFailure> importGoods(Tdm& db, const QList<QStringList>& rows, const QString& parentCode) {
    return importEachRow(rows, [&](const QStringList& r) {
        GoodsValues v;
        v.WP_NO = r.value(0);
        v.WP_MC = r.value(1);
        // Trimming serves the test only; the name is stored with its spaces as given.
        if (v.WP_MC.trimmed().isEmpty()) Fail(QStringLiteral("物品名称不能为空"));
        v.WP_GG = r.value(2);
        v.wp_tm = r.value(3);
        const QString price = r.value(4).trimmed();
        // A blank price is no error and leaves WP_LSJG at its default; a text that does not parse
        // fails the row.
        if (!price.isEmpty()) {
            const std::optional<Decimal> d = Decimal::parse(price);
            if (!d) Fail(QStringLiteral("售价“%1”不是有效的数字").arg(price));
            v.WP_LSJG = *d;
        }
        v.WP_BZ = r.value(5);
        v.wp_sx = QStringLiteral("外购件");
        v.WP_SJBM = parentCode;
        addGoods(db, v);
    });
}

bool deleteGoods(Tdm& db, int id) {
    return deleteStoredRecord<TJC_WPINFO>(db, id);
}

// One transaction covers the whole list, so a single missing goods stops the move before anything
// is committed. MoveUnder is not followed by a Save here, unlike the field change in setGoodsType.
void moveGoods(Tdm& db, const QList<int>& ids, const QString& parentCode) {
    Transaction tx(db);
    for (int id : ids) {
        TJC_WPINFO r(db);
        r.Load(id);
        if (!r.found()) Fail(goods_text::gone);
        r.MoveUnder(parentCode);
    }
    tx.commit();
}

QStringList goodsTypes() {
    return {QStringLiteral("成品"), QStringLiteral("半成品"), QStringLiteral("主要材料"),
            QStringLiteral("辅助材料"), QStringLiteral("包装物"), QStringLiteral("消耗品")};
}

// Loads and saves record by record instead of one UPDATE, so each goods passes through the
// record's own Save. One missing id fails the whole list.
void setGoodsType(Tdm& db, const QList<int>& ids, const QString& type) {
    Transaction tx(db);
    for (int id : ids) {
        TJC_WPINFO r(db);
        r.Load(id);
        if (!r.found()) Fail(goods_text::gone);
        r.wp_lx = type;
        r.Save();
    }
    tx.commit();
}

// Replaces the composition as a whole: the old lines are deleted and the given ones inserted in
// the same transaction. An empty list therefore clears it.
void saveComposition(Tdm& db, int productId, const QList<CompositionLine>& lines) {
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM JC_WPZC WHERE wpzid = ?"), {productId});
    for (const CompositionLine& line : lines) {
        // Lines with no component chosen are skipped: component ids 5, 0, 9 store two rows. A
        // component given twice is stored twice.
        if (line.componentId <= 0) continue;
        TJC_WPZC r(db);
        r.CreateNew();
        r.wpzid = productId;
        r.wpsubid = line.componentId;
        r.wpbz = line.note;
        r.wpsl = line.quantity;
        r.Save();
    }
    tx.commit();
}

void deleteComposition(Tdm& db, int productId) {
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM JC_WPZC WHERE wpzid = ?"), {productId});
    tx.commit();
}

// The null test comes first because czy is dereferenced; grantedGoodsCondition relies on a true
// result meaning that czy is set.
bool goodsRestricted(const Session& s) { return s.czy && s.czy->kh_jbxx.get(); }

// The text begins with " AND ", so the statement needs a WHERE condition before it, and its two
// values must be appended at that point. The first five characters of WP_CCBM are compared with
// the granted codes: 0000100002 is covered by a grant of 00001.
QString grantedGoodsCondition(const Session& s, const QString& alias, QVariantList& params) {
    if (!goodsRestricted(s)) return {};
    params << GrantKindGoods() << s.czy->autoid.get();
    return QStringLiteral(" AND substr(%1.WP_CCBM, 1, 5) IN (SELECT kzmm FROM SYS_JBXXSQ WHERE LX = ? AND RYID = ?)").arg(alias);
}

namespace {

// Appends the restriction to granted top-level categories for a restricted operator. The goods
// table is `a` in every statement.
void restrict(const Session& s, QString& sql, QVariantList& params) { sql += grantedGoodsCondition(s, QStringLiteral("a"), params); }

// Without coalesce, a NULL flag would make the comparison NULL and drop ordinary goods that have
// no flag.
const QString kNotCategory = QStringLiteral("coalesce(a.WP_SFXJ, '') <> '*'");

// The number, name, model, 规格 or mnemonic code contains the text: one test of the
// column that joins them (wp_ss), with the text bound as a literal, case-folded pattern. On SQLite
// the rows are narrowed first: a text of three or more characters through the column's trigram
// index, a shorter one by the built-in instr() over each spelling of the text (a plain byte
// search, much cheaper than the case-folding comparison that then confirms the row).
QString containsText(const Tdm& db, const QString& text, QVariantList& params) {
    QString narrow;
    // Shorter texts cannot use the index, since a trigram needs three characters.
    if (!db.isPostgres() && textLength(text) >= 3) {
        QString phrase = text;
        // Quoting makes the index read the text as one phrase instead of query syntax, with inner
        // quotes doubled: a"b is bound as "a""b". The work is done on a copy because replace
        // changes its string and the original text is still needed below.
        params << u'"' + phrase.replace(u'"', QStringLiteral("\"\"")) + u'"';
        narrow = QStringLiteral("a.ID IN (SELECT rowid FROM JC_WPINFO_SS WHERE JC_WPINFO_SS MATCH ?) AND ");
    } else if (!db.isPostgres() && !text.isEmpty()) {
        const QStringList spellings = caseVariants(text, 16);
        QStringList any;
        for (const QString& v : spellings) {
            any << QStringLiteral("instr(a.wp_ss, ?) > 0");
            params << v;
        }
        // With no spellings the brackets would be empty and the SQL invalid, so the final
        // comparison then works alone.
        if (!any.isEmpty()) narrow = u'(' + any.join(QStringLiteral(" OR ")) + QStringLiteral(") AND ");
    }
    // Appended after the narrowing values because its placeholder comes last. This comparison
    // decides the match; PostgreSQL and an empty text use it without narrowing.
    params << likeContains(text);
    return narrow + QStringLiteral("a.wp_ss %1 ? ESCAPE '\\'").arg(db.dialect().ilike());
}

// The left join keeps goods whose wp_dwid matches no unit, with dw_no and dw_mc null.
const QString kListSelect = QStringLiteral(
    "SELECT a.*, b.dw_no, b.dw_mc FROM JC_WPINFO a LEFT JOIN JC_DWINFO b ON a.wp_dwid = b.ID");

} // namespace

// A limit of 0 or less means no limit. Ordering by ID after the number makes the cut repeatable
// where goods share a number.
ListQuery goodsSearchQuery(const Session& s, const QString& text, int limit) {
    QVariantList params;
    QString sql = QStringLiteral("SELECT a.ID AS id, a.WP_NO AS wp_no, a.WP_MC AS wp_mc, a.WP_XH AS wp_xh, "
                                 "a.WP_GG AS wp_gg, a.WP_JLDW AS wp_jldw, a.wp_zjm AS wp_zjm FROM JC_WPINFO a WHERE ") +
                  containsText(s.db, text, params) + QStringLiteral(" AND ") + kNotCategory;
    restrict(s, sql, params);
    sql += QStringLiteral(" ORDER BY a.WP_NO, a.ID");
    if (limit > 0) sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    return {sql, params};
}

// Returns 0 both for no match and for several. With goods numbered 100 and 1001, the text 100
// takes the first by its exact number, while 10 finds no exact number, matches both in the search
// and gives 0. Each query asks for two rows, enough to tell one match from many.
int findSingleGoods(const Session& s, const QString& text) {
    // A number typed in full takes that goods even where longer numbers contain it.
    QVariantList exactParams{text.trimmed()};
    QString exact = QStringLiteral("SELECT a.ID FROM JC_WPINFO a WHERE a.WP_NO = ? AND ") + kNotCategory;
    restrict(s, exact, exactParams);
    exact += QStringLiteral(" ORDER BY a.ID LIMIT 2");
    QSqlQuery e = s.db.query(exact, exactParams);
    if (e.next()) {
        // The key is read before the next call to next() moves off the row. A second row means the
        // number is shared, and the search below decides.
        const int id = e.value(0).toInt();
        if (!e.next()) return id;
    }
    const ListQuery q = goodsSearchQuery(s, text, 2);
    QSqlQuery r = s.db.query(q.sql, q.params);
    if (!r.next()) return 0;
    const int id = r.value(0).toInt();
    return r.next() ? 0 : id;
}

// Joins the table to itself: g is the given goods, a each goods with the same name, model and
// WP_GG. An item kept as one row per measure thus gives one pair per row, its own included unless
// the category or grant conditions drop it. The coalesce calls let NULL and an empty text count as
// equal.
QList<std::pair<int, QString>> goodsMeasures(const Session& s, int goods) {
    QVariantList params{goods};
    QString sql = QStringLiteral("SELECT a.ID, a.WP_JLDW FROM JC_WPINFO a JOIN JC_WPINFO g ON g.ID = ? "
                                 "WHERE coalesce(a.WP_MC, '') = coalesce(g.WP_MC, '') "
                                 "AND coalesce(a.WP_XH, '') = coalesce(g.WP_XH, '') "
                                 "AND coalesce(a.WP_GG, '') = coalesce(g.WP_GG, '') AND ") +
                  kNotCategory;
    restrict(s, sql, params);
    sql += QStringLiteral(" ORDER BY a.WP_NO, a.ID");
    QSqlQuery r = s.db.query(sql, params);
    QList<std::pair<int, QString>> out;
    while (r.next()) out.append({r.value(0).toInt(), r.value(1).toString()});
    return out;
}

// The comparison is exact, case included, and several goods can share a measure, so the result may
// hold more than one key.
QList<int> goodsInMeasure(const Session& s, int goods, const QString& measure) {
    QList<int> keys;
    for (const auto& [key, unit] : goodsMeasures(s, goods))
        if (unit == measure) keys << key;
    return keys;
}

ListQuery goodsPickerQuery(const Session& s, const QString& text, int warehouseKey, int supplierKey) {
    QVariantList params;
    QString sql = QStringLiteral("SELECT a.* FROM JC_WPINFO a WHERE ") + kNotCategory + QStringLiteral(" AND ") +
                  containsText(s.db, text, params);
    // A key of 0 or less leaves its filter out. Each filter adds its text and its value together,
    // which keeps placeholders and params in step.
    if (warehouseKey > 0) {
        sql += QStringLiteral(" AND a.wp_ckid = ?");
        params << warehouseKey;
    }
    if (supplierKey > 0) {
        // A subquery instead of a join, so a goods linked to the supplier more than once is still
        // listed once.
        sql += QStringLiteral(" AND a.ID IN (SELECT wpid FROM JC_DWWP WHERE dwid = ?)");
        params << supplierKey;
    }
    restrict(s, sql, params);
    sql += QStringLiteral(" ORDER BY a.WP_NO, a.ID");
    return {sql, params};
}

// Gives one level only, the categories directly under parentCode; deeper levels need a call with
// each code returned.
ListQuery goodsCategoriesQuery(const Session& s, const QString& parentCode) {
    QVariantList params{parentCode, TJC_WPINFO::categoryFlag()};
    QString sql = QStringLiteral("SELECT a.WP_CCBM AS wp_ccbm, a.WP_MC AS wp_mc FROM JC_WPINFO a "
                                 "WHERE a.WP_SJBM = ? AND a.WP_SFXJ = ?");
    restrict(s, sql, params);
    sql += QStringLiteral(" ORDER BY a.WP_CCBM");
    return {sql, params};
}

// Has no category test, so subcategories directly under the parent are listed along with its
// goods.
ListQuery goodsListQuery(const Session& s, const QString& parentCode) {
    QVariantList params{parentCode};
    QString sql = kListSelect + QStringLiteral(" WHERE a.WP_SJBM = ?");
    restrict(s, sql, params);
    sql += QStringLiteral(" ORDER BY a.WP_CCBM");
    return {sql, params};
}

ListQuery allGoodsListQuery(const Session& s) {
    QVariantList params;
    // The constant condition gives the restriction's leading " AND " something to follow.
    QString sql = kListSelect + QStringLiteral(" WHERE 1 = 1");
    restrict(s, sql, params);
    sql += QStringLiteral(" ORDER BY a.WP_CCBM");
    return {sql, params};
}

// The price comes from the dbjlsub line that v_wpjl names for the goods. Both joins are left
// joins, so goods without such a line stay in the list with a null sub_wpdj.
ListQuery goodsChildrenWithPriceQuery(const Session& s, const QString& parentCode) {
    QVariantList params{parentCode};
    QString sql = QStringLiteral("SELECT a.*, c.sub_wpdj FROM JC_WPINFO a LEFT JOIN v_wpjl b ON a.ID = b.sub_wpid "
                                 "LEFT JOIN dbjlsub c ON c.autoid = b.autoid WHERE a.WP_SJBM = ?");
    restrict(s, sql, params);
    sql += QStringLiteral(" ORDER BY a.WP_CCBM");
    return {sql, params};
}

// Here the alias a is the composition table, not the goods table, so restrict cannot be added as
// it stands. Components that v_wpjlb does not return keep their line, with null goods columns.
ListQuery compositionQuery(int productId) {
    return {QStringLiteral("SELECT a.*, b.wp_no, b.wp_mc, b.wp_xh, b.wp_gg, b.wp_jldw, b.sub_wpdj FROM JC_WPZC a "
                           "LEFT JOIN v_wpjlb b ON a.wpsubid = b.id WHERE a.wpzid = ? ORDER BY a.ID"),
            {productId}};
}

} // namespace qmx
