// Order fulfilment: the order rows are locked before they are read, and the counters and states
// are written by statements of their own columns, so that two workstations saving slips of one
// order line each count the other's, and no flow rewrites a state another one committed.
#include "sales/orderfulfilment.h"
#include "app/dblink.h"
#include "platform/tdm.h"
#include "records/tbase.h"
#include "sales/xs_dd.h"
#include "stock/doctype.h"
#include <algorithm>

namespace qmx {

namespace {

OrderEffect effectOf(int type) {
    const DocTypeProfile* p = findDocType(type);
    return p ? p->orderEffect : OrderEffect::None;
}

bool delivers(OrderEffect e) { return e == OrderEffect::Delivers || e == OrderEffect::Receives; }

// The sum of the quantities of the stock lines against an order line whose type matches.
Decimal movedQuantity(Tdm& db, int orderLine, bool returns, bool postedOnly) {
    QVariantList p{orderLine};
    const QString types = bindCodes(docTypeCodes([returns](const DocTypeProfile& t) {
                                        return returns ? t.orderEffect == OrderEffect::Returns : delivers(t.orderEffect);
                                    }),
                                    p);
    // "sub_ddsubid > 0" picks the index of order-linked lines alone: most stock lines have no
    // order line, which makes the plain index look useless to the planner.
    return Decimal::fromVariant(db.scalar(QStringLiteral("SELECT sum(sub_wpsl) FROM dbjlsub WHERE sub_ddsubid = ? "
                                                         "AND sub_ddsubid > 0 AND sub_djlx IN (%1)%2")
                                              .arg(types, postedOnly ? QStringLiteral(" AND sub_sh = 1") : QString()),
                                          p))
        .rounded(4);
}

// Lines of the order still open: delivered minus returned (in the given columns) below the
// ordered quantity. The columns are program constants.
int openLines(Tdm& db, int order, const char* delivered, const char* returned) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM XS_DDSUB WHERE SUB_FID = ? "
                                    "AND coalesce(%1, 0) - coalesce(%2, 0) < SUB_DDSL")
                         .arg(QLatin1String(delivered), QLatin1String(returned)),
                     {order}).toInt();
}

struct OrderHead {
    bool found = false;
    int type = 0, unit = 0, approved = 0, state = 0;
    QString note;
};

OrderHead readHead(Tdm& db, int order) {
    OrderHead h;
    QSqlQuery q = db.query(QStringLiteral("SELECT coalesce(djlx, 0), coalesce(DWID, 0), coalesce(shzt, 0), coalesce(DJZT, 0), "
                                          "coalesce(wcbz, '') FROM XS_DD WHERE ID = ?"),
                           {order});
    if (q.next()) {
        h = {true, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toString()};
    }
    q.finish();
    return h;
}

// Approval, side and unit of the order a stock line is made against.
void checkLink(Tdm& db, const OrderLineLink& l) {
    const OrderEffect e = effectOf(l.type);
    if (e == OrderEffect::None || l.order <= 0) return;
    LockOrders(db, {l.order});
    const OrderHead h = readHead(db, l.order);
    if (delivers(e) && (!h.found || h.approved == 0)) Tbase::Fail(order_text::notApproved);
    if (!h.found) return;
    if (e == OrderEffect::Receives ? h.type != TXS_DD::purchase : h.type != TXS_DD::sales)
        Tbase::Fail(e == OrderEffect::Receives ? order_text::notPurchaseOrder : order_text::notSalesOrder);
    if (h.unit != l.unit) Tbase::Fail(order_text::otherUnit);
}

struct LineCounts {
    Decimal ordered, delivered, returned, requirement;
};

LineCounts readLine(Tdm& db, int line) {
    LineCounts c;
    QSqlQuery q = db.query(QStringLiteral("SELECT SUB_DDSL, SUB_FHSL, SUB_THSL, sub_ddsl1 FROM XS_DDSUB WHERE AUTOID = ?"), {line});
    if (q.next())
        c = {Decimal::fromVariant(q.value(0)).rounded(4), Decimal::fromVariant(q.value(1)).rounded(4),
             Decimal::fromVariant(q.value(2)).rounded(4), Decimal::fromVariant(q.value(3)).rounded(4)};
    q.finish();
    return c;
}

