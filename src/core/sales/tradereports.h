// Sales and purchase reports (销售报表 / 采购报表): net trade per unit and goods with the lines
// behind it, ordered against delivered quantities, open and overdue order lines, monthly sales
// per customer, sales per material category and receipts against returns. Each is one
// read-only statement with bound values for a report screen to run; nothing here writes.
//
// A sales report and its purchase twin share one statement: the side picks the two document
// types (sales slips 21 / returns 22, purchase receipts 11 / returns 12) and the sign that makes
// a figure net. A slip line has sub_fg = -1 and a receipt line +1, so the net quantity of a side
// is Σ sub_wpsl × sub_fg × side sign (sales -1, purchases +1): returns lower quantity, amount and
// cost alike. Unless drafts are asked for, only audited lines (sub_sh = 1) count.
//
// What an order line has delivered (or received) is computed from the audited stock lines made
// against it (sub_ddsubid), returns subtracted, in the statement itself; force-completed orders
// are left out of every list of open lines.
//
// An operator restricted to authorised basic information sees only the goods under his granted
// top-level categories in every report that lists goods; the monthly sales per customer are
// whole documents' money and stay whole.
#pragma once
#include "app/session.h"
#include "platform/listquery.h"
#include <QDate>
#include <QString>

namespace qmx {

enum class TradeSide { Sales, Purchase };

namespace trade_report_text {
inline const QString total = QStringLiteral("合计");
} // namespace trade_report_text

// 销售汇总表 (Tfrm_xspb1) / 采购汇总表 (Tfrm_cgpb1): per unit whose name contains the text, one row
// per goods (lx 0) and then the unit's total row (lx 1: wp_mc "合计", wp_xh the unit's name).
// Columns lx, dwid, dw_mc, sub_wpid, wp_no, wp_mc, wp_xh, wp_jldw, sub_x2, sub_wpsl, sub_wpje, cbje (net
// cost: quantity × line cost), mje (amount - cost). Ordered by unit, then goods number.
ListQuery tradeByUnitQuery(const Session& s, TradeSide side, const QDate& from, const QDate& to,
                           const QString& unitName, bool withDrafts);
// 销售商品汇总表 (Tfrm_xspb2) / 采购商品汇总表 (Tfrm_cgpb2): per goods whose name or model contains
// the text, one row per unit (lx 0) and then the goods' total row (lx 1: dw_mc "合计", dw_lxdh the
// goods name). Columns lx, sub_wpid, dwid, dw_no, dw_mc, dw_lxdh, wp_mc, wp_xh, sub_x2, sub_wpsl,
// sub_wpje. Ordered by goods, then unit number.
ListQuery tradeByGoodsQuery(const Session& s, TradeSide side, const QDate& from, const QDate& to,
                            const QString& goodsText, bool withDrafts);
// The lines behind a row, in date order: 销售明细表 (Tfrm_xspbmx) / 采购明细表 (Tfrm_cgpbmx1) of one
// unit, 销售商品明细表 (Tfrm_xspbmx1) / 采购商品明细表 (Tfrm_cgpbmx2) of one goods item. Columns
// autoid, id (document key), djrq, djbh, djlx, dwid, dw_mc, sub_wpid, wp_mc, wp_xh, wp_jldw, sub_x2,
// sub_wpsl, sub_wpdj, sub_wpje, sh.
enum class TradeLinesOf { Unit, Goods };
ListQuery tradeLinesQuery(const Session& s, TradeSide side, TradeLinesOf of, int key, const QDate& from, const QDate& to,
                          bool withDrafts);

// Ordered against delivered (received) quantities of order lines.
enum class OrderGrouping {
    UnitThenGoods, // per unit one row per goods, then the unit's total row (wp_no / wp_mc show the unit, wp_xh "合计")
    GoodsThenUnit, // per goods one row per unit, then the goods' total row (dw_no / dw_mc show the goods)
    GoodsOnly,     // one row per goods, no total rows
};
enum class OrderMatch { None, GoodsNo, GoodsName, GoodsModel, GoodsSpec, GoodsNoOrName, UnitNo, UnitName };
struct OrderSummaryFilter {
    TradeSide side = TradeSide::Sales;
    OrderGrouping grouping = OrderGrouping::UnitThenGoods;
    QDate from, to;        // on the order line's date; null: no bound
    bool openOnly = false; // lines not fully delivered of orders not force-completed
    int goods = 0;         // one goods item; 0: all
    OrderMatch match = OrderMatch::None;
    QString matchText;     // contained in the matched column
};
// 客户销售订单汇总表 (Tfrm_xsddkhzb), 销售订单汇总表 (Tfrm_xsddhzb), 采购订单商品汇总表
// (Tfrm_cgdwphzb) with its detail (Tfrm_cgdwmx), 采购订单未到供应商汇总 (Tfrm_cgkhdhzb). Columns lx,
// sub_dwid, sub_wpid, dw_no, dw_mc, wp_no, wp_mc, wp_xh, wp_gg, wp_jldw, ddsl (ordered), sjfs
// (delivered or received on audited documents, net of returns), jy (ddsl - sjfs).
ListQuery orderSummaryQuery(const Session& s, const OrderSummaryFilter& f);

// 末发货销售商品汇总表 (Tfrm_wxsfhd) / 采购未到货汇总表 (Tfrm_cgddwrk): order lines due on or before
// the date and not fully delivered (received), of orders not force-completed; the texts (empty:
// any) are contained in the unit name, goods number and goods name. Columns id (order key), djlx
// (order type), djbh, autoid, sub_wpid, sub_dwid, jhrq, sub_ddsl, sub_sjfs, jy, wp_no, wp_mc,
// wp_xh, wp_gg, wp_jldw, dw_no, dw_mc. Ordered by due date and number.
ListQuery openOrderLinesQuery(const Session& s, TradeSide side, const QDate& dueBy, const QString& unitName = {},
                              const QString& goodsNo = {}, const QString& goodsName = {});

// 销售汇总表 (Tfrm_xshzb) 月汇总表: per customer and month of the year, from the audited slips and
// returns themselves (counter sales included): zjje (sales), jsje (returns), ye (zjje - jsje),
// skje (received on the spot, less paid back on returns). Units whose number and name contain
// the texts. Columns dwid, dw_no, dw_mc, yymm (yyyymm), zjje, jsje, ye, skje.
ListQuery monthlySalesQuery(const Session& s, int year, const QString& unitNo, const QString& unitName);
// 月明细表: the customer's audited slips and returns of the month, one row per document: id,
// djrq, djbh, djlx, ye (signed amount), skje.
ListQuery monthlySalesDocumentsQuery(const Session& s, int unit, int yymm);

// 物料分类汇总表 (Tfrm_xsflhzb): net audited sales per material category (wp_wllb) of one customer
// (0: all) with a positive quantity. Columns wp_wllb, sub_wpsl, sub_wpje, sub_dj (amount / quantity).
ListQuery salesByCategoryQuery(const Session& s, int customer, const QDate& from, const QDate& to);

// 采购进货单客户汇总表 (Tfrm_cgrkgyshz): audited purchase receipts against returns dated in the
// range, per goods one row per supplier (lx 0) and a total row (lx 1, dw_mc "合计"). Columns lx,
// sub_wpid, dwid, dw_no, dw_mc, wp_no, wp_mc, wp_xh, wp_gg, wp_jldw, rksl, tksl, jy (rksl - tksl).
// Ordered by goods, then total rows last, then supplier key descending.
ListQuery receiptsAgainstReturnsQuery(const Session& s, const QDate& from, const QDate& to);

// The types a side's reports read: {slip or receipt, return}.
std::pair<int, int> tradeTypes(TradeSide side);

} // namespace qmx
