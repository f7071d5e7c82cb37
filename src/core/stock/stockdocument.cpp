// Stock document flows: save with lines, audit, cancel audit, delete, each in one transaction.
#include "stock/stockdocument.h"
#include "accounts/zw_zkjl.h"
#include "accounts/zw_zwjl.h"
#include "app/daysequence.h"
#include "app/dblink.h"
#include "app/kortool.h"
#include "app/numbering.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "stock/dbjl.h"
#include "stock/dbjlsub.h"
#include "stock/doctype.h"
#include "stock/jz_rjz.h"
#include "stock/orderfollow.h"
#include "stock/stockdocquery.h"
#include <algorithm>

namespace qmx {

namespace {

// Documents made out to a unit whose amount due goes to the unit's ledger.
bool isAccountType(int t) {
    const DocTypeProfile* p = findDocType(t);
    return p && p->ledgerSide != LedgerSide::None;
}

// The journal table a posted line of the type writes ("" for none).
QString journalTable(int t) {
    const DocTypeProfile* p = findDocType(t);
    if (!p) return {};
    switch (p->journal) {
    case Journal::Sales: return QStringLiteral("CW_JCJL");
    case Journal::Purchase: return QStringLiteral("CW_JCJL1");
    case Journal::None: break;
    }
    return {};
}

// The journal rows of a document go (each posted line writes its own).
void removeJournalRows(Tdm& db, int t, int id) {
    const QString table = journalTable(t);
    if (!table.isEmpty()) db.exec(QStringLiteral("DELETE FROM %1 WHERE djlx = ? AND fid = ?").arg(table), {t, id});
}

// Locks the header row until the transaction ends and loads it; fails when it is gone.
void lockAndLoad(const Session& s, Tdbjl& h, int id) {
    const QVariant hit = s.db.scalar(QStringLiteral("SELECT ID FROM dbjl WHERE ID = ?") + s.db.dialect().forUpdate(), {id});
    if (!hit.isValid()) Tbase::Fail(stock_text::gone);
    h.setParams(&s.params);
    h.Load(id);
}

// The goods and warehouses of lines (a line without a warehouse takes the header's).
template <class Lines>
QList<std::pair<int, int>> stockOf(const Lines& lines, int headerWarehouse = 0) {
    QList<std::pair<int, int>> out;
    for (const auto& l : lines)
        if (l->sub_wpid.get() > 0) out.append({l->sub_wpid.get(), l->sub_ckid.get() > 0 ? l->sub_ckid.get() : headerWarehouse});
    return out;
}

// The goods among these that exist, locked in key order until the transaction ends when asked
// (PostgreSQL; SQLite's write transaction already keeps other writers out).
QSet<int> readGoods(Tdm& db, QList<int> goods, bool lock) {
    std::sort(goods.begin(), goods.end());
    goods.erase(std::unique(goods.begin(), goods.end()), goods.end());
    QSet<int> found;
    if (goods.isEmpty()) return found;
    // One statement: the rows are locked in the order the sort gives them.
    QVariantList keys;
    for (int g : goods) keys << g;
    const QString marks = QStringLiteral("?,").repeated(goods.size()).chopped(1);
    QSqlQuery q = db.queryPrepared(QStringLiteral("SELECT ID FROM JC_WPINFO WHERE ID IN (%1) ORDER BY ID").arg(marks) +
                                       (lock ? db.dialect().forUpdate() : QString()),
                                   keys);
    while (q.next()) found.insert(q.value(0).toInt());
    q.finish();
    return found;
}

QList<int> goodsOf(Tdm& db, int id) {
    QList<int> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT sub_wpid FROM dbjlsub WHERE sub_id = ?"), {id});
    while (q.next()) out << q.value(0).toInt();
    q.finish();
    return out;
}

// What a save takes of the edited header: everything but the key, the audit columns and the
// totals the audit computes.
const QStringList kHeaderKept = {"ID", "sh", "shrq", "jzzt", "djmc", "jsje", "yczkl", "zhje", "xszkl"};
// What a save takes of an edited line: everything but the key, the columns it takes from the
// header, and what its save, posting and invoicing derive.
const QStringList kLineDerived = {"autoid", "sub_id", "sub_fg", "sub_djrq", "sub_djlx", "sub_dwid", "sub_mrpf",
                                  "sub_sh", "sub_djbh", "sub_shrq", "sub_blxh", "sub_se", "sub_bhsdj",
                                  "sub_kpsl", "sub_kpje", "sub_thsl"};

// The orders the stored lines of a document were made against.
QList<int> ordersOf(Tdm& db, int id) {
    QList<int> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT sub_ddid FROM dbjlsub WHERE sub_id = ? AND sub_ddid > 0"), {id});
    while (q.next()) out << q.value(0).toInt();
    q.finish();
    return out;
}

// Money paid or received on the spot (sfje) needs the account it goes through.
void checkCounterMoney(const Tdbjl& d) {
    const DocTypeProfile* p = findDocType(d.DJLX.get());
    if (!p || p->ledgerSide == LedgerSide::None || d.sfje.get().isZero() || d.zkid.get() > 0) return;
    Tbase::Fail(p->ledgerSide == LedgerSide::ZJJE ? stock_text::noReceiptAccount : stock_text::noPaymentAccount);
}

// The account entry of the money paid or received on the spot: in for documents whose amount
// the unit owes (slips, purchase returns), out for the others (receipts, sales returns).
void writeCounterMoney(Tdm& db, const Tdbjl& h) {
    db.exec(QStringLiteral("DELETE FROM ZW_ZKJL WHERE djlx = ? AND djid = ?"), {h.DJLX.get(), h.ID.get()});
    const DocTypeProfile* p = findDocType(h.DJLX.get());
    if (!p || p->ledgerSide == LedgerSide::None || h.sfje.get().isZero()) return;
    checkCounterMoney(h);
    TZW_ZKJL e(db);
    e.CreateNew();
    e.zkid = h.zkid.get();
    e.djrq = h.DJRQ.get();
    e.zjje = p->ledgerSide == LedgerSide::ZJJE ? h.sfje.get() : Decimal(0);
    e.jsje = p->ledgerSide == LedgerSide::JSJE ? h.sfje.get() : Decimal(0);
    e.zy = h.bz.get().left(100);
    e.djlx = h.DJLX.get();
    e.djid = h.ID.get();
    e.djbh = h.djbh.get();
    e.Save();
}

void takeHeader(Tdbjl& h, const Tdbjl& d, const Session& s) {
    h.assignValues(d, kHeaderKept);
    if (h.zdr.get().isEmpty()) h.zdr = s.operatorName();
    // Opening stock is saved already audited; every other type is saved unaudited.
    if (h.DJLX.get() == docTypeCode(DocType::OpeningStock)) h.sh = 1;
}

// Loss and overage lines keep the goods' cost price (WP_CBJG) as reference price; a loss is
// valued at it whatever the window showed, an overage at its own price.
void valueCorrectionLine(Tdm& db, Tdbjlsub& l, int type) {
    const Decimal costPrice = Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT WP_CBJG FROM JC_WPINFO WHERE ID = ?"), {l.sub_wpid.get()})).rounded(4);
    l.sub_ckdj = costPrice;
    if (type == docTypeCode(DocType::LossReport)) l.sub_wpdj = costPrice;
    l.sub_wpje = l.sub_wpsl.get() * l.sub_wpdj.get();
}

void takeLine(Tdbjlsub& l, const Tdbjlsub& v, const Tdbjl& h, int position) {
    l.assignValues(v, kLineDerived);
    l.sub_id = h.ID.get();
    if (l.sub_ckid.get() <= 0) l.sub_ckid = h.ckid.get();
    l.sub_fg = h.sign();
    // A receipt line without a cost takes its price.
    if (l.sub_cbj.get().isZero() && h.sign() > 0) l.sub_cbj = l.sub_wpdj.get();
    if (l.sub_xh.get() <= 0) l.sub_xh = position;
    l.sub_djrq = h.DJRQ.get();
    l.sub_djlx = h.DJLX.get();
    l.sub_dwid = h.DWID.get();
    l.sub_mrpf = h.mrpf.get();
    l.sub_sh = h.DJLX.get() == docTypeCode(DocType::OpeningStock) ? 1 : 0;
    if (l.sub_sh.get() == 1) l.sub_djbh = h.djbh.get();
}

// The unit's ledger entry of an audited document: amount due after discount and payment on
// the spot; none when nothing is due. Exactly one entry is left (or none).
void writeUnitEntry(Tdm& db, const Tdbjl& h) {
    const int t = h.DJLX.get();
    QList<int> keys;
    QSqlQuery q = db.queryPrepared(QStringLiteral("SELECT AUTOID FROM ZW_ZWJL WHERE DJLX = ? AND DJID = ? ORDER BY AUTOID"),
                           {t, h.ID.get()});
    while (q.next()) keys << q.value(0).toInt();
    q.finish();
    // Stray duplicates (several entries for one document) go; the first one is reused.
    for (int i = 1; i < keys.size(); ++i) {
        TZW_ZWJL extra(db);
        extra.Load(keys[i]);
        extra.Delete();
    }
    TZW_ZWJL e(db);
    if (!keys.isEmpty()) e.Load(keys.first());
    else e.CreateNew();
    const Decimal due = h.zhje.get() - h.sfje.get() - h.yhje.get();
    if (due.isZero()) {
        if (!keys.isEmpty()) e.Delete();
        return;
    }
    e.DJRQ = h.DJRQ.get();
    e.DWID = h.DWID.get();
    e.ZY = h.bz.get().left(100);
    const LedgerSide side = findDocType(t)->ledgerSide;
    e.ZJJE = side == LedgerSide::ZJJE ? due : Decimal(0);
    e.JSJE = side == LedgerSide::JSJE ? due : Decimal(0);
    e.DJBH = h.djbh.get();
    e.DJLX = t;
    e.DJID = h.ID.get();
    e.Save();
}

void removeUnitEntries(Tdm& db, int t, int id) {
    QList<int> keys;
    QSqlQuery q = db.queryPrepared(QStringLiteral("SELECT AUTOID FROM ZW_ZWJL WHERE DJLX = ? AND DJID = ?"), {t, id});
    while (q.next()) keys << q.value(0).toInt();
    q.finish();
    for (int k : keys) {
        TZW_ZWJL e(db);
        e.Load(k);
        e.Delete();
    }
}

// Takes the day lock of the stored document's date before any row of it is locked, in the
// order the closing takes them (date, documents, goods).
QDate lockDayOf(const Session& s, int id) {
    const QDate day = detail::dateFromDb(s.db.scalar(QStringLiteral("SELECT DJRQ FROM dbjl WHERE ID = ?"), {id}));
    TJZ_RJZ::LockDay(s.db, day);
    return day;
}

// lockedDay: the date whose day lock the caller took.
// today: the server date when the caller has it already (invalid: asked here).
// saved: the header a save-and-post has just written in this transaction, with its goods locked
// (nullptr: the stored document is locked and loaded here); savedLines: the lines it wrote.
using LineRecords = std::vector<std::unique_ptr<Tdbjlsub>>;
void auditInTransaction(const Session& s, int id, const QDate& lockedDay, QDate today = {}, Tdbjl* saved = nullptr,
                        LineRecords* savedLines = nullptr) {
    Tdm& db = s.db;
    std::unique_ptr<Tdbjl> stored;
    if (!saved) {
        stored = std::make_unique<Tdbjl>(db);
        lockAndLoad(s, *stored, id);
    }
    Tdbjl& h = saved ? *saved : *stored;
    // Re-dated by a save that committed meanwhile: its own date is the one to hold.
    if (h.DJRQ.get() != lockedDay) TJZ_RJZ::LockDay(db, h.DJRQ.get());
    if (h.sh.get() == 1) Tbase::Fail(stock_text::alreadyAudited);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM JZ_RJZ WHERE djrq = ? AND djzt = ?"),
                  {DateParam(h.DJRQ.get()), QStringLiteral("已审")}).toInt() > 0)
        Tbase::Fail(stock_text::dayClosedAudit);
    if (!today.isValid()) today = s.tool.ServerDate();
    if (saved) {
        // Written unaudited a moment ago in this transaction: no other workstation sees it yet.
        // It stands for its row, so that the header's write below updates it with the audit.
        h.markStored();
        h.sh = 1;
        h.shrq = today;
    } else {
        LockGoods(db, goodsOf(db, id));
        // From not audited to audited, once: a second workstation finds nothing to change.
        if (db.exec(QStringLiteral("UPDATE dbjl SET sh = 1, shrq = ? WHERE ID = ? AND coalesce(sh, 0) = 0"),
                    {DateParam(today), id}) != 1)
            Tbase::Fail(stock_text::alreadyAudited);
        h.Load(id);
    }
    const int t = h.DJLX.get();
    // The journal rows of an earlier audit go; each line writes its own again.
    removeJournalRows(db, t, id);
    // A save-and-post hands over the lines it has just written, in the order they are read back
    // (issues first, then as written).
    LineRecords read;
    if (!savedLines) read = h.Lines();
    else std::stable_sort(savedLines->begin(), savedLines->end(), [](const auto& a, const auto& b) { return a->sub_fg.get() < b->sub_fg.get(); });
    const LineRecords& lines = savedLines ? *savedLines : read;
    // Lines written posted by a save-and-post have their numbers already.
    h.ReserveLineSequences(int(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l->sub_fg.get() == h.sign() && l->sub_sh.get() == 0;
    })));
    // The orders after the sequence counter, as every flow takes them (a save-and-post has
    // locked its own already).
    if (!saved) LockOrders(db, ordersOf(db, id));
    h.GatherPostings(stockOf(lines));
    Decimal total;
    for (const auto& line : lines) {
        line->ShareHeader(&h);
        line->Post(today);
        total += line->sub_wpje.get();
    }
    // Totals after the lines: posting values other receipts and issues at their cost.
    h.jsje = total;
    h.xszkl = Decimal(1);
    h.yczkl = Decimal(1);
    h.zhje = h.jsje.get() * h.xszkl.get() * h.yczkl.get();
    h.Write();
    h.WriteGathered();
    if (isAccountType(t)) {
        writeUnitEntry(db, h);
        writeCounterMoney(db, h);
    }
}

} // namespace

