// Benchmarks on the history company (stockhistory.h): each suite registers its measures as
// <suite>/<sqlite|postgres>/<history lines>/<measure> for every size (PostgreSQL only when
// QMX_BENCH_PG names a server) and, at the end of the run, prints a table of median and p90 per
// size in milliseconds, with the ratio of the largest history to the smallest when asked. One
// company is open at a time, shared by every suite of that backend and size.
#pragma once
#include "stockhistory.h"
#include <vector>

namespace qmx::bench {

struct HistoryMeasure {
    const char* name;
    void (*run)(StockCompany&); // one repetition; raises Error when the result is wrong
    int repetitions;
};

// Registers the suite; call from a static initialiser. Returns true.
bool RegisterHistorySuite(const char* suite, std::vector<int> sizes, std::vector<HistoryMeasure> measures,
                          bool ratios);

} // namespace qmx::bench
