// Goods search over a catalogue of 100,000 goods in three levels of categories: the typed search
// of every document grid and picker, by part of a name and by the start of a number.
#include "benchdata.h"
#include "stock/goods.h"
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {

// The catalogue, built once per run.
struct Catalogue : bench::Company {
    Catalogue() : bench::Company(QStringLiteral("goods.db")) { bench::fillGoods(app->db()); }
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

// One search per iteration, a different text each time; counts the rows found.
void runSearch(benchmark::State& state, const std::function<QString(int)>& textOf) {
    Catalogue& c = catalogue();
    const Session s = c.app->session();
    static int n = 0;
    long long found = 0;
    for (auto _ : state) {
        const ListQuery q = goodsSearchQuery(s, textOf(++n));
        QSqlQuery r = s.db.query(q.sql, q.params);
        while (r.next()) ++found;
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

} // namespace

// Part of a name as a clerk types it: a word and the first digits of a number ("轴承 123").
static void BM_GoodsSearchByNamePart(benchmark::State& state) {
    runSearch(state, [](int n) { return bench::kGoodsWords[n % bench::kGoodsWords.size()] + u' ' + QString::number(100 + (n * 37) % 900); });
}
// The start of a goods number ("W0123"): the hundred goods numbered W012300..W012399.
static void BM_GoodsSearchByNumberPrefix(benchmark::State& state) {
    runSearch(state, [](int n) { return QStringLiteral("W%1").arg((n * 37) % 1000, 4, 10, QChar(u'0')); });
}

// Two characters ("轴承", "M4"): below the trigram index, every row is tested.
static void BM_GoodsSearchTwoCharacters(benchmark::State& state) {
    runSearch(state, [](int n) { return n % 2 ? bench::kGoodsWords[n % bench::kGoodsWords.size()] : QStringLiteral("M%1").arg(n % 10); });
}

#define QMX_GOODS_SEARCH(BM)                                                                              \
    BENCHMARK(BM)->Iterations(1)->Repetitions(40)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond) \
        ->ComputeStatistics("p90", [](const std::vector<double>& v) { return bench::percentile(v, 0.9); })
QMX_GOODS_SEARCH(BM_GoodsSearchByNamePart);
QMX_GOODS_SEARCH(BM_GoodsSearchByNumberPrefix);
QMX_GOODS_SEARCH(BM_GoodsSearchTwoCharacters);
