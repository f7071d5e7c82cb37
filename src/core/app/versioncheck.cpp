// Version comparison and the updater hand-over.
#include "app/versioncheck.h"
#include "app/kortool.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/tdm.h"
#include <QFileInfo>
#include <QProcess>
#include <QDir>

namespace qmx {

int compareVersions(const QString& a, const QString& b) {
    const QStringList pa = a.trimmed().split(u'.');
    const QStringList pb = b.trimmed().split(u'.');
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString x = i < pa.size() ? pa[i].trimmed() : QStringLiteral("0");
        const QString y = i < pb.size() ? pb[i].trimmed() : QStringLiteral("0");
        bool okx, oky;
        const qlonglong nx = x.toLongLong(&okx), ny = y.toLongLong(&oky);
        // One non-numeric side is enough to compare both as text: "5b" against "5" gives 1. An
        // empty part, as in "1..2", is not a number either.
        int c = (okx && oky) ? (nx < ny ? -1 : nx > ny ? 1 : 0) : x.compare(y);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

bool launchDetached(const QString& program, const QStringList& args) {
    // Look beside the program first, then on the PATH; never through a shell.
    QString path = program;
    // filePath returns an absolute program name unchanged, so a full path is tested as it stands.
    // A bare name with no executable of that name beside the program is left for the PATH search.
    const QString local = QDir(ExecutableDir()).filePath(program);
    if (QFileInfo(local).isExecutable()) path = local;
    return QProcess::startDetached(path, args, ProgramDir());
}

bool CheckForUpdate(Tdm& db, const QString& exeName, const QString& ownVersion, const QString& iniPath,
                    const Launcher& launch) {
    QString published;
    try {
        QVariant v = db.scalar(QStringLiteral("SELECT fver FROM his_file WHERE fname = ? ORDER BY autoid LIMIT 1"), {exeName});
        // No row for this program means nothing was published, and start-up goes on.
        if (!v.isValid() || v.isNull()) return false;
        published = v.toString().trimmed();
    } catch (const DbError&) {
        return false; // no published-version table: nothing to compare with
    }
    if (published.isEmpty() || compareVersions(published, ownVersion) <= 0) return false;

    TKORTOOL tool(db);
    tool.ShowWait(QStringLiteral("程序检测到有更新的版本,程序将自动下载更新...  "));
    try {
        // Written before the launch, so the name is already in the file when the updater starts.
        IniWrite(QStringLiteral("update"), QStringLiteral("fname"), exeName, iniPath);
    } catch (const Error&) {
        // The updater can still be told by its argument below.
    }
    QString updater = IniRead(QStringLiteral("update"), QStringLiteral("updater"), iniPath).trimmed();
    if (updater.isEmpty()) updater = QStringLiteral("autoupdate");
    launch(updater, {exeName});
    tool.HideWait();
    return true;
}

} // namespace qmx
