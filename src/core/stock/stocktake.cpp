// Stocktake: generation, counted quantities, deletion and the adjustment reports.
#include "stock/stocktake.h"
#include "app/kortool.h"
#include "app/numbering.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/tbase.h"
#include "stock/ck_pdda.h"
#include "stock/doctype.h"
#include "stock/lossoverage.h"

namespace qmx {

namespace {

// Keeps a stocktake as CK_PDDA rows, one per warehouse and goods item of a date, and turns the
// counted differences into stock documents. Generation sets each count equal to book stock,
// SetStocktakeCount then rewrites pdsl and cl of single rows, and AdjustStocktake hands the stored
// cl values to saveReport twice, once per sign. The note in bz links the last two steps: a row
// that carries it takes no new count and is left out of later adjustments.
const QString kRowsSelect = QStringLiteral(
    "SELECT a.*, b.wp_no, b.wp_mc, b.wp_xh, b.wp_gg, c.ck_mc FROM CK_PDDA a "
    "LEFT JOIN JC_WPINFO b ON a.wpid = b.ID LEFT JOIN JC_CKINFO c ON a.ckid = c.ID WHERE a.djrq = ?");

struct PendingRow {
    int wpid;
    Decimal cl;
    Decimal cost;
};

// One report of the warehouse from the rows whose difference has the report's sign; 0 when
// there is none.
int saveReport(const Session& s, DocType type, const QDate& today, int warehouse, const QList<PendingRow>& rows) {
    const bool loss = type == DocType::LossReport;
    StockBuffer d = NewStockDocument(s.db, docTypeCode(type));
    d.header->DJRQ = today;
    d.header->ckid = warehouse;
    d.header->DWID = -1;
    for (const PendingRow& r : rows) {
        // Both tests are strict, so a row with cl = 0 enters neither report. With book stock 10, a
        // count of 7 (cl = -3) becomes a loss line of 3, and a count of 12 (cl = 2) an overage
        // line of 2.
        if (loss ? !(r.cl < Decimal(0)) : !(r.cl > Decimal(0))) continue;
        Tdbjlsub& l = d.addLine();
        l.sub_wpid = r.wpid;
        l.sub_wpsl = loss ? Decimal(0) - r.cl : r.cl;
        l.sub_wpdj = r.cost;
        l.sub_cbj = r.cost;
    }
    // Tested before NextNumber, so a report that is not made draws no document number.
    if (d.lines.isEmpty()) return 0;
    d.header->djbh = NextNumber(s.db, 3, loss ? QStringLiteral("psd") : QStringLiteral("pyd"), today);
    return SaveLossOverageDocument(s, d);
}

} // namespace

// The two inserts depend on their order. The second adds zero rows only for pairs that the first
// left without one; run the other way round, the zero rows would hold the unique key and ON
// CONFLICT would drop the real book stock.
bool GenerateStocktake(const Session& s, const QDate& date) {
    Tdm& db = s.db;
    Transaction tx(db);
    const QVariant d = DateParam(date);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM CK_PDDA WHERE djrq = ?"), {d}).toInt() > 0) return false;
    // Book stock: the audited lines up to the date (a line carries its header's date). A second
    // workstation generating the same date at the same moment waits on the unique key and then
    // adds nothing.
    int added = db.exec(QStringLiteral(
                            "INSERT INTO CK_PDDA (ckid, wpid, kcsl, pdsl, cl, djrq) "
                            "SELECT a.sub_ckid, a.sub_wpid, sum(a.sub_fg * a.sub_wpsl), sum(a.sub_fg * a.sub_wpsl), 0, ? "
                            "FROM dbjlsub a WHERE a.sub_sh = 1 AND a.sub_djrq <= ? "
                            "AND a.sub_ckid IN (SELECT ID FROM JC_CKINFO) AND a.sub_wpid IN (SELECT ID FROM JC_WPINFO) "
                            "GROUP BY a.sub_ckid, a.sub_wpid ON CONFLICT (djrq, ckid, wpid) DO NOTHING"),
                        {d, d});
    // Every other goods item of every warehouse: a zero row of this date.
    added += db.exec(QStringLiteral(
                         "INSERT INTO CK_PDDA (ckid, wpid, kcsl, pdsl, cl, djrq) "
                         "SELECT c.ID, w.ID, 0, 0, 0, ? FROM JC_CKINFO c CROSS JOIN JC_WPINFO w "
                         "WHERE w.ID > 0 AND coalesce(w.WP_SFXJ, '') <> '*' "
                         "AND NOT EXISTS (SELECT 1 FROM CK_PDDA p WHERE p.djrq = ? AND p.ckid = c.ID AND p.wpid = w.ID) "
                         "ON CONFLICT (djrq, ckid, wpid) DO NOTHING"),
                     {d, d});
    // Nothing was added when another workstation's rows took every key, or when there is no
    // warehouse or goods item to list.
    if (added == 0) return false;
    tx.commit();
    return true;
}

// Removes adjusted and unadjusted rows alike. Afterwards GenerateStocktake accepts the date again
// and sums the book stock afresh.
int DeleteStocktake(const Session& s, const QDate& date) {
    Transaction tx(s.db);
    const int n = s.db.exec(QStringLiteral("DELETE FROM CK_PDDA WHERE djrq = ?"), {DateParam(date)});
    tx.commit();
    return n;
}

void SetStocktakeCount(const Session& s, int autoid, const Decimal& counted) {
    Tdm& db = s.db;
    Transaction tx(db);
    if (counted < Decimal(0)) Tbase::Fail(QStringLiteral("盘点数量不能为负数"));
    // Only the row lock matters here, not the value read. It comes before Load so that the note
    // and kcsl checked below cannot be changed by an adjustment running at the same time.
    db.scalar(QStringLiteral("SELECT autoid FROM CK_PDDA WHERE autoid = ?") + db.dialect().forUpdate(), {autoid});
    TCK_PDDA r(db);
    r.Load(autoid);
    if (!r.found()) Tbase::Fail(stocktake_text::rowGone);
    if (r.bz.get() == stocktake_text::adjustedNote) Tbase::Fail(stocktake_text::rowAdjusted);
    r.pdsl = counted;
    // Taken from the stored book stock, not from the previous difference, so a corrected count
    // simply replaces the earlier one: with kcsl 10, entering 7 gives -3 and then entering 12
    // gives 2.
    r.cl = counted - r.kcsl.get();
    r.Save();
    tx.commit();
}

StocktakeAdjustment AdjustStocktake(const Session& s, const QDate& date, int warehouse) {
    Tdm& db = s.db;
    Transaction tx(db);
    const QVariant d = DateParam(date);
    // The rows not adjusted yet, locked: a second workstation waits and then finds none.
    QList<PendingRow> rows;
    QSqlQuery q = db.query(QStringLiteral("SELECT a.wpid, a.cl, coalesce(b.WP_CBJG, 0) FROM CK_PDDA a "
                                          "JOIN JC_WPINFO b ON b.ID = a.wpid "
                                          "WHERE a.djrq = ? AND a.ckid = ? AND coalesce(a.bz, '') <> ? ORDER BY a.wpid") +
                               db.dialect().forUpdate(),
                           {d, warehouse, stocktake_text::adjustedNote});
    while (q.next()) rows << PendingRow{q.value(0).toInt(), Decimal::fromVariant(q.value(1)), Decimal::fromVariant(q.value(2))};
    q.finish();
    if (rows.isEmpty()) {
        // No pending row has two possible causes; counting without the note condition tells an
        // adjusted warehouse from one that has no rows for the date.
        const bool any = db.scalar(QStringLiteral("SELECT count(*) FROM CK_PDDA WHERE djrq = ? AND ckid = ?"), {d, warehouse}).toInt() > 0;
        Tbase::Fail(any ? stocktake_text::alreadyAdjusted : stocktake_text::none);
    }
    const QDate today = s.tool.ServerDate();
    StocktakeAdjustment out;
    out.lossId = saveReport(s, DocType::LossReport, today, warehouse, rows);
    out.overageId = saveReport(s, DocType::OverageReport, today, warehouse, rows);
    // Marks the rows with cl = 0 too, which closes the whole warehouse for this date. It shares
    // the transaction with both reports, so a failure in either leaves the rows open for another
    // run.
    db.exec(QStringLiteral("UPDATE CK_PDDA SET bz = ? WHERE djrq = ? AND ckid = ? AND coalesce(bz, '') <> ?"),
            {stocktake_text::adjustedNote, d, warehouse, stocktake_text::adjustedNote});
    tx.commit();
    return out;
}

ListQuery stocktakeDatesQuery() {
    return {QStringLiteral("SELECT DISTINCT djrq FROM CK_PDDA ORDER BY djrq DESC"), {}};
}

// Each added condition appends its value at the same moment, because the placeholders are bound by
// position: date, then warehouse, then category.
ListQuery stocktakeRowsQuery(const QDate& date, int warehouse, const QString& categoryCode) {
    ListQuery q{kRowsSelect, {DateParam(date)}};
    if (warehouse > 0) {
        q.sql += QStringLiteral(" AND a.ckid = ?");
        q.params << warehouse;
    }
    if (!categoryCode.isEmpty()) {
        q.sql += QStringLiteral(" AND b.WP_SJBM = ? AND coalesce(b.WP_SFXJ, '') <> '*'");
        q.params << categoryCode;
    }
    q.sql += QStringLiteral(" ORDER BY a.ckid, a.wpid");
    return q;
}

} // namespace qmx
