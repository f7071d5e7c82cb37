// The goods and unit windows over a company with 100,000 goods in three levels of categories and
// 20,000 business units: opening each management screen on its top level, and each picker's
// search as the clerk types (the rows read into the picker's grid), offscreen.
#include "app/kh_yhyinfo.h"
#include "benchdata.h"
#include "goods/frm_wpfl.h"
#include "goods/frm_wpset.h"
#include "masterdata/dwinfo.h"
#include "units/frm_dwinfo.h"
#include "units/frm_khinfo.h"
#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {

struct ScreensCompany : bench::Company {
    ScreensCompany() : bench::Company(QStringLiteral("screens.db")) {
        bench::fillGoods(app->db());
        bench::fillUnits(app->db());
        auto admin = std::make_unique<Tkh_yhyinfo>(app->db());
        admin->Load(app->db().scalar(QStringLiteral("SELECT autoid FROM kh_yhyinfo WHERE kh_no = '00'")).toInt());
        setGCzy(std::move(admin));
    }
    ~ScreensCompany() { setGCzy(nullptr); }
};

ScreensCompany& company() {
    static ScreensCompany c;
    return c;
}

double p90(const std::vector<double>& v) { return bench::percentile(v, 0.9); }

// Builds and shows the window, as the menu opens it, and lets it paint.
template <class W, class... A> void openScreen(benchmark::State& state, A... args) {
    company();
    for (auto _ : state) {
        W w(args...);
        w.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(&w);
    }
}

// One search per iteration, a different text each time, through the picker's own search.
void pickerSearch(benchmark::State& state, PickerDialog& picker, const std::function<QString(int)>& textOf) {
    static int n = 0;
    long long rows = 0;
    for (auto _ : state) {
        picker.setFindText(textOf(++n));
        rows += picker.grid()->rowCount();
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

QString goodsNamePart(int n) {
    return bench::kGoodsWords[n % bench::kGoodsWords.size()] + u' ' + QString::number(100 + (n * 37) % 900);
}
QString goodsNumberPrefix(int n) { return QStringLiteral("W%1").arg((n * 37) % 1000, 4, 10, QChar(u'0')); }
QString goodsWord(int n) { return bench::kGoodsWords[n % bench::kGoodsWords.size()]; }
QString unitNamePart(int n) { return QStringLiteral("有限公司%1").arg(1000 + (n * 37) % 9000); }
QString unitNumberPrefix(int n) { return QStringLiteral("K%1").arg((n * 37) % 200, 3, 10, QChar(u'0')); }

Tfrm_wpset& goodsPicker() {
    company();
    static Tfrm_wpset* w = [] {
        auto* p = new Tfrm_wpset;
        p->show();
        return p;
    }();
    return *w;
}

Tfrm_dwinfo& unitPicker() {
    company();
    static Tfrm_dwinfo* w = [] {
        auto* p = new Tfrm_dwinfo(UnitPickerMode::Customer);
        p->show();
        return p;
    }();
    return *w;
}

} // namespace

static void BM_GoodsScreenOpen(benchmark::State& s) { openScreen<Tfrm_wpfl>(s); }
static void BM_GoodsPickerByNamePart(benchmark::State& s) { pickerSearch(s, goodsPicker(), goodsNamePart); }
static void BM_GoodsPickerByNumberPrefix(benchmark::State& s) { pickerSearch(s, goodsPicker(), goodsNumberPrefix); }
// One word of two characters: 5,000 matching goods read into the grid.
static void BM_GoodsPickerTwoCharacters(benchmark::State& s) { pickerSearch(s, goodsPicker(), goodsWord); }
static void BM_UnitScreenOpen(benchmark::State& s) { openScreen<Tfrm_khinfo>(s, kUnitCustomer); }
static void BM_UnitPickerByNamePart(benchmark::State& s) { pickerSearch(s, unitPicker(), unitNamePart); }
static void BM_UnitPickerByNumberPrefix(benchmark::State& s) { pickerSearch(s, unitPicker(), unitNumberPrefix); }

#define QMX_SCREEN_BENCH(BM)                                                                              \
    BENCHMARK(BM)->Iterations(1)->Repetitions(40)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond) \
        ->ComputeStatistics("p90", p90)
QMX_SCREEN_BENCH(BM_GoodsScreenOpen);
QMX_SCREEN_BENCH(BM_GoodsPickerByNamePart);
QMX_SCREEN_BENCH(BM_GoodsPickerByNumberPrefix);
QMX_SCREEN_BENCH(BM_GoodsPickerTwoCharacters);
QMX_SCREEN_BENCH(BM_UnitScreenOpen);
QMX_SCREEN_BENCH(BM_UnitPickerByNamePart);
QMX_SCREEN_BENCH(BM_UnitPickerByNumberPrefix);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
