// Tab pool: ten pages, the eleventh refused, pages freed when their windows close.
#include "framework/tabpool.h"
#include "testenv.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

// Lets closed windows be deleted and their pages released.
void settle() {
    // Deferred deletes are sent explicitly because processEvents() alone does not deliver them
    // outside a running event loop. It comes second to handle whatever the deletions queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Ignoring the close event makes QWidget::close() return false and leaves the window open.
class Stubborn : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

class TabPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::prompter().clear();
        // The launch pad is added before the pool, so it is tab 0 and the pool's pages are tabs 1
        // to 10.
        tabs.addTab(new QLabel("launch pad"), " 导 航");
        tabs.resize(800, 600);
        // The tab widget must be shown, since an embedded window counts as visible only when its
        // ancestors are.
        tabs.show();
        pool = new TabPool(&tabs);
    }
    // Returns null when the pool refuses. The window then still has no parent, so it goes into the
    // list that TearDown deletes; an accepted one must not be listed, or it would be deleted
    // twice.
    QWidget* open(const QString& title) {
        auto* w = new QWidget;
        w->setWindowTitle(title);
        if (!pool->embed(w, title)) {
            windows << w; // refused: still ours
            return nullptr;
        }
        return w;
    }
    QTabWidget tabs;
    TabPool* pool = nullptr;
    QList<QWidget*> windows;
    void TearDown() override { qDeleteAll(windows); }
};

} // namespace

TEST_F(TabPoolTest, TenPagesThenTheEleventhIsRefused) {
    // The launch pad and ten pages exist before any window opens: embedding fills a page that is
    // already there and adds no tab.
    ASSERT_EQ(tabs.count(), 11);
    for (int i = 0; i < 10; ++i) {
        QWidget* w = open(QString("单据%1").arg(i));
        ASSERT_NE(w, nullptr) << i;
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(tabs.currentIndex(), i + 1);
        EXPECT_EQ(tabs.tabText(i + 1), QString("单据%1").arg(i));
        EXPECT_FALSE(w->isWindow());
    }
    EXPECT_EQ(pool->inUseCount(), 10);
    EXPECT_TRUE(test::prompter().shown.empty());

    // Listed for deletion before the call, because a refused window stays with its caller.
    auto* extra = new QWidget;
    windows << extra;
    EXPECT_FALSE(EmbedInTab(extra, &tabs, "第十一"));
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].text, "页标签打开过多，会影响软件速度，请关闭几个窗体");
    EXPECT_EQ(test::prompter().shown[0].caption, "提示");
    EXPECT_FALSE(extra->isVisible());
    EXPECT_EQ(extra->parent(), nullptr);
    EXPECT_EQ(tabs.currentIndex(), 10);
}

TEST_F(TabPoolTest, ClosedWindowFreesItsPageForTheNext) {
    for (int i = 0; i < 10; ++i) open(QString::number(i));
    // Page 3 holds the window titled "2", as titles count from 0 and pages from 1. The QPointer
    // turns null once the window is deleted.
    QPointer<QWidget> third = pool->windowAt(3);
    ASSERT_TRUE(third);
    ASSERT_TRUE(third->close());
    settle();
    EXPECT_TRUE(third.isNull());
    // The page is hidden, not removed, so the indexes of the other pages do not shift.
    EXPECT_FALSE(tabs.isTabVisible(3));
    EXPECT_EQ(pool->inUseCount(), 9);

    QWidget* again = open("重开");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pool->windowAt(3), again); // the first free page
    EXPECT_EQ(tabs.currentIndex(), 3);
    EXPECT_EQ(tabs.tabText(3), "重开");
}

TEST_F(TabPoolTest, AfterCloseGoesBackToTheLaunchPadOrToTheLastTab) {
    // Opened from the launch pad: closing returns there.
    QWidget* a = open("A");
    a->close();
    settle();
    EXPECT_EQ(tabs.currentIndex(), 0);

    // Opened while another tab was active: closing goes to the last tab still shown.
    open("B");          // page 1, previous page 0
    open("C");          // page 2, previous page 1
    QWidget* d = open("D"); // page 3, previous page 2
    // D is closed while B is active. Tabs 0, 1 and 2 remain shown, so the result is 2, neither the
    // launch pad nor B.
    tabs.setCurrentIndex(1);
    d->close();
    settle();
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(TabAfterClose(&tabs), 2);
}

TEST_F(TabPoolTest, DoubleClickClosesTheActiveWindowUnlessItRefuses) {
    QWidget* a = open("A");
    QPointer<QWidget> guard = a;
    auto* s = new Stubborn;
    ASSERT_TRUE(pool->embed(s, "S"));
    // Emitting the signal stands in for the mouse. S was embedded last, so its page 2 is the
    // active one.
    emit tabs.tabBar()->tabBarDoubleClicked(2);
    settle();
    EXPECT_TRUE(tabs.isTabVisible(2)); // refused to close, keeps its page
    EXPECT_EQ(pool->windowAt(2), s);

    // A has to be the active page first, as the double click closes the active window.
    tabs.setCurrentIndex(1);
    emit tabs.tabBar()->tabBarDoubleClicked(1);
    settle();
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(tabs.isTabVisible(1));

    tabs.setCurrentIndex(0); // the launch pad never closes
    emit tabs.tabBar()->tabBarDoubleClicked(0);
    settle();
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(pool->inUseCount(), 1);
}

TEST_F(TabPoolTest, TheWindowKeepsItsChoiceOfFocusInItsPage) {
    QApplication::setActiveWindow(&tabs);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
    auto* w = new QWidget;
    auto* rows = new QVBoxLayout(w);
    auto* first = new QLineEdit;
    auto* chosen = new QLineEdit;
    rows->addWidget(first);
    rows->addWidget(chosen);
    // The window is not shown yet, so this merely records which child is to get the focus; embed()
    // has to honour it instead of taking the first field.
    chosen->setFocus();
    // The launch pad holds the focus when the window opens from it.
    tabs.widget(0)->setFocusPolicy(Qt::StrongFocus);
    tabs.widget(0)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), tabs.widget(0));
    ASSERT_TRUE(pool->embed(w, "报表"));
    EXPECT_EQ(QApplication::focusWidget(), chosen);
}
