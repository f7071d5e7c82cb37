// Granted rights: record registration and the rights window's statements.
#include "app/sys_czyqxb.h"
#include "platform/tdm.h"

namespace qmx {

// Registers the granted-rights record, while the functions change its rows by direct statements.
// AddMissingRights creates the rows that the others switch or remove, so a right without a row
// cannot be granted.
QMX_REGISTER_RECORD(TSYS_CZYQXB)

int AddMissingRights(Tdm& db, int ryid) {
    // Repeating this adds nothing: with ten catalogue rights and seven held by name, three rows
    // are inserted, then none.
    return db.exec(QStringLiteral(
        "INSERT INTO SYS_CZYQXB (mk, qxmc, zymc, ryid, qxzt) "
        "SELECT c.mkmc, c.qxmc, c.zymc, CAST(? AS INTEGER), 0 FROM sys_qxb c "
        "WHERE NOT EXISTS (SELECT 1 FROM SYS_CZYQXB g WHERE g.ryid = ? AND g.qxmc = c.qxmc) "
        "ORDER BY c.autoid"), {ryid, ryid});
}

ListQuery OperatorRightsQuery(int ryid) {
    return {QStringLiteral("SELECT autoid, ryid, mk, qxmc, zymc, qxzt FROM SYS_CZYQXB WHERE ryid = ? "
                           "ORDER BY mk, autoid"),
            {ryid}};
}

void SetRightGranted(Tdm& db, int ryid, const QString& qxmc, bool granted) {
    // A name the operator has no row for changes nothing and raises no error here.
    db.exec(QStringLiteral("UPDATE SYS_CZYQXB SET qxzt = ? WHERE ryid = ? AND qxmc = ?"),
            {granted ? 1 : 0, ryid, qxmc});
}

void GrantAllRights(Tdm& db, int ryid) {
    db.exec(QStringLiteral("UPDATE SYS_CZYQXB SET qxzt = 1 WHERE ryid = ?"), {ryid});
}

void ResetRights(Tdm& db, int ryid) {
    db.exec(QStringLiteral("DELETE FROM SYS_CZYQXB WHERE ryid = ?"), {ryid});
}

} // namespace qmx
