// DataGrid on a query: exact footer sums, sort toggling, selection, keyboard, title dialog.
#include "dbfixture.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include "framework/titledialog.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QApplication>
#include <QKeyEvent>

using namespace qmx;

namespace {

void press(QWidget* w, int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class DataGridTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db().exec("CREATE TABLE tgrid (id INTEGER, mc VARCHAR(20), je NUMERIC(18,4), sl INTEGER)");
        const struct { int id; const char* mc; const char* je; int sl; } rows[] = {
            {1, "张三", "0.1000", 9}, {2, "李四", "0.2000", 10}, {3, "王五", "1234.5678", 100},
            {4, "abc", "-0.3333", 2}, {5, "xABy", "0.0001", 7}, {6, "50%off", "10", 1},
        };
        for (const auto& r : rows)
            db().exec("INSERT INTO tgrid (id, mc, je, sl) VALUES (?, ?, ?, ?)", {r.id, QString::fromUtf8(r.mc), r.je, r.sl});
        grid.setQuery(ListQuery{"SELECT id, mc, je, sl FROM tgrid ORDER BY id", {}});
        grid.setKeyField("id");
        grid.setColumns({{"id", "编号", 50},
                         {"mc", "名称", 120},
                         {.field = "je", .caption = "金额", .width = 90, .sum = true, .format = "0.0000"},
                         {.field = "sl", .caption = "数量", .width = 60, .sum = true}});
        grid.reload();
    }
    void TearDown() override {
        screenHooks() = defaultScreenHooks();
        DbTest::TearDown();
    }
    QList<int> ids() const {
        QList<int> out;
        for (int r = 0; r < grid.rowCount(); ++r) out << grid.value(r, "id").toInt();
        return out;
    }
    DataGrid grid;
};

TEST_F(DataGridTest, RowsLoadWithExactFooterSumsOverTheShownRows) {
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_TRUE(grid.footerVisible());
    const int je = grid.columnOf("je");
    EXPECT_EQ(grid.queryModel()->sum(je), *Decimal::parse("1244.5346"));
    EXPECT_EQ(grid.footerText(je), "1244.5346");
    EXPECT_EQ(grid.footerText(grid.columnOf("sl")), "129");
    EXPECT_EQ(grid.footerText(grid.columnOf("mc")), "");
    EXPECT_EQ(grid.queryModel()->data(grid.queryModel()->index(0, je)).toString(), "0.1000");
    EXPECT_EQ(grid.recPosText(), "当前数据：【1/6】");

    grid.setFilter("mc", "a");
    EXPECT_EQ(grid.footerText(je), "-0.3332");
    grid.queryModel()->removeShownRow(0);
    EXPECT_EQ(grid.footerText(je), "0.0001");
}

TEST_F(DataGridTest, TitleClicksSortDescendingThenAscendingAlternately) {
    QHeaderView* header = grid.horizontalHeader();
    grid.setCurrentRow(2); // id 3
    emit header->sectionClicked(grid.columnOf("sl"));
    EXPECT_EQ(ids(), (QList<int>{3, 2, 1, 5, 4, 6})); // 100, 10, 9 compare as numbers
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(grid.currentKey().toInt(), 3); // the same row stays current
    emit header->sectionClicked(grid.columnOf("sl"));
    EXPECT_EQ(ids(), (QList<int>{6, 4, 5, 1, 2, 3}));
    EXPECT_EQ(grid.toggleSort("je"), "je DESC");
    EXPECT_EQ(ids(), (QList<int>{3, 6, 2, 1, 5, 4}));
    // Names sort in Chinese order: li, wang, zhang.
    grid.sortBy("mc", Qt::AscendingOrder);
    const QList<int> byName = ids();
    EXPECT_LT(byName.indexOf(2), byName.indexOf(3));
    EXPECT_LT(byName.indexOf(3), byName.indexOf(1));
    // A reload keeps the sort.
    grid.reload();
    EXPECT_EQ(ids(), byName);
}

TEST_F(DataGridTest, SelectedValuesListEverySelectedRowAndLeaveTheCurrentRow) {
    DataGrid closed;
    EXPECT_TRUE(closed.selectedValues("id").isEmpty());
    grid.setCurrentRow(4);
    QItemSelectionModel* sel = grid.selectionModel();
    const auto rows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    sel->select(grid.queryModel()->index(1, 0), rows);
    sel->select(grid.queryModel()->index(3, 0), rows);
    EXPECT_EQ(grid.selectedValues("mc"), (QStringList{"李四", "abc", "xABy"}));
    EXPECT_EQ(grid.currentRow(), 4);
}

TEST_F(DataGridTest, KeysOpenDeleteAndInsert) {
    QList<int> activated;
    int deleted = 0, inserted = 0;
    QObject::connect(&grid, &DataGrid::rowActivated, [&](int row) { activated << row; });
    QObject::connect(&grid, &DataGrid::deleteRequested, [&] { ++deleted; });
    QObject::connect(&grid, &DataGrid::insertRequested, [&] { ++inserted; });
    grid.setCurrentRow(2);
    press(&grid, Qt::Key_Return);
    press(&grid, Qt::Key_Enter);
    press(&grid, Qt::Key_Delete);
    press(&grid, Qt::Key_Insert);
    EXPECT_EQ(activated, (QList<int>{2, 2}));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(inserted, 1);
    press(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.currentRow(), 3);
}

TEST_F(DataGridTest, TitleDialogFiltersWithoutCaseLocatesAndSorts) {
    const struct {
        const char* text;
        bool locate;
        QList<int> shown;
        int current;
    } cases[] = {
        {"AB", false, {4, 5}, 4},           // contains, without regard to case
        {"50%", false, {6}, 6},             // typed text is never SQL: % is a plain character
        {"'", false, {}, -1},
        {"王五", true, {1, 2, 3, 4, 5, 6}, 3}, // locate: equal value
        {"王", true, {1, 2, 3, 4, 5, 6}, 1},   // no equal value: stays
    };
    for (const auto& c : cases) {
        grid.clearFilter();
        grid.setCurrentRow(0);
        TitleDialog d("名称");
        d.textEdit()->setText(QString::fromUtf8(c.text));
        (c.locate ? d.locateChoice() : d.filterChoice())->setChecked(true);
        d.applyTo(&grid, "mc");
        EXPECT_EQ(ids(), c.shown) << c.text;
        EXPECT_EQ(grid.currentKey().isValid() ? grid.currentKey().toInt() : -1, c.current) << c.text;
    }
    // A blank filter shows every row again; 降序 sorts by the field.
    TitleDialog d("数量");
    d.descendingChoice()->setChecked(true);
    d.applyTo(&grid, "sl");
    EXPECT_EQ(ids(), (QList<int>{3, 2, 1, 5, 4, 6}));
}

TEST_F(DataGridTest, TitleClickCanOpenTheDialog) {
    grid.setTitleClickOpensDialog(true);
    QString seen;
    screenHooks().runModal = [&](QDialog* d) {
        seen = d->windowTitle();
        auto* t = dynamic_cast<TitleDialog*>(d);
        t->textEdit()->setText("张");
        return int(QDialog::Accepted);
    };
    emit grid.horizontalHeader()->sectionClicked(grid.columnOf("mc"));
    EXPECT_EQ(seen, "对话框");
    EXPECT_EQ(ids(), (QList<int>{1}));
}

TEST_F(DataGridTest, ReloadStaysOnTheSameKey) {
    grid.setCurrentRow(3); // id 4
    db().exec("DELETE FROM tgrid WHERE id = 2");
    grid.reload();
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.currentKey().toInt(), 4);
}

} // namespace
