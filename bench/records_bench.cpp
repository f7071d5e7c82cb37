// Record save and number drawing on an embedded database: the per-row cost of saving documents.
#include "app/numbering.h"
#include "masterdata/jc_ckinfo.h"
#include "platform/migrations.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {
struct BenchDb {
    QTemporaryDir dir;
    std::unique_ptr<Tdm> db;
    BenchDb() {
        DbConfig c;
        c.file = dir.filePath("bench.db");
        db = std::make_unique<Tdm>(c, "bench");
        migrate(*db);
    }
};
} // namespace

static void BM_SaveWarehouse(benchmark::State& state) {
    BenchDb b;
    int n = 0;
    for (auto _ : state) {
        Transaction tx(*b.db);
        TJC_CKINFO w(*b.db);
        w.CreateNew();
        w.CK_NO = QString::number(++n);
        w.CK_MC = QStringLiteral("仓库") + QString::number(n);
        w.Save();
        tx.commit();
    }
}
BENCHMARK(BM_SaveWarehouse);

static void BM_NextNumber(benchmark::State& state) {
    BenchDb b;
    const QDate day(2024, 3, 5);
    for (auto _ : state) benchmark::DoNotOptimize(NextNumber(*b.db, 3, "xsdd", day));
}
BENCHMARK(BM_NextNumber);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
