// Price-list rows, discount bands and prepayments: their checks on both backends, and a
// prepayment enabled from two workstations at once.
#include "../stock/workstation_support.h"
#include "masterdata/dwinfo.h"
#include "sales/jc_jezkl.h"
#include "sales/jc_ycxx.h"
#include "sales/prices.h"
#include "stock/jc_wpinfo.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;

// Puts price rows, discount bands and prepayments through the library's own calls and compares
// either the refusal text or the stored rows with what is expected. The saving helpers give back
// an empty string when the record was stored and the message otherwise, so acceptance and refusal
// are tested by one comparison. SetUp runs the base fixture first, because the units it adds need
// the open database, and leaves one customer and one supplier whose keys the helpers and tests
// share. Prepayments are inserted by SQL instead, so a test can start from a chosen state.
class PriceTest : public test::TwoWorkstations {
protected:
    void SetUp() override {
        TwoWorkstations::SetUp();
        customer = unit("K1");
        supplier = unit("S1", "G");
    }
    // A price row as the editor saves it.
    std::string savePrice(const std::function<void(TJC_KHWPZL&)>& fill, int* key = nullptr) {
        return refusal([&] {
            TJC_KHWPZL r(db());
            r.CreateNew();
            r.dwid = customer;
            r.wpid = g;
            r.khlb = QStringLiteral("K");
            r.djrq = QDate(2026, 3, 1);
            // Runs after the defaults, so a case can blank or replace any of them, as "no goods"
            // does with wpid.
            fill(r);
            saveRecord(db(), r);
            // Reached only when the save did not throw; after a refusal the caller's key keeps its
            // former value.
            if (key) *key = int(r.key());
        });
    }
    // A key of 0 makes a new band, another key loads that band and moves its limits. The second
    // form shows whether a band is compared with its own stored row.
    std::string saveBand(const char* from, const char* to, int key = 0) {
        return refusal([&] {
            TJC_JEZKL b(db());
            if (key) b.Load(key);
            else b.CreateNew();
            b.ksje = dec(from);
            b.jsje = dec(to);
            b.zkl = dec("0.9");
            saveRecord(db(), b);
        });
    }
    // Written past the record class, so no rule can refuse the state asked for. The key is read
    // back as the highest autoid, which is right as long as keys grow and nothing else inserts in
    // between.
    int prepayment(int unitKey, int state) {
        db().exec("INSERT INTO JC_YCXX (khid, djrq, ycje, zt) VALUES (?, '2026-03-01', 100, ?)", {unitKey, state});
        return value("SELECT max(autoid) FROM JC_YCXX").toInt();
    }
    int customer = 0;
    int supplier = 0;
};

