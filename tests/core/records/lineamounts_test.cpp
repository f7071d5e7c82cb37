// The line price and amount rules of every document family, one table.
#include "records/lineamounts.h"
#include <gtest/gtest.h>

namespace qmx {
namespace {

// The parse result is dereferenced without a check, so each text in the table must be a valid
// number.
Decimal d(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

TEST(LineAmountsTest, TypedValueAndWhatItDerives) {
    // A case starts from the seven figures in before, types one value into one role and compares
    // all seven with after. Both arrays follow the column order given above before.
    struct Case {
        const char* name;
        LineRules rules;
        // quantity, list price, discount, price, amount, tax rate, price without tax
        const char* before[7];
        LineRole typed;
        const char* value;
        const char* after[7];
    };
    using R = LineRole;
    // Rounding shows in the 2-place cases: sales turns 3 × 1.3333 = 3.9999 into 4, while purchase
    // keeps 3.9999. A typed 10.005 first becomes 10.01 and then gives the price 10.01 / 3 =
    // 3.3367; the unrounded amount would give 3.335. A new tax rate of 6 keeps the 100 without tax
    // on a purchase line (price 106), but keeps the price 106 on a sales invoice (100 without
    // tax).
    const Case cases[] = {
        {"stock: quantity sets the amount", LineRules::stock(), {"2", "0", "0", "3", "6", "0", "0"}, R::Quantity, "5",
         {"5", "0", "0", "3", "15", "0", "0"}},
        {"stock: price sets the amount", LineRules::stock(), {"2", "0", "0", "3", "6", "0", "0"}, R::Price, "1.5",
         {"2", "0", "0", "1.5", "3", "0", "0"}},
        {"stock: amount sets the price", LineRules::stock(), {"4", "0", "0", "3", "12", "0", "0"}, R::Amount, "10",
         {"4", "0", "0", "2.5", "10", "0", "0"}},
        {"amount on a line without quantity leaves the price", LineRules::stock(), {"0", "0", "0", "3", "0", "0", "0"},
         R::Amount, "10", {"0", "0", "0", "3", "10", "0", "0"}},
        {"stock has no list price", LineRules::stock(), {"1", "0", "0", "3", "3", "0", "0"}, R::Discount, "0.5",
         {"1", "0", "0.5", "3", "3", "0", "0"}},
        {"sales: 零售价 10 折扣 0.9 gives 单价 9", LineRules::sales(), {"3", "10", "1", "10", "30", "0", "10"}, R::Discount,
         "0.9", {"3", "10", "0.9", "9", "27", "0", "9"}},
        {"sales: list price with the discount", LineRules::sales(), {"2", "0", "0.8", "0", "0", "0", "0"}, R::ListPrice,
         "5", {"2", "5", "0.8", "4", "8", "0", "4"}},
        {"sales: the amount to 2 places", LineRules::sales(), {"3", "0", "0", "0", "0", "13", "0"}, R::Price, "1.3333",
         {"3", "0", "0", "1.3333", "4", "13", "1.1799"}},
        {"sales: a typed amount to 2 places", LineRules::sales(), {"3", "0", "0", "1", "3", "0", "1"}, R::Amount, "10.005",
         {"3", "0", "0", "3.3367", "10.01", "0", "3.3367"}},
        {"purchase: the amount keeps 4 places", LineRules::purchase(), {"3", "0", "0", "0", "0", "0", "0"}, R::Price,
         "1.3333", {"3", "0", "0", "1.3333", "3.9999", "0", "1.3333"}},
        {"purchase: price without tax gives the price", LineRules::purchase(), {"2", "0", "0", "0", "0", "13", "0"},
         R::PriceExTax, "100", {"2", "0", "0", "113", "226", "13", "100"}},
        {"purchase: a new rate keeps the price without tax", LineRules::purchase(), {"1", "0", "0", "113", "113", "13", "100"},
         R::TaxRate, "6", {"1", "0", "0", "106", "106", "6", "100"}},
        {"sales: price without tax is not typed into", LineRules::sales(), {"1", "0", "0", "113", "113", "13", "100"},
         R::PriceExTax, "50", {"1", "0", "0", "113", "113", "13", "50"}},
        {"sales invoice: a new rate splits the price again", LineRules::salesInvoice(), {"1", "0", "0", "106", "106", "13", "93.8053"},
         R::TaxRate, "6", {"1", "0", "0", "106", "106", "6", "100"}},
    };
    // This order must match the columns of before and after, because the loops below pair them by
    // index alone.
    const LineRole roles[7] = {R::Quantity, R::ListPrice, R::Discount, R::Price, R::Amount, R::TaxRate, R::PriceExTax};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineFigures l;
        // Every role is set, so the figures a rule should leave alone have a known starting value
        // too.
        for (int i = 0; i < 7; ++i) l[roles[i]] = d(c.before[i]);
        ApplyLineValue(l, c.typed, d(c.value), c.rules);
        // Comparing all seven roles also catches a rule that changes a figure it should have left
        // as it was.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(l[roles[i]].toPlain(), d(c.after[i]).toPlain()) << "role " << i;
    }
}

} // namespace
} // namespace qmx
