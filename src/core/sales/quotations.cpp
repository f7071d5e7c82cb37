// Quotation flows: save, delete, components from the composition, the list, the sales order.
#include "sales/quotations.h"
#include "app/kortool.h"
#include "app/numbering.h"
#include "platform/dialect.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/saverecord.h"
#include "sales/orders.h"
#include "stock/doctype.h"
#include <algorithm>
#include <set>

namespace qmx {

namespace {

// Stores and reads quotations as a buffer of header, lines and components, and turns a stored one
// into a sales order. storedLines rebuilds the lines with their components for LoadQuotation, and
// SaveQuotation compares the buffer with the stored line keys to delete, update or insert.
// FillQuotationComponents changes a line in memory alone, so its result must still be saved with
// the quotation. Saving works on copies inside one transaction, so the caller's buffer is not
// updated and the returned key is needed to load the saved quotation.
QList<Owned<Tpjdsub>> storedLines(Tdm& db, int id) {
    QList<Owned<Tpjdsub>> out;
    QHash<int, Tpjdsub*> byKey;
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM pjdsub WHERE sub_id = ? ORDER BY autoid"), {id});
    std::vector<int> columns;
    while (q.next()) {
        Owned<Tpjdsub> l(db);
        // The column positions are the same for each row of a statement, so they are looked up on
        // the first and reused.
        if (columns.empty()) columns = l->ColumnsOf(q);
        l->LoadRow(q, columns);
        // byKey borrows the records that out owns, so that a component finds its line by sub_zid.
        byKey.insert(l->autoid.get(), l.get());
        out << std::move(l);
    }
    q.finish();
    QSqlQuery c = db.query(QStringLiteral("SELECT * FROM pjdsub2 WHERE sub_fid = ? ORDER BY autoid"), {id});
    // The positions found above belong to pjdsub and do not fit the columns of pjdsub2.
    columns.clear();
    while (c.next()) {
        auto r = std::make_shared<Tpjdsub2>(db);
        if (columns.empty()) columns = r->ColumnsOf(c);
        r->LoadRow(c, columns);
        // A component whose line is not among those read is left out.
        if (Tpjdsub* line = byKey.value(r->sub_zid.get())) line->components << r;
    }
    c.finish();
    return out;
}

// 3 × 1.2345 = 3.7035 becomes 3.70.
Decimal amountOf(const Decimal& quantity, const Decimal& price) { return (quantity * price).rounded(2); }

} // namespace

QuotationBuffer NewQuotation(Tdm& db) {
    QuotationBuffer b(db);
    b.header->CreateNew();
    b.header->DJLX = docTypeCode(DocType::Quotation);
    // The series waits in the buffer until SaveQuotation, so a quotation given up before saving
    // uses no number.
    b.numberSeries = QString::fromLatin1(docTypeProfile(DocType::Quotation).series);
    return b;
}

QuotationBuffer LoadQuotation(Tdm& db, int id) {
    QuotationBuffer b(db);
    b.header->Load(id);
    if (b.header->found()) b.lines = storedLines(db, id);
    return b;
}

int SaveQuotation(const Session& s, const QuotationBuffer& quotation) {
    Tdm& db = s.db;
    Transaction tx(db);
    Tpjd h(db);
    h.copyFrom(*quotation.header);
    // The stored row stays locked until the save ends, so nobody deletes it meanwhile.
    requireStoredRow(db, h);
    const bool stored = h.state() == Tbase::Loaded;
    h.DJLX = docTypeCode(DocType::Quotation);
    if (!stored && !quotation.numberSeries.isEmpty())
        h.djbh = NextNumber(db, kDocumentNumberWidth, quotation.numberSeries, s.tool.ServerDate());
    h.Save();
    const int id = h.ID.get();

    std::set<int> kept;
    for (const Owned<Tpjdsub>& l : quotation.lines)
        if (l->state() == Tbase::Loaded && l->sub_wpid.get() > 0) kept.insert(l->autoid.get());
    std::set<int> previous;
    if (stored) {
        QSqlQuery q = db.query(QStringLiteral("SELECT autoid FROM pjdsub WHERE sub_id = ?"), {id});
        while (q.next()) previous.insert(q.value(0).toInt());
        q.finish();
        // Components are written anew with their lines; nothing else refers to them.
        db.exec(QStringLiteral("DELETE FROM pjdsub2 WHERE sub_fid = ?"), {id});
        for (int key : previous)
            if (!kept.count(key)) db.exec(QStringLiteral("DELETE FROM pjdsub WHERE autoid = ?"), {key});
    }
    for (const Owned<Tpjdsub>& v : quotation.lines) {
        if (v->sub_wpid.get() <= 0) continue;
        // The deletes above have already run; the refusal leaves before tx.commit(), so they do
        // not last.
        if (v->sub_wpsl.get() <= Decimal(0)) Tbase::Fail(order_text::badQuantity);
        Tpjdsub l(db);
        l.copyFrom(*v);
        // The line was deleted meanwhile or belongs to another quotation. For a new quotation
        // previous is empty, so a line marked as loaded is refused too.
        if (l.state() == Tbase::Loaded && !previous.count(l.autoid.get())) Tbase::Fail(rowGoneText());
        l.sub_id = id;
        l.sub_wpje = amountOf(l.sub_wpsl.get(), l.sub_wpdj.get());
        l.Save();
        for (const auto& c : l.components) {
            if (c->sub_wpid.get() <= 0) continue;
            Tpjdsub2 r(db);
            // Started as a new record, since a stored component's row was deleted above and could
            // not be updated.
            r.CreateNew();
            r.assignValues(*c);
            r.sub_fid = id;
            // A new line has its key from l.Save() on, so components must be written after their
            // line.
            r.sub_zid = l.autoid.get();
            r.sub_wpje = amountOf(r.sub_wpsl.get(), r.sub_wpdj.get());
            r.Save();
        }
    }
    tx.commit();
    return id;
}

bool DeleteQuotation(const Session& s, int id) {
    Tdm& db = s.db;
    Transaction tx(db);
    Tpjd h(db);
    h.Load(id);
    if (!h.found()) {
        tx.commit();
        return false;
    }
    // Locks the header row as SaveQuotation does, so a save of the same quotation cannot run
    // between the deletes.
    requireStoredRow(db, h);
    db.exec(QStringLiteral("DELETE FROM pjdsub2 WHERE sub_fid = ?"), {id});
    db.exec(QStringLiteral("DELETE FROM pjdsub WHERE sub_id = ?"), {id});
    h.Delete();
    tx.commit();
    return true;
}

QList<int> QuotationKeys(Tdm& db) {
    QList<int> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT ID FROM pjd ORDER BY ID"));
    while (q.next()) out << q.value(0).toInt();
    q.finish();
    return out;
}

QHash<int, GoodsCaption> FillQuotationComponents(Tdm& db, Tpjdsub& line) {
    // Cleared before the goods are checked, so a line without goods ends up without components.
    line.components.clear();
    QHash<int, GoodsCaption> captions;
    if (line.sub_wpid.get() <= 0) return captions;
    QSqlQuery q = db.query(QStringLiteral("SELECT z.wpsubid, z.wpsl, w.WP_LSJG, w.WP_NO, w.WP_MC, w.WP_XH, w.WP_GG, w.WP_JLDW "
                                          "FROM JC_WPZC z JOIN JC_WPINFO w ON w.ID = z.wpsubid WHERE z.wpzid = ? ORDER BY z.ID"),
                           {line.sub_wpid.get()});
    while (q.next()) {
        auto c = std::make_shared<Tpjdsub2>(db);
        c->CreateNew();
        c->sub_wpid = q.value(0).toInt();
        // A composition quantity of 2.5 on a line of 4 gives 10.
        c->sub_wpsl = Decimal::fromVariant(q.value(1)).rounded(4) * line.sub_wpsl.get();
        c->sub_wpdj = Decimal::fromVariant(q.value(2)).rounded(4);
        c->sub_wpje = amountOf(c->sub_wpsl.get(), c->sub_wpdj.get());
        line.components << c;
        // Two composition rows with the same goods make two components but share one caption.
        captions.insert(c->sub_wpid.get(), {q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                                            q.value(6).toString(), q.value(7).toString()});
    }
    q.finish();
    return captions;
}

// The goods are taken from the saved rows, so unsaved changes in a buffer are not covered; goods
// missing from JC_WPINFO get no entry.
QHash<int, GoodsCaption> QuotationGoodsCaptions(Tdm& db, int id) {
    QHash<int, GoodsCaption> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, WP_NO, WP_MC, WP_XH, WP_GG, WP_JLDW FROM JC_WPINFO WHERE ID IN "
                                          "(SELECT sub_wpid FROM pjdsub WHERE sub_id = ? UNION "
                                          "SELECT sub_wpid FROM pjdsub2 WHERE sub_fid = ?)"),
                           {id, id});
    while (q.next())
        out.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                        q.value(4).toString(), q.value(5).toString()});
    q.finish();
    return out;
}

