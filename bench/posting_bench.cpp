// Posting with years of history: a company of 1,000 goods and one warehouse whose posted stock
// lines (about 60 % receipts, 40 % issues, random goods and dates over two years, fixed seed) are
// 10k, 100k or 1M. Measured, each as its own durable commit where it writes:
//   a_issue10   save + post + commit of a 10-line other issue (10 different goods)
//   b_receipt1  a 1-line other receipt posted under moving-average costing
//   c_stock1    stock on hand of one goods
//   d_stockAll  stock on hand of all 1,000 goods in one query
// Names: posting/<sqlite|postgres>/<history lines>/<measure>; pick them with --benchmark_filter
// (the 1M companies take minutes to fill). At the end a table gives median, p90 and the ratio of
// the largest history to the smallest for each measure.
//
// SQLite runs as the program opens it (synchronous=FULL), in a file under the current folder.
// PostgreSQL runs when QMX_BENCH_PG=postgresql://host:port/postgres?user=... names a server, in a
// database created and dropped by the run; the server must run with fsync and
// synchronous_commit on (the default), as the program's commits rely on them: the run refuses a
// server where either is off.
// --keep PATH (or QMX_BENCH_KEEP=PATH) keeps each SQLite file, as PATH with "-<lines>" added before
// its suffix.
#include "benchdata.h"
#include "app/kortool.h"
#include "masterdata/jc_ckinfo.h"
#include "platform/errors.h"
#include "platform/transaction.h"
#include "stock/stockcost.h"
#include "stock/stockdocument.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

using namespace qmx;

namespace {

constexpr int kGoods = 1000;
const QDate kFirstDay(2024, 1, 1);
constexpr int kDays = 731;             // two years of history
const QDate kPostDay(2026, 1, 5);      // the benchmark's documents come after the history
constexpr int kRowsPerInsert = 200;
const int kSizes[] = {10'000, 100'000, 1'000'000};

QString keepPath() {
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) return args[i + 1];
        if (args[i].startsWith(QLatin1String("--keep="))) return args[i].mid(7);
    }
    return qEnvironmentVariable("QMX_BENCH_KEEP");
}

// Rows of a multi-row INSERT, sent every kRowsPerInsert rows.
class BulkInsert {
public:
    BulkInsert(Tdm& db, QString head, int columns) : m_db(db), m_head(std::move(head)) {
        QStringList marks;
        for (int i = 0; i < columns; ++i) marks << QStringLiteral("?");
        m_row = u'(' + marks.join(u',') + u')';
    }
    ~BulkInsert() = default;
    void add(const QVariantList& values) {
        m_rows << m_row;
        m_params << values;
        if (m_rows.size() == kRowsPerInsert) flush();
    }
    void flush() {
        if (m_rows.isEmpty()) return;
        m_db.exec(m_head + m_rows.join(u','), m_params);
        m_rows.clear();
        m_params.clear();
    }

private:
    Tdm& m_db;
    QString m_head, m_row;
    QStringList m_rows;
    QVariantList m_params;
};

