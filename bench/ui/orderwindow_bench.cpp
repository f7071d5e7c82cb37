// The sales order window on an order of 1,000 lines (goods from a catalogue of 100,000): opening
// the stored order, changing one cell (with the line's recompute and the footer sums), a line
// appended at the end (goods typed into the new last line), and saving the changed order,
// offscreen. On SQLite, or on a fresh database of the PostgreSQL server QMX_BENCH_PG names
// (names end in /sqlite or /postgres). "statements": what the connection sent per run.
#include "app/kh_yhyinfo.h"
#include "benchdata.h"
#include "platform/tdm.h"
#include "sales/frm_xsdd.h"
#include "sales/orders.h"
#include <QApplication>
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {

constexpr int kLines = 1000;

bool postgres() { return !qEnvironmentVariableIsEmpty("QMX_BENCH_PG"); }

struct OrderCompany : bench::Company {
    int order = 0;
    OrderCompany() : bench::Company(QStringLiteral("orderwindow.db"), postgres()) {
        Tdm& db = app->db();
        bench::fillGoods(db);
        bench::fillUnits(db);
        auto admin = std::make_unique<Tkh_yhyinfo>(db);
        admin->Load(db.scalar(QStringLiteral("SELECT autoid FROM kh_yhyinfo WHERE kh_no = '00'")).toInt());
        setGCzy(std::move(admin));
        db.exec(QStringLiteral("UPDATE SYS_XTCS SET value1 = 0 WHERE ID = 7")); // no box after a save
        app->reloadParams();
        OrderBuffer b = NewOrder(db, TXS_DD::sales);
        TXS_DD& h = *b.header;
        h.DWID = db.scalar(QStringLiteral("SELECT min(ID) FROM JC_DWINFO WHERE dw_lx = 'K' AND dw_sfxj <> '*'")).toInt();
        h.DJRQ = QDate::currentDate();
        h.jhrq = QDate::currentDate();
        h.bbfh = QStringLiteral("RMB");
        h.DJBH = QStringLiteral("XSDD-BENCH");
        QSqlQuery goods = db.query(QStringLiteral("SELECT ID FROM JC_WPINFO WHERE WP_NO LIKE 'W%' ORDER BY ID LIMIT ?"), {kLines});
        while (goods.next()) {
            TXS_DDSUB& l = b.addLine();
            l.SUB_WPID = goods.value(0).toInt();
            l.SUB_DDSL = Decimal(3);
            l.SUB_WPDJ = Decimal(12);
            l.SUB_DDJE = Decimal(36);
            l.sub_zqdj = Decimal(12);
            l.sub_zkl = Decimal(1);
        }
        goods.finish();
        order = SaveOrder(currentSession(), b);
        // Statistics as the server's autovacuum (or a file in use) would have them.
        db.exec(QStringLiteral("ANALYZE"));
    }
    ~OrderCompany() { setGCzy(nullptr); }
};

OrderCompany& company() {
    static OrderCompany c;
    return c;
}

double p90(const std::vector<double>& v) { return bench::percentile(v, 0.9); }

// Statements the connection sent per run, from the count before the first.
class Statements {
public:
    Statements() : m_before(company().app->db().traffic().statements) {}
    void report(benchmark::State& state) const {
        state.counters["statements"] = benchmark::Counter(
            double(company().app->db().traffic().statements - m_before), benchmark::Counter::kAvgIterations);
    }

private:
    qint64 m_before;
};

// The window on the stored order, shown and painted once.
Tfrm_xsdd& openWindow() {
    static Tfrm_xsdd* w = [] {
        const int order = company().order;
        auto* x = new Tfrm_xsdd;
        x->openStored(order);
        x->show();
        QApplication::processEvents();
        return x;
    }();
    return *w;
}

} // namespace

static void BM_OrderWindowOpen1000(benchmark::State& state) {
    const int order = company().order;
    const Statements sent;
    for (auto _ : state) {
        Tfrm_xsdd w;
        w.openStored(order);
        w.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(&w);
    }
    sent.report(state);
}

static void BM_OrderWindowCellEdit(benchmark::State& state) {
    Tfrm_xsdd& w = openWindow();
    static int n = 0;
    const Statements sent;
    for (auto _ : state) {
        w.lines()->setValue(500, QStringLiteral("SUB_DDSL"), QString::number(1 + (++n % 50)));
        QApplication::processEvents();
    }
    sent.report(state);
}

static void BM_OrderWindowAppendLine(benchmark::State& state) {
    Tfrm_xsdd& w = openWindow();
    static int n = 0;
    const Statements sent;
    for (auto _ : state) {
        emit w.grid()->appendLine();
        const int last = w.lines()->rowCount() - 1;
        w.lines()->setValue(last, QStringLiteral("wp_no"), QStringLiteral("W%1").arg(2000 + ++n, 6, 10, QChar(u'0')));
        QApplication::processEvents();
    }
    sent.report(state);
}

static void BM_OrderWindowSave1000(benchmark::State& state) {
    const int order = company().order;
    static int n = 0;
    qint64 sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Tfrm_xsdd w;
        w.openStored(order);
        w.lines()->setValue(10, QStringLiteral("SUB_DDSL"), QString::number(1 + (++n % 50)));
        const qint64 before = company().app->db().traffic().statements;
        state.ResumeTiming();
        w.save(false);
        state.PauseTiming();
        sent += company().app->db().traffic().statements - before;
        state.ResumeTiming();
    }
    state.counters["statements"] = benchmark::Counter(double(sent), benchmark::Counter::kAvgIterations);
}

// Registered under the backend's name, with the median and the 90th percentile of 30 runs.
[[maybe_unused]] const bool g_registered = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> measures[] = {
        {"BM_OrderWindowOpen1000", BM_OrderWindowOpen1000},
        {"BM_OrderWindowCellEdit", BM_OrderWindowCellEdit},
        {"BM_OrderWindowAppendLine", BM_OrderWindowAppendLine},
        {"BM_OrderWindowSave1000", BM_OrderWindowSave1000},
    };
    for (const auto& [name, fn] : measures)
        benchmark::RegisterBenchmark((std::string(name) + (postgres() ? "/postgres" : "/sqlite")).c_str(), fn)
            ->Iterations(1)
            ->Repetitions(30)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("p90", p90);
    return true;
}();
