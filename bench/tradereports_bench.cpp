// Sales and purchase reports on the history company of 1,000,000 posted stock lines
// (stockhistory.h), turned into trade: its receipts become purchase receipts (one in ten a sales
// return), its issues sales slips (one in ten a purchase return), each document made out to one
// of 10,000 customers or 10,000 suppliers; plus 200,000 order lines (10,000 sales and purchase
// orders of 20 lines over the two years, one in fifty force-completed) with one slip or receipt
// line in five made against an order line. Customers and suppliers buy a repeating subset:
// each unit deals in five goods, so a year's lines make about 50,000 unit-goods pairs; the
// trade lines' goods are taken from their unit's five (QMX_BENCH_TRADE=scattered keeps the
// history's goods at random, so that nearly every line of a year is a pair of its own).
// The stock history's quantities and costs then no longer add up per goods item, which no
// trade report reads.
// Measured, for December 2025 (month) and 2025 (year):
//   xspb1_*   sales per customer and goods      cgpb1_*   purchases per supplier and goods
//   xspb2_*   sales per goods and customer      xspbmx_*  the lines of one customer
//   xsddkhzb_* ordered against issued per customer and goods
//   xsflhzb_*  sales per material category      cgrkgyshz_* receipts against returns
//   xshzb_year monthly sales of a year          xshzbmx    the documents of one customer's month
//   wxsfhd     undelivered sales lines due by the history's end (all history)
//   cgdwphzb   open purchase quantities per goods (all history)
// Each runs the report's statement and reads every value of every row, as the grid does.
// Names: tradereports/<sqlite|postgres>/1000000/<measure>; PostgreSQL with QMX_BENCH_PG.
#include "benchorders.h"
#include "historysuite.h"
#include "sales/tradereports.h"
#include <benchmark/benchmark.h>
#include <set>

using namespace qmx;
using namespace qmx::bench;

