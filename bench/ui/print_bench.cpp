// Rendering a 500-line stock document to PDF with the default 其他出库单 template (goal: under 1 s).
#include "print/printform.h"
#include "print/reportrenderer.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {

void BM_RenderStockDocument500(benchmark::State& state) {
    // The template is read from the Qt resources, so the benchmark runs without any file beside
    // the program.
    QFile f(QStringLiteral(":/templates/其他出库单.qpt"));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("template missing");
        return;
    }
    const PrintTemplate t = PrintTemplate::fromJson(f.readAll(), QStringLiteral("其他出库单"));
    const PrintData data = SampleStockDocument(int(state.range(0)));
    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("bench.pdf"));
    int pages = 0;
    // Parsing the template and building the sample lines happen before this loop, so only
    // RenderReportPdf is timed; each pass writes to the same path.
    for (auto _ : state) pages = RenderReportPdf(t, data, pdf);
    state.counters["pages"] = pages;
}
// Arg(500) arrives as state.range(0), the line count. Each repetition is one render, and only the
// aggregates are printed.
BENCHMARK(BM_RenderStockDocument500)->Arg(500)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
