// Order flows (销售订单 / 采购订单): save with lines (and save-and-audit), audit, cancel audit,
// delete, force and undo completion, line delete. Each runs as one transaction on the session's
// connection (joining the caller's when one is open): the order header and then its line rows
// are locked before anything is read, states change conditionally, and a refusal
// (BusinessError "错误:" + the rule's message) leaves nothing stored.
#pragma once
#include "app/session.h"
#include "records/document.h"
#include "sales/xs_dd.h"

namespace qmx {

// An order as it is edited: the header record (XS_DD) and its line records (XS_DDSUB), each line
// keeping its stored key (a new line is inserted at save; a stored line left out is deleted there).
using OrderBuffer = DocumentBuffer<TXS_DD, TXS_DDSUB>;

// A new order of the type (TXS_DD::sales, TXS_DD::purchase) without lines.
OrderBuffer NewOrder(Tdm& db, int type);
// The stored order with its lines in display order; the header's found() is false when it is gone.
OrderBuffer LoadOrder(Tdm& db, int id);

// Saves the order: header validation against the stored state, removed lines deleted after
// their guard, stored lines updated in place where they changed, new lines inserted together;
// the price history written anew, planned stock and planning totals brought up to date where
// the lines changed them. The states, counters and the columns the lines take from the header
// are never taken from the buffer. A new order with a number series draws its number at save.
// With audit the saved order is audited in the same transaction. Returns the order's key.
int SaveOrder(const Session& s, const OrderBuffer& order, bool audit = false);
void AuditOrder(const Session& s, int id);
void CancelAuditOrder(const Session& s, int id);
// False when the order no longer exists.
bool DeleteOrder(const Session& s, int id);
void ForceCompleteOrder(const Session& s, int id);
void UndoCompleteOrder(const Session& s, int id);
// Deletes one stored line outside an order save: refused on an audited or completed order
// and for a line stock documents were made from; the order's price history follows.
void DeleteOrderLine(const Session& s, int line);
// The side rows of the order's lines: price history (JC_GKJGB) and planned stock (JC_XNKCS).
void RemoveOrderSideRows(Tdm& db, int id);
// The keys of the orders of a type in paging order.
QList<int> OrderKeys(Tdm& db, int type);

// The order family as the document windows use it ("save and post" is save and audit).
class OrderKind : public DocumentKind<TXS_DD, TXS_DDSUB> {
public:
    Buffer create(Tdm& db, int type) const override { return NewOrder(db, type); }
    bool load(Tdm& db, int id, int type, Buffer& into) const override;
    int save(const Session& s, const Buffer& doc, bool post, const QString& noLinesText) const override;
    void audit(const Session& s, int id) const override { AuditOrder(s, id); }
    void cancelAudit(const Session& s, int id) const override { CancelAuditOrder(s, id); }
    bool remove(const Session& s, int id) const override { return DeleteOrder(s, id); }
    QList<int> keys(Tdm& db, int type) const override { return OrderKeys(db, type); }
    // Audited or completed orders are shown, not edited.
    DocumentState state(const TXS_DD& header) const override;
    bool isLineFilled(const TXS_DDSUB& line) const override { return line.SUB_WPID.get() > 0; }
};
const OrderKind& orderKind();

} // namespace qmx