bool HasUnitEntry(int djlx) { return isAccountType(djlx); }

namespace {

// An audited document that keeps ledger entries, with its stored totals; false for any other.
// Loading leaves the totals out; the entries are made from the stored ones (the header is not written).
bool loadPostedTotals(Tdm& db, int id, Tdbjl& h) {
    h.Load(id);
    if (!h.found() || h.sh.get() != 1 || !isAccountType(h.DJLX.get())) return false;
    QSqlQuery q = db.query(QStringLiteral("SELECT zhje, sfje, yhje FROM dbjl WHERE ID = ?"), {id});
    if (q.next()) {
        h.zhje = Decimal::fromVariant(q.value(0));
        h.sfje = Decimal::fromVariant(q.value(1));
        h.yhje = Decimal::fromVariant(q.value(2));
    }
    q.finish();
    return true;
}

} // namespace

void RewriteUnitEntry(Tdm& db, int id) {
    Tdbjl h(db);
    if (loadPostedTotals(db, id, h)) writeUnitEntry(db, h);
}

void RewriteCounterMoney(Tdm& db, int id) {
    Tdbjl h(db);
    if (loadPostedTotals(db, id, h)) writeCounterMoney(db, h);
}

QSet<int> LockGoods(Tdm& db, QList<int> goods) { return readGoods(db, std::move(goods), true); }

