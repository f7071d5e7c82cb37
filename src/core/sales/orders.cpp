// Order flows: save with lines, audit, cancel audit, delete, completion, each in one transaction.
#include "sales/orders.h"
#include "app/kortool.h"
#include "app/numbering.h"
#include "stock/doctype.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "stock/orderfollow.h"
#include <QSqlRecord>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace qmx {

namespace {

const QString kGone = QStringLiteral("此记录已经不存在");
// What a save takes as stored rather than from the edited header: the key and the states.
const QStringList kHeaderKept = {"ID", "DJZT", "wcbz", "shzt", "SHR", "sjdjzt", "bomsh", "rkzt"};
// What a save takes as stored rather than from an edited line: the key, the counters stock
// documents and audits keep, what the line write derives, and the header's copies.
const QStringList kLineKept = {"AUTOID", "SUB_FID", "SUB_FHSL", "SUB_THSL", "sub_sjfhsl", "sub_sjthsl", "sub_cgrksl",
                               "sub_cgddsl", "sub_djzt", "sub_sccgxh", "sub_bomsh", "sub_ysf", "sub_jssl", "sub_ddsl1",
                               "sub_flg", "sub_dwid", "sub_djrq", "sub_ckid", "sub_jhrq"};

// Locks the order and its lines and loads the header; fails when it is gone.
void lockAndLoad(Tdm& db, TXS_DD& h, int id) {
    LockOrders(db, {id});
    h.Load(id);
    if (!h.found()) Tbase::Fail(kGone);
}

// The planning summary rows (JC_MRPBB) of the goods and batches a scope selects (wpid, ph):
// the sales requirement of every sales line, or the quantity ordered by purchase lines of the
// requirements run. A row missing is added. The scope is program text with bound params.
void updatePlanningSummaries(Tdm& db, bool sales, const QString& scope, const QVariantList& params) {
    auto total = [&](const char* column, const QString& goods, const QString& batch) {
        return QStringLiteral("(SELECT coalesce(sum(s.%1), 0) FROM XS_DDSUB s WHERE %2 AND s.SUB_WPID = %3 "
                              "AND coalesce(s.sub_ph, '') = %4)")
            .arg(QLatin1String(column),
                 sales ? QStringLiteral("s.sub_flg = -1") : QStringLiteral("s.sub_flg = 1 AND s.sub_mrp = 1"), goods, batch);
    };
    const QString rowGoods = QStringLiteral("JC_MRPBB.WPID"), rowBatch = QStringLiteral("coalesce(JC_MRPBB.ph, '')");
    const QString sets = sales ? QStringLiteral("MXQL = %1, JXQL = %2").arg(total("SUB_DDSL", rowGoods, rowBatch),
                                                                          total("sub_scsl", rowGoods, rowBatch))
                               : QStringLiteral("CGSL = %1").arg(total("SUB_DDSL", rowGoods, rowBatch));
    // Missing rows first, then every batch row of the goods brought up to date (through the goods index).
    db.exec(QStringLiteral("INSERT INTO JC_MRPBB (WPID, ph) SELECT DISTINCT k.wpid, k.ph FROM (%1) k "
                           "WHERE NOT EXISTS (SELECT 1 FROM JC_MRPBB m WHERE m.WPID = k.wpid AND coalesce(m.ph, '') = k.ph)")
                .arg(scope),
            params);
    db.exec(QStringLiteral("UPDATE JC_MRPBB SET %1 WHERE WPID IN (SELECT wpid FROM (%2) k)").arg(sets, scope), params);
}

// A goods and batch (wpid, coalesce(ph, '')) of the planning summaries.
using PlanningKey = std::pair<int, QString>;

// The planning summary rows of the goods and batches given, a few hundred to a statement.
void updatePlanningSummaries(Tdm& db, bool sales, const std::set<PlanningKey>& keys) {
    constexpr int kPerStatement = 400;
    for (auto it = keys.begin(); it != keys.end();) {
        QStringList rows;
        QVariantList params;
        for (int n = 0; n < kPerStatement && it != keys.end(); ++n, ++it) {
            rows << QStringLiteral("(CAST(? AS INTEGER), CAST(? AS VARCHAR(20)))");
            params << it->first << (it->second.isNull() ? QStringLiteral("") : it->second);
        }
        updatePlanningSummaries(db, sales,
                                QStringLiteral("SELECT column1 AS wpid, column2 AS ph FROM (VALUES %1) v").arg(rows.join(u',')),
                                params);
    }
}

// The planning summary a line counts in, when it counts in one: every sales line, the purchase
// lines of the requirements run.
void addPlanningKey(std::set<PlanningKey>& keys, bool sales, const TXS_DDSUB& l, bool loaded) {
    const bool mrp = loaded ? l.sub_mrp.loaded() : l.sub_mrp.get();
    if (!sales && !mrp) return;
    keys.insert(loaded ? PlanningKey{l.SUB_WPID.loaded(), l.sub_ph.loaded()} : PlanningKey{l.SUB_WPID.get(), l.sub_ph.get()});
}

// What a line adds to its planning summary changed with the edit.
bool planningChanged(const TXS_DDSUB& l) {
    return l.SUB_WPID.changed() || l.sub_ph.changed() || l.SUB_DDSL.changed() || l.sub_scsl.changed() || l.sub_mrp.changed();
}

// The order's price history, written anew by every save.
void removePriceHistory(Tdm& db, int id) {
    db.exec(QStringLiteral("DELETE FROM JC_GKJGB WHERE (DJLX = ? OR DJLX = ?) AND DJID = ?"),
            {docTypeCode(DocType::SalesOrder), docTypeCode(DocType::PurchaseOrder), id});
}

// One price-history row per line of the order, numbered in one statement.
void writePriceHistory(Tdm& db, const TXS_DD& h) {
    db.lockKeyAllocation(QStringLiteral("JC_GKJGB"));
    db.exec(QStringLiteral("INSERT INTO JC_GKJGB (ID, DJLX, DWID, DJBH, DJID, WPID, WPDJ, WPSL, WPBHSDJ, djrq) "
                           "SELECT (SELECT coalesce(max(ID), 0) FROM JC_GKJGB) + row_number() OVER (ORDER BY AUTOID), ?, "
                           "sub_dwid, ?, SUB_FID, SUB_WPID, SUB_WPDJ, sub_wpsl, sub_wpbhsdj, sub_djrq "
                           "FROM XS_DDSUB WHERE SUB_FID = ?"),
            {h.djlx.get(), h.DJBH.get(), h.ID.get()});
}

// Some field of the record holds another value than its loaded one.
bool anyChanged(const Tbase& r) {
    return std::any_of(r.fields().begin(), r.fields().end(), [](const FieldBase* f) { return f->changed(); });
}

// The line's full save, in two steps: the checks and the header's copies first, then, once
// the rows are written, what the line sets on the rows it came from. The order's save writes
// what follows from all its lines at once: derived quantities, planned stock, planning
// summaries, price history, display order. True when the row is to be written: a new line, or
// a stored one no longer holding what its row holds.
bool prepareLine(const TXS_DD& h, TXS_DDSUB& l) {
    if (l.state() == Tbase::Loaded && h.DJZT.get() == 1) Tbase::Fail(order_text::lineOfCompleted);
    if (l.SUB_WPID.get() == 0) Tbase::Fail(order_text::noGoods);
    if (l.SUB_DDSL.get() <= Decimal(0)) Tbase::Fail(order_text::badQuantity);
    if (l.sub_wpsl.get() < Decimal(0)) Tbase::Fail(order_text::negativeRate);
    l.SUB_FID = h.ID.get();
    l.sub_flg = h.isSales() ? -1 : 1;
    l.sub_dwid = h.DWID.get();
    l.sub_djrq = h.DJRQ.get();
    l.sub_ckid = h.CKID.get();
    l.sub_jhrq = h.jhrq.get();
    if (l.sub_bbfh.get().isEmpty()) l.sub_bbfh = h.bbfh.get();
    l.sub_djzt = h.shzt.get();
    return l.state() != Tbase::Loaded || anyChanged(l);
}

void writeLineLinks(Tdm& db, const TXS_DD& h, const TXS_DDSUB& l) {
    if (l.sub_jlbid.get() > 0)
        db.exec(QStringLiteral("UPDATE cg_cgjlmxb SET cgddid = ?, cgdsubid = ? WHERE id = ?"),
                {h.ID.get(), l.AUTOID.get(), l.sub_jlbid.get()});
    if (!h.isSales() && l.sub_bomid.get() > 0)
        db.exec(QStringLiteral("UPDATE XSDDBOM SET gysid = ?, cgjhrq = ? WHERE ID = ?"),
                {h.DWID.get(), DateParam(h.jhrq.get()), l.sub_bomid.get()});
    // Parameter 13's allocation of purchase lines to requirement rows (MRP_CGFPB) waits for the
    // production screens, which are hidden; nothing writes requirement rows until then.
}

// Deletes a stored line after its guard, with its side rows; its planning summary is left to
// the caller, which updates those of every line it touched at once.
void deleteLine(Tdm& db, const TXS_DD& h, TXS_DDSUB& l, std::set<PlanningKey>& planning) {
    const int key = l.AUTOID.get();
    if (db.scalar(QStringLiteral("SELECT count(*) FROM dbjlsub WHERE sub_ddsubid = ? AND sub_ddsubid > 0"), {key}).toInt() > 0)
        Tbase::Fail(order_text::lineUsed);
    l.Delete();
    const bool sales = h.isSales();
    if (sales) db.exec(QStringLiteral("DELETE FROM XSDDBOM WHERE ddxmid = ?"), {key});
    db.exec(QStringLiteral("DELETE FROM JC_XNKCS WHERE djlx = 'XS_DDSUB' AND subid = ?"), {key});
    if (l.sub_jlbid.get() > 0)
        db.exec(QStringLiteral("UPDATE cg_cgjlmxb SET cgddid = 0, cgdsubid = 0 WHERE id = ?"), {l.sub_jlbid.get()});
    if (!sales && l.sub_bomid.get() > 0)
        db.exec(QStringLiteral("UPDATE XSDDBOM SET gysid = 0, "
                               "cgddsl = (SELECT coalesce(sum(SUB_DDSL), 0) FROM XS_DDSUB WHERE sub_bomid = XSDDBOM.ID), "
                               "cgrksl = (SELECT coalesce(sum(sub_sjfhsl), 0) FROM XS_DDSUB WHERE sub_bomid = XSDDBOM.ID) "
                               "WHERE ID = ?"),
                {l.sub_bomid.get()});
    addPlanningKey(planning, sales, l, true);
}

// The order's lines in display order; positions, when asked, receives each line's stored
// position (sub_xh and sub_xh1 alike), -1 where they differ or are not set.
QList<Owned<TXS_DDSUB>> storedLines(Tdm& db, int id, QHash<int, int>* positions = nullptr) {
    QList<Owned<TXS_DDSUB>> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM XS_DDSUB WHERE SUB_FID = ? ORDER BY sub_xh, AUTOID"), {id});
    std::vector<int> columns;
    int xh = -1, xh1 = -1;
    while (q.next()) {
        Owned<TXS_DDSUB> l(db);
        if (columns.empty()) {
            columns = l->ColumnsOf(q);
            xh = q.record().indexOf(QStringLiteral("sub_xh"));
            xh1 = q.record().indexOf(QStringLiteral("sub_xh1"));
        }
        l->LoadRow(q, columns);
        if (positions) {
            const QVariant a = q.value(xh), b = q.value(xh1);
            const double p = a.toDouble();
            const bool same = !a.isNull() && !b.isNull() && p == b.toDouble() && p == double(int(p));
            positions->insert(l->AUTOID.get(), same ? int(p) : -1);
        }
        out << std::move(l);
    }
    q.finish();
    return out;
}

// A purchase order's audit state changes what sales lines have on audited purchase orders.
void refreshOrderedForSales(Tdm& db, const TXS_DD& h) {
    if (h.isSales()) return;
    QList<int> salesOrders;
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT o.SUB_FID FROM XS_DDSUB p JOIN XS_DDSUB o ON o.AUTOID = p.sub_xsddsubid "
                                          "WHERE p.SUB_FID = ? AND p.sub_xsddsubid > 0"),
                           {h.ID.get()});
    while (q.next()) salesOrders << q.value(0).toInt();
    q.finish();
    if (salesOrders.isEmpty()) return;
    LockOrders(db, salesOrders);
    db.exec(QStringLiteral("UPDATE XS_DDSUB SET sub_cgddsl = (SELECT coalesce(sum(p.SUB_DDSL), 0) FROM XS_DDSUB p "
                           "JOIN XS_DD d ON d.ID = p.SUB_FID WHERE p.sub_xsddsubid = XS_DDSUB.AUTOID AND d.shzt = 1) "
                           "WHERE AUTOID IN (SELECT sub_xsddsubid FROM XS_DDSUB WHERE SUB_FID = ? AND sub_xsddsubid > 0)"),
            {h.ID.get()});
}

