// Stock lines from order lines, and the documents generated from a stored order.
#include "sales/orderbuilder.h"
#include "app/kortool.h"
#include "app/numbering.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/tbase.h"
#include "sales/xs_dd.h"
#include "stock/doctype.h"

namespace qmx {

namespace {
const DocTypeProfile& profileFor(int stockType) {
    const DocTypeProfile* p = findDocType(stockType);
    if (!p || p->family != TableFamily::Stock || p->orderEffect == OrderEffect::None) Tbase::Fail(order_text::notOrderDocument);
    return *p;
}
} // namespace

QList<StockLine> OrderStockLines(Tdm& db, int order, int stockType, const QList<int>& lines) {
    const DocTypeProfile& p = profileFor(stockType);
    if (order <= 0) Tbase::Fail(order_text::saveFirst);
    const QVariant type = db.scalar(QStringLiteral("SELECT djlx FROM XS_DD WHERE ID = ?"), {order});
    if (!type.isValid()) Tbase::Fail(QStringLiteral("此记录已经不存在"));
    const bool purchase = p.orderEffect == OrderEffect::Receives;
    if (type.toInt() != (purchase ? TXS_DD::purchase : TXS_DD::sales))
        Tbase::Fail(purchase ? QStringLiteral("只能选择采购订单的明细") : QStringLiteral("只能选择销售订单的明细"));
    const bool isReturn = p.orderEffect == OrderEffect::Returns;
    const bool sales = !purchase;
    QSqlQuery q = db.query(QStringLiteral("SELECT s.*, d.DJBH AS order_no, d.CKID AS order_ckid FROM XS_DDSUB s "
                                          "JOIN XS_DD d ON d.ID = s.SUB_FID WHERE s.SUB_FID = ? ORDER BY s.sub_xh, s.AUTOID"),
                           {order});
    QList<StockLine> out;
    while (q.next()) {
        TXS_DDSUB l(db);
        l.LoadRow(q);
        if (!lines.isEmpty() && !lines.contains(l.AUTOID.get())) continue;
        const Decimal left = isReturn ? l.SUB_FHSL.get() - l.SUB_THSL.get()
                                      : l.SUB_DDSL.get() - l.SUB_FHSL.get() + l.SUB_THSL.get();
        if (left <= Decimal(0)) continue;
        StockLine v;
        v.sub_wpid = l.SUB_WPID.get();
        v.sub_ckid = q.value(QStringLiteral("order_ckid")).toInt();
        v.sub_wpsl = left;
        v.sub_wpdj = l.SUB_WPDJ.get();
        v.sub_wpje = sales ? (left * v.sub_wpdj).rounded(2) : left * v.sub_wpdj;
        v.sub_sl = l.sub_wpsl.get();
        v.sub_zqdj = l.sub_zqdj.get();
        v.sub_zkl = l.sub_zkl.get();
        if (purchase) {
            // The price without tax as the order line stored it, else as the rate gives it.
            const Decimal withoutTax = l.sub_wpbhsdj.get();
            v.sub_cbj = !withoutTax.isZero() ? withoutTax : v.sub_wpdj / (v.sub_sl * Decimal::fromRaw(100) + Decimal(1));
        }
        v.sub_ph = l.sub_ph.get();
        v.sub_xflh = l.sub_xflh.get();
        v.sub_bbfh = l.sub_bbfh.get();
        v.sub_ddid = order;
        v.sub_ddsubid = l.AUTOID.get();
        v.sub_ddbh = q.value(QStringLiteral("order_no")).toString();
        v.sub_xsddsubid = l.sub_xsddsubid.get();
        out << v;
    }
    q.finish();
    if (out.isEmpty()) Tbase::Fail(order_text::nothingLeft);
    return out;
}

int GenerateStockDocument(const Session& s, int order, int stockType) {
    const DocTypeProfile& p = profileFor(stockType);
    if (p.orderEffect == OrderEffect::Returns) Tbase::Fail(order_text::notOrderDocument);
    if (order <= 0) Tbase::Fail(order_text::saveFirst);
    // The number is drawn in the document's own transaction, so a refusal leaves it unused.
    Transaction tx(s.db);
    TXS_DD h(s.db);
    h.Load(order);
    if (!h.found()) Tbase::Fail(QStringLiteral("此记录已经不存在"));
    StockDocument d;
    d.DJLX = stockType;
    d.DWID = h.DWID.get();
    d.lines = OrderStockLines(s.db, order, stockType);
    const QDate today = s.tool.ServerDate();
    d.DJRQ = today;
    d.djbh = NextNumber(s.db, 3, QString::fromLatin1(p.series), today);
    d.ckid = h.CKID.get();
    d.bz = p.caption();
    d.khddh = h.khddh.get();
    d.bbfh = h.bbfh.get().isEmpty() ? QStringLiteral("RMB") : h.bbfh.get();
    d.yf = h.yf.get();
    const int id = SaveStockDocument(s, d);
    tx.commit();
    return id;
}

} // namespace qmx
