// Several workstations on one database: the last units of a goods item issued from two at once,
// one document audited from two at once, sequence numbers drawn from two at once, and a date
// closed from two at once or while one of its documents is being audited.
#include "platform/transaction.h"
#include "stock/dayend.h"
#include "stock/dbjlsub.h"
#include "stock/jz_rjz.h"
#include "workstation_support.h"
#include <atomic>
#include <chrono>
#include <thread>
#include "stock/openingstock.h"
#include "stock/stocktake.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;
using test::Workstation;

class WorkstationTest : public test::TwoWorkstations {
protected:
    void resaveWhileAnotherSaves(const QDate& storedOn);
};

TEST_F(WorkstationTest, TheLastUnitsAreIssuedOnce) {
    receive(g, "10", "2", wh);
    const int a = save(doc(23, QDate(2026, 3, 2), {line(g, "8", "1", wh)}));
    // Another date: the two postings share no sequence counter, only the goods.
    const int b = save(doc(23, QDate(2026, 3, 3), {line(g, "8", "1", wh)}));
    const auto [e1, e2] = overlap([&](const Session& s) { AuditStockDocument(s, a); },
                                  [&](const Session& s) { AuditStockDocument(s, b); });
    EXPECT_EQ(e1, "");
    EXPECT_EQ(e2, err(Tdbjlsub::negativeStockText()));
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("2"));
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {b}).toInt(), 0);

    // Save-and-post of a new document from the second workstation waits the same way.
    const int c = save(doc(23, QDate(2026, 3, 2), {line(g, "2", "1", wh)}));
    const auto [f1, f2] = overlap(
        [&](const Session& s) { AuditStockDocument(s, c); },
        [&](const Session& s) { SaveStockDocument(s, doc(23, QDate(2026, 3, 4), {line(g, "1", "1", wh)}), true); });
    EXPECT_EQ(f1, "");
    EXPECT_EQ(f2, err(Tdbjlsub::negativeStockText()));
    EXPECT_EQ(StockOnHand(db(), wh, g), Decimal(0));
}

// Stocktake and opening stock from two workstations at once: one stocktake per date, one
// adjustment per warehouse, one opening header per warehouse.
TEST_F(WorkstationTest, StocktakeAndOpeningStockAreWrittenOnce) {
    const QDate d(2026, 3, 5);
    const auto [g1, g2] = overlap([&](const Session& s) { GenerateStocktake(s, d); },
                                  [&](const Session& s) { GenerateStocktake(s, d); });
    EXPECT_EQ(g1 + g2, "");
    EXPECT_EQ(value("SELECT count(*) FROM CK_PDDA WHERE djrq = ?", {DateParam(d)}).toInt(), 2); // two warehouses, one goods

    db().exec("UPDATE CK_PDDA SET pdsl = 3, cl = 3 WHERE ckid = ?", {wh});
    const auto [a1, a2] = overlap([&](const Session& s) { AdjustStocktake(s, d, wh); },
                                  [&](const Session& s) { AdjustStocktake(s, d, wh); });
    EXPECT_EQ(a1, "");
    EXPECT_EQ(a2, err(stocktake_text::alreadyAdjusted));
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX = 62").toInt(), 1);

    const int other = goods("G2");
    const auto [o1, o2] = overlap([&](const Session& s) { SaveOpeningStock(s, wh2, g, dec("1"), dec("1")); },
                                  [&](const Session& s) { SaveOpeningStock(s, wh2, other, dec("2"), dec("1")); });
    EXPECT_EQ(o1 + o2, "");
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX = 0").toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM dbjlsub WHERE sub_djlx = 0").toInt(), 2);
}

