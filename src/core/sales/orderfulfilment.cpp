// Order fulfilment: the order counters are written plainly (Write), never saved through the
// order rules, so that nothing the order's own save posts is posted again by every stock line.
#include "sales/orderfulfilment.h"
#include "app/dblink.h"
#include "platform/tdm.h"
#include "records/tbase.h"
#include "sales/xs_dd.h"
#include "stock/doctype.h"

namespace qmx {

namespace {

OrderEffect effectOf(int type) {
    const DocTypeProfile* p = findDocType(type);
    return p ? p->orderEffect : OrderEffect::None;
}

bool delivers(const DocTypeProfile& p) {
    return p.orderEffect == OrderEffect::Delivers || p.orderEffect == OrderEffect::Receives;
}

// The sum of the quantities of the stock lines against an order line whose type matches.
Decimal movedQuantity(Tdm& db, int orderLine, bool returns, bool postedOnly) {
    QVariantList p{orderLine};
    const QString types = bindCodes(docTypeCodes([returns](const DocTypeProfile& t) {
                                        return returns ? t.orderEffect == OrderEffect::Returns : delivers(t);
                                    }),
                                    p);
    return Decimal::fromVariant(db.scalar(QStringLiteral("SELECT sum(sub_wpsl) FROM dbjlsub WHERE sub_ddsubid = ? "
                                                         "AND sub_djlx IN (%1)%2")
                                              .arg(types, postedOnly ? QStringLiteral(" AND sub_sh = 1") : QString()),
                                          p));
}

// Lines of the order still open: delivered minus returned (in the given columns) below the
// ordered quantity. The columns are program constants.
int openLines(Tdm& db, int order, const char* delivered, const char* returned) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM XS_DDSUB WHERE SUB_FID = ? "
                                    "AND coalesce(%1, 0) - coalesce(%2, 0) < SUB_DDSL")
                         .arg(QLatin1String(delivered), QLatin1String(returned)),
                     {order}).toInt();
}

void checkApproved(Tdm& db, const OrderLineLink& l) {
    const OrderEffect e = effectOf(l.type);
    if ((e != OrderEffect::Delivers && e != OrderEffect::Receives) || l.order <= 0) return;
    const QVariant approved = db.scalar(QStringLiteral("SELECT coalesce(shzt, 0) FROM XS_DD WHERE ID = ?"), {l.order});
    if (!approved.isValid() || approved.toInt() == 0) Tbase::Fail(order_text::notApproved);
}

// Delivered / returned quantity of the order line and completion of the order.
void refreshOrder(Tdm& db, const tdblink& params, const OrderLineLink& l, bool afterDelete, bool lenient) {
    const OrderEffect e = effectOf(l.type);
    if (l.order <= 0 || l.orderLine <= 0 || e == OrderEffect::None) return;
    const bool isReturn = e == OrderEffect::Returns;
    TXS_DDSUB line(db);
    line.Load(l.orderLine);
    if (!line.found()) return;
    if (isReturn) line.SUB_THSL = movedQuantity(db, l.orderLine, true, false);
    else line.SUB_FHSL = movedQuantity(db, l.orderLine, false, false);
    line.Write();
    const int open = openLines(db, l.order, "SUB_FHSL", "SUB_THSL");
    TXS_DD head(db);
    head.Load(l.order);
    if (head.found()) {
        const bool forced = head.wcbz.get() == TXS_DD::forcedText();
        if (forced && !lenient) Tbase::Fail(order_text::forced);
        if (!forced) {
            head.DJZT = open > 0 ? 0 : 1;
            head.wcbz = open > 0 ? QString("") : TXS_DD::completedText();
            head.Write();
        }
    }
    if (!afterDelete && !lenient && params.ReceiptWithinOrder &&
        line.SUB_FHSL.get() - line.SUB_THSL.get() > line.SUB_DDSL.get())
        Tbase::Fail(order_text::overReceipt);
}

// Posted delivered / returned quantities and the order's posted completion; the purchase
// receipt's count on the sales order line it was bought for.
void refreshPostedOrder(Tdm& db, const OrderLineLink& l) {
    const OrderEffect e = effectOf(l.type);
    if (l.order > 0 && l.orderLine > 0 && e != OrderEffect::None) {
        TXS_DDSUB line(db);
        line.Load(l.orderLine);
        if (line.found()) {
            if (e == OrderEffect::Returns) line.sub_sjthsl = movedQuantity(db, l.orderLine, true, true);
            else line.sub_sjfhsl = movedQuantity(db, l.orderLine, false, true);
            line.Write();
            const int open = openLines(db, l.order, "sub_sjfhsl", "sub_sjthsl");
            TXS_DD head(db);
            head.Load(l.order);
            if (head.found()) {
                head.sjdjzt = open > 0 ? 0 : 1;
                head.Write();
            }
        }
    }
    if (e == OrderEffect::Receives && l.salesOrderLine > 0) {
        TXS_DDSUB sales(db);
        sales.Load(l.salesOrderLine);
        if (sales.found()) {
            sales.sub_cgrksl = Decimal::fromVariant(db.scalar(
                QStringLiteral("SELECT sum(sub_wpsl) FROM dbjlsub WHERE sub_sh = 1 AND sub_xsddsubid = ?"), {l.salesOrderLine}));
            sales.Write();
        }
    }
}

} // namespace

void FollowOrder(Tdm& db, const tdblink& params, const OrderLineLink& line, OrderEvent event) {
    switch (event) {
    case OrderEvent::BeforeSave: checkApproved(db, line); break;
    case OrderEvent::Written: refreshOrder(db, params, line, false, false); break;
    case OrderEvent::Deleted: refreshOrder(db, params, line, true, false); break;
    case OrderEvent::Recount: refreshOrder(db, params, line, false, true); break;
    case OrderEvent::Posted: refreshPostedOrder(db, line); break;
    }
}

} // namespace qmx
