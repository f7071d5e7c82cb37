// The picker base driven from the keyboard: find as you type, Enter to the grid, arrows, Space
// ticks, Enter chooses; the pause before searching; a refused choice; Escape.
#include "dbfixture.h"
#include "framework/pickerdialog.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace qmx;

namespace {

// A picker over the warehouses, found by part of the name; the tick field is not in the query.
class WarehousePicker : public PickerDialog {
public:
    WarehousePicker() : PickerDialog(QStringLiteral("test_picker"), QStringLiteral("仓库选择")) {
        setKeyField(QStringLiteral("ID"));
        setColumns({{.field = "chk", .caption = "供选", .width = 40, .check = true},
                    {"CK_NO", "仓库编号", 80},
                    {"CK_MC", "仓库名称", 160}});
        setSearch([](const QString& text) {
            return ListQuery{QStringLiteral("SELECT ID, CK_NO, CK_MC FROM JC_CKINFO WHERE CK_NO LIKE ? ORDER BY CK_NO"),
                             {u'%' + text + u'%'}};
        });
        setTickField(QStringLiteral("chk"));
    }
};

class PickerDialogTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        int id = 0;
        for (const char* no : {"A1", "A2", "B1", "B2", "B3"})
            db().exec("INSERT INTO JC_CKINFO (ID, CK_NO, CK_MC) VALUES (?, ?, ?)", {++id, no, QString("仓") + no});
        picker.setSearchDelay(0);
        picker.show();
        QApplication::setActiveWindow(&picker);
        picker.findEdit()->setFocus();
    }
    void TearDown() override {
        picker.close();
        DbTest::TearDown();
    }
    QStringList shownNumbers() {
        QStringList l;
        for (int r = 0; r < picker.grid()->rowCount(); ++r) l << picker.grid()->value(r, "CK_NO").toString();
        return l;
    }
    void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

    WarehousePicker picker;
};

TEST_F(PickerDialogTest, TypingFiltersAndSpaceTicksAndEnterChoosesInGridOrder) {
    EXPECT_EQ(shownNumbers(), QStringList({"A1", "A2", "B1", "B2", "B3"})); // the first showing searched
    QTest::keyClicks(picker.findEdit(), "b");
    EXPECT_EQ(shownNumbers(), QStringList({"B1", "B2", "B3"}));
    key(picker.findEdit(), Qt::Key_Return);
    ASSERT_TRUE(picker.grid()->hasFocus());
    EXPECT_EQ(picker.grid()->currentRow(), 0);

    // Tick the third row, then move up to the first and press Enter: both, in grid order.
    key(picker.grid(), Qt::Key_Down);
    key(picker.grid(), Qt::Key_Down);
    key(picker.grid(), Qt::Key_Space);
    EXPECT_TRUE(picker.isTicked(2));
    key(picker.grid(), Qt::Key_Down); // past the end: stays
    key(picker.grid(), Qt::Key_Up);
    key(picker.grid(), Qt::Key_Space);
    key(picker.grid(), Qt::Key_Space); // ticked and unticked again
    EXPECT_FALSE(picker.isTicked(1));
    key(picker.grid(), Qt::Key_Up);
    key(picker.grid(), Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.chosenIds(), QList<int>({3, 5}));
}

TEST_F(PickerDialogTest, TicksClearWhenRowsAreReadAgainAndCharactersInTheGridGoOnSearching) {
    key(picker.findEdit(), Qt::Key_Down);
    key(picker.grid(), Qt::Key_Space);
    EXPECT_EQ(picker.tickedRows(), QList<int>({0}));
    // A character typed in the grid continues the find text.
    QTest::keyClicks(picker.grid(), "2");
    EXPECT_TRUE(picker.findEdit()->hasFocus());
    EXPECT_EQ(picker.findEdit()->text(), "2");
    EXPECT_EQ(shownNumbers(), QStringList({"A2", "B2"}));
    EXPECT_TRUE(picker.tickedRows().isEmpty());
    // "选中" with nothing ticked takes the current row.
    picker.choose();
    EXPECT_EQ(picker.chosenIds(), QList<int>({2}));
}

TEST_F(PickerDialogTest, SearchWaitsForThePauseUnlessEnterIsPressed) {
    picker.setSearchDelay(10000);
    QTest::keyClicks(picker.findEdit(), "a2");
    EXPECT_TRUE(picker.searchPending());
    EXPECT_EQ(picker.grid()->rowCount(), 5);
    key(picker.findEdit(), Qt::Key_Return);
    EXPECT_FALSE(picker.searchPending());
    EXPECT_EQ(shownNumbers(), QStringList({"A2"}));
    EXPECT_TRUE(picker.grid()->hasFocus());

    // Nothing found: Enter keeps the focus in the find box and nothing can be chosen.
    picker.setSearchDelay(0);
    picker.findEdit()->setFocus();
    QTest::keyClicks(picker.findEdit(), "x");
    EXPECT_EQ(picker.grid()->rowCount(), 0);
    key(picker.findEdit(), Qt::Key_Return);
    EXPECT_TRUE(picker.findEdit()->hasFocus());
    picker.choose();
    EXPECT_TRUE(picker.isVisible());
}

TEST_F(PickerDialogTest, RefusedChoiceKeepsThePickerOpenAndEscapeCancels) {
    picker.setChoiceCheck([this](const QList<int>& rows) {
        for (int r : rows)
            if (picker.grid()->value(r, "CK_NO").toString().startsWith('B')) return QStringLiteral("选择内容不合法!!!");
        return QString();
    });
    key(picker.findEdit(), Qt::Key_Return);
    key(picker.grid(), Qt::Key_Space); // A1
    key(picker.grid(), Qt::Key_Down);
    key(picker.grid(), Qt::Key_Down);
    key(picker.grid(), Qt::Key_Return); // ticks B1 too: refused
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(test::prompter().last(), "选择内容不合法!!!");
    EXPECT_TRUE(picker.chosenKeys().isEmpty());

    key(picker.grid(), Qt::Key_Escape);
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(PickerDialogTest, WithoutTicksEnterTakesTheCurrentRow) {
    picker.setTickShown(false);
    EXPECT_TRUE(picker.grid()->isColumnHidden(0));
    key(picker.findEdit(), Qt::Key_Return);
    key(picker.grid(), Qt::Key_Down);
    key(picker.grid(), Qt::Key_Space); // no tick column: nothing
    EXPECT_TRUE(picker.tickedRows().isEmpty());
    key(picker.grid(), Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.chosenIds(), QList<int>({2}));
}

} // namespace
