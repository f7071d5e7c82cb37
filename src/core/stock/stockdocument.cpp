// Stock document flows: save with lines, audit, cancel audit, delete, each in one transaction.
#include "stock/stockdocument.h"
#include "accounts/zw_zwjl.h"
#include "app/daysequence.h"
#include "app/dblink.h"
#include "app/kortool.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "stock/dbjl.h"
#include "stock/dbjlsub.h"
#include "stock/doctype.h"
#include "stock/jz_rjz.h"
#include <algorithm>

namespace qmx {

namespace {

bool isAccountType(int t) { return t == 11 || t == 12 || t == 21 || t == 22; }

// Locks the header row until the transaction ends and loads it; fails when it is gone.
void lockAndLoad(const Session& s, Tdbjl& h, int id) {
    const QVariant hit = s.db.scalar(QStringLiteral("SELECT ID FROM dbjl WHERE ID = ?") + s.db.dialect().forUpdate(), {id});
    if (!hit.isValid()) Tbase::Fail(stock_text::gone);
    h.setParams(&s.params);
    h.Load(id);
}

QList<int> goodsOf(Tdm& db, int id) {
    QList<int> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT sub_wpid FROM dbjlsub WHERE sub_id = ?"), {id});
    while (q.next()) out << q.value(0).toInt();
    q.finish();
    return out;
}

void copyHeader(Tdbjl& h, const StockDocument& d, const Session& s) {
    h.DJLX = d.DJLX;
    h.DWID = d.DWID;
    h.DJRQ = d.DJRQ;
    h.djbh = d.djbh;
    h.bz = d.bz;
    h.ckid = d.ckid;
    h.zkid = d.zkid;
    h.sfje = d.sfje;
    h.yhje = d.yhje;
    h.zdr = d.zdr.isEmpty() ? s.operatorName() : d.zdr;
    h.shzt = d.shzt;
    h.fjsm = d.fjsm;
    h.wpid = d.wpid;
    h.lysl = d.lysl;
    h.ddid = d.ddid;
    h.ddsubid = d.ddsubid;
    h.yfkxf = d.yfkxf;
    h.ycxfid = d.ycxfid;
    h.crlx = d.crlx;
    h.wgrksl = d.wgrksl;
    h.wcrq = d.wcrq;
    h.llr = d.llr;
    h.bmid = d.bmid;
    h.jsr = d.jsr;
    h.mrpf = d.mrpf;
    h.khddh = d.khddh;
    h.bbfh = d.bbfh;
    h.cgjlid = d.cgjlid;
    h.yf = d.yf;
    // Opening stock is saved already audited; every other type is saved unaudited.
    if (d.DJLX == docTypeCode(DocType::OpeningStock)) h.sh = 1;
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

void copyLine(Tdbjlsub& l, const StockLine& v, const Tdbjl& h, int position) {
    l.sub_id = h.ID.get();
    l.sub_wpid = v.sub_wpid;
    l.sub_ckid = v.sub_ckid > 0 ? v.sub_ckid : h.ckid.get();
    l.sub_wpsl = v.sub_wpsl;
    l.sub_wpdj = v.sub_wpdj;
    l.sub_wpje = v.sub_wpje;
    l.sub_fg = h.sign();
    l.sub_cbj = v.sub_cbj.isZero() && h.sign() > 0 ? v.sub_wpdj : v.sub_cbj;
    l.sub_sl = v.sub_sl;
    l.sub_bz = v.sub_bz;
    l.sub_ph = v.sub_ph;
    l.sub_ddid = v.sub_ddid;
    l.sub_ddsubid = v.sub_ddsubid;
    l.sub_ddbh = v.sub_ddbh;
    l.sub_dyautoid = v.sub_dyautoid;
    l.sub_xsddsubid = v.sub_xsddsubid;
    l.sub_bomid = v.sub_bomid;
    l.sub_xh = v.sub_xh > 0 ? v.sub_xh : position;
    l.sub_dfb = v.sub_dfb;
    l.sub_ckdj = v.sub_ckdj;
    l.sub_js = v.sub_js;
    l.sub_djsl = v.sub_djsl;
    l.sub_yf = v.sub_yf;
    l.sub_zkl = v.sub_zkl;
    l.sub_zqdj = v.sub_zqdj;
    l.sub_xflh = v.sub_xflh;
    l.sub_bbfh = v.sub_bbfh;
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
    QSqlQuery q = db.query(QStringLiteral("SELECT AUTOID FROM ZW_ZWJL WHERE DJLX = ? AND DJID = ? ORDER BY AUTOID"),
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
    e.ZJJE = (t == 21 || t == 12) ? due : Decimal(0);
    e.JSJE = (t == 11 || t == 22) ? due : Decimal(0);
    e.DJBH = h.djbh.get();
    e.DJLX = t;
    e.DJID = h.ID.get();
    e.Save();
}

void removeUnitEntries(Tdm& db, int t, int id) {
    QList<int> keys;
    QSqlQuery q = db.query(QStringLiteral("SELECT AUTOID FROM ZW_ZWJL WHERE DJLX = ? AND DJID = ?"), {t, id});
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
// (nullptr: the stored document is locked and loaded here).
void auditInTransaction(const Session& s, int id, const QDate& lockedDay, QDate today = {}, Tdbjl* saved = nullptr) {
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
        // Read back as stored, so that the header's write below updates it with the audit.
        h.Load(id);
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
    if (t == 21 || t == 22)
        db.exec(QStringLiteral("DELETE FROM CW_JCJL WHERE djlx = ? AND fid = ?"), {t, id});
    if (t == 11 || t == 12)
        db.exec(QStringLiteral("DELETE FROM CW_JCJL1 WHERE djlx = ? AND fid = ?"), {t, id});
    const auto lines = h.Lines();
    // Lines written posted by a save-and-post have their numbers already.
    h.ReserveLineSequences(int(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l->sub_fg.get() == h.sign() && l->sub_sh.get() == 0;
    })));
    h.GatherMonthMovements();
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
    h.WriteOnly();
    h.WriteMonthMovements();
    if (isAccountType(t)) writeUnitEntry(db, h);
}

} // namespace

QSet<int> LockGoods(Tdm& db, QList<int> goods) {
    std::sort(goods.begin(), goods.end());
    goods.erase(std::unique(goods.begin(), goods.end()), goods.end());
    QSet<int> found;
    if (goods.isEmpty()) return found;
    // One statement: the rows are locked in the order the sort gives them.
    QVariantList keys;
    for (int g : goods) keys << g;
    const QString marks = QStringLiteral("?,").repeated(goods.size()).chopped(1);
    QSqlQuery q = db.queryPrepared(
        QStringLiteral("SELECT ID FROM JC_WPINFO WHERE ID IN (%1) ORDER BY ID").arg(marks) + db.dialect().forUpdate(), keys);
    while (q.next()) found.insert(q.value(0).toInt());
    q.finish();
    return found;
}

int SaveStockDocument(const Session& s, const StockDocument& doc, bool post, const QString& noLinesText) {
    const bool anyLine = std::any_of(doc.lines.begin(), doc.lines.end(), [](const StockLine& l) { return l.sub_wpid > 0; });
    if (!anyLine) Tbase::Fail(noLinesText);
    Tdm& db = s.db;
    Transaction tx(db);
    Tdbjl h(db);
    // Locks in the order every flow takes them: the posting's date, the stored header, the goods
    // (save-and-post, in key order), then key and sequence counters. Two flows then wait for
    // each other instead of deadlocking.
    if (post) TJZ_RJZ::LockDay(db, doc.DJRQ);
    if (doc.ID > 0) {
        lockAndLoad(s, h, doc.ID);
        if (h.sh.get() == 1 && h.DJLX.get() != docTypeCode(DocType::OpeningStock)) Tbase::Fail(Tdbjl::auditedText());
    } else {
        h.setParams(&s.params);
        h.CreateNew();
    }
    if (post || doc.DJLX == docTypeCode(DocType::OpeningStock)) {
        QList<int> goods;
        for (const StockLine& v : doc.lines)
            if (v.sub_wpid > 0) goods << v.sub_wpid;
        if (doc.ID > 0) goods << goodsOf(db, doc.ID);
        h.KnowGoods(LockGoods(db, goods));
    }
    if (doc.ID > 0) {
        // Deleting the lines rewrites their order lines; the new lines then draw sequence
        // numbers. Every other flow draws first and rewrites order lines after, so the counter
        // is taken here before the order rows.
        if (!IsEmptyDate(doc.DJRQ)) Tdbjlsub::LockSequence(db, Tdbjl::signOf(doc.DJLX), doc.DJRQ);
        h.DeleteLines();
    }
    copyHeader(h, doc, s);
    // Opening stock is posted as it is written: stamped with the audit date, header and lines.
    const bool opening = doc.DJLX == docTypeCode(DocType::OpeningStock);
    // Posted in the same transaction, each line is written once with its posted values: cost
    // and sequence are taken now, as the audit would take them.
    const bool writePosted = post && !opening;
    const QDate today = opening || writePosted ? s.tool.ServerDate() : QDate();
    if (opening) h.shrq = today;
    h.Save();
    if (writePosted) h.GatherMonthMovements();
    h.ReserveLineSequences(int(std::count_if(doc.lines.begin(), doc.lines.end(), [](const StockLine& l) { return l.sub_wpid > 0; })));
    int position = 0;
    for (const StockLine& v : doc.lines) {
        if (v.sub_wpid <= 0) continue;
        Tdbjlsub l(db, &s.params);
        l.CreateNew();
        copyLine(l, v, h, ++position);
        if (doc.DJLX == docTypeCode(DocType::LossReport) || doc.DJLX == docTypeCode(DocType::OverageReport))
            valueCorrectionLine(db, l, doc.DJLX);
        l.ShareHeader(&h);
        if (opening || writePosted) l.sub_shrq = today;
        if (writePosted) {
            l.sub_sh = 1;
            l.sub_djbh = h.djbh.get();
        }
        l.Save();
    }
    const int id = h.ID.get();
    if (writePosted) auditInTransaction(s, id, doc.DJRQ, today, &h);
    tx.commit();
    return id;
}

void AuditStockDocument(const Session& s, int id) {
    Transaction tx(s.db);
    auditInTransaction(s, id, lockDayOf(s, id));
    tx.commit();
}

void CancelAuditStockDocument(const Session& s, int id) {
    Tdm& db = s.db;
    Transaction tx(db);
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
    h.WriteOnly();
    h.GatherMonthMovements();
    for (auto& line : h.Lines()) {
        line->ShareHeader(&h);
        line->CancelPost();
    }
    h.WriteMonthMovements();
    if (t == 21 || t == 22) db.exec(QStringLiteral("DELETE FROM CW_JCJL WHERE djlx = ? AND fid = ?"), {t, id});
    if (t == 23 || t == 13 || t == 11)
        db.exec(QStringLiteral("DELETE FROM JC_XNKCS WHERE djlx = 'dbjlsub' AND djid = ?"), {id});
    if (t == 11 || t == 12) db.exec(QStringLiteral("DELETE FROM CW_JCJL1 WHERE djlx = ? AND fid = ?"), {t, id});
    if (isAccountType(t)) removeUnitEntries(db, t, id);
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
    h.Delete();
    tx.commit();
    return true;
}

StockDocument LoadStockDocument(Tdm& db, int id) {
    StockDocument d;
    Tdbjl h(db);
    h.Load(id);
    if (!h.found()) return d;
    d.ID = h.ID.get();
    d.DJLX = h.DJLX.get();
    d.DWID = h.DWID.get();
    d.DJRQ = h.DJRQ.get();
    d.djbh = h.djbh.get();
    d.bz = h.bz.get();
    d.ckid = h.ckid.get();
    d.zkid = h.zkid.get();
    d.sfje = h.sfje.get();
    d.yhje = h.yhje.get();
    d.zdr = h.zdr.get();
    d.shzt = h.shzt.get();
    d.fjsm = h.fjsm.get();
    d.wpid = h.wpid.get();
    d.lysl = h.lysl.get();
    d.ddid = h.ddid.get();
    d.ddsubid = h.ddsubid.get();
    d.yfkxf = h.yfkxf.get();
    d.ycxfid = h.ycxfid.get();
    d.crlx = h.crlx.get();
    d.wgrksl = h.wgrksl.get();
    d.wcrq = h.wcrq.get();
    d.llr = h.llr.get();
    d.bmid = h.bmid.get();
    d.jsr = h.jsr.get();
    d.mrpf = h.mrpf.get();
    d.khddh = h.khddh.get();
    d.bbfh = h.bbfh.get();
    d.cgjlid = h.cgjlid.get();
    d.yf = h.yf.get();
    d.sh = h.sh.get();
    d.jzzt = h.jzzt.get();
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM dbjlsub WHERE sub_id = ? ORDER BY sub_fg, sub_xh, autoid"), {id});
    while (q.next()) {
        StockLine l;
        auto dec = [&](const char* c) { return Decimal::fromVariant(q.value(QString::fromLatin1(c))).rounded(4); };
        auto num = [&](const char* c) { return q.value(QString::fromLatin1(c)).toInt(); };
        auto txt = [&](const char* c) { return q.value(QString::fromLatin1(c)).toString(); };
        l.sub_wpid = num("sub_wpid");
        l.sub_ckid = num("sub_ckid");
        l.sub_wpsl = dec("sub_wpsl");
        l.sub_wpdj = dec("sub_wpdj");
        l.sub_wpje = dec("sub_wpje");
        l.sub_cbj = dec("sub_cbj");
        l.sub_sl = Decimal::fromVariant(q.value(QStringLiteral("sub_sl"))).rounded(2);
        l.sub_bz = txt("sub_bz");
        l.sub_ph = txt("sub_ph");
        l.sub_ddid = num("sub_ddid");
        l.sub_ddsubid = num("sub_ddsubid");
        l.sub_ddbh = txt("sub_ddbh");
        l.sub_dyautoid = num("sub_dyautoid");
        l.sub_xsddsubid = num("sub_xsddsubid");
        l.sub_bomid = num("sub_bomid");
        l.sub_xh = num("sub_xh");
        l.sub_dfb = Decimal::fromVariant(q.value(QStringLiteral("sub_dfb"))).rounded(2);
        l.sub_ckdj = dec("sub_ckdj");
        l.sub_js = dec("sub_js");
        l.sub_djsl = dec("sub_djsl");
        l.sub_yf = dec("sub_yf");
        l.sub_zkl = Decimal::fromVariant(q.value(QStringLiteral("sub_zkl"))).rounded(2);
        l.sub_zqdj = dec("sub_zqdj");
        l.sub_xflh = txt("sub_xflh");
        l.sub_bbfh = txt("sub_bbfh");
        d.lines << l;
    }
    q.finish();
    return d;
}

} // namespace qmx
