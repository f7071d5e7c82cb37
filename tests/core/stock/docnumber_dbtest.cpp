// A new stock document's number is drawn by its first save, in the save's transaction: a refused
// save uses none up, a typed number and a stored document's number are kept.
#include "app/numbering.h"
#include "stock_support.h"

namespace qmx {
namespace {

using test::err;
using test::refusal;

class DocumentNumberTest : public test::StockTest {
protected:
    QString day() { return DateCode(g_tool().ServerDate()); }
    QString numberOf(int id) { return value("SELECT djbh FROM dbjl WHERE ID = ?", {id}).toString(); }
    StockBuffer drawing(const QList<Owned<Tdbjlsub>>& lines) {
        StockBuffer d = doc(13, QDate(2026, 3, 1), lines);
        d.header->djbh = PeekNextNumber(db(), kDocumentNumberWidth, "ck_qtrkd", g_tool().ServerDate());
        d.numberSeries = "ck_qtrkd";
        return d;
    }
};

TEST_F(DocumentNumberTest, FirstSaveDrawsRefusedSaveDrawsNothingTypedAndStoredNumbersStay) {
    const QString prefix = value("SELECT js_zy FROM xt_js WHERE js_tb = 'ck_qtrkd'").toString();
    // Refused inside the transaction (unknown goods): the counter is untouched.
    Owned<Tdbjlsub> unknown = line(g, "1", "1");
    unknown->sub_wpid = 9999;
    EXPECT_EQ(refusal([&] { save(drawing({unknown})); }), err("此物料代号不存在"));
    EXPECT_TRUE(value("SELECT js_hm FROM xt_js WHERE js_tb = 'ck_qtrkd'").isNull());

    // Two windows showing the same next number each get their own at save.
    const StockBuffer a = drawing({line(g, "1", "1")}), b = drawing({line(g, "2", "1")});
    EXPECT_EQ(a.header->djbh.get(), b.header->djbh.get());
    const int first = save(a), second = save(b, true);
    EXPECT_EQ(numberOf(first), prefix + day() + "001");
    EXPECT_EQ(numberOf(second), prefix + day() + "002");

    // Saved again (stored) with its series still set: keeps its number, draws none.
    StockBuffer stored = LoadStockDocument(db(), first);
    stored.numberSeries = "ck_qtrkd";
    save(stored);
    EXPECT_EQ(numberOf(first), prefix + day() + "001");

    // A number of the clerk's own (no series given) is kept and draws nothing.
    StockBuffer own = doc(13, QDate(2026, 3, 1), {line(g, "1", "1")});
    own.header->djbh = "MY-7";
    EXPECT_EQ(numberOf(save(own)), "MY-7");
    EXPECT_EQ(value("SELECT js_hm FROM xt_js WHERE js_tb = 'ck_qtrkd'").toString(), day() + "002");
}

} // namespace
} // namespace qmx
