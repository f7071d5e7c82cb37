// Posting with years of history: a company of 1,000 goods and one warehouse whose posted stock
// lines (about 60 % receipts, 40 % issues, random goods and dates over two years, fixed seed) are
// 10k, 100k or 1M. Measured, each as its own durable commit where it writes:
//   a_issue10   save + post + commit of a 10-line other issue (10 different goods)
//   b_receipt1  a 1-line other receipt posted under moving-average costing
//   c_stock1    stock on hand of one goods
//   d_stockAll  stock on hand of all 1,000 goods in one query
// Names: posting/<sqlite|postgres>/<history lines>/<measure>; pick them with --benchmark_filter
// (the 1M companies take minutes to fill). At the end a table gives median, p90 and the ratio of
// the largest history to the smallest for each measure, with the statements, fresh prepares and
// server round trips of one run beside them.
//
// SQLite runs as the program opens it (synchronous=FULL), in a file under the current folder.
// PostgreSQL runs when QMX_BENCH_PG=postgresql://host:port/postgres?user=... names a server, in a
// database created and dropped by the run; the server must run with fsync and
// synchronous_commit on (the default), as the program's commits rely on them: the run refuses a
// server where either is off.
// --keep PATH (or QMX_BENCH_KEEP=PATH) keeps each SQLite file, as PATH with "-<lines>" added before
// its suffix; --reuse opens such a kept file again instead of filling it; --settle SECONDS pauses
// between a fill and its measures (stockhistory.h).
#include "historysuite.h"
#include "app/kortool.h"
#include "masterdata/jc_ckinfo.h"
#include "platform/errors.h"
#include "platform/transaction.h"
#include "stock/stockcost.h"
#include "stock/stockdocument.h"
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace qmx;
using namespace qmx::bench;

namespace {

// A document of the type dated the posting day in the company's warehouse, with a new number.
StockBuffer newDocument(StockCompany& c, DocType type) {
    StockBuffer d = NewStockDocument(c.db(), docTypeCode(type));
    d.header->DJRQ = kPostDay;
    d.header->djbh = c.nextNumber();
    d.header->ckid = c.warehouse();
    return d;
}

void issue10(StockCompany& c) {
    StockBuffer d = newDocument(c, DocType::OtherIssue);
    const QList<int> goods = c.goodsInStock(10);
    for (int g : goods) {
        Tdbjlsub& l = d.addLine();
        l.sub_wpid = g;
        l.sub_wpsl = Decimal(1);
        l.sub_wpdj = Decimal(1);
        l.sub_wpje = Decimal(1);
    }
    SaveStockDocument(c.session(), d, true);
    for (int g : goods) c.moved(g, Decimal(-1));
}

void receipt1(StockCompany& c) {
    StockBuffer d = newDocument(c, DocType::OtherReceipt);
    Tdbjlsub& l = d.addLine();
    l.sub_wpid = c.randomGoods();
    l.sub_wpsl = Decimal(5);
    l.sub_wpdj = c.randomPrice();
    l.sub_wpje = l.sub_wpsl.get() * l.sub_wpdj.get();
    SaveStockDocument(c.session(), d, true);
    c.moved(l.sub_wpid.get(), l.sub_wpsl.get());
}

void stock1(StockCompany& c) { benchmark::DoNotOptimize(StockOnHand(c.db(), c.warehouse(), c.randomGoods())); }

void stockAll(StockCompany& c) {
    const QHash<int, Decimal> all = StockByGoods(c.db(), c.warehouse());
    if (all.size() < kGoods / 2) throw Error(QStringLiteral("stock of %1 goods only").arg(all.size()));
}

[[maybe_unused]] const bool g_registered =
    RegisterHistorySuite("posting", {std::begin(kSizes), std::end(kSizes)},
                         {{"a_issue10", issue10, 40}, {"b_receipt1", receipt1, 40}, {"c_stock1", stock1, 100}, {"d_stockAll", stockAll, 40}},
                         true);

} // namespace