TEST_F(WorkstationTest, ADocumentIsAuditedOnceAndCancelledOnce) {
    const int customer = unit("K1");
    receive(g, "10", "2", wh);
    const int id = save(doc(21, QDate(2026, 3, 2), {line(g, "1", "5", wh), line(g, "2", "5", wh)}, customer));
    const auto [e1, e2] = overlap([&](const Session& s) { AuditStockDocument(s, id); },
                                  [&](const Session& s) { AuditStockDocument(s, id); });
    EXPECT_EQ(e1, "");
    EXPECT_EQ(e2, err(stock_text::alreadyAudited));
    EXPECT_EQ(value("SELECT count(*) FROM CW_JCJL WHERE fid = ?", {id}).toInt(), 2);
    EXPECT_EQ(value("SELECT count(*) FROM ZW_ZWJL WHERE DJID = ?", {id}).toInt(), 1);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("7"));

    const auto [c1, c2] = overlap([&](const Session& s) { CancelAuditStockDocument(s, id); },
                                  [&](const Session& s) { CancelAuditStockDocument(s, id); });
    EXPECT_EQ(c1, "");
    EXPECT_EQ(c2, err(stock_text::notAudited));
    EXPECT_EQ(count("CW_JCJL") + count("ZW_ZWJL"), 0);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("10"));
}

TEST_F(WorkstationTest, SequenceNumbersNeverCollide) {
    const int customer = unit("K1");
    receive(g, "1000", "2", wh);
    constexpr int kEach = 8;
    std::atomic<int> failures{0};
    auto work = [&](int n) {
        try {
            Workstation w(openSecond());
            for (int i = 0; i < kEach; ++i) {
                StockBuffer d = doc(21, QDate(2026, 3, 9), {line(g, "1", "5", wh), line(g, "1", "6", wh)}, customer);
                d.header->djbh = QString("W%1-%2").arg(n).arg(i);
                SaveStockDocument(w.session(), d, true);
            }
        } catch (const std::exception& e) {
            ++failures;
            ADD_FAILURE() << e.what();
        }
    };
    std::thread a([&] { work(1); }), b([&] { work(2); });
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    const int lines = 2 * kEach * 2;
    EXPECT_EQ(value("SELECT count(DISTINCT sub_blxh) FROM dbjlsub WHERE sub_fg = -1").toInt(), lines);
    EXPECT_EQ(value("SELECT count(DISTINCT lsh) FROM CW_JCJL").toInt(), lines);
    EXPECT_EQ(value("SELECT max(lsh) FROM CW_JCJL").toLongLong(), 2026030900000LL + lines);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("1000") - Decimal(lines));
}

// A stored slip of order 1, dated `storedOn`, is re-saved on 2026-03-09 by one workstation while
// another saves slips of orders 2 and 1 on that date in one transaction: the two must wait for each
// other, not deadlock, and order 1 must count both.
void WorkstationTest::resaveWhileAnotherSaves(const QDate& storedOn) {
    const int customer = unit("K1");
    receive(g, "100", "2", wh);
    const QDate d(2026, 3, 9);
    auto addOrder = [&](int id) {
        db().exec("INSERT INTO XS_DD (ID, DWID, djlx, shzt) VALUES (?, ?, 1, 1)", {id, customer});
        db().exec("INSERT INTO XS_DDSUB (SUB_FID, SUB_WPID, SUB_DDSL) VALUES (?, ?, 10)", {id, g});
        return value("SELECT max(AUTOID) FROM XS_DDSUB").toInt();
    };
    const int o = addOrder(1), p = addOrder(2);
    auto slip = [&](int order, int orderLine, const char* qty) {
        Owned<Tdbjlsub> l = line(g, qty, "9", wh);
        l->sub_ddid = order;
        l->sub_ddsubid = orderLine;
        return doc(21, d, {l}, customer);
    };
    StockBuffer first = slip(1, o, "4");
    first.header->DJRQ = storedOn;
    const int stored = save(first);
    StockBuffer changed = LoadStockDocument(db(), stored);
    changed.lines[0]->sub_wpsl = dec("5");
    const StockBuffer forP = slip(2, p, "1"), forO = slip(1, o, "3");

    // The first workstation holds the date's counter, then writes to order 1; meanwhile the
    // second re-saves a slip of order 1 on that date.
    const auto [e1, e2] = overlap([&](const Session& s) { SaveStockDocument(s, forP); },
                                  [&](const Session& s) { SaveStockDocument(s, changed); },
                                  [&](const Session& s) { SaveStockDocument(s, forO); });
    EXPECT_EQ(e1, "");
    EXPECT_EQ(e2, "");
    EXPECT_EQ(Decimal::fromVariant(value("SELECT SUB_FHSL FROM XS_DDSUB WHERE AUTOID = ?", {o})), dec("8"));
}

