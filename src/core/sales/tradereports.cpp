// Sales and purchase report statements: the period reports read the stock lines alone through
// their report index (type, date, audited, unit, goods and the summed columns); the order
// reports join the audited movements grouped per order line over the order-line index. Total
// rows are summed from the grouped rows by key alone before the names are joined.
#include "sales/tradereports.h"
#include "app/kortool.h"
#include "platform/dialect.h"
#include "platform/tdm.h"
#include "sales/xs_dd.h"
#include "stock/doctype.h"
#include "stock/goods.h"

namespace qmx {

namespace {

// Builds the statements of the sales and purchase reports as text with positional values; nothing
// is run here. The helpers append a condition's values as they return its text, so they must be
// called in the order their texts stand in the statement, and values of a text built too early are
// collected in a separate list. Period reports net the stock lines per unit and goods, while order
// reports set ordered against moved quantities. Where a report has totals, lx is 0 for details and
// 1 for totals, and the sort puts each total behind its details.
int sideSign(TradeSide side) { return side == TradeSide::Sales ? -1 : 1; }

int orderType(TradeSide side) { return side == TradeSide::Sales ? TXS_DD::sales : TXS_DD::purchase; }

// The side's lines of the period, audited unless drafts are asked for, on dbjlsub alias s.
QString linesOfPeriod(TradeSide side, const QDate& from, const QDate& to, bool withDrafts, QVariantList& p) {
    // Four values go in, the two types before the two dates, and both days count. The text must
    // take the same place among the caller's placeholders.
    const auto [out, back] = tradeTypes(side);
    p << out << back << DateParam(from) << DateParam(to);
    return QStringLiteral("s.sub_djlx IN (?, ?) AND s.sub_djrq >= ? AND s.sub_djrq <= ?") +
           (withDrafts ? QString() : QStringLiteral(" AND s.sub_sh = 1"));
}

// "WITH t AS (...)": the side's net x2, sl (quantity), je (amount) and cb (cost) per unit and
// goods of the period; `restrict` (with its values) narrows the lines further.
QString netTrade(TradeSide side, const QDate& from, const QDate& to, bool withDrafts, const QString& restrict,
                 const QVariantList& restrictParams, QVariantList& p) {
    // The sign is bound first because its placeholder stands in the inner SELECT, before the
    // period. For sales, a slip of 5 with sub_fg -1 gets k 1 and counts 5, a return of 2 with
    // sub_fg 1 gets k -1 and counts -2, so the net is 3.
    p << sideSign(side);
    // k is worked out once per line, so the four sums share one sign. The cost is summed from each
    // line's own quantity and sub_cbj.
    QString sql = QStringLiteral(
        "WITH t AS (SELECT l.dwid, l.wpid, sum(l.sub_x2 * l.k) AS x2, sum(l.sub_wpsl * l.k) AS sl, "
        "sum(l.sub_wpje * l.k) AS je, sum(l.sub_wpsl * l.sub_cbj * l.k) AS cb FROM ("
        "SELECT s.sub_dwid AS dwid, s.sub_wpid AS wpid, s.sub_x2, s.sub_wpsl, s.sub_wpje, s.sub_cbj, "
        "s.sub_fg * CAST(? AS INTEGER) AS k FROM dbjlsub s WHERE ");
    sql += linesOfPeriod(side, from, to, withDrafts, p) + restrict;
    p << restrictParams;
    return sql + QStringLiteral(") l GROUP BY l.dwid, l.wpid) ");
}

// " AND goodsKey IN (the goods the operator may see)" for an operator restricted to granted
// categories; nothing for any other.
QString grantedGoods(const Session& s, const QString& goodsKey, QVariantList& p) {
    // The values go into a separate list first, so p stays unchanged when no condition comes back.
    QVariantList values;
    const QString condition = grantedGoodsCondition(s, QStringLiteral("r"), values);
    if (condition.isEmpty()) return {};
    p << values;
    return QStringLiteral(" AND %1 IN (SELECT r.ID FROM JC_WPINFO r WHERE 1 = 1%2)").arg(goodsKey, condition);
}

// " AND column contains text" (case-insensitive, bound); nothing for an empty text.
QString contains(const Session& s, const QString& column, const QString& text, QVariantList& p) {
    if (text.trimmed().isEmpty()) return {};
    p << likeContains(text.trimmed());
    return QStringLiteral(" AND coalesce(%1, '') %2 ? ESCAPE '\\'").arg(column, s.db.dialect().ilike());
}

// A text constant of the statement, typed so that both backends accept it in a UNION.
QString textParam(const QString& text, QVariantList& p) {
    p << text;
    return QStringLiteral("CAST(? AS VARCHAR(40))");
}

// " LEFT JOIN (...) m": what the audited documents of the side moved against each order line,
// net of returns, in one grouped pass over the order-line index; joined on m.ddsubid.
QString movedByOrderLine(TradeSide side, QVariantList& p) {
    // The grouping leaves one row per order line, so the join cannot multiply order lines. The
    // movements are not limited to a report period: whatever was audited against the line counts.
    const auto [out, back] = tradeTypes(side);
    p << out << back;
    // "sub_ddsubid > 0" lets the planner use the index of order-linked lines alone.
    return QStringLiteral(" LEFT JOIN (SELECT x.sub_ddsubid AS ddsubid, sum(x.sub_wpsl * x.sub_fg) AS moved FROM dbjlsub x "
                          "WHERE x.sub_ddsubid > 0 AND x.sub_sh = 1 AND x.sub_djlx IN (?, ?) GROUP BY x.sub_ddsubid) m "
                          "ON m.ddsubid = d.AUTOID");
}

// The moved quantity of the joined order line, signed for the side (issues are negative lines).
QString movedColumn(TradeSide side, QVariantList& p) {
    // For sales, a movement sum of -8 shows as 8. An order line nothing moved against has no row
    // in m and counts as 0.
    p << sideSign(side);
    return QStringLiteral("coalesce(m.moved, 0) * CAST(? AS INTEGER)");
}

// Column names cannot be bound as values, so they come from this fixed list. None and
// GoodsNoOrName have no single column and give null, so a caller must handle both beforehand.
const char* matchColumn(OrderMatch m) {
    switch (m) {
    case OrderMatch::GoodsNo: return "WP_NO";
    case OrderMatch::GoodsName: return "WP_MC";
    case OrderMatch::GoodsModel: return "WP_XH";
    case OrderMatch::GoodsSpec: return "WP_GG";
    case OrderMatch::UnitNo: return "dw_no";
    case OrderMatch::UnitName: return "dw_mc";
    case OrderMatch::None:
    case OrderMatch::GoodsNoOrName: break;
    }
    return nullptr;
}

// A statement using these columns must join JC_WPINFO under the alias g.
const QString kGoodsColumns =
    QStringLiteral("g.WP_NO AS wp_no, g.WP_MC AS wp_mc, g.WP_XH AS wp_xh, g.WP_GG AS wp_gg, g.WP_JLDW AS wp_jldw");

} // namespace

// The order of the pair matters: callers bind the first type as the regular movement and the
// second as the return.
std::pair<int, int> tradeTypes(TradeSide side) {
    if (side == TradeSide::Sales) return {docTypeCode(DocType::SalesSlip), docTypeCode(DocType::SalesReturn)};
    return {docTypeCode(DocType::PurchaseReceipt), docTypeCode(DocType::PurchaseReturn)};
}

ListQuery tradeByUnitQuery(const Session& s, TradeSide side, const QDate& from, const QDate& to,
                           const QString& unitName, bool withDrafts) {
    // unitParams is kept apart because its condition is built before netTrade binds the sign and
    // the period, yet stands behind them in the statement.
    QVariantList p, unitParams;
    QString unit;
    if (!unitName.trimmed().isEmpty())
        unit = QStringLiteral(" AND s.sub_dwid IN (SELECT u.ID FROM JC_DWINFO u WHERE 1 = 1") +
               contains(s, QStringLiteral("u.dw_mc"), unitName, unitParams) + QStringLiteral(")");
    // Narrowing the lines before they are grouped keeps goods the operator may not see out of the
    // totals as well.
    unit += grantedGoods(s, QStringLiteral("s.sub_wpid"), unitParams);
    QString sql = netTrade(side, from, to, withDrafts, unit, unitParams, p);
    // The two SELECTs match by column position, so the total row has its title in wp_mc and the
    // unit's name in wp_xh. Goods with amounts 100 and 50 and costs 60 and 35 give mje 40 and 15,
    // and the total 150 - 95 = 55.
    sql += QStringLiteral(
        "SELECT 0 AS lx, t.dwid, u.dw_mc, t.wpid AS sub_wpid, g.WP_NO AS wp_no, g.WP_MC AS wp_mc, g.WP_XH AS wp_xh, "
        "g.WP_JLDW AS wp_jldw, t.x2 AS sub_x2, t.sl AS sub_wpsl, t.je AS sub_wpje, t.cb AS cbje, t.je - t.cb AS mje "
        "FROM t LEFT JOIN JC_WPINFO g ON g.ID = t.wpid LEFT JOIN JC_DWINFO u ON u.ID = t.dwid "
        "UNION ALL SELECT 1, k.dwid, u.dw_mc, 0, '', ");
    sql += textParam(trade_report_text::total, p);
    sql += QStringLiteral(
        ", u.dw_mc, '', k.x2, k.sl, k.je, k.cb, k.je - k.cb FROM (SELECT t.dwid, sum(t.x2) AS x2, sum(t.sl) AS sl, "
        "sum(t.je) AS je, sum(t.cb) AS cb FROM t GROUP BY t.dwid) k LEFT JOIN JC_DWINFO u ON u.ID = k.dwid "
        "ORDER BY dwid, lx, wp_no");
    return {sql, p};
}

ListQuery tradeLinesQuery(const Session& s, TradeSide side, TradeLinesOf of, int key, const QDate& from, const QDate& to,
                          bool withDrafts) {
    QVariantList p;
    QString sql = QStringLiteral(
        "SELECT s.autoid, s.sub_id AS id, s.sub_djrq AS djrq, h.djbh, s.sub_djlx AS djlx, s.sub_dwid AS dwid, u.dw_mc, "
        "s.sub_wpid, g.WP_MC AS wp_mc, g.WP_XH AS wp_xh, g.WP_JLDW AS wp_jldw, s.sub_x2, s.sub_wpsl, s.sub_wpdj, s.sub_wpje, "
        "s.sub_sh AS sh FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id LEFT JOIN JC_WPINFO g ON g.ID = s.sub_wpid "
        "LEFT JOIN JC_DWINFO u ON u.ID = s.sub_dwid WHERE ");
    sql += linesOfPeriod(side, from, to, withDrafts, p);
    // The key is a unit or a goods item depending on the kind asked for; both conditions have one
    // placeholder, so the one value fits either.
    sql += of == TradeLinesOf::Unit ? QStringLiteral(" AND s.sub_dwid = ?") : QStringLiteral(" AND s.sub_wpid = ?");
    p << key;
    sql += grantedGoods(s, QStringLiteral("s.sub_wpid"), p) + QStringLiteral(" ORDER BY s.sub_djrq, h.djbh, s.autoid");
    return {sql, p};
}

ListQuery tradeByGoodsQuery(const Session& s, TradeSide side, const QDate& from, const QDate& to,
                            const QString& goodsText, bool withDrafts) {
    QVariantList p, goodsParams;
    QString goods;
    const QString text = goodsText.trimmed();
    if (!text.isEmpty()) {
        // The text may match the name or the model, so it is bound twice, while both %1 markers
        // take the same operator.
        goods = QStringLiteral(" AND s.sub_wpid IN (SELECT w.ID FROM JC_WPINFO w WHERE coalesce(w.WP_MC, '') %1 ? ESCAPE '\\' "
                               "OR coalesce(w.WP_XH, '') %1 ? ESCAPE '\\')").arg(s.db.dialect().ilike());
        goodsParams << likeContains(text) << likeContains(text);
    }
    goods += grantedGoods(s, QStringLiteral("s.sub_wpid"), goodsParams);
    QString sql = netTrade(side, from, to, withDrafts, goods, goodsParams, p);
    // Here the totals are per goods: the title stands in dw_mc, the goods' name in dw_lxdh, and
    // dwid is 0.
    sql += QStringLiteral(
        "SELECT 0 AS lx, t.wpid AS sub_wpid, t.dwid, u.dw_no, u.dw_mc, u.dw_lxdh, g.WP_MC AS wp_mc, g.WP_XH AS wp_xh, "
        "t.x2 AS sub_x2, t.sl AS sub_wpsl, t.je AS sub_wpje FROM t LEFT JOIN JC_DWINFO u ON u.ID = t.dwid "
        "LEFT JOIN JC_WPINFO g ON g.ID = t.wpid "
        "UNION ALL SELECT 1, k.wpid, 0, '', ");
    sql += textParam(trade_report_text::total, p);
    sql += QStringLiteral(", g.WP_MC, g.WP_MC, g.WP_XH, k.x2, k.sl, k.je FROM (SELECT t.wpid, sum(t.x2) AS x2, "
                          "sum(t.sl) AS sl, sum(t.je) AS je FROM t GROUP BY t.wpid) k LEFT JOIN JC_WPINFO g ON g.ID = k.wpid "
                          "ORDER BY sub_wpid, lx, dw_no");
    return {sql, p};
}

ListQuery orderSummaryQuery(const Session& s, const OrderSummaryFilter& f) {
    QVariantList p;
    // Selects single order lines with their ordered and moved quantity. It becomes the inner part
    // of t below, so its values must be complete in p before those of the outer statement.
    QString lines = QStringLiteral("SELECT d.sub_dwid AS dwid, d.SUB_WPID AS wpid, coalesce(d.SUB_DDSL, 0) AS ddsl, ");
    // The moved column stands in the select list, so its sign is bound before the movement types
    // and the order type.
    lines += movedColumn(f.side, p);
    lines += QStringLiteral(" AS sjfs FROM XS_DDSUB d JOIN XS_DD h ON h.ID = d.SUB_FID") + movedByOrderLine(f.side, p) +
             QStringLiteral(" WHERE h.djlx = ?");
    p << orderType(f.side);
    // An invalid date leaves that end of the period open. The order line's own date decides, not
    // the date of the movements.
    if (f.from.isValid()) {
        lines += QStringLiteral(" AND d.sub_djrq >= ?");
        p << DateParam(f.from);
    }
    if (f.to.isValid()) {
        lines += QStringLiteral(" AND d.sub_djrq <= ?");
        p << DateParam(f.to);
    }
    if (f.goods > 0) {
        lines += QStringLiteral(" AND d.SUB_WPID = ?");
        p << f.goods;
    }
    lines += grantedGoods(s, QStringLiteral("d.SUB_WPID"), p);
    // coalesce keeps orders with a null wcbz in the report. The other half of openOnly, the
    // comparison of quantities, follows in the outer statement.
    if (f.openOnly) {
        lines += QStringLiteral(" AND coalesce(h.wcbz, '') <> ?");
        p << TXS_DD::forcedText();
    }
    const QString text = f.matchText.trimmed();
    if (!text.isEmpty() && f.match != OrderMatch::None) {
        const QString like = s.db.dialect().ilike();
        if (f.match == OrderMatch::GoodsNoOrName) {
            lines += QStringLiteral(" AND d.SUB_WPID IN (SELECT w.ID FROM JC_WPINFO w WHERE coalesce(w.WP_NO, '') %1 ? "
                                    "ESCAPE '\\' OR coalesce(w.WP_MC, '') %1 ? ESCAPE '\\')").arg(like);
            p << likeContains(text) << likeContains(text);
        } else if (f.match == OrderMatch::UnitNo || f.match == OrderMatch::UnitName) {
            lines += QStringLiteral(" AND d.sub_dwid IN (SELECT u.ID FROM JC_DWINFO u WHERE coalesce(u.%1, '') %2 ? ESCAPE '\\')")
                         .arg(QLatin1String(matchColumn(f.match)), like);
            p << likeContains(text);
        } else {
            lines += QStringLiteral(" AND d.SUB_WPID IN (SELECT w.ID FROM JC_WPINFO w WHERE coalesce(w.%1, '') %2 ? ESCAPE '\\')")
                         .arg(QLatin1String(matchColumn(f.match)), like);
            p << likeContains(text);
        }
    }
    // Without units, dwid is the constant 0, so t keeps the same columns for the SELECT after it.
    const bool goodsOnly = f.grouping == OrderGrouping::GoodsOnly;
    // openOnly compares per order line, before the sums: with 10 ordered and 12 moved on one line
    // and 10 and 4 on another, it gives 10, 4 and 6 open, whereas both lines together would give
    // 20, 16 and 4. The texts go into one arg call, which fills the markers in a single pass and
    // does not search the inserted texts for more.
    QString sql = QStringLiteral("WITH t AS (SELECT %1 AS dwid, l.wpid, sum(l.ddsl) AS ddsl, sum(l.sjfs) AS sjfs FROM (%2) l%3 "
                                 "GROUP BY %4) ")
                      .arg(goodsOnly ? QStringLiteral("0") : QStringLiteral("l.dwid"), lines,
                           f.openOnly ? QStringLiteral(" WHERE l.sjfs < l.ddsl") : QString(),
                           goodsOnly ? QStringLiteral("l.wpid") : QStringLiteral("l.dwid, l.wpid"));
    sql += QStringLiteral("SELECT 0 AS lx, t.dwid AS sub_dwid, t.wpid AS sub_wpid, u.dw_no, u.dw_mc, ") + kGoodsColumns +
           QStringLiteral(", t.ddsl, t.sjfs, t.ddsl - t.sjfs AS jy FROM t LEFT JOIN JC_WPINFO g ON g.ID = t.wpid "
                          "LEFT JOIN JC_DWINFO u ON u.ID = t.dwid");
    switch (f.grouping) {
    case OrderGrouping::UnitThenGoods:
        // The total row puts the unit's number and name into wp_no and wp_mc and the title into
        // wp_xh, with sub_wpid 0.
        sql += QStringLiteral(" UNION ALL SELECT 1, k.dwid, 0, '', '', u.dw_no, u.dw_mc, ");
        sql += textParam(trade_report_text::total, p);
        sql += QStringLiteral(", '', '', k.ddsl, k.sjfs, k.ddsl - k.sjfs FROM (SELECT t.dwid, sum(t.ddsl) AS ddsl, "
                              "sum(t.sjfs) AS sjfs FROM t GROUP BY t.dwid) k LEFT JOIN JC_DWINFO u ON u.ID = k.dwid "
                              "ORDER BY sub_dwid, lx, wp_no");
        break;
    case OrderGrouping::GoodsThenUnit:
        // The total row repeats the goods' number and name in dw_no and dw_mc and has no title; lx
        // marks it.
        sql += QStringLiteral(" UNION ALL SELECT 1, 0, k.wpid, g.WP_NO, g.WP_MC, ") + kGoodsColumns +
               QStringLiteral(", k.ddsl, k.sjfs, k.ddsl - k.sjfs FROM (SELECT t.wpid, sum(t.ddsl) AS ddsl, sum(t.sjfs) AS sjfs "
                              "FROM t GROUP BY t.wpid) k LEFT JOIN JC_WPINFO g ON g.ID = k.wpid ORDER BY sub_wpid, lx, dw_no");
        break;
    case OrderGrouping::GoodsOnly: sql += QStringLiteral(" ORDER BY wp_no, sub_wpid"); break;
    }
    return {sql, p};
}

ListQuery openOrderLinesQuery(const Session& s, TradeSide side, const QDate& dueBy, const QString& unitName,
                              const QString& goodsNo, const QString& goodsName) {
    QVariantList p;
    // The inner SELECT gives the moved quantity a name, so that the outer part can both compare it
    // and subtract it.
    QString sql = QStringLiteral("SELECT o.id, o.djlx, o.djbh, o.autoid, o.sub_wpid, o.sub_dwid, o.jhrq, o.sub_ddsl, o.sub_sjfs, "
                                 "o.sub_ddsl - o.sub_sjfs AS jy, ") +
                  kGoodsColumns +
                  QStringLiteral(", u.dw_no, u.dw_mc FROM (SELECT h.ID AS id, h.djlx AS djlx, h.DJBH AS djbh, d.AUTOID AS autoid, "
                                 "d.SUB_WPID AS sub_wpid, d.sub_dwid, h.jhrq, coalesce(d.SUB_DDSL, 0) AS sub_ddsl, ");
    sql += movedColumn(side, p);
    sql += QStringLiteral(" AS sub_sjfs FROM XS_DDSUB d JOIN XS_DD h ON h.ID = d.SUB_FID") + movedByOrderLine(side, p);
    // An order with a null jhrq fails the date comparison and is not listed.
    sql += QStringLiteral(" WHERE h.djlx = ? AND h.jhrq <= ? AND coalesce(h.wcbz, '') <> ?) o "
                          "LEFT JOIN JC_WPINFO g ON g.ID = o.sub_wpid LEFT JOIN JC_DWINFO u ON u.ID = o.sub_dwid "
                          "WHERE o.sub_sjfs < o.sub_ddsl");
    p << orderType(side) << DateParam(dueBy) << TXS_DD::forcedText();
    sql += contains(s, QStringLiteral("u.dw_mc"), unitName, p);
    sql += contains(s, QStringLiteral("g.WP_NO"), goodsNo, p);
    sql += contains(s, QStringLiteral("g.WP_MC"), goodsName, p);
    // JC_WPINFO is already joined as g, so the condition applies to it directly, without the
    // sub-select of grantedGoods.
    sql += grantedGoodsCondition(s, QStringLiteral("g"), p) + QStringLiteral(" ORDER BY o.jhrq, o.djbh, o.autoid");
    return {sql, p};
}

ListQuery monthlySalesQuery(const Session& s, int year, const QString& unitNo, const QString& unitName) {
    const auto [slip, back] = tradeTypes(TradeSide::Sales);
    // The same month expression goes into the select list and the GROUP BY, and the two must stay
    // alike.
    const QString month = s.db.dialect().monthKey(QStringLiteral("m.djrq"));
    // Per document first (its lines' amounts), then per customer and month with the money
    // received on the spot from the document headers.
    QVariantList p{slip, slip, back};
    // sfje belongs to the document, so its lines are summed before dbjl is joined: for three lines
    // and sfje 100, a join per line would count 300. The first bound type serves the sign of sfje,
    // the next two split the amounts into slips and returns.
    QString sql = QStringLiteral(
        "SELECT t.dwid, u.dw_no, u.dw_mc, t.yymm, t.zjje, t.jsje, t.zjje - t.jsje AS ye, t.skje FROM ("
        "SELECT m.dwid, %1 AS yymm, sum(m.xs) AS zjje, sum(m.th) AS jsje, "
        "sum(CASE WHEN h.DJLX = ? THEN coalesce(h.sfje, 0) ELSE -coalesce(h.sfje, 0) END) AS skje FROM ("
        "SELECT s.sub_id, s.sub_dwid AS dwid, s.sub_djrq AS djrq, "
        "sum(CASE WHEN s.sub_djlx = ? THEN s.sub_wpje ELSE 0 END) AS xs, "
        "sum(CASE WHEN s.sub_djlx = ? THEN s.sub_wpje ELSE 0 END) AS th FROM dbjlsub s WHERE ").arg(month);
    sql += linesOfPeriod(TradeSide::Sales, QDate(year, 1, 1), QDate(year, 12, 31), false, p);
    sql += QStringLiteral(" GROUP BY s.sub_id, s.sub_dwid, s.sub_djrq) m JOIN dbjl h ON h.ID = m.sub_id "
                          "GROUP BY m.dwid, %1) t LEFT JOIN JC_DWINFO u ON u.ID = t.dwid WHERE 1 = 1").arg(month);
    // The customer filters apply to the grouped rows, so their values come after the period's.
    sql += contains(s, QStringLiteral("u.dw_no"), unitNo, p);
    sql += contains(s, QStringLiteral("u.dw_mc"), unitName, p);
    sql += QStringLiteral(" ORDER BY t.yymm, u.dw_no, t.dwid");
    return {sql, p};
}

ListQuery monthlySalesDocumentsQuery(const Session&, int unit, int yymm) {
    const auto [slip, back] = tradeTypes(TradeSide::Sales);
    // 202403 gives 1 March 2024, and the period ends on 31 March. A month part of 0 is raised to
    // 1, so 202400 reads as January.
    const QDate first(yymm / 100, qMax(1, yymm % 100), 1);
    QVariantList p{slip, slip};
    // The slip type is bound twice, for the sign of sfje and for that of the amounts: a slip with
    // lines of 300 and 200 has ye 500, a return with the same lines -500.
    QString sql = QStringLiteral(
        "SELECT h.ID AS id, h.DJRQ AS djrq, h.djbh, h.DJLX AS djlx, m.ye, "
        "CASE WHEN h.DJLX = ? THEN coalesce(h.sfje, 0) ELSE -coalesce(h.sfje, 0) END AS skje FROM ("
        "SELECT s.sub_id, sum(CASE WHEN s.sub_djlx = ? THEN s.sub_wpje ELSE -s.sub_wpje END) AS ye FROM dbjlsub s WHERE ");
    sql += linesOfPeriod(TradeSide::Sales, first, first.addMonths(1).addDays(-1), false, p);
    sql += QStringLiteral(" AND s.sub_dwid = ? GROUP BY s.sub_id) m JOIN dbjl h ON h.ID = m.sub_id ORDER BY h.DJRQ, h.djbh, h.ID");
    p << unit;
    return {sql, p};
}

ListQuery salesByCategoryQuery(const Session& s, int customer, const QDate& from, const QDate& to) {
    QVariantList p;
    // -sub_fg lets slips count up and returns down: 10 sold for 200 and 2 returned for 40 give
    // quantity 8, amount 160 and price 20.
    QString sql = QStringLiteral(
        "SELECT coalesce(g.wp_wllb, '') AS wp_wllb, sum(s.sub_wpsl * -s.sub_fg) AS sub_wpsl, "
        "sum(s.sub_wpje * -s.sub_fg) AS sub_wpje, sum(s.sub_wpje * -s.sub_fg) / sum(s.sub_wpsl * -s.sub_fg) AS sub_dj "
        "FROM dbjlsub s JOIN JC_WPINFO g ON g.ID = s.sub_wpid WHERE ");
    sql += linesOfPeriod(TradeSide::Sales, from, to, false, p);
    // Customer 0 turns the filter off, since the first half is then true for each line; the value
    // is bound twice.
    sql += QStringLiteral(" AND (CAST(? AS INTEGER) = 0 OR s.sub_dwid = ?)");
    p << customer << customer;
    // HAVING drops categories with a net quantity of 0 or less, which also keeps the price from
    // being divided by zero.
    sql += grantedGoodsCondition(s, QStringLiteral("g"), p) +
           QStringLiteral(" GROUP BY coalesce(g.wp_wllb, '') HAVING sum(s.sub_wpsl * -s.sub_fg) > 0 ORDER BY wp_wllb");
    return {sql, p};
}

ListQuery receiptsAgainstReturnsQuery(const Session& s, const QDate& from, const QDate& to) {
    const auto [in, back] = tradeTypes(TradeSide::Purchase);
    QVariantList p{in, back};
    // Receipts and returns are summed apart and without sub_fg: 10 received and 3 returned give
    // rksl 10, tksl 3 and jy 7.
    QString sql = QStringLiteral(
        "WITH t AS (SELECT s.sub_dwid AS dwid, s.sub_wpid AS wpid, sum(CASE WHEN s.sub_djlx = ? THEN s.sub_wpsl ELSE 0 END) AS rk, "
        "sum(CASE WHEN s.sub_djlx = ? THEN s.sub_wpsl ELSE 0 END) AS tk FROM dbjlsub s WHERE ");
    sql += linesOfPeriod(TradeSide::Purchase, from, to, false, p);
    sql += grantedGoods(s, QStringLiteral("s.sub_wpid"), p);
    // The total row has dwid 0 and its title in dw_mc; sorting by lx before dwid puts it behind
    // the units of its goods.
    sql += QStringLiteral(" GROUP BY s.sub_dwid, s.sub_wpid) "
                          "SELECT 0 AS lx, t.wpid AS sub_wpid, t.dwid, u.dw_no, u.dw_mc, ") +
           kGoodsColumns +
           QStringLiteral(", t.rk AS rksl, t.tk AS tksl, t.rk - t.tk AS jy FROM t LEFT JOIN JC_WPINFO g ON g.ID = t.wpid "
                          "LEFT JOIN JC_DWINFO u ON u.ID = t.dwid UNION ALL SELECT 1, k.wpid, 0, '', ");
    sql += textParam(trade_report_text::total, p);
    sql += QStringLiteral(", ") + kGoodsColumns +
           QStringLiteral(", k.rk, k.tk, k.rk - k.tk FROM (SELECT t.wpid, sum(t.rk) AS rk, sum(t.tk) AS tk FROM t GROUP BY t.wpid) k "
                          "LEFT JOIN JC_WPINFO g ON g.ID = k.wpid ORDER BY sub_wpid, lx, dwid DESC");
    return {sql, p};
}

} // namespace qmx
