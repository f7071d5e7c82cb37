// DataGrid on a query: exact footer sums, sort toggling, selection, keyboard, title dialog.
#include "dbfixture.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include "framework/titledialog.h"
#include "uitest.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStyleFactory>

using namespace qmx;

namespace {

// Fills a six-row table, shows it in a DataGrid through a query, and checks the shown rows after
// sorting, filtering, selecting, key presses and reloading. Title clicks are emitted as signals
// and keys are sent as events, so the grid's own handlers run without a mouse or keyboard. Many
// tests compare the ids in display order, which reveals the effect of a filter and a sort
// together. Title dialogs are either applied directly or answered through the modal hook, which
// TearDown restores.
void press(QWidget* w, int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Every test starts with the grid loaded and ordered by id, so row n holds id n + 1 until
// something sorts, filters or deletes.
class DataGridTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db().exec("CREATE TABLE tgrid (id INTEGER, mc VARCHAR(20), je NUMERIC(18,4), sl INTEGER)");
        // The amounts are strings, so no binary floating-point value comes between the data and
        // the exact sums expected. The sl values order differently as text and as numbers: as
        // text, 9 would come after 100.
        const struct { int id; const char* mc; const char* je; int sl; } rows[] = {
            {1, "张三", "0.1000", 9}, {2, "李四", "0.2000", 10}, {3, "王五", "1234.5678", 100},
            {4, "abc", "-0.3333", 2}, {5, "xABy", "0.0001", 7}, {6, "50%off", "10", 1},
        };
        for (const auto& r : rows)
            db().exec("INSERT INTO tgrid (id, mc, je, sl) VALUES (?, ?, ?, ?)", {r.id, QString::fromUtf8(r.mc), r.je, r.sl});
        grid.setQuery(ListQuery{"SELECT id, mc, je, sl FROM tgrid ORDER BY id", {}});
        // The key lets the grid find the same record again when a sort or reload moves it to
        // another row.
        grid.setKeyField("id");
        // Only je and sl ask for a sum, so the footer stays blank under the other columns.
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
    // Reads the shown rows only, so filtered rows are missing and the order is the one on screen.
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
    // 0.1 + 0.2 + 1234.5678 - 0.3333 + 0.0001 + 10 = 1244.5346, compared as decimals without a
    // tolerance.
    EXPECT_EQ(grid.queryModel()->sum(je), *Decimal::parse("1244.5346"));
    EXPECT_EQ(grid.footerText(je), "1244.5346");
    EXPECT_EQ(grid.footerText(grid.columnOf("sl")), "129");
    EXPECT_EQ(grid.footerText(grid.columnOf("mc")), "");
    // The format 0.0000 keeps the trailing zeros in the cell.
    EXPECT_EQ(grid.queryModel()->data(grid.queryModel()->index(0, je)).toString(), "0.1000");
    EXPECT_EQ(grid.recPosText(), "当前数据：【1/6】");

    // The filter leaves abc and xABy, so the footer becomes -0.3333 + 0.0001 = -0.3332.
    grid.setFilter("mc", "a");
    EXPECT_EQ(grid.footerText(je), "-0.3332");
    // The row number counts shown rows, so 0 removes abc, not the first row of the table. The
    // footer follows at once.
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
    // A column not sorted before starts descending again, whatever direction the last column had.
    // The returned text names the field and direction.
    EXPECT_EQ(grid.toggleSort("je"), "je DESC");
    EXPECT_EQ(ids(), (QList<int>{3, 6, 2, 1, 5, 4}));
    // Names sort in Chinese order: li, wang, zhang.
    grid.sortBy("mc", Qt::AscendingOrder);
    const QList<int> byName = ids();
    // Only the order of the Chinese names among themselves is checked, not where the Latin ones
    // fall.
    EXPECT_LT(byName.indexOf(2), byName.indexOf(3));
    EXPECT_LT(byName.indexOf(3), byName.indexOf(1));
    // A reload keeps the sort.
    grid.reload();
    EXPECT_EQ(ids(), byName);
}

TEST_F(DataGridTest, SelectedValuesListEverySelectedRowAndLeaveTheCurrentRow) {
    // A grid that was never given a query returns an empty list.
    DataGrid closed;
    EXPECT_TRUE(closed.selectedValues("id").isEmpty());
    grid.setCurrentRow(4);
    QItemSelectionModel* sel = grid.selectionModel();
    const auto rows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // Select without Clear adds rows to the selection, so row 4, selected by becoming current,
    // stays in it. The values then come out in row order, not in the order of selecting.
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
    // Return and the keypad's Enter are different key codes. Both must activate the current row,
    // hence {2, 2} below.
    press(&grid, Qt::Key_Return);
    press(&grid, Qt::Key_Enter);
    press(&grid, Qt::Key_Delete);
    press(&grid, Qt::Key_Insert);
    EXPECT_EQ(activated, (QList<int>{2, 2}));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(inserted, 1);
    // Keys without a special meaning must still reach the table's normal navigation.
    press(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.currentRow(), 3);
}

TEST_F(DataGridTest, TitleDialogFiltersWithoutCaseLocatesAndSorts) {
    // Each case holds the typed text, whether to locate instead of filter, the ids then shown, and
    // the current key, with -1 for no current row.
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
        // Each case starts unfiltered on the first row. A filter left from the case before would
        // change the ids, and a leftover position would hide a failed locate.
        grid.clearFilter();
        grid.setCurrentRow(0);
        TitleDialog d("名称");
        d.textEdit()->setText(QString::fromUtf8(c.text));
        (c.locate ? d.locateChoice() : d.filterChoice())->setChecked(true);
        d.applyTo(&grid, "mc");
        EXPECT_EQ(ids(), c.shown) << c.text;
        // An emptied grid has no valid key, which is mapped to the -1 of the table.
        EXPECT_EQ(grid.currentKey().isValid() ? grid.currentKey().toInt() : -1, c.current) << c.text;
    }
    // A blank filter shows every row again; 降序 sorts by the field.
    TitleDialog d("数量");
    d.descendingChoice()->setChecked(true);
    d.applyTo(&grid, "sl");
    EXPECT_EQ(ids(), (QList<int>{3, 2, 1, 5, 4, 6}));
}

