// Quotations: save with lines and components, re-save, delete, the number series, components
// from the composition replacing what a line held, and the sales order made from a quotation.
#include "../stock/workstation_support.h"
#include "sales/quotations.h"
#include "sales/xs_dd.h"
#include "stock/jc_wpzc.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;

// Takes quotations through their life: built in a buffer, filled with components, saved, loaded,
// changed, listed, deleted and turned into a sales order. Tests change the buffer's lines, hand it
// to SaveQuotation and then read the tables through stored(), so the figures compared are those in
// the database and not those in memory. SetUp gives g a composition of p1 and p2, on which the
// component quantities and amounts in the tests rest. The base SetUp has to come first, since it
// provides the database and g.
class QuotationTest : public test::TwoWorkstations {
protected:
    void SetUp() override {
        TwoWorkstations::SetUp();
        loginAdmin();
        customer = unit("K1");
        // g is made of two parts: 2 × p1 and 0.5 × p2.
        p1 = priced("P1", "4");
        // With 1.333 a component quantity of 1.5 comes to 1.9995, so the rounding of amounts shows
        // in the result.
        p2 = priced("P2", "1.333");
        part(g, p1, "2");
        part(g, p2, "0.5");
    }
    // The price goes into WP_LSJG, which is where a component's price comes from when a line is
    // filled.
    int priced(const QString& no, const char* price) {
        GoodsValues v;
        v.WP_NO = no;
        v.WP_MC = no;
        v.WP_JLDW = QStringLiteral("个");
        v.WP_LSJG = dec(price);
        return addGoods(db(), v);
    }
    // The quantity is for one piece of the product; filling a line multiplies it by the line's
    // quantity.
    void part(int product, int component, const char* qty) {
        test::addRow<TJC_WPZC>(db(), [&](TJC_WPZC& r) {
            r.wpzid = product;
            r.wpsubid = component;
            r.wpsl = dec(qty);
        });
    }
    // A unit key of 0 stands for the customer K1. The date is fixed, so it differs from the
    // server's date that the number series and the sales order use.
    QuotationBuffer quotation(int unitKey = 0) {
        QuotationBuffer b = NewQuotation(db());
        b.header->DWID = unitKey ? unitKey : customer;
        b.header->DJRQ = QDate(2026, 3, 1);
        return b;
    }
    // Returns the buffer's own line, not a copy, so a quantity or remark set afterwards is what
    // gets saved.
    static Tpjdsub& addLine(QuotationBuffer& b, int goods, const char* qty, const char* price) {
        Tpjdsub& l = b.addLine();
        l.sub_wpid = goods;
        l.sub_wpsl = dec(qty);
        l.sub_wpdj = dec(price);
        return l;
    }
    // goods:qty:price:amount per line, then goods:qty:price:amount per component, by key.
    QStringList stored(int id) {
        QStringList out;
        for (const auto& [sql, key] : {std::pair{"SELECT sub_wpid, sub_wpsl, sub_wpdj, sub_wpje FROM pjdsub WHERE sub_id = ? ORDER BY autoid", 0},
                                       std::pair{"SELECT sub_wpid, sub_wpsl, sub_wpdj, sub_wpje FROM pjdsub2 WHERE sub_fid = ? ORDER BY autoid", 1}}) {
            // Both queries are bound to the quotation's key: sub_id holds it in the lines, sub_fid
            // in the components. Components can thus be read without going through their line.
            QSqlQuery q = db().query(sql, {id});
            while (q.next()) {
                QStringList cells{QString::number(q.value(0).toInt())};
                for (int i = 1; i < 4; ++i) cells << Decimal::fromVariant(q.value(i)).rounded(4).toPlain();
                // The letter keeps a line and a component with equal figures apart, as p1 can
                // appear as both.
                out << (key ? "c" : "l") + cells.join(":");
            }
        }
        return out;
    }
    QString line(int goods, const char* qty, const char* price, const char* amount, bool component = false) const {
        // Has to produce the same text as stored(), letter and separators included, as the two are
        // compared as strings.
        return QString("%1%2:%3:%4:%5").arg(component ? "c" : "l").arg(goods).arg(qty, price, amount);
    }
    int customer = 0, p1 = 0, p2 = 0;
};

