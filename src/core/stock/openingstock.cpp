// Opening stock: the opening date, one header per warehouse, one line per goods item.
#include "stock/openingstock.h"
#include "app/kortool.h"
#include "app/numbering.h"
#include "platform/dialect.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "stock/dbjl.h"
#include "stock/dbjlsub.h"
#include "stock/doctype.h"
#include "stock/jc_wpinfo.h"
#include "stock/stockdocument.h"

namespace qmx {

namespace {
constexpr int kOpening = docTypeCode(DocType::OpeningStock);
}

// Tries the earliest stored opening date first, then the day before the earliest other document,
// then today. The cap at today matters when documents are dated ahead: with a first document on 10
// March, the result is 9 March if today is 20 March, but 5 March if today is 5 March.
QDate OpeningStockDate(const Session& s) {
    Tdm& db = s.db;
    const QDate today = s.tool.ServerDate();
    const QVariant stored = db.scalar(QStringLiteral("SELECT min(DJRQ) FROM dbjl WHERE DJLX = ?"), {kOpening});
    // min() over no rows still yields one row holding NULL, so a null value is what tells that no
    // opening document exists.
    if (!stored.isNull() && stored.isValid()) return stored.toDate();
    const QVariant first = db.scalar(QStringLiteral("SELECT min(DJRQ) FROM dbjl WHERE DJLX <> ?"), {kOpening});
    if (first.isNull() || !first.isValid()) return today;
    return std::min(today, first.toDate().addDays(-1));
}

OpeningLine LoadOpeningLine(Tdm& db, int warehouse, int goods) {
    OpeningLine out;
    // Should several lines match, the one with the lowest autoid is taken, so repeated calls pick
    // the same line.
    QSqlQuery q = db.query(QStringLiteral("SELECT autoid, sub_wpsl, sub_wpdj, sub_wpje FROM dbjlsub "
                                          "WHERE sub_djlx = ? AND sub_ckid = ? AND sub_wpid = ? ORDER BY autoid LIMIT 1"),
                           {kOpening, warehouse, goods});
    if (q.next()) {
        out.autoid = q.value(0).toInt();
        out.qty = Decimal::fromVariant(q.value(1));
        out.price = Decimal::fromVariant(q.value(2));
        out.amount = Decimal::fromVariant(q.value(3));
    }
    q.finish();
    return out;
}

int SaveOpeningStock(const Session& s, int warehouse, int goods, const Decimal& qty, const Decimal& price) {
    Tdm& db = s.db;
    Transaction tx(db);
    // Entries of one warehouse queue on its row, so two workstations never make two headers or
    // two lines of one goods item.
    if (!db.scalar(QStringLiteral("SELECT ID FROM JC_CKINFO WHERE ID = ?") + db.dialect().forUpdate(), {warehouse}).isValid())
        Tbase::Fail(opening_text::noWarehouse);
    // Taken before the checks below read the goods item and its audited lines, and after the
    // warehouse row; keep this order wherever both are locked.
    LockGoods(db, {goods});
    if (db.scalar(QStringLiteral("SELECT WP_SFXJ FROM JC_WPINFO WHERE ID = ?"), {goods}).toString() == TJC_WPINFO::categoryFlag())
        Tbase::Fail(opening_text::category);
    // Later documents were costed on the opening stock as it is: it may not change under them.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM dbjlsub WHERE sub_wpid = ? AND sub_sh = 1 AND sub_djlx <> ?"),
                  {goods, kOpening}).toInt() > 0)
        Tbase::Fail(opening_text::moved);

    const QDate today = s.tool.ServerDate();
    Tdbjl h(db);
    h.setParams(&s.params);
    const QVariant headerKey = db.scalar(QStringLiteral("SELECT ID FROM dbjl WHERE DJLX = ? AND ckid = ?"), {kOpening, warehouse});
    if (headerKey.isValid()) {
        // An existing header keeps its date, number and audit date; it is written again only when
        // the operator differs.
        h.Load(headerKey);
        // The maker is whoever entered the warehouse's opening stock last.
        if (h.zdr.get() != s.operatorName()) {
            h.zdr = s.operatorName();
            h.Save();
        }
    } else {
        h.CreateNew();
        h.DJLX = kOpening;
        h.DWID = 0;
        h.ckid = warehouse;
        // Read before this header is stored: the first warehouse's entry settles the date, and
        // headers made later take the earliest stored one.
        h.DJRQ = OpeningStockDate(s);
        h.djbh = NextNumber(db, 3, QStringLiteral("ck_kccs"), today);
        h.bz = QString();
        h.zdr = s.operatorName();
        h.sh = 1;
        h.shrq = today;
        h.Save();
    }

    Tdbjlsub l(db, &s.params);
    const OpeningLine stored = LoadOpeningLine(db, warehouse, goods);
    if (stored.autoid > 0) l.Load(stored.autoid);
    else l.CreateNew();
    // The header has been loaded or saved by now, so its key exists for the line to refer to.
    l.sub_id = h.ID.get();
    l.sub_wpid = goods;
    l.sub_ckid = warehouse;
    l.sub_wpsl = qty;
    l.sub_wpdj = price;
    // Worked out from the arguments on every entry: quantity 10 at price 2.5 stores amount 25,
    // replacing the amount of an earlier entry.
    l.sub_wpje = price * qty;
    l.sub_cbj = price;
    // Stock sums multiply the quantity by this sign and count lines with sub_sh = 1, so the two
    // values together make the line add to stock.
    l.sub_fg = 1;
    l.sub_sh = 1;
    l.sub_djlx = kOpening;
    l.sub_dwid = 0;
    l.sub_djrq = h.DJRQ.get();
    l.sub_djbh = h.djbh.get();
    l.sub_shrq = today;
    l.ShareHeader(&h);
    l.Save();
    const int id = l.autoid.get();
    tx.commit();
    return id;
}