void auditInTransaction(const Session& s, int id) {
    Tdm& db = s.db;
    TXS_DD h(db);
    lockAndLoad(db, h, id);
    if (h.DWID.get() <= 0) Tbase::Fail(order_text::noUnit);
    if (db.exec(QStringLiteral("UPDATE XS_DD SET shzt = 1, SHR = ? WHERE ID = ? AND coalesce(shzt, 0) = 0"),
                {s.operatorName().left(10), id}) != 1)
        Tbase::Fail(order_text::alreadyAudited);
    db.exec(QStringLiteral("UPDATE XS_DDSUB SET sub_djzt = 1 WHERE SUB_FID = ?"), {id});
    refreshOrderedForSales(db, h);
}

} // namespace

OrderBuffer NewOrder(Tdm& db, int type) {
    OrderBuffer b(db);
    b.header->CreateNew();
    b.header->djlx = type;
    if (const DocTypeProfile* p = findDocType(type)) b.numberSeries = QString::fromLatin1(p->series);
    return b;
}

OrderBuffer LoadOrder(Tdm& db, int id) {
    OrderBuffer b(db);
    b.header->Load(id);
    if (b.header->found()) b.lines = storedLines(db, id);
    return b;
}

void RemoveOrderSideRows(Tdm& db, int id) {
    removePriceHistory(db, id);
    db.exec(QStringLiteral("DELETE FROM JC_XNKCS WHERE djlx = 'XS_DDSUB' AND djid = ?"), {id});
}