// The company: goods, warehouse and posted history, on one backend.
class StockCompany {
public:
    StockCompany(bool postgres, int lines) : m_lines(lines) {
        DbConfig c;
        if (postgres) {
            m_admin = DbConfig::fromArgument(qEnvironmentVariable("QMX_BENCH_PG"), QString());
            m_pgName = QStringLiteral("qmx_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(lines);
            {
                Tdm a(m_admin, "qmx_bench_admin");
                if (a.scalar(QStringLiteral("SELECT current_setting('fsync')")).toString() != QLatin1String("on") ||
                    a.scalar(QStringLiteral("SELECT current_setting('synchronous_commit')")).toString() != QLatin1String("on"))
                    throw Error(QStringLiteral("the PostgreSQL server must run with fsync and synchronous_commit on"));
                a.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
                a.exec(QStringLiteral("CREATE DATABASE %1").arg(m_pgName));
            }
            c = m_admin;
            c.name = m_pgName;
        } else {
            const QString keep = keepPath();
            if (!keep.isEmpty()) {
                const QFileInfo f(keep);
                c.file = f.absoluteDir().filePath(f.completeBaseName() + QStringLiteral("-%1").arg(lines) +
                                                  (f.suffix().isEmpty() ? QString() : u'.' + f.suffix()));
                for (const char* extra : {"", "-wal", "-shm", "-journal"}) QFile::remove(c.file + QLatin1String(extra));
            } else {
                // Under the current folder, not /tmp (often a memory file system where syncing costs nothing).
                m_dir = std::make_unique<QTemporaryDir>(QDir::current().filePath("qmx-bench-XXXXXX"));
                c.file = m_dir->filePath(QStringLiteral("posting.db"));
            }
            m_kept = keep.isEmpty() ? QString() : c.file;
        }
        m_app = std::make_unique<AppSession>(c);
        fill();
    }
    ~StockCompany() {
        m_app.reset();
        if (!m_pgName.isEmpty()) {
            try {
                Tdm a(m_admin, "qmx_bench_admin");
                a.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
            } catch (const Error&) {
            }
        }
        if (!m_kept.isEmpty()) std::printf("kept %s\n", qPrintable(m_kept));
    }

    Session session() const { return m_app->session(); }
    Tdm& db() const { return m_app->db(); }
    int warehouse() const { return m_wh; }
    int randomGoods() { return 1 + int(m_rng.bounded(kGoods)); }
    // n different goods that can each give one unit.
    QList<int> goodsInStock(int n) {
        QList<int> out;
        while (out.size() < n) {
            const int g = randomGoods();
            if (m_stock[g] >= Decimal(1) && !out.contains(g)) out << g;
        }
        return out;
    }
    void moved(int goods, const Decimal& qty) { m_stock[goods] += qty; }
    QString nextNumber() { return QStringLiteral("B%1").arg(++m_docs, 7, 10, QChar(u'0')); }
    Decimal randomPrice() { return Decimal::fromRaw(10000 + 100 * qint64(m_rng.bounded(4900))); } // 1.00 .. 49.99

private:
    struct Doc {
        QDate day;
        int sign = 0;
        int lines = 0;
    };

    // Goods and warehouse by plain inserts, the history as posted documents written directly
    // (multi-row inserts in one transaction, costs computed here by moving average in posting
    // order), then the kept balance rebuilt from the lines and the statistics refreshed.
    void fill() {
        Tdm& db = this->db();
        Transaction tx(db);
        TJC_CKINFO w(db);
        w.CreateNew();
        w.CK_NO = QStringLiteral("01");
        w.CK_MC = QStringLiteral("总仓");
        w.Save();
        m_wh = w.ID.get();
        {
            BulkInsert goods(db, QStringLiteral("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_JLDW, WP_SJBM, WP_CCBM, "
                                                "WP_CS, WP_SFXJ) VALUES "), 8);
            goods.add({kGoods + 1, "C001", "大类", "个", "00000", "00001", 1, "*"});
            for (int g = 1; g <= kGoods; ++g)
                goods.add({g, QStringLiteral("W%1").arg(g, 4, 10, QChar(u'0')),
                           bench::kGoodsWords[g % bench::kGoodsWords.size()] + u' ' + QString::number(g), "个", "00001",
                           QStringLiteral("00001%1").arg(g, 5, 10, QChar(u'0')), 2, ""});
            goods.flush();
        }
        // The documents: 1 to 10 lines, 60 % receipts, on random days; posted in day order,
        // receipts of a day before its issues (as their sequence numbers order them).
        std::vector<Doc> docs;
        for (int planned = 0; planned < m_lines;) {
            Doc d{kFirstDay.addDays(m_rng.bounded(kDays)), m_rng.bounded(100) < 60 ? 1 : -1,
                  std::min(1 + int(m_rng.bounded(10)), m_lines - planned)};
            planned += d.lines;
            docs.push_back(d);
        }
        std::stable_sort(docs.begin(), docs.end(), [](const Doc& a, const Doc& b) {
            return a.day != b.day ? a.day < b.day : a.sign > b.sign;
        });
        std::vector<Decimal> value(kGoods + 1);
        m_stock.assign(kGoods + 1, Decimal());
        BulkInsert heads(db, QStringLiteral("INSERT INTO dbjl (ID, DJLX, DJRQ, sh, djbh, ckid, zdr, shrq, jsje, zhje, "
                                            "xszkl, yczkl) VALUES "), 12);
        BulkInsert rows(db, QStringLiteral("INSERT INTO dbjlsub (sub_id, sub_wpid, sub_wpsl, sub_wpdj, sub_wpje, sub_cbj, "
                                           "sub_fg, sub_ckid, sub_djrq, sub_djlx, sub_sh, sub_shrq, sub_djbh, sub_xh, "
                                           "sub_blxh) VALUES "), 15);
        QDate day;
        qint64 nextSeq[2] = {0, 0};
        int id = 0;
        for (const Doc& d : docs) {
            if (d.day != day) {
                day = d.day;
                const qint64 base = day.year() * 10000LL + day.month() * 100 + day.day();
                nextSeq[0] = base * 10'000'000 + 1'000'001; // receipts
                nextSeq[1] = base * 10'000'000 + 2'000'001; // issues
            }
            ++id;
            const QString number = QStringLiteral("H%1").arg(id, 7, 10, QChar(u'0'));
            const QVariant date = DateParam(d.day);
            Decimal total;
            QList<int> used;
            for (int n = 0; n < d.lines; ++n) {
                int g = 0;
                // An issue takes goods in stock; after a few misses the line is left out.
                for (int tries = 0; tries < 20 && g == 0; ++tries) {
                    const int c = randomGoods();
                    if (!used.contains(c) && (d.sign > 0 || m_stock[c] > Decimal(0))) g = c;
                }
                if (g == 0) continue;
                used << g;
                Decimal qty, cost;
                if (d.sign > 0) {
                    qty = Decimal(1 + int(m_rng.bounded(20)));
                    cost = randomPrice();
                } else {
                    qty = std::min(Decimal(1 + int(m_rng.bounded(10))), m_stock[g]);
                    cost = (value[g] / m_stock[g]).rounded(4);
                }
                const Decimal amount = (qty * cost).rounded(4);
                const Decimal signedQty = d.sign > 0 ? qty : -qty;
                m_stock[g] += signedQty;
                value[g] += signedQty * cost;
                total += amount;
                rows.add({id, g, qty.toSql(), cost.toSql(), amount.toSql(), cost.toSql(), d.sign, m_wh, date,
                          d.sign > 0 ? 13 : 23, 1, date, number, used.size(), nextSeq[d.sign > 0 ? 0 : 1]++});
            }
            heads.add({id, d.sign > 0 ? 13 : 23, date, 1, number, m_wh, "bench", date, total.toSql(), total.toSql(), 1, 1});
        }
        heads.flush();
        rows.flush();
        RebuildStockBalances(db);
        tx.commit();
        if (m_pgName.isEmpty()) {
            db.exec(QStringLiteral("ANALYZE"));
            // The fill's frames copied into the file and the log emptied, as a database is after
            // the program closed it: no measured commit pays for the fill's checkpoint.
            db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).finish();
        } else {
            // Vacuumed as autovacuum would leave it, so index-only scans see the visibility map.
            db.exec(QStringLiteral("VACUUM ANALYZE"));
            // The fill's pages written out now rather than by a checkpoint during the measures
            // (needs a superuser or pg_checkpoint; without it the server's own checkpoint runs).
            try {
                db.exec(QStringLiteral("CHECKPOINT"));
            } catch (const Error&) {
            }
        }
    }

