// Operator management operations.
#include "app/operators.h"
#include "app/kh_yhyinfo.h"
#include "platform/tdm.h"
#include "platform/transaction.h"

namespace qmx {

ListQuery OperatorListQuery() {
    return {QStringLiteral("SELECT autoid, kh_no, kh_xm, kh_lxdw, kh_qy, kh_isczy, kh_isgly, kh_jbxx "
                           "FROM kh_yhyinfo ORDER BY autoid"),
            {}};
}

OperatorEntry LoadOperatorEntry(Tdm& db, int autoid) {
    Tkh_yhyinfo r(db);
    r.Load(autoid);
    OperatorEntry e;
    if (!r.found()) {
        e.autoid = 0;
        return e;
    }
    e.autoid = r.autoid;
    e.kh_no = r.kh_no;
    e.kh_xm = r.kh_xm;
    e.kh_lxdw = r.kh_lxdw;
    e.kh_qy = r.kh_qy;
    e.kh_isczy = r.kh_isczy;
    e.kh_isgly = r.kh_isgly;
    e.kh_jbxx = r.kh_jbxx;
    return e;
}

int SaveOperator(Tdm& db, const OperatorEntry& entry) {
    Transaction tx(db);
    Tkh_yhyinfo r(db);
    if (entry.autoid == 0) r.CreateNew();
    else {
        r.Load(entry.autoid);
        if (!r.found()) Tbase::Fail(QStringLiteral("业务员不存在"));
    }
    r.kh_no = entry.kh_no;
    r.kh_xm = entry.kh_xm;
    r.kh_lxdw = entry.kh_lxdw;
    r.kh_qy = entry.kh_qy;
    r.kh_isczy = entry.kh_isczy;
    r.kh_isgly = entry.kh_isgly;
    r.kh_jbxx = entry.kh_jbxx;
    r.Save();
    tx.commit();
    return r.autoid;
}

void DeleteOperator(Tdm& db, int autoid) {
    Transaction tx(db);
    Tkh_yhyinfo r(db);
    r.Load(autoid);
    r.Delete();
    tx.commit();
}

} // namespace qmx
