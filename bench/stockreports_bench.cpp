// Stock reports over the posting benchmarks' history (stockhistory.h) of 100k and 1M lines:
//   a_status    stock status of all 1,000 goods (the flat list, all warehouses)
//   b_ledger    the ledger of one goods item over a year (2025) with its running balance
//   c_month     the receipt-issue-balance report of the history's last month (December 2025)
//   d_oldMonth  the same for a month in the middle of the history (December 2024)
// Each measure runs the report's statement and reads every value of every row, as the grid does.
// Names: stockreports/<sqlite|postgres>/<history lines>/<measure>. At the end a table gives median
// and p90 in milliseconds. --keep PATH with --reuse opens a kept company instead of filling it.
#include "benchorders.h"
#include "historysuite.h"
#include "stock/stockreports.h"
#include <benchmark/benchmark.h>

using namespace qmx;
using namespace qmx::bench;

namespace {

const int kReportSizes[] = {100'000, 1'000'000};


void status(StockCompany& c) {
    StockStatusFilter f;
    f.flat = true;
    if (readAll(c, stockStatusQuery(c.session(), f)) != kGoods) throw Error(QStringLiteral("stock status: rows missing"));
}

void ledger(StockCompany& c) {
    if (readAll(c, stockLedgerQuery(c.randomGoods(), 0, false, {}, QDate(2025, 1, 1), QDate(2025, 12, 31))) == 0)
        throw Error(QStringLiteral("ledger: no rows"));
}

void month(StockCompany& c) {
    if (readAll(c, receiptIssueBalanceQuery(c.session(), QDate(2025, 12, 1), QDate(2025, 12, 31), 0)) < kGoods / 2)
        throw Error(QStringLiteral("receipt-issue-balance: rows missing"));
}

void oldMonth(StockCompany& c) {
    if (readAll(c, receiptIssueBalanceQuery(c.session(), QDate(2024, 12, 1), QDate(2024, 12, 31), 0)) < kGoods / 2)
        throw Error(QStringLiteral("receipt-issue-balance: rows missing"));
}

[[maybe_unused]] const bool g_registered =
    RegisterHistorySuite("stockreports", {std::begin(kReportSizes), std::end(kReportSizes)},
                         {{"a_status", status, 30}, {"b_ledger", ledger, 30}, {"c_month", month, 30}, {"d_oldMonth", oldMonth, 30}},
                         false);

} // namespace
