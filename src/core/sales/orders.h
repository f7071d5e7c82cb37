// Order flows (销售订单 / 采购订单): save with lines (and save-and-audit), audit, cancel audit,
// delete, force and undo completion, line delete. Each runs as one transaction on the session's
// connection (joining the caller's when one is open): the order header and then its line rows
// are locked before anything is read, states change conditionally, and a refusal
// (BusinessError "错误:" + the rule's message) leaves nothing stored.
#pragma once
#include "app/session.h"
#include "sales/xs_dd.h"
#include <memory>
#include <vector>

namespace qmx {

// The edit buffer of an order: the header record and its line records, each line keeping its
// stored key (a line created new is inserted at save; a stored line left out is deleted there).
struct OrderBuffer {
    Tdm* db = nullptr;
    std::unique_ptr<TXS_DD> head;
    std::vector<std::unique_ptr<TXS_DDSUB>> lines;

    // Appends a new line record and returns it.
    TXS_DDSUB& addLine();
};

// A new order of the type (TXS_DD::sales, TXS_DD::purchase) without lines.
OrderBuffer NewOrder(Tdm& db, int type);
// The stored order with its lines in display order; head->found() false when it is gone.
OrderBuffer LoadOrder(Tdm& db, int id);

// Saves the order: header validation against the stored state, removed lines deleted after
// their guard, stored lines updated in place, new lines inserted, each line's side rows (price
// history, planned stock, planning totals) written anew. With audit the saved order is audited
// in the same transaction. Returns the order's key; the buffer's records hold what was stored.
int SaveOrder(const Session& s, OrderBuffer& order, bool audit = false);
void AuditOrder(const Session& s, int id);
void CancelAuditOrder(const Session& s, int id);
// False when the order no longer exists.
bool DeleteOrder(const Session& s, int id);
void ForceCompleteOrder(const Session& s, int id);
void UndoCompleteOrder(const Session& s, int id);
// Deletes one stored line outside an order save: refused on an audited or completed order
// and for a line stock documents were made from; the order's price history follows.
void DeleteOrderLine(const Session& s, int line);
// The side rows of the order's lines that its save writes anew: price history (JC_GKJGB) and
// planned stock (JC_XNKCS).
void RemoveOrderSideRows(Tdm& db, int id);

} // namespace qmx