// Delivered / returned quantity of the order line and completion of the order.
void refreshOrder(Tdm& db, const tdblink& params, const OrderLineLink& l, OrderEvent event) {
    const OrderEffect e = effectOf(l.type);
    if (l.order <= 0 || l.orderLine <= 0 || e == OrderEffect::None) return;
    LockOrders(db, {l.order});
    const OrderHead head = readHead(db, l.order);
    if (!head.found) return;
    const bool isReturn = e == OrderEffect::Returns;
    const Decimal moved = movedQuantity(db, l.orderLine, isReturn, false);
    if (db.exec(QStringLiteral("UPDATE XS_DDSUB SET %1 = ? WHERE AUTOID = ?")
                    .arg(isReturn ? QStringLiteral("SUB_THSL") : QStringLiteral("SUB_FHSL")),
                {moved.toSql(), l.orderLine}) == 0)
        return;
    const LineCounts c = readLine(db, l.orderLine);
    const Decimal net = c.delivered - c.returned;
    const bool forced = head.note == TXS_DD::forcedText();
    if (event != OrderEvent::Recount) {
        // A forced order takes no more than it had when it was forced (its requirement then);
        // returns, re-saves and cancels of its slips stay possible.
        if (forced && net > c.requirement) Tbase::Fail(order_text::forced);
        if (event == OrderEvent::Written) {
            if (isReturn && c.returned > c.delivered) Tbase::Fail(order_text::overReturn);
            if (!isReturn && head.type == TXS_DD::sales && net > c.ordered) Tbase::Fail(order_text::overDelivery);
            if (!isReturn && head.type == TXS_DD::purchase && params.ReceiptWithinOrder && net > c.ordered)
                Tbase::Fail(order_text::overReceipt);
        }
    }
    if (!forced) {
        const int state = openLines(db, l.order, "SUB_FHSL", "SUB_THSL") > 0 ? 0 : 1;
        const QString note = state == 1 ? TXS_DD::completedText() : QString("");
        if (state != head.state || note != head.note) {
            db.exec(QStringLiteral("UPDATE XS_DD SET DJZT = ?, wcbz = ? WHERE ID = ?"), {state, note, l.order});
            // Every line's requirement and planned stock follow the new state.
            RewriteOrderLines(db, l.order);
            return;
        }
    }
    RewriteOrderLines(db, l.order, l.orderLine, forced && event == OrderEvent::Deleted);
}

// Posted delivered / returned quantities and the order's posted completion; the purchase
// receipt's count on the sales order line it was bought for.
void refreshPostedOrder(Tdm& db, const OrderLineLink& l) {
    const OrderEffect e = effectOf(l.type);
    QList<int> orders;
    if (l.order > 0) orders << l.order;
    int salesOrder = 0;
    if (e == OrderEffect::Receives && l.salesOrderLine > 0) {
        salesOrder = db.scalar(QStringLiteral("SELECT SUB_FID FROM XS_DDSUB WHERE AUTOID = ?"), {l.salesOrderLine}).toInt();
        if (salesOrder > 0) orders << salesOrder;
    }
    LockOrders(db, orders);
    if (l.order > 0 && l.orderLine > 0 && e != OrderEffect::None) {
        const bool isReturn = e == OrderEffect::Returns;
        const Decimal moved = movedQuantity(db, l.orderLine, isReturn, true);
        if (db.exec(QStringLiteral("UPDATE XS_DDSUB SET %1 = ? WHERE AUTOID = ?")
                        .arg(isReturn ? QStringLiteral("sub_sjthsl") : QStringLiteral("sub_sjfhsl")),
                    {moved.toSql(), l.orderLine}) > 0) {
            const int open = openLines(db, l.order, "sub_sjfhsl", "sub_sjthsl");
            db.exec(QStringLiteral("UPDATE XS_DD SET sjdjzt = ? WHERE ID = ?"), {open > 0 ? 0 : 1, l.order});
            // The requirement row of a purchase line counts what was received.
            if (e == OrderEffect::Receives) RewriteRequirementTotals(db, l.order, l.orderLine);
        }
    }
    if (salesOrder > 0)
        db.exec(QStringLiteral("UPDATE XS_DDSUB SET sub_cgrksl = (SELECT coalesce(sum(sub_wpsl), 0) FROM dbjlsub "
                               "WHERE sub_sh = 1 AND sub_xsddsubid = ?) WHERE AUTOID = ?"),
                {l.salesOrderLine, l.salesOrderLine});
}

} // namespace

void LockOrders(Tdm& db, QList<int> orders) {
    const QString lock = db.dialect().forUpdate();
    if (lock.isEmpty()) return;
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    orders.removeAll(0);
    if (orders.isEmpty()) return;
    QVariantList keys;
    for (int o : orders) keys << o;
    const QString marks = QStringLiteral("?,").repeated(orders.size()).chopped(1);
    db.queryPrepared(QStringLiteral("SELECT ID FROM XS_DD WHERE ID IN (%1) ORDER BY ID").arg(marks) + lock, keys).finish();
    db.queryPrepared(QStringLiteral("SELECT AUTOID FROM XS_DDSUB WHERE SUB_FID IN (%1) ORDER BY AUTOID").arg(marks) + lock, keys)
        .finish();
}

void FollowOrder(Tdm& db, const tdblink& params, const OrderLineLink& line, OrderEvent event) {
    switch (event) {
    case OrderEvent::BeforeSave: checkLink(db, line); break;
    case OrderEvent::Written:
    case OrderEvent::Deleted:
    case OrderEvent::Recount: refreshOrder(db, params, line, event); break;
    case OrderEvent::Posted: refreshPostedOrder(db, line); break;
    }
}

} // namespace qmx
