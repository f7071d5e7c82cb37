// Order query (订单查询): the order lines of a period found by unit name, goods name, order type
// and state, for the purchase order query window.
#pragma once
#include "app/session.h"
#include "platform/decimal.h"
#include "platform/listquery.h"
#include <QDate>

namespace qmx {

struct OrderQueryFilter {
    QDate from, to;
    QString unitName;  // contained in the unit's name; empty: any
    QString goodsName; // contained in the goods' name; empty: any
    QString orderNo;   // contained in the customer's order number (khddh); empty: any
    bool numbersToo = false; // unitName and goodsName also match the unit's and goods' number
    int type = 0;      // 1 sales orders, 2 purchase orders, 0 both
    int state = -1;    // 0 open, 1 completed, -1 both
};

// One row per order line: id, autoid, dwid, djbh, dw_mc, dw_no, dw_lxdh, djrq, djzt, wp_no, wp_mc,
// wp_xh, wp_gg, wp_jldw, sub_ddsl, sub_wpdj, sub_ddje, sub_fhsl, sub_thsl, djlx, khddh, jhrq and
// hzt (the line's state: 1 when what was delivered less what came back covers the quantity
// ordered, else 0); by date, then order and line.
ListQuery OrderQuery(const Session& s, const OrderQueryFilter& f);

// 订单查找: one row per order of a period whose unit's name contains unitName (orders without a
// unit too when it is empty), of the type and state (an order without a state only under
// "both"): id, djbh, djrq, jhrq, zdr, rkzt, djzt, wcbz, khddh, djlx, shzt, ztsm, bz, chk, dw_mc;
// by date, then key. goodsName is not used.
ListQuery OrderListQuery(const Session& s, const OrderQueryFilter& f);

// 获取最近销售订单记录: the lines of the unit's newest order of the type (by date, then key), in
// display order: goods, quantity, price, remark. Empty when the unit has none.
struct RecentOrderLine {
    int goods = 0;
    Decimal quantity, price;
    QString remark;
};
QList<RecentOrderLine> RecentOrderLines(Tdm& db, int unit, int type);

// 相关销售单: the sales slips whose lines were made from the order's lines (ID, djbh), by key.
ListQuery OrderSlipsQuery(int order);

} // namespace qmx
