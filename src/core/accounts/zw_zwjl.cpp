// Unit ledger records.
#include "accounts/zw_zwjl.h"
#include "platform/tdm.h"

namespace qmx {

// Registers both unit ledger records and looks up a document's entry by type and key.
QMX_REGISTER_RECORD(TZW_ZWJL)
QMX_REGISTER_RECORD(TZW_ZWJLF)

int TZW_ZWJL::EntryOf(Tdm& db, int djlx, int djid) {
    QSqlQuery q = db.queryPrepared(QStringLiteral("SELECT AUTOID FROM ZW_ZWJL WHERE DJLX = ? AND DJID = ?"), {djlx, djid});
    int key = 0, n = 0;
    while (q.next()) {
        key = q.value(0).toInt();
        ++n;
    }
    q.finish();
    // With several matches, key holds just the last one read.
    return n == 1 ? key : 0;
}

} // namespace qmx
