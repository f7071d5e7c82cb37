// Stock document line record: checks and derivations before the write, order quantities and the
// negative-stock rule after it, posting and cancel posting.
#include "stock/dbjlsub.h"
#include "accounts/cw_jcjl.h"
#include "app/daysequence.h"
#include "app/dblink.h"
#include "app/kortool.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include "stock/dbjl.h"
#include "stock/doctype.h"
#include "stock/orderfollow.h"
#include "stock/stockcost.h"
#include <QHash>
#include <algorithm>

namespace qmx {

// Carries a document line from entry to a posted stock movement. A save first derives tax, date,
// posting number and cost, then writes the row and moves the kept balance from the loaded values
// to the new ones, and last tests for negative stock and recounts the linked order. Posting and
// cancelling flip sub_sh and run that same save, then refresh the figures that count audited lines
// only. The order matters: the cost lookup receives the posting number, and the recounts read what
// has just been stored.
QMX_REGISTER_RECORD(Tdbjlsub)

namespace {
// Sales slips and purchase receipts: the trade movements whose price is the goods' last price
// and which invoice lines follow.
bool isTrade(int t) {
    const DocTypeProfile* p = findDocType(t);
    return p && (p->orderEffect == OrderEffect::Delivers || p->orderEffect == OrderEffect::Receives);
}
} // namespace

Tdbjlsub::Tdbjlsub(Tdm& db, const tdblink* params)
    : Tbase(db, "dbjlsub", "autoid", KeyKind::Identity), m_params(params) {}

Tdbjlsub::~Tdbjlsub() = default;

const tdblink& Tdbjlsub::params() const {
    if (!m_params) throw Error(QStringLiteral("出入库单明细没有系统参数"));
    return *m_params;
}

void Tdbjlsub::followOrder(int event) const {
    FollowOrder(db(), params(), {sub_djlx.get(), sub_ddid.get(), sub_ddsubid.get(), sub_xsddsubid.get(), sub_dwid.get()},
                static_cast<OrderEvent>(event));
}

// A shared header with the matching ID wins, even when a reload is asked for. Otherwise a private
// copy is loaded and kept until sub_id changes or a reload is requested, which invalidates
// references to the former copy. Sharing matters for posting numbers: a private copy holds no
// reservation, so its lines draw their numbers singly.
Tdbjl& Tdbjlsub::Header(bool reload) {
    if (m_shared && m_shared->ID.get() == sub_id.get()) return *m_shared;
    if (!m_header || reload || m_header->ID.get() != sub_id.get()) {
        m_header = std::make_unique<Tdbjl>(db());
        m_header->setParams(m_params);
        m_header->Load(sub_id.get());
    }
    return *m_header;
}

// The row just loaded may belong to another document, so the private header copy is dropped and
// read again when next needed.
void Tdbjlsub::AfterLoad() { m_header.reset(); }

QString Tdbjlsub::lineText(const QString& text) const {
    return sub_xh.get() > 0 ? QStringLiteral("第%1行: %2").arg(sub_xh.get()).arg(text) : text;
}

void Tdbjlsub::CheckBeforeSave() {
    m_shBefore = state() == Loaded ? sub_sh.loaded() : 0;
    Tdbjl& h = Header();
    // The line's warehouse is known before its cost is taken, so the cost is that warehouse's.
    if (sub_ckid.get() == 0) sub_ckid = h.ckid.get();
    // Quantities are positive: the line's sign (sub_fg) alone says in or out.
    if (sub_wpsl.get() <= Decimal(0)) Fail(lineText(quantityText()));
    // A price given is not negative; a stored one may be a cost the line was valued at.
    const bool priceGiven = state() != Loaded || sub_wpdj.get() != sub_wpdj.loaded();
    if (priceGiven && sub_wpdj.get() < Decimal(0)) Fail(lineText(negativePriceText()));
    // The header's warehouse was checked with the header; a stored line keeps a warehouse that
    // existed (warehouses with lines cannot be deleted).
    const bool warehouseKnown = sub_ckid.get() == h.ckid.get() || (state() == Loaded && sub_ckid.get() == sub_ckid.loaded());
    if (sub_ckid.get() != 0 && !warehouseKnown &&
        countWhere(QStringLiteral("JC_CKINFO"), QStringLiteral("ID = ?"), {sub_ckid.get()}) == 0)
        Fail(lineText(noWarehouseText()));
    if (sub_sl.get() < Decimal(0)) Fail(QStringLiteral("税率不能为负数"));
    if (sub_sl.get().isZero()) sub_se = Decimal(0);
    followOrder(int(OrderEvent::BeforeSave));
    if ((h.sh.get() == 1 || sub_sh.get() == 1) && sub_ckid.get() == 0) Fail(QStringLiteral("仓库代号不能为空"));
    if (!params().AllowZeroPrice && sub_wpdj.get() <= Decimal(0)) Fail(zeroPriceText());
    if (sub_wpid.get() == 0) Fail(QStringLiteral("物品编号不能为空"));
    // A stored line's goods exist (goods with lines cannot be deleted); only a new or changed
    // goods is looked up.
    const bool goodsStored = (state() == Loaded && sub_wpid.get() == sub_wpid.loaded()) || h.KnowsGoods(sub_wpid.get());
    if (!goodsStored && countWhere(QStringLiteral("JC_WPINFO"), QStringLiteral("ID = ?"), {sub_wpid.get()}) == 0)
        Fail(QStringLiteral("此物料代号不存在"));
    if (sub_ddsubid.get() > 0) {
        const QVariant goods = OrderLineGoods(db(), sub_ddid.get(), sub_ddsubid.get());
        if (!goods.isValid() || goods.toInt() != sub_wpid.get()) Fail(QStringLiteral("商品代号有改动不一致,不能保存!!"));
    }
    // Tax split: price excluding tax and tax amount, from the price including tax.
    const Decimal rate = sub_sl.get();
    if (!rate.isZero()) {
        sub_bhsdj = sub_wpdj.get() / (Decimal(1) + rate * Decimal::fromRaw(100)); // rate × 0.01
        sub_se = sub_wpje.get() - sub_wpsl.get() * sub_bhsdj.get();
    } else {
        sub_bhsdj = sub_wpdj.get();
        sub_se = Decimal(0);
    }
    sub_djrq = h.DJRQ.get();
    takeSequence();
    takeCost();
}

// An empty kind means the sign has no numbering; ReserveLineSequences relies on this to skip such
// documents.
QString Tdbjlsub::sequenceKind(int sign) {
    if (sign == 1) return QStringLiteral("blxh_rk");
    if (sign == -1) return QStringLiteral("blxh_ck");
    return {};
}

namespace {
// Within a date every receipt (…1000001 on) comes before every issue (…2000001 on).
qint64 firstSequence(int sign, const QDate& d) { return DayBase(d, 7) + (sign == 1 ? 1000001 : 2000001); }
const QString kLargestSequence = QStringLiteral("SELECT max(sub_blxh) FROM dbjlsub WHERE sub_djrq = ? AND sub_fg = ?");
} // namespace

// Uses the same kind, day, start and query as DrawSequences, so it locks the counter that later
// draws will use. Other signs are ignored silently.
void Tdbjlsub::LockSequence(Tdm& db, int sign, const QDate& day) {
    if (sign != 1 && sign != -1) return;
    LockDaySequence(db, sequenceKind(sign), day, firstSequence(sign, day), kLargestSequence, {DateParam(day), sign});
}

// The sign must be 1 or -1: unlike LockSequence there is no test here, and both callers check it
// beforehand. The result is the first number of a run of `count`.
qint64 Tdbjlsub::DrawSequences(Tdm& db, int sign, const QDate& day, int count) {
    return NextDaySequence(db, sequenceKind(sign), day, firstSequence(sign, day), kLargestSequence, {DateParam(day), sign}, count);
}

// Runs from CheckBeforeSave for stored lines too, so a line being posted takes a new number. A
// sign other than 1 or -1 leaves sub_blxh unchanged.
void Tdbjlsub::takeSequence() {
    const int fg = sub_fg.get();
    if (fg != 1 && fg != -1) return;
    const QDate d = sub_djrq.get();
    const qint64 reserved = Header().TakeReservedSequence(fg, d);
    sub_blxh = reserved > 0 ? reserved : DrawSequences(db(), fg, d, 1);
}

void Tdbjlsub::takeCost() {
    Tdbjl& h = Header();
    const int t = h.DJLX.get();
    const QString& method = params().CostMethod;
    if (method == cost_method::setCost) {
        sub_cbj = SetCost(db(), sub_wpid.get(), h.DJRQ.get());
        return;
    }
    const DocTypeProfile* type = findDocType(t);
    const LineCost cost = type ? type->lineCost : LineCost::Given;
    if (cost == LineCost::Given) return;
    // A receipt valued at cost that was given a price keeps the cost it was given.
    if (cost == LineCost::Valued && type->sign > 0 && !sub_wpdj.get().isZero()) return;
    sub_cbj = UnitCost(db(), method, sub_ckid.get(), sub_wpid.get(), sub_blxh.get(), h.DJRQ.get(), gathered());
    if (cost == LineCost::Valued) {
        sub_wpdj = sub_cbj.get();
        sub_wpje = sub_wpsl.get() * sub_wpdj.get();
    }
}

// Warehouse and date are filled in here too, so that a write which skipped CheckBeforeSave still
// moves the balance under the header's values. The balance moves after the row is written and
// relies on the loaded values still describing the former row.
void Tdbjlsub::WriteRow() {
    if (sub_ckid.get() == 0) sub_ckid = Header().ckid.get();
    if (IsEmptyDate(sub_djrq.get())) sub_djrq = Header().DJRQ.get();
    Tbase::WriteRow();
    moveBalance(false);
}

void Tdbjlsub::DeleteRow() {
    if (state() != Loaded) return;
    Tbase::DeleteRow();
    moveBalance(true);
}

GatheredStock* Tdbjlsub::gathered() const {
    return m_shared && m_shared->ID.get() == sub_id.get() ? m_shared->gatheredStock() : nullptr;
}

void Tdbjlsub::moveBalance(bool removed) {
    m_keptAfter.reset();
    GatheredStock* later = gathered();
    if (state() == Loaded && sub_sh.loaded() == 1)
        m_keptAfter = KeptStock{sub_wpid.loaded(), sub_ckid.loaded(),
                                ApplyStockMovement(db(), sub_wpid.loaded(), sub_ckid.loaded(), sub_djrq.loaded(),
                                                   sub_fg.loaded(), sub_wpsl.loaded(), sub_cbj.loaded(), -1, later,
                                                   sub_blxh.loaded())};
    if (removed) return;
    if (sub_sh.get() == 1)
        m_keptAfter = KeptStock{sub_wpid.get(), sub_ckid.get(),
                                ApplyStockMovement(db(), sub_wpid.get(), sub_ckid.get(), sub_djrq.get(), sub_fg.get(),
                                                   sub_wpsl.get(), sub_cbj.get(), +1, later, sub_blxh.get())};
    // A later save of this record starts from what is stored now.
    for (FieldBase* f : {static_cast<FieldBase*>(&sub_wpid), static_cast<FieldBase*>(&sub_ckid),
                         static_cast<FieldBase*>(&sub_sh),
                         static_cast<FieldBase*>(&sub_fg), static_cast<FieldBase*>(&sub_wpsl),
                         static_cast<FieldBase*>(&sub_cbj), static_cast<FieldBase*>(&sub_blxh)})
        f->loadFrom(f->toSql());
}

void Tdbjlsub::checkStock(int warehouse) {
    if (params().AllowNegativeStock) return;
    const bool kept = m_keptAfter && warehouse > 0 && m_keptAfter->goods == sub_wpid.get() && m_keptAfter->warehouse == warehouse;
    Decimal stock = kept ? m_keptAfter->qty : StockOnHand(db(), warehouse, sub_wpid.get());
    // Movements gathered for the document are not stored yet.
    if (const GatheredStock* g = gathered(); g && !kept) stock += g->pending(sub_wpid.get(), warehouse).first;
    if (stock < Decimal(0)) Fail(negativeStockText());
}

void Tdbjlsub::CheckAfterSave() {
    // Only a change that takes goods out of the audited stock can make it negative: posting an
    // issue, or cancelling a receipt.
    const bool lowers = (sub_sh.get() == 1 && m_shBefore == 0 && sub_fg.get() < 0) ||
                        (sub_sh.get() == 0 && m_shBefore == 1 && sub_fg.get() > 0);
    if (lowers) checkStock(sub_ckid.get());
    followOrder(int(OrderEvent::Written));
}

void Tdbjlsub::AfterDelete() {
    if (sub_sh.loaded() == 1 && sub_fg.get() > 0) checkStock(sub_ckid.get());
    followOrder(int(OrderEvent::Deleted));
}

void Tdbjlsub::RefreshLastTradePrices(Tdm& db, QList<int> goods) {
    std::sort(goods.begin(), goods.end());
    goods.erase(std::unique(goods.begin(), goods.end()), goods.end());
    if (goods.isEmpty()) return;
    // jhdj is the last audited trade price (purchase receipt or sales slip) of the goods, 0 when
    // there is none: read once per goods, then written with one statement.
    QVariantList params;
    const QString codes = bindCodes(docTypeCodes([](const DocTypeProfile& p) { return isTrade(p.code()); }), params);
    const QString marks = QStringLiteral("?,").repeated(goods.size()).chopped(1);
    for (int g : goods) params << g;
    QSqlQuery q = db.queryPrepared(QStringLiteral("SELECT w.ID, (SELECT sub_wpdj FROM dbjlsub WHERE sub_wpid = w.ID AND sub_sh = 1 "
                                                  "AND sub_djlx IN (%1) ORDER BY sub_shrq DESC, autoid DESC LIMIT 1) "
                                                  "FROM JC_WPINFO w WHERE w.ID IN (%2)")
                                       .arg(codes, marks),
                                   params);
    QHash<int, Decimal> prices;
    while (q.next()) prices.insert(q.value(0).toInt(), Decimal::fromVariant(q.value(1)));
    q.finish();
    QString cases;
    QVariantList update;
    for (int g : goods) {
        cases += QStringLiteral(" WHEN ? THEN CAST(? AS NUMERIC)");
        update << g << prices.value(g).toSql();
    }
    for (int g : goods) update << g;
    db.exec(QStringLiteral("UPDATE JC_KHWPZL SET jhdj = CASE wpid%1 END WHERE wpid IN (%2)").arg(cases, marks), update);
}

void Tdbjlsub::RecomputeOrderStatus() { followOrder(int(OrderEvent::Recount)); }

void Tdbjlsub::Post(const QDate& postingDate) {
    if (sub_wpsl.get().isZero()) Fail(zeroQuantityText());
    Tdbjl& h = Header(true);
    // A line of an unaudited header stored posted was written so by a save-and-post in this
    // transaction, with its cost, sequence and balance taken then: only its effects follow.
    if (!(state() == Loaded && sub_sh.loaded() == 1)) {
        sub_sh = 1;
        sub_djbh = h.djbh.get();
        sub_shrq = postingDate;
        Save();
    }
    const int t = h.DJLX.get();
    const DocTypeProfile* type = findDocType(t);
    const Journal journal = type ? type->journal : Journal::None;
    if (journal == Journal::Sales) {
        auto row = std::make_unique<TCW_JCJL>(db());
        TCW_JCJL& j = *row;
        j.CreateNew();
        j.djrq = h.DJRQ.get();
        j.zysm = h.bz.get();
        j.wpid = sub_wpid.get();
        j.dwid = h.DWID.get();
        j.fid = h.ID.get();
        j.djlx = t;
        if (type->sign < 0) {
            j.fhsl = sub_wpsl.get();
            j.fhje = sub_wpje.get();
        } else {
            j.thsl = sub_wpsl.get();
            j.thje = sub_wpje.get();
        }
        h.PostJournalRow(std::move(row));
    } else if (journal == Journal::Purchase) {
        auto row = std::make_unique<TCW_JCJL1>(db());
        TCW_JCJL1& j = *row;
        j.CreateNew();
        j.DJRQ = h.DJRQ.get();
        j.ZYSM = h.bz.get();
        j.WPID = sub_wpid.get();
        j.dwid = h.DWID.get();
        j.fid = h.ID.get();
        j.djlx = t;
        if (type->sign > 0) {
            j.cgrksl = sub_wpsl.get();
            j.cgrkje = sub_wpje.get();
        } else {
            j.cgthsl = sub_wpsl.get();
            j.cgthje = sub_wpje.get();
        }
        h.PostJournalRow(std::move(row));
    }
    if (isTrade(t)) {
        // Invoice lines made against the line this one was made from follow it. Without a
        // source line there is nothing to follow (0 would catch every unlinked invoice line).
        if (sub_dyautoid.get() > 0)
            db().exec(QStringLiteral("UPDATE KPSUB SET fdhsubid = ? WHERE fdhsubid = ?"), {autoid.get(), sub_dyautoid.get()});
        h.PostTradePrice(sub_wpid.get());
    }
    followOrder(int(OrderEvent::Posted));
}

void Tdbjlsub::CancelPost() {
    Tdbjl& h = Header(true);
    const int t = h.DJLX.get();
    sub_sh = 0;
    Save();
    if (isTrade(t)) h.PostTradePrice(sub_wpid.get());
    followOrder(int(OrderEvent::Posted));
}

} // namespace qmx
