// Opening stock and stock limits: one opening header per warehouse keeping its date and number,
// one line per goods item, the opening date before the first document, the refusals; limits
// written as one row per warehouse and goods item.
#include "stock/dbjlsub.h"
#include "stock/jc_kcsx.h"
#include "stock/openingstock.h"
#include "stock/stocklimits.h"
#include "stock_support.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;

class OpeningStockTest : public test::StockTest {
protected:
    int enter(int warehouse, int goodsKey, const char* qty, const char* price) {
        return SaveOpeningStock(session(), warehouse, goodsKey, dec(qty), dec(price));
    }
    // "ID|number|date" of the warehouse's opening headers.
    QStringList headers(int warehouse) {
        QStringList out;
        QSqlQuery q = db().query("SELECT ID, djbh, DJRQ, sh FROM dbjl WHERE DJLX = 0 AND ckid = ? ORDER BY ID", {warehouse});
        while (q.next())
            out << QString("%1|%2|%3|%4").arg(q.value(0).toString(), q.value(1).toString(),
                                              q.value(2).toDate().toString(Qt::ISODate), q.value(3).toString());
        return out;
    }
    // "quantity|price|amount|cost|audited" of each opening line of a goods item in a warehouse.
    QStringList lines(int warehouse, int goodsKey) {
        QStringList out;
        QSqlQuery q = db().query("SELECT sub_wpsl, sub_wpdj, sub_wpje, sub_cbj, sub_sh FROM dbjlsub "
                                 "WHERE sub_djlx = 0 AND sub_ckid = ? AND sub_wpid = ? ORDER BY autoid", {warehouse, goodsKey});
        while (q.next())
            out << QString("%1|%2|%3|%4|%5").arg(Decimal::fromVariant(q.value(0)).toPlain(), Decimal::fromVariant(q.value(1)).toPlain(),
                                                 Decimal::fromVariant(q.value(2)).toPlain(), Decimal::fromVariant(q.value(3)).toPlain(),
                                                 q.value(4).toString());
        return out;
    }
};

TEST_F(OpeningStockTest, OneHeaderPerWarehouseKeepsItsDateAndNumber) {
    const int moved = goods("MOVED");
    const int g3 = goods("G3");
    const int receipt = receive(moved, "1", "1", wh, QDate(2026, 3, 1));

    enter(wh, g, "10", "2");
    const QStringList first = headers(wh);
    ASSERT_EQ(first.size(), 1);
    // Dated the day before the first document, so it comes first in the costing order.
    EXPECT_TRUE(first[0].endsWith("|2026-02-28|1")) << first[0].toStdString();
    EXPECT_TRUE(first[0].section('|', 1, 1).startsWith("KCCS"));
    EXPECT_LT(value("SELECT sub_blxh FROM dbjlsub WHERE sub_djlx = 0").toLongLong(),
              value("SELECT sub_blxh FROM dbjlsub WHERE sub_id = ?", {receipt}).toLongLong());

    // Entered again: the same header, its line replaced.
    enter(wh, g, "12", "3");
    enter(wh, g3, "1", "5");
    EXPECT_EQ(headers(wh), first);
    EXPECT_EQ(lines(wh, g), QStringList{"12|3|36|3|1"});
    EXPECT_EQ(lines(wh, g3), QStringList{"1|5|5|5|1"});
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("12"));
    const OpeningLine shown = LoadOpeningLine(db(), wh, g);
    EXPECT_EQ(shown.qty, dec("12"));
    EXPECT_EQ(shown.amount, dec("36"));

    // Another warehouse: its own header and number, the same opening date.
    enter(wh2, g, "4", "3");
    const QStringList second = headers(wh2);
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(second[0].section('|', 1, 1), first[0].section('|', 1, 1));
    EXPECT_EQ(second[0].section('|', 2), first[0].section('|', 2));
    EXPECT_EQ(StockOnHand(db(), wh2, g), dec("4"));

    // Without a warehouse the list shows a goods item once per warehouse with opening stock,
    // and once, empty, without any.
    const ListQuery all = openingStockListQuery("00000", 0);
    QSqlQuery q = db().query(all.sql, all.params);
    QStringList listed;
    while (q.next()) listed << q.value("WP_NO").toString() + "|" + q.value("ck_mc").toString() + "|" +
                                   Decimal::fromVariant(q.value("sub_wpsl")).toPlain();
    EXPECT_EQ(listed, (QStringList{"G1|总仓|12", "G1|门店|4", "MOVED||0", "G3|总仓|1"}));

    const int header = first[0].section('|', 0, 0).toInt();
    EXPECT_EQ(refusal([&] { CancelAuditStockDocument(session(), header); }), err(stock_text::openingCancel));
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("12"));
}

