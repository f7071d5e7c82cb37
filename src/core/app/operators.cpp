// Operator management operations.
#include "app/operators.h"
#include "app/kh_yhyinfo.h"
#include "platform/tdm.h"
#include "platform/transaction.h"

namespace qmx {

// Supplies the operator list's statement, presets a new record's login flags in memory without
// saving them, and deletes an operator through its record in one transaction.
ListQuery OperatorListQuery() {
    return {QStringLiteral("SELECT autoid, kh_no, kh_xm, kh_lxdw, kh_qy, kh_isczy, kh_isgly, kh_jbxx "
                           "FROM kh_yhyinfo ORDER BY autoid"),
            {}};
}

void NewOperatorFlags(Tkh_yhyinfo& r) {
    r.kh_isczy = true;
    r.kh_isgly = false;
}

void DeleteOperator(Tdm& db, int autoid) {
    Transaction tx(db);
    Tkh_yhyinfo r(db);
    r.Load(autoid);
    // Delete works on the loaded record, so Load has to come first.
    r.Delete();
    tx.commit();
}

} // namespace qmx