TEST_F(QuotationTest, SavesReSavesWithRemovedLinesAndDeletesInOneGo) {
    QuotationBuffer b = quotation();
    Tpjdsub& first = addLine(b, g, "3", "1.235");
    // Filled while the quantity is 3: p1 gets 2 × 3 = 6 and p2 gets 0.5 × 3 = 1.5.
    FillQuotationComponents(db(), first);
    addLine(b, p1, "2", "5");
    b.addLine(); // an empty line is not stored
    // The save works out the amounts: 3 × 1.235 = 3.705 is stored as 3.71, and 1.5 × 1.333 =
    // 1.9995 as 2.
    const int id = SaveQuotation(session(), b);
    // Amounts to 2 places, computed here whatever the buffer held; components scaled by the
    // line's quantity at the parts' sales prices.
    EXPECT_EQ(stored(id), (QStringList{line(g, "3", "1.235", "3.71"), line(p1, "2", "5", "10"),
                                       line(p1, "6", "4", "24", true), line(p2, "1.5", "1.333", "2", true)}));
    EXPECT_EQ(value("SELECT DJLX FROM pjd WHERE ID = ?", {id}).toInt(), docTypeCode(DocType::Quotation));

    QuotationBuffer loaded = LoadQuotation(db(), id);
    ASSERT_EQ(loaded.lines.size(), 2);
    EXPECT_EQ(loaded.lines[0]->components.size(), 2);
    // Remembered to show that a changed line is updated under its key and not deleted and written
    // anew.
    const int keptKey = loaded.lines[1]->autoid.get();
    // The line with components goes, the other is changed in place.
    loaded.removeLine(0);
    // After the removal the p1 line has moved up to index 0.
    loaded.lines[0]->sub_wpsl = dec("4");
    SaveQuotation(session(), loaded);
    // stored() also reads the component table, so this fails if the removed line's two components
    // stay behind.
    EXPECT_EQ(stored(id), (QStringList{line(p1, "4", "5", "20")}));
    EXPECT_EQ(value("SELECT autoid FROM pjdsub WHERE sub_id = ?", {id}).toInt(), keptKey);

    EXPECT_TRUE(DeleteQuotation(session(), id));
    // The counts cannot be negative, so a sum of 0 means that all three tables are empty.
    EXPECT_EQ(count("pjd") + count("pjdsub") + count("pjdsub2"), 0);
    // A quotation that is already gone is reported by the return value, not by an exception.
    EXPECT_FALSE(DeleteQuotation(session(), id));
}

TEST_F(QuotationTest, NumbersComeFromTheSeriesAtTheFirstSaveOnly) {
    // The number carries the server's day, not the quotation's date of 1 March 2026.
    const QString prefix = "PJD" + session().tool.ServerDate().toString("yyyyMMdd");
    QuotationBuffer a = quotation();
    addLine(a, g, "1", "1");
    // A new quotation has a number series set, so the typed number gives way to the one drawn from
    // it.
    a.header->djbh = "typed";
    const int first = SaveQuotation(session(), a);
    QuotationBuffer b = quotation();
    addLine(b, g, "1", "1");
    const int second = SaveQuotation(session(), b);
    EXPECT_EQ(value("SELECT djbh FROM pjd WHERE ID = ?", {first}).toString(), prefix + "001");
    EXPECT_EQ(value("SELECT djbh FROM pjd WHERE ID = ?", {second}).toString(), prefix + "002");
    QuotationBuffer again = LoadQuotation(db(), first);
    // Even with a series named, a loaded quotation must not draw another number; it keeps 001.
    again.numberSeries = "ck_pjd";
    SaveQuotation(session(), again);
    EXPECT_EQ(value("SELECT djbh FROM pjd WHERE ID = ?", {first}).toString(), prefix + "001");
}

