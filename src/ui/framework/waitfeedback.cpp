// The wait window as a flow's feedback.
#include "framework/waitfeedback.h"
#include "platform/prompter.h"
#include <QCoreApplication>

namespace qmx {

void WaitFeedback::begin(const QString& text, int total) {
    m_text = text;
    m_total = total;
    m_done = 0;
    m_cancelled = false;
    show();
}

void WaitFeedback::progress(int done, const QString& text) {
    // A step in a hundred (or one that names a new stage) is shown; the rest only counts.
    const bool newText = !text.isEmpty() && text != m_text;
    const int every = m_total > 100 ? m_total / 100 : 1;
    const bool shows = newText || done == m_total || done - m_done >= every;
    if (!text.isEmpty()) m_text = text;
    if (!shows) return;
    m_done = done;
    show();
    // The window repaints and a cancel is seen while the flow goes on.
    QCoreApplication::processEvents();
}

void WaitFeedback::end() {
    prompter().hideWait();
    m_shown.clear();
}

void WaitFeedback::show() {
    m_shown = m_total > 0 ? QStringLiteral("%1 (%2/%3)").arg(m_text).arg(m_done).arg(m_total) : m_text;
    prompter().showWait(m_shown);
}

} // namespace qmx
