// Business history and drafts: the statements over dbjl, sfd and QL_TXZZ and the guarded flows.
#include "app/documentoverview.h"
#include "app/kortool.h"
#include "app/rights.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include "stock/doctype.h"
#include "stock/stockdocument.h"
#include <map>

namespace qmx {

namespace {

using T = DocType;

// The names the history shows where they differ from the document's own name.
const std::map<int, QString>& historyNames() {
    // Built on the first call and kept for the process. Lookup is by code, so the order of the
    // entries has no effect. A type left out here is not an error: typeName falls back to the
    // document's own caption.
    static const std::map<int, QString> m{
        {docTypeCode(T::PurchaseReceipt), QStringLiteral("采购入库单")}, {docTypeCode(T::SalesSlip), QStringLiteral("销售单")},
        {docTypeCode(T::CustomerReceipt), QStringLiteral("收款单")},     {docTypeCode(T::SupplierPayment), QStringLiteral("付款单")},
        {docTypeCode(T::SalesReturn), QStringLiteral("销售退货单")},     {docTypeCode(T::PurchaseReturn), QStringLiteral("采购退货单")},
        {docTypeCode(T::LossReport), QStringLiteral("报损单")},          {docTypeCode(T::OverageReport), QStringLiteral("报溢单")},
        {docTypeCode(T::OtherIssue), QStringLiteral("其他出库单")},      {docTypeCode(T::OtherReceipt), QStringLiteral("其他入库单")},
        {docTypeCode(T::Transfer), QStringLiteral("提现或转账")},
    };
    return m;
}

// Differs from the history names on purpose: the same purchase receipt is "入库单" here and "采购入库单"
// there, and production plans and requisitions have an entry only here. A change to one map does
// not carry over to the other.
const std::map<int, QString>& draftNames() {
    static const std::map<int, QString> m{
        {docTypeCode(T::PurchaseReceipt), QStringLiteral("入库单")},     {docTypeCode(T::SalesSlip), QStringLiteral("销售单")},
        {docTypeCode(T::CustomerReceipt), QStringLiteral("收款单")},     {docTypeCode(T::SupplierPayment), QStringLiteral("付款单")},
        {docTypeCode(T::SalesReturn), QStringLiteral("销售退货单")},     {docTypeCode(T::PurchaseReturn), QStringLiteral("采购退货单")},
        {docTypeCode(T::ProductionPlan), QStringLiteral("生产计划单")},  {docTypeCode(T::Transfer), QStringLiteral("提现或转账")},
        {docTypeCode(T::OverageReport), QStringLiteral("报溢单")},       {docTypeCode(T::LossReport), QStringLiteral("报损单")},
        {docTypeCode(T::OtherReceipt), QStringLiteral("其他入库单")},    {docTypeCode(T::OtherIssue), QStringLiteral("其他出库单")},
        {docTypeCode(T::Requisition), QStringLiteral("生产领料单")},
    };
    return m;
}

// Tries the list's own name first, then the caption of the registered type, then the bare digits
// of the code, so a row with an unregistered code still shows something.
QString typeName(const std::map<int, QString>& names, int djlx) {
    if (auto it = names.find(djlx); it != names.end()) return it->second;
    if (const DocTypeProfile* p = findDocType(djlx)) return p->caption();
    return QString::number(djlx);
}

using Namer = QString (*)(int);

// The type name as an SQL expression over the code column, the names bound: every type of the
// family gets its name, any other code shows itself.
QString nameCase(const QString& column, TableFamily family, Namer name, QVariantList& params) {
    // The column goes into the SQL as text, so callers must pass a fixed column expression and
    // never typed input. One value is appended to params per WHEN, in the same order, so the
    // caller has to bind them where this expression stands in its statement.
    QString sql = QStringLiteral("CASE %1").arg(column);
    for (const DocTypeProfile& p : docTypeProfiles()) {
        if (p.family != family) continue;
        sql += QStringLiteral(" WHEN %1 THEN CAST(? AS VARCHAR(50))").arg(p.code());
        params << name(p.code());
    }
    // The fallback is cast to the same character type as the names, so that all branches of the
    // CASE agree on one type.
    return sql + QStringLiteral(" ELSE CAST(%1 AS VARCHAR(50)) END").arg(column);
}

// The three parts of both lists; `where` holds the conditions each part adds (after its own
// audit state), with their values.
struct Part {
    QString sql;
    QVariantList params;
};

// sh selects the audit state: the history passes 1, the drafts 0. nameCase fills p.params while
// the type expression is built, before the statement itself exists.
Part stockPart(int sh, Namer name, const QString& where, const QVariantList& whereParams) {
    Part p;
    // An other receipt or issue is named by its in/out type when it has one.
    const QString typeExpr = QStringLiteral("coalesce(nullif(c.crlx, ''), %1)")
                                 .arg(nameCase(QStringLiteral("a.DJLX"), TableFamily::Stock, name, p.params));
    // The parts are joined with UNION ALL, so a column added, removed or moved here needs the same
    // change in paymentPart and transferPart. The letter before the ID keeps rowkey unique: key 12
    // may exist in several tables and becomes S12, P12 or T12.
    p.sql = QStringLiteral("SELECT 'S' || a.ID AS rowkey, a.ID AS id, a.DJLX AS djlx, a.DWID AS dwid, a.DJRQ AS djrq, "
                           "a.sh AS sh, a.djbh AS djbh, a.bz AS bz, b.dw_no AS dw_no, b.dw_mc AS dw_mc, "
                           "coalesce(a.shzt, 0) AS shzt, %1 AS lxmc, coalesce(a.chk, 0) AS chk "
                           "FROM dbjl a LEFT JOIN JC_DWINFO b ON b.ID = a.DWID LEFT JOIN JC_QTCRLX c ON c.id = a.crlx "
                           "WHERE a.sh = ?%2")
                .arg(typeExpr, where);
    // Values are bound by position: the type names are already in the list because their
    // placeholders stand in the SELECT, then comes sh, then the values of the added conditions.
    p.params << sh << whereParams;
    return p;
}

// Same shape as stockPart, with a constant 0 for shzt, and the type name comes straight from the
// code, without the in/out type look-up.
Part paymentPart(int sh, Namer name, const QString& where, const QVariantList& whereParams) {
    Part p;
    const QString typeExpr = nameCase(QStringLiteral("a.DJLX"), TableFamily::Payment, name, p.params);
    p.sql = QStringLiteral("SELECT 'P' || a.ID AS rowkey, a.ID AS id, a.DJLX AS djlx, a.DWID AS dwid, a.DJRQ AS djrq, "
                           "a.SH AS sh, a.DJBH AS djbh, a.BZ AS bz, b.dw_no AS dw_no, b.dw_mc AS dw_mc, "
                           "0 AS shzt, %1 AS lxmc, coalesce(a.chk, 0) AS chk "
                           "FROM sfd a LEFT JOIN JC_DWINFO b ON b.ID = a.DWID WHERE a.SH = ?%2")
                .arg(typeExpr, where);
    p.params << sh << whereParams;
    return p;
}

// The type code is written as a constant, and the unit columns are filled with 0 and empty texts.
// Conditions passed in may therefore use only alias a: there is no b to refer to here.
Part transferPart(int sh, Namer name, const QString& where, const QVariantList& whereParams) {
    Part p;
    p.sql = QStringLiteral("SELECT 'T' || a.ID AS rowkey, a.ID AS id, %1 AS djlx, 0 AS dwid, a.DJRQ AS djrq, "
                           "a.SH AS sh, a.DJBH AS djbh, a.BZ AS bz, '' AS dw_no, '' AS dw_mc, "
                           "0 AS shzt, CAST(? AS VARCHAR(50)) AS lxmc, coalesce(a.chk, 0) AS chk "
                           "FROM QL_TXZZ a WHERE a.SH = ?%2")
                .arg(docTypeCode(T::Transfer))
                .arg(where);
    // The name comes before sh because its placeholder stands in the SELECT list, ahead of the
    // WHERE.
    p.params << name(docTypeCode(T::Transfer)) << sh << whereParams;
    return p;
}

// Statements and values are gathered in the same loop, so the placeholders of the second part
// follow those of the first. The ORDER BY sorts the whole union by its output columns. At least
// one part is required, otherwise only the ORDER BY would be left.
ListQuery unionOf(const QList<Part>& parts) {
    ListQuery q;
    QStringList sql;
    for (const Part& p : parts) {
        sql << p.sql;
        q.params << p.params;
    }
    q.sql = sql.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY djrq, djlx, id");
    return q;
}

// False for an unregistered code as well, which HistoryQuery then looks for among the stock
// documents.
bool isPaymentType(int djlx) {
    const DocTypeProfile* p = findDocType(djlx);
    return p && p->family == TableFamily::Payment;
}

} // namespace

const QList<std::pair<int, QString>>& HistoryTypeChoices() {
    // The number inside each text is only for display; the filter works with the code beside it.
    // The 0 of the first entry is the value HistoryQuery takes as no type restriction.
    static const QList<std::pair<int, QString>> choices = [] {
        QList<std::pair<int, QString>> out{{0, QStringLiteral("全部")}};
        const QList<std::pair<T, QString>> entries{
            {T::PurchaseReceipt, QStringLiteral("11.入库单")}, {T::SalesSlip, QStringLiteral("21.销售单")},
            {T::CustomerReceipt, QStringLiteral("31.收款单")}, {T::SupplierPayment, QStringLiteral("32.付款单")},
            {T::SalesReturn, QStringLiteral("22.销售退货单")}, {T::PurchaseReturn, QStringLiteral("12.采购退货单")},
            {T::LossReport, QStringLiteral("61.报损单")},       {T::OverageReport, QStringLiteral("62.报溢单")},
            {T::OtherIssue, QStringLiteral("23.其他出库单")},   {T::OtherReceipt, QStringLiteral("13:其他入库单")},
            {T::Transfer, QStringLiteral("33.提现或转账")},
        };
        for (const auto& [t, text] : entries) out.append({docTypeCode(t), text});
        return out;
    }();
    return choices;
}

QString HistoryTypeName(int djlx) { return typeName(historyNames(), djlx); }
QString DraftTypeName(int djlx) { return typeName(draftNames(), djlx); }

// Conditions grow in layers: common suits every table, unit adds those needing alias b or DJLX,
// stock adds the received state. Each text travels with its own value list. For type 21 and a unit
// name only the stock part is read, binding the type names, 1, from, to, the name pattern and 21.
ListQuery HistoryQuery(const Session& s, const HistoryFilter& f) {
    // Conditions of every part: the period and the ticked rows.
    QString common = QStringLiteral(" AND a.DJRQ >= ? AND a.DJRQ <= ?");
    QVariantList commonParams{DateParam(f.from), DateParam(f.to)};
    if (f.tickedOnly) common += QStringLiteral(" AND a.chk = 1");
    // The parts with a unit: its name and the type.
    QString unit = common;
    QVariantList unitParams = commonParams;
    if (!f.unitName.trimmed().isEmpty()) {
        // The unit is left-joined, so its name is NULL when no unit matches; coalesce turns that
        // into an empty text before the comparison.
        unit += QStringLiteral(" AND coalesce(b.dw_mc, '') %1 ? ESCAPE '\\'").arg(s.db.dialect().ilike());
        unitParams << likeContains(f.unitName.trimmed());
    }
    if (f.type != 0) {
        unit += QStringLiteral(" AND a.DJLX = ?");
        unitParams << f.type;
    }
    QString stock = unit;
    // A NULL shzt counts as not received, so such documents stay listed.
    if (!f.includeReceived) stock += QStringLiteral(" AND coalesce(a.shzt, 0) <> 1");

    QList<Part> parts;
    const bool all = f.type == 0;
    // Any code that is neither a payment nor a transfer is sought in dbjl, where the DJLX
    // condition narrows it.
    if (all || (!isPaymentType(f.type) && f.type != docTypeCode(T::Transfer)))
        parts << stockPart(1, HistoryTypeName, stock, unitParams);
    if (all || isPaymentType(f.type)) parts << paymentPart(1, HistoryTypeName, unit, unitParams);
    // A transfer has no unit: a unit name leaves transfers out.
    if ((all || f.type == docTypeCode(T::Transfer)) && f.unitName.trimmed().isEmpty())
        parts << transferPart(1, HistoryTypeName, common, commonParams);
    // Reached when the type is transfer and a unit name is given. The false condition returns no
    // rows but keeps the columns the window expects.
    if (parts.isEmpty()) parts << stockPart(1, HistoryTypeName, QStringLiteral(" AND 1 = 0"), {});
    return unionOf(parts);
}

ListQuery DraftsQuery() {
    return unionOf({stockPart(0, DraftTypeName, {}, {}), paymentPart(0, DraftTypeName, {}, {}),
                    transferPart(0, DraftTypeName, {}, {})});
}

QString ListedActionText(ListedAction a) {
    switch (a) {
    case ListedAction::Audit: return QStringLiteral("审核");
    case ListedAction::CancelAudit: return QStringLiteral("反审");
    case ListedAction::Delete: return QStringLiteral("删除");
    }
    return {};
}

// The order of the checks decides the message: an unsupported type is reported before a missing
// right.
QString ListedActionRefusal(const Session& s, ListedAction a, int djlx) {
    const DocTypeProfile* p = findDocType(djlx);
    if (p && (p->family == TableFamily::Payment || p->family == TableFamily::Transfer)) return overview_text::notYet;
    static const QList<T> posting{T::PurchaseReceipt, T::PurchaseReturn, T::OtherReceipt, T::SalesSlip,
                                  T::SalesReturn,     T::OtherIssue,     T::LossReport,   T::OverageReport};
    // False when the code is unregistered, so past the next check p is not null. A type added to
    // the list must also have a level set, because it is dereferenced below.
    const bool handled = p && (posting.contains(p->type) || (a == ListedAction::Delete && p->type == T::Requisition));
    if (!handled) {
        // Cancel-audit starts from the audited list and the other actions from the drafts, so the
        // refusal uses the name the operator sees there.
        const QString name = a == ListedAction::CancelAudit ? HistoryTypeName(djlx) : DraftTypeName(djlx);
        return overview_text::notHandled.arg(name, ListedActionText(a));
    }
    // Levels are 0 for none, 1 for view, 2 for modify. With history level 1 and the type's level 2
    // an operator may cancel an audit but not delete; an audit does not depend on the history
    // level.
    const int history = s.level(Level::History);
    if ((a == ListedAction::CancelAudit && history < 1) || (a == ListedAction::Delete && history < 2) ||
        s.level(*p->level) < 2)
        return NoRightText();
    return {};
}

void RunListedAction(const Session& s, ListedAction a, int djlx, int id) {
    // Checked again here, whatever the window has already asked. It also stops payments and
    // transfers, so the id below can only mean a key of dbjl.
    const QString refusal = ListedActionRefusal(s, a, djlx);
    if (!refusal.isEmpty()) Fail(refusal);
    // The stored type decides, whatever the list was showing.
    const QVariant stored = s.db.scalar(QStringLiteral("SELECT DJLX FROM dbjl WHERE ID = ?"), {id});
    // The rights were checked for djlx, so a document stored under another type must not go
    // through on them.
    if (!stored.isValid() || stored.toInt() != djlx) Fail(stock_text::gone);
    switch (a) {
    case ListedAction::Audit: AuditStockDocument(s, id); break;
    case ListedAction::CancelAudit: CancelAuditStockDocument(s, id); break;
    case ListedAction::Delete:
        // False here means the document was no longer there to delete, for instance because it
        // went after the look-up above.
        if (!DeleteStockDocument(s, id)) Fail(stock_text::gone);
        break;
    }
}

} // namespace qmx
