// Orders with history: the history company of 100,000 posted stock lines (1,000 goods, one
// warehouse) plus 2,000 customers and 200,000 order lines (10,000 audited sales orders of 20
// lines, and one of 1,000 lines), with a price-list row per customer and goods taken. Measured:
//   a_saveAudit20     save and audit of a new 20-line sales order
//   b_generatePost10  "生成销售单" from an audited 10-line order, then posting the slip
//   c_load1000        loading the 1,000-line order
//   d_prices20        the customer price and latest discount of 20 goods, and the last slip price
//   e_orderList       the order list of one month and one customer, every value read
//   f_repair          "修复": every order line and order recounted from the stock lines
//   g_orderLines      the sales order query (销售订单查询) of one month and one customer's number
// Names: orders/<sqlite|postgres>/100000/<measure>; PostgreSQL as the posting benchmark runs it
// (QMX_BENCH_PG).
#include "benchorders.h"
#include "historysuite.h"
#include "sales/orderbuilder.h"
#include "sales/orderfulfilment.h"
#include "sales/orderquery.h"
#include "sales/orders.h"
#include "sales/prices.h"
#include <benchmark/benchmark.h>
#include <map>

using namespace qmx;
using namespace qmx::bench;

namespace {

constexpr int kCustomers = 2000;
constexpr int kOrders = 10000;
constexpr int kLinesPerOrder = 20;
constexpr int kBigLines = 1000;
constexpr int kReadyOrders = 60; // audited 10-line orders for the slips
constexpr int kFirstCustomer = 900000;

struct OrderData {
    int bigOrder = 0;
    QList<int> ready;
    int customer = 0;
};

// A new sales order of the customer dated the posting day, numbered from its series.

// The order data of the company now open (filled when a company is first measured).
OrderData& orderData(StockCompany& c) {
    static std::map<Tdm*, OrderData> filled;
    auto it = filled.find(&c.db());
    if (it != filled.end()) return it->second;
    OrderData d;
    Tdm& db = c.db();
    {
        Transaction tx(db);
        BulkInsert units(db, QStringLiteral("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc, dw_lx) VALUES "), 4);
        for (int i = 0; i < kCustomers; ++i)
            units.add({kFirstCustomer + i, QStringLiteral("OK%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("订货客户%1").arg(i),
                       QStringLiteral("K")});
        units.flush();
        BulkInsert heads(db, QStringLiteral("INSERT INTO XS_DD (ID, DWID, DJRQ, DJZT, DJBH, CKID, djlx, jhrq, shzt, bbfh, wcbz) VALUES "), 11);
        BulkInsert lines(db, QStringLiteral("INSERT INTO XS_DDSUB (SUB_FID, SUB_WPID, SUB_DDSL, SUB_WPDJ, SUB_DDJE, sub_flg, "
                                            "sub_jssl, sub_ddsl1, sub_wpsl, sub_dwid, sub_djrq, sub_ckid, sub_zkl, sub_djzt, sub_xh) VALUES "),
                         15);
        BulkInsert prices(db, QStringLiteral("INSERT INTO JC_KHWPZL (id, dwid, wpid, wpdj, khlb, djrq, zkl) VALUES "), 7);
        const QString day = QStringLiteral("2025-06-01");
        auto addOrder = [&](int id, int customer, int count) {
            heads.add({id, customer, day, 0, QStringLiteral("BO%1").arg(id, 7, 10, QChar(u'0')), c.warehouse(), 1, day, 1,
                       QStringLiteral("RMB"), QString()});
            for (int n = 0; n < count; ++n)
                lines.add({id, 1 + (id * 7 + n) % kGoods, 5, 10, 50, -1, 5, 5, 13, customer, day, c.warehouse(), 1, 1, n});
        };
        for (int o = 1; o <= kOrders; ++o) addOrder(o, kFirstCustomer + o % kCustomers, kLinesPerOrder);
        d.bigOrder = kOrders + 1;
        addOrder(d.bigOrder, kFirstCustomer, kBigLines);
        heads.flush();
        lines.flush();
        for (int i = 0; i < kCustomers * 10; ++i)
            prices.add({i + 1, kFirstCustomer + i % kCustomers, 1 + (i * 13) % kGoods, 12, QStringLiteral("K"), day, 0.95});
        prices.flush();
        tx.commit();
    }
    d.customer = kFirstCustomer + 1;
    // Audited 10-line orders of goods in stock, for the slips.
    for (int i = 0; i < kReadyOrders; ++i) {
        d.ready << saveAuditedTenLineOrder(c, d.customer);
    }
    return filled.emplace(&db, d).first->second;
}

void saveAudit20(StockCompany& c) {
    OrderData& d = orderData(c);
    OrderBuffer b = newSalesOrder(c, d.customer);
    for (int n = 0; n < 20; ++n) {
        TXS_DDSUB& l = b.addLine();
        l.SUB_WPID = c.randomGoods();
        l.SUB_DDSL = Decimal(3);
        l.SUB_WPDJ = c.randomPrice();
        l.SUB_DDJE = l.SUB_DDSL.get() * l.SUB_WPDJ.get();
        l.sub_wpsl = Decimal(13);
        l.sub_zkl = Decimal(1);
    }
    SaveOrder(c.session(), b, true);
}

void generatePost10(StockCompany& c) {
    OrderData& d = orderData(c);
    if (d.ready.isEmpty()) throw Error(QStringLiteral("no prepared order left"));
    const int order = d.ready.takeFirst();
    const int slip = GenerateStockDocument(c.session(), order, docTypeCode(DocType::SalesSlip));
    AuditStockDocument(c.session(), slip);
}

void load1000(StockCompany& c) {
    const OrderBuffer b = LoadOrder(c.db(), orderData(c).bigOrder);
    if (b.lines.size() != kBigLines) throw Error(QStringLiteral("%1 lines loaded").arg(b.lines.size()));
}

void prices20(StockCompany& c) {
    OrderData& d = orderData(c);
    for (int n = 0; n < 20; ++n) {
        const int g = c.randomGoods();
        benchmark::DoNotOptimize(CustomerPrice(c.db(), d.customer, g));
        benchmark::DoNotOptimize(LastDocumentPrice(c.db(), d.customer, g, docTypeCode(DocType::SalesSlip)));
    }
}

// The filter of June 2025, when every order was made, for one customer.
OrderQueryFilter juneOf(StockCompany& c, const QString& unit) {
    orderData(c);
    OrderQueryFilter f;
    f.from = QDate(2025, 6, 1);
    f.to = QDate(2025, 6, 30);
    f.unitName = unit;
    return f;
}

void orderList(StockCompany& c) {
    if (readAll(c, OrderListQuery(c.session(), juneOf(c, QStringLiteral("订货客户1999")))) == 0)
        throw Error(QStringLiteral("no order listed"));
}

void orderLines(StockCompany& c) {
    OrderQueryFilter f = juneOf(c, QStringLiteral("OK01999"));
    f.numbersToo = true;
    f.type = TXS_DD::sales;
    if (readAll(c, OrderQuery(c.session(), f)) == 0) throw Error(QStringLiteral("no order line listed"));
}

void repair(StockCompany& c) {
    orderData(c);
    benchmark::DoNotOptimize(RepairOrders(c.session()));
}

[[maybe_unused]] const bool g_registered =
    RegisterHistorySuite("orders", {100'000},
                         {{"a_saveAudit20", saveAudit20, 40},
                          {"b_generatePost10", generatePost10, kReadyOrders - 10},
                          {"c_load1000", load1000, 40},
                          {"d_prices20", prices20, 40},
                          {"e_orderList", orderList, 40},
                          {"f_repair", repair, 3},
                          {"g_orderLines", orderLines, 40}},
                         false);

} // namespace
