// Message boxes and the wait window "请稍等...".
#include "framework/msgprompter.h"
#include "framework/screenhooks.h"
#include "framework/windowposition.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace qmx {

namespace {

// A window a box can stand over: shown, and not a popup, tooltip or tool window (the wait window).
bool canHoldBox(const QWidget* w) {
    if (!w || !w->isVisible()) return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Tool && type != Qt::SplashScreen;
}

// Makes the window where the clerk was active again with the focus back on its widget. When that
// window has closed since (an editor that closes after "保存成功"), the window below it.
void giveFocusBack(QWidget* window, QWidget* focus, QWidget* below) {
    QWidget* target = canHoldBox(window) ? window : nullptr;
    if (!target && canHoldBox(below)) target = below;
    if (!target) target = QApplication::activeModalWidget();
    if (!target) return;
    target->activateWindow();
    // The window's own focus widget wins: it is where the focus went back when the box closed,
    // or where the window put it since (an editor starting its next entry in its first field).
    auto usable = [target](QWidget* w) { return w && w->window() == target && w->isVisible() && w->isEnabled(); };
    if (QWidget* own = target->focusWidget(); usable(own)) focus = own;
    if (usable(focus)) focus->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

QWidget* WidgetPrompter::boxParent() {
    if (QWidget* w = QApplication::activeWindow(); canHoldBox(w)) return w;
    if (QWidget* f = QApplication::focusWidget(); f && canHoldBox(f->window())) return f->window();
    if (QWidget* m = QApplication::activeModalWidget(); canHoldBox(m)) return m;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && canHoldBox(w)) return w;
    return nullptr;
}

int WidgetPrompter::runBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QWidget* parent = boxParent();
    SyncWindowPosition(parent); // centred over where the window really stands
    // Where the clerk was: the focus widget, or at least the window the box stands over.
    QPointer<QWidget> focus = QApplication::focusWidget();
    QPointer<QWidget> window = focus ? focus->window() : parent;
    QPointer<QWidget> below = window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
    int result = QMessageBox::NoButton;
    {
        // A parented box opens centred over its window, also under a window manager.
        QMessageBox box(icon, caption, text, buttons, parent);
        box.setDefaultButton(defaultButton);
        // The system's own captions, whether or not Qt's translations are installed.
        for (const auto& [b, text] : {std::pair{QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}, {QMessageBox::Cancel, "取消"}})
            if (QAbstractButton* button = box.button(b)) button->setText(QString::fromUtf8(text));
        result = execModal(&box);
    }
    // When the box closes the window manager may leave no window active, and the keyboard then
    // reaches nothing until a click. The focus goes back at once inside the program; the window
    // is activated once the caller has acted on the answer (it may close the window), so that
    // the request reaches the window manager after any closing.
    if (focus && focus->isVisible()) focus->setFocus(Qt::ActiveWindowFocusReason);
    QTimer::singleShot(0, qApp, [window, focus, below] { giveFocusBack(window, focus, below); });
    return result;
}

void WidgetPrompter::message(const QString& text, const QString& caption) {
    runBox(QMessageBox::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool WidgetPrompter::confirm(const QString& text, const QString& caption) {
    return runBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

Prompter::Answer WidgetPrompter::ask(const QString& text, const QString& caption) {
    switch (runBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                   QMessageBox::Yes)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

void WidgetPrompter::error(const QString& text) {
    runBox(QMessageBox::Critical, QStringLiteral("错误"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void WidgetPrompter::showWait(const QString& text) {
    hideWait();
    auto* w = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    w->setObjectName(QStringLiteral("frm_cxjd"));
    w->setWindowTitle(QStringLiteral("请稍等..."));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setStyleSheet(QStringLiteral("background: white; border: 1px solid #7a8ca0;"));
    auto* lay = new QVBoxLayout(w);
    auto* label = new QLabel(QStringLiteral("系统提示：") + text, w);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("border: none; padding: 16px;"));
    // A short text stays on one line; a long one wraps at half the screen's width.
    const QScreen* screen = QApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() / 2 : 480;
    const int oneLine = label->fontMetrics().horizontalAdvance(label->text()) + 2 * 16 + 4;
    label->setMinimumWidth(qMin(oneLine, widest));
    lay->addWidget(label);
    w->adjustSize();
    if (screen) w->move(screen->availableGeometry().center() - w->rect().center());
    w->show();
    w->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_wait = w;
}

void WidgetPrompter::hideWait() {
    if (m_wait) m_wait->close();
    m_wait = nullptr;
}

} // namespace qmx
