// Desktop shortcut as a freedesktop desktop entry.
#include "app/shortcut.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace qmx {

namespace {

// Escapes a value of type string/localestring: backslash and control characters.
QString escapeValue(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (QChar c : v) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    // A reader drops blanks next to the equals sign, so a leading space would be lost: " Shop"
    // becomes "\sShop". Only the first one needs this, as the second then follows visible text.
    if (out.startsWith(QLatin1Char(' '))) out.replace(0, 1, QLatin1String("\\s"));
    return out;
}

} // namespace

// Works in two passes whose order matters: quoting first, then doubling each backslash, including
// those the quoting added. So a$b becomes "a\\$b", and a single backslash in a path ends up as
// four. A percent sign is doubled because it would otherwise start a field code.
QString DesktopExecArgument(const QString& arg) {
    QString quoted;
    quoted.reserve(arg.size() + 2);
    quoted += QLatin1Char('"');
    for (QChar c : arg) {
        switch (c.unicode()) {
        case '"': case '`': case '$': case '\\': quoted += QLatin1Char('\\'); quoted += c; break;
        case '%': quoted += QLatin1String("%%"); break;
        default: quoted += c;
        }
    }
    quoted += QLatin1Char('"');
    // The Exec key is itself a string value, so its backslashes are escaped once more.
    QString out;
    for (QChar c : quoted) out += c == QLatin1Char('\\') ? QStringLiteral("\\\\") : QString(c);
    return out;
}

// Text values go through escapeValue, so a line break in a name cannot begin a new key. The
// program goes through DesktopExecArgument alone, which already does the string escaping; a second
// pass would double its backslashes again.
QString DesktopEntryText(const QString& name, const QString& program, const QString& workingDir,
                         const QString& comment) {
    QString t;
    t += QLatin1String("[Desktop Entry]\n");
    t += QLatin1String("Type=Application\n");
    t += QLatin1String("Version=1.0\n");
    t += QLatin1String("Name=") + escapeValue(name) + QLatin1Char('\n');
    if (!comment.isEmpty()) t += QLatin1String("Comment=") + escapeValue(comment) + QLatin1Char('\n');
    t += QLatin1String("Exec=") + DesktopExecArgument(program) + QLatin1Char('\n');
    t += QLatin1String("Path=") + escapeValue(workingDir) + QLatin1Char('\n');
    t += QLatin1String("Terminal=false\n");
    return t;
}

ShortcutResult DesktopShortcut(const QString& name, const QString& desktopDir) {
    const QString dir = desktopDir.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : desktopDir;
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return ShortcutResult::NoDesktop;
    const QString path = QDir(dir).filePath(name + QStringLiteral(".desktop"));
    // Checked before writing because the commit below would replace a file of that name.
    if (QFileInfo::exists(path)) return ShortcutResult::Exists;

    const QString program = QCoreApplication::applicationFilePath();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return ShortcutResult::Failed;
    f.write(DesktopEntryText(name, program, QFileInfo(program).absolutePath(), name).toUtf8());
    // QSaveFile writes to a temporary file and renames it here. An earlier write error also makes
    // commit fail, so no half-written launcher appears under the final name.
    if (!f.commit()) return ShortcutResult::Failed;
    // Runs after the commit, since the path does not exist before it, and adds the execute bits to
    // the permissions already there.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser
                                    | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return ShortcutResult::Created;
}

} // namespace qmx
