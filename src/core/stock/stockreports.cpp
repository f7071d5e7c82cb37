// Stock report statements: the kept balance for stock, covering indexes for the period sums,
// one window function for the ledger's running balance.
#include "stock/stockreports.h"
#include "app/kortool.h"
#include "platform/dialect.h"
#include "platform/tdm.h"
#include "stock/goods.h"
#include "stock/jc_wpinfo.h"
#include "stock/stockcost.h"
#include "stock/doctype.h"

namespace qmx {

namespace {

// "(the warehouse is 0 or column = it)" with its two values.
QString warehouseIs(const QString& column, int warehouse, QVariantList& params) {
    // The value is bound twice because the text below has two markers. With warehouse 0 the first
    // half is true for each row; with 3 it is false, so the column must equal 3. The caller has to
    // place the returned text after the text of every value already in params, since markers are
    // matched by position.
    params << warehouse << warehouse;
    return QStringLiteral("(CAST(? AS INTEGER) = 0 OR %1 = ?)").arg(column);
}


// Rows of the goods list of the stock status screens: a level or the flat list, and the find text.
QString goodsRows(const Session& s, const StockStatusFilter& f, QVariantList& params) {
    // The condition built here always starts with one test, so the find text and the granted-goods
    // condition can be appended to it. Its values are bound in that same order: flag or level, the
    // find text twice, then whatever the grant adds.
    QString where;
    // The flat list takes goods of every level and leaves out the categories. The coalesce
    // matters: NULL <> ? is not true in SQL, so goods without a flag would otherwise vanish. The
    // other branch takes only the rows directly under the level, categories included.
    if (f.flat) {
        where = QStringLiteral("coalesce(a.WP_SFXJ, '') <> ?");
        params << TJC_WPINFO::categoryFlag();
    } else {
        where = QStringLiteral("a.WP_SJBM = ?");
        params << f.level;
    }
    if (!f.find.isEmpty()) {
        // The LIKE operator differs per database, so the dialect supplies it. One arg() call fills
        // both %1 places, while the pattern needs binding once for the number and once for the
        // name.
        const QString like = s.db.dialect().ilike();
        where += QStringLiteral(" AND (a.WP_NO %1 ? ESCAPE '\\' OR a.WP_MC %1 ? ESCAPE '\\')").arg(like);
        params << likeContains(f.find) << likeContains(f.find);
    }
    return where + grantedGoodsCondition(s, QStringLiteral("a"), params);
}

// The columns are tied to the alias a, so a statement using this list must name JC_WPINFO that
// way.
const QString kGoodsColumns = QStringLiteral(
    "a.ID, a.WP_SFXJ, a.WP_XH, a.WP_NO, a.WP_MC, a.WP_GG, a.WP_JLDW, a.WP_ISCPF, a.WP_BZ, a.WP_CCBM");

// Despite its name it also returns the condition, written for dbjlsub under the alias s. Both ends
// belong to the period, so from = to gives one day.
QString periodParams(const QDate& from, const QDate& to, QVariantList& params) {
    params << DateParam(from) << DateParam(to);
    return QStringLiteral("s.sub_djrq >= ? AND s.sub_djrq <= ?");
}

} // namespace

bool goodsHasChildren(Tdm& db, const QString& code) {
    // An empty code is answered without a query, so rows whose parent code is empty are not taken
    // for its children.
    if (code.isEmpty()) return false;
    return db.scalar(QStringLiteral("SELECT count(*) FROM JC_WPINFO WHERE WP_SJBM = ?"), {code}).toInt() > 0;
}

// Nothing is run here: the result is the text with its values. They are collected in the order of
// the markers in the final text: stock, then orders, then the goods conditions, although the parts
// are built separately.
ListQuery stockStatusQuery(const Session& s, const StockStatusFilter& f) {
    QVariantList p;
    QString stock;
    if (f.byBatch) {
        // Batches are summed from the audited lines, with sub_fg (1 in, -1 out) giving the sign.
        // NULL and '' count as the same batch, which is why the GROUP BY repeats the coalesce.
        stock = QStringLiteral("SELECT sub_wpid AS wpid, coalesce(sub_ph, '') AS sub_ph, sum(sub_wpsl * sub_fg) AS zsl, "
                               "sum(sub_wpsl * sub_fg * sub_cbj) AS zje FROM dbjlsub WHERE sub_sh = 1 AND ") +
                warehouseIs(QStringLiteral("sub_ckid"), f.warehouse, p) +
                QStringLiteral(" GROUP BY sub_wpid, coalesce(sub_ph, '')");
    } else {
        // The kept balance equals the sums over the audited lines (CheckStockBalances).
        stock = QStringLiteral("SELECT wpid, '' AS sub_ph, sum(sl) AS zsl, sum(je) AS zje FROM CK_KCYE WHERE ") +
                warehouseIs(QStringLiteral("ckid"), f.warehouse, p) + QStringLiteral(" GROUP BY wpid");
    }
    // Open orders (sales djlx 1, purchases 2) less what audited stock lines moved against each line.
    // (The moved quantity is looked up per order line through the index on sub_ddsubid.)
    p << docTypeCode(DocType::SalesOrder) << docTypeCode(DocType::PurchaseOrder);
    // moved is signed, hence the opposite signs: a sales line of 10 with 4 issued has moved = -4
    // and leaves 10 + (-4) = 6, a purchase line of 10 with 4 received leaves 10 - 4 = 6. A line
    // moved beyond its quantity goes negative and lowers the sum of the others. Other types of the
    // order family add 0 to both columns.
    const QString orders = QStringLiteral(
        "SELECT t.wpid, sum(CASE WHEN t.djlx = ? THEN t.ddsl + t.moved ELSE 0 END) AS zdl, "
        "sum(CASE WHEN t.djlx = ? THEN t.ddsl - t.moved ELSE 0 END) AS ztl FROM ("
        "SELECT d.SUB_WPID AS wpid, h.djlx AS djlx, d.SUB_DDSL AS ddsl, coalesce((SELECT sum(x.sub_wpsl * x.sub_fg) "
        "FROM dbjlsub x WHERE x.sub_ddsubid = d.AUTOID AND x.sub_sh = 1), 0) AS moved "
        "FROM XS_DD h JOIN XS_DDSUB d ON d.SUB_FID = h.ID WHERE h.DJZT = 0 AND h.djlx IN (%1)) t GROUP BY t.wpid")
        .arg(bindCodes(docTypeCodes([](const DocTypeProfile& t) { return t.family == TableFamily::Order; }), p));
    // Sales still to deliver, less stock, less purchases still to come: 10 - 3 - 2 = 5 is short. A
    // negative result is shown as 0 by the CASE below. The coalesce calls are needed because a
    // goods item without stock or orders has NULL from the left joins.
    const QString need = QStringLiteral("coalesce(o.zdl, 0) - coalesce(b.zsl, 0) - coalesce(o.ztl, 0)");
    // The left joins keep goods that have neither stock nor orders. By batch, a goods item gives
    // one row per batch and each row repeats the item's order quantities. The need text holds no
    // marker, so using it twice does not shift the bound values.
    QString sql = QStringLiteral("SELECT ") + kGoodsColumns +
                  QStringLiteral(", b.sub_ph, b.zsl, b.zje, o.zdl, o.ztl, CASE WHEN %1 > 0 THEN %1 ELSE 0 END AS qlsl "
                                 "FROM JC_WPINFO a LEFT JOIN (%2) b ON b.wpid = a.ID LEFT JOIN (%3) o ON o.wpid = a.ID WHERE ")
                      .arg(need, stock, orders);
    // Ordered by goods only: ordering by a column of the joined sums makes SQLite scan them for
    // every goods row instead of looking them up (a batch's rows come in the order of its sums).
    sql += goodsRows(s, f, p) + QStringLiteral(" ORDER BY a.WP_CCBM, a.ID");
    return {sql, p};
}

// Each source is summed per goods item before it is joined. Joining the raw lines instead would
// multiply quantities, as two sales lines and three purchase lines of one item would meet in six
// rows.
ListQuery projectedStockQuery(const Session& s, const StockStatusFilter& f) {
    QVariantList p;
    const QString openOrders = QStringLiteral("SELECT ID FROM XS_DD WHERE DJZT = 0");
    // Stock with drafts: the audited balance plus the unaudited lines, a production plan's aside.
    // (Statements that bind two values are appended one at a time: the order of the bound values
    // follows the text.)
    QString stock = QStringLiteral("SELECT u.wpid, sum(u.q) AS zsl, sum(u.v) AS zje FROM ("
                                   "SELECT wpid, sl AS q, je AS v FROM CK_KCYE WHERE ");
    stock += warehouseIs(QStringLiteral("ckid"), f.warehouse, p);
    // UNION ALL is required: plain UNION would merge two draft lines with equal goods, quantity
    // and value into one. The coalesce keeps drafts without a document type, which a comparison
    // with NULL would drop.
    stock += QStringLiteral(" UNION ALL SELECT sub_wpid, sub_wpsl * sub_fg, sub_wpsl * sub_fg * sub_cbj FROM dbjlsub "
                            "WHERE sub_sh = 0 AND coalesce(sub_djlx, 0) <> ? AND ");
    p << docTypeCode(DocType::ProductionPlan);
    stock += warehouseIs(QStringLiteral("sub_ckid"), f.warehouse, p);
    stock += QStringLiteral(") u GROUP BY u.wpid");
    const QString sales = QStringLiteral("SELECT SUB_WPID AS wpid, sum(sub_jssl) AS xsddsl, sum(sub_scsl) AS scsl FROM XS_DDSUB "
                                         "WHERE SUB_FID IN (%1) AND sub_flg = -1 AND ").arg(openOrders) +
                          warehouseIs(QStringLiteral("sub_ckid"), f.warehouse, p) + QStringLiteral(" GROUP BY SUB_WPID");
    const QString purchases = QStringLiteral("SELECT SUB_WPID AS wpid, sum(sub_jssl) AS cgddsl FROM XS_DDSUB "
                                             "WHERE SUB_FID IN (%1) AND sub_flg = 1 AND ").arg(openOrders) +
                              warehouseIs(QStringLiteral("sub_ckid"), f.warehouse, p) + QStringLiteral(" GROUP BY SUB_WPID");
    // This sum and the planned, drawn and completed ones below are taken over all warehouses,
    // whatever the filter says. This one and the planned one bind no value, so they can stand
    // between the others without affecting the order.
    const QString material = QStringLiteral("SELECT SUBWPID AS wpid, sum(xqsl) AS xqsl, sum(qlsl) AS qlsl FROM XSDDBOM "
                                            "WHERE djzt = 1 AND ddid IN (%1) GROUP BY SUBWPID").arg(openOrders);
    const QString planned = QStringLiteral("SELECT SUB_WPID AS wpid, sum(sub_ddsl1) AS ecgsl FROM XS_DDSUB WHERE sub_mrp = 1 "
                                           "GROUP BY SUB_WPID");
    const QString drawn = QStringLiteral("SELECT s.sub_wpid AS wpid, sum(s.sub_wpsl) AS lysl FROM dbjl h "
                                         "JOIN dbjlsub s ON s.sub_id = h.ID WHERE h.DJLX = ? GROUP BY s.sub_wpid");
    const QString completed = QStringLiteral("SELECT s.sub_wpid AS wpid, sum(s.sub_wpsl) AS wgsl FROM dbjl h "
                                             "JOIN dbjlsub s ON s.sub_id = h.ID WHERE h.DJLX = ? AND h.crlx = 1 "
                                             "GROUP BY s.sub_wpid");
    // Drawn comes before completed in the final text, so its type is bound first.
    p << docTypeCode(DocType::Requisition) << docTypeCode(DocType::OtherReceipt);
    // Open material-planning quantities of force-completed orders: counted for one warehouse only.
    const QString forced =
        QStringLiteral("SELECT d.SUB_WPID AS wpid, sum(d.SUB_DDSL - coalesce(d.SUB_FHSL, 0)) AS cgsl1 FROM XS_DDSUB d "
                       "JOIN XS_DD h ON h.ID = d.SUB_FID WHERE h.wcbz = ? AND d.sub_mrp = 1 AND d.sub_ckid = ? "
                       "AND CAST(? AS INTEGER) <> 0 GROUP BY d.SUB_WPID");
    // The values follow the markers in the forced text: the completion mark, the line's warehouse,
    // then the test that switches the whole part off for warehouse 0.
    p << QStringLiteral("强制完成") << f.warehouse << f.warehouse;
    // This text is put into the statement twice, as qlsl and as a term of ynsl, so both always use
    // the same figure. It must stay free of markers, or each use would need its own values.
    const QString mrp = QStringLiteral("coalesce(e.qlsl, 0) + coalesce(c.scsl, 0) - coalesce(fp.ecgsl, 0) + coalesce(k.cgsl1, 0)");
    // For example, stock 20, open sales 8, open purchases 5, material demand 4, qlsl 2, drawn 3
    // and completed 1 give ynsl = 20 - 8 + 5 - 4 + 2 + 3 - 1 = 17. The subqueries in arg() must
    // stay in the order in which their values were bound.
    QString sql =
        QStringLiteral("SELECT ") + kGoodsColumns +
        QStringLiteral(", b.zsl, b.zje, c.xsddsl, d.cgddsl, e.xqsl, %1 AS qlsl, "
                       "coalesce(b.zsl, 0) - coalesce(c.xsddsl, 0) + coalesce(d.cgddsl, 0) - coalesce(e.xqsl, 0) + %1 "
                       "+ coalesce(g.lysl, 0) - coalesce(w.wgsl, 0) AS ynsl FROM JC_WPINFO a "
                       "LEFT JOIN (%2) b ON b.wpid = a.ID LEFT JOIN (%3) c ON c.wpid = a.ID LEFT JOIN (%4) d ON d.wpid = a.ID "
                       "LEFT JOIN (%5) e ON e.wpid = a.ID LEFT JOIN (%6) fp ON fp.wpid = a.ID LEFT JOIN (%7) g ON g.wpid = a.ID "
                       "LEFT JOIN (%8) w ON w.wpid = a.ID LEFT JOIN (%9) k ON k.wpid = a.ID WHERE ")
            .arg(mrp, stock, sales, purchases, material, planned, drawn, completed, forced);
    sql += goodsRows(s, f, p) + QStringLiteral(" ORDER BY a.WP_CCBM, a.ID");
    return {sql, p};
}

ListQuery stockLedgerQuery(int goods, int warehouse, bool byBatch, const QString& batch, const QDate& from,
                           const QDate& to) {
    // The order of binding is goods, warehouse twice, the batch if asked for, to, and last from,
    // whose marker stands outside the inner SELECT.
    QVariantList p{goods};
    QString where = QStringLiteral("s.sub_wpid = ? AND s.sub_sh = 1 AND ") + warehouseIs(QStringLiteral("s.sub_ckid"), warehouse, p);
    // Lines with a NULL batch compare as ''. With the batch condition inside the window's rows,
    // the running balance is that of the batch alone.
    if (byBatch) {
        where += QStringLiteral(" AND coalesce(s.sub_ph, '') = ?");
        p << batch;
    }
    where += QStringLiteral(" AND s.sub_djrq <= ?");
    p << DateParam(to);
    // The start date must not move into the inner condition. With 10 received before the period
    // and 4 issued in it, the issue's row shows a balance of 6; filtered inside, it would show -4.
    p << DateParam(from);
    // One pass over the goods' lines in posting order; the balance of a row counts every line
    // posted before it, also those before the period.
    const QString sql = QStringLiteral(
        "SELECT l.autoid, l.sub_id, l.djbh, l.djlx, l.djrq, l.rksl, l.cksl, l.sub_cbj, l.ysl, l.yye, b.dw_mc, l.sub_bz, l.dwid "
        "FROM (SELECT s.autoid, s.sub_id, h.djbh, h.DJLX AS djlx, s.sub_djrq AS djrq, s.sub_cbj, s.sub_bz, h.DWID AS dwid, "
        "s.sub_blxh, CASE WHEN s.sub_fg = 1 THEN s.sub_wpsl END AS rksl, CASE WHEN s.sub_fg = -1 THEN s.sub_wpsl END AS cksl, "
        "sum(s.sub_wpsl * s.sub_fg) OVER w AS ysl, sum(s.sub_wpsl * s.sub_fg * s.sub_cbj) OVER w AS yye "
        "FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id WHERE %1 "
        "WINDOW w AS (ORDER BY s.sub_blxh, s.autoid ROWS UNBOUNDED PRECEDING)) l "
        "LEFT JOIN JC_DWINFO b ON b.ID = l.dwid WHERE l.djrq >= ? ORDER BY l.sub_blxh, l.autoid").arg(where);
    return {sql, p};
}

ListQuery receiptIssueBalanceQuery(const Session& s, const QDate& from, const QDate& to, int warehouse,
                                   const QString& category) {
    QVariantList p;
    // Closing = the kept movements of the months before the period's last month (CK_KCYE_M) plus
    // the audited lines of that month up to the period's end; receipts and issues from the
    // period's lines; opening = closing - receipts + issues. Lines are read from the period index
    // only, so any period costs about a month of lines whatever the history.
    const QDate monthStart(to.year(), to.month(), 1);
    // For 10 February to 20 March: months before March 30, lines of 1 to 20 March 5, so closing is
    // 35. With receipts of 12 and issues of 4 in the period, opening is 35 - 12 + 4 = 27. The
    // amounts are worked out the same way.
    QString sql = QStringLiteral(
        "SELECT g.ID AS sub_wpid, g.WP_NO AS wp_no, g.WP_MC AS wp_mc, g.WP_XH AS wp_xh, g.WP_GG AS wp_gg, "
        "g.WP_JLDW AS wp_jldw, g.WP_SJBM AS wp_sjbm, "
        "t.qm - t.rk + t.ck AS qcksl, t.qmje - t.rkje + t.ckje AS qckje, t.rk AS bqrksl, t.rkje AS bqrkje, "
        "t.ck AS bqcksl, t.ckje AS bqckje, t.qm AS qmwpsl, t.qmje AS qmwpje FROM ("
        "SELECT u.wpid, sum(u.qm) AS qm, sum(u.qmje) AS qmje, sum(u.rk) AS rk, sum(u.rkje) AS rkje, sum(u.ck) AS ck, "
        "sum(u.ckje) AS ckje, sum(u.n) AS n FROM ("
        "SELECT wpid, sl AS qm, je AS qmje, 0 AS rk, 0 AS rkje, 0 AS ck, 0 AS ckje, 0 AS n FROM CK_KCYE_M WHERE ny < ? AND ");
    p << StockMonth(to);
    sql += warehouseIs(QStringLiteral("ckid"), warehouse, p);
    sql += QStringLiteral(
        " UNION ALL SELECT s.sub_wpid, s.sub_wpsl * s.sub_fg, s.sub_wpsl * s.sub_fg * s.sub_cbj, 0, 0, 0, 0, 0 "
        "FROM dbjlsub s WHERE ");
    // This part starts at the first of the month, not at from. For a period of 10 to 20 March, the
    // lines of 1 to 9 March are in no earlier month's sum and would be missing from the closing
    // stock.
    sql += periodParams(monthStart, to, p);
    sql += QStringLiteral(" AND s.sub_sh = 1 AND ");
    sql += warehouseIs(QStringLiteral("s.sub_ckid"), warehouse, p);
    // These lines may overlap those of the part above without being counted twice: that part fills
    // only the closing columns, this one only receipts, issues and the line count n.
    sql += QStringLiteral(
        " UNION ALL SELECT s.sub_wpid, 0, 0, CASE WHEN s.sub_fg = 1 THEN s.sub_wpsl ELSE 0 END, "
        "CASE WHEN s.sub_fg = 1 THEN s.sub_wpsl * s.sub_cbj ELSE 0 END, CASE WHEN s.sub_fg = -1 THEN s.sub_wpsl ELSE 0 END, "
        "CASE WHEN s.sub_fg = -1 THEN s.sub_wpsl * s.sub_cbj ELSE 0 END, 1 FROM dbjlsub s WHERE ");
    sql += periodParams(from, to, p);
    sql += QStringLiteral(" AND s.sub_sh = 1 AND ");
    sql += warehouseIs(QStringLiteral("s.sub_ckid"), warehouse, p);
    // The count n keeps goods that moved although everything cancels out: 5 received and 5 issued
    // from nothing leaves all balances 0 but n = 2. Goods without movement or balance are left
    // out.
    sql += QStringLiteral(") u GROUP BY u.wpid) t JOIN JC_WPINFO g ON g.ID = t.wpid "
                          "WHERE (t.n > 0 OR t.qm <> 0 OR t.qmje <> 0 OR t.qm - t.rk + t.ck <> 0)");
    // An empty category or the root means all goods. Any other one matches only the goods directly
    // under it, not those of deeper levels.
    if (!category.isEmpty() && category != TJC_WPINFO::rootCode()) {
        sql += QStringLiteral(" AND g.WP_SJBM = ?");
        p << category;
    }
    sql += grantedGoodsCondition(s, QStringLiteral("g"), p) + QStringLiteral(" ORDER BY g.WP_NO, g.ID");
    return {sql, p};
}

ListQuery shortageQuery(const Session& s, int warehouse) {
    QVariantList p;
    // A limit without a stock row counts as stock 0, so a lower limit of 10 gives qks 10. Stock
    // equal to the limit is not listed. With warehouse 0 each warehouse's limit is still checked
    // by itself; a surplus in one does not cover another.
    QString sql = QStringLiteral(
        "SELECT c.wp_chk, a.AUTOID, a.WPID, a.CKID, a.XX1, a.XX2, b.sub_xnkc, b.sub_sjkc, c.WP_NO AS wp_no, "
        "c.WP_MC AS wp_mc, c.WP_XH AS wp_xh, c.WP_GG AS wp_gg, c.WP_JLDW AS wp_jldw, c.wp_dwid, c.wp_sx, d.dw_no, d.dw_mc, "
        "a.XX1 - coalesce(b.sub_xnkc, 0) AS qks FROM JC_KCSX a "
        "LEFT JOIN VIEW_KC b ON b.ckid = a.CKID AND b.sub_wpid = a.WPID LEFT JOIN JC_WPINFO c ON c.ID = a.WPID "
        "LEFT JOIN JC_DWINFO d ON d.ID = c.wp_dwid WHERE a.XX1 - coalesce(b.sub_xnkc, 0) > 0 AND ");
    sql += warehouseIs(QStringLiteral("a.CKID"), warehouse, p);
    sql += grantedGoodsCondition(s, QStringLiteral("c"), p) + QStringLiteral(" ORDER BY c.WP_NO, a.AUTOID");
    return {sql, p};
}

ListQuery otherInOutByUnitQuery(const Session& s, const QDate& from, const QDate& to, const QString& unitName) {
    const int in = docTypeCode(DocType::OtherReceipt), out = docTypeCode(DocType::OtherIssue);
    // The two types are bound twice: first for the CASE columns, receipt before issue, then for
    // the IN list.
    QVariantList p{in, out, in, out};
    QString sql = QStringLiteral(
        "SELECT e.dwid, b.dw_no, b.dw_mc, e.rk, e.ck, e.zsl, e.zje FROM (SELECT h.DWID AS dwid, "
        "sum(CASE WHEN s.sub_djlx = ? THEN s.sub_wpsl ELSE 0 END) AS rk, sum(CASE WHEN s.sub_djlx = ? THEN s.sub_wpsl ELSE 0 END) AS ck, "
        "sum(s.sub_wpsl * s.sub_fg) AS zsl, sum(s.sub_wpje * s.sub_fg) AS zje "
        "FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id WHERE s.sub_sh = 1 AND s.sub_djlx IN (?, ?) AND ");
    sql += periodParams(from, to, p);
    // The name is tested after the sums, on the joined unit. The coalesce lets a document without
    // a known unit be compared as an empty name instead of dropping out on NULL.
    sql += QStringLiteral(" GROUP BY h.DWID) e LEFT JOIN JC_DWINFO b ON b.ID = e.dwid WHERE coalesce(b.dw_mc, '') %1 ? "
                          "ESCAPE '\\' ORDER BY b.dw_no, e.dwid").arg(s.db.dialect().ilike());
    p << likeContains(unitName);
    return {sql, p};
}

ListQuery otherInOutDetailQuery(const Session& s, int unit, const QDate& from, const QDate& to) {
    const int in = docTypeCode(DocType::OtherReceipt), out = docTypeCode(DocType::OtherIssue);
    // The unit's marker lies between the CASE columns and the IN list, so its value has to stay in
    // the middle.
    QVariantList p{in, out, unit, in, out};
    QString sql = QStringLiteral(
        "SELECT t.sub_wpid, a.WP_NO AS wp_no, a.WP_MC AS wp_mc, a.WP_XH AS wp_xh, a.WP_GG AS wp_gg, a.WP_JLDW AS wp_jldw, "
        "t.rksl, t.cksl, t.zsl FROM (SELECT s.sub_wpid, sum(CASE WHEN s.sub_djlx = ? THEN s.sub_wpsl ELSE 0 END) AS rksl, "
        "sum(CASE WHEN s.sub_djlx = ? THEN s.sub_wpsl ELSE 0 END) AS cksl, sum(s.sub_wpsl * s.sub_fg) AS zsl "
        "FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id WHERE h.DWID = ? AND s.sub_sh = 1 AND s.sub_djlx IN (?, ?) AND ");
    sql += periodParams(from, to, p);
    // The 1 = 1 gives the granted-goods condition a WHERE clause to be appended to.
    sql += QStringLiteral(" GROUP BY s.sub_wpid) t JOIN JC_WPINFO a ON a.ID = t.sub_wpid WHERE 1 = 1");
    sql += grantedGoodsCondition(s, QStringLiteral("a"), p) + QStringLiteral(" ORDER BY a.WP_NO, a.ID");
    return {sql, p};
}

ListQuery lossOverageQuery(const Session& s, const QDate& from, const QDate& to, const QString& goodsName) {
    const int loss = docTypeCode(DocType::LossReport), overage = docTypeCode(DocType::OverageReport);
    QVariantList p{loss, overage, loss, overage};
    // Without an ELSE, a goods item that has only losses shows NULL and not 0 as its overage, and
    // the reverse.
    QString sql = QStringLiteral(
        "SELECT t.sub_wpid, a.WP_NO AS wp_no, a.WP_MC AS wp_mc, a.WP_XH AS wp_xh, a.WP_GG AS wp_gg, a.WP_JLDW AS wp_jldw, "
        "t.bssl, t.bysl FROM (SELECT s.sub_wpid, sum(CASE WHEN s.sub_djlx = ? THEN s.sub_wpsl END) AS bssl, "
        "sum(CASE WHEN s.sub_djlx = ? THEN s.sub_wpsl END) AS bysl FROM dbjlsub s "
        "WHERE s.sub_sh = 1 AND s.sub_djlx IN (?, ?) AND ");
    sql += periodParams(from, to, p);
    sql += QStringLiteral(" GROUP BY s.sub_wpid) t JOIN JC_WPINFO a ON a.ID = t.sub_wpid "
                          "WHERE coalesce(a.WP_MC, '') %1 ? ESCAPE '\\'").arg(s.db.dialect().ilike());
    // The name has to be bound before the next statement, because the granted-goods condition may
    // add values of its own behind it.
    p << likeContains(goodsName);
    sql += grantedGoodsCondition(s, QStringLiteral("a"), p) + QStringLiteral(" ORDER BY a.WP_NO, a.ID");
    return {sql, p};
}


} // namespace qmx
