// Message boxes and the wait window "请稍等...".
#include "framework/msgprompter.h"
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

namespace qmx {

void WidgetPrompter::message(const QString& text, const QString& caption) {
    QMessageBox::information(QApplication::activeWindow(), caption, text);
}

bool WidgetPrompter::confirm(const QString& text, const QString& caption) {
    return QMessageBox::question(QApplication::activeWindow(), caption, text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void WidgetPrompter::error(const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("错误"), text);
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
