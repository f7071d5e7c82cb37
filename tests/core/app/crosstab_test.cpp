// Distribution table sums, key order and empty cells.
#include "app/crosstab.h"
#include <gtest/gtest.h>

using namespace qmx;

namespace {
Decimal dec(const char* s) { return *Decimal::parse(QString::fromUtf8(s)); }
} // namespace

TEST(CrossTab, SumsRepeatedPairsAndShowsZeroForMissing) {
    CrossTabData t;
    // (goods across, customers down): 螺丝/张三 occurs three times.
    t.add("001", "螺丝", "K01", "张三", dec("1.5"));
    t.add("002", "螺母", "K01", "张三", dec("4"));
    t.add("001", "螺丝", "K02", "李四", dec("2"));
    t.add("001", "螺丝", "K01", "张三", dec("0.25"));
    t.add("001", "螺丝", "K01", "张三", dec("10"));

    EXPECT_EQ(t.rowKeys(), (QStringList{"K01 张三", "K02 李四"}));
    EXPECT_EQ(t.columnKeys(), (QStringList{"001 螺丝", "002 螺母"}));
    EXPECT_EQ(t.text(0, 0), "11.75");
    EXPECT_EQ(t.text(0, 1), "4");
    EXPECT_EQ(t.text(1, 0), "2");
    EXPECT_EQ(t.text(1, 1), "0");
    EXPECT_FALSE(t.has(1, 1));
    EXPECT_EQ(t.sum(0, 0), dec("11.75"));
}

TEST(CrossTab, KeysKeepFirstAppearanceAndSumsStayExact) {
    CrossTabData t;
    t.add("B", "", "r2", "", dec("0.1"));
    t.add("A", "", "r1", "", dec("0.1"));
    for (int i = 0; i < 9; ++i) t.add("B", "", "r2", "", dec("0.1"));
    t.add("A", "", "r1", "", dec("-0.1"));
    // Not sorted: the order in which the keys first came.
    EXPECT_EQ(t.columnKeys(), (QStringList{"B ", "A "}));
    EXPECT_EQ(t.rowKeys(), (QStringList{"r2 ", "r1 "}));
    EXPECT_EQ(t.text(0, 0), "1");    // ten times 0.1, exactly
    EXPECT_EQ(t.text(1, 1), "0");    // occurred, summing to zero
    EXPECT_TRUE(t.has(1, 1));
    EXPECT_EQ(t.text(0, 1), "0");    // never occurred
    EXPECT_FALSE(t.has(0, 1));
}