TEST_F(DataGridTest, TitleClickCanOpenTheDialog) {
    // With this switch a title click opens the dialog instead of sorting.
    grid.setTitleClickOpensDialog(true);
    QString seen;
    // The hook refers to the local variable seen, so it may run only while this test does.
    // TearDown replaces it afterwards.
    screenHooks().runModal = [&](QDialog* d) {
        seen = d->windowTitle();
        auto* t = dynamic_cast<TitleDialog*>(d);
        t->textEdit()->setText("张");
        // Accepting without picking a choice applies the text as a filter, which leaves id 1
        // alone.
        return int(QDialog::Accepted);
    };
    emit grid.horizontalHeader()->sectionClicked(grid.columnOf("mc"));
    EXPECT_EQ(seen, "对话框");
    EXPECT_EQ(ids(), (QList<int>{1}));
}

// Which way the sort arrow drawn in a title points: the arrow is the difference between the
// title drawn with and without it; a triangle pointing down is wide at the top.
enum class Arrow { None, Up, Down };
// Weighs each changed pixel by the strength of its change and compares the mean row with the
// middle row. For a triangle in rows 10 to 14 that is wide at the top, the mean lies above 12, a
// smaller y, so the result is Down. The header must be visible and have its sort arrow switched
// on.
Arrow drawnArrow(DataGrid& grid, int column) {
    QHeaderView* header = grid.horizontalHeader();
    // The viewport position allows for horizontal scrolling, so the grab covers just this title.
    const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
    const QImage with = header->grab(section).toImage();
    header->setSortIndicatorShown(false);
    const QImage without = header->grab(section).toImage();
    // The arrow is switched on again so that the next call can measure it.
    header->setSortIndicatorShown(true);
    double mass = 0, rowMoment = 0;
    // The limits start crossed over, so the first changed pixel sets both, and no change at all
    // leaves bottom below top.
    int top = with.height(), bottom = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QColor a = with.pixelColor(x, y), b = without.pixelColor(x, y);
            const int d = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            // Faint differences are ignored: 9 in each channel gives 27 and is skipped, 10 in each
            // gives 30 and counts.
            if (d < 30) continue;
            mass += d;
            rowMoment += double(d) * y;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // A change within a single pixel row has no wide or narrow half, so it counts as no arrow.
    if (mass == 0 || bottom <= top) return Arrow::None;
    // The centre of mass sits in the wide half.
    return rowMoment / mass < (top + bottom) / 2.0 ? Arrow::Down : Arrow::Up;
}