namespace {

constexpr int kCustomers = 10000;
constexpr int kSuppliers = 10000;
constexpr int kFirstUnit = 700000;
constexpr int kOrders = 10000;
constexpr int kLinesPerOrder = 20;
const QDate kMonthFrom(2025, 12, 1), kMonthTo(2025, 12, 31), kYearFrom(2025, 1, 1), kYearTo(2025, 12, 31);

// The trade of the company now open, made once per company.
void makeTrade(StockCompany& c) {
    static std::set<Tdm*> done;
    Tdm& db = c.db();
    if (!done.insert(&db).second) return;
    // A kept company (--keep --reuse) holds its trade already.
    if (c.reused() && db.scalar(QStringLiteral("SELECT count(*) FROM JC_DWINFO WHERE ID = ?"), {kFirstUnit}).toInt() > 0) return;
    Transaction tx(db);
    {
        BulkInsert units(db, QStringLiteral("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc, dw_lx) VALUES "), 4);
        for (int i = 0; i < kCustomers + kSuppliers; ++i) {
            const bool customer = i < kCustomers;
            units.add({kFirstUnit + i, QStringLiteral("TU%1").arg(i, 5, 10, QChar(u'0')),
                       (customer ? QStringLiteral("客户%1") : QStringLiteral("供应商%1")).arg(i), customer ? "K" : "G"});
        }
        units.flush();
    }
    // Types and units as pure functions of the keys, the same on header and lines.
    const auto type = [](const QString& id, const QString& sign) {
        return QStringLiteral("CASE WHEN %2 = 1 THEN (CASE WHEN %1 % 10 = 0 THEN 22 ELSE 11 END) "
                              "ELSE (CASE WHEN %1 % 10 = 0 THEN 12 ELSE 21 END) END").arg(id, sign);
    };
    const auto unit = [](const QString& id, const QString& typeColumn) {
        return QStringLiteral("CASE WHEN %2 IN (21, 22) THEN %3 + (%1 * 7919) % %4 ELSE %5 + (%1 * 7919) % %6 END")
            .arg(id, typeColumn)
            .arg(kFirstUnit)
            .arg(kCustomers)
            .arg(kFirstUnit + kCustomers)
            .arg(kSuppliers);
    };
    const bool scattered = qEnvironmentVariable("QMX_BENCH_TRADE") == QLatin1String("scattered");
    db.exec(QStringLiteral("UPDATE dbjl SET DJLX = %1 WHERE DJLX IN (13, 23)")
                .arg(type(QStringLiteral("ID"), QStringLiteral("CASE WHEN DJLX = 13 THEN 1 ELSE -1 END"))));
    db.exec(QStringLiteral("UPDATE dbjl SET DWID = %1 WHERE DJLX IN (11, 12, 21, 22)").arg(unit("ID", "DJLX")));
    db.exec(QStringLiteral("UPDATE dbjlsub SET sub_djlx = %1 WHERE sub_djlx IN (13, 23)")
                .arg(type(QStringLiteral("sub_id"), QStringLiteral("sub_fg"))));
    db.exec(QStringLiteral("UPDATE dbjlsub SET sub_dwid = %1 WHERE sub_djlx IN (11, 12, 21, 22)").arg(unit("sub_id", "sub_djlx")));
    // Unit u (counted from its side's first, 1000 apart sharing a subset) deals in the goods
    // 1 + (13 u + 211 j) mod 1000, j = 0..4; a line takes j = its key mod 5.
    if (!scattered)
        db.exec(QStringLiteral("UPDATE dbjlsub SET sub_wpid = 1 + (13 * ((sub_dwid - %1) % 1000) + 211 * (autoid % 5)) % 1000 "
                               "WHERE sub_djlx IN (11, 12, 21, 22)")
                    .arg(kFirstUnit));
    {
        BulkInsert heads(db, QStringLiteral("INSERT INTO XS_DD (ID, DWID, DJRQ, DJZT, DJBH, CKID, djlx, jhrq, shzt, bbfh, wcbz) VALUES "), 11);
        BulkInsert lines(db, QStringLiteral("INSERT INTO XS_DDSUB (AUTOID, SUB_FID, SUB_WPID, SUB_DDSL, SUB_WPDJ, SUB_DDJE, sub_flg, "
                                            "sub_dwid, sub_djrq, sub_ckid, sub_zkl, sub_xh) VALUES "),
                         12);
        int line = 0;
        for (int o = 1; o <= kOrders; ++o) {
            const bool sales = o <= kOrders / 2;
            const int unitKey = sales ? kFirstUnit + o % kCustomers : kFirstUnit + kCustomers + o % kSuppliers;
            const QDate day = kFirstDay.addDays((o * 73) % kDays);
            const bool forced = o % 50 == 0;
            heads.add({o, unitKey, DateParam(day), forced ? 1 : 0, QStringLiteral("TO%1").arg(o, 6, 10, QChar(u'0')),
                       c.warehouse(), sales ? 1 : 2, DateParam(day.addDays(15)), 1, QStringLiteral("RMB"),
                       forced ? QStringLiteral("强制完成") : QString()});
            for (int n = 0; n < kLinesPerOrder; ++n)
                lines.add({++line, o, 1 + (o * 7 + n) % kGoods, 8, 10, 80, sales ? -1 : 1, unitKey, DateParam(day), c.warehouse(), 1, n});
        }
        heads.flush();
        lines.flush();
    }
    // One stock line in five made against an order line of its side (sales lines 1..100,000,
    // purchase lines after them).
    const int half = kOrders / 2 * kLinesPerOrder;
    db.exec(QStringLiteral("UPDATE dbjlsub SET sub_ddsubid = CASE WHEN sub_djlx IN (21, 22) THEN 1 + (autoid / 5) % %1 "
                           "ELSE %2 + (autoid / 5) % %1 END WHERE autoid % 5 = 0 AND sub_djlx IN (11, 12, 21, 22)")
                .arg(half)
                .arg(half + 1));
    db.exec(QStringLiteral("UPDATE JC_WPINFO SET wp_wllb = 'L' || CAST(ID % 12 AS VARCHAR(4))"));
    tx.commit();
    db.exec(db.dialect().isPostgres() ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}


void expectRows(int rows, const char* what) {
    if (rows == 0) throw Error(QStringLiteral("%1: no rows").arg(QLatin1String(what)));
}

template <TradeSide side, bool year>
void byUnit(StockCompany& c) {
    makeTrade(c);
    expectRows(readAll(c, tradeByUnitQuery(c.session(), side, year ? kYearFrom : kMonthFrom, kMonthTo, {}, false)), "by unit");
}

template <bool year>
void byGoods(StockCompany& c) {
    makeTrade(c);
    expectRows(readAll(c, tradeByGoodsQuery(c.session(), TradeSide::Sales, year ? kYearFrom : kMonthFrom, kMonthTo, {}, false)),
               "by goods");
}

template <bool year>
void unitLines(StockCompany& c) {
    makeTrade(c);
    const int customer = kFirstUnit + int(QRandomGenerator::global()->bounded(kCustomers));
    readAll(c, tradeLinesQuery(c.session(), TradeSide::Sales, TradeLinesOf::Unit, customer, year ? kYearFrom : kMonthFrom,
                               kMonthTo, false));
}

template <bool year>
void ordered(StockCompany& c) {
    makeTrade(c);
    OrderSummaryFilter f;
    f.from = year ? kYearFrom : kMonthFrom;
    f.to = kMonthTo;
    expectRows(readAll(c, orderSummaryQuery(c.session(), f)), "orders");
}

template <bool year>
void category(StockCompany& c) {
    makeTrade(c);
    expectRows(readAll(c, salesByCategoryQuery(c.session(), 0, year ? kYearFrom : kMonthFrom, kMonthTo)), "category");
}

template <bool year>
void receiptsReturns(StockCompany& c) {
    makeTrade(c);
    expectRows(readAll(c, receiptsAgainstReturnsQuery(c.session(), year ? kYearFrom : kMonthFrom, kMonthTo)), "receipts");
}

void monthly(StockCompany& c) {
    makeTrade(c);
    expectRows(readAll(c, monthlySalesQuery(c.session(), 2025, {}, {})), "monthly");
}

void monthDocuments(StockCompany& c) {
    makeTrade(c);
    readAll(c, monthlySalesDocumentsQuery(c.session(), kFirstUnit + int(QRandomGenerator::global()->bounded(kCustomers)), 202512));
}

void undelivered(StockCompany& c) {
    makeTrade(c);
    expectRows(readAll(c, openOrderLinesQuery(c.session(), TradeSide::Sales, kYearTo)), "undelivered");
}

void openPurchases(StockCompany& c) {
    makeTrade(c);
    OrderSummaryFilter f;
    f.side = TradeSide::Purchase;
    f.grouping = OrderGrouping::GoodsOnly;
    f.openOnly = true;
    expectRows(readAll(c, orderSummaryQuery(c.session(), f)), "open purchases");
}

[[maybe_unused]] const bool g_registered = RegisterHistorySuite(
    "tradereports", {1'000'000},
    {{"xspb1_month", byUnit<TradeSide::Sales, false>, 20},    {"xspb1_year", byUnit<TradeSide::Sales, true>, 10},
     {"cgpb1_month", byUnit<TradeSide::Purchase, false>, 20}, {"cgpb1_year", byUnit<TradeSide::Purchase, true>, 10},
     {"xspb2_month", byGoods<false>, 20},                     {"xspb2_year", byGoods<true>, 10},
     {"xspbmx_month", unitLines<false>, 20},                  {"xspbmx_year", unitLines<true>, 20},
     {"xsddkhzb_month", ordered<false>, 20},                  {"xsddkhzb_year", ordered<true>, 10},
     {"xsflhzb_month", category<false>, 20},                  {"xsflhzb_year", category<true>, 10},
     {"cgrkgyshz_month", receiptsReturns<false>, 20},         {"cgrkgyshz_year", receiptsReturns<true>, 10},
     {"xshzb_year", monthly, 10},                             {"xshzbmx", monthDocuments, 20},
     {"wxsfhd", undelivered, 10},                             {"cgdwphzb", openPurchases, 10}},
    false);

} // namespace
