// The save flow of every editing window: one record written in one transaction, refused when
// the stored row it edits was deleted meanwhile by another workstation.
#pragma once
#include <QString>

namespace qmx {

class Tbase;
class Tdm;

// "此记录已经不存在": the row an editor shows is no longer in the table.
QString rowGoneText();

// Inside the caller's transaction: a stored record (state loaded) must still have its row, which
// then stays locked until the transaction ends (PostgreSQL; SQLite's write lock already keeps
// other writers out), so nobody deletes it before the update. Fails with rowGoneText()
// otherwise. A new record passes.
void requireStoredRow(Tdm& db, const Tbase& r);

// Saves r in one transaction (joining the caller's when one is open): requireStoredRow, Save,
// commit. Raises BusinessError ("错误:" + the rule's message) or DbError; nothing is written then.
// After a new record's save its key field holds the new key.
void saveRecord(Tdm& db, Tbase& r);

// The delete flow: loads the row with this key into r and deletes it in one transaction (joining
// the caller's). False, with nothing written, when the row no longer exists.
bool deleteStoredRecord(Tdm& db, Tbase& r, int key);
template <typename R> bool deleteStoredRecord(Tdm& db, int key) {
    R r(db);
    return deleteStoredRecord(db, r, key);
}

} // namespace qmx