TEST_F(WorkstationTest, ReSavingADocumentWaitsForASaveOnTheSameOrderAndDate) {
    resaveWhileAnotherSaves(QDate(2026, 3, 9));
}

// Moved to a day whose counter row is being created by the other workstation.
TEST_F(WorkstationTest, ReSavingADocumentOntoANewDayWaitsForASaveOnThatDay) {
    resaveWhileAnotherSaves(QDate(2026, 3, 2));
}

TEST_F(WorkstationTest, ADateIsClosedOnceAndAnAuditUnderWayEndsBeforeTheClosingCounts) {
    const QDate d(2026, 3, 10);
    receive(g, "5", "2", wh, d);
    const auto [e1, e2] = overlap([&](const Session& s) { CloseDay(s, d); },
                                  [&](const Session& s) { CloseDay(s, d); });
    EXPECT_EQ(e1, "");
    EXPECT_EQ(e2, err(TJZ_RJZ::alreadyClosedText()));
    EXPECT_EQ(count("JZ_RJZ"), 1);

    // A document audited on one workstation while another closes its date: the closing waits for
    // the audit and then finds every document audited.
    const QDate e(2026, 3, 11);
    const int draft = save(doc(13, e, {line(g, "1", "2", wh)}));
    const auto [a1, a2] = overlap([&](const Session& s) { AuditStockDocument(s, draft); },
                                  [&](const Session& s) { CloseDay(s, e); });
    EXPECT_EQ(a1, "");
    EXPECT_EQ(a2, "");
    EXPECT_EQ(value("SELECT sh + jzzt FROM dbjl WHERE ID = ?", {draft}).toInt(), 2);
}

TEST_F(WorkstationTest, NoDocumentOfADateChangesStateOnceItsClosingCommits) {
    // Today: the re-pricing takes the purchases audited by the date.
    const QDate d = TKORTOOL(db()).ServerDate();
    const int supplier = unit("S1", "G");
    const int early = save(doc(11, d, {line(g, "1", "3", wh)}, supplier), true);
    // Posted while the closing runs: the closing waits, marks it closed and re-prices the date's
    // purchases at its price, the last one.
    int late = 0;
    const auto [p1, p2] = overlap([&](const Session& s) { late = SaveStockDocument(s, doc(11, d, {line(g, "2", "4", wh)}, supplier), true); },
                                  [&](const Session& s) { CloseDay(s, d); });
    EXPECT_EQ(p1 + p2, "");
    EXPECT_EQ(value("SELECT sh + jzzt FROM dbjl WHERE ID = ?", {late}).toInt(), 2);
    EXPECT_EQ(lineValue(early, "sub_cbj"), dec("4"));
    EXPECT_EQ(refusal([&] { CancelAuditStockDocument(session(), late); }), err(stock_text::dayClosed));

    // Posted while a closing holds the date: refused once the closing commits, nothing written.
    const QDate e = d.addDays(-1);
    const int before = count("dbjl");
    const int draft = save(doc(13, e, {line(g, "1", "2", wh)}));
    AuditStockDocument(session(), draft);
    const auto [c1, c2] = overlap([&](const Session& s) { CloseDay(s, e); },
                                  [&](const Session& s) { SaveStockDocument(s, doc(13, e, {line(g, "1", "2", wh)}), true); });
    EXPECT_EQ(c1, "");
    EXPECT_EQ(c2, err(stock_text::dayClosedAudit));
    EXPECT_EQ(count("dbjl"), before + 1);
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJRQ = ? AND (sh = 0 OR jzzt = 0)", {DateParam(e)}).toInt(), 0);
}

} // namespace
} // namespace qmx
