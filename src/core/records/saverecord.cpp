// Save flow: existence check under a row lock, then the record's own save.
#include "records/saverecord.h"
#include "platform/dialect.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/tbase.h"

namespace qmx {

QString rowGoneText() { return QStringLiteral("此记录已经不存在"); }

void requireStoredRow(Tdm& db, const Tbase& r) {
    if (r.state() != Tbase::Loaded) return;
    // Table and key column are the record's own constants; the key is bound.
    const QVariant hit = db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?%3")
                                       .arg(r.table(), r.keyColumn(), db.dialect().forUpdate()),
                                   {r.key()});
    if (!hit.isValid()) Tbase::Fail(rowGoneText());
}

void saveRecord(Tdm& db, Tbase& r) {
    Transaction tx(db);
    requireStoredRow(db, r);
    r.Save();
    tx.commit();
}

bool deleteStoredRecord(Tdm& db, Tbase& r, int key) {
    Transaction tx(db);
    r.Load(key);
    if (!r.found()) { tx.commit(); return false; } // nothing written; keeps a caller's transaction usable
    r.Delete();
    tx.commit();
    return true;
}

} // namespace qmx
