// Remembered window geometry in sysfile.ini.
#include "framework/windowgeometry.h"
#include "app/kortool.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include <QDialog>
#include <QWidget>

namespace qmx {

namespace {
// Stores each window's saveGeometry bytes as Base64 text, one key per window in this ini section,
// and feeds them back to restoreGeometry before the window is next run.
const QString kSection = QStringLiteral("windows");
}

void RestoreWindowGeometry(QWidget* w, const QString& key) {
    const QByteArray kept = QByteArray::fromBase64(IniRead(kSection, key, SysFile()).toLatin1());
    // A missing entry decodes to an empty array, and bytes that are no geometry make
    // restoreGeometry return false; both end maximised.
    if (kept.isEmpty() || !w->restoreGeometry(kept)) w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

void SaveWindowGeometry(const QWidget* w, const QString& key) {
    try {
        IniWrite(kSection, key, QString::fromLatin1(w->saveGeometry().toBase64()), SysFile());
    } catch (const Error&) {
        // a read-only settings file: the window opens maximised next time
    }
}

int ExecRemembered(QDialog* dialog, const QString& key) {
    RestoreWindowGeometry(dialog, key);
    const int result = execModal(dialog);
    // Runs whatever the result, so a cancelled dialog keeps its size too.
    SaveWindowGeometry(dialog, key);
    return result;
}

} // namespace qmx
