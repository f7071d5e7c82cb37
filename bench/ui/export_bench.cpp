// Exporting a report grid of 10,000 rows to an .xlsx file (goal: under 1 s): the rows of the unit
// company (20,000 units) with text, key and amount columns, as "导出EXCEL" writes them.
#include "benchdata.h"
#include "framework/datagrid.h"
#include "framework/exportgrid.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {

// Grid, query and temporary folder are set up anew on each call but before the timing loop, so
// only the export itself is timed.
void BM_ExportGrid10000(benchmark::State& state) {
    static bench::Company company(QStringLiteral("export.db"));
    // The comma expression lets a static initializer run the fill, so the units are inserted on
    // the first call only and later repetitions reuse them.
    static const bool filled = (bench::fillUnits(company.app->db()), true);
    Q_UNUSED(filled);
    DataGrid grid;
    grid.setDatabase(&company.app->db());
    grid.setColumns({{"dw_no", "单位编号", 90},
                     {"dw_mc", "单位名称", 160},
                     {"lx", "类型", 50},
                     {.field = "ID", .caption = "键", .width = 60, .format = "0"},
                     {.field = "sl", .caption = "数量", .width = 80, .sum = true, .format = "0.00"},
                     {.field = "je", .caption = "金额", .width = 90, .sum = true, .format = "0.00"}});
    // The aliases lx, sl and je must match the field names of the columns above; ID 4, for
    // example, gives sl 6.00 and je 9.00.
    grid.setQuery(ListQuery{QStringLiteral("SELECT ID, dw_no, dw_mc, dw_lx AS lx, ID * 1.5 AS sl, ID * 2.25 AS je "
                                           "FROM JC_DWINFO ORDER BY ID LIMIT 10000"),
                            {}});
    grid.reload();
    // A short grid would export faster and make the time look better than it is.
    if (grid.rowCount() < 10000) {
        state.SkipWithError("rows missing");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state)
        if (!WriteGridXlsx(&grid, path)) state.SkipWithError("not written");
    state.counters["rows"] = grid.rowCount();
}
// One iteration per repetition makes each of the ten samples a single export into a new folder.
BENCHMARK(BM_ExportGrid10000)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace
