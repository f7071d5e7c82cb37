// The customer price window over a customer with 5,000 priced goods (among 200 customers with
// 100 rows each): opening the window and showing that customer's price list, offscreen.
#include "app/kh_yhyinfo.h"
#include "benchdata.h"
#include "framework/datagrid.h"
#include "platform/transaction.h"
#include "sales/frm_khwpzl.h"
#include <QApplication>
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {

constexpr int kGoods = 5000;
constexpr int kCustomers = 200;

struct PricesCompany : bench::Company {
    PricesCompany() : bench::Company(QStringLiteral("prices.db")) {
        Tdm& db = app->db();
        Transaction tx(db);
        for (int g = 1; g <= kGoods; ++g)
            db.exec(QStringLiteral("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_XH, WP_GG, WP_JLDW, WP_LSJG) VALUES (?, ?, ?, '', '', '个', ?)"),
                    {g, QStringLiteral("W%1").arg(g, 6, 10, QChar(u'0')), QStringLiteral("商品%1").arg(g), 10 + g % 90});
        for (int c = 1; c <= kCustomers; ++c)
            db.exec(QStringLiteral("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc, dw_lx) VALUES (?, ?, ?, 'K')"),
                    {c, QStringLiteral("K%1").arg(c, 4, 10, QChar(u'0')), QStringLiteral("客户%1").arg(c)});
        int id = 0;
        // Customer 1 has a price for every goods item; the others a hundred each.
        for (int g = 1; g <= kGoods; ++g)
            db.exec(QStringLiteral("INSERT INTO JC_KHWPZL (id, dwid, wpid, khlb, djrq, zkl, bz) VALUES (?, 1, ?, 'K', '2025-06-01', 0.9, '')"),
                    {++id, g});
        for (int c = 2; c <= kCustomers; ++c)
            for (int n = 0; n < 100; ++n)
                db.exec(QStringLiteral("INSERT INTO JC_KHWPZL (id, dwid, wpid, khlb, djrq, zkl) VALUES (?, ?, ?, 'K', '2025-06-01', 0.95)"),
                        {++id, c, 1 + (c * 37 + n) % kGoods});
        tx.commit();
        auto admin = std::make_unique<Tkh_yhyinfo>(db);
        admin->Load(db.scalar(QStringLiteral("SELECT autoid FROM kh_yhyinfo WHERE kh_no = '00'")).toInt());
        setGCzy(std::move(admin));
    }
    ~PricesCompany() { setGCzy(nullptr); }
};

PricesCompany& company() {
    static PricesCompany c;
    return c;
}

double p90(const std::vector<double>& v) { return bench::percentile(v, 0.9); }

} // namespace

// The menu opens the window; the clerk double-clicks the first customer; the list paints.
static void BM_CustomerPriceListOpen(benchmark::State& state) {
    company();
    long long rows = 0;
    for (auto _ : state) {
        Tfrm_khwpzl w;
        w.show();
        w.unitGrid()->setCurrentRow(0);
        w.showCurrentUnit();
        QApplication::processEvents();
        rows += w.grid()->rowCount();
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CustomerPriceListOpen)->Iterations(1)->Repetitions(40)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->ComputeStatistics("p90", p90);
