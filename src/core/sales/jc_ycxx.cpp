// Customer prepayment record and its window's flows.
#include "sales/jc_ycxx.h"
#include "app/session.h"
#include "platform/dialect.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/saverecord.h"

namespace qmx {

// Allows one prepayment in use per customer, keeps rows that sales refer to, lists prepayments and
// switches a row's state. The switch loads, saves and commits inside one transaction.
QMX_REGISTER_RECORD(TJC_YCXX)

void TJC_YCXX::CheckAfterSave() {
    // Counted after the write, so the saved row is included and one is the allowed number.
    if (countWhere(QStringLiteral("JC_YCXX"), QStringLiteral("zt = 1 AND khid = ?"), {khid.get()}) > 1)
        Fail(prepayment_text::secondInUse);
}

void TJC_YCXX::CheckBeforeDelete() {
    RaiseIfExists(QStringLiteral("dbjl"), QStringLiteral("ycxfid = ?"), {autoid.get()}, prepayment_text::usedBySales);
}

ListQuery prepaymentListQuery(const Session& s, const QString& customerName) {
    ListQuery q{QStringLiteral("SELECT a.*, b.dw_no, b.dw_mc FROM JC_YCXX a LEFT JOIN JC_DWINFO b ON a.khid = b.ID"), {}};
    if (!customerName.isEmpty()) {
        // The filter is on the joined unit, so a text also drops prepayments without a JC_DWINFO
        // row.
        q.sql += QStringLiteral(" WHERE b.dw_mc %1 ? ESCAPE '\\'").arg(s.db.dialect().ilike());
        q.params << likeContains(customerName);
    }
    q.sql += QStringLiteral(" ORDER BY a.autoid");
    return q;
}

void SetPrepaymentState(Tdm& db, int autoid, int state) {
    Transaction tx(db);
    TJC_YCXX r(db);
    r.Load(autoid);
    if (!r.found()) Tbase::Fail(rowGoneText());
    r.zt = state;
    saveRecord(db, r);
    tx.commit();
}

} // namespace qmx
