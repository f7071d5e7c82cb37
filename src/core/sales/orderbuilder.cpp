// Stock lines from order lines, and the documents generated from a stored order.
#include "sales/orderbuilder.h"
#include "app/kortool.h"
#include "platform/dialect.h"
#include "platform/tdm.h"
#include "records/tbase.h"
#include "sales/orderfulfilment.h"
#include "sales/xs_dd.h"
#include "stock/doctype.h"

namespace qmx {

namespace {
// Works out what is still open on order lines and turns it into stock lines or a whole stock
// document. The picker query and OrderStockLines use the same arithmetic, one in SQL and the other
// in Decimal, so a change to one must be made in the other. GenerateStockDocument fills a header
// from the order, takes its lines from OrderStockLines and hands both to SaveStockDocument. Both
// builders first check the stock type here, which refuses types without an order effect.
const DocTypeProfile& profileFor(int stockType) {
    const DocTypeProfile* p = findDocType(stockType);
    if (!p || p->family != TableFamily::Stock || p->orderEffect == OrderEffect::None) Tbase::Fail(order_text::notOrderDocument);
    return *p;
}
} // namespace

// Conditions and params grow side by side because the ? marks are bound by position: order type,
// unit, excluded keys, then the text three times.
ListQuery OrderLinePickQuery(OrderLinePick pick, int unit, const QList<int>& excludedLines, const QString& text) {
    const bool sales = pick != OrderLinePick::Receive;
    // With 10 ordered, 6 delivered and 2 returned, 4 can still be returned and 6 can still be
    // delivered, since returned goods count as open again.
    const QString left = pick == OrderLinePick::Return
                             ? QStringLiteral("coalesce(SUB_FHSL, 0) - coalesce(SUB_THSL, 0)")
                             : QStringLiteral("coalesce(SUB_DDSL, 0) - coalesce(SUB_FHSL, 0) + coalesce(SUB_THSL, 0)");
    ListQuery q;
    QStringList where{QStringLiteral("djlx = ?"), QStringLiteral("coalesce(shzt, 0) = 1"), left + QStringLiteral(" > 0")};
    q.params << (sales ? 1 : 2);
    // A return may follow an order that was completed meanwhile; deliveries and receipts only
    // fill open orders.
    if (pick != OrderLinePick::Return) where << QStringLiteral("coalesce(DJZT, 0) = 0");
    // A sales pick filters by unit even when it is 0, so it then matches only orders with DWID 0;
    // a receipt with unit 0 goes without the filter.
    if (unit > 0 || sales) {
        where << QStringLiteral("DWID = ?");
        q.params << unit;
    }
    if (!excludedLines.isEmpty()) {
        QStringList marks;
        for (int key : excludedLines) {
            marks << QStringLiteral("?");
            q.params << key;
        }
        where << QStringLiteral("AUTOID NOT IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    if (const QString t = text.trimmed(); !t.isEmpty()) {
        where << QStringLiteral("(lower(wp_no) LIKE lower(?) ESCAPE '\\' OR lower(wp_mc) LIKE lower(?) ESCAPE '\\' "
                                "OR lower(DJBH) LIKE lower(?) ESCAPE '\\')");
        q.params << likeContains(t) << likeContains(t) << likeContains(t);
    }
    q.sql = QStringLiteral("SELECT AUTOID, SUB_FID, ID, DJBH, DJRQ, DWID, dw_no, dw_mc, wp_no, wp_mc, wp_xh, wp_gg, wp_jldw, "
                           "SUB_DDSL, SUB_FHSL, SUB_THSL, %1 AS sl, SUB_WPDJ, sub_wpsl, sub_ph, SUB_BZ, 0 AS chk "
                           "FROM VIEW_xsdd WHERE %2 ORDER BY DJBH, ID, AUTOID")
                .arg(left, where.join(QStringLiteral(" AND ")));
    return q;
}

QList<Owned<Tdbjlsub>> OrderStockLines(Tdm& db, int order, int stockType, const QList<int>& lines) {
    const DocTypeProfile& p = profileFor(stockType);
    if (order <= 0) Tbase::Fail(order_text::saveFirst);
    const QVariant type = db.scalar(QStringLiteral("SELECT djlx FROM XS_DD WHERE ID = ?"), {order});
    if (!type.isValid()) Tbase::Fail(QStringLiteral("此记录已经不存在"));
    const bool purchase = p.orderEffect == OrderEffect::Receives;
    if (type.toInt() != (purchase ? TXS_DD::purchase : TXS_DD::sales))
        Tbase::Fail(purchase ? order_text::notPurchaseOrder : order_text::notSalesOrder);
    const bool isReturn = p.orderEffect == OrderEffect::Returns;
    const bool sales = !purchase;
    // The order's DJBH and CKID travel with each line under aliases, so that they can be read by
    // name beside the s.* columns that fill the record.
    QSqlQuery q = db.query(QStringLiteral("SELECT s.*, d.DJBH AS order_no, d.CKID AS order_ckid FROM XS_DDSUB s "
                                          "JOIN XS_DD d ON d.ID = s.SUB_FID WHERE s.SUB_FID = ? ORDER BY s.sub_xh, s.AUTOID"),
                           {order});
    QList<Owned<Tdbjlsub>> out;
    // One record is refilled for each row, so its values must be copied into the stock line before
    // the next row is read.
    TXS_DDSUB l(db);
    const std::vector<int> columns = l.ColumnsOf(q);
    while (q.next()) {
        l.LoadRow(q, columns);
        // A key that is not a line of this order never turns up here and is ignored without a
        // message; if no line remains at all, the call fails after the loop.
        if (!lines.isEmpty() && !lines.contains(l.AUTOID.get())) continue;
        const Decimal left = isReturn ? l.SUB_FHSL.get() - l.SUB_THSL.get()
                                      : l.SUB_DDSL.get() - l.SUB_FHSL.get() + l.SUB_THSL.get();
        // This also skips over-delivered lines: 10 ordered and 12 delivered gives -2.
        if (left <= Decimal(0)) continue;
        Owned<Tdbjlsub> line(db);
        Tdbjlsub& v = *line;
        v.CreateNew();
        v.sub_wpid = l.SUB_WPID.get();
        v.sub_ckid = q.value(QStringLiteral("order_ckid")).toInt();
        v.sub_wpsl = left;
        v.sub_wpdj = l.SUB_WPDJ.get();
        // 3 pieces at 1.2345 give 3.70 on the sales side, while a receipt keeps 3.7035.
        v.sub_wpje = sales ? (left * l.SUB_WPDJ.get()).rounded(2) : left * l.SUB_WPDJ.get();
        v.sub_sl = l.sub_wpsl.get();
        v.sub_zqdj = l.sub_zqdj.get();
        v.sub_zkl = l.sub_zkl.get();
        if (purchase) {
            // The price without tax as the order line stored it, else as the rate gives it.
            const Decimal withoutTax = l.sub_wpbhsdj.get();
            v.sub_cbj = !withoutTax.isZero() ? withoutTax
                                             : l.SUB_WPDJ.get() / (l.sub_wpsl.get() * Decimal::fromRaw(100) + Decimal(1));
        }
        v.sub_ph = l.sub_ph.get();
        v.sub_xflh = l.sub_xflh.get();
        v.sub_bbfh = l.sub_bbfh.get();
        // These keys tie the stock line to its order line. The order check sums stock lines by
        // sub_ddsubid and only where both keys are above 0, so a line without them would not count
        // towards the order.
        v.sub_ddid = order;
        v.sub_ddsubid = l.AUTOID.get();
        v.sub_ddbh = q.value(QStringLiteral("order_no")).toString();
        v.sub_xsddsubid = l.sub_xsddsubid.get();
        out << std::move(line);
    }
    q.finish();
    if (out.isEmpty()) Tbase::Fail(order_text::nothingLeft);
    return out;
}

int GenerateStockDocument(const Session& s, int order, int stockType) {
    const DocTypeProfile& p = profileFor(stockType);
    // profileFor accepts return types, so they have to be refused separately here.
    if (p.orderEffect == OrderEffect::Returns) Tbase::Fail(order_text::notOrderDocument);
    if (order <= 0) Tbase::Fail(order_text::saveFirst);
    TXS_DD h(s.db);
    h.Load(order);
    if (!h.found()) Tbase::Fail(QStringLiteral("此记录已经不存在"));
    StockBuffer d = NewStockDocument(s.db, stockType);
    Tdbjl& head = *d.header;
    head.DWID = h.DWID.get();
    head.DJRQ = s.tool.ServerDate();
    head.ckid = h.CKID.get();
    head.bz = p.caption();
    head.khddh = h.khddh.get();
    head.bbfh = h.bbfh.get().isEmpty() ? QStringLiteral("RMB") : h.bbfh.get();
    head.yf = h.yf.get();
    d.numberSeries = QString::fromLatin1(p.series);
    // Raises when nothing is left on the order, before SaveStockDocument is reached, so no
    // document without lines is saved.
    d.lines = OrderStockLines(s.db, order, stockType);
    return SaveStockDocument(s, d);
}

} // namespace qmx
