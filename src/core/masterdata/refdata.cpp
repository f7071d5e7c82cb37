// Small reference tables: each save or delete is one transaction around one record.
#include "masterdata/refdata.h"
#include "masterdata/jc_bb.h"
#include "masterdata/jc_bminfo.h"
#include "masterdata/jc_ckinfo.h"
#include "masterdata/jc_qtcrlx.h"
#include "masterdata/jc_qtlx.h"
#include "platform/dialect.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include <algorithm>

namespace qmx {

namespace {

// New record: copy the values, save, commit; returns the allocated key.
template <typename R, typename Copy>
int addRecord(Tdm& db, Copy copy) {
    Transaction tx(db);
    R r(db);
    r.CreateNew();
    copy(r);
    r.Save();
    tx.commit();
    return static_cast<int>(r.key());
}

// Stored record: load, copy the values, save, commit. A row that has gone is left alone.
template <typename R, typename Copy>
bool editRecord(Tdm& db, int id, Copy copy) {
    Transaction tx(db);
    R r(db);
    r.Load(id);
    if (!r.found()) { tx.commit(); return false; } // nothing written; keeps a caller's transaction usable
    copy(r);
    r.Save();
    tx.commit();
    return true;
}

template <typename R>
bool deleteRecord(Tdm& db, int id) {
    Transaction tx(db);
    R r(db);
    r.Load(id);
    if (!r.found()) { tx.commit(); return false; } // nothing written; keeps a caller's transaction usable
    r.Delete();
    tx.commit();
    return true;
}

void copyWarehouse(TJC_CKINFO& r, const WarehouseValues& v) {
    r.CK_NO = v.CK_NO;
    r.CK_MC = v.CK_MC;
    r.CK_BZ = v.CK_BZ;
    r.ck_jsf = v.ck_jsf;
}

void copyDepartment(TJC_BMINFO& r, const DepartmentValues& v) {
    r.bh = v.bh;
    r.mc = v.mc;
}

void copyReason(TJC_QTCRLX& r, const ReasonValues& v) {
    r.crlx = v.crlx;
    r.djlb = reasonDirectionCode(v.djlb);
}

void copyCurrency(TJC_BB& r, const CurrencyValues& v) {
    r.BBFH = v.BBFH;
    r.BBMC = v.BBMC;
    r.hl = v.hl;
}

} // namespace

// --- warehouses ---

int addWarehouse(Tdm& db, const WarehouseValues& v) {
    return addRecord<TJC_CKINFO>(db, [&](TJC_CKINFO& r) { copyWarehouse(r, v); });
}

bool editWarehouse(Tdm& db, int id, const WarehouseValues& v) {
    return editRecord<TJC_CKINFO>(db, id, [&](TJC_CKINFO& r) { copyWarehouse(r, v); });
}

bool deleteWarehouse(Tdm& db, int id) { return deleteRecord<TJC_CKINFO>(db, id); }

ListQuery warehouseListQuery() {
    return {QStringLiteral("SELECT ID, CK_NO, CK_MC, CK_BZ, ck_jsf, ck_lx FROM JC_CKINFO ORDER BY ID"), {}};
}

ListQuery warehousesVisibleTo(int operatorKey, bool restricted) {
    if (!restricted) return warehouseListQuery();
    return {QStringLiteral("SELECT ID, CK_NO, CK_MC, CK_BZ, ck_jsf, ck_lx FROM JC_CKINFO WHERE ID IN "
                           "(SELECT kzid FROM SYS_JBXXSQ WHERE LX = ? AND RYID = ?) ORDER BY ID"),
            {QStringLiteral("仓库"), operatorKey}};
}

// --- departments ---

int addDepartment(Tdm& db, const DepartmentValues& v) {
    return addRecord<TJC_BMINFO>(db, [&](TJC_BMINFO& r) { copyDepartment(r, v); });
}

bool editDepartment(Tdm& db, int id, const DepartmentValues& v) {
    return editRecord<TJC_BMINFO>(db, id, [&](TJC_BMINFO& r) { copyDepartment(r, v); });
}

bool deleteDepartment(Tdm& db, int id) { return deleteRecord<TJC_BMINFO>(db, id); }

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

int addReason(Tdm& db, const ReasonValues& v) {
    return addRecord<TJC_QTCRLX>(db, [&](TJC_QTCRLX& r) { copyReason(r, v); });
}

bool editReason(Tdm& db, int id, const ReasonValues& v) {
    return editRecord<TJC_QTCRLX>(db, id, [&](TJC_QTCRLX& r) { copyReason(r, v); });
}

bool deleteReason(Tdm& db, int id) { return deleteRecord<TJC_QTCRLX>(db, id); }

ListQuery reasonListQuery() {
    return {QStringLiteral("SELECT id, crlx, djlb, CASE djlb WHEN 'R' THEN '入库' WHEN 'C' THEN '出库' ELSE '' END "
                           "AS djlbmc FROM JC_QTCRLX ORDER BY id"),
            {}};
}

// --- currencies ---

int addCurrency(Tdm& db, const CurrencyValues& v) {
    return addRecord<TJC_BB>(db, [&](TJC_BB& r) { copyCurrency(r, v); });
}

bool editCurrency(Tdm& db, int id, const CurrencyValues& v) {
    return editRecord<TJC_BB>(db, id, [&](TJC_BB& r) { copyCurrency(r, v); });
}

bool deleteCurrency(Tdm& db, int id) { return deleteRecord<TJC_BB>(db, id); }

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
        if (!k.isEmpty() && !kinds.contains(k)) others << k;
    }
    std::sort(others.begin(), others.end());
    return kinds + others;
}

int addValue(Tdm& db, const QString& kind, const QString& value) {
    const QString k = kind.isEmpty() ? defaultValueKind() : kind;
    return addRecord<TJC_QTLX>(db, [&](TJC_QTLX& r) {
        r.ZDLX = k;
        r.SVALUE = value;
    });
}

bool editValue(Tdm& db, int id, const QString& value) {
    return editRecord<TJC_QTLX>(db, id, [&](TJC_QTLX& r) { r.SVALUE = value; });
}

bool deleteValue(Tdm& db, int id) { return deleteRecord<TJC_QTLX>(db, id); }

ListQuery valueListQuery(const QString& kind) {
    return {QStringLiteral("SELECT ID, ZDLX, SVALUE FROM JC_QTLX WHERE ZDLX = ? ORDER BY ID"), {kind}};
}

ListQuery valueSearchQuery(const Dialect& dialect, const QString& kind, const QString& text) {
    return {QStringLiteral("SELECT ID, ZDLX, SVALUE FROM JC_QTLX WHERE SVALUE %1 ? ESCAPE '\\' AND ZDLX = ? "
                           "ORDER BY ID")
                .arg(dialect.ilike()),
            {likeContains(text), kind}};
}

} // namespace qmx
