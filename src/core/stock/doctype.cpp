// The document type profile table.
#include "stock/doctype.h"
#include "platform/errors.h"

namespace qmx {

namespace {
using F = TableFamily;
using U = UnitSide;
using L = LedgerSide;
using J = Journal;
using O = OrderEffect;
// Keeps one constant table of document type profiles and answers questions about it by code, by
// enumerator or by a caller's test. Lookups go through findDocType, whose null for an unlisted
// code becomes an Error in docTypeProfile, the bare number in ledgerTypeText and 0 in docTypeSign.
// Code lists picked by docTypeCodes can be passed on to bindCodes, which turns them into SQL
// placeholders and bound values.
constexpr std::nullopt_t none = std::nullopt;

// Built on the first call and never changed, so pointers and references to its rows stay valid.
// The rows are positional and follow the field order of DocTypeProfile: a row that sets lineCost
// must also spell out keepsVirtualStock before it. Rows stand in ascending code order, which
// docTypeCodes passes on, so a new type goes in at its code's place.
const QList<DocTypeProfile>& table() {
    static const QList<DocTypeProfile> t = {
        {DocType::OpeningStock, F::Stock, "期初库存", "", 1, U::None, L::None, J::None, O::None, "", Level::OpeningStock, false},
        {DocType::SalesOrder, F::Order, "销售订单", "", 0, U::Customer, L::None, J::None, O::None, "xsdd", Level::SalesOrders, true},
        {DocType::PurchaseOrder, F::Order, "采购订单", "", 0, U::Supplier, L::None, J::None, O::None, "cgdd", Level::PurchaseOrders, true},
        {DocType::Quotation, F::Quotation, "报价单", "", 0, U::Customer, L::None, J::None, O::None, "ck_pjd", none, false},
        {DocType::PurchaseReceipt, F::Stock, "采购入库单", "入库单", 1, U::Supplier, L::JSJE, J::Purchase, O::Receives, "ck_rkd",
         Level::PurchaseReceipts, true, true},
        {DocType::PurchaseReturn, F::Stock, "采购退货单", "采购退货单", -1, U::Supplier, L::ZJJE, J::Purchase, O::None, "ck_cgthd",
         Level::PurchaseReturns, true, false, LineCost::Taken},
        {DocType::OtherReceipt, F::Stock, "其他入库单", "其他入库单", 1, U::None, L::None, J::None, O::None, "ck_qtrkd",
         Level::OtherReceipts, true, true, LineCost::Valued},
        {DocType::SalesSlip, F::Stock, "销售出库单", "销售单", -1, U::Customer, L::ZJJE, J::Sales, O::Delivers, "ck_xsd",
         Level::SalesSlips, true, false, LineCost::Taken},
        {DocType::SalesReturn, F::Stock, "销售退货单", "销售退货单", 1, U::Customer, L::JSJE, J::Sales, O::Returns, "ck_xsthd",
         Level::SalesReturns, true, false, LineCost::Taken},
        {DocType::OtherIssue, F::Stock, "其他出库单", "其他出库单", -1, U::None, L::None, J::None, O::None, "ck_qtckd",
         Level::OtherIssues, true, true, LineCost::Valued},
        {DocType::CustomerReceipt, F::Payment, "收款单", "", 0, U::Customer, L::None, J::None, O::None, "SKD", none, true},
        {DocType::SupplierPayment, F::Payment, "付款单", "", 0, U::Supplier, L::None, J::None, O::None, "FKD", none, true},
        {DocType::Transfer, F::Transfer, "提现或转账", "", 0, U::None, L::None, J::None, O::None, "TX", none, true},
        {DocType::ProductionPlan, F::Stock, "生产计划单", "", -1, U::None, L::None, J::None, O::None, "", none, false},
        {DocType::LossReport, F::Stock, "报损单", "报损单", -1, U::None, L::None, J::None, O::None, "PSD", Level::LossReports, true, false, LineCost::Taken},
        {DocType::OverageReport, F::Stock, "报溢单", "报溢单", 1, U::None, L::None, J::None, O::None, "PYD", Level::OverageReports,
         true, false, LineCost::Taken},
        {DocType::CostAdjustment, F::Stock, "成本调整单", "", 0, U::None, L::None, J::None, O::None, "", none, false},
        {DocType::TransferOut, F::AccountEntry, "转出", "", 0, U::None, L::None, J::None, O::None, "", none, true},
        {DocType::TransferIn, F::AccountEntry, "转入", "", 0, U::None, L::None, J::None, O::None, "", none, true},
        {DocType::Requisition, F::Stock, "生产领料单", "", -1, U::None, L::None, J::None, O::None, "", Level::Requisitions, true},
    };
    return t;
}
} // namespace

QString DocTypeProfile::unitType() const {
    switch (unitSide) {
    case UnitSide::Customer: return QStringLiteral("K");
    case UnitSide::Supplier: return QStringLiteral("G");
    case UnitSide::None: break;
    }
    return {};
}

// A return books on the other side from its slip: code 21 gives ZJJE, code 22 JSJE. Test for the
// empty result before putting the name into SQL.
QString DocTypeProfile::ledgerColumn() const {
    switch (ledgerSide) {
    case LedgerSide::ZJJE: return QStringLiteral("ZJJE");
    case LedgerSide::JSJE: return QStringLiteral("JSJE");
    case LedgerSide::None: break;
    }
    return {};
}

const QList<DocTypeProfile>& docTypeProfiles() { return table(); }

const DocTypeProfile* findDocType(int code) {
    for (const DocTypeProfile& p : table())
        if (p.code() == code) return &p;
    return nullptr;
}

// A DocType cast from a stored number may have no row; that ends in an Error carrying the code, so
// the reference returned is always a real row.
const DocTypeProfile& docTypeProfile(DocType t) {
    const DocTypeProfile* p = findDocType(docTypeCode(t));
    if (!p) throw Error(QStringLiteral("单据类型 %1 没有定义").arg(docTypeCode(t)));
    return *p;
}

// Keeps table order: a test for sign > 0 gives 0, 11, 13, 22, 62.
QList<int> docTypeCodes(const std::function<bool(const DocTypeProfile&)>& test) {
    QList<int> out;
    for (const DocTypeProfile& p : table())
        if (test(p)) out << p.code();
    return out;
}

// Values go to the end of params, so call this when the statement's earlier placeholders are
// already bound. Codes 11 and 13 give "?, ?, ", and chopping the last two characters leaves "?,
// ?".
QString bindCodes(const QList<int>& codes, QVariantList& params) {
    // An empty "IN ()" is not portable SQL. A NOT IN over this NULL is never true either, so it
    // selects no rows.
    if (codes.isEmpty()) return QStringLiteral("NULL");
    for (int c : codes) params << c;
    return QStringLiteral("?, ").repeated(codes.size()).chopped(2);
}

QString ledgerTypeText(int code) {
    const DocTypeProfile* p = findDocType(code);
    // An empty caption counts like an unknown code: 0 gives "0" although opening stock has a
    // profile.
    if (!p || !*p->ledgerCaption) return QString::number(code);
    return QString::fromUtf8(p->ledgerCaption);
}

int docTypeSign(int code) {
    const DocTypeProfile* p = findDocType(code);
    return p ? p->sign : 0;
}

} // namespace qmx
