// Test environment: a temporary program folder and a scripted Prompter.
#pragma once
#include "platform/prompter.h"
#include <QStringList>
#include <QTemporaryDir>
#include <deque>

namespace qmx::test {

// Records every message and answers confirmations from a queue (default: the set answer).
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString kind; // "message", "confirm", "ask", "error", "wait"
        QString text;
        QString caption;
    };
    void message(const QString& text, const QString& caption) override { shown.push_back({"message", text, caption}); }
    bool confirm(const QString& text, const QString& caption) override {
        shown.push_back({"confirm", text, caption});
        if (answers.empty()) return defaultAnswer;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    // Answered from askAnswers, else with askDefault (No: a window closes as before).
    Answer ask(const QString& text, const QString& caption) override {
        shown.push_back({"ask", text, caption});
        if (askAnswers.empty()) return askDefault;
        const Answer a = askAnswers.front();
        askAnswers.pop_front();
        return a;
    }
    void error(const QString& text) override { shown.push_back({"error", text, QString()}); }
    void showWait(const QString& text) override { shown.push_back({"wait", text, QString()}); waiting = true; }
    void hideWait() override { waiting = false; }

    QStringList texts() const {
        QStringList l;
        for (const auto& s : shown) l << s.text;
        return l;
    }
    QString last() const { return shown.empty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }

    std::vector<Shown> shown;
    std::deque<bool> answers;
    bool defaultAnswer = false;
    std::deque<Answer> askAnswers;
    Answer askDefault = Answer::No;
    bool waiting = false;
};

ScriptedPrompter& prompter();

// Installs a fresh program folder and the scripted prompter for the whole run.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

private:
    QTemporaryDir m_dir;
};

} // namespace qmx::test
