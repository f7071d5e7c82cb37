// Stock reports over the posting benchmarks' history (stockhistory.h) of 100k and 1M lines:
//   a_status    stock status of all 1,000 goods (the flat list, all warehouses)
//   b_ledger    the ledger of one goods item over a year (2025) with its running balance
//   c_month     the receipt-issue-balance report of the history's last month (December 2025)
//   d_oldMonth  the same for a month in the middle of the history (December 2024)
// Each measure runs the report's statement and reads every value of every row, as the grid does.
// Names: stockreports/<sqlite|postgres>/<history lines>/<measure>. At the end a table gives median
// and p90 in milliseconds. --keep PATH with --reuse opens a kept company instead of filling it.
#include "stockhistory.h"
#include "stock/stockreports.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

using namespace qmx;
using namespace qmx::bench;

namespace {

const int kReportSizes[] = {100'000, 1'000'000};

std::unique_ptr<StockCompany> g_company;
std::pair<bool, int> g_companyKey{false, 0};
std::map<QString, std::map<QString, std::map<int, std::vector<double>>>> g_times;

void printSummary() {
    if (g_times.empty()) return;
    std::printf("\n%-9s %-11s %10s %10s %10s %10s\n", "backend", "measure", "100k med", "100k p90", "1M med", "1M p90");
    for (const auto& [backend, measures] : g_times)
        for (const auto& [measure, bySize] : measures) {
            std::printf("%-9s %-11s", qPrintable(backend), qPrintable(measure));
            for (int size : kReportSizes) {
                auto it = bySize.find(size);
                if (it == bySize.end()) std::printf(" %10s %10s", "-", "-");
                else std::printf(" %10.3f %10.3f", percentile(it->second, 0.5), percentile(it->second, 0.9));
            }
            std::printf("\n");
        }
    std::printf("(milliseconds)\n");
    std::fflush(stdout);
}

void finish() {
    g_company.reset();
    printSummary();
}

StockCompany& company(bool postgres, int lines) {
    if (!g_company || g_companyKey != std::pair{postgres, lines}) {
        g_company.reset();
        static bool hooked = false;
        if (!hooked) qAddPostRoutine(finish);
        hooked = true;
        g_company = std::make_unique<StockCompany>(postgres, lines);
        g_companyKey = {postgres, lines};
    }
    return *g_company;
}

// Runs the statement and reads every value; returns the number of rows.
int readAll(StockCompany& c, const ListQuery& q) {
    QSqlQuery r = c.db().query(q.sql, q.params);
    const int columns = r.record().count();
    int rows = 0;
    while (r.next()) {
        ++rows;
        for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(r.value(i));
    }
    return rows;
}

using Measure = void (*)(StockCompany&);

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

void run(benchmark::State& state, bool postgres, int lines, const QString& name, Measure m) {
    try {
        StockCompany& c = company(postgres, lines);
        auto& times = g_times[postgres ? "postgres" : "sqlite"][name][lines];
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            m(c);
            const std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
            state.SetIterationTime(dt.count());
            times.push_back(dt.count() * 1000.0);
        }
    } catch (const Error& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

bool registerAll() {
    const struct {
        const char* name;
        Measure m;
    } measures[] = {{"a_status", status}, {"b_ledger", ledger}, {"c_month", month}, {"d_oldMonth", oldMonth}};
    for (bool postgres : {false, true}) {
        if (postgres && qEnvironmentVariableIsEmpty("QMX_BENCH_PG")) continue;
        for (int lines : kReportSizes)
            for (const auto& m : measures) {
                const std::string name = std::string("stockreports/") + (postgres ? "postgres/" : "sqlite/") +
                                         std::to_string(lines) + '/' + m.name;
                const QString measure = QString::fromLatin1(m.name);
                const Measure fn = m.m;
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { run(s, postgres, lines, measure, fn); })
                    ->Iterations(1)
                    ->Repetitions(30)
                    ->ReportAggregatesOnly(true)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->ComputeStatistics("p90", [](const std::vector<double>& v) { return percentile(v, 0.9); });
            }
    }
    return true;
}

[[maybe_unused]] const bool g_registered = registerAll();

} // namespace
