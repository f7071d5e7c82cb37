// Basic-information authorisation: record registration, granting and revoking.
#include "app/sys_jbxxsq.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include "platform/transaction.h"

namespace qmx {

// Records which warehouses, goods and units an operator may see. The three Grant functions differ
// only in kind, source statement and error text; grant does the work under a lock, returning an
// existing row or copying the source's number, name and code into a new one. RevokeGrant takes the
// row ID that they return.
QMX_REGISTER_RECORD(TSYS_JBXXSQ)

QString GrantKindWarehouse() { return QStringLiteral("仓库"); }
QString GrantKindGoods() { return QStringLiteral("物料"); }
QString GrantKindUnit() { return QStringLiteral("单位"); }

namespace {

// `select` reads number, name, code of the record with this key; table and columns are our own
// constants.
int grant(Tdm& db, int ryid, const QString& kind, const QString& select, int key, const QString& missing) {
    Transaction tx(db);
    // Held until commit, so two administrators granting the same item cannot both insert it.
    db.lockKeyAllocation(QStringLiteral("SYS_JBXXSQ"));
    // The operator, kind and key together identify a grant: key 5 as a warehouse and key 5 as a
    // unit are separate rows. The copied number and name are not compared, so renaming the source
    // does not lead to a second grant.
    const QVariant existing = db.scalar(
        QStringLiteral("SELECT ID FROM SYS_JBXXSQ WHERE RYID = ? AND LX = ? AND kzid = ? ORDER BY ID LIMIT 1"),
        {ryid, kind, key});
    if (existing.isValid()) {
        tx.commit();
        return existing.toInt();
    }
    // Columns are read by position, so each caller's select must give number, name and code in
    // that order.
    QSqlQuery q = db.query(select, {key});
    const bool found = q.next();
    const QString number = found ? q.value(0).toString() : QString();
    const QString name = found ? q.value(1).toString() : QString();
    const QString code = found ? q.value(2).toString() : QString();
    q.finish();
    // Leaves by exception before the commit, so nothing is stored for a missing source record.
    if (!found) Fail(missing);
    TSYS_JBXXSQ g(db);
    g.CreateNew();
    g.RYID = ryid;
    g.LX = kind;
    g.KZBH = number;
    g.KZMC = name;
    g.kzmm = code;
    g.kzid = key;
    g.Save();
    tx.commit();
    return g.ID;
}

} // namespace

// CK_NO is selected twice because it serves as both the number and the code.
int GrantWarehouse(Tdm& db, int ryid, int warehouseId) {
    return grant(db, ryid, GrantKindWarehouse(),
                 QStringLiteral("SELECT CK_NO, CK_MC, CK_NO FROM JC_CKINFO WHERE ID = ?"), warehouseId,
                 QStringLiteral("仓库不存在"));
}

int GrantGoods(Tdm& db, int ryid, int goodsId) {
    return grant(db, ryid, GrantKindGoods(),
                 QStringLiteral("SELECT WP_NO, WP_MC, WP_CCBM FROM JC_WPINFO WHERE ID = ?"), goodsId,
                 QStringLiteral("物料不存在"));
}

int GrantUnit(Tdm& db, int ryid, int unitId) {
    return grant(db, ryid, GrantKindUnit(),
                 QStringLiteral("SELECT dw_no, dw_mc, dw_bcbm FROM JC_DWINFO WHERE ID = ?"), unitId,
                 QStringLiteral("单位不存在"));
}

void RevokeGrant(Tdm& db, int grantId) {
    Transaction tx(db);
    TSYS_JBXXSQ g(db);
    g.Load(grantId);
    g.Delete();
    tx.commit();
}

// The values are bound by position, so kind comes before ryid here, opposite to the parameter
// order.
ListQuery GrantsQuery(int ryid, const QString& kind) {
    return {QStringLiteral("SELECT ID, RYID, LX, KZBH, KZMC, kzmm, kzid FROM SYS_JBXXSQ "
                           "WHERE LX = ? AND RYID = ? ORDER BY ID"),
            {kind, ryid}};
}

} // namespace qmx