int SaveOrder(const Session& s, const OrderBuffer& order, bool audit) {
    Tdm& db = s.db;
    Transaction tx(db);
    const TXS_DD& edited = *order.header;
    const int storedId = edited.state() == Tbase::Loaded ? edited.ID.get() : 0;
    TXS_DD h(db);
    QList<Owned<TXS_DDSUB>> previous;
    QHash<int, int> storedPositions;
    if (storedId > 0) {
        lockAndLoad(db, h, storedId);
        previous = storedLines(db, storedId, &storedPositions);
    } else {
        h.CreateNew();
    }
    // What other flows keep on the order is taken as stored, never from the edit buffer.
    h.assignValues(edited, kHeaderKept);
    if (h.ZDR.get().isEmpty()) h.ZDR = s.operatorName().left(10);
    if (storedId <= 0 && !order.numberSeries.isEmpty())
        h.DJBH = NextNumber(db, kDocumentNumberWidth, order.numberSeries, s.tool.ServerDate());
    h.Save();
    const int id = h.ID.get();
    const bool sales = h.isSales();
    QHash<int, const TXS_DDSUB*> stored;
    for (const Owned<TXS_DDSUB>& p : previous) stored.insert(p->AUTOID.get(), p.get());
    std::set<qint64> kept;
    for (const Owned<TXS_DDSUB>& l : order.lines)
        if (l->state() == Tbase::Loaded && l->AUTOID.get() > 0) kept.insert(l->AUTOID.get());
    // The goods and batches whose planning summaries the save changes.
    std::set<PlanningKey> planning;
    if (storedId > 0) {
        removePriceHistory(db, id);
        for (Owned<TXS_DDSUB>& p : previous)
            if (!kept.count(p->AUTOID.get())) deleteLine(db, h, *p, planning);
    }
    // Stored lines are written in place where they changed, new ones together at the end.
    std::vector<std::unique_ptr<TXS_DDSUB>> lines;
    std::vector<Tbase*> added;
    for (const Owned<TXS_DDSUB>& v : order.lines) {
        if (v->SUB_WPID.get() <= 0) continue;
        auto l = std::make_unique<TXS_DDSUB>(db);
        const TXS_DDSUB* before = nullptr;
        if (v->state() == Tbase::Loaded && v->AUTOID.get() > 0) {
            before = stored.value(v->AUTOID.get());
            if (!before) Tbase::Fail(kGone);
            l->copyFrom(*before);
        } else {
            l->CreateNew();
        }
        l->assignValues(*v, kLineKept);
        if (prepareLine(h, *l)) {
            if (before) l->Write();
            else added.push_back(l.get());
            if (before && planningChanged(*l)) addPlanningKey(planning, sales, *l, true);
            if (!before || planningChanged(*l)) addPlanningKey(planning, sales, *l, false);
        }
        lines.push_back(std::move(l));
    }
    Tbase::WriteNewRows(added);
    int position = 0;
    QList<int> moved; // line key, position, for the lines not at their stored position
    for (const auto& l : lines) {
        writeLineLinks(db, h, *l);
        if (storedPositions.value(l->AUTOID.get(), -1) != position) moved << l->AUTOID.get() << position;
        ++position;
    }
    SetOrderLinePositions(db, moved);
    // Derived quantities and planned stock of every line, written where they differ.
    RewriteOrderLines(db, id);
    updatePlanningSummaries(db, sales, planning);
    writePriceHistory(db, h);
    if (audit) auditInTransaction(s, id);
    tx.commit();
    return id;
}

