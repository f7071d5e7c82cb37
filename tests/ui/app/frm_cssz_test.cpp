// Parameter settings window: opening, editing and saving through its own controls.
#include "app/frm_cssz.h"
#include "dbfixture.h"
#include "uitest.h"
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using namespace qmx;

namespace {

// Delivers the press and the release straight to the widget with sendEvent, so its handlers have
// run by the time this returns and no event loop is needed. A line edit inserts the event's text,
// not its key code; that is why keys such as Tab can leave the text empty.
void sendKey(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// The UTF-16 unit doubles as the key code. It equals the Qt::Key value for digits and the point,
// but not for lower-case letters: 'x' gives 0x78 where Qt::Key_X is 0x58. Insertion goes by the
// text, so typing still works.
void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) sendKey(w, c.unicode(), QString(c));
}

// A left click; a radio button reacts only on its indicator and label, at its left end.
void click(QWidget* w) {
    const QPointF pos = qobject_cast<QRadioButton*>(w) ? QPointF(6, w->height() / 2.0) : QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // The buttons argument describes the state after the event, so the release names LeftButton as
    // its cause but NoButton as still held.
    QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Each test calls open() itself, which lets it alter SYS_XTCS before the window reads it. The
// widget pointers are borrowed from m_w and are good only until the next open() replaces that
// window.
class FrmCsszTest : public test::DbTest {
protected:
    void open() {
        // On a second call the new window is built first, then the assignment destroys the old one
        // together with its children. The lookups below must therefore run again every time.
        m_w = std::make_unique<Tfrm_cssz>();
        m_w->show();
        tabs = m_w->findChild<QTabWidget*>();
        grid = m_w->findChild<QTableView*>();
        // Takes the first line edit in the window as the tax rate box; another line edit placed
        // before it would be picked up instead.
        rate = m_w->findChild<QLineEdit*>();
        for (QPushButton* b : m_w->findChildren<QPushButton*>()) {
            if (b->text() == "保存") save = b;
            if (b->text() == "关闭") close = b;
        }
        // ASSERT_TRUE needs a function returning void, and on failure it leaves open() but not the
        // test that called it.
        ASSERT_TRUE(tabs && grid && rate && save && close);
    }
    QRadioButton* radio(const QString& text) {
        for (QRadioButton* r : m_w->findChildren<QRadioButton*>())
            if (r->text() == text) return r;
        return nullptr;
    }
    // The grid shows the description but not the ID, so each row's text is looked up in SM1 to get
    // back to its ID. This works only while the descriptions differ from one another. Gives -1
    // when no row matches.
    int rowOf(int id) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (value("SELECT ID FROM SYS_XTCS WHERE SM1 = ?", {grid->model()->index(r, 0).data()}).toInt() == id) return r;
        return -1;
    }
    // The switch in column 1 is read from its check state, not from display text.
    bool checked(int row) { return grid->model()->index(row, 1).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
    // This and flag() read the table rather than the window, so they see a change only once it has
    // been saved.
    QString defvalue(int id) { return value("SELECT defvalue FROM SYS_XTCS WHERE ID = ?", {id}).toString(); }
    int flag(int id) { return value("SELECT value1 FROM SYS_XTCS WHERE ID = ?", {id}).toInt(); }

    std::unique_ptr<Tfrm_cssz> m_w;
    QTabWidget* tabs = nullptr;
    QTableView* grid = nullptr;
    QLineEdit* rate = nullptr;
    QPushButton* save = nullptr;
    QPushButton* close = nullptr;
};

TEST_F(FrmCsszTest, OpensWithTheStoredValues) {
    open();
    EXPECT_EQ(m_w->windowTitle(), "参数设置");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "其他");
    EXPECT_EQ(tabs->tabText(1), "成本核算");
    EXPECT_EQ(tabs->currentIndex(), 0);

    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "说明");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "选择");
    EXPECT_TRUE(grid->verticalHeader()->isVisible());
    // The grid lists just the rows with zt = 1, so the expected number is counted from the table
    // instead of being fixed here.
    EXPECT_EQ(grid->model()->rowCount(), value("SELECT count(*) FROM SYS_XTCS WHERE zt = 1").toInt());
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "采购入库取该供应商最近一次进货价"); // ID 4
    EXPECT_TRUE(checked(1));
    EXPECT_FALSE(checked(0));                                                          // ID 2
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable); // 说明 read-only
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsUserCheckable);

    EXPECT_TRUE(radio("移动加权平均法")->isChecked());
    EXPECT_FALSE(radio("设定成本")->isChecked());
    EXPECT_EQ(rate->text(), "13.00");
    test::screenshot(m_w.get(), "frm_cssz_other");
    tabs->setCurrentIndex(1);
    test::screenshot(m_w.get(), "frm_cssz_costing");
}

