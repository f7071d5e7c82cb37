// The data check's registry, the comparison run and the repair.
#include "app/datacheck.h"
#include "app/maintenance.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include "platform/transaction.h"

namespace qmx {

namespace {
std::vector<std::unique_ptr<DataCheck>>& registry() {
    static std::vector<std::unique_ptr<DataCheck>> all;
    return all;
}
bool chosen(const QStringList& ids, const DataCheck& c) { return ids.isEmpty() || ids.contains(c.id()); }
} // namespace

const std::vector<std::unique_ptr<DataCheck>>& DataChecks() { return registry(); }

bool RegisterDataCheck(std::unique_ptr<DataCheck> check) {
    for (const auto& c : registry())
        if (c->id() == check->id()) throw Error(QStringLiteral("数据检查重复: %1").arg(check->id()));
    registry().push_back(std::move(check));
    return true;
}

QList<DataDifference> RunDataCheck(Tdm& db, const QStringList& ids) {
    QList<DataDifference> out;
    for (const auto& c : registry()) {
        if (!chosen(ids, *c)) continue;
        for (const QString& text : c->differences(db)) out.push_back({c->id(), text});
    }
    return out;
}

QString RepairData(const Session& s, const QStringList& ids, const QString& backupFile) {
    if (!s.isAdmin()) Fail(QStringLiteral("无此权限"));
    // The derived data is rewritten only when today's data is safe in a verified copy.
    const BackupInfo backup = BackupDatabase(s.db, backupFile);
    Transaction tx(s.db);
    for (const auto& c : registry())
        if (chosen(ids, *c)) c->repair(s.db);
    tx.commit();
    return backup.file;
}

} // namespace qmx