TEST_F(QuotationTest, RefusalsStoreNothing) {
    const struct {
        const char* name;
        std::function<void(QuotationBuffer&)> make;
        QString message;
    } cases[] = {
        {"no unit", [](QuotationBuffer& b) { b.header->DWID = 0; }, order_text::noUnit},
        {"no date", [](QuotationBuffer& b) { b.header->DJRQ = QDate(); }, order_text::noDate},
        {"zero quantity", [](QuotationBuffer& b) { b.lines.last()->sub_wpsl = Decimal(); }, order_text::badQuantity},
        {"negative quantity", [](QuotationBuffer& b) { b.lines.last()->sub_wpsl = dec("-1"); }, order_text::badQuantity},
        {"no line", [](QuotationBuffer& b) { b.lines.clear(); }, quote_text::noLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a quotation that could be saved, with components on its first
        // line, and then spoils one thing. The bad quantity is on the last line, so a save that
        // wrote lines while checking them would leave the header and the first line behind.
        QuotationBuffer b = quotation();
        addLine(b, g, "1", "2");
        FillQuotationComponents(db(), *b.lines.first());
        addLine(b, p1, "1", "2");
        c.make(b);
        // The "no line" case expects the very text handed over here as the last argument.
        EXPECT_EQ(refusal([&] { quotationKind().save(session(), b, false, quote_text::noLines); }), err(c.message)) << c.name;
        EXPECT_EQ(count("pjd") + count("pjdsub") + count("pjdsub2"), 0) << c.name;
    }
    // A number typed that another quotation has: refused, the other one kept.
    QuotationBuffer taken = quotation();
    addLine(taken, g, "1", "2");
    // With the series cleared the typed number is used as it stands.
    taken.numberSeries.clear();
    taken.header->djbh = "BJ-1";
    SaveQuotation(session(), taken);
    // The buffer still counts as a new quotation, so the second save meets the number BJ-1 of the
    // first. One header and one line must remain, not two.
    EXPECT_EQ(refusal([&] { SaveQuotation(session(), taken); }), err(order_text::duplicateNumber));
    EXPECT_EQ(count("pjd"), 1);
    EXPECT_EQ(count("pjdsub"), 1);
    DeleteQuotation(session(), value("SELECT ID FROM pjd").toInt());
    // Nor is a quotation another workstation deleted meanwhile written back.
    QuotationBuffer b = quotation();
    addLine(b, g, "1", "2");
    const int id = SaveQuotation(session(), b);
    QuotationBuffer open = LoadQuotation(db(), id);
    DeleteQuotation(session(), id);
    // The open copy still carries the deleted key; the save must report that rather than insert
    // the quotation again.
    EXPECT_EQ(refusal([&] { SaveQuotation(session(), open); }), err("此记录已经不存在"));
    EXPECT_EQ(count("pjd") + count("pjdsub"), 0);
}

TEST_F(QuotationTest, ComponentsAreReplacedNotAppended) {
    QuotationBuffer b = quotation();
    Tpjdsub& l = addLine(b, g, "2", "9");
    FillQuotationComponents(db(), l);
    l.sub_wpsl = dec("3");
    // The second fill works with quantity 3. Appending would give four components; replacing gives
    // two, now 6 and 1.5 instead of 4 and 1.
    const QHash<int, GoodsCaption> captions = FillQuotationComponents(db(), l);
    EXPECT_EQ(l.components.size(), 2);
    // The captions come back keyed by goods, so the part's number can be shown without another
    // look-up.
    EXPECT_EQ(captions.value(p2).wp_no, "P2");
    const int id = SaveQuotation(session(), b);

    // Again on the stored line, after a part was added to the composition.
    const int p3 = priced("P3", "2");
    part(g, p3, "1");
    QuotationBuffer loaded = LoadQuotation(db(), id);
    // Filling a loaded line must also get rid of its stored components. Otherwise p1 and p2 would
    // appear twice beside the new p3, which comes to 3 × 1 = 3 at 2, amount 6.
    FillQuotationComponents(db(), *loaded.lines.first());
    SaveQuotation(session(), loaded);
    EXPECT_EQ(stored(id), (QStringList{line(g, "3", "9", "27"), line(p1, "6", "4", "24", true),
                                       line(p2, "1.5", "1.333", "2", true), line(p3, "3", "2", "6", true)}));
    // Goods without a composition leave the line without components.
    loaded = LoadQuotation(db(), id);
    loaded.lines.first()->sub_wpid = p1;
    // p1 has no parts, so the fill empties the list and the save has to remove the three stored
    // components.
    FillQuotationComponents(db(), *loaded.lines.first());
    SaveQuotation(session(), loaded);
    EXPECT_EQ(count("pjdsub2"), 0);
}

// A delete on one workstation waits for another's save of the same quotation, then takes the
// lines and components that save wrote with it.
TEST_F(QuotationTest, DeleteWaitsForAnotherWorkstationsSaveAndLeavesNoLineBehind) {
    if (!isPostgres()) GTEST_SKIP() << "two connections writing at once: PostgreSQL";
    QuotationBuffer b = quotation();
    addLine(b, p1, "1", "2");
    const int id = SaveQuotation(session(), b);
    QuotationBuffer edited = LoadQuotation(db(), id);
    // The new line and its two components exist only in this buffer until the save commits. A
    // delete that had chosen its rows before waiting would leave them behind.
    FillQuotationComponents(db(), addLine(edited, g, "2", "3"));
    const auto [saving, deleting] = overlap([&](const Session& s) { SaveQuotation(s, edited); },
                                            [&](const Session& s) { EXPECT_TRUE(DeleteQuotation(s, id)); });
    EXPECT_EQ(saving, "");
    EXPECT_EQ(deleting, "");
    EXPECT_EQ(count("pjd") + count("pjdsub") + count("pjdsub2"), 0);
}

TEST_F(QuotationTest, ListFindsAPeriodAndAUnitName) {
    const int other = test::addNamedUnit(db(), "K2", "北京乙", "K");
    // 1 March is the first day of the period and must be found; 1 April is the day after its end
    // and must not.
    const struct {
        int unit;
        QDate date;
    } made[] = {{customer, QDate(2026, 3, 1)}, {other, QDate(2026, 3, 20)}, {customer, QDate(2026, 4, 1)}};
    for (const auto& m : made) {
        QuotationBuffer b = quotation(m.unit);
        b.header->DJRQ = m.date;
        addLine(b, g, "1", "1");
        SaveQuotation(session(), b);
    }
    const struct {
        const char* name;
        QDate from, to;
        QString unit;
        QStringList found; // unit number + date
    } cases[] = {
        {"March", QDate(2026, 3, 1), QDate(2026, 3, 31), "", {"K1 2026-03-01", "K2 2026-03-20"}},
        {"March, part of a name", QDate(2026, 3, 1), QDate(2026, 3, 31), "乙", {"K2 2026-03-20"}},
        {"a wildcard typed matches itself", QDate(2026, 1, 1), QDate(2026, 12, 31), "%", {}},
        {"every month", QDate(2026, 1, 1), QDate(2026, 12, 31), "K1", {"K1 2026-03-01", "K1 2026-04-01"}},
    };
    for (const auto& c : cases) {
        QStringList found;
        // The texts are compared as a list, so the order by date is checked along with the
        // selection.
        for (const QVariantMap& r : rows(QuotationListQuery(session(), c.from, c.to, c.unit)))
            found << r.value("dw_no").toString() + " " + r.value("djrq").toDate().toString(Qt::ISODate);
        EXPECT_EQ(found, c.found) << c.name;
    }
}

TEST_F(QuotationTest, BecomesASalesOrderAtItsPricesWithTheOrdersCounters) {
    QuotationBuffer b = quotation();
    addLine(b, g, "3", "1.235").sub_bz = "急";
    addLine(b, p1, "2", "5");
    const int id = SaveQuotation(session(), b);
    const QStringList before = stored(id);

    const int order = QuotationToOrder(session(), id);
    TXS_DD h(db());
    h.Load(order);
    ASSERT_TRUE(h.found());
    EXPECT_EQ(h.djlx.get(), TXS_DD::sales);
    EXPECT_EQ(h.DWID.get(), customer);
    // The order is dated on the day it is made, not on the quotation's day.
    EXPECT_EQ(h.DJRQ.get(), session().tool.ServerDate());
    EXPECT_TRUE(h.DJBH.get().startsWith("XSDD")) << h.DJBH.get().toStdString();
    EXPECT_EQ(h.shzt.get(), 0);
    // wpid:ordered:price:amount:outstanding:requirement:flag:remark, planned issue
    QStringList lines;
    // Planned issues are tied to an order line by djlx and subid together. The subquery adds them
    // up per line, so a missing booking shows as a different last cell.
    QSqlQuery q = db().query("SELECT s.SUB_WPID, s.SUB_DDSL, s.SUB_WPDJ, s.SUB_DDJE, s.sub_jssl, s.sub_ddsl1, s.sub_flg, s.SUB_BZ, "
                             "(SELECT sum(x.xnck) FROM JC_XNKCS x WHERE x.djlx = 'XS_DDSUB' AND x.subid = s.AUTOID) "
                             "FROM XS_DDSUB s WHERE s.SUB_FID = ? ORDER BY s.sub_xh, s.AUTOID",
                             {order});
    while (q.next()) {
        QStringList cells{QString::number(q.value(0).toInt())};
        for (int i : {1, 2, 3, 4, 5}) cells << Decimal::fromVariant(q.value(i)).rounded(4).toPlain();
        cells << q.value(6).toString() << q.value(7).toString() << Decimal::fromVariant(q.value(8)).rounded(4).toPlain();
        lines << cells.join(":");
    }
    q.finish();
    // Nothing is delivered yet, so the ordered quantity, the outstanding one, the requirement and
    // the planned issue agree: 3 for g and 2 for p1.
    EXPECT_EQ(lines, (QStringList{QString("%1:3:1.235:3.71:3:3:-1:急:3").arg(g), QString("%1:2:5:10:2:2:-1::2").arg(p1)}));
    // The quotation stays as it was; a quotation that is gone makes no order.
    EXPECT_EQ(stored(id), before);
    DeleteQuotation(session(), id);
    EXPECT_EQ(refusal([&] { QuotationToOrder(session(), id); }), err("此记录已经不存在"));
    // Still the one order from before: the refused attempt left no header behind.
    EXPECT_EQ(count("XS_DD"), 1);
}

} // namespace
} // namespace qmx
