// Small reference tables: each delete is one transaction around one record; the value list's save.
#include "masterdata/refdata.h"
#include "masterdata/jc_bb.h"
#include "masterdata/jc_bminfo.h"
#include "masterdata/jc_ckinfo.h"
#include "masterdata/jc_qtcrlx.h"
#include "masterdata/jc_qtlx.h"
#include "platform/dialect.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/saverecord.h"
#include <algorithm>

namespace qmx {

// --- warehouses ---

bool deleteWarehouse(Tdm& db, int id) { return deleteStoredRecord<TJC_CKINFO>(db, id); }

ListQuery warehouseListQuery() {
    return {QStringLiteral("SELECT ID, CK_NO, CK_MC, CK_BZ, ck_jsf, ck_lx FROM JC_CKINFO ORDER BY ID"), {}};
}

// Without the restriction operatorKey plays no part. With it, an operator who has no grant rows
// gets an empty list, not the full one. Both statements select the same columns in the same order,
// so a caller can read either result alike.
ListQuery warehousesVisibleTo(int operatorKey, bool restricted) {
    if (!restricted) return warehouseListQuery();
    return {QStringLiteral("SELECT ID, CK_NO, CK_MC, CK_BZ, ck_jsf, ck_lx FROM JC_CKINFO WHERE ID IN "
                           "(SELECT kzid FROM SYS_JBXXSQ WHERE LX = ? AND RYID = ?) ORDER BY ID"),
            {QStringLiteral("仓库"), operatorKey}};
}

// --- departments ---

bool deleteDepartment(Tdm& db, int id) { return deleteStoredRecord<TJC_BMINFO>(db, id); }

ListQuery departmentListQuery() { return {QStringLiteral("SELECT ID, bh, mc FROM JC_BMINFO ORDER BY ID"), {}}; }

// --- in/out reasons ---

QString reasonDirectionCode(ReasonDirection d) {
    return d == ReasonDirection::Receipt ? QStringLiteral("R") : QStringLiteral("C");
}

QString reasonDirectionText(const QString& code) {
    if (code == QLatin1String("R")) return QStringLiteral("入库");
    if (code == QLatin1String("C")) return QStringLiteral("出库");
    return {};
}

bool deleteReason(Tdm& db, int id) { return deleteStoredRecord<TJC_QTCRLX>(db, id); }

ListQuery reasonListQuery() {
    // The CASE repeats the mapping of reasonDirectionText() inside the statement, so the two have
    // to change together. A NULL or unknown djlb falls to ELSE and gives an empty text.
    return {QStringLiteral("SELECT id, crlx, djlb, CASE djlb WHEN 'R' THEN '入库' WHEN 'C' THEN '出库' ELSE '' END "
                           "AS djlbmc FROM JC_QTCRLX ORDER BY id"),
            {}};
}

// --- currencies ---

bool deleteCurrency(Tdm& db, int id) { return deleteStoredRecord<TJC_BB>(db, id); }

ListQuery currencyListQuery() { return {QStringLiteral("SELECT ID, BBFH, BBMC, hl FROM JC_BB ORDER BY ID"), {}}; }

// --- value lists ---

QString defaultValueKind() { return QStringLiteral("计量单位"); }

QStringList valueListKinds(Tdm& db) {
    QStringList kinds{defaultValueKind(), QStringLiteral("区域"), QStringLiteral("采购员"),
                      QStringLiteral("物料类别")};
    QStringList others;
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT ZDLX FROM JC_QTLX WHERE ZDLX IS NOT NULL"));
    while (q.next()) {
        const QString k = q.value(0).toString();
        // DISTINCT has already removed repeats among the stored kinds, so only blanks and the four
        // fixed kinds are skipped here. With "区域" and "收付账户" stored, others receives just "收付账户"
        // and the result has five entries.
        if (!k.isEmpty() && !kinds.contains(k)) others << k;
    }
    // Only the additional kinds are sorted, which leaves the fixed four in their set order at the
    // front. QString's own comparison goes by character code, not by the rules of a locale.
    std::sort(others.begin(), others.end());
    return kinds + others;
}

void saveValue(Tdm& db, TJC_QTLX& r) {
    // The kind has to be set before saveRecord, because the record's CheckAfterSave compares ZDLX
    // to decide whether an account is mirrored. A loaded value with an empty kind is left as it
    // is.
    if (r.state() == Tbase::New && r.ZDLX.get().isEmpty()) r.ZDLX = defaultValueKind();
    saveRecord(db, r);
}

bool deleteValue(Tdm& db, int id) { return deleteStoredRecord<TJC_QTLX>(db, id); }

ListQuery valueListQuery(const QString& kind) {
    return {QStringLiteral("SELECT ID, ZDLX, SVALUE FROM JC_QTLX WHERE ZDLX = ? ORDER BY ID"), {kind}};
}

ListQuery valueSearchQuery(const Dialect& dialect, const QString& kind, const QString& text) {
    // An operator cannot be a bound parameter, so the dialect's goes in through %1, while the text
    // and the kind are bound in that order. The C++ literal '\\' reaches the database as one
    // backslash, which must stay the escape character that likeContains() uses.
    return {QStringLiteral("SELECT ID, ZDLX, SVALUE FROM JC_QTLX WHERE SVALUE %1 ? ESCAPE '\\' AND ZDLX = ? "
                           "ORDER BY ID")
                .arg(dialect.ilike()),
            {likeContains(text), kind}};
}

} // namespace qmx
