// The console prompter used before (or without) a window.
#include "platform/prompter.h"
#include <cstdio>

namespace qmx {

namespace {
// Writes messages to standard error and never waits for input, so questions return at once with
// the answer that declines. prompter() falls back to it while setPrompter has no other object
// installed.
class ConsolePrompter : public Prompter {
public:
    void message(const QString& text, const QString& caption) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }
    bool confirm(const QString& text, const QString& caption) override {
        message(text, caption);
        return false;
    }
    Answer ask(const QString& text, const QString& caption) override {
        message(text, caption);
        return Answer::No;
    }
    void error(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void showWait(const QString&) override {}
    void hideWait() override {}
};

ConsolePrompter g_console;
// Borrowed pointer: it must be reset before the installed object is destroyed, or prompter()
// returns a dangling reference.
Prompter* g_prompter = nullptr;
} // namespace

Prompter& prompter() { return g_prompter ? *g_prompter : g_console; }
void setPrompter(Prompter* p) { g_prompter = p; }

} // namespace qmx
