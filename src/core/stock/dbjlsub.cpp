// Stock document line record: checks and derivations before the write, order quantities and the
// negative-stock rule after it, posting and cancel posting.
#include "stock/dbjlsub.h"
#include "accounts/cw_jcjl.h"
#include "app/daysequence.h"
#include "app/dblink.h"
#include "app/kortool.h"
#include "platform/tdm.h"
#include "sales/xs_dd.h"
#include "stock/dbjl.h"
#include "stock/doctype.h"
#include "stock/stockcost.h"

namespace qmx {

QMX_REGISTER_RECORD(Tdbjlsub)

namespace {
bool isType(int t, std::initializer_list<DocType> types) {
    for (DocType d : types)
        if (t == docTypeCode(d)) return true;
    return false;
}
Decimal sumOf(Tdm& db, const QString& sql, const QVariantList& p) {
    return Decimal::fromVariant(db.scalar(sql, p));
}
} // namespace

Tdbjlsub::Tdbjlsub(Tdm& db, const tdblink* params)
    : Tbase(db, "dbjlsub", "autoid", KeyKind::Identity), m_params(params) {}

Tdbjlsub::~Tdbjlsub() = default;

const tdblink& Tdbjlsub::params() const { return m_params ? *m_params : g_link(); }

Tdbjl& Tdbjlsub::Header(bool reload) {
    if (m_shared && m_shared->ID.get() == sub_id.get()) return *m_shared;
    if (!m_header || reload || m_header->ID.get() != sub_id.get()) {
        m_header = std::make_unique<Tdbjl>(db());
        m_header->setParams(m_params);
        m_header->Load(sub_id.get());
    }
    return *m_header;
}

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
    if (isType(sub_djlx.get(), {DocType::SalesSlip, DocType::PurchaseReceipt}) && sub_ddid.get() > 0) {
        const QVariant approved = db().scalar(QStringLiteral("SELECT coalesce(shzt, 0) FROM XS_DD WHERE ID = ?"), {sub_ddid.get()});
        if (!approved.isValid() || approved.toInt() == 0) Fail(QStringLiteral("包括了没有审核的订单，不能保存"));
    }
    if ((h.sh.get() == 1 || sub_sh.get() == 1) && sub_ckid.get() == 0) Fail(QStringLiteral("仓库代号不能为空"));
    if (!params().AllowZeroPrice && sub_wpdj.get() <= Decimal(0)) Fail(zeroPriceText());
    if (sub_wpid.get() == 0) Fail(QStringLiteral("物品编号不能为空"));
    // A stored line's goods exist (goods with lines cannot be deleted); only a new or changed
    // goods is looked up.
    const bool goodsStored = (state() == Loaded && sub_wpid.get() == sub_wpid.loaded()) || h.KnowsGoods(sub_wpid.get());
    if (!goodsStored && countWhere(QStringLiteral("JC_WPINFO"), QStringLiteral("ID = ?"), {sub_wpid.get()}) == 0)
        Fail(QStringLiteral("此物料代号不存在"));
    if (sub_ddsubid.get() > 0) {
        const QVariant goods = db().scalar(QStringLiteral("SELECT SUB_WPID FROM XS_DDSUB WHERE AUTOID = ?"), {sub_ddsubid.get()});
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

void Tdbjlsub::LockSequence(Tdm& db, int sign, const QDate& day) {
    if (sign != 1 && sign != -1) return;
    LockDaySequence(db, sequenceKind(sign), day, firstSequence(sign, day), kLargestSequence, {DateParam(day), sign});
}

qint64 Tdbjlsub::DrawSequences(Tdm& db, int sign, const QDate& day, int count) {
    return NextDaySequence(db, sequenceKind(sign), day, firstSequence(sign, day), kLargestSequence, {DateParam(day), sign}, count);
}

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
    if (!isType(t, {DocType::OtherReceipt, DocType::SalesSlip, DocType::SalesReturn, DocType::OtherIssue,
                     DocType::LossReport, DocType::OverageReport}))
        return;
    // An other receipt with a price keeps the cost it was given.
    if (t == docTypeCode(DocType::OtherReceipt) && !sub_wpdj.get().isZero()) return;
    sub_cbj = UnitCost(db(), method, sub_ckid.get(), sub_wpid.get(), sub_blxh.get(), h.DJRQ.get());
    if (isType(t, {DocType::OtherReceipt, DocType::OtherIssue})) {
        sub_wpdj = sub_cbj.get();
        sub_wpje = sub_wpsl.get() * sub_wpdj.get();
    }
}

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

void Tdbjlsub::moveBalance(bool removed) {
    m_keptAfter.reset();
    MonthMovements* later = m_shared && m_shared->ID.get() == sub_id.get() ? m_shared->gatheredMonths() : nullptr;
    if (state() == Loaded && sub_sh.loaded() == 1)
        m_keptAfter = KeptStock{sub_wpid.loaded(), sub_ckid.loaded(),
                                ApplyStockMovement(db(), sub_wpid.loaded(), sub_ckid.loaded(), sub_djrq.loaded(),
                                                   sub_fg.loaded(), sub_wpsl.loaded(), sub_cbj.loaded(), -1, later)};
    if (removed) return;
    if (sub_sh.get() == 1)
        m_keptAfter = KeptStock{sub_wpid.get(), sub_ckid.get(),
                                ApplyStockMovement(db(), sub_wpid.get(), sub_ckid.get(), sub_djrq.get(), sub_fg.get(),
                                                   sub_wpsl.get(), sub_cbj.get(), +1, later)};
    // A later save of this record starts from what is stored now.
    for (FieldBase* f : {static_cast<FieldBase*>(&sub_wpid), static_cast<FieldBase*>(&sub_ckid),
                         static_cast<FieldBase*>(&sub_sh),
                         static_cast<FieldBase*>(&sub_fg), static_cast<FieldBase*>(&sub_wpsl),
                         static_cast<FieldBase*>(&sub_cbj)})
        f->loadFrom(f->toSql());
}

void Tdbjlsub::checkStock(int warehouse) {
    if (params().AllowNegativeStock) return;
    const bool kept = m_keptAfter && warehouse > 0 && m_keptAfter->goods == sub_wpid.get() && m_keptAfter->warehouse == warehouse;
    const Decimal stock = kept ? m_keptAfter->qty : StockOnHand(db(), warehouse, sub_wpid.get());
    if (stock < Decimal(0)) Fail(negativeStockText());
}

void Tdbjlsub::CheckAfterSave() {
    // Only a change that takes goods out of the audited stock can make it negative: posting an
    // issue, or cancelling a receipt.
    const bool lowers = (sub_sh.get() == 1 && m_shBefore == 0 && sub_fg.get() < 0) ||
                        (sub_sh.get() == 0 && m_shBefore == 1 && sub_fg.get() > 0);
    if (lowers) checkStock(sub_ckid.get());
    refreshOrder(false);
}

void Tdbjlsub::AfterDelete() {
    if (sub_sh.loaded() == 1 && sub_fg.get() > 0) checkStock(sub_ckid.get());
    refreshOrder(true);
}

void Tdbjlsub::refreshOrder(bool afterDelete, bool lenient) {
    const int t = sub_djlx.get();
    const int order = sub_ddid.get();
    if (order <= 0 || sub_ddsubid.get() <= 0) return;
    const bool isReturn = t == docTypeCode(DocType::SalesReturn);
    if (!isReturn && !isType(t, {DocType::SalesSlip, DocType::PurchaseReceipt})) return;
    TXS_DDSUB line(db());
    line.Load(sub_ddsubid.get());
    if (!line.found()) return;
    if (isReturn) {
        line.SUB_THSL = sumOf(db(), QStringLiteral("SELECT sum(sub_wpsl) FROM dbjlsub WHERE sub_ddsubid = ? AND sub_djlx = 22"),
                              {sub_ddsubid.get()});
    } else {
        line.SUB_FHSL = sumOf(db(), QStringLiteral("SELECT sum(sub_wpsl) FROM dbjlsub WHERE sub_ddsubid = ? "
                                                   "AND (sub_djlx = 21 OR sub_djlx = 11)"),
                              {sub_ddsubid.get()});
    }
    line.Save();
    // A line is open while delivered minus returned stays below the ordered quantity.
    const int open = countWhere(QStringLiteral("XS_DDSUB"),
                                QStringLiteral("SUB_FID = ? AND coalesce(SUB_FHSL, 0) - coalesce(SUB_THSL, 0) < SUB_DDSL"),
                                {order});
    TXS_DD head(db());
    head.Load(order);
    if (head.found()) {
        const bool forced = head.wcbz.get() == TXS_DD::forcedText();
        if (forced && !lenient) Fail(forcedOrderText());
        if (!forced) {
            head.DJZT = open > 0 ? 0 : 1;
            head.wcbz = open > 0 ? QString("") : TXS_DD::completedText();
            head.Save();
        }
    }
    if (!afterDelete && !lenient && params().ReceiptWithinOrder &&
        line.SUB_FHSL.get() - line.SUB_THSL.get() > line.SUB_DDSL.get())
        Fail(overReceiptText());
}

void Tdbjlsub::refreshPostedOrder() {
    const int t = sub_djlx.get();
    const int order = sub_ddid.get();
    if (order > 0 && sub_ddsubid.get() > 0 &&
        isType(t, {DocType::SalesReturn, DocType::SalesSlip, DocType::PurchaseReceipt})) {
        TXS_DDSUB line(db());
        line.Load(sub_ddsubid.get());
        if (line.found()) {
            if (t == docTypeCode(DocType::SalesReturn))
                line.sub_sjthsl = sumOf(db(), QStringLiteral("SELECT sum(sub_wpsl) FROM dbjlsub WHERE sub_ddsubid = ? "
                                                             "AND sub_djlx = 22 AND sub_sh = 1"),
                                        {sub_ddsubid.get()});
            else
                line.sub_sjfhsl = sumOf(db(), QStringLiteral("SELECT sum(sub_wpsl) FROM dbjlsub WHERE sub_ddsubid = ? "
                                                             "AND (sub_djlx = 21 OR sub_djlx = 11) AND sub_sh = 1"),
                                        {sub_ddsubid.get()});
            line.Save();
            const int open = countWhere(
                QStringLiteral("XS_DDSUB"),
                QStringLiteral("SUB_FID = ? AND coalesce(sub_sjfhsl, 0) - coalesce(sub_sjthsl, 0) < SUB_DDSL"), {order});
            TXS_DD head(db());
            head.Load(order);
            if (head.found()) {
                head.sjdjzt = open > 0 ? 0 : 1;
                head.Save();
            }
        }
    }
    if (t == docTypeCode(DocType::PurchaseReceipt) && sub_xsddsubid.get() > 0) {
        TXS_DDSUB sales(db());
        sales.Load(sub_xsddsubid.get());
        if (sales.found()) {
            sales.sub_cgrksl = sumOf(db(), QStringLiteral("SELECT sum(sub_wpsl) FROM dbjlsub WHERE sub_sh = 1 AND sub_xsddsubid = ?"),
                                     {sub_xsddsubid.get()});
            sales.Save();
        }
    }
}

void Tdbjlsub::refreshLastPurchasePrice() {
    // jhdj is the last audited trade price (purchase receipt or sales slip) of the goods.
    const Decimal price = Decimal::fromVariant(db().scalar(
        QStringLiteral("SELECT sub_wpdj FROM dbjlsub WHERE sub_wpid = ? AND sub_sh = 1 AND (sub_djlx = 11 OR sub_djlx = 21) "
                       "ORDER BY sub_shrq DESC, autoid DESC LIMIT 1"),
        {sub_wpid.get()}));
    db().exec(QStringLiteral("UPDATE JC_KHWPZL SET jhdj = ? WHERE wpid = ?"), {price.toSql(), sub_wpid.get()});
}

void Tdbjlsub::RecomputeOrderStatus() { refreshOrder(false, true); }

void Tdbjlsub::Post(const QDate& postingDate) {
    if (sub_wpsl.get().isZero()) Fail(zeroQuantityText());
    Tdbjl& h = Header(true);
    // A line of an unaudited header stored posted was written so by a save-and-post in this
    // transaction, with its cost, sequence and balance taken then: only its effects follow.
    if (!(state() == Loaded && sub_sh.loaded() == 1)) {
        sub_sh = 1;
        sub_djbh = h.djbh.get();
        sub_shrq = postingDate.isValid() ? postingDate : TKORTOOL(db()).ServerDate();
        Save();
    }
    const int t = h.DJLX.get();
    if (isType(t, {DocType::SalesSlip, DocType::SalesReturn})) {
        TCW_JCJL j(db());
        j.CreateNew();
        j.djrq = h.DJRQ.get();
        j.zysm = h.bz.get();
        j.wpid = sub_wpid.get();
        j.dwid = h.DWID.get();
        j.fid = h.ID.get();
        j.djlx = t;
        if (t == docTypeCode(DocType::SalesSlip)) {
            j.fhsl = sub_wpsl.get();
            j.fhje = sub_wpje.get();
        } else {
            j.thsl = sub_wpsl.get();
            j.thje = sub_wpje.get();
        }
        j.Save();
    } else if (isType(t, {DocType::PurchaseReceipt, DocType::PurchaseReturn})) {
        TCW_JCJL1 j(db());
        j.CreateNew();
        j.DJRQ = h.DJRQ.get();
        j.ZYSM = h.bz.get();
        j.WPID = sub_wpid.get();
        j.dwid = h.DWID.get();
        j.fid = h.ID.get();
        j.djlx = t;
        if (t == docTypeCode(DocType::PurchaseReceipt)) {
            j.cgrksl = sub_wpsl.get();
            j.cgrkje = sub_wpje.get();
        } else {
            j.cgthsl = sub_wpsl.get();
            j.cgthje = sub_wpje.get();
        }
        j.Save();
    }
    if (isType(t, {DocType::SalesSlip, DocType::PurchaseReceipt})) {
        // Invoice lines made against the line this one was made from follow it. Without a
        // source line there is nothing to follow (0 would catch every unlinked invoice line).
        if (sub_dyautoid.get() > 0)
            db().exec(QStringLiteral("UPDATE KPSUB SET fdhsubid = ? WHERE fdhsubid = ?"), {autoid.get(), sub_dyautoid.get()});
        refreshLastPurchasePrice();
    }
    refreshPostedOrder();
}

void Tdbjlsub::CancelPost() {
    const int t = Header(true).DJLX.get();
    sub_sh = 0;
    Save();
    if (isType(t, {DocType::SalesSlip, DocType::PurchaseReceipt})) refreshLastPurchasePrice();
    refreshPostedOrder();
}

} // namespace qmx
