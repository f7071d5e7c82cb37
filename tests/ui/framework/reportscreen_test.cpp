// The report screen base: filters feed bound values, the grid sums what the query returned.
#include "app/kortool.h"
#include "dbfixture.h"
#include "framework/reportscreen.h"
#include "framework/screenhooks.h"
#include "platform/dialect.h"
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

using namespace qmx;

namespace {

// Exercises a small report whose two date filters and one text filter supply the bound values of a
// query over a table made for the test. The query is built by a callback that reads the filters at
// search time, so changing a filter and searching again is enough to get new rows. The sum column
// then feeds the grid's footer.
class SalesByUnit : public ReportScreen {
public:
    SalesByUnit() : ReportScreen("frm_testreport", "销售汇总") {
        from = addDateFilter("日期：", QDate(2024, 1, 1));
        to = addDateFilter("到", QDate(2024, 1, 31));
        name = addTextFilter("单位名称：");
        setColumns({{"mc", "单位名称", 120}, {.field = "je", .caption = "金额", .width = 90, .sum = true, .format = "0.00"}});
        setQuery([this] {
            // The C++ '\\' is a single backslash in the SQL, declared as the escape character for
            // the LIKE pattern.
            return ListQuery{"SELECT mc, je FROM trep WHERE rq >= ? AND rq <= ? AND mc LIKE ? ESCAPE '\\' ORDER BY mc",
                             {DateParam(from->date()), DateParam(to->date()), likeContains(name->text())}};
        });
    }
    QDateEdit* from;
    QDateEdit* to;
    QLineEdit* name;
};

class ReportScreenTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db().exec("CREATE TABLE trep (mc VARCHAR(20), rq DATE, je NUMERIC(18,4))");
        db().exec("INSERT INTO trep VALUES ('甲公司', '2024-01-05', 100.005), ('乙公司', '2024-01-20', 0.5),"
                  " ('50%公司', '2024-01-10', 7), ('丙公司', '2024-02-01', 1000)");
    }
};

TEST_F(ReportScreenTest, FiltersRunAsBoundValuesAndTheFooterSumsTheRows) {
    SalesByUnit r;
    test::prompter().clear();
    r.search();
    EXPECT_EQ(r.grid()->rowCount(), 3); // February is outside the dates
    // The read runs under the wait window, which is gone afterwards.
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].kind, "wait");
    EXPECT_EQ(test::prompter().shown[0].text, "正在统计");
    EXPECT_FALSE(test::prompter().waiting);
    // 100.005 + 0.5 + 7 = 107.505, shown with two decimals as 107.51.
    EXPECT_EQ(r.grid()->footerText(1), "107.51");

    // Enter in a text filter searches; "%" is a plain character, not a wildcard.
    r.name->setText("50%");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent() delivers the key before it returns, so the rows can be checked at once.
    QApplication::sendEvent(r.name, &enter);
    ASSERT_EQ(r.grid()->rowCount(), 1);
    EXPECT_EQ(r.grid()->value(0, "mc").toString(), "50%公司");

    r.name->setText("'");
    // The wider range takes in all four rows by date, so the empty result is due to the quote,
    // matched as plain text.
    r.to->setDate(QDate(2024, 12, 31));
    r.search();
    EXPECT_EQ(r.grid()->rowCount(), 0);
    EXPECT_EQ(r.grid()->footerText(1), "0.00");
    EXPECT_EQ(r.statusLabel()->text(), "");
}

} // namespace
