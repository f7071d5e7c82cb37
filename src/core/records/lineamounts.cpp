// The line price and amount rules.
#include "records/lineamounts.h"
#include "records/tbase.h"

namespace qmx {

namespace {
// 1 + rate%: the factor between the price with and without tax.
Decimal taxFactor(const Decimal& rate) { return Decimal(1) + rate * Decimal::fromRaw(100); }
} // namespace

// At a rate of 13 the factor is 1.13, so a price of 113 gives 100.
Decimal PriceExTax(const Decimal& price, const Decimal& ratePercent) { return price / taxFactor(ratePercent); }

// Returns a reference, so ApplyLineValue can store through it. PriceExTax leaves the switch and is
// answered by the last return, which gives the function a result on every path.
Decimal& LineFigures::operator[](LineRole r) {
    switch (r) {
    case LineRole::Quantity: return quantity;
    case LineRole::ListPrice: return listPrice;
    case LineRole::Discount: return discount;
    case LineRole::Price: return price;
    case LineRole::Amount: return amount;
    case LineRole::TaxRate: return taxRate;
    case LineRole::PriceExTax: break;
    }
    return priceExTax;
}

namespace {
void amountFromPrice(LineFigures& l, const LineRules& rules) {
    l.amount = l.quantity * l.price;
    if (rules.amountTo2Places) l.amount = l.amount.rounded(2);
}

void priceExTaxFromPrice(LineFigures& l, const LineRules& rules) {
    if (rules.hasTax) l.priceExTax = PriceExTax(l.price, l.taxRate);
}
} // namespace

void ApplyLineValue(LineFigures& l, LineRole typed, const Decimal& value, const LineRules& rules) {
    // Refused before anything is stored, so the line keeps its old figures.
    if (typed == LineRole::TaxRate && value < Decimal(0)) Tbase::Fail(QStringLiteral("税率不能为负数"));
    // Stored first: the branches below compute from the new value together with the other figures.
    l[typed] = value;
    switch (typed) {
    case LineRole::Quantity:
        amountFromPrice(l, rules);
        break;
    case LineRole::Price:
        priceExTaxFromPrice(l, rules);
        amountFromPrice(l, rules);
        break;
    case LineRole::ListPrice:
    case LineRole::Discount:
        if (!rules.hasListPrice) break;
        l.price = l.listPrice * l.discount;
        priceExTaxFromPrice(l, rules);
        amountFromPrice(l, rules);
        break;
    case LineRole::Amount:
        // Rounded before the division, so the price belongs to the amount that is kept. The amount
        // is not computed again from that price: 10 for a quantity of 3 gives 3.3333, and
        // multiplying back would turn the 10 into 9.9999.
        if (rules.amountTo2Places) l.amount = l.amount.rounded(2);
        if (!l.quantity.isZero()) {
            l.price = l.amount / l.quantity;
            priceExTaxFromPrice(l, rules);
        }
        break;
    case LineRole::PriceExTax:
        if (!rules.priceFromPriceExTax) break;
        l.price = l.priceExTax * taxFactor(l.taxRate);
        amountFromPrice(l, rules);
        break;
    case LineRole::TaxRate:
        if (!rules.hasTax) break;
        // The price without tax is the fixed figure here: 100 with the rate set to 13 gives a
        // price of 113, and a quantity of 2 an amount of 226.
        if (rules.priceFromPriceExTax) {
            l.price = l.priceExTax * taxFactor(l.taxRate);
            amountFromPrice(l, rules);
        } else {
            priceExTaxFromPrice(l, rules);
        }
        break;
    }
}

} // namespace qmx
