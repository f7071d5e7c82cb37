// The screen side of a long flow's feedback: the wait window (请稍等...) with the flow's text and
// its progress, and a cancel the window asks for.
#pragma once
#include "platform/feedback.h"

namespace qmx {

class WaitFeedback : public Feedback {
public:
    void begin(const QString& text, int total) override;
    void progress(int done, const QString& text = {}) override;
    bool cancelled() const override { return m_cancelled; }
    void end() override;
    // Asked by the window (a 取消 button, Esc): the flow stops at its next safe point.
    void cancel() { m_cancelled = true; }
    // What the wait window shows now ("系统提示：" comes from the window).
    const QString& shownText() const { return m_shown; }

private:
    void show();

    QString m_text;
    QString m_shown;
    int m_total = 0;
    int m_done = 0;
    bool m_cancelled = false;
};

} // namespace qmx
