// What a stock line tells the orders it was made against (the stock side of order fulfilment).
// Stock does not know the order records: the one entry point below is defined with them
// (sales/orderfulfilment.cpp), so the orders follow stock and not the other way round.
#pragma once
#include <QDate>
#include <QList>
#include <QVariant>
#include <memory>

namespace qmx {

class Tdm;
class tdblink;

// The order columns of a stock line as stored or about to be stored.
struct OrderLineLink {
    int type = 0;           // the stock line's document type (sub_djlx)
    int order = 0;          // sub_ddid
    int orderLine = 0;      // sub_ddsubid
    int salesOrderLine = 0; // sub_xsddsubid: the sales order line a purchase was bought for
    int unit = 0;           // the document's unit (sub_dwid)
};

enum class OrderEvent {
    BeforeSave, // refuses a line against an order that is not approved, of the other side or of
                // another unit
    Written,    // delivered / returned quantities and the order's completion after a write
    Deleted,    // the same after the line was deleted (nothing refused for receipts beyond the order)
    Recount,    // the same, leaving a force-completed order alone and refusing nothing
    Posted,     // posted quantities (audit or cancel audit of the line)
};

// Brings the order the line was made against up to date for the event; raises BusinessError
// when a rule refuses it.
void FollowOrder(Tdm& db, const tdblink& params, const OrderLineLink& line, OrderEvent event);

// The goods of the order line (invalid when there is no such line); within a batch, the lines
// of the order are read once.
QVariant OrderLineGoods(Tdm& db, int order, int orderLine);

// Locks the order headers (in key order), then their line rows (in key order), until the
// transaction ends: every flow that reads and then writes an order takes these after the goods
// locks (PostgreSQL; SQLite's write transaction already keeps other writers out).
void LockOrders(Tdm& db, QList<int> orders);

// One stock document flow (save, audit, cancel audit, delete) in one transaction: while it
// lives, the orders its lines lock and read are kept, and the written, deleted and posted lines
// are brought to their orders once per document by flush() (refusing what a rule refuses), not
// once per line. A batch opened inside another one on the same connection joins it: the outer
// one flushes. Leaving without flush() drops what was gathered (the transaction rolls back).
class OrderFollowBatch {
public:
    explicit OrderFollowBatch(Tdm& db);
    ~OrderFollowBatch();
    OrderFollowBatch(const OrderFollowBatch&) = delete;
    OrderFollowBatch& operator=(const OrderFollowBatch&) = delete;
    void flush();
    struct State;

private:
    Tdm& m_db;
    std::unique_ptr<State> m_state; // null when joined to an outer batch
};

} // namespace qmx
