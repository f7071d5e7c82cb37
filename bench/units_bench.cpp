// Unit searches over a company with 20,000 business units on an embedded database: what the
// unit management window's "过滤" and the unit picker cost per keystroke.
#include "app/operators.h"
#include "app/startup.h"
#include "app/sys_jbxxsq.h"
#include "masterdata/dwinfo.h"
#include "platform/transaction.h"
#include "records/saverecord.h"
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {

constexpr int kCategories = 200;
constexpr int kUnitsPerCategory = 99; // 200 categories + 19,800 units = 20,000 rows

// One database for every benchmark of this file, filled once: categories at the top level and
// units under them, as the unit window would number them.
struct UnitCompany {
    QTemporaryDir dir{QDir::current().filePath("qmx-bench-XXXXXX")};
    std::unique_ptr<AppSession> app;
    int restrictedOperator = 0;

    UnitCompany() {
        DbConfig c;
        c.file = dir.filePath("units.db");
        app = std::make_unique<AppSession>(c);
        Tdm& db = app->db();
        static const char* const cities[] = {"上海", "北京", "广州", "深圳", "杭州", "南京", "苏州", "武汉",
                                             "成都", "重庆", "天津", "西安", "长沙", "青岛", "厦门", "宁波"};
        static const char* const trades[] = {"贸易", "五金", "电子", "机械", "化工", "纺织", "物流"};
        Transaction tx(db);
        int id = 0;
        for (int cat = 1; cat <= kCategories; ++cat) {
            const QString catCode = QString::number(cat).rightJustified(5, u'0');
            db.exec(QStringLiteral("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc, dw_lx, dw_sjbm, dw_bcbm, dw_sfxj, dw_tyf, "
                                   "dw_gkf, dw_hsf, dw_yf) VALUES (?, ?, ?, ?, '00000', ?, '*', 0, 0, 0, 0)"),
                    {++id, QStringLiteral("C%1").arg(cat, 3, 10, QChar(u'0')),
                     QString::fromUtf8(cities[cat % 16]) + QStringLiteral("客户类%1").arg(cat),
                     cat % 2 ? QStringLiteral("K") : QStringLiteral("G"), catCode});
            for (int n = 1; n <= kUnitsPerCategory; ++n) {
                ++id;
                db.exec(QStringLiteral("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc, dw_lxr, dw_lx, dw_sjbm, dw_bcbm, "
                                       "dw_sfxj, dw_tyf, dw_gkf, dw_hsf, dw_zjm, dw_yf) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, 0, 0, ?, 0)"),
                        {id, QStringLiteral("K%1").arg(id, 5, 10, QChar(u'0')),
                         QString::fromUtf8(cities[id % 16]) + QString::fromUtf8(trades[id % 7]) +
                             QStringLiteral("有限公司%1").arg(id),
                         QStringLiteral("联系人%1").arg(id % 500), cat % 2 ? QStringLiteral("K") : QStringLiteral("G"),
                         catCode, catCode + QString::number(n).rightJustified(5, u'0'), n % 50 == 0 ? 1 : 0,
                         QStringLiteral("ZJ%1").arg(id)});
            }
        }
        tx.commit();
        // An operator restricted to ten categories.
        Tkh_yhyinfo op(db);
        op.CreateNew();
        NewOperatorFlags(op);
        op.kh_no = QStringLiteral("01");
        op.kh_xm = QStringLiteral("受限");
        op.kh_jbxx = true;
        saveRecord(db, op);
        restrictedOperator = op.autoid;
        for (int cat = 1; cat <= 10; ++cat) GrantUnit(db, restrictedOperator, (cat - 1) * (kUnitsPerCategory + 1) + 1);
        db.exec(QStringLiteral("ANALYZE"));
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

double percentile90(const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[std::min(s.size() - 1, size_t(s.size() * 0.9))];
}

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
