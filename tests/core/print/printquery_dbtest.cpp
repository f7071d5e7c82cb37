// Print data sets read from the database: the same typed values on both backends.
#include "print/printquery.h"
#include "dbfixture.h"
#include <QDate>

using namespace qmx;

// Inserts two rows, reads them back through PrintDataSetFromQuery and checks that dates and
// amounts arrive as QDate and Decimal whichever backend stored them. The set then goes into a
// PrintData, where a column is summed and a date is formatted for print.
class PrintQueryTest : public test::DbTest {};

TEST_F(PrintQueryTest, NumbersDatesAndTextArriveTyped) {
    db().exec("INSERT INTO dbjl (ID, DJLX, djbh, DJRQ, bz, sfje, yhje) VALUES (?, ?, ?, ?, ?, ?, ?)",
              {7, 1, "QC0001", "2024-02-10", "O'Brien \"引号\"", "12.51", "0.1"});
    // DJRQ is left out, so the second row holds a NULL date that must still be null in the set.
    db().exec("INSERT INTO dbjl (ID, DJLX, djbh, sfje, yhje) VALUES (?, ?, ?, ?, ?)", {8, 1, "QC0002", "0.2", "0.2"});
    QSqlQuery q = db().query("SELECT djbh, DJRQ, bz, sfje, yhje FROM dbjl WHERE ID IN (?, ?) ORDER BY ID", {7, 8});
    const PrintDataSet set = PrintDataSetFromQuery(q);
    ASSERT_EQ(set.rows.size(), 2);
    EXPECT_EQ(set.columns.size(), 5);
    EXPECT_EQ(set.value(0, "DJBH").toString(), "QC0001");
    EXPECT_EQ(set.value(0, "djrq").metaType().id(), QMetaType::QDate);
    EXPECT_EQ(set.value(0, "djrq").toDate(), QDate(2024, 2, 10));
    EXPECT_TRUE(set.value(1, "djrq").isNull());
    EXPECT_EQ(set.value(0, "bz").toString(), "O'Brien \"引号\"");
    EXPECT_EQ(set.value(0, "sfje").metaType(), QMetaType::fromType<Decimal>());
    EXPECT_EQ(PrintDecimal(set.value(0, "sfje")), *Decimal::parse("12.51"));
    EXPECT_EQ(FormatPrintValue(set.value(0, "sfje"), ""), "12.51");

    PrintData data;
    data.setDataSet("header", set);
    // In doubles 0.1 + 0.2 gives 0.30000000000000004, so equality with 0.3 needs decimal addition.
    EXPECT_EQ(data.sum("header", "yhje"), *Decimal::parse("0.3"));
    EXPECT_EQ(FormatPrintValue(data.field("header", "DJRQ"), "yyyy年M月d日"), "2024年2月10日");
}
