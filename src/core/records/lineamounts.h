// The price and amount rules of a document line (单价/金额): one function over the roles a line's
// columns play, with the variants of the document families.
#pragma once
#include "platform/decimal.h"

namespace qmx {

enum class LineRole { Quantity, ListPrice, Discount, Price, Amount, TaxRate, PriceExTax };

// The figures of one line by role; a role the line does not have stays 0 and is never read.
struct LineFigures {
    Decimal quantity, listPrice, discount, price, amount, taxRate, priceExTax;
    Decimal& operator[](LineRole r);
};

// The variant of a document family.
struct LineRules {
    // Sales orders, slips and returns keep amounts to 2 places; purchases and invoices do not.
    bool amountTo2Places = false;
    // Purchase orders, receipts and purchase invoices: a typed price without tax gives the price.
    bool priceFromPriceExTax = false;
    bool hasListPrice = false; // the line has 零售价 and 折扣
    bool hasTax = false;       // the line has 税率 and 不含税单价

    static LineRules stock() { return {}; }
    static LineRules sales() { return {true, false, true, true}; }
    static LineRules purchase() { return {false, true, false, true}; }
    static LineRules salesInvoice() { return {false, false, false, true}; }
};

// A value typed into the column of a role, and what it changes of the others:
// - quantity or price: amount = quantity x price;
// - list price or discount: price = list price x discount, then the amount;
// - amount: price = amount / quantity (a quantity of 0 leaves the price alone);
// - price without tax (purchases): price = price without tax x (1 + rate%), then the amount;
// - tax rate (never below 0: refused with "税率不能为负数"): the price without tax from the price (or, for purchases, the price from it).
// Lines with tax keep the price without tax in step with the price they were given.
void ApplyLineValue(LineFigures& line, LineRole typed, const Decimal& value, const LineRules& rules);

// The price without tax of a price including tax at a rate in per cent: price ÷ (1 + rate%).
Decimal PriceExTax(const Decimal& price, const Decimal& ratePercent);

} // namespace qmx