int SaveStockDocument(const Session& s, const StockBuffer& buffer, bool post, const QString& noLinesText) {
    const Tdbjl& doc = *buffer.header;
    const auto filled = [](const Owned<Tdbjlsub>& l) { return l->sub_wpid.get() > 0; };
    const int lineCount = int(std::count_if(buffer.lines.begin(), buffer.lines.end(), filled));
    if (lineCount == 0) Tbase::Fail(noLinesText);
    checkCounterMoney(*buffer.header);
    const int docId = doc.ID.get();
    const int docType = doc.DJLX.get();
    Tdm& db = s.db;
    Transaction tx(db);
    OrderFollowBatch orders(db);
    Tdbjl h(db);
    // Locks in the order every flow takes them: the posting's date, the stored header, the goods
    // (save-and-post, in key order), then key and sequence counters. Two flows then wait for
    // each other instead of deadlocking.
    if (post) TJZ_RJZ::LockDay(db, doc.DJRQ.get());
    if (docId > 0) {
        lockAndLoad(s, h, docId);
        if (h.sh.get() == 1 && h.DJLX.get() != docTypeCode(DocType::OpeningStock)) Tbase::Fail(Tdbjl::auditedText());
    } else {
        h.setParams(&s.params);
        h.CreateNew();
    }
    {
        QList<int> goods;
        for (const Owned<Tdbjlsub>& v : buffer.lines)
            if (filled(v)) goods << v->sub_wpid.get();
        // Posting locks them (with the stored lines' goods); a plain save only needs to know
        // they exist.
        const bool lock = post || docType == docTypeCode(DocType::OpeningStock);
        if (lock && docId > 0) goods << goodsOf(db, docId);
        h.KnowGoods(readGoods(db, goods, lock));
    }
    if (docId > 0) {
        // Deleting the lines rewrites their order lines; the new lines then draw sequence
        // numbers. Every other flow draws first and rewrites order lines after, so the counter
        // is taken here before the order rows.
        if (!IsEmptyDate(doc.DJRQ.get())) Tdbjlsub::LockSequence(db, docTypeSign(docType), doc.DJRQ.get());
        h.DeleteLines();
    }
    takeHeader(h, doc, s);
    // The number is taken only now, so a document never saved uses none up.
    if (docId <= 0 && !buffer.numberSeries.isEmpty())
        h.djbh = NextNumber(db, kDocumentNumberWidth, buffer.numberSeries, s.tool.ServerDate());
    // Opening stock is posted as it is written: stamped with the audit date, header and lines.
    const bool opening = docType == docTypeCode(DocType::OpeningStock);
    // Posted in the same transaction, each line is written once with its posted values: cost
    // and sequence are taken now, as the audit would take them.
    const bool writePosted = post && !opening;
    const QDate today = opening || writePosted ? s.tool.ServerDate() : QDate();
    if (opening) h.shrq = today;
    h.Save();
    h.ReserveLineSequences(lineCount);
    // Lines that move stock or take a cost have their kept balances read once for the document.
    const DocTypeProfile* profile = findDocType(docType);
    if (writePosted || opening || (profile && profile->lineCost != LineCost::Given))
        h.GatherPostings(stockOf(buffer.lines, doc.ckid.get()));
    // Then the orders the new lines fulfil (after the sequence counter, as every flow takes them).
    QList<int> fulfilled;
    for (const Owned<Tdbjlsub>& v : buffer.lines)
        if (filled(v) && v->sub_ddid.get() > 0) fulfilled << v->sub_ddid.get();
    LockOrders(db, fulfilled);
    int position = 0;
    LineRecords written;
    for (const Owned<Tdbjlsub>& v : buffer.lines) {
        if (!filled(v)) continue;
        written.push_back(std::make_unique<Tdbjlsub>(db, &s.params));
        Tdbjlsub& l = *written.back();
        l.CreateNew();
        takeLine(l, *v, h, ++position);
        if (docType == docTypeCode(DocType::LossReport) || docType == docTypeCode(DocType::OverageReport))
            valueCorrectionLine(db, l, docType);
        l.ShareHeader(&h);
        if (opening || writePosted) l.sub_shrq = today;
        if (writePosted) {
            l.sub_sh = 1;
            l.sub_djbh = h.djbh.get();
        }
        l.Save();
    }
    const int id = h.ID.get();
    if (writePosted) {
        for (auto& l : written) l->markStored();
        auditInTransaction(s, id, doc.DJRQ.get(), today, &h, &written);
    }
    h.WriteGathered();
    orders.flush();
    tx.commit();
    return id;
}