// The warehouse's opening document names as its maker the operator of the latest entry.
TEST_F(OpeningStockTest, EntryRecordsItsOperatorAsMaker) {
    const int g2 = goods("G2");
    loginAs(test::addOperator(db(), "01", "甲"));
    enter(wh, g, "1", "1");
    EXPECT_EQ(value("SELECT zdr FROM dbjl WHERE DJLX = 0 AND ckid = ?", {wh}).toString(), "甲");
    loginAs(test::addOperator(db(), "02", "乙"));
    enter(wh, g2, "1", "1");
    EXPECT_EQ(value("SELECT zdr FROM dbjl WHERE DJLX = 0 AND ckid = ?", {wh}).toString(), "乙");
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX = 0").toInt(), 1);
}

TEST_F(OpeningStockTest, RefusedEntriesStoreNothing) {
    param(6, false);
    const int moved = goods("MOVED");
    receive(moved, "1", "1", wh);
    enter(wh, g, "2", "1");
    GoodsValues child;
    child.WP_NO = "C1";
    child.WP_MC = "C1";
    const int category = goods("CAT");
    child.WP_SJBM = value("SELECT WP_CCBM FROM JC_WPINFO WHERE ID = ?", {category}).toString();
    addGoods(db(), child);
    struct Case {
        const char* name;
        int warehouse, goods;
        const char* price;
        QString error;
    } cases[] = {
        {"goods with an audited receipt", wh, moved, "1", opening_text::moved},
        {"category", wh, category, "1", opening_text::category},
        {"zero price", wh, g, "0", Tdbjlsub::zeroPriceText()},
        {"unknown warehouse", 999, g, "1", opening_text::noWarehouse},
    };
    const QStringList before = dump("dbjlsub", "sub_id, sub_wpid, sub_wpsl, sub_wpdj", "autoid");
    const QStringList headersBefore = dump("dbjl", "ID, djbh, DJRQ", "ID");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal([&] { SaveOpeningStock(session(), c.warehouse, c.goods, dec("5"), dec(c.price)); }), err(c.error));
        EXPECT_EQ(dump("dbjlsub", "sub_id, sub_wpid, sub_wpsl, sub_wpdj", "autoid"), before);
        EXPECT_EQ(dump("dbjl", "ID, djbh, DJRQ", "ID"), headersBefore);
    }
}

TEST_F(OpeningStockTest, LimitsAreOneRowPerWarehouseAndGoods) {
    struct Case {
        int warehouse;
        const char *lower, *upper;
        QString error;
    } cases[] = {
        {wh, "1", "5", ""},
        {wh, "2", "8", ""},   // replaces the row
        {wh2, "0", "0", ""},
        {wh2, "1", "1", ""},
        {wh2, "5", "0", TJC_KCSX::rangeText()},
        {wh, "3", "2", TJC_KCSX::rangeText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + "/" + c.upper);
        EXPECT_EQ(refusal([&] { SaveStockLimit(session(), c.warehouse, g, dec(c.lower), dec(c.upper)); }),
                  c.error.isEmpty() ? std::string() : err(c.error));
    }
    // The goods' own row (warehouse 0, written by the goods window) stays as it was.
    EXPECT_EQ(dump("JC_KCSX", "CKID, WPID, XX1, XX2", "CKID"),
              (QStringList{QString("0|%1|0|0").arg(g), QString("%1|%2|2|8").arg(wh).arg(g), QString("%1|%2|1|1").arg(wh2).arg(g)}));
    // A second workstation writes the same row.
    std::unique_ptr<Tdm> other = openSecond();
    Session second = session();
    Session s2{*other, second.tool, second.params, second.czy};
    SaveStockLimit(s2, wh, g, dec("3"), dec("9"));
    EXPECT_EQ(value("SELECT count(*) FROM JC_KCSX WHERE CKID = ? AND WPID = ?", {wh, g}).toInt(), 1);

    for (auto [warehouse, expected] : {std::pair{0, "4|10"}, std::pair{wh, "3|9"}}) {
        const ListQuery l = stockLimitsListQuery("00000", warehouse);
        QSqlQuery q = db().query(l.sql, l.params);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(Decimal::fromVariant(q.value("xx1")).toPlain() + "|" + Decimal::fromVariant(q.value("xx2")).toPlain(), expected);
    }
}

} // namespace
} // namespace qmx
