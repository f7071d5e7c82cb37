// Planned stock movement record and its clean-up.
#include "stock/jc_xnkcs.h"
#include "platform/tdm.h"

namespace qmx {

// A saved planned movement can trigger its own removal: once the order it belongs to has sjdjzt 1,
// the hook deletes that order's rows of the same hxdlx. Rows without an order, or with another
// hxdlx, are left alone.
QMX_REGISTER_RECORD(TJC_XNKCS)

namespace {
bool orderActuallyCompleted(Tdm& db, int order) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM XS_DD WHERE coalesce(sjdjzt, 0) = 1 AND ID = ?"), {order}).toInt() > 0;
}
} // namespace

void TJC_XNKCS::CheckAfterSave() {
    const int order = ddid.get();
    if (order <= 0) return;
    if (hxdlx.get() == 1) {
        if (orderActuallyCompleted(db(), order))
            db().exec(QStringLiteral("DELETE FROM JC_XNKCS WHERE ddid = ? AND hxdlx = 1"), {order});
    } else if (hxdlx.get() == 2) {
        // Without a hxdlx 2 row that names dbjlsub as its source for this subid, the subid cannot
        // be taken as a dbjlsub key in the query below.
        if (countWhere(QStringLiteral("JC_XNKCS"), QStringLiteral("subid = ? AND hxdlx = 2 AND djlx = 'dbjlsub'"),
                       {subid.get()}) == 0)
            return;
        // The stock line, its order line (not a planning line) and the order actually completed.
        QSqlQuery q = db().query(QStringLiteral("SELECT coalesce(o.sub_mrp, 0), d.sjdjzt FROM dbjlsub s "
                                                "JOIN XS_DDSUB o ON o.AUTOID = s.sub_ddsubid "
                                                "JOIN XS_DD d ON d.ID = o.SUB_FID WHERE s.autoid = ?"),
                                 {subid.get()});
        // Stays false when the joins find nothing, so a missing stock line, order line or order
        // keeps the planned rows.
        bool clear = false;
        if (q.next()) clear = q.value(0).toInt() == 0 && q.value(1).toInt() == 1;
        q.finish();
        if (clear)
            db().exec(QStringLiteral("DELETE FROM JC_XNKCS WHERE ddid = ? AND hxdlx = 2 AND coalesce(ismrp, 0) = 0"), {order});
    }
}

} // namespace qmx
