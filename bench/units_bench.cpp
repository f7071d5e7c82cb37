// Unit searches over a company with 20,000 business units on an embedded database: what the
// unit management window's "过滤" and the unit picker cost per keystroke.
#include "benchdata.h"
#include "masterdata/dwinfo.h"
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {

// One database for every benchmark of this file, filled once.
struct UnitCompany : bench::Company {
    int restrictedOperator = 0;
    UnitCompany() : bench::Company(QStringLiteral("units.db")) {
        bench::fillUnits(app->db());
        restrictedOperator = bench::addUnitRestrictedOperator(app->db());
    }
};

UnitCompany& company() {
    static UnitCompany c;
    return c;
}

// Runs the statement and reads every row, as the grid does.
int runList(Tdm& db, const ListQuery& q) {
    QSqlQuery r = db.query(q.sql, q.params);
    int rows = 0;
    while (r.next()) {
        benchmark::DoNotOptimize(r.value(2));
        ++rows;
    }
    return rows;
}

double percentile90(const std::vector<double>& v) { return bench::percentile(v, 0.9); }

// Search terms: a part of a name matching one unit in seven, one matching a few, a number prefix.
const char* const kNameCommon = "五金";
const char* const kNameRare = "有限公司1234";
const char* const kNumberPrefix = "K123";
// Letters only, matching nothing: every row and column goes through the folding LIKE.
const char* const kLettersOnly = "QX";

void searchBench(benchmark::State& state, UnitSearchField field, const char* text, UnitMatch match) {
    UnitCompany& c = company();
    const Session s = c.app->session();
    const ListQuery q = unitSearchQuery(s, field, QString::fromUtf8(text), match);
    int rows = 0;
    for (auto _ : state) rows = runList(c.app->db(), q);
    state.counters["rows"] = rows;
}

} // namespace

static void BM_UnitSearchNameCommon(benchmark::State& st) {
    searchBench(st, UnitSearchField::Name, kNameCommon, UnitMatch::Contains);
}
static void BM_UnitSearchNameRare(benchmark::State& st) {
    searchBench(st, UnitSearchField::Name, kNameRare, UnitMatch::Contains);
}
static void BM_UnitSearchNumberPrefix(benchmark::State& st) {
    searchBench(st, UnitSearchField::Number, kNumberPrefix, UnitMatch::StartsWith);
}

static void BM_UnitPickerLettersOnly(benchmark::State& st) {
    UnitCompany& c = company();
    const Session s = c.app->session();
    const ListQuery q = unitPickerQuery(s, UnitPickerMode::Customer, QString::fromUtf8(kLettersOnly));
    int rows = 0;
    for (auto _ : st) rows = runList(c.app->db(), q);
    st.counters["rows"] = rows;
}

// The picker over four columns, for a customer-mode document screen.
static void BM_UnitPicker(benchmark::State& state) {
    UnitCompany& c = company();
    const ListQuery q = unitPickerQuery(c.app->session(), UnitPickerMode::Customer, QString::fromUtf8(kNameRare));
    int rows = 0;
    for (auto _ : state) rows = runList(c.app->db(), q);
    state.counters["rows"] = rows;
}

// The name search of an operator restricted to ten of the 200 categories.
static void BM_UnitSearchNameRestricted(benchmark::State& state) {
    UnitCompany& c = company();
    auto op = std::make_unique<Tkh_yhyinfo>(c.app->db());
    op->Load(c.restrictedOperator);
    Session s = c.app->session();
    s.czy = op.get();
    const ListQuery q = unitSearchQuery(s, UnitSearchField::Name, QString::fromUtf8(kNameCommon));
    int rows = 0;
    for (auto _ : state) rows = runList(c.app->db(), q);
    state.counters["rows"] = rows;
}

// Every run is one search; 50 runs give the median and the 90th percentile.
#define UNIT_BENCH(fn)                                                                             \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(50)->ReportAggregatesOnly(true) \
        ->ComputeStatistics("p90", percentile90)
UNIT_BENCH(BM_UnitSearchNameCommon);
UNIT_BENCH(BM_UnitSearchNameRare);
UNIT_BENCH(BM_UnitSearchNumberPrefix);
UNIT_BENCH(BM_UnitPicker);
UNIT_BENCH(BM_UnitPickerLettersOnly);
UNIT_BENCH(BM_UnitSearchNameRestricted);
