// Record save and number drawing on an embedded database: the per-row cost of saving documents.
#include "app/numbering.h"
#include "masterdata/jc_ckinfo.h"
#include "platform/migrations.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {
// The database lives under the current folder (not /tmp, often a memory file system where
// syncing to disk costs nothing).
struct BenchDb {
    QTemporaryDir dir{QDir::current().filePath("qmx-bench-XXXXXX")};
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

// One small committed write under SQLite's synchronous modes: 1 NORMAL, 2 FULL (the program's).
static void BM_CommitSynchronous(benchmark::State& state) {
    BenchDb b;
    b.db->exec(QStringLiteral("PRAGMA synchronous=%1").arg(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        Transaction tx(*b.db);
        b.db->exec("UPDATE JC_CKINFO SET CK_MC = ? WHERE ID = 1", {QString::number(++n)});
        TJC_CKINFO w(*b.db);
        w.CreateNew();
        w.CK_NO = QString::number(n);
        w.CK_MC = QStringLiteral("仓库");
        w.Save();
        tx.commit();
    }
}
BENCHMARK(BM_CommitSynchronous)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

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
