// Value list entry. Values of the kind "收付账户" are kept as accounts too: adding, renaming and
// deleting such a value adds, renames and deletes the account of the same name.
#include "masterdata/jc_qtlx.h"
#include "accounts/jc_zkinfo.h"
#include "platform/tdm.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_QTLX)

namespace {
// Key of the (first) account with this name; invalid when there is none.
QVariant accountNamed(Tdm& db, const QString& name) {
    return db.scalar(QStringLiteral("SELECT ID FROM JC_ZKINFO WHERE zk_mc = ? ORDER BY ID LIMIT 1"), {name});
}
} // namespace

void TJC_QTLX::CheckAfterSave() {
    // A loaded key that no longer exists updated no row: nothing to mirror.
    if (ZDLX.get() != accountKind() || (state() == Loaded && !found())) return;
    TJC_ZKINFO account(db());
    QVariant id;
    if (state() == Loaded) id = accountNamed(db(), SVALUE.loaded());
    if (id.isValid())
        account.Load(id);
    else
        account.CreateNew();  // a new value, or a renamed one that had no account yet
    account.zk_mc = SVALUE.get();
    account.zk_lx = QStringLiteral("Y");
    account.Save();
}

void TJC_QTLX::AfterDelete() {
    if (ZDLX.get() != accountKind() || state() != Loaded || !found()) return;
    QVariant id = accountNamed(db(), SVALUE.get());
    if (!id.isValid()) return;
    TJC_ZKINFO account(db());
    account.Load(id);
    account.Delete();
}

} // namespace qmx
