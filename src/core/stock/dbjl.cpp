// Stock document header record: the save checks, the number check, deleting with the lines.
#include "stock/dbjl.h"
#include "app/kortool.h"
#include "platform/tdm.h"
#include "stock/dbjlsub.h"
#include "stock/doctype.h"

namespace qmx {

QMX_REGISTER_RECORD(Tdbjl)

Tdbjl::Tdbjl(Tdm& db) : Tbase(db, "dbjl", "ID", KeyKind::Counted) {
    declareUnique("ux_dbjl_djbh", {"djbh"}, duplicateNumberText());
}

Tdbjl::~Tdbjl() = default;

int Tdbjl::signOf(int djlx) {
    switch (static_cast<DocType>(djlx)) {
    case DocType::OpeningStock:
    case DocType::PurchaseReceipt:
    case DocType::OtherReceipt:
    case DocType::SalesReturn:
    case DocType::OverageReport: return 1;
    case DocType::PurchaseReturn:
    case DocType::SalesSlip:
    case DocType::OtherIssue:
    case DocType::ProductionPlan:
    case DocType::LossReport:
    case DocType::Requisition: return -1;
    default: return 0;
    }
}

QString Tdbjl::nameOf(int djlx) {
    switch (static_cast<DocType>(djlx)) {
    case DocType::PurchaseReceipt: return QStringLiteral("采购入库单");
    case DocType::PurchaseReturn: return QStringLiteral("采购退货单");
    case DocType::OtherReceipt: return QStringLiteral("其他入库单");
    case DocType::SalesSlip: return QStringLiteral("销售出库单");
    case DocType::SalesReturn: return QStringLiteral("销售退货单");
    case DocType::OtherIssue: return QStringLiteral("其他出库单");
    case DocType::LossReport: return QStringLiteral("报损单");
    case DocType::OverageReport: return QStringLiteral("报溢单");
    case DocType::CostAdjustment: return QStringLiteral("成本调整单");
    default: return {};
    }
}

void Tdbjl::AfterLoad() {
    // The totals and discount rates are derived at audit and not read back: a later write
    // stores what the audit computes (0 until then).
    jsje.clear();
    yczkl.clear();
    zhje.clear();
    xszkl.clear();
}

void Tdbjl::CheckBeforeSave() {
    if (IsEmptyDate(DJRQ.get())) Fail(QStringLiteral("登记日期不能为空"));
    const int t = DJLX.get();
    if (t == 11 || t == 12 || t == 21 || t == 22) {
        if (DWID.get() == 0) Fail(QStringLiteral("单位编号不能为空"));
        const QVariant flag = db().scalar(QStringLiteral("SELECT dw_sfxj FROM JC_DWINFO WHERE ID = ?"), {DWID.get()});
        if (!flag.isValid()) Fail(QStringLiteral("单位名称不能为空"));
        if (flag.toString() == QStringLiteral("*")) Fail(QStringLiteral("不是下个节点,故不能新增"));
    }
    if (t != docTypeCode(DocType::OpeningStock) && sh.get() == 1) Fail(auditedText());
    const bool warehouseStored = state() == Loaded && ckid.get() == ckid.loaded();
    if (ckid.get() != 0 && !warehouseStored &&
        countWhere(QStringLiteral("JC_CKINFO"), QStringLiteral("ID = ?"), {ckid.get()}) == 0)
        Fail(Tdbjlsub::noWarehouseText());
    if (t == docTypeCode(DocType::Requisition) && wpid.get() == 0) Fail(QStringLiteral("物品编号不能为空!!!"));
    const QString name = nameOf(t);
    if (!name.isEmpty()) djmc = name;
}

void Tdbjl::CheckAfterSave() {
    // The unique index refuses a second number; the count refuses a second empty number.
    if (djbh.get().isEmpty() && countWhere(QStringLiteral("dbjl"), QStringLiteral("djbh = ?"), {djbh.get()}) > 1) Fail(duplicateNumberText());
}

std::vector<std::unique_ptr<Tdbjlsub>> Tdbjl::Lines() const {
    std::vector<std::unique_ptr<Tdbjlsub>> out;
    QSqlQuery q = db().queryPrepared(QStringLiteral("SELECT * FROM dbjlsub WHERE sub_id = ? ORDER BY sub_fg, autoid"), {ID.get()});
    while (q.next()) {
        auto line = std::make_unique<Tdbjlsub>(db(), m_params);
        line->LoadRow(q);
        out.push_back(std::move(line));
    }
    q.finish();
    return out;
}

void Tdbjl::ReserveLineSequences(int count) {
    m_reserved = {};
    const int fg = sign();
    const QDate day = DJRQ.get();
    if (count <= 0 || IsEmptyDate(day) || Tdbjlsub::sequenceKind(fg).isEmpty()) return;
    m_reserved = {fg, day, Tdbjlsub::DrawSequences(db(), fg, day, count), count};
}

qint64 Tdbjl::TakeReservedSequence(int sign, const QDate& day) {
    if (m_reserved.left <= 0 || sign != m_reserved.sign || day != m_reserved.day) return 0;
    --m_reserved.left;
    return m_reserved.next++;
}

void Tdbjl::WriteMonthMovements() { qmx::WriteMonthMovements(db(), m_months); }

void Tdbjl::DeleteLines() {
    for (auto& line : Lines()) line->Delete();
}

void Tdbjl::DeleteRow() {
    if (state() != Loaded) return;
    DeleteLines();
    Tbase::DeleteRow();
}

} // namespace qmx
