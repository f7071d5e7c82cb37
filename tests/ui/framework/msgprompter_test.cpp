// The windowed prompter's wait window "请稍等...".
#include "framework/msgprompter.h"
#include "uitest.h"
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

QWidget* waitWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frm_cxjd" && w->isVisible()) return w;
    return nullptr;
}

// The text follows "系统提示：" on the same line: a short text on one line, a long one wrapped
// within the screen.
TEST(WidgetPrompterTest, WaitWindowShowsTheTextAfterTheCaptionAndWrapsLongTexts) {
    const QString longText = QString("正在计算库存，请稍等。").repeated(30);
    for (const QString& text : {QString("正在计算库存..."), longText}) {
        WidgetPrompter p;
        p.showWait(text);
        QWidget* w = waitWindow();
        ASSERT_NE(w, nullptr);
        auto* label = w->findChild<QLabel*>("Label1");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "系统提示：" + text);
        EXPECT_LE(w->width(), QApplication::primaryScreen()->availableGeometry().width()) << text.size();
        // One line when it fits, several when it does not.
        const QFontMetrics fm = label->fontMetrics();
        const int padding = 2 * 16; // the label's style
        const int lines = fm.boundingRect(QRect(0, 0, label->width() - padding, 100000), Qt::TextWordWrap,
                                          label->text()).height() / fm.lineSpacing();
        EXPECT_GE(label->height(), lines * fm.lineSpacing());
        if (text == longText) EXPECT_GT(lines, 2);
        else EXPECT_EQ(lines, 1);
        test::screenshot(w, text == longText ? "frm_cxjd_long" : "frm_cxjd");
        p.hideWait();
        QApplication::processEvents();
        EXPECT_EQ(waitWindow(), nullptr);
    }
}

} // namespace