TEST_F(PriceTest, APriceRowIsCheckedAndDerivesThePriceWithoutTax) {
    struct Case {
        const char* name;
        std::function<void(TJC_KHWPZL&)> fill;
        QString refusedWith; // empty: saved
    };
    // A rate of -100 is where the divisor 1 + rate / 100 would become 0. The last two cases mark
    // the accepted edges: a factor above 1 raises the price, and a price of 0 is allowed although
    // a discount of 0 is not.
    const std::vector<Case> cases{
        {"no goods", [](TJC_KHWPZL& r) { r.wpid = 0; }, price_text::noGoods},
        {"no unit", [](TJC_KHWPZL& r) { r.dwid = 0; }, price_text::noUnit},
        {"zero discount", [](TJC_KHWPZL& r) { r.zkl = Decimal(0); }, price_text::badDiscount},
        {"negative discount", [](TJC_KHWPZL& r) { r.zkl = dec("-0.5"); }, price_text::badDiscount},
        {"negative price", [](TJC_KHWPZL& r) { r.wpdj = dec("-1"); }, price_text::negativePrice},
        {"rate -100", [](TJC_KHWPZL& r) { r.wpsl = dec("-100"); }, price_text::negativeRate},
        {"surcharge", [](TJC_KHWPZL& r) { r.zkl = dec("1.2"); }, {}},
        {"free goods", [](TJC_KHWPZL& r) { r.wpdj = Decimal(0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(savePrice(c.fill), c.refusedWith.isEmpty() ? "" : err(c.refusedWith));
    }
    // Only the surcharge and the free goods were accepted, so two rows mean that none of the six
    // refusals stored anything.
    EXPECT_EQ(count("JC_KHWPZL"), 2);

    int key = 0;
    // The price is entered with tax: 113 / 1.13 = 100 without it.
    ASSERT_EQ(savePrice([](TJC_KHWPZL& r) { r.wpdj = dec("113"); r.wpsl = dec("13"); }, &key), "");
    EXPECT_EQ(Decimal::fromVariant(value("SELECT wpbhsdj FROM JC_KHWPZL WHERE id = ?", {key})), dec("100"));
    // At rate 0 both prices are equal, 50 / 1 = 50.
    ASSERT_EQ(savePrice([](TJC_KHWPZL& r) { r.wpdj = dec("50"); r.wpsl = Decimal(0); }, &key), "");
    EXPECT_EQ(Decimal::fromVariant(value("SELECT wpbhsdj FROM JC_KHWPZL WHERE id = ?", {key})), dec("50"));
}

// A supplier's price entered with its tax rate is what the purchase look-up proposes; the
// customer's rows of a both-ways unit never reach it, nor its rows the customer's discount.
TEST_F(PriceTest, SupplierAndCustomerRowsOfOneUnitStayApart) {
    ASSERT_EQ(savePrice([&](TJC_KHWPZL& r) {
        r.dwid = supplier; r.khlb = QStringLiteral("G"); r.wpdj = dec("22.6"); r.wpsl = dec("13"); r.xflh = QStringLiteral("P-7");
    }), "");
    // This row keeps khlb "K" from the helper and is a day newer than the supplier's row, so a
    // look-up going by unit, goods and date alone would return it.
    ASSERT_EQ(savePrice([&](TJC_KHWPZL& r) { r.dwid = supplier; r.zkl = dec("0.5"); r.djrq = QDate(2026, 3, 2); }), "");
    const auto row = PriceListRowAt(db(), supplier, g, QDate(2026, 3, 5));
    ASSERT_TRUE(row->found());
    EXPECT_EQ(row->wpdj.get(), dec("22.6"));
    EXPECT_EQ(row->wpsl.get(), dec("13"));
    // 22.6 / 1.13 = 20, derived at the save and not entered above.
    EXPECT_EQ(row->wpbhsdj.get(), dec("20"));
    EXPECT_EQ(row->xflh.get(), "P-7");
    EXPECT_EQ(LatestDiscount(db(), supplier, g), dec("0.5"));
    // The goods record's trade price for a unit that takes prices from its price list.
    db().exec("UPDATE JC_DWINFO SET dw_qjfs = '1' WHERE ID = ?", {supplier});
    TJC_WPINFO goodsRecord(db());
    goodsRecord.Load(g);
    const GoodsLastPrice last = goodsRecord.LastTradePrice(supplier);
    EXPECT_TRUE(last.found);
    EXPECT_EQ(last.price, dec("22.6"));
    EXPECT_EQ(last.priceExTax, dec("20"));

    const ListQuery list = unitPriceListQuery(supplier, PriceSide::Supplier);
    QSqlQuery q = db().query(list.sql, list.params);
    // The unit has two rows for the same goods; a list that did not separate the sides would
    // return a second one.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("wp_no").toString(), "G1");
    EXPECT_FALSE(q.next());
}

TEST_F(PriceTest, ThePriceUnitListsFindBothWaysUnitsOnlyBySearch) {
    UnitValues v;
    v.dw_no = "B1";
    // The % in the name makes this the only unit that a literal search for "%" can find.
    v.dw_mc = "双向%单位";
    v.dw_lx = "G";
    v.dw_gkf = true;
    const int both = addUnit(db(), v);
    auto keys = [&](UnitPickerMode m, const QString& text) {
        const ListQuery l = priceUnitsQuery(session(), m, text);
        QSqlQuery q = db().query(l.sql, l.params);
        QList<int> r;
        while (q.next()) r << q.value("ID").toInt();
        return r;
    };
    // Without search text the both-ways unit is left out, so only K1 remains.
    EXPECT_EQ(keys(UnitPickerMode::Customer, ""), QList<int>{customer});
    EXPECT_EQ(keys(UnitPickerMode::Customer, "%"), QList<int>{both}); // the wildcard is taken literally
    // S1 and B1 both have a 1 in their number. So does K1, but it was not set up as a supplier.
    EXPECT_EQ(keys(UnitPickerMode::Supplier, "1"), (QList<int>{supplier, both}));
}

TEST_F(PriceTest, BandsMayNotShareAnyAmount) {
    ASSERT_EQ(saveBand("0", "150"), "");
    struct Case {
        const char* from;
        const char* to;
        bool accepted;
    };
    // The accepted band 150 to 300 stays stored for the cases after it, so -10 to 500 encloses two
    // bands by then.
    for (const Case& c : std::vector<Case>{{"100", "200", false},  // upper inside
                                           {"150", "300", true},   // touching
                                           {"0", "150", false},    // equal
                                           {"-10", "500", false},  // enclosing
                                           {"20", "30", false},    // enclosed
                                           {"300", "200", false}}) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        const std::string e = saveBand(c.from, c.to);
        if (c.accepted) EXPECT_EQ(e, "");
        else EXPECT_NE(e, "");
    }
    // 200 to 300 also lies inside a stored band, so this expects the reversed limits to be
    // reported rather than the overlap.
    EXPECT_EQ(saveBand("300", "200"), err(band_text::lowerAboveUpper));
    EXPECT_EQ(saveBand("100", "200"), err(band_text::overlaps));
    EXPECT_EQ(count("JC_JEZKL"), 2);
    // A band narrows and widens itself, but not into its neighbour.
    const int first = value("SELECT ID FROM JC_JEZKL WHERE ksje = 0").toInt();
    // 0 to 120 lies inside the band's own stored 0 to 150 and passes only if the band is not
    // compared with itself. Going back to 150 touches the neighbour, which is allowed; 160 reaches
    // 10 into it.
    EXPECT_EQ(saveBand("0", "120", first), "");
    EXPECT_EQ(saveBand("0", "150", first), "");
    EXPECT_EQ(saveBand("0", "160", first), err(band_text::overlaps));
}

TEST_F(PriceTest, OnePrepaymentIsInUsePerCustomer) {
    const int a = prepayment(customer, 1);
    const int b = prepayment(customer, 0);
    const int other = prepayment(supplier, 1);
    // The supplier's prepayment is in use as well but does not matter here; a is what stands in
    // the way, and b goes through once a is switched off.
    EXPECT_EQ(refusal([&] { SetPrepaymentState(db(), b, 1); }), err(prepayment_text::secondInUse));
    EXPECT_EQ(value("SELECT zt FROM JC_YCXX WHERE autoid = ?", {a}).toInt(), 1);
    EXPECT_EQ(value("SELECT zt FROM JC_YCXX WHERE autoid = ?", {b}).toInt(), 0);
    EXPECT_EQ(refusal([&] { SetPrepaymentState(db(), a, 0); }), "");
    EXPECT_EQ(refusal([&] { SetPrepaymentState(db(), b, 1); }), "");
    EXPECT_EQ(refusal([&] { SetPrepaymentState(db(), other, 0); }), "");
    EXPECT_EQ(refusal([&] { SetPrepaymentState(db(), 999, 1); }), err(rowGoneText()));

    // A sales document paid from it keeps it.
    const int slip = save(doc(21, QDate(2026, 3, 2), {line(g, "1", "5", wh)}, customer));
    // Ties the slip to b directly. Nothing refers to a, so a can still be deleted, and b and the
    // supplier's row are the two left.
    db().exec("UPDATE dbjl SET ycxfid = ? WHERE ID = ?", {b, slip});
    EXPECT_EQ(refusal([&] { deleteStoredRecord<TJC_YCXX>(db(), b); }), err(prepayment_text::usedBySales));
    EXPECT_EQ(refusal([&] { deleteStoredRecord<TJC_YCXX>(db(), a); }), "");
    EXPECT_EQ(count("JC_YCXX"), 2);

    // Searching for "S" must find S1's prepayment and not b, which belongs to K1.
    const ListQuery l = prepaymentListQuery(session(), "S");
    QSqlQuery q = db().query(l.sql, l.params);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("autoid").toInt(), other);
    EXPECT_FALSE(q.next());
}

TEST_F(PriceTest, TwoWorkstationsEnableTwoPrepaymentsOfOneCustomer) {
    if (!isPostgres()) GTEST_SKIP() << "one writer at a time on SQLite";
    const int a = prepayment(customer, 0);
    const int b = prepayment(customer, 0);
    // Each transaction would see the other row still at 0 while neither has committed, so a plain
    // check in both would let both through. The refusal expected for the second means it decides
    // after the first is done.
    const auto [e1, e2] = overlap([&](const Session& s) { SetPrepaymentState(s.db, a, 1); },
                                  [&](const Session& s) { SetPrepaymentState(s.db, b, 1); });
    EXPECT_EQ(e1, "");
    EXPECT_EQ(e2, err(prepayment_text::secondInUse));
    EXPECT_EQ(value("SELECT count(*) FROM JC_YCXX WHERE zt = 1").toInt(), 1);
}

} // namespace
} // namespace qmx