ListQuery QuotationListQuery(const Session& s, const QDate& from, const QDate& to, const QString& unitName) {
    QVariantList p{DateParam(from), DateParam(to)};
    QString sql = QStringLiteral("SELECT a.ID AS id, a.DJRQ AS djrq, a.djbh, a.DWID AS dwid, b.dw_no, b.dw_mc, b.dw_lxr, "
                                 "b.dw_lxdh, a.bz FROM pjd a LEFT JOIN JC_DWINFO b ON b.ID = a.DWID "
                                 "WHERE a.DJRQ >= ? AND a.DJRQ <= ?");
    if (!unitName.trimmed().isEmpty()) {
        // Condition and value are added together, the value third behind the two dates.
        sql += QStringLiteral(" AND coalesce(b.dw_mc, '') %1 ? ESCAPE '\\'").arg(s.db.dialect().ilike());
        p << likeContains(unitName.trimmed());
    }
    return {sql + QStringLiteral(" ORDER BY a.DJRQ, a.ID"), p};
}

int QuotationToOrder(const Session& s, int id) {
    Tdm& db = s.db;
    const QuotationBuffer q = LoadQuotation(db, id);
    if (!q.header->found()) Tbase::Fail(rowGoneText());
    OrderBuffer order = NewOrder(db, TXS_DD::sales);
    TXS_DD& h = *order.header;
    const QDate today = s.tool.ServerDate();
    h.DWID = q.header->DWID.get();
    h.DJRQ = today;
    h.jhrq = today;
    h.bbfh = QStringLiteral("RMB");
    h.CKID = s.tool.LastWarehouse(DocType::SalesSlip);
    h.BZ = (QStringLiteral("报价单") + q.header->djbh.get()).left(h.BZ.width());
    // Components stay with the quotation; the order takes the lines alone.
    for (const Owned<Tpjdsub>& l : q.lines) {
        TXS_DDSUB& o = order.addLine();
        o.SUB_WPID = l->sub_wpid.get();
        o.SUB_DDSL = l->sub_wpsl.get();
        o.SUB_WPDJ = l->sub_wpdj.get();
        o.SUB_DDJE = amountOf(l->sub_wpsl.get(), l->sub_wpdj.get());
        // The quoted price counts as list price at discount 1, so the customer's current discount
        // does not alter what was quoted.
        o.sub_zqdj = l->sub_wpdj.get();
        o.sub_zkl = Decimal(1);
        o.sub_wpbhsdj = l->sub_wpdj.get();
        o.SUB_BZ = l->sub_bz.get().left(o.SUB_BZ.width());
    }
    return orderKind().save(s, order, false, quote_text::noLines);
}

// The target buffer is replaced when the quotation is found and stays as it was otherwise.
bool QuotationKind::load(Tdm& db, int id, int, Buffer& into) const {
    QuotationBuffer b = LoadQuotation(db, id);
    if (!b.header->found()) return false;
    into = std::move(b);
    return true;
}

int QuotationKind::save(const Session& s, const Buffer& doc, bool, const QString& noLinesText) const {
    // SaveQuotation skips lines without goods and would store a header alone, so the demand for at
    // least one filled line is made here.
    if (std::none_of(doc.lines.begin(), doc.lines.end(), [this](const Owned<Tpjdsub>& l) { return isLineFilled(*l); }))
        Tbase::Fail(noLinesText);
    return SaveQuotation(s, doc);
}

const QuotationKind& quotationKind() {
    static const QuotationKind kind;
    return kind;
}

} // namespace qmx
