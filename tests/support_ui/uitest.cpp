// Window test helpers.
#include "uitest.h"
#include "framework/editordialog.h"
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

namespace qmx::test {

// Helpers that work editors and widgets directly, without an event loop or a user at the keyboard.
void screenshot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("QMX_SCREENSHOTS");
    if (dir.isEmpty() || !w) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + ".png"));
}

QLineEdit* edit(EditorDialog* e, const char* column) {
    auto* w = qobject_cast<QLineEdit*>(e->fieldWidget(QString::fromLatin1(column)));
    EXPECT_NE(w, nullptr) << column;
    return w;
}

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods) {
    // Sent straight to the widget, so the key arrives whether or not it has the focus; no release
    // event follows.
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

int saveEditor(EditorDialog* e) {
    // A refused save leaves the dialog's earlier result in place.
    e->save();
    return e->result();
}

} // namespace qmx::test
