// Goods search over a catalogue of 100,000 goods in three levels of categories: the typed search
// of every document grid and picker, by part of a name and by the start of a number.
#include "app/startup.h"
#include "platform/transaction.h"
#include "stock/goods.h"
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {

const QStringList kWords{"螺栓", "螺母", "垫片", "轴承", "齿轮", "弹簧", "链条", "皮带", "阀门", "管件",
                         "法兰", "电机", "开关", "插座", "电缆", "灯具", "油漆", "胶水", "手套", "刀具"};
constexpr int kBranches = 10;        // categories per level, three levels: 1,110 categories
constexpr int kGoodsPerLeaf = 100;   // 1,000 leaf categories: 100,000 goods

// The catalogue, built once per run in a database under the current folder.
struct Catalogue {
    QTemporaryDir dir{QDir::current().filePath("qmx-bench-XXXXXX")};
    std::unique_ptr<AppSession> app;

    Catalogue() {
        DbConfig c;
        c.file = dir.filePath("goods.db");
        app = std::make_unique<AppSession>(c);
        Tdm& db = app->db();
        Transaction tx(db);
        int id = 0;
        QStringList rows;
        QVariantList params;
        auto row = [&](const QString& no, const QString& name, const QString& parent, const QString& code,
                       const QString& flag, const QString& model, const QString& gg, const QString& zjm) {
            rows << QStringLiteral("(?, ?, ?, '个', ?, ?, ?, ?, ?, ?, ?)");
            params << ++id << no << name << parent << code << static_cast<int>(code.size() / 5) << flag << model
                   << gg << zjm;
            if (rows.size() == 200) flush(db, rows, params);
        };
        auto pad = [](int n) { return QString::number(n).rightJustified(5, u'0'); };
        int goods = 0;
        for (int a = 1; a <= kBranches; ++a) {
            const QString ca = pad(a);
            row("C" + ca, "大类" + ca, "00000", ca, "*", "", "", "");
            for (int b = 1; b <= kBranches; ++b) {
                const QString cb = ca + pad(b);
                row("C" + cb, "中类" + cb, ca, cb, "*", "", "", "");
                for (int c = 1; c <= kBranches; ++c) {
                    const QString cc = cb + pad(c);
                    row("C" + cc, "小类" + cc, cb, cc, "*", "", "", "");
                    for (int g = 1; g <= kGoodsPerLeaf; ++g) {
                        ++goods;
                        row(QStringLiteral("W%1").arg(goods, 6, 10, QChar(u'0')),
                            kWords[goods % kWords.size()] + u' ' + QString::number(goods), cc, cc + pad(g), "",
                            QStringLiteral("M%1").arg(goods % 50), QStringLiteral("%1mm").arg(goods % 200),
                            QStringLiteral("ZJ%1").arg(goods % 1000));
                    }
                }
            }
        }
        flush(db, rows, params);
        tx.commit();
        db.exec(QStringLiteral("ANALYZE"));
    }

    static void flush(Tdm& db, QStringList& rows, QVariantList& params) {
        if (rows.isEmpty()) return;
        db.exec(QStringLiteral("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_JLDW, WP_SJBM, WP_CCBM, WP_CS, WP_SFXJ, "
                               "WP_XH, WP_GG, wp_zjm) VALUES ") + rows.join(u','),
                params);
        rows.clear();
        params.clear();
    }
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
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
    runSearch(state, [](int n) { return kWords[n % kWords.size()] + u' ' + QString::number(100 + (n * 37) % 900); });
}
// The start of a goods number ("W0123"): the hundred goods numbered W012300..W012399.
static void BM_GoodsSearchByNumberPrefix(benchmark::State& state) {
    runSearch(state, [](int n) { return QStringLiteral("W%1").arg((n * 37) % 1000, 4, 10, QChar(u'0')); });
}

// Two characters ("轴承", "M4"): below the trigram index, every row is tested.
static void BM_GoodsSearchTwoCharacters(benchmark::State& state) {
    runSearch(state, [](int n) { return n % 2 ? kWords[n % kWords.size()] : QStringLiteral("M%1").arg(n % 10); });
}

#define QMX_GOODS_SEARCH(BM)                                                                              \
    BENCHMARK(BM)->Iterations(1)->Repetitions(40)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond) \
        ->ComputeStatistics("p90", [](const std::vector<double>& v) { return percentile(v, 0.9); })
QMX_GOODS_SEARCH(BM_GoodsSearchByNamePart);
QMX_GOODS_SEARCH(BM_GoodsSearchByNumberPrefix);
QMX_GOODS_SEARCH(BM_GoodsSearchTwoCharacters);
