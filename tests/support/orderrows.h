// An audited order of one line for window and flow tests: qty of the goods at 11.3 including 13%
// tax (10 without), made through the order flows.
#pragma once
#include "sales/orders.h"
#include "app/session.h"

namespace qmx::test {

inline int addAuditedOrder(const Session& s, int type, int unit, int warehouse, int goods, const Decimal& qty,
                           const QString& number, const QString& customerOrder = {}) {
    OrderBuffer b = NewOrder(s.db, type);
    b.numberSeries.clear();
    TXS_DD& h = *b.header;
    h.DWID = unit;
    h.DJRQ = QDate(2026, 3, 1);
    h.jhrq = QDate(2026, 3, 10);
    h.bbfh = "RMB";
    h.CKID = warehouse;
    h.DJBH = number;
    h.khddh = customerOrder;
    TXS_DDSUB& l = b.addLine();
    l.SUB_WPID = goods;
    l.SUB_DDSL = qty;
    l.SUB_WPDJ = Decimal::parse("11.3").value();
    l.SUB_DDJE = qty * l.SUB_WPDJ.get();
    l.sub_wpsl = Decimal(13);
    l.sub_wpbhsdj = Decimal(10);
    l.sub_zqdj = l.SUB_WPDJ.get();
    l.sub_zkl = Decimal(1);
    return SaveOrder(s, b, true);
}

} // namespace qmx::test
