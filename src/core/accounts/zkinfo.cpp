// Bank and cash accounts: each save or delete is one transaction around one record.
#include "accounts/zkinfo.h"
#include "accounts/jc_zkinfo.h"
#include "platform/tdm.h"
#include "platform/transaction.h"

namespace qmx {

namespace {
const QString kBankKind = QStringLiteral("Y");

// newKey also chooses the mode: non-null creates a record and ignores id, null loads and changes
// the record id.
bool saveAccount(Tdm& db, int id, const QString& name, int* newKey) {
    Transaction tx(db);
    TJC_ZKINFO r(db);
    if (newKey) {
        r.CreateNew();
    } else {
        r.Load(id);
        // Nothing was changed, so the commit only ends the transaction.
        if (!r.found()) { tx.commit(); return false; }
    }
    r.zk_mc = name;
    r.zk_lx = kBankKind;
    r.Save();
    tx.commit();
    // Set after the commit, so an exception from Save or commit leaves the caller's value
    // untouched.
    if (newKey) *newKey = static_cast<int>(r.key());
    return true;
}
} // namespace

int addAccount(Tdm& db, const QString& name) {
    int key = 0;
    // The result can be ignored, since only the edit path returns false.
    saveAccount(db, 0, name, &key);
    return key;
}

bool editAccount(Tdm& db, int id, const QString& name) { return saveAccount(db, id, name, nullptr); }

bool deleteAccount(Tdm& db, int id) {
    Transaction tx(db);
    TJC_ZKINFO r(db);
    r.Load(id);
    if (!r.found()) { tx.commit(); return false; }
    // Deleting through the record, not by a plain DELETE, keeps the usage checks of TJC_ZKINFO in
    // force.
    r.Delete();
    tx.commit();
    return true;
}

ListQuery accountListQuery() {
    return {QStringLiteral("SELECT ID, zk_mc, zk_lx FROM JC_ZKINFO WHERE zk_lx = ? ORDER BY ID"), {kBankKind}};
}

ListQuery allAccountsQuery() { return {QStringLiteral("SELECT ID, zk_mc, zk_lx FROM JC_ZKINFO ORDER BY ID"), {}}; }

} // namespace qmx
