// Sales slips made by "选单" with years of history: the history company (stockhistory.h) of 10k,
// 100k or 1M posted stock lines, one customer with audited 10-line sales orders of goods in
// stock. Measured, each as its own durable commit:
//   a_pick10        the picker's rows of the customer's open order lines and the 10 slip lines
//                   the builder makes from one order (nothing written)
//   b_selectPost10  the same, then save + post of the slip
// Names: slips/<sqlite|postgres>/<history lines>/<measure>; PostgreSQL as the posting benchmark
// runs it (QMX_BENCH_PG). The table at the end gives the ratio of the largest history to the
// smallest.
#include "benchorders.h"
#include "historysuite.h"
#include "platform/errors.h"
#include "platform/transaction.h"
#include "sales/orderbuilder.h"
#include "sales/orders.h"
#include <benchmark/benchmark.h>
#include <map>

using namespace qmx;
using namespace qmx::bench;

namespace {

constexpr int kReadyOrders = 60;
constexpr int kCustomer = 800000;

// The prepared orders of the company now open (made when it is first measured).
QList<int>& readyOrders(StockCompany& c) {
    static std::map<Tdm*, QList<int>> filled;
    auto it = filled.find(&c.db());
    if (it != filled.end()) return it->second;
    {
        Transaction tx(c.db());
        c.db().exec(QStringLiteral("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc, dw_lx) VALUES (?, 'SK001', '选单客户', 'K')"),
                    {kCustomer});
        tx.commit();
    }
    QList<int> ready;
    for (int i = 0; i < kReadyOrders; ++i) {
        ready << saveAuditedTenLineOrder(c, kCustomer);
    }
    return filled.emplace(&c.db(), ready).first->second;
}

// What the picker shows, then the slip lines of the order chosen.
StockBuffer selectedSlip(StockCompany& c, int order) {
    const ListQuery q = OrderLinePickQuery(OrderLinePick::Deliver, kCustomer, {}, QString());
    QSqlQuery rows = c.db().query(q.sql, q.params);
    QList<int> lines;
    while (rows.next())
        if (rows.value(QStringLiteral("SUB_FID")).toInt() == order) lines << rows.value(0).toInt();
    rows.finish();
    if (lines.size() != 10) throw Error(QStringLiteral("%1 order lines offered").arg(lines.size()));
    StockBuffer d = NewStockDocument(c.db(), docTypeCode(DocType::SalesSlip));
    d.header->DWID = kCustomer;
    d.header->DJRQ = kPostDay;
    d.header->djbh = c.nextNumber();
    d.header->ckid = c.warehouse();
    d.lines = OrderStockLines(c.db(), order, docTypeCode(DocType::SalesSlip), lines);
    return d;
}

void pick10(StockCompany& c) {
    QList<int>& ready = readyOrders(c);
    if (ready.isEmpty()) throw Error(QStringLiteral("no prepared order left"));
    benchmark::DoNotOptimize(selectedSlip(c, ready.first()));
}

void selectPost10(StockCompany& c) {
    QList<int>& ready = readyOrders(c);
    if (ready.isEmpty()) throw Error(QStringLiteral("no prepared order left"));
    SaveStockDocument(c.session(), selectedSlip(c, ready.takeFirst()), true);
}

[[maybe_unused]] const bool g_registered =
    RegisterHistorySuite("slips", {std::begin(kSizes), std::end(kSizes)}, {{"a_pick10", pick10, 40}, {"b_selectPost10", selectPost10, kReadyOrders - 10}},
                         true);

} // namespace
