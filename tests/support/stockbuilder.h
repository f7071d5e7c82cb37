// The small builder of stock documents for the tests: a header record and line records, saved
// through the document flows.
#pragma once
#include "stock/stockdocument.h"

namespace qmx::test {

// A new document of the type dated `date`, numbered, in a warehouse, made out to a unit.
inline StockBuffer stockDocument(Tdm& db, int type, const QDate& date, const QString& number, int warehouse, int unit = 0) {
    StockBuffer d = NewStockDocument(db, type);
    d.header->DJRQ = date;
    d.header->djbh = number;
    d.header->ckid = warehouse;
    d.header->DWID = unit;
    return d;
}

// A line record of goods (0: a line without goods, which the save skips), qty at price, amount
// qty x price; warehouse 0 takes the header's.
inline void fillStockLine(Tdbjlsub& l, int goods, const Decimal& qty, const Decimal& price, int warehouse = 0) {
    if (goods != 0) l.sub_wpid = goods;
    l.sub_wpsl = qty;
    l.sub_wpdj = price;
    l.sub_wpje = qty * price;
    l.sub_ckid = warehouse;
}

inline Tdbjlsub& addStockLine(StockBuffer& d, int goods, const Decimal& qty, const Decimal& price, int warehouse = 0) {
    Tdbjlsub& l = d.addLine();
    fillStockLine(l, goods, qty, price, warehouse);
    return l;
}

} // namespace qmx::test
