// A stock document (出入库单) as one value: header and lines, and the flows every stock document
// window uses on it: save (with save-and-post), audit (审核/过账), cancel audit (取消审核), delete.
//
// Each flow runs as one transaction on the session's connection (joining the caller's when one
// is open) and raises BusinessError ("错误:" + the rule's message) or DbError when refused;
// nothing is stored then.
#pragma once
#include <QSet>
#include "app/session.h"
#include "platform/decimal.h"
#include <QDate>
#include <QList>
#include <QString>

namespace qmx {

// One line of a stock document (dbjlsub) as the window edits it. Document type, unit, date,
// sign and audit columns come from the header.
struct StockLine {
    int sub_wpid = 0;       // goods; lines without goods are not saved
    int sub_ckid = 0;       // warehouse; 0 takes the header's
    Decimal sub_wpsl;       // quantity, positive
    Decimal sub_wpdj;       // unit price including tax
    Decimal sub_wpje;       // amount
    Decimal sub_cbj;        // unit cost; 0 on a receipt takes the price
    Decimal sub_sl;         // tax rate in per cent
    QString sub_bz;         // note
    QString sub_ph;         // batch
    int sub_ddid = 0;       // order fulfilled
    int sub_ddsubid = 0;    // order line fulfilled
    QString sub_ddbh;       // order number
    int sub_dyautoid = 0;   // the line this one was made from
    int sub_xsddsubid = 0;  // sales order line a purchase receipt line was bought for
    int sub_bomid = 0;
    int sub_xh = 0;         // line order; 0 takes the position
    Decimal sub_dfb, sub_ckdj, sub_js, sub_djsl, sub_yf, sub_zkl, sub_zqdj;
    QString sub_xflh, sub_bbfh;
};

// The header (dbjl) as the window edits it, with its lines.
struct StockDocument {
    int ID = 0;             // 0: a new document
    int DJLX = 0;           // document type (DocType)
    int DWID = 0;           // business unit
    QDate DJRQ;             // document date
    QString djbh;           // number
    QString bz;             // note
    int ckid = 0;           // default warehouse of the lines
    int zkid = 0;           // account of an on-the-spot payment
    Decimal sfje;           // paid or received on the spot
    Decimal yhje;           // discount granted
    QString zdr;            // maker; empty takes the operator's name
    int shzt = 0;
    QString fjsm;
    int wpid = 0;
    Decimal lysl;
    int ddid = 0, ddsubid = 0;
    bool yfkxf = false;
    int ycxfid = 0;
    int crlx = 0;           // receipt/issue reason
    Decimal wgrksl;
    QDate wcrq;
    QString llr;            // person drawing the goods
    int bmid = 0;           // department
    QString jsr;            // handler
    bool mrpf = false;      // reserved receipt
    QString khddh, bbfh;
    int cgjlid = 0;
    Decimal yf;
    // Read only (set by loading): audited, day-closed.
    int sh = 0;
    int jzzt = 0;
    QList<StockLine> lines;
};

namespace stock_text {
inline const QString noLines = QStringLiteral("没有明细记录不能保存");
inline const QString alreadyAudited = QStringLiteral("此单据已经审核，不能再次进行");
inline const QString dayClosedAudit = QStringLiteral("登记日期在日结日期范围内,不能审核");
inline const QString notAudited = QStringLiteral("已经取消单据，不能再次审核了");
inline const QString dayClosed = QStringLiteral("此单已经日结了");
inline const QString invoiced = QStringLiteral("已经有开票单据发生了，故不能反审");
inline const QString gone = QStringLiteral("此记录已经不存在");
inline const QString openingCancel = QStringLiteral("初始库存不能取消审核");
} // namespace stock_text

// Saves the document: a new one gets its header and lines; a stored, unaudited one has its lines
// deleted through their records (undoing their order effects) and written anew. With post, the
// saved document is then audited. Lines with goods key 0 are skipped; a document without any
// line is refused with noLinesText. Loss and overage lines take the goods' cost price (WP_CBJG)
// as reference price (sub_ckdj); a loss line also as its price, whatever it was given; the
// amount of both is quantity x price. Returns the document's key.
int SaveStockDocument(const Session& s, const StockDocument& doc, bool post = false,
                      const QString& noLinesText = stock_text::noLines);
// Audits (posts) a stored document: goods locked in key order, lines posted (cost, sequence,
// stock check, journal rows, order and price effects), totals, the unit's ledger entry.
void AuditStockDocument(const Session& s, int id);
// Cancels the audit of a stored document, undoing every effect of its audit.
void CancelAuditStockDocument(const Session& s, int id);
// Deletes an unaudited document with its lines (an audited one is refused: cancel its audit
// first). False when it no longer exists.
bool DeleteStockDocument(const Session& s, int id);
// The stored document with its lines (issues first); ID 0 when it does not exist.
StockDocument LoadStockDocument(Tdm& db, int id);

// Locks the goods rows in key order until the transaction ends (PostgreSQL; SQLite's write
// transaction already keeps other writers out), so stock read afterwards stays as read.
// Returns the goods among them that exist.
QSet<int> LockGoods(Tdm& db, QList<int> goods);

} // namespace qmx