void AuditStockDocument(const Session& s, int id) {
    Transaction tx(s.db);
    OrderFollowBatch orders(s.db);
    auditInTransaction(s, id, lockDayOf(s, id));
    orders.flush();
    tx.commit();
}

void CancelAuditStockDocument(const Session& s, int id) {
    Tdm& db = s.db;
    Transaction tx(db);
    OrderFollowBatch orders(db);
    lockDayOf(s, id);
    Tdbjl h(db);
    lockAndLoad(s, h, id);
    if (h.sh.get() == 0) Tbase::Fail(stock_text::notAudited);
    // Opening stock is audited as it is written and changed only through its entry.
    if (h.DJLX.get() == docTypeCode(DocType::OpeningStock)) Tbase::Fail(stock_text::openingCancel);
    if (h.jzzt.get() == 1) Tbase::Fail(stock_text::dayClosed);
    const int t = h.DJLX.get();
    if (isAccountType(t) && db.scalar(QStringLiteral("SELECT count(*) FROM KPSUB WHERE fdhid = ?"), {id}).toInt() > 0)
        Tbase::Fail(stock_text::invoiced);
    LockGoods(db, goodsOf(db, id));
    if (db.exec(QStringLiteral("UPDATE dbjl SET sh = 0 WHERE ID = ? AND sh = 1"), {id}) != 1)
        Tbase::Fail(stock_text::notAudited);
    // Reloaded: the totals are not read back, so the write below stores them as 0.
    h.Load(id);
    h.Write();
    LineRecords lines = h.Lines();
    h.GatherPostings(stockOf(lines));
    for (auto& line : lines) {
        line->ShareHeader(&h);
        line->CancelPost();
    }
    orders.flush();
    h.WriteGathered();
    removeJournalRows(db, t, id);
    if (findDocType(t) && findDocType(t)->keepsVirtualStock)
        db.exec(QStringLiteral("DELETE FROM JC_XNKCS WHERE djlx = 'dbjlsub' AND djid = ?"), {id});
    if (isAccountType(t)) {
        removeUnitEntries(db, t, id);
        db.exec(QStringLiteral("DELETE FROM ZW_ZKJL WHERE djlx = ? AND djid = ?"), {t, id});
    }
    tx.commit();
}

