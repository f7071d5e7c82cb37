// The windowed Prompter: QMessageBox for messages and questions, a small window for waits.
#pragma once
#include "platform/prompter.h"
#include <QPointer>

class QWidget;

namespace qmx {

class WidgetPrompter : public Prompter {
public:
    void message(const QString& text, const QString& caption) override;
    bool confirm(const QString& text, const QString& caption) override;
    void error(const QString& text) override;
    void showWait(const QString& text) override;
    void hideWait() override;

private:
    QPointer<QWidget> m_wait;
};

} // namespace qmx