void AuditOrder(const Session& s, int id) {
    Transaction tx(s.db);
    auditInTransaction(s, id);
    tx.commit();
}

void CancelAuditOrder(const Session& s, int id) {
    Tdm& db = s.db;
    Transaction tx(db);
    TXS_DD h(db);
    lockAndLoad(db, h, id);
    if (h.isSales() && h.bomsh.get() == 1) Tbase::Fail(order_text::bomAuditedCancel);
    if (h.DJZT.get() != 0) Tbase::Fail(order_text::completedCancel);
    if (h.shzt.get() == 0) Tbase::Fail(order_text::alreadyCancelled);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM XS_DDSUB WHERE SUB_FID = ? AND sub_sccgxh > 0"), {id}).toInt() > 0)
        Tbase::Fail(order_text::summarised);
    QVariantList fulfilling{id};
    const QString types = bindCodes(docTypeCodes([](const DocTypeProfile& p) { return p.orderEffect != OrderEffect::None; }),
                                    fulfilling);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM dbjlsub WHERE sub_ddid = ? AND sub_ddid > 0 AND sub_djlx IN (%1)").arg(types), fulfilling)
            .toInt() > 0)
        Tbase::Fail(order_text::usedCancel);
    if (db.exec(QStringLiteral("UPDATE XS_DD SET shzt = 0, SHR = '' WHERE ID = ? AND shzt = 1 AND coalesce(DJZT, 0) = 0"), {id}) != 1)
        Tbase::Fail(order_text::alreadyCancelled);
    db.exec(QStringLiteral("UPDATE XS_DDSUB SET sub_djzt = 0 WHERE SUB_FID = ?"), {id});
    refreshOrderedForSales(db, h);
    tx.commit();
}

