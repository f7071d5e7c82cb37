// Reading the database location from the ini file or the command line.
#include "platform/dbconfig.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include <QDir>
#include <QUrl>
#include <QUrlQuery>

namespace qmx {

// The user is written as a query item, a form fromArgument() reads back. Passing name and user to
// one arg() call replaces %3 and %4 together, so a "%4" inside the name is not taken for a marker.
QString DbConfig::describe() const {
    if (!isPostgres()) return QStringLiteral("sqlite:") + file;
    return QStringLiteral("postgresql://%1:%2/%3?user=%4").arg(host).arg(port).arg(name, user);
}

// A relative path is resolved against programDir, not the working directory: "data/a.db" with
// "/opt/app" gives "/opt/app/data/a.db". An empty path becomes qmx.db in programDir.
static QString resolveFile(const QString& f, const QString& programDir) {
    QString file = f.isEmpty() ? QStringLiteral("qmx.db") : f;
    return QDir::isAbsolutePath(file) ? QDir::cleanPath(file) : QDir(programDir).absoluteFilePath(file);
}

DbConfig DbConfig::fromIni(const QString& iniPath, const QString& programDir) {
    DbConfig c;
    const QString sec = QStringLiteral("database");
    QString driver = IniRead(sec, QStringLiteral("driver"), iniPath).trimmed().toLower();
    if (driver == u"postgres" || driver == u"postgresql") {
        c.driver = Driver::Postgres;
        QString host = IniRead(sec, QStringLiteral("host"), iniPath).trimmed();
        if (!host.isEmpty()) c.host = host;
        bool ok = false;
        int port = IniRead(sec, QStringLiteral("port"), iniPath).trimmed().toInt(&ok);
        // Text that is not a number leaves ok false, and then, as for zero or a negative number,
        // the port DbConfig starts with is kept.
        if (ok && port > 0) c.port = port;
        c.name = IniRead(sec, QStringLiteral("name"), iniPath).trimmed();
        if (c.name.isEmpty()) c.name = QStringLiteral("qmx");
        c.user = IniRead(sec, QStringLiteral("user"), iniPath).trimmed();
    } else if (driver.isEmpty() || driver == u"sqlite") {
        c.file = resolveFile(IniRead(sec, QStringLiteral("file"), iniPath).trimmed(), programDir);
    } else {
        throw ConfigError(QStringLiteral("sysfile.ini 中的数据库类型无法识别: %1 (可用 sqlite 或 postgres)").arg(driver));
    }
    return c;
}

DbConfig DbConfig::fromArgument(const QString& arg, const QString& programDir) {
    DbConfig c;
    if (arg.startsWith(u"postgresql://") || arg.startsWith(u"postgres://")) {
        QUrl url(arg);
        if (!url.isValid() || url.path().size() < 2)
            throw ConfigError(QStringLiteral("数据库地址无法识别: %1").arg(url.toString(QUrl::RemovePassword)));
        QUrlQuery q(url);
        // A password can stand before the host or among the query items, so both places are
        // checked.
        if (!url.password().isEmpty() || q.hasQueryItem(QStringLiteral("password")))
            throw ConfigError(QStringLiteral("数据库地址中不能含有密码，请使用 .pgpass 或 PGPASSWORD"));
        c.driver = Driver::Postgres;
        if (!url.host().isEmpty()) c.host = url.host();
        c.port = url.port(5432);
        c.name = url.path().mid(1);
        // A user in the query wins over one written before the host.
        c.user = q.hasQueryItem(QStringLiteral("user")) ? q.queryItemValue(QStringLiteral("user")) : url.userName();
        return c;
    }
    QString file = arg;
    // Seven is the length of "sqlite:". A bare "sqlite:" leaves an empty path, for which
    // resolveFile() takes qmx.db.
    if (file.startsWith(u"sqlite:")) file = file.mid(7);
    c.file = resolveFile(file, programDir);
    return c;
}

} // namespace qmx
