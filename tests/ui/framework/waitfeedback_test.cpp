// A long flow's feedback on the wait window: its progress is shown, a cancel is seen by the
// flow, and the window goes also when the flow fails.
#include "framework/waitfeedback.h"
#include "platform/errors.h"
#include "testenv.h"
#include <gtest/gtest.h>

using namespace qmx;

namespace {

// A flow of `total` steps that stops when cancelled and fails at step `failAt` (0: never).
int runSteps(Feedback& f, int total, int failAt = 0) {
    FeedbackScope scope(f, QStringLiteral("正在重算库存"), total);
    int done = 0;
    for (int i = 1; i <= total && !scope.cancelled(); ++i) {
        if (i == failAt) throw Error(QStringLiteral("错误:中断"));
        scope.progress(i);
        done = i;
    }
    return done;
}

TEST(WaitFeedbackTest, ShowsProgressSeesCancelAndAlwaysCloses) {
    test::ScriptedPrompter& shown = test::prompter();
    shown.clear();
    WaitFeedback wait;
    EXPECT_EQ(runSteps(wait, 3), 3);
    EXPECT_EQ(shown.texts(), (QStringList{"正在重算库存 (0/3)", "正在重算库存 (1/3)", "正在重算库存 (2/3)", "正在重算库存 (3/3)"}));
    EXPECT_FALSE(shown.waiting);

    // Many steps show one in a hundred, and the last.
    shown.clear();
    EXPECT_EQ(runSteps(wait, 1000), 1000);
    EXPECT_EQ(shown.shown.size(), 1u + 100u);
    EXPECT_EQ(shown.last(), "正在重算库存 (1000/1000)");

    // A failing flow closes the window too.
    EXPECT_THROW(runSteps(wait, 5, 2), Error);
    EXPECT_FALSE(shown.waiting);

    // Cancelled before it starts a step, the flow stops there.
    struct Cancelling : WaitFeedback {
        void progress(int done, const QString& text) override {
            WaitFeedback::progress(done, text);
            if (done == 2) cancel();
        }
    } cancelling;
    EXPECT_EQ(runSteps(cancelling, 10), 2);
    EXPECT_EQ(runSteps(silentFeedback(), 4), 4);
}

} // namespace
