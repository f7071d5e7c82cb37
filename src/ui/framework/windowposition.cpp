// Window position kept in step with the platform window.
#include "framework/windowposition.h"
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qmx {

namespace {
// Watches the application's events for windows being shown or activated and, one turn of the event
// loop later, hands their position to the platform window again if the two differ. One filter on
// the application object covers all windows, so no window has to register.
class PositionKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::WindowActivate) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow()) return false;
        // After the event: the window is mapped by then.
        QTimer::singleShot(0, this, [window = QPointer<QWidget>(w)] {
            // The window may be destroyed before the timer fires; the QPointer is null then.
            if (window) SyncWindowPosition(window);
        });
        return false;
    }
};
} // namespace

void SyncWindowPosition(QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible()) return;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) return;
    QWindow* handle = window->windowHandle();
    if (!handle) return;
    const QPoint placed = window->geometry().topLeft();
    // Moves only on a difference, so a window already in step gets no needless move request.
    if (handle->geometry().topLeft() != placed) handle->setPosition(placed);
}

void KeepWindowPositionsInSync() {
    static PositionKeeper* keeper = nullptr;
    // A second filter would queue the same check twice for each event.
    if (keeper) return;
    keeper = new PositionKeeper(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace qmx