    int m_lines = 0;
    int m_wh = 0;
    int m_docs = 0;
    QRandomGenerator m_rng{20260105};
    std::vector<Decimal> m_stock; // goods key -> stock on hand in the warehouse
    DbConfig m_admin;
    QString m_pgName, m_kept;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppSession> m_app;
};

// One company at a time (the benchmarks of a size run together); freed with the application.
std::unique_ptr<StockCompany> g_company;
std::pair<bool, int> g_companyKey{false, 0};

// Milliseconds of every repetition: backend -> measure -> history lines -> times.
std::map<QString, std::map<QString, std::map<int, std::vector<double>>>> g_times;

void printSummary() {
    if (g_times.empty()) return;
    std::printf("\n%-9s %-11s %10s %10s %10s %10s %10s %10s %9s %9s\n", "backend", "measure", "10k med", "10k p90",
                "100k med", "100k p90", "1M med", "1M p90", "last/1st", "p90 l/1");
    for (const auto& [backend, measures] : g_times)
        for (const auto& [measure, bySize] : measures) {
            std::printf("%-9s %-11s", qPrintable(backend), qPrintable(measure));
            for (int size : kSizes) {
                auto it = bySize.find(size);
                if (it == bySize.end()) std::printf(" %10s %10s", "-", "-");
                else std::printf(" %10.3f %10.3f", bench::percentile(it->second, 0.5), bench::percentile(it->second, 0.9));
            }
            const auto& first = bySize.begin()->second;
            const auto& last = bySize.rbegin()->second;
            std::printf(" %9.2f %9.2f\n", bench::percentile(last, 0.5) / bench::percentile(first, 0.5),
                        bench::percentile(last, 0.9) / bench::percentile(first, 0.9));
        }
    std::printf("(milliseconds; last/1st: largest history run over smallest)\n");
    std::fflush(stdout);
}

