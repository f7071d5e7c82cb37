// Order templates: offered by the unit's key, the checks of templates and lines, lines in their
// entry order, and the delete rule on a template with lines.
#include "../stock/stock_support.h"
#include "records/saverecord.h"
#include "refrows.h"
#include "sales/jc_cp.h"
#include "sales/jc_cpsub.h"
#include "sales/ordertemplate.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;

// The add helpers write through the record classes, so the save checks of templates and lines run
// on each row and a refused row raises out of the helper. That lets the same helpers build valid
// data and provoke refusals. Goods `g`, `unit()`, `goods()` and `count()` come from the stock
// fixture.
class OrderTemplateTest : public test::StockTest {
protected:
    // Returns the new template's key. The operator name and the date are fixed; the list test
    // reads the name back.
    int addTemplate(int unitKey, const QString& remark = {}) {
        return test::addRow<TJC_CP>(db(), [&](TJC_CP& r) {
            r.dwid = unitKey;
            r.BZ = remark;
            r.ZDY = "张三";
            r.DJRQ = QDate(2024, 3, 1);
        });
    }
    // Quantity and price go in as text and become decimals, so 0.0001 reaches the check exactly. A
    // price of 0 is accepted; only the quantity must be above 0.
    int addLine(int templateKey, int goodsKey, const char* qty, const char* price = "0") {
        return test::addRow<TJC_CPSUB>(db(), [&](TJC_CPSUB& r) {
            r.FID = templateKey;
            r.WPID = goodsKey;
            r.SL = dec(qty);
            r.DJ = dec(price);
        });
    }
    // Rows are kept in the order the query yields them, so comparing with a list checks the
    // sorting as well as the selection.
    QList<int> keys(const ListQuery& q, const char* field = "ID") {
        QList<int> out;
        QSqlQuery r = db().query(q.sql, q.params);
        while (r.next()) out << r.value(field).toInt();
        return out;
    }
};

// A name pattern would offer "华丰" the templates of "华丰五金" too; the unit's key does not.
TEST_F(OrderTemplateTest, TemplatesAreOfferedByTheUnitsKeyOnly) {
    const int hf = unit("华丰");
    const int hfwj = unit("华丰五金");
    // The templates of the two units are entered alternately, so {a, c} has to skip the row
    // between them.
    const int a = addTemplate(hf, "常用");
    const int b = addTemplate(hfwj, "五金");
    const int c = addTemplate(hf, "节日");
    EXPECT_EQ(keys(orderTemplateListQuery(hf)), (QList<int>{a, c}));
    EXPECT_EQ(keys(orderTemplateListQuery(hfwj)), (QList<int>{b}));
    // Key 0 stands for no unit filter and lists all templates.
    EXPECT_EQ(keys(orderTemplateListQuery(0)), (QList<int>{a, b, c}));
    QSqlQuery q = db().query(orderTemplateListQuery(hfwj).sql, orderTemplateListQuery(hfwj).params);
    ASSERT_TRUE(q.next());
    // The helper stored the unit only as a key, so the list statement has to supply the name by
    // way of it.
    EXPECT_EQ(q.value("dw_mc").toString(), "华丰五金");
    EXPECT_EQ(q.value("ZDY").toString(), "张三");
}

TEST_F(OrderTemplateTest, TemplatesAndLinesAreRefusedWithoutWhatTheyNeed) {
    const int cust = unit("C1");
    const int tpl = addTemplate(cust);
    // Each save is kept as a closure and runs later inside `refusal`, which turns the raised error
    // into text. Keys moved up by 100 point at rows that were never added.
    struct Case {
        const char* what;
        std::function<void()> save;
        QString message;
    };
    const std::vector<Case> cases{
        {"template without unit", [&] { addTemplate(0); }, ordertemplate_text::noUnit},
        {"template of a unit that does not exist", [&] { addTemplate(cust + 100); }, ordertemplate_text::noUnit},
        {"line without goods", [&] { addLine(tpl, 0, "1"); }, ordertemplate_text::noGoods},
        {"line of goods that do not exist", [&] { addLine(tpl, g + 100, "1"); }, ordertemplate_text::noGoods},
        {"line with quantity 0", [&] { addLine(tpl, g, "0"); }, ordertemplate_text::noQuantity},
        {"line with a negative quantity", [&] { addLine(tpl, g, "-2"); }, ordertemplate_text::noQuantity},
        {"line without a template", [&] { addLine(tpl + 100, g, "1"); }, ordertemplate_text::noTemplate},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.save), err(c.message)) << c.what;
    }
    // Only the template from the setup remains; no refused save left a row.
    EXPECT_EQ(count("JC_CP"), 1);
    EXPECT_EQ(count("JC_CPSUB"), 0);
    // The smallest quantity that is above 0 passes.
    addLine(tpl, g, "0.0001");
    EXPECT_EQ(count("JC_CPSUB"), 1);
}

