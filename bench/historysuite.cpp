// The shared company, timing and summary table of the history benchmarks.
#include "historysuite.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace qmx::bench {

namespace {

// One registered suite and its results. run appends to both maps under the same keys, and
// printSummary looks up traffic by the keys it finds in times, so the two must be filled together.
struct Suite {
    QString name;
    std::vector<int> sizes;
    bool ratios = false;
    // Milliseconds of every repetition: backend -> measure -> history lines -> times.
    std::map<QString, std::map<QString, std::map<int, std::vector<double>>>> times;
    // What the connection sent per repetition (statements, prepares, round trips), alike.
    std::map<QString, std::map<QString, std::map<int, std::vector<Tdm::Traffic>>>> traffic;
};

std::vector<Suite>& suites() {
    // Built on the first call, because suites register from static initialisers of other source
    // files, which may run before a namespace-level vector here is constructed.
    static std::vector<Suite> all;
    return all;
}

std::unique_ptr<StockCompany> g_company;
// Backend and history lines of g_company; meaningful only while g_company is set.
std::pair<bool, int> g_companyKey{false, 0};

QString sizeLabel(int lines) { return lines >= 1'000'000 ? QString("%1M").arg(lines / 1'000'000) : QString("%1k").arg(lines / 1000); }

void printSummary(const Suite& s) {
    if (s.times.empty()) return;
    std::printf("\n%s\n%-9s %-11s", qPrintable(s.name), "backend", "measure");
    for (int size : s.sizes)
        std::printf(" %10s %10s", qPrintable(sizeLabel(size) + " med"), qPrintable(sizeLabel(size) + " p90"));
    if (s.ratios) std::printf(" %9s %9s", "last/1st", "p90 l/1");
    std::printf(" %7s %7s %7s\n", "stmts", "prep", "trips");
    // Rows come out in map order: postgres before sqlite, then measures by name, so prefixes such
    // as a_ and b_ set their order.
    for (const auto& [backend, measures] : s.times)
        for (const auto& [measure, bySize] : measures) {
            std::printf("%-9s %-11s", qPrintable(backend), qPrintable(measure));
            for (int size : s.sizes) {
                // A size left out by the benchmark filter has no entry; dashes keep the columns
                // aligned.
                auto it = bySize.find(size);
                if (it == bySize.end()) std::printf(" %10s %10s", "-", "-");
                else std::printf(" %10.3f %10.3f", percentile(it->second, 0.5), percentile(it->second, 0.9));
            }
            if (s.ratios) {
                // The map is sorted by history lines, so these are the smallest and largest sizes
                // measured, whatever order they were registered in. Medians of 2 ms and 5 ms print
                // 2.50; a single measured size prints 1.00.
                const auto& first = bySize.begin()->second;
                const auto& last = bySize.rbegin()->second;
                std::printf(" %9.2f %9.2f", percentile(last, 0.5) / percentile(first, 0.5),
                            percentile(last, 0.9) / percentile(first, 0.9));
            }
            // Median per repetition over the largest history measured.
            const auto& sent = s.traffic.at(backend).at(measure).rbegin()->second;
            // The member pointer picks the counter, so one lambda serves all three columns.
            auto median = [&](qint64 Tdm::Traffic::*field) {
                std::vector<double> v;
                for (const Tdm::Traffic& t : sent) v.push_back(double(t.*field));
                return percentile(v, 0.5);
            };
            std::printf(" %7.0f %7.0f %7.0f\n", median(&Tdm::Traffic::statements), median(&Tdm::Traffic::prepares),
                        median(&Tdm::Traffic::roundTrips));
        }
    std::printf(s.ratios ? "(milliseconds; last/1st: largest history run over smallest; statements, prepares and round trips "
                           "per run at the largest history)\n"
                         : "(milliseconds; statements, prepares and round trips per run at the largest history)\n");
    std::fflush(stdout);
}

// Runs before the application object goes: the company's connection and database go with it.
void finish() {
    g_company.reset();
    for (const Suite& s : suites()) printSummary(s);
}

// Returns the open company if backend and size match, else replaces it. The reference is valid
// until a call asks for another combination.
StockCompany& company(bool postgres, int lines) {
    if (!g_company || g_companyKey != std::pair{postgres, lines}) {
        // Closes the old company before the new one is built, so two are never open together. If
        // building throws, the pointer stays null and the next call tries again, whatever the key
        // says.
        g_company.reset();
        static bool hooked = false;
        // Registered once, as Qt would call finish again for each further registration and print
        // the tables twice.
        if (!hooked) qAddPostRoutine(finish);
        hooked = true;
        g_company = std::make_unique<StockCompany>(postgres, lines);
        g_companyKey = {postgres, lines};
    }
    return *g_company;
}

// Runs one repetition of a measure. The company is fetched before the timed loop, so opening and
// filling it does not count towards the time.
void run(benchmark::State& state, size_t suite, bool postgres, int lines, const QString& name, void (*m)(StockCompany&)) {
    try {
        StockCompany& c = company(postgres, lines);
        const QString backend = postgres ? "postgres" : "sqlite";
        // Each repetition calls run anew, so the vectors gather one entry per call. References
        // into a std::map stay valid when other keys are added.
        auto& times = suites()[suite].times[backend][name][lines];
        auto& traffic = suites()[suite].traffic[backend][name][lines];
        for (auto _ : state) {
            // The counters run on for the whole connection, so the difference is taken: 120
            // statements before and 150 after count as 30.
            const Tdm::Traffic before = c.db().traffic();
            const auto t0 = std::chrono::steady_clock::now();
            m(c);
            const std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
            const Tdm::Traffic& after = c.db().traffic();
            // The library expects seconds, while the summary keeps milliseconds: 0.0125 is stored
            // as 12.5.
            state.SetIterationTime(dt.count());
            times.push_back(dt.count() * 1000.0);
            traffic.push_back({after.statements - before.statements, after.prepares - before.prepares,
                               after.roundTrips - before.roundTrips});
        }
    } catch (const Error& e) {
        // Marks this benchmark as failed and lets the remaining ones run.
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

} // namespace

bool RegisterHistorySuite(const char* suite, std::vector<int> sizes, std::vector<HistoryMeasure> measures, bool ratios) {
    // The lambdas keep an index rather than a reference, since a later suite's push_back may move
    // the vector's elements.
    const size_t index = suites().size();
    suites().push_back({QString::fromLatin1(suite), sizes, ratios, {}});
    for (bool postgres : {false, true}) {
        if (postgres && qEnvironmentVariableIsEmpty("QMX_BENCH_PG")) continue;
        // Sizes are the outer loop because benchmarks run in registration order by default:
        // measures of one size follow each other and share a company. Three sizes with four
        // measures open three companies per backend; with the loops swapped it would be twelve.
        for (int lines : sizes)
            for (const HistoryMeasure& m : measures) {
                const std::string name = std::string(suite) + (postgres ? "/postgres/" : "/sqlite/") +
                                         std::to_string(lines) + '/' + m.name;
                const QString measure = QString::fromLatin1(m.name);
                const auto fn = m.run;
                // Captures by value, because the benchmark runs after this call has returned and
                // its parameters are gone. Manual time makes the library report what run passes to
                // SetIterationTime, leaving out the traffic bookkeeping.
                benchmark::RegisterBenchmark(name.c_str(),
                                             [=](benchmark::State& s) { run(s, index, postgres, lines, measure, fn); })
                    ->Iterations(1)
                    ->Repetitions(m.repetitions)
                    ->ReportAggregatesOnly(true)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->ComputeStatistics("p90", [](const std::vector<double>& v) { return percentile(v, 0.9); });
            }
    }
    return true;
}

} // namespace qmx::bench
