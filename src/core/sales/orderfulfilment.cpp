// Order fulfilment: the order rows are locked before they are read, and the counters and states
// are written by statements of their own columns, so that two workstations saving slips of one
// order line each count the other's, and no flow rewrites a state another one committed.
#include "sales/orderfulfilment.h"
#include "app/dblink.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/tbase.h"
#include "sales/xs_dd.h"
#include "stock/doctype.h"
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <utility>

namespace qmx {

namespace {

OrderEffect effectOf(int type) {
    const DocTypeProfile* p = findDocType(type);
    return p ? p->orderEffect : OrderEffect::None;
}

bool delivers(OrderEffect e) { return e == OrderEffect::Delivers || e == OrderEffect::Receives; }

QVariantList keysOf(const QList<int>& keys) {
    QVariantList out;
    for (int k : keys) out << k;
    return out;
}

QString marksFor(const QList<int>& keys) { return QStringLiteral("?,").repeated(keys.size()).chopped(1); }

// Sets the column (a program constant) of each order line to the sum of the quantities of the
// stock lines against it whose type matches; returns how many of the lines exist.
int writeMoved(Tdm& db, const QList<int>& lines, bool returns, bool postedOnly, const char* column) {
    QVariantList p = keysOf(lines);
    const QString types = bindCodes(docTypeCodes([returns](const DocTypeProfile& t) {
                                        return returns ? t.orderEffect == OrderEffect::Returns : delivers(t.orderEffect);
                                    }),
                                    p);
    // "sub_ddsubid > 0" picks the index of order-linked lines alone: most stock lines have no
    // order line, which makes the plain index look useless to the planner.
    QHash<int, Decimal> moved;
    QSqlQuery q = db.queryPrepared(QStringLiteral("SELECT sub_ddsubid, sum(sub_wpsl) FROM dbjlsub WHERE sub_ddsubid IN (%1) "
                                          "AND sub_ddsubid > 0 AND sub_djlx IN (%2)%3 GROUP BY sub_ddsubid")
                               .arg(marksFor(lines), types, postedOnly ? QStringLiteral(" AND sub_sh = 1") : QString()),
                           p);
    while (q.next()) moved.insert(q.value(0).toInt(), Decimal::fromVariant(q.value(1)).rounded(4));
    q.finish();
    QVariantList u;
    QString cases;
    for (int line : lines) {
        cases += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC)");
        u << line << moved.value(line, Decimal(0)).toSql();
    }
    return db.exec(QStringLiteral("UPDATE XS_DDSUB SET %1 = CASE AUTOID%2 END WHERE AUTOID IN (%3)")
                       .arg(QLatin1String(column), cases, marksFor(lines)),
                   u + keysOf(lines));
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

OrderHead loadHead(Tdm& db, int order) {
    OrderHead h;
    QSqlQuery q = db.queryPrepared(QStringLiteral("SELECT coalesce(djlx, 0), coalesce(DWID, 0), coalesce(shzt, 0), coalesce(DJZT, 0), "
                                          "coalesce(wcbz, '') FROM XS_DD WHERE ID = ?"),
                           {order});
    if (q.next()) {
        h = {true, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toString()};
    }
    q.finish();
    return h;
}

} // namespace

struct OrderFollowBatch::State {
    struct Refresh {
        OrderLineLink line;
        OrderEvent event;
    };
    QSet<int> locked;           // the orders locked in this transaction
    QHash<int, OrderHead> heads; // read once, then kept up to date by the batch's own writes
    QSet<int> linesRead;         // the orders whose lines' goods were read
    QHash<int, QVariant> lineGoods;
    const tdblink* params = nullptr;
    QList<Refresh> refreshes; // written and deleted lines, in the order of their events
    QList<OrderLineLink> posted;
};

namespace {

// Per thread: a connection is used by the thread that opened it, and two workstations may run
// their flows side by side in one process.
QHash<Tdm*, OrderFollowBatch::State*>& openBatches() {
    thread_local QHash<Tdm*, OrderFollowBatch::State*> open;
    return open;
}

OrderFollowBatch::State* batchOf(Tdm& db) { return openBatches().value(&db, nullptr); }

OrderHead readHead(Tdm& db, int order) {
    OrderFollowBatch::State* b = batchOf(db);
    if (!b) return loadHead(db, order);
    auto it = b->heads.find(order);
    if (it == b->heads.end()) it = b->heads.insert(order, loadHead(db, order));
    return *it;
}

// The order's state and completion note as written (kept in the batch's copy of the head).
void writeState(Tdm& db, int order, int state, const QString& note) {
    db.exec(QStringLiteral("UPDATE XS_DD SET DJZT = ?, wcbz = ? WHERE ID = ?"), {state, note, order});
    if (OrderFollowBatch::State* b = batchOf(db); b && b->heads.contains(order)) {
        b->heads[order].state = state;
        b->heads[order].note = note;
    }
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

// The counts of the order lines that exist, by key.
QHash<int, LineCounts> readLines(Tdm& db, const QList<int>& lines) {
    QHash<int, LineCounts> out;
    QSqlQuery q = db.queryPrepared(QStringLiteral("SELECT AUTOID, SUB_DDSL, SUB_FHSL, SUB_THSL, sub_ddsl1 FROM XS_DDSUB WHERE AUTOID IN (%1)")
                               .arg(marksFor(lines)),
                           keysOf(lines));
    while (q.next())
        out.insert(q.value(0).toInt(), {Decimal::fromVariant(q.value(1)).rounded(4), Decimal::fromVariant(q.value(2)).rounded(4),
                                        Decimal::fromVariant(q.value(3)).rounded(4), Decimal::fromVariant(q.value(4)).rounded(4)});
    q.finish();
    return out;
}

// What the order line may take after a stock line against it was written or deleted.
void checkCounts(const OrderHead& head, const LineCounts& c, bool isReturn, OrderEvent event, const tdblink& params) {
    if (event == OrderEvent::Recount) return;
    const Decimal net = c.delivered - c.returned;
    // A forced order takes no more than it had when it was forced (its requirement then);
    // returns, their deletion, re-saves and cancels of its slips stay possible.
    if (head.note == TXS_DD::forcedText() && !isReturn && net > c.requirement) Tbase::Fail(order_text::forced);
    if (event != OrderEvent::Written) return;
    if (isReturn && c.returned > c.delivered) Tbase::Fail(order_text::overReturn);
    if (!isReturn && head.type == TXS_DD::sales && net > c.ordered) Tbase::Fail(order_text::overDelivery);
    if (!isReturn && head.type == TXS_DD::purchase && params.ReceiptWithinOrder && net > c.ordered)
        Tbase::Fail(order_text::overReceipt);
}

using Refresh = OrderFollowBatch::State::Refresh;

bool isReturnLine(const OrderLineLink& l) { return effectOf(l.type) == OrderEffect::Returns; }

// Delivered / returned quantities of the order lines written or deleted and completion of their
// orders: per order, the lines' counters in one statement, the rules over them in the order of
// their events, then the state and the line write.
void refreshOrders(Tdm& db, const tdblink& params, const QList<Refresh>& touched) {
    QMap<int, QList<Refresh>> byOrder;
    for (const Refresh& r : touched)
        if (r.line.order > 0 && r.line.orderLine > 0 && effectOf(r.line.type) != OrderEffect::None) byOrder[r.line.order] << r;
    if (byOrder.isEmpty()) return;
    LockOrders(db, byOrder.keys());
    for (auto it = byOrder.cbegin(); it != byOrder.cend(); ++it) {
        const int order = it.key();
        const OrderHead head = readHead(db, order);
        if (!head.found) continue;
        QList<int> delivered, returned;
        for (const Refresh& r : it.value()) {
            QList<int>& to = isReturnLine(r.line) ? returned : delivered;
            if (!to.contains(r.line.orderLine)) to << r.line.orderLine;
        }
        if (!delivered.isEmpty()) writeMoved(db, delivered, false, false, "SUB_FHSL");
        if (!returned.isEmpty()) writeMoved(db, returned, true, false, "SUB_THSL");
        const QHash<int, LineCounts> counts = readLines(db, delivered + returned);
        if (counts.isEmpty()) continue;
        for (const Refresh& r : it.value())
            if (counts.contains(r.line.orderLine)) checkCounts(head, counts[r.line.orderLine], isReturnLine(r.line), r.event, params);
        const bool forced = head.note == TXS_DD::forcedText();
        if (!forced) {
            const int state = openLines(db, order, "SUB_FHSL", "SUB_THSL") > 0 ? 0 : 1;
            const QString note = state == 1 ? TXS_DD::completedText() : QString("");
            if (state != head.state || note != head.note) {
                writeState(db, order, state, note);
                // Every line's requirement and planned stock follow the new state.
                RewriteOrderLines(db, order);
                continue;
            }
        }
        // A forced order's line whose stock lines were only deleted keeps its requirement, unless
        // a deleted return brought back more than it: then it follows what is delivered again.
        QList<int> rewritten, kept;
        for (const Refresh& r : it.value()) {
            const int line = r.line.orderLine;
            if (!counts.contains(line)) continue;
            const LineCounts& c = counts[line];
            const bool returnBack = isReturnLine(r.line) && c.delivered - c.returned > c.requirement;
            if (forced && r.event == OrderEvent::Deleted && !returnBack) {
                if (!kept.contains(line)) kept << line;
            } else if (!rewritten.contains(line)) {
                rewritten << line;
            }
        }
        for (int line : rewritten) kept.removeAll(line);
        if (!rewritten.isEmpty()) RewriteOrderLines(db, order, rewritten, false);
        if (!kept.isEmpty()) RewriteOrderLines(db, order, kept, true);
    }
}

// Posted delivered / returned quantities and the orders' posted completion; the purchase
// receipts' count on the sales order lines they were bought for.
void refreshPostedOrders(Tdm& db, const QList<OrderLineLink>& posted) {
    struct Lines {
        QList<int> delivered, returned, received;
    };
    QMap<int, Lines> byOrder;
    QList<int> salesLines;
    QList<int> orders;
    for (const OrderLineLink& l : posted) {
        const OrderEffect e = effectOf(l.type);
        if (l.order > 0) orders << l.order;
        if (e == OrderEffect::Receives && l.salesOrderLine > 0 && !salesLines.contains(l.salesOrderLine))
            salesLines << l.salesOrderLine;
        if (l.order <= 0 || l.orderLine <= 0 || e == OrderEffect::None) continue;
        Lines& to = byOrder[l.order];
        QList<int>& kind = e == OrderEffect::Returns ? to.returned : to.delivered;
        if (!kind.contains(l.orderLine)) kind << l.orderLine;
        if (e == OrderEffect::Receives && !to.received.contains(l.orderLine)) to.received << l.orderLine;
    }
    if (!salesLines.isEmpty()) {
        QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT SUB_FID FROM XS_DDSUB WHERE AUTOID IN (%1)").arg(marksFor(salesLines)),
                               keysOf(salesLines));
        while (q.next()) orders << q.value(0).toInt();
        q.finish();
    }
    LockOrders(db, orders);
    for (auto it = byOrder.cbegin(); it != byOrder.cend(); ++it) {
        const Lines& l = it.value();
        int changed = 0;
        if (!l.delivered.isEmpty()) changed += writeMoved(db, l.delivered, false, true, "sub_sjfhsl");
        if (!l.returned.isEmpty()) changed += writeMoved(db, l.returned, true, true, "sub_sjthsl");
        if (changed == 0) continue;
        const int open = openLines(db, it.key(), "sub_sjfhsl", "sub_sjthsl");
        db.exec(QStringLiteral("UPDATE XS_DD SET sjdjzt = ? WHERE ID = ?"), {open > 0 ? 0 : 1, it.key()});
        // The requirement rows of purchase lines count what was received.
        if (!l.received.isEmpty()) RewriteRequirementTotals(db, it.key(), l.received);
    }
    if (!salesLines.isEmpty())
        db.exec(QStringLiteral("UPDATE XS_DDSUB SET sub_cgrksl = (SELECT coalesce(sum(sub_wpsl), 0) FROM dbjlsub "
                               "WHERE sub_sh = 1 AND sub_xsddsubid = XS_DDSUB.AUTOID) WHERE AUTOID IN (%1)")
                    .arg(marksFor(salesLines)),
                keysOf(salesLines));
}

} // namespace

void LockOrders(Tdm& db, QList<int> orders) {
    const QString lock = db.dialect().forUpdate();
    if (lock.isEmpty()) return;
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    orders.removeAll(0);
    // Locks taken earlier in the batch's transaction hold until it ends.
    if (OrderFollowBatch::State* b = batchOf(db)) {
        orders.removeIf([b](int o) { return b->locked.contains(o); });
        for (int o : orders) b->locked.insert(o);
    }
    if (orders.isEmpty()) return;
    QVariantList keys;
    for (int o : orders) keys << o;
    const QString marks = QStringLiteral("?,").repeated(orders.size()).chopped(1);
    db.queryPrepared(QStringLiteral("SELECT ID FROM XS_DD WHERE ID IN (%1) ORDER BY ID").arg(marks) + lock, keys).finish();
    db.queryPrepared(QStringLiteral("SELECT AUTOID FROM XS_DDSUB WHERE SUB_FID IN (%1) ORDER BY AUTOID").arg(marks) + lock, keys)
        .finish();
}

QVariant OrderLineGoods(Tdm& db, int order, int orderLine) {
    OrderFollowBatch::State* b = batchOf(db);
    if (b && order > 0) {
        if (!b->linesRead.contains(order)) {
            b->linesRead.insert(order);
            QSqlQuery q = db.queryPrepared(QStringLiteral("SELECT AUTOID, SUB_WPID FROM XS_DDSUB WHERE SUB_FID = ?"), {order});
            while (q.next()) b->lineGoods.insert(q.value(0).toInt(), q.value(1));
            q.finish();
        }
        if (auto it = b->lineGoods.constFind(orderLine); it != b->lineGoods.constEnd()) return *it;
    }
    return db.scalar(QStringLiteral("SELECT SUB_WPID FROM XS_DDSUB WHERE AUTOID = ?"), {orderLine});
}

void FollowOrder(Tdm& db, const tdblink& params, const OrderLineLink& line, OrderEvent event) {
    if (event == OrderEvent::BeforeSave) {
        checkLink(db, line);
        return;
    }
    OrderFollowBatch::State* b = batchOf(db);
    if (b && event != OrderEvent::Recount) {
        b->params = &params;
        if (event == OrderEvent::Posted) b->posted << line;
        else b->refreshes << Refresh{line, event};
        return;
    }
    if (event == OrderEvent::Posted) refreshPostedOrders(db, {line});
    else refreshOrders(db, params, {Refresh{line, event}});
}

OrderFollowBatch::OrderFollowBatch(Tdm& db) : m_db(db) {
    if (openBatches().contains(&db)) return;
    m_state = std::make_unique<State>();
    openBatches().insert(&db, m_state.get());
}

OrderFollowBatch::~OrderFollowBatch() {
    if (m_state) openBatches().remove(&m_db);
}

void OrderFollowBatch::flush() {
    if (!m_state) return;
    // The lines' events first (a cancelled posting writes its line before it posts it), then
    // the postings; what they run is not gathered again.
    const QList<State::Refresh> refreshes = std::exchange(m_state->refreshes, {});
    const QList<OrderLineLink> posted = std::exchange(m_state->posted, {});
    if (!refreshes.isEmpty()) refreshOrders(m_db, *m_state->params, refreshes);
    if (!posted.isEmpty()) refreshPostedOrders(m_db, posted);
}

OrderRepair RepairOrders(const Session& s) {
    Tdm& db = s.db;
    Transaction tx(db);
    // Every order, then every line, in key order (as LockOrders), so that no slip flow writes
    // a counter between the recount and its write.
    if (const QString lock = db.dialect().forUpdate(); !lock.isEmpty()) {
        db.query(QStringLiteral("SELECT ID FROM XS_DD ORDER BY ID") + lock).finish();
        db.query(QStringLiteral("SELECT AUTOID FROM XS_DDSUB ORDER BY AUTOID") + lock).finish();
    }

    struct Moved {
        Decimal delivered, returned, postedDelivered, postedReturned, received;
    };
    QHash<int, Moved> moved;
    {
        QVariantList p;
        const QList<int> out = docTypeCodes([](const DocTypeProfile& t) { return delivers(t.orderEffect); });
        const QList<int> back = docTypeCodes([](const DocTypeProfile& t) { return t.orderEffect == OrderEffect::Returns; });
        const QString sql = QStringLiteral("SELECT sub_ddsubid, "
                                           "sum(CASE WHEN sub_djlx IN (%1) THEN sub_wpsl ELSE 0 END), "
                                           "sum(CASE WHEN sub_djlx IN (%2) THEN sub_wpsl ELSE 0 END), "
                                           "sum(CASE WHEN sub_djlx IN (%3) AND sub_sh = 1 THEN sub_wpsl ELSE 0 END), "
                                           "sum(CASE WHEN sub_djlx IN (%4) AND sub_sh = 1 THEN sub_wpsl ELSE 0 END) "
                                           "FROM dbjlsub WHERE sub_ddsubid > 0 GROUP BY sub_ddsubid");
        const QString a = bindCodes(out, p), b = bindCodes(back, p), c = bindCodes(out, p), d = bindCodes(back, p);
        QSqlQuery q = db.query(sql.arg(a, b, c, d), p);
        while (q.next()) {
            Moved& m = moved[q.value(0).toInt()];
            m.delivered = Decimal::fromVariant(q.value(1)).rounded(4);
            m.returned = Decimal::fromVariant(q.value(2)).rounded(4);
            m.postedDelivered = Decimal::fromVariant(q.value(3)).rounded(4);
            m.postedReturned = Decimal::fromVariant(q.value(4)).rounded(4);
        }
        q.finish();
        // Purchase receipts count on the sales order line they were bought for.
        QSqlQuery r = db.query(QStringLiteral("SELECT sub_xsddsubid, sum(sub_wpsl) FROM dbjlsub WHERE sub_xsddsubid > 0 AND sub_sh = 1 "
                                              "GROUP BY sub_xsddsubid"));
        while (r.next()) moved[r.value(0).toInt()].received = Decimal::fromVariant(r.value(1)).rounded(4);
        r.finish();
    }

    struct OrderTally {
        bool open = false, postedOpen = false, rewrite = false;
    };
    QMap<int, OrderTally> tally;
    OrderRepair report;
    QSqlQuery q = db.query(QStringLiteral("SELECT AUTOID, SUB_FID, SUB_DDSL, SUB_FHSL, SUB_THSL, sub_sjfhsl, sub_sjthsl, sub_cgrksl, "
                                          "sub_jssl FROM XS_DDSUB ORDER BY AUTOID"));
    struct Write {
        int line;
        Moved to;
    };
    QList<Write> writes;
    while (q.next()) {
        const int line = q.value(0).toInt();
        OrderTally& t = tally[q.value(1).toInt()];
        auto dec = [&q](int i) { return Decimal::fromVariant(q.value(i)).rounded(4); };
        const Decimal ordered = dec(2);
        const Moved m = moved.value(line);
        t.open = t.open || m.delivered - m.returned < ordered;
        t.postedOpen = t.postedOpen || m.postedDelivered - m.postedReturned < ordered;
        const bool stale = dec(3) != m.delivered || dec(4) != m.returned || dec(5) != m.postedDelivered ||
                           dec(6) != m.postedReturned || dec(7) != m.received;
        Decimal outstanding = ordered - m.delivered + m.returned;
        if (outstanding < Decimal(0)) outstanding = Decimal(0);
        if (stale) writes << Write{line, m};
        if (stale || dec(8) != outstanding) {
            report.lines << line;
            t.rewrite = true;
        }
    }
    q.finish();
    for (const Write& w : writes)
        db.exec(QStringLiteral("UPDATE XS_DDSUB SET SUB_FHSL = CAST(? AS NUMERIC), SUB_THSL = CAST(? AS NUMERIC), "
                               "sub_sjfhsl = CAST(? AS NUMERIC), sub_sjthsl = CAST(? AS NUMERIC), sub_cgrksl = CAST(? AS NUMERIC) "
                               "WHERE AUTOID = ?"),
                {w.to.delivered.toSql(), w.to.returned.toSql(), w.to.postedDelivered.toSql(), w.to.postedReturned.toSql(),
                 w.to.received.toSql(), w.line});

    struct Head {
        int state = 0, posted = 0;
        QString note;
    };
    QHash<int, Head> heads;
    QSqlQuery h = db.query(QStringLiteral("SELECT ID, coalesce(DJZT, 0), coalesce(wcbz, ''), coalesce(sjdjzt, 0) FROM XS_DD"));
    while (h.next()) heads.insert(h.value(0).toInt(), {h.value(1).toInt(), h.value(3).toInt(), h.value(2).toString()});
    h.finish();
    // An order without lines has nothing to be recounted from.
    for (auto it = tally.cbegin(); it != tally.cend(); ++it) {
        const int order = it.key();
        const auto head = heads.constFind(order);
        if (head == heads.constEnd()) continue;
        const OrderTally& t = it.value();
        const bool forced = head->note == TXS_DD::forcedText();
        bool stateChanged = false;
        if (!forced) {
            const int state = t.open ? 0 : 1;
            const QString note = state == 1 ? TXS_DD::completedText() : QString("");
            if (state != head->state || note != head->note) {
                writeState(db, order, state, note);
                stateChanged = true;
            }
        }
        const int posted = t.postedOpen ? 0 : 1;
        if (posted != head->posted) {
            db.exec(QStringLiteral("UPDATE XS_DD SET sjdjzt = ? WHERE ID = ?"), {posted, order});
            stateChanged = true;
        }
        if (stateChanged) report.orders << order;
        // The requirement, outstanding quantity and planned stock follow the counters and the state.
        if (stateChanged || t.rewrite) RewriteOrderLines(db, order, {}, forced);
    }
    tx.commit();
    return report;
}

} // namespace qmx