TEST_F(OrderTemplateTest, LinesComeBackInTheirEntryOrder) {
    // G3 is added before G2, so the entry order G3, G1, G2 matches neither the order of the goods
    // keys nor that of the goods numbers.
    const int g3 = goods("G3");
    const int g2 = goods("G2");
    const int tpl = addTemplate(unit("C1"));
    const int other = addTemplate(unit("C2"));
    // Entered: G3, G1, G2 (goods keys not in that order), with another template's line between.
    const int l1 = addLine(tpl, g3, "2", "10.5");
    addLine(other, g, "9");
    const int l2 = addLine(tpl, g, "1.25", "3");
    const int l3 = addLine(tpl, g2, "4");
    // The first line is edited after the others were entered; it must show the new remark and
    // still come first.
    test::editRow<TJC_CPSUB>(db(), l1, [](TJC_CPSUB& r) { r.BZ = "改过"; });

    const QList<OrderTemplateLine> lines = OrderTemplateLines(db(), tpl);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ((QList<int>{lines[0].id, lines[1].id, lines[2].id}), (QList<int>{l1, l2, l3}));
    EXPECT_EQ(lines[0].goodsId, g3);
    EXPECT_EQ(lines[0].wp_no, "G3");
    EXPECT_EQ(lines[0].wp_jldw, "个");
    EXPECT_EQ(lines[0].quantity, dec("2"));
    EXPECT_EQ(lines[0].price, dec("10.5"));
    EXPECT_EQ(lines[0].remark, "改过");
    EXPECT_EQ(lines[1].quantity, dec("1.25"));
    // The list statement has to give the same order as the loaded lines.
    EXPECT_EQ(keys(orderTemplateLineQuery(tpl)), (QList<int>{l1, l2, l3}));
    // An unknown template key gives an empty list, not an error.
    EXPECT_TRUE(OrderTemplateLines(db(), tpl + 100).isEmpty());

    // A line reads its goods on request.
    TJC_CPSUB line(db());
    line.Load(l3);
    EXPECT_EQ(line.goods().WP_NO.get(), "G2");
}

TEST_F(OrderTemplateTest, TemplateWithLinesIsKeptUntilItsLinesAreDeleted) {
    const int tpl = addTemplate(unit("C1"));
    const int l1 = addLine(tpl, g, "1");
    const int l2 = addLine(tpl, g, "2");
    EXPECT_EQ(refusal([&] { deleteOrderTemplate(db(), tpl); }), err(ordertemplate_text::hasLines));
    EXPECT_EQ(count("JC_CP"), 1);
    EXPECT_EQ(count("JC_CPSUB"), 2);

    // The result tells whether a row was removed, so the second call on the same key returns false
    // without raising.
    EXPECT_TRUE(deleteOrderTemplateLine(db(), l1));
    EXPECT_FALSE(deleteOrderTemplateLine(db(), l1));
    // One remaining line is enough to hold the template.
    EXPECT_EQ(refusal([&] { deleteOrderTemplate(db(), tpl); }), err(ordertemplate_text::hasLines));
    EXPECT_TRUE(deleteOrderTemplateLine(db(), l2));
    EXPECT_TRUE(deleteOrderTemplate(db(), tpl));
    EXPECT_EQ(count("JC_CP"), 0);
    EXPECT_FALSE(deleteOrderTemplate(db(), tpl));
}

} // namespace
} // namespace qmx
