// Window test helpers.
#include "uitest.h"
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace qmx::test {

// Writes the widget's picture into the QMX_SCREENSHOTS folder, creating it when needed; without a
// folder or widget it does nothing.
void screenshot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("QMX_SCREENSHOTS");
    if (dir.isEmpty() || !w) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + ".png"));
}

} // namespace qmx::test
