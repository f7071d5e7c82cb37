// The windowed Prompter: QMessageBox for messages and questions, a small window for waits.
#pragma once
#include "platform/prompter.h"
#include <QMessageBox>
#include <QPointer>
#include <functional>

class QWidget;

namespace qmx {

class WidgetPrompter : public Prompter {
public:
    void message(const QString& text, const QString& caption) override;
    bool confirm(const QString& text, const QString& caption) override;
    Answer ask(const QString& text, const QString& caption) override;
    void error(const QString& text) override;
    void showWait(const QString& text) override;
    void hideWait() override;


    // The window a box belongs to: the active window, else the window holding the keyboard
    // focus, else the modal window on top. Null when the program shows no window.
    static QWidget* boxParent();

private:
    // Shows a box over its window; afterwards that window is active again and the focus is
    // back on the widget that had it, so the clerk can go on typing.
    int runBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
               QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);

    QPointer<QWidget> m_wait;
};

} // namespace qmx
