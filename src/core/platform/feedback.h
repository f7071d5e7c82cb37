// Feedback of a long flow (进度): the progress it reports and the cancel it asks about, behind an
// interface so that core flows run the same with a wait window, in a test, or silently.
#pragma once
#include <QString>

namespace qmx {

class Feedback {
public:
    virtual ~Feedback() = default;
    // The flow starts: what it does, and how many steps it will take (0: not known).
    virtual void begin(const QString& text, int total) = 0;
    // Steps done so far (and, when not empty, what it does now).
    virtual void progress(int done, const QString& text = {}) = 0;
    // The clerk asked to stop: the flow stops at its next safe point (its transaction rolls back).
    virtual bool cancelled() const = 0;
    virtual void end() = 0;
};

// Nothing shown, never cancelled: for flows run without a screen.
Feedback& silentFeedback();

// Begins on construction and ends on destruction, also when the flow raises.
class FeedbackScope {
public:
    FeedbackScope(Feedback& f, const QString& text, int total) : m_f(f) { m_f.begin(text, total); }
    ~FeedbackScope() { m_f.end(); }
    FeedbackScope(const FeedbackScope&) = delete;
    FeedbackScope& operator=(const FeedbackScope&) = delete;
    void progress(int done, const QString& text = {}) { m_f.progress(done, text); }
    bool cancelled() const { return m_f.cancelled(); }

private:
    Feedback& m_f;
};

} // namespace qmx
