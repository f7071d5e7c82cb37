// Maintenance on the history company (stockhistory.h, 10k / 100k / 1M posted stock lines):
//   a_backup  a verified backup (SQLite VACUUM INTO + integrity check; PostgreSQL pg_dump -Fc +
//             pg_restore --list), written under the current folder and removed again
//   b_check   the full data check (every class), which must find the company consistent
// Names: maintenance/<sqlite|postgres>/<history lines>/<measure>; PostgreSQL when QMX_BENCH_PG
// names a server (its client programs on the PATH). Options as for the posting benchmarks.
#include "historysuite.h"
#include "app/datacheck.h"
#include "app/maintenance.h"
#include "platform/dbcopy.h"
#include "platform/errors.h"
#include <QDir>
#include <QTemporaryDir>

using namespace qmx;
using namespace qmx::bench;

namespace {

void backup(StockCompany& c) {
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("qmx-backup-XXXXXX")));
    const BackupInfo info = BackupDatabase(c.db(), dir.filePath(QStringLiteral("company") + snapshotSuffix(c.db().config())));
    if (info.size <= 0) throw Error(QStringLiteral("empty backup"));
}

void check(StockCompany& c) {
    const QList<DataDifference> diff = RunDataCheck(c.db());
    if (!diff.isEmpty()) throw Error(QStringLiteral("%1 differences, first: %2").arg(diff.size()).arg(diff.first().text));
}

[[maybe_unused]] const bool g_registered =
    RegisterHistorySuite("maintenance", {std::begin(kSizes), std::end(kSizes)}, {{"a_backup", backup, 3}, {"b_check", check, 3}},
                         true);

} // namespace
