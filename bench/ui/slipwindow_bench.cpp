// Opening a stored 200-line sales slip in its window (goal: under 100 ms): the slip loaded with
// its goods captions, stock and the customer's details and balance, the window shown, offscreen.
#include "app/kh_yhyinfo.h"
#include "benchdata.h"
#include "platform/transaction.h"
#include "sales/frm_xsdgl.h"
#include "stock/stockdocument.h"
#include <QApplication>
#include <benchmark/benchmark.h>

using namespace qmx;

namespace {

// Times opening, showing and painting one stored slip. The constructor installs the user record
// with setGCzy, commits the warehouse, customer and 200 goods, then saves a slip whose lines refer
// to them by key, and keeps that slip's key. Each timed iteration builds a new window on this same
// slip. The destructor clears the user record while the base class, and with it the database,
// still exists.
struct SlipCompany : bench::Company {
    int slip = 0;
    SlipCompany() : bench::Company(QStringLiteral("slip.db")) {
        Tdm& db = app->db();
        auto admin = std::make_unique<Tkh_yhyinfo>(db);
        admin->Load(db.scalar(QStringLiteral("SELECT autoid FROM kh_yhyinfo WHERE kh_no = '00'")).toInt());
        setGCzy(std::move(admin));
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO JC_CKINFO (ID, CK_NO, CK_MC) VALUES (1, '01', '总仓')"));
        db.exec(QStringLiteral("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc, dw_lx, dw_lxr, dw_khdz) "
                               "VALUES (1, 'K001', '开单客户', 'K', '王经理', '文一路8号')"));
        for (int g = 1; g <= 200; ++g)
            db.exec(QStringLiteral("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_JLDW, WP_LSJG, WP_SJBM, WP_CCBM, WP_CS) "
                                   "VALUES (?, ?, ?, '个', 12, '00000', ?, 1)"),
                    {g, QStringLiteral("S%1").arg(g, 4, 10, QChar(u'0')), QStringLiteral("开单物品%1").arg(g),
                     QStringLiteral("%1").arg(g, 5, 10, QChar(u'0'))});
        tx.commit();
        StockBuffer d = NewStockDocument(db, docTypeCode(DocType::SalesSlip));
        d.header->DWID = 1;
        d.header->DJRQ = QDate(2026, 3, 1);
        d.header->djbh = QStringLiteral("XSD-BENCH");
        d.header->ckid = 1;
        for (int g = 1; g <= 200; ++g) {
            Tdbjlsub& l = d.addLine();
            l.sub_wpid = g;
            l.sub_wpsl = Decimal(2);
            l.sub_wpdj = Decimal(12);
            // The amount is filled in by hand and must match the line: 2 × 12 = 24.
            l.sub_wpje = Decimal(24);
        }
        slip = SaveStockDocument(app->session(), d, false);
    }
    ~SlipCompany() { setGCzy(nullptr); }
};

void BM_OpenSlip200(benchmark::State& state) {
    // Built on the first call and before the timed loop, so filling the database is not measured
    // and repetitions share it.
    static SlipCompany c;
    for (auto _ : state) {
        Tfrm_xsdgl w;
        // Without this check a refused or partly loaded slip would be reported as a fast opening.
        if (!w.openStored(c.slip) || w.lines()->rowCount() < 200) {
            state.SkipWithError("slip not shown");
            return;
        }
        w.show();
        // Handles the pending events, so that painting falls inside the measured time.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenSlip200)->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace
