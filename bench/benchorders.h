// Sales orders and report reads the benchmarks on the history company share.
#pragma once
#include "platform/listquery.h"
#include "sales/orders.h"
#include "stockhistory.h"
#include <benchmark/benchmark.h>

namespace qmx::bench {

// A new sales order of the customer dated the posting day, in the company's warehouse.
inline OrderBuffer newSalesOrder(StockCompany& c, int customer) {
    OrderBuffer b = NewOrder(c.db(), TXS_DD::sales);
    TXS_DD& h = *b.header;
    h.DWID = customer;
    h.DJRQ = kPostDay;
    h.jhrq = kPostDay;
    h.bbfh = QStringLiteral("RMB");
    h.CKID = c.warehouse();
    return b;
}

// Saves and audits a sales order of one each of 10 goods in stock at 10; returns its key.
inline int saveAuditedTenLineOrder(StockCompany& c, int customer) {
    OrderBuffer b = newSalesOrder(c, customer);
    for (int g : c.goodsInStock(10)) {
        TXS_DDSUB& l = b.addLine();
        l.SUB_WPID = g;
        l.SUB_DDSL = Decimal(1);
        l.SUB_WPDJ = Decimal(10);
        l.SUB_DDJE = Decimal(10);
        l.sub_zkl = Decimal(1);
        c.moved(g, Decimal(-1));
    }
    return SaveOrder(c.session(), b, true);
}

// Runs a report's statement and reads every value; returns the number of rows.
inline int readAll(StockCompany& c, const ListQuery& q) {
    QSqlQuery r = c.db().query(q.sql, q.params);
    const int columns = r.record().count();
    int rows = 0;
    while (r.next()) {
        ++rows;
        for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(r.value(i));
    }
    return rows;
}

} // namespace qmx::bench