// The arrow in the title points up while the rows run ascending and down while they run
// descending, as drawn by the Fusion style the program uses on the desktop.
TEST_F(DataGridTest, SortArrowPointsTheWayTheRowsRun) {
    // A widget does not take ownership of a style set on it, so this pointer must keep the style
    // alive while the header uses it.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    ASSERT_TRUE(fusion);
    grid.horizontalHeader()->setStyle(fusion.get());
    grid.resize(600, 300);
    grid.show();
    const int sl = grid.columnOf("sl");
    grid.setColumnCaption(sl, QString()); // the arrow alone in the title
    grid.setColumnWidth(sl, 80);

    emit grid.horizontalHeader()->sectionClicked(sl); // first click: descending
    ASSERT_EQ(ids(), (QList<int>{3, 2, 1, 5, 4, 6}));
    EXPECT_EQ(drawnArrow(grid, sl), Arrow::Down);
    test::screenshot(grid.horizontalHeader(), "datagrid_sort_desc");
    emit grid.horizontalHeader()->sectionClicked(sl);
    ASSERT_EQ(ids(), (QList<int>{6, 4, 5, 1, 2, 3}));
    EXPECT_EQ(drawnArrow(grid, sl), Arrow::Up);
    // The grid belongs to the fixture and outlives the local style, so the header must let go of
    // it before the test returns.
    grid.horizontalHeader()->setStyle(nullptr);
}

// Filtering, clearing the filter and sorting keep the current column, so Ctrl+F opens the title
// dialog on the field the clerk chose, also once a filter has emptied the list.
TEST_F(DataGridTest, TitleDialogKeepsItsFieldAcrossFilters) {
    // The action is found by its shortcut, so the test triggers the same one Ctrl+F would.
    QAction* ctrlF = nullptr;
    for (QAction* a : grid.actions())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F)) ctrlF = a;
    ASSERT_TRUE(ctrlF);
    // Sets the current column as well as the row, because the dialog takes its field from the
    // current column.
    grid.selectionModel()->setCurrentIndex(grid.queryModel()->index(1, grid.columnOf("mc")),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QStringList fields;
    // Triggers the action once with the given text and notes the field name the dialog shows. The
    // hook refers to the text by reference, which holds because the dialog runs inside the trigger
    // call.
    auto search = [&](const QString& text) {
        screenHooks().runModal = [&](QDialog* d) {
            // The label's prefix is five characters long with its full-width colon, so mid(5)
            // leaves just the field's caption.
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l->text().startsWith("当前字段：")) fields << l->text().mid(5);
            static_cast<TitleDialog*>(d)->textEdit()->setText(text);
            return int(QDialog::Accepted);
        };
        ctrlF->trigger();
    };
    search("a");                        // abc, xABy
    EXPECT_EQ(ids(), (QList<int>{4, 5}));
    search("");                         // all rows again
    EXPECT_EQ(ids().size(), 6);
    search("王");
    EXPECT_EQ(ids(), (QList<int>{3}));
    EXPECT_EQ(grid.recPosText(), "当前数据：【1/1】");
    search("无此名称");                  // nothing left
    EXPECT_EQ(grid.rowCount(), 0);
    // A new filter replaces the old one instead of narrowing it, so 张 is found even though the
    // list was empty.
    search("张");
    EXPECT_EQ(ids(), (QList<int>{1}));
    // Sorting by another field must not move the current column to je, or the next dialog would
    // open on 金额.
    grid.sortBy("je", Qt::DescendingOrder);
    search("");
    // Six searches ran, including the one from the empty list and the one after the sort, and each
    // must have named 名称.
    EXPECT_EQ(fields, QStringList(6, "名称"));
    EXPECT_EQ(grid.currentIndex().column(), grid.columnOf("mc"));
}

TEST_F(DataGridTest, ReloadStaysOnTheSameKey) {
    grid.setCurrentRow(3); // id 4
    // Deleting id 2 moves id 4 up from row 3 to row 2. A reload that kept the row number would
    // land on id 5.
    db().exec("DELETE FROM tgrid WHERE id = 2");
    grid.reload();
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.currentKey().toInt(), 4);
}

} // namespace
