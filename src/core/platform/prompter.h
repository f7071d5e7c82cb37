// Messages, confirmations and the wait window, behind an interface so that core code can
// ask the user without knowing about windows, and tests can answer.
#pragma once
#include <QString>

namespace qmx {

class Prompter {
public:
    virtual ~Prompter() = default;
    // Modal message with one OK button.
    virtual void message(const QString& text, const QString& caption) = 0;
    // Yes/No question; true for Yes.
    virtual bool confirm(const QString& text, const QString& caption) = 0;
    // Yes/No/Cancel question (是/否/取消); closing the box answers Cancel.
    enum class Answer { Yes, No, Cancel };
    virtual Answer ask(const QString& text, const QString& caption) = 0;
    // Error box for a raised error's message.
    virtual void error(const QString& text) = 0;
    // Modeless "请稍等..." window showing "系统提示：" + text; hideWait removes it.
    virtual void showWait(const QString& text) = 0;
    virtual void hideWait() = 0;
};

// The installed prompter; without one, messages go to standard error and questions answer No.
Prompter& prompter();
// Installs a prompter (not owned); nullptr restores the console one.
void setPrompter(Prompter* p);

// Shows the wait window for its lifetime, so it closes however the work ends; an empty text
// shows nothing.
class WaitWindow {
public:
    explicit WaitWindow(const QString& text) : m_on(!text.isEmpty()) {
        if (m_on) prompter().showWait(text);
    }
    ~WaitWindow() {
        if (m_on) prompter().hideWait();
    }
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;

private:
    bool m_on;
};

} // namespace qmx