bool DeleteOrder(const Session& s, int id) {
    Tdm& db = s.db;
    Transaction tx(db);
    LockOrders(db, {id});
    TXS_DD h(db);
    h.Load(id);
    if (!h.found()) {
        tx.commit();
        return false;
    }
    if (h.DJZT.get() > 0) Tbase::Fail(order_text::completedDelete);
    if (h.shzt.get() == 1) Tbase::Fail(order_text::auditedDelete);
    if (h.isSales() && db.scalar(QStringLiteral("SELECT count(*) FROM XSDDBOM WHERE ddid = ?"), {id}).toInt() > 0)
        Tbase::Fail(order_text::planned);
    std::set<PlanningKey> planning;
    for (Owned<TXS_DDSUB>& l : storedLines(db, id)) deleteLine(db, h, *l, planning);
    updatePlanningSummaries(db, h.isSales(), planning);
    RemoveOrderSideRows(db, id);
    if (h.isSales()) db.exec(QStringLiteral("DELETE FROM cbom WHERE ddid = ?"), {id});
    h.Delete();
    tx.commit();
    return true;
}

namespace {
// Forced completion or its undo: the state changes only from the other one, then every line's
// requirement and planned stock follow.
void setCompletion(const Session& s, int id, bool complete) {
    Tdm& db = s.db;
    Transaction tx(db);
    TXS_DD h(db);
    lockAndLoad(db, h, id);
    const int changed = complete ? db.exec(QStringLiteral("UPDATE XS_DD SET DJZT = 1, wcbz = ? WHERE ID = ? AND coalesce(DJZT, 0) = 0"),
                                           {TXS_DD::forcedText(), id})
                                 : db.exec(QStringLiteral("UPDATE XS_DD SET DJZT = 0, wcbz = '' WHERE ID = ? AND coalesce(DJZT, 0) <> 0"),
                                           {id});
    if (changed != 1) Tbase::Fail(complete ? order_text::alreadyForced : order_text::alreadyOpen);
    RewriteOrderLines(db, id);
    tx.commit();
}
} // namespace

