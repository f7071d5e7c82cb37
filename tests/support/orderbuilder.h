// The small builder of orders for the tests: an audited order of a unit with one line per goods,
// saved through the order flow.
#pragma once
#include "app/session.h"
#include "platform/tdm.h"
#include "sales/orders.h"
#include <QList>
#include <utility>

namespace qmx::test {

struct TestOrder {
    int id = 0;
    QList<int> lines; // line keys in the order given
};

// An audited order of the type (TXS_DD::sales / purchase) to the unit, dated 2026-03-01 and due
// 2026-03-10, numbered `number`, with (goods, quantity) lines at 5.
inline TestOrder saveTestOrder(const Session& s, int type, int unit, int warehouse, const QString& number,
                               const QList<std::pair<int, Decimal>>& lines) {
    OrderBuffer b = NewOrder(s.db, type);
    b.numberSeries.clear();
    b.header->DWID = unit;
    b.header->DJRQ = QDate(2026, 3, 1);
    b.header->jhrq = QDate(2026, 3, 10);
    b.header->bbfh = "RMB";
    b.header->CKID = warehouse;
    b.header->DJBH = number;
    for (const auto& [goods, qty] : lines) {
        TXS_DDSUB& l = b.addLine();
        l.SUB_WPID = goods;
        l.SUB_DDSL = qty;
        l.SUB_WPDJ = Decimal(5);
        l.SUB_DDJE = qty * Decimal(5);
        l.sub_zkl = Decimal(1);
    }
    TestOrder o;
    o.id = SaveOrder(s, b, true);
    QSqlQuery q = s.db.query(QStringLiteral("SELECT AUTOID FROM XS_DDSUB WHERE SUB_FID = ? ORDER BY AUTOID"), {o.id});
    while (q.next()) o.lines << q.value(0).toInt();
    return o;
}

} // namespace qmx::test
