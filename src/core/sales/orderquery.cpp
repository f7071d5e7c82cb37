// Order query.
#include "sales/orderquery.h"
#include "app/kortool.h"
#include "platform/dialect.h"
#include "platform/tdm.h"
#include "stock/doctype.h"

namespace qmx {

// Builds the statement without running it. Marks are positional, so each condition is appended
// together with its value: a value added to p out of step with the text would shift the ones after
// it.
ListQuery OrderQuery(const Session& s, const OrderQueryFilter& f) {
    const QString like = s.db.dialect().ilike();
    QVariantList p{DateParam(f.from), DateParam(f.to)};
    // Null quantities count as 0 in hzt. With 10 ordered, 12 delivered and 3 returned, 10 <= 9
    // fails and gives 0; one returned fewer gives 1.
    QString sql = QStringLiteral(
        "SELECT a.id, a.autoid, a.dwid, a.djbh, d.dw_mc, d.dw_no, d.dw_lxdh, a.djrq, a.djzt, b.WP_NO AS wp_no, "
        "b.WP_MC AS wp_mc, b.WP_XH AS wp_xh, b.WP_GG AS wp_gg, b.WP_JLDW AS wp_jldw, a.sub_ddsl, a.sub_wpdj, a.sub_ddje, "
        "a.sub_fhsl, a.sub_thsl, a.djlx, a.khddh, a.jhrq, CASE WHEN coalesce(a.sub_ddsl, 0) <= coalesce(a.sub_fhsl, 0) - "
        "coalesce(a.sub_thsl, 0) THEN 1 ELSE 0 END AS hzt FROM VIEW_DDGL a LEFT JOIN JC_WPINFO b ON b.ID = a.sub_wpid "
        "LEFT JOIN JC_DWINFO d ON d.ID = a.dwid WHERE a.djrq >= ? AND a.djrq <= ?");
    // The text in the name, or with numbersToo in the name or the number. Matched among the
    // units (goods) first, so that only their orders' lines are read.
    const auto match = [&](const QString& text, const char* key, const char* table, const char* name, const char* number) {
        if (text.trimmed().isEmpty()) return;
        const QString one = QStringLiteral("coalesce(%1, '') %2 ? ESCAPE '\\'");
        QString cond = one.arg(QLatin1String(name), like);
        p << likeContains(text.trimmed());
        // The second condition brings its own mark, so the same text is bound again.
        if (f.numbersToo) {
            cond += QStringLiteral(" OR ") + one.arg(QLatin1String(number), like);
            p << likeContains(text.trimmed());
        }
        // The OR stays inside the subquery's parentheses; in the outer WHERE it would let lines
        // past the period and the other conditions.
        sql += QStringLiteral(" AND %1 IN (SELECT ID FROM %2 WHERE %3)").arg(QLatin1String(key), QLatin1String(table), cond);
    };
    match(f.unitName, "a.dwid", "JC_DWINFO", "dw_mc", "dw_no");
    match(f.goodsName, "a.sub_wpid", "JC_WPINFO", "WP_MC", "WP_NO");
    if (!f.orderNo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND coalesce(a.khddh, '') %1 ? ESCAPE '\\'").arg(like);
        p << likeContains(f.orderNo.trimmed());
    }
    if (f.type > 0) {
        sql += QStringLiteral(" AND a.djlx = ?");
        p << f.type;
    }
    // 0 is a state to search for, so the test is >= 0, unlike the type, where 0 means no
    // condition. A null djzt is found here as 0, whereas OrderListQuery compares the bare column.
    if (f.state >= 0) {
        sql += QStringLiteral(" AND coalesce(a.djzt, 0) = ?");
        p << f.state;
    }
    sql += QStringLiteral(" ORDER BY a.djrq, a.id, a.autoid");
    return {sql, p};
}

// Reads the order heads alone, so an order without lines is listed too. The period, unitName, type
// and state are what narrows it.
ListQuery OrderListQuery(const Session& s, const OrderQueryFilter& f) {
    QVariantList p{DateParam(f.from), DateParam(f.to)};
    QString sql = QStringLiteral("SELECT a.ID AS id, a.DJBH AS djbh, a.DJRQ AS djrq, a.jhrq, a.ZDR AS zdr, a.rkzt, a.DJZT AS djzt, "
                                 "a.wcbz, a.khddh, a.djlx, a.shzt, a.ztsm, a.BZ AS bz, a.chk, b.dw_mc FROM XS_DD a "
                                 "LEFT JOIN JC_DWINFO b ON b.ID = a.DWID WHERE a.DJRQ >= ? AND a.DJRQ <= ?");
    if (!f.unitName.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND coalesce(b.dw_mc, '') %1 ? ESCAPE '\\'").arg(s.db.dialect().ilike());
        p << likeContains(f.unitName.trimmed());
    }
    if (f.type > 0) {
        sql += QStringLiteral(" AND a.djlx = ?");
        p << f.type;
    }
    if (f.state >= 0) {
        sql += QStringLiteral(" AND a.DJZT = ?");
        p << f.state;
    }
    return {sql + QStringLiteral(" ORDER BY a.DJRQ, a.ID"), p};
}

// The slips are picked by IN rather than a join, so a slip with three lines from the order is
// listed once, not three times.
ListQuery OrderSlipsQuery(int order) {
    return {QStringLiteral("SELECT h.ID, h.djbh FROM dbjl h WHERE h.DJLX = ? AND h.ID IN "
                           "(SELECT sub_id FROM dbjlsub WHERE sub_ddid = ?) ORDER BY h.ID"),
            {docTypeCode(DocType::SalesSlip), order}};
}

// The inner SELECT settles on one order, the higher ID winning among those of the same date. When
// it finds none it yields null, which no SUB_FID equals, so the list comes back empty.
QList<RecentOrderLine> RecentOrderLines(Tdm& db, int unit, int type) {
    QList<RecentOrderLine> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT SUB_WPID, SUB_DDSL, SUB_WPDJ, SUB_BZ FROM XS_DDSUB WHERE SUB_FID = "
                                          "(SELECT ID FROM XS_DD WHERE DWID = ? AND djlx = ? ORDER BY DJRQ DESC, ID DESC LIMIT 1) "
                                          "ORDER BY sub_xh, AUTOID"),
                           {unit, type});
    // Quantity and price are rounded to four decimals, as the order counters are when read.
    while (q.next())
        out.append({q.value(0).toInt(), Decimal::fromVariant(q.value(1)).rounded(4), Decimal::fromVariant(q.value(2)).rounded(4),
                    q.value(3).toString()});
    q.finish();
    return out;
}

} // namespace qmx
