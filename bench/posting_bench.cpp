// Posting with years of history: a company of 1,000 goods and one warehouse whose posted stock
// lines (about 60 % receipts, 40 % issues, random goods and dates over two years, fixed seed) are
// 10k, 100k or 1M. Measured, each as its own durable commit where it writes:
//   a_issue10   save + post + commit of a 10-line other issue (10 different goods)
//   b_receipt1  a 1-line other receipt posted under moving-average costing
//   c_stock1    stock on hand of one goods
//   d_stockAll  stock on hand of all 1,000 goods in one query
// Names: posting/<sqlite|postgres>/<history lines>/<measure>; pick them with --benchmark_filter
// (the 1M companies take minutes to fill). At the end a table gives median, p90 and the ratio of
// the largest history to the smallest for each measure.
//
// SQLite runs as the program opens it (synchronous=FULL), in a file under the current folder.
// PostgreSQL runs when QMX_BENCH_PG=postgresql://host:port/postgres?user=... names a server, in a
// database created and dropped by the run; the server must run with fsync and
// synchronous_commit on (the default), as the program's commits rely on them: the run refuses a
// server where either is off.
// --keep PATH (or QMX_BENCH_KEEP=PATH) keeps each SQLite file, as PATH with "-<lines>" added before
// its suffix; --reuse opens such a kept file again instead of filling it (stockhistory.h).
#include "stockhistory.h"
#include "app/kortool.h"
#include "masterdata/jc_ckinfo.h"
#include "platform/errors.h"
#include "platform/transaction.h"
#include "stock/stockcost.h"
#include "stock/stockdocument.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

using namespace qmx;
using namespace qmx::bench;

namespace {

// One company at a time (the benchmarks of a size run together); freed with the application.
std::unique_ptr<StockCompany> g_company;
std::pair<bool, int> g_companyKey{false, 0};

// Milliseconds of every repetition: backend -> measure -> history lines -> times.
std::map<QString, std::map<QString, std::map<int, std::vector<double>>>> g_times;

void printSummary() {
    if (g_times.empty()) return;
    std::printf("\n%-9s %-11s %10s %10s %10s %10s %10s %10s %9s %9s\n", "backend", "measure", "10k med", "10k p90",
                "100k med", "100k p90", "1M med", "1M p90", "last/1st", "p90 l/1");
    for (const auto& [backend, measures] : g_times)
        for (const auto& [measure, bySize] : measures) {
            std::printf("%-9s %-11s", qPrintable(backend), qPrintable(measure));
            for (int size : kSizes) {
                auto it = bySize.find(size);
                if (it == bySize.end()) std::printf(" %10s %10s", "-", "-");
                else std::printf(" %10.3f %10.3f", bench::percentile(it->second, 0.5), bench::percentile(it->second, 0.9));
            }
            const auto& first = bySize.begin()->second;
            const auto& last = bySize.rbegin()->second;
            std::printf(" %9.2f %9.2f\n", bench::percentile(last, 0.5) / bench::percentile(first, 0.5),
                        bench::percentile(last, 0.9) / bench::percentile(first, 0.9));
        }
    std::printf("(milliseconds; last/1st: largest history run over smallest)\n");
    std::fflush(stdout);
}

// Runs before the application object goes: the company's connection and database go with it.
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

using Measure = void (*)(StockCompany&);

void issue10(StockCompany& c) {
    StockDocument d;
    d.DJLX = 23;
    d.DJRQ = kPostDay;
    d.djbh = c.nextNumber();
    d.ckid = c.warehouse();
    const QList<int> goods = c.goodsInStock(10);
    for (int g : goods) {
        StockLine l;
        l.sub_wpid = g;
        l.sub_wpsl = Decimal(1);
        l.sub_wpdj = Decimal(1);
        l.sub_wpje = Decimal(1);
        d.lines << l;
    }
    SaveStockDocument(c.session(), d, true);
    for (int g : goods) c.moved(g, Decimal(-1));
}

void receipt1(StockCompany& c) {
    StockDocument d;
    d.DJLX = 13;
    d.DJRQ = kPostDay;
    d.djbh = c.nextNumber();
    d.ckid = c.warehouse();
    StockLine l;
    l.sub_wpid = c.randomGoods();
    l.sub_wpsl = Decimal(5);
    l.sub_wpdj = c.randomPrice();
    l.sub_wpje = l.sub_wpsl * l.sub_wpdj;
    d.lines << l;
    SaveStockDocument(c.session(), d, true);
    c.moved(l.sub_wpid, l.sub_wpsl);
}

void stock1(StockCompany& c) { benchmark::DoNotOptimize(StockOnHand(c.db(), c.warehouse(), c.randomGoods())); }

void stockAll(StockCompany& c) {
    const QHash<int, Decimal> all = StockByGoods(c.db(), c.warehouse());
    if (all.size() < kGoods / 2) throw Error(QStringLiteral("stock of %1 goods only").arg(all.size()));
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
        int repetitions;
    } measures[] = {{"a_issue10", issue10, 40}, {"b_receipt1", receipt1, 40}, {"c_stock1", stock1, 100}, {"d_stockAll", stockAll, 40}};
    for (bool postgres : {false, true}) {
        if (postgres && qEnvironmentVariableIsEmpty("QMX_BENCH_PG")) continue;
        for (int lines : kSizes)
            for (const auto& m : measures) {
                const std::string name = std::string("posting/") + (postgres ? "postgres/" : "sqlite/") +
                                         std::to_string(lines) + '/' + m.name;
                const QString measure = QString::fromLatin1(m.name);
                const Measure fn = m.m;
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { run(s, postgres, lines, measure, fn); })
                    ->Iterations(1)
                    ->Repetitions(m.repetitions)
                    ->ReportAggregatesOnly(true)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->ComputeStatistics("p90", [](const std::vector<double>& v) { return bench::percentile(v, 0.9); });
            }
    }
    return true;
}

[[maybe_unused]] const bool g_registered = registerAll();

} // namespace