void ForceCompleteOrder(const Session& s, int id) { setCompletion(s, id, true); }

void UndoCompleteOrder(const Session& s, int id) { setCompletion(s, id, false); }

void DeleteOrderLine(const Session& s, int line) {
    Tdm& db = s.db;
    Transaction tx(db);
    const int id = db.scalar(QStringLiteral("SELECT SUB_FID FROM XS_DDSUB WHERE AUTOID = ?"), {line}).toInt();
    TXS_DD h(db);
    lockAndLoad(db, h, id);
    if (h.shzt.get() == 1) Tbase::Fail(order_text::auditedSave);
    if (h.DJZT.get() > 0) Tbase::Fail(order_text::completedSave);
    TXS_DDSUB l(db);
    l.Load(line);
    if (!l.found()) Tbase::Fail(kGone);
    std::set<PlanningKey> planning;
    deleteLine(db, h, l, planning);
    updatePlanningSummaries(db, h.isSales(), planning);
    removePriceHistory(db, id);
    writePriceHistory(db, h);
    RewriteOrderLines(db, id);
    tx.commit();
}

} // namespace qmx

namespace qmx {

QList<int> OrderKeys(Tdm& db, int type) {
    QList<int> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT ID FROM XS_DD WHERE djlx = ? ORDER BY ID"), {type});
    while (q.next()) out << q.value(0).toInt();
    q.finish();
    return out;
}

bool OrderKind::load(Tdm& db, int id, int type, Buffer& into) const {
    OrderBuffer b = LoadOrder(db, id);
    if (!b.header->found() || b.header->djlx.get() != type) return false;
    into = std::move(b);
    return true;
}

int OrderKind::save(const Session& s, const Buffer& doc, bool post, const QString& noLinesText) const {
    if (std::none_of(doc.lines.begin(), doc.lines.end(), [this](const Owned<TXS_DDSUB>& l) { return isLineFilled(*l); }))
        Tbase::Fail(noLinesText);
    return SaveOrder(s, doc, post);
}

DocumentState OrderKind::state(const TXS_DD& header) const {
    if (header.DJZT.get() != 0) return {false, QStringLiteral("完成")};
    const bool audited = header.shzt.get() == 1;
    return {!audited, audited ? QStringLiteral("已审") : QStringLiteral("未审")};
}

const OrderKind& orderKind() {
    static const OrderKind kind;
    return kind;
}

} // namespace qmx