bool DeleteStockDocument(const Session& s, int id) {
    Tdm& db = s.db;
    Transaction tx(db);
    if (!db.scalar(QStringLiteral("SELECT ID FROM dbjl WHERE ID = ?") + db.dialect().forUpdate(), {id}).isValid()) {
        tx.commit();
        return false;
    }
    Tdbjl h(db);
    h.setParams(&s.params);
    h.Load(id);
    if (h.sh.get() == 1) Tbase::Fail(Tdbjl::auditedText());
    OrderFollowBatch orders(db);
    h.Delete();
    orders.flush();
    tx.commit();
    return true;
}

StockBuffer NewStockDocument(Tdm& db, int type) {
    StockBuffer d(db);
    d.header->CreateNew();
    d.header->DJLX = type;
    return d;
}

StockBuffer LoadStockDocument(Tdm& db, int id) {
    StockBuffer d(db);
    d.header->Load(id);
    if (!d.header->found()) return d;
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM dbjlsub WHERE sub_id = ? ORDER BY sub_fg, sub_xh, autoid"), {id});
    while (q.next()) {
        d.lines.append(Owned<Tdbjlsub>(db));
        d.lines.last()->LoadRow(q);
    }
    q.finish();
    return d;
}

bool StockKind::load(Tdm& db, int id, int type, Buffer& into) const {
    StockBuffer d = LoadStockDocument(db, id);
    if (!d.header->found() || d.header->DJLX.get() != type) return false;
    into = std::move(d);
    return true;
}

QList<int> StockKind::keys(Tdm& db, int type) const { return StockDocumentKeys(db, type); }

DocumentState StockKind::state(const Tdbjl& header) const {
    const bool audited = header.sh.get() == 1;
    return {!audited || header.DJLX.get() == docTypeCode(DocType::OpeningStock),
            audited ? QStringLiteral("已审") : QStringLiteral("未审")};
}

const StockKind& stockKind() {
    static const StockKind kind;
    return kind;
}

} // namespace qmx
