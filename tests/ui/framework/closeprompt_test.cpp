// Closing a window with unsaved changes: document windows and editors ask "单据已修改，保存吗？"
// before Esc, "关闭" or paging away drops what was typed.
#include "framework/unsavedchanges.h"
#include "goods/frm_wpdj.h"
#include "masterdata/frm_ckinfo.h"
#include "stock/frm_qtrkdgl.h"
#include "stockbuilder.h"
#include "units/frm_khinfo1.h"
#include "stockwindowtest.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qmx;

namespace {

using Answer = Prompter::Answer;
using test::dec;

class ClosePromptTest : public test::StockWindowTest {
protected:
    // A new receipt with one line typed, shown.
    std::unique_ptr<Tfrm_qtrkdgl> typedReceipt() {
        auto w = std::make_unique<Tfrm_qtrkdgl>();
        w->startNew();
        w->show();
        typeLine(*w);
        return w;
    }
    int storedReceipt(const QString& number) {
        StockBuffer d = test::stockDocument(db(), 13, QDate(2026, 1, 5), number, wh);
        test::addStockLine(d, screw, dec("1"), dec("1"));
        return SaveStockDocument(session(), d, false);
    }
    static void escape(QWidget* w) {
        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
    }
};

// Esc and "关闭" on a typed document ask first: 取消 keeps it, 否 drops it, 是 saves and closes,
// 是 with a refused save keeps everything typed.
TEST_F(ClosePromptTest, DocumentWithChangesAsksBeforeClosing) {
    storedReceipt("TAKEN");
    struct Case {
        const char* name;
        Answer answer;
        bool byButton;
        const char* number; // typed number; "TAKEN" makes the save fail
        bool closes;
        int receiptsAfter;
    };
    const Case cases[] = {
        {"cancel", Answer::Cancel, false, nullptr, false, 1},
        {"discard", Answer::No, true, nullptr, true, 1},
        {"save", Answer::Yes, false, nullptr, true, 2},
        {"save refused", Answer::Yes, true, "TAKEN", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = typedReceipt();
        if (c.number) {
            auto* number = qobject_cast<QLineEdit*>(w->field("djbh"));
            number->setText(c.number);
            emit number->textEdited(c.number);
        }
        ASSERT_TRUE(w->isModified());
        shown.clear();
        shown.askAnswers = {c.answer};
        if (c.byButton) w->closeButton()->click();
        else escape(w.get());
        EXPECT_EQ(asked(), QStringList{kModifiedText});
        EXPECT_EQ(w->isVisible(), !c.closes);
        EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX = 13").toInt(), c.receiptsAfter);
        if (!c.closes) {
            EXPECT_EQ(w->lines()->value(0, "wp_no").toString(), "LS-01"); // nothing typed is lost
            EXPECT_TRUE(w->isModified());
        }
    }
}

// Nothing typed, a header field typed, a view-only window: only real changes ask.
TEST_F(ClosePromptTest, OnlyChangesAsk) {
    {
        Tfrm_qtrkdgl w;
        w.startNew();
        w.show();
        EXPECT_FALSE(w.isModified());
        escape(&w);
        EXPECT_TRUE(asked().isEmpty());
        EXPECT_FALSE(w.isVisible());
    }
    {
        Tfrm_qtrkdgl w;
        w.startNew();
        w.show();
        QTest::keyClicks(w.field("bz"), "x");
        EXPECT_TRUE(w.isModified());
        shown.askAnswers = {Answer::Cancel};
        escape(&w);
        EXPECT_EQ(asked(), QStringList{kModifiedText});
        EXPECT_TRUE(w.isVisible());
    }
    shown.clear();
    {
        Tfrm_qtrkdgl w;
        ASSERT_TRUE(w.openStored(storedReceipt("R1")));
        w.setViewOnly(true);
        w.show();
        EXPECT_FALSE(w.isModified());
        escape(&w);
        EXPECT_TRUE(asked().isEmpty());
        EXPECT_FALSE(w.isVisible());
    }
}

// A modal document saved on the way out tells its opener it changed; a saved one is clean.
TEST_F(ClosePromptTest, SavedOnTheWayOutEndsWithOkAndPagingAsks) {
    auto w = typedReceipt();
    w->setOpenedModally(true);
    shown.askAnswers = {Answer::Yes};
    escape(w.get());
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX = 13").toInt(), 1);

    // Paging away from a typed document asks too; 取消 stays on it.
    auto p = typedReceipt();
    shown.clear();
    shown.askAnswers = {Answer::Cancel};
    p->first();
    EXPECT_EQ(asked(), QStringList{kModifiedText});
    EXPECT_FALSE(p->isStored());
    shown.askAnswers = {Answer::No};
    p->first();
    EXPECT_TRUE(p->isStored());
    EXPECT_FALSE(p->isModified());
}

// An editor asks the same: 取消 stays, 否 closes without writing, 是 writes and closes with OK;
// an editor closed as opened does not ask.
TEST_F(ClosePromptTest, EditorWithChangesAsksBeforeClosing) {
    const int before = count("JC_CKINFO");
    for (Answer answer : {Answer::Cancel, Answer::No, Answer::Yes}) {
        SCOPED_TRACE(int(answer));
        Tfrm_ckdj e{QVariant()};
        e.show();
        escape(&e);
        EXPECT_FALSE(e.isVisible()); // unchanged: closes at once
        EXPECT_TRUE(asked().isEmpty());

        e.show();
        qobject_cast<QLineEdit*>(e.fieldWidget("CK_NO"))->setText("09");
        qobject_cast<QLineEdit*>(e.fieldWidget("CK_MC"))->setText("新仓");
        EXPECT_TRUE(e.isModified());
        shown.askAnswers = {answer};
        e.cancelButton()->click();
        EXPECT_EQ(asked(), QStringList{kModifiedText});
        EXPECT_EQ(e.isVisible(), answer == Answer::Cancel);
        if (answer == Answer::Yes) EXPECT_EQ(e.result(), int(QDialog::Accepted));
        EXPECT_EQ(count("JC_CKINFO"), before + (answer == Answer::Yes ? 1 : 0));
        shown.clear();
    }
}

// The unit window counts its goods lines as changes too: adding one alone makes it ask.
TEST_F(ClosePromptTest, UnitWindowAsksWhenOnlyItsGoodsLinesChanged) {
    Tfrm_khinfo1 w(QStringLiteral("K"), QStringLiteral("00000"));
    w.show();
    EXPECT_FALSE(w.isModified());
    w.appendGoods({screw});
    EXPECT_TRUE(w.isModified());
    shown.askAnswers = {Answer::Cancel};
    escape(&w);
    EXPECT_EQ(asked(), QStringList{kModifiedText});
    EXPECT_TRUE(w.isVisible());
    w.goodsGrid()->setCurrentCell(0, 0);
    w.deleteGoodsLine(); // back as loaded
    EXPECT_FALSE(w.isModified());
}

// The goods window asks as well, and "关闭" on an unchanged item closes at once.
TEST_F(ClosePromptTest, GoodsWindowWithChangesAsksBeforeClosing) {
    const int before = count("JC_WPINFO");
    Tfrm_wpdj w(Tfrm_wpdj::New, 0, QString());
    w.show();
    w.closeButton()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(asked().isEmpty());

    w.show();
    qobject_cast<QLineEdit*>(w.field("WP_NO"))->setText("G9");
    qobject_cast<QLineEdit*>(w.field("WP_MC"))->setText("垫圈");
    for (Answer a : {Answer::Cancel, Answer::Yes}) {
        shown.clear();
        shown.askAnswers = {a};
        escape(&w);
        EXPECT_EQ(asked(), QStringList{kModifiedText});
        EXPECT_EQ(w.isVisible(), a == Answer::Cancel);
    }
    EXPECT_EQ(count("JC_WPINFO"), before + 1);
    EXPECT_EQ(w.result(), int(QDialog::Accepted)); // saved: the opener reads its list again
}

} // namespace