ListQuery openingStockListQuery(const QString& parentCode, int warehouse, const QString& keyword) {
    ListQuery q;
    // The type and warehouse conditions sit inside the joined subquery; in the outer WHERE they
    // would drop goods that have no opening line yet.
    q.sql = QStringLiteral(
        "SELECT b.autoid, a.ID, a.WP_SJBM, a.WP_CCBM, a.WP_SFXJ, a.WP_NO, a.WP_MC, a.WP_XH, a.WP_GG, a.WP_JLDW, "
        "c.ck_mc, b.sub_wpsl, b.sub_wpdj, b.sub_wpje FROM JC_WPINFO a "
        "LEFT JOIN (SELECT autoid, sub_wpid, sub_ckid, sub_wpsl, sub_wpdj, sub_wpje FROM dbjlsub WHERE sub_djlx = ?%1) b "
        "ON a.ID = b.sub_wpid LEFT JOIN JC_CKINFO c ON c.ID = b.sub_ckid WHERE a.WP_SJBM = ?")
                .arg(warehouse > 0 ? QStringLiteral(" AND sub_ckid = ?") : QString());
    // Values are appended in the order of the placeholders: type, warehouse if given, parent code,
    // then the keyword four times.
    q.params << kOpening;
    if (warehouse > 0) q.params << warehouse;
    q.params << parentCode;
    if (!keyword.isEmpty()) {
        q.sql += QStringLiteral(" AND (a.WP_MC LIKE ? ESCAPE '\\' OR a.WP_NO LIKE ? ESCAPE '\\' "
                                "OR a.WP_XH LIKE ? ESCAPE '\\' OR a.WP_GG LIKE ? ESCAPE '\\')");
        const QString like = likeContains(keyword);
        q.params << like << like << like << like;
    }
    q.sql += QStringLiteral(" ORDER BY a.WP_CCBM, c.ck_mc");
    return q;
}

} // namespace qmx
