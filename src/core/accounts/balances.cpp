// Balance sums over the ledgers.
#include "accounts/balances.h"
#include "platform/tdm.h"
#include "stock/doctype.h"

namespace qmx {

namespace {
// "ZJJE - JSJE" for a customer, "JSJE - ZJJE" for any other unit.
QString sideOf(Tdm& db, int unit) {
    const QString type = db.scalar(QStringLiteral("SELECT dw_lx FROM JC_DWINFO WHERE ID = ?"), {unit}).toString();
    // A unit that does not exist reads as an empty type and so takes the second form.
    return type == QStringLiteral("K") ? QStringLiteral("ZJJE - JSJE") : QStringLiteral("JSJE - ZJJE");
}
} // namespace

Decimal UnitBalance(Tdm& db, int unit) {
    return Decimal::fromVariant(db.scalar(
        QStringLiteral("SELECT coalesce(sum(%1), 0) FROM ZW_ZWJL WHERE DWID = ?").arg(sideOf(db, unit)), {unit}));
}

Decimal BalanceBeforeDocument(Tdm& db, int unit, int documentKey) {
    // The smallest key wins when several entries match. Receipts, payments and openings are
    // excluded by type because their DJID may equal this document's key.
    const QVariant entry = db.scalar(QStringLiteral("SELECT AUTOID FROM ZW_ZWJL WHERE DJLX <> ? AND DJLX <> ? AND DJLX <> ? "
                                                    "AND DJID = ? AND DWID = ? ORDER BY AUTOID LIMIT 1"),
                                     {docTypeCode(DocType::CustomerReceipt), docTypeCode(DocType::SupplierPayment),
                                      docTypeCode(DocType::OpeningStock), documentKey, unit});
    if (!entry.isValid()) return 0;
    const QString side = sideOf(db, unit);
    // For a customer with an opening of 100, an earlier entry of ZJJE 30 and this document's entry
    // at key 9, this sum gives 30 and the result is 130.
    const Decimal before = Decimal::fromVariant(db.scalar(
        QStringLiteral("SELECT coalesce(sum(%1), 0) FROM ZW_ZWJL WHERE AUTOID < ? AND DWID = ? AND DJID <> 0").arg(side),
        {entry, unit}));
    // Openings are added whatever their key, so one entered after the document still counts. The
    // sum above must skip them through DJID 0, or they would count twice.
    const Decimal opening = Decimal::fromVariant(db.scalar(
        QStringLiteral("SELECT coalesce(sum(%1), 0) FROM ZW_ZWJL WHERE DJLX = ? AND DWID = ?").arg(side),
        {docTypeCode(DocType::OpeningStock), unit}));
    return before + opening;
}

Decimal AccountBalance(Tdm& db, int account) {
    return Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT coalesce(sum(zjje - jsje), 0) FROM ZW_ZKJL WHERE zkid = ?"), {account}));
}

} // namespace qmx