// Runs before the application object goes: the company's connection and database go with it.
void finish() {
    g_company.reset();
    printSummary();
}

StockCompany& company(bool postgres, int lines) {
    if (!g_company || g_companyKey != std::pair{postgres, lines}) {
        g_company.reset();
        static bool hooked = false;
        if (!hooked) qAddPostRoutine(finish);
        hooked = true;
        g_company = std::make_unique<StockCompany>(postgres, lines);
        g_companyKey = {postgres, lines};
    }
    return *g_company;
}

using Measure = void (*)(StockCompany&);

void issue10(StockCompany& c) {
    StockDocument d;
    d.DJLX = 23;
    d.DJRQ = kPostDay;
    d.djbh = c.nextNumber();
    d.ckid = c.warehouse();
    const QList<int> goods = c.goodsInStock(10);
    for (int g : goods) {
        StockLine l;
        l.sub_wpid = g;
        l.sub_wpsl = Decimal(1);
        l.sub_wpdj = Decimal(1);
        l.sub_wpje = Decimal(1);
        d.lines << l;
    }
    SaveStockDocument(c.session(), d, true);
    for (int g : goods) c.moved(g, Decimal(-1));
}

void receipt1(StockCompany& c) {
    StockDocument d;
    d.DJLX = 13;
    d.DJRQ = kPostDay;
    d.djbh = c.nextNumber();
    d.ckid = c.warehouse();
    StockLine l;
    l.sub_wpid = c.randomGoods();
    l.sub_wpsl = Decimal(5);
    l.sub_wpdj = c.randomPrice();
    l.sub_wpje = l.sub_wpsl * l.sub_wpdj;
    d.lines << l;
    SaveStockDocument(c.session(), d, true);
    c.moved(l.sub_wpid, l.sub_wpsl);
}

void stock1(StockCompany& c) { benchmark::DoNotOptimize(StockOnHand(c.db(), c.warehouse(), c.randomGoods())); }

void stockAll(StockCompany& c) {
    const QHash<int, Decimal> all = StockByGoods(c.db(), c.warehouse());
    if (all.size() < kGoods / 2) throw Error(QStringLiteral("stock of %1 goods only").arg(all.size()));
}

void run(benchmark::State& state, bool postgres, int lines, const QString& name, Measure m) {
    try {
        StockCompany& c = company(postgres, lines);
        auto& times = g_times[postgres ? "postgres" : "sqlite"][name][lines];
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            m(c);
            const std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
            state.SetIterationTime(dt.count());
            times.push_back(dt.count() * 1000.0);
        }
    } catch (const Error& e) {
        state.SkipWithError(e.message().toStdString().c_str());
    }
}

bool registerAll() {
    const struct {
        const char* name;
        Measure m;
        int repetitions;
    } measures[] = {{"a_issue10", issue10, 40}, {"b_receipt1", receipt1, 40}, {"c_stock1", stock1, 100}, {"d_stockAll", stockAll, 40}};
    for (bool postgres : {false, true}) {
        if (postgres && qEnvironmentVariableIsEmpty("QMX_BENCH_PG")) continue;
        for (int lines : kSizes)
            for (const auto& m : measures) {
                const std::string name = std::string("posting/") + (postgres ? "postgres/" : "sqlite/") +
                                         std::to_string(lines) + '/' + m.name;
                const QString measure = QString::fromLatin1(m.name);
                const Measure fn = m.m;
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { run(s, postgres, lines, measure, fn); })
                    ->Iterations(1)
                    ->Repetitions(m.repetitions)
                    ->ReportAggregatesOnly(true)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->ComputeStatistics("p90", [](const std::vector<double>& v) { return bench::percentile(v, 0.9); });
            }
    }
    return true;
}

[[maybe_unused]] const bool g_registered = registerAll();

} // namespace
