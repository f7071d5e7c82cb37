// Document numbers: format, day rollover, widening, unknown series, two workstations at once.
#include "app/numbering.h"
#include "dbfixture.h"
#include <QSet>
#include <mutex>
#include <thread>

using namespace qmx;

namespace {
// Pins down how document numbers follow from the last one stored in xt_js: an upper-case series
// prefix, the day, and a counter of at least three digits that restarts when the day changes.
// NextNumber stores what it draws, while PeekNextNumber computes the same result and leaves the
// table alone. The last test draws from two threads, each on its own connection.
class NumberingTest : public test::DbTest {};
const QDate kDay(2024, 3, 5);
} // namespace

TEST_F(NumberingTest, DailySequenceAndRollover) {
    EXPECT_EQ(NextNumber(db(), 3, "xsdd", kDay), "XSDD20240305001");
    // The table keeps the last number drawn, without the prefix.
    EXPECT_EQ(value("SELECT js_hm FROM xt_js WHERE js_tb = 'xsdd'").toString(), "20240305001");
    EXPECT_EQ(NextNumber(db(), 3, "xsdd", kDay), "XSDD20240305002");
    // Upper- and lower-case keys name the same series.
    EXPECT_EQ(NextNumber(db(), 3, "XSDD", kDay), "XSDD20240305003");
    EXPECT_EQ(NextNumber(db(), 3, "xsdd", kDay.addDays(1)), "XSDD20240306001");
    // A draw dated before the stored day starts again at 1.
    EXPECT_EQ(NextNumber(db(), 3, "xsdd", kDay), "XSDD20240305001");
    // Series are independent.
    EXPECT_EQ(NextNumber(db(), 3, "cgdd", kDay), "CGDD20240305001");
}

TEST_F(NumberingTest, ThousandthNumberWidensInsteadOfRollingIntoTomorrow) {
    db().exec("UPDATE xt_js SET js_hm = '20240305998' WHERE js_tb = 'skd'");
    EXPECT_EQ(NextNumber(db(), 3, "SKD", kDay), "SKD20240305999");
    // Adding 1 to the stored number as a whole would give 20240306000, a number of the next day.
    // The counter has to grow past its three digits instead.
    EXPECT_EQ(NextNumber(db(), 3, "SKD", kDay), "SKD202403051000");
    EXPECT_EQ(NextNumber(db(), 3, "SKD", kDay), "SKD202403051001");
    EXPECT_EQ(NextNumber(db(), 3, "SKD", kDay.addDays(1)), "SKD20240306001");
}

TEST_F(NumberingTest, UnknownSeriesKeepsCounting) {
    // A series that is not known gets no prefix. Its first draw creates the row that later draws
    // reuse.
    EXPECT_EQ(NextNumber(db(), 3, "nosuch", kDay), "20240305001");
    EXPECT_EQ(NextNumber(db(), 3, "nosuch", kDay), "20240305002");
    EXPECT_EQ(value("SELECT count(*) FROM xt_js WHERE js_tb = 'nosuch'").toInt(), 1);
}

// Peeking shows the number the next draw gives (day rollover, widening, unknown series) and
// draws nothing.
TEST_F(NumberingTest, PeekShowsTheNextNumberWithoutDrawingIt) {
    EXPECT_EQ(PeekNextNumber(db(), 3, "XSDD", kDay), "XSDD20240305001");
    EXPECT_EQ(PeekNextNumber(db(), 3, "xsdd", kDay), "XSDD20240305001");
    EXPECT_TRUE(value("SELECT js_hm FROM xt_js WHERE js_tb = 'xsdd'").isNull());
    NextNumber(db(), 3, "xsdd", kDay);
    EXPECT_EQ(PeekNextNumber(db(), 3, "xsdd", kDay), "XSDD20240305002");
    EXPECT_EQ(PeekNextNumber(db(), 3, "xsdd", kDay.addDays(1)), "XSDD20240306001");
    db().exec("UPDATE xt_js SET js_hm = '20240305999' WHERE js_tb = 'xsdd'");
    EXPECT_EQ(PeekNextNumber(db(), 3, "xsdd", kDay), "XSDD202403051000");
    EXPECT_EQ(NextNumber(db(), 3, "xsdd", kDay), "XSDD202403051000");
    EXPECT_EQ(PeekNextNumber(db(), 3, "nosuch", kDay), "20240305001");
    // Unlike a draw, a peek must not create the row.
    EXPECT_EQ(value("SELECT count(*) FROM xt_js WHERE js_tb = 'nosuch'").toInt(), 0);
}

TEST_F(NumberingTest, TwoWorkstationsNeverGetTheSameNumber) {
    constexpr int kEach = 40;
    QSet<QString> numbers;
    std::mutex m;
    std::atomic<int> failures{0};
    auto workstation = [&] {
        try {
            // Opened inside the thread because a Qt database connection may only be used by the
            // thread that created it.
            auto conn = openSecond();
            for (int i = 0; i < kEach; ++i) {
                QString n = NextNumber(*conn, 3, "xsdd", kDay);
                // Guards only the set. It is taken after the draw, so the draws themselves still
                // compete.
                std::lock_guard<std::mutex> lock(m);
                numbers.insert(n);
            }
        } catch (const std::exception& e) {
            // Caught here because an exception leaving a thread function would end the whole
            // program.
            ++failures;
            ADD_FAILURE() << e.what();
        }
    };
    std::thread a(workstation), b(workstation);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // The set drops duplicates, so a number given out twice would leave fewer than 80.
    EXPECT_EQ(numbers.size(), 2 * kEach);
    // 80 draws from 1 must end at 080, which also rules out gaps.
    EXPECT_TRUE(numbers.contains("XSDD20240305080"));
    EXPECT_EQ(value("SELECT js_hm FROM xt_js WHERE js_tb = 'xsdd'").toString(), "20240305080");
}
