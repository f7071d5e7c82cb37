// A stock document (出入库单) as one value: header and lines, and the flows every stock document
// window uses on it: save (with save-and-post), audit (审核/过账), cancel audit (取消审核), delete.
//
// Each flow runs as one transaction on the session's connection (joining the caller's when one
// is open) and raises BusinessError ("错误:" + the rule's message) or DbError when refused;
// nothing is stored then.
#pragma once
#include "app/session.h"
#include "platform/decimal.h"
#include "records/document.h"
#include "stock/dbjl.h"
#include "stock/dbjlsub.h"
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

namespace qmx {

// A stock document as it is edited: the header record (dbjl) and its line records (dbjlsub).
using StockBuffer = DocumentBuffer<Tdbjl, Tdbjlsub>;

namespace stock_text {
inline const QString noLines = QStringLiteral("没有明细记录不能保存");
inline const QString alreadyAudited = QStringLiteral("此单据已经审核，不能再次进行");
inline const QString dayClosedAudit = QStringLiteral("登记日期在日结日期范围内,不能审核");
inline const QString notAudited = QStringLiteral("已经取消单据，不能再次审核了");
inline const QString dayClosed = QStringLiteral("此单已经日结了");
inline const QString invoiced = QStringLiteral("已经有开票单据发生了，故不能反审");
inline const QString gone = QStringLiteral("此记录已经不存在");
inline const QString openingCancel = QStringLiteral("初始库存不能取消审核");
inline const QString noReceiptAccount = QStringLiteral("收款账户不能为空!!!");
inline const QString noPaymentAccount = QStringLiteral("付款账户不能为空!!!");
} // namespace stock_text

// Saves the document: a new one gets its header and lines; a stored, unaudited one has its lines
// deleted through their records (undoing their order effects) and written anew. With post, the
// saved document is then audited. The header's key decides new or stored; its audit columns,
// totals and the columns the lines take from the header are not taken from the buffer. Lines
// with goods key 0 are skipped; a document without any line is refused with noLinesText. A
// line's warehouse 0 takes the header's, its line order 0 its position. Loss and overage lines
// take the goods' cost price (WP_CBJG) as reference price (sub_ckdj); a loss line also as its
// price, whatever it was given; the amount of both is quantity x price. An empty maker takes
// the operator's name. Returns the document's key.
int SaveStockDocument(const Session& s, const StockBuffer& doc, bool post = false,
                      const QString& noLinesText = stock_text::noLines);
// Audits (posts) a stored document: goods locked in key order, lines posted (cost, sequence,
// stock check, journal rows, order and price effects), totals, the unit's ledger entry.
void AuditStockDocument(const Session& s, int id);
// Cancels the audit of a stored document, undoing every effect of its audit.
void CancelAuditStockDocument(const Session& s, int id);
// Deletes an unaudited document with its lines (an audited one is refused: cancel its audit
// first). False when it no longer exists.
bool DeleteStockDocument(const Session& s, int id);
// A new document of the type: an empty header (DJLX set) and no line.
StockBuffer NewStockDocument(Tdm& db, int type);
// The stored document with its lines (issues first, then in line order); the header's found()
// is false when it does not exist.
StockBuffer LoadStockDocument(Tdm& db, int id);

// The stock family as the document windows use it.
class StockKind : public DocumentKind<Tdbjl, Tdbjlsub> {
public:
    Buffer create(Tdm& db, int type) const override { return NewStockDocument(db, type); }
    bool load(Tdm& db, int id, int type, Buffer& into) const override;
    int save(const Session& s, const Buffer& doc, bool post, const QString& noLinesText) const override {
        return SaveStockDocument(s, doc, post, noLinesText);
    }
    void audit(const Session& s, int id) const override { AuditStockDocument(s, id); }
    void cancelAudit(const Session& s, int id) const override { CancelAuditStockDocument(s, id); }
    bool remove(const Session& s, int id) const override { return DeleteStockDocument(s, id); }
    QList<int> keys(Tdm& db, int type) const override;
    // Audited documents are shown, not edited (opening stock is changed through its own entry).
    DocumentState state(const Tdbjl& header) const override;
    bool isLineFilled(const Tdbjlsub& line) const override { return line.sub_wpid.get() > 0; }
};
const StockKind& stockKind();

// Locks the goods rows in key order until the transaction ends (PostgreSQL; SQLite's write
// transaction already keeps other writers out), so stock read afterwards stays as read.
// Returns the goods among them that exist.
QSet<int> LockGoods(Tdm& db, QList<int> goods);
// The stock documents that keep an entry in the unit ledger (purchase and sales, and their returns).
bool HasUnitEntry(int djlx);
// Writes the unit-ledger entry of an audited document again from its header, as its audit
// wrote it (one entry for the amount due, none when nothing is due). Inside a transaction.
void RewriteUnitEntry(Tdm& db, int id);
// Writes the account entry of the money paid or received on the spot of an audited document
// again from its header, as its audit wrote it (one entry for sfje, none when nothing was paid).
void RewriteCounterMoney(Tdm& db, int id);

} // namespace qmx
