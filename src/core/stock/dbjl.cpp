// Stock document header record: the save checks, the number check, deleting with the lines.
#include "stock/dbjl.h"
#include "accounts/cw_jcjl.h"
#include "app/dblink.h"
#include "app/kortool.h"
#include "platform/tdm.h"
#include "stock/dbjlsub.h"
#include "stock/doctype.h"

namespace qmx {

// Validates a stock document's header around its save and holds what its lines share while they
// are saved and posted. A flow first reserves sequence numbers, then starts gathering, which reads
// the balances as of the first reserved number. Lines sharing this header then take their numbers
// and add stock movements, journal rows and goods to the buffer, and WriteGathered stores it.
// Without gathering, journal rows and trade prices are written at once.
QMX_REGISTER_RECORD(Tdbjl)

// What a document's postings write, gathered until WriteGathered.
struct Tdbjl::Gathered {
    GatheredStock stock;
    std::vector<std::unique_ptr<TCW_JCJL>> sales;
    std::vector<std::unique_ptr<TCW_JCJL1>> purchase;
    QList<int> tradeGoods;
};

Tdbjl::Tdbjl(Tdm& db) : Tbase(db, "dbjl", "ID", KeyKind::Counted) {
    declareUnique("ux_dbjl_djbh", {"djbh"}, duplicateNumberText());
}

Tdbjl::~Tdbjl() = default;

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
    const DocTypeProfile* type = findDocType(t);
    if (type && type->unitSide != UnitSide::None && type->family == TableFamily::Stock) {
        if (DWID.get() == 0) Fail(QStringLiteral("单位编号不能为空"));
        const QVariant flag = db().scalar(QStringLiteral("SELECT dw_sfxj FROM JC_DWINFO WHERE ID = ?"), {DWID.get()});
        if (!flag.isValid()) Fail(QStringLiteral("单位名称不能为空"));
        if (flag.toString() == QStringLiteral("*")) Fail(QStringLiteral("不是下个节点,故不能新增"));
    }
    // Opening stock may be saved with sh at 1; for other types that value refuses the save.
    if (t != docTypeCode(DocType::OpeningStock) && sh.get() == 1) Fail(auditedText());
    // A warehouse unchanged since loading is not looked up again. Warehouse 0 passes here, but an
    // audited line without one is refused in Tdbjlsub.
    const bool warehouseStored = state() == Loaded && ckid.get() == ckid.loaded();
    if (ckid.get() != 0 && !warehouseStored &&
        countWhere(QStringLiteral("JC_CKINFO"), QStringLiteral("ID = ?"), {ckid.get()}) == 0)
        Fail(Tdbjlsub::noWarehouseText());
    if (t == docTypeCode(DocType::Requisition) && wpid.get() == 0) Fail(QStringLiteral("物品编号不能为空!!!"));
    if (type && type->family == TableFamily::Stock) djmc = type->caption();
}

// The count runs after the write and includes this row, so only a result above 1 means another
// document.
void Tdbjl::CheckAfterSave() {
    // The unique index refuses a second number; the count refuses a second empty number.
    if (djbh.get().isEmpty() && countWhere(QStringLiteral("dbjl"), QStringLiteral("djbh = ?"), {djbh.get()}) > 1) Fail(duplicateNumberText());
}

// Lines take m_params as it stands now, so setParams must come first: deleting or saving a line
// without parameters throws.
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
    // Numbers left from an earlier reservation are dropped, even when the call then returns early.
    m_reserved = {};
    const int fg = sign();
    const QDate day = DJRQ.get();
    if (count <= 0 || IsEmptyDate(day) || Tdbjlsub::sequenceKind(fg).isEmpty()) return;
    m_reserved = {fg, day, Tdbjlsub::DrawSequences(db(), fg, day, count), count};
}

qint64 Tdbjl::TakeReservedSequence(int sign, const QDate& day) {
    // With next ending in 2000005 and left at 3, calls return 2000005, 2000006 and 2000007, then
    // 0, which tells the line to draw its own number.
    if (m_reserved.left <= 0 || sign != m_reserved.sign || day != m_reserved.day) return 0;
    --m_reserved.left;
    return m_reserved.next++;
}

void Tdbjl::GatherPostings(const QList<std::pair<int, int>>& stock) {
    if (m_gathered) return;
    m_gathered = std::make_unique<Gathered>();
    const bool costs = m_params && m_params->CostMethod == cost_method::movingAverage;
    ReadGatheredStock(db(), m_gathered->stock, stock, m_reserved.left > 0 ? m_reserved.next : 0, costs);
}

GatheredStock* Tdbjl::gatheredStock() { return m_gathered ? &m_gathered->stock : nullptr; }

void Tdbjl::PostJournalRow(std::unique_ptr<TCW_JCJL> row) {
    if (m_gathered) m_gathered->sales.push_back(std::move(row));
    else row->Save();
}

void Tdbjl::PostJournalRow(std::unique_ptr<TCW_JCJL1> row) {
    if (m_gathered) m_gathered->purchase.push_back(std::move(row));
    else row->Save();
}

void Tdbjl::PostTradePrice(int goods) {
    if (!m_gathered) Tdbjlsub::RefreshLastTradePrices(db(), {goods});
    else if (!m_gathered->tradeGoods.contains(goods)) m_gathered->tradeGoods << goods;
}

void Tdbjl::WriteGathered() {
    if (!m_gathered) return;
    // Emptying the member first ends gathering, so a second call does nothing and later postings
    // write directly. If a write below throws, the gathered data is lost.
    const std::unique_ptr<Gathered> g = std::move(m_gathered);
    WriteGatheredStock(db(), g->stock);
    SaveJournalRows(g->sales);
    SaveJournalRows(g->purchase);
    Tdbjlsub::RefreshLastTradePrices(db(), g->tradeGoods);
}

void Tdbjl::DeleteLines() {
    // Deleting an audited line also reverses its stock movement, and a receipt can be refused here
    // if stock would turn negative.
    for (auto& line : Lines()) line->Delete();
}

void Tdbjl::DeleteRow() {
    if (state() != Loaded) return;
    // A refused line stops the deletion before the header row goes; undoing lines already deleted
    // depends on the caller's transaction.
    DeleteLines();
    Tbase::DeleteRow();
}

} // namespace qmx
