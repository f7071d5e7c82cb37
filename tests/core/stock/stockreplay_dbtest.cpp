// A few hundred random postings, cancels and re-postings of receipts and issues over several
// goods, warehouses and dates, replayed against a model of the costing rules: every issue's
// cost, every refusal of negative stock, and every goods' stock and value must agree.
#include "platform/transaction.h"
#include "stock/dbjlsub.h"
#include "stock_support.h"
#include <QRandomGenerator>
#include <limits>
#include <map>

namespace qmx {
namespace {

using test::dec;

struct ModelLine {
    int doc = 0, goods = 0, warehouse = 0, sign = 0;
    qint64 seq = 0;
    Decimal qty, cost;
};

class StockReplayTest : public test::StockTest {
protected:
    std::vector<ModelLine> posted; // lines the model counts as audited

    Decimal modelStock(int goods, int warehouse) const {
        Decimal s;
        for (const ModelLine& l : posted)
            if (l.goods == goods && l.warehouse == warehouse) s += l.qty * Decimal(l.sign);
        return s;
    }
    Decimal modelValue(int goods, int warehouse) const {
        Decimal v;
        for (const ModelLine& l : posted)
            if (l.goods == goods && l.warehouse == warehouse) v += l.qty * Decimal(l.sign) * l.cost;
        return v;
    }
    // Moving average before a sequence number, or the cost of the latest line before it.
    Decimal modelCost(int goods, int warehouse, qint64 before) const {
        Decimal sl, je;
        const ModelLine* latest = nullptr;
        for (const ModelLine& l : posted) {
            if (l.goods != goods || l.warehouse != warehouse || l.seq >= before) continue;
            sl += l.qty * Decimal(l.sign);
            je += l.cost * l.qty * Decimal(l.sign);
            if (!latest || l.seq > latest->seq) latest = &l;
        }
        if (sl > Decimal(0)) return je / sl;
        return latest ? latest->cost : Decimal(0);
    }
    // The document's lines as the database holds them now.
    std::vector<ModelLine> stored(int docKey) {
        std::vector<ModelLine> out;
        QSqlQuery q = db().query("SELECT sub_wpid, sub_ckid, sub_fg, sub_blxh, sub_wpsl, sub_cbj FROM dbjlsub "
                                 "WHERE sub_id = ? ORDER BY sub_fg, autoid", {docKey});
        while (q.next())
            out.push_back({docKey, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toLongLong(),
                           Decimal::fromVariant(q.value(4)), Decimal::fromVariant(q.value(5))});
        return out;
    }
    void unpost(int docKey) {
        std::erase_if(posted, [&](const ModelLine& l) { return l.doc == docKey; });
    }
};

TEST_F(StockReplayTest, TheKeptBalanceIsCheckedAgainstTheLinesAndRebuilt) {
    receive(g, "10", "2", wh);
    const int out = issue(g, "4", wh);
    EXPECT_TRUE(CheckStockBalances(db()).isEmpty());
    // A line changed behind the records' back (by hand or by an import).
    db().exec("UPDATE dbjlsub SET sub_wpsl = 5 WHERE sub_id = ?", {out});
    const QList<StockBalanceDifference> diff = CheckStockBalances(db());
    // The balance and the movements of the line's month both differ.
    const int month = StockMonth(value("SELECT sub_djrq FROM dbjlsub WHERE sub_id = ?", {out}).toDate());
    ASSERT_EQ(diff.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(diff[i].goods, g);
        EXPECT_EQ(diff[i].warehouse, wh);
        EXPECT_EQ(diff[i].month, i == 0 ? -1 : month);
    }
    EXPECT_EQ(diff[0].keptQty, dec("6"));
    EXPECT_EQ(diff[0].linesQty, dec("5"));
    EXPECT_EQ(diff[0].linesValue, dec("10"));
    EXPECT_EQ(diff[1].keptQty - diff[1].linesQty, dec("1"));
    Transaction tx(db());
    RebuildStockBalances(db());
    tx.commit();
    EXPECT_TRUE(CheckStockBalances(db()).isEmpty());
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("5"));
}

TEST_F(StockReplayTest, TheBalanceCheckComparesExactValues) {
    // True value 0.00005 after the cancel: float sums rounded to four places differed.
    receive(g, "0.5", "0.0001", wh);
    const int cancelled = receive(g, "1", "0.3", wh);
    CancelAuditStockDocument(session(), cancelled);
    for (int i = 0; i < 40; ++i) {
        receive(g, "0.1", "0.7", wh);
        issue(g, "0.1", wh);
    }
    EXPECT_TRUE(CheckStockBalances(db()).isEmpty());
    // A difference of a single 0.00005 in value is a real one.
    db().exec("UPDATE dbjlsub SET sub_cbj = 0.0002 WHERE sub_wpsl = 0.5");
    const QList<StockBalanceDifference> diff = CheckStockBalances(db());
    ASSERT_EQ(diff.size(), 2);
    EXPECT_EQ((diff[0].linesValue - diff[0].keptValue).toString(), "0.00005");
    EXPECT_EQ(diff[0].keptQty, diff[0].linesQty);
}

TEST_F(StockReplayTest, RandomPostingsAgreeWithTheCostingRules) {
    QRandomGenerator rng(20260314);
    const QList<int> allGoods{g, goods("G2"), goods("G3")};
    const QList<int> warehouses{wh, wh2};
    std::map<int, bool> docs; // key -> audited
    int refusals = 0, postings = 0;
    const int steps = isPostgres() ? 200 : 300;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(step);
        const int op = rng.bounded(100);
        const QDate date = QDate(2026, 3, 1).addDays(rng.bounded(6));
        int key = 0;
        if (op < 70 || docs.empty()) {
            // A new receipt or issue of one to three distinct goods, saved and posted at once.
            const bool receipt = op < 38;
            StockBuffer d = doc(receipt ? 13 : 23, date, {});
            d.header->ckid = warehouses[rng.bounded(2)];
            QList<int> pick = allGoods;
            const int n = 1 + rng.bounded(3);
            for (int i = 0; i < n; ++i) {
                const int goodsKey = pick.takeAt(rng.bounded(pick.size()));
                Owned<Tdbjlsub> l = line(goodsKey, "1", "1");
                l->sub_wpsl = Decimal(1 + int(rng.bounded(9)));
                l->sub_wpdj = Decimal::fromRaw(10000 + 2500 * rng.bounded(20)); // 1.00 .. 5.75
                l->sub_wpje = l->sub_wpsl.get() * l->sub_wpdj.get();
                d.lines << l;
            }
            key = save(d);
            docs[key] = false;
        } else {
            auto it = docs.begin();
            std::advance(it, rng.bounded(int(docs.size())));
            key = it->first;
        }
        const bool wasAudited = docs[key];
        // The model's verdict: the change must not leave negative stock where it takes goods out.
        const std::vector<ModelLine> before = stored(key);
        bool refused = false;
        for (const ModelLine& l : before) {
            const bool takesOut = wasAudited ? l.sign > 0 : l.sign < 0;
            if (takesOut && modelStock(l.goods, l.warehouse) - l.qty < Decimal(0)) refused = true;
        }
        const std::string error = test::refusal([&] {
            if (wasAudited) CancelAuditStockDocument(session(), key);
            else AuditStockDocument(session(), key);
        });
        if (refused) {
            ++refusals;
            ASSERT_EQ(error, test::err(Tdbjlsub::negativeStockText()));
            ASSERT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {key}).toInt(), wasAudited ? 1 : 0);
        } else {
            ASSERT_EQ(error, "");
            docs[key] = !wasAudited;
            if (wasAudited) {
                unpost(key);
            } else {
                ++postings;
                // Lines post issues first, each at the cost before its own sequence number.
                for (ModelLine l : stored(key)) {
                    if (l.sign < 0) {
                        EXPECT_EQ(l.cost, modelCost(l.goods, l.warehouse, l.seq)) << "goods " << l.goods;
                    }
                    posted.push_back(l);
                }
            }
        }
        for (int goodsKey : allGoods) {
            for (int w : warehouses) {
                ASSERT_EQ(StockOnHand(db(), w, goodsKey), modelStock(goodsKey, w));
                ASSERT_EQ(StockValue(db(), w, goodsKey), modelValue(goodsKey, w));
                ASSERT_EQ(UnitCost(db(), cost_method::movingAverage, w, goodsKey, 0, date),
                          modelCost(goodsKey, w, std::numeric_limits<qint64>::max()));
            }
        }
        if (step % 50 == 0) {
            ASSERT_TRUE(CheckStockBalances(db()).isEmpty());
        }
    }
    EXPECT_TRUE(CheckStockBalances(db()).isEmpty());
    // The walk went through every path.
    EXPECT_GT(refusals, 5);
    EXPECT_GT(postings, 50);
    EXPECT_GT(value("SELECT count(*) FROM dbjl WHERE sh = 0").toInt(), 5);
}

} // namespace
} // namespace qmx