// The two switches move in opposite directions, ID 2 from 0 to 1 and ID 4 from 1 to 0, so a save
// that wrote the same value to both would fail.
TEST_F(FrmCsszTest, SavesSwitchesMethodAndRateInOneGo) {
    open();
    const int r2 = rowOf(2), r4 = rowOf(4);
    ASSERT_GE(r2, 0);
    ASSERT_GE(r4, 0);
    // Space turns the current row's switch over, from either column.
    grid->setCurrentIndex(grid->model()->index(r2, 0));
    sendKey(grid, Qt::Key_Space, " ");
    grid->setCurrentIndex(grid->model()->index(r4, 1));
    sendKey(grid, Qt::Key_Space, " ");
    EXPECT_TRUE(checked(r2));
    EXPECT_FALSE(checked(r4));

    tabs->setCurrentIndex(1);
    click(radio("最近一次采购价"));
    EXPECT_TRUE(radio("最近一次采购价")->isChecked());
    // Empties the box first; otherwise the typed characters would join the 13.00 already there.
    rate->clear();
    typeText(rate, "9.5x"); // the box takes numbers only
    EXPECT_EQ(rate->text(), "9.5");

    click(save);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(4), 0);
    EXPECT_EQ(defvalue(8), "最近一次采购价");
    // The rate is brought to two decimals on saving: 9.5 in the box becomes 9.50 in defvalue.
    EXPECT_EQ(defvalue(21), "9.50");
    // One message covers the whole save, although two switches, the method and the rate were
    // written.
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].kind, "message");
    EXPECT_EQ(test::prompter().shown[0].text, "保存成功!!!");
    EXPECT_EQ(test::prompter().shown[0].caption, "提示");
    EXPECT_TRUE(m_w->isVisible());
    // The running program keeps its values until the next start.
    EXPECT_EQ(g_link().DefaultTaxRate, Decimal(13));
}

TEST_F(FrmCsszTest, BadRateShowsTheErrorAndStoresNothing) {
    open();
    // Folds the ID, value1 and defvalue of the rows into one string, so a single comparison
    // notices a change in any of them. The coalesce matters: joining a NULL with || gives NULL,
    // and group_concat would then leave that row out.
    const QVariant before = value("SELECT group_concat(ID || ':' || value1 || ':' || coalesce(defvalue, ''), ',') FROM SYS_XTCS");
    // A switch and the method are changed as well as the rate. If the save wrote those before it
    // checked the rate, the comparison with `before` would show it.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    sendKey(grid, Qt::Key_Space, " ");
    click(radio("设定成本"));
    for (const QString& bad : {QString(), QString("abc")}) {
        // setText puts in what typing would not allow, which is how "abc" reaches the save.
        rate->setText(bad);
        test::prompter().clear();
        click(save);
        ASSERT_EQ(test::prompter().shown.size(), 1u);
        EXPECT_EQ(test::prompter().shown[0].kind, "error");
        EXPECT_EQ(test::prompter().shown[0].text, "错误:默认税率必须是数字");
        EXPECT_EQ(value("SELECT group_concat(ID || ':' || value1 || ':' || coalesce(defvalue, ''), ',') FROM SYS_XTCS"), before);
    }
    EXPECT_TRUE(m_w->isVisible());
}

TEST_F(FrmCsszTest, UnknownMethodLeavesTheDefaultCheckedAndSavesIt) {
    // No radio button carries this method's name, so opening falls back to 设定成本, and the save then
    // replaces the unknown text with that default.
    db().exec("UPDATE SYS_XTCS SET defvalue = ? WHERE ID = 8", {"先进先出"});
    open();
    EXPECT_TRUE(radio("设定成本")->isChecked());
    click(save);
    EXPECT_EQ(defvalue(8), "设定成本");
    EXPECT_EQ(test::prompter().last(), "保存成功!!!");
}

TEST_F(FrmCsszTest, TabLeavesTheGridAndCloseAsksBeforeDroppingChanges) {
    open();
    // Focus counts only in the active window; without this, hasFocus() would stay false after
    // setFocus().
    QApplication::setActiveWindow(m_w.get());
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    // A table view by default uses Tab to step between cells, so leaving the grid has to be
    // arranged by the window.
    sendKey(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), save);
    sendKey(save, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), close);

    // A changed switch: "关闭" asks; 否 closes without saving, 是 saves on the way out.
    for (auto answer : {Prompter::Answer::No, Prompter::Answer::Yes}) {
        // Every pass starts with a fresh window, and the order of the answers matters. No leaves
        // ID 2 at 0, so the second pass again switches it from 0 to 1; with Yes first, the next
        // switch would go back to 0.
        open();
        test::prompter().clear();
        grid->setCurrentIndex(grid->model()->index(0, 1));
        sendKey(grid, Qt::Key_Space, " ");
        ASSERT_TRUE(m_w->isModified());
        test::prompter().askAnswers = {answer};
        click(close);
        EXPECT_FALSE(m_w->isVisible());
        // The question has to be the first thing shown; checking front() leaves room for a message
        // from the save after it.
        EXPECT_EQ(test::prompter().shown.front().text, "单据已修改，保存吗？");
        EXPECT_EQ(flag(2), answer == Prompter::Answer::Yes ? 1 : 0);
    }
    // Unchanged since the save: closes without asking.
    m_w->show();
    test::prompter().clear();
    click(close);
    EXPECT_FALSE(m_w->isVisible());
    EXPECT_TRUE(test::prompter().shown.empty());
}

} // namespace
