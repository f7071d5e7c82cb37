// Stock lines from order lines (订单生成): the one builder behind "生成销售单", the slip's and
// the sales return's "选单", "生成进货单" and the receipt's "订单选择".
#pragma once
#include "app/session.h"
#include "platform/listquery.h"
#include "stock/stockdocument.h"

namespace qmx {

namespace order_text {
inline const QString saveFirst = QStringLiteral("请先保存,才能生成");
inline const QString nothingLeft = QStringLiteral("此订单已经没有可生成的明细了");
inline const QString notOrderDocument = QStringLiteral("此单据类型不能从订单生成");
} // namespace order_text

// The stock lines of a document of the type (21 sales slip, 22 sales return, 11 purchase
// receipt) made from the stored lines of an order (all, or the given line keys), in display
// order. Quantity: what is left to deliver or receive (ordered − delivered + returned), or for a
// return what was delivered and not yet returned; lines with nothing left are skipped. Price,
// list price, discount, tax rate, batch, part number and the links come from the order line;
// amount = quantity × price (to 2 places on the sales side); a receipt's cost is the price
// without tax. An order of the other side, or one with nothing left, is refused.
QList<Owned<Tdbjlsub>> OrderStockLines(Tdm& db, int order, int stockType, const QList<int>& lines = {});

// What an order-line picker offers lines for.
enum class OrderLinePick {
    Deliver, // a sales slip: open audited sales-order lines with something left to deliver
    Return,  // a sales return: audited sales-order lines delivered and not all returned
    Receive, // a purchase receipt: open audited purchase-order lines with something left
};
// The picker's rows (VIEW_xsdd columns, with "sl": what is left) of the unit's orders (any
// unit's when 0, receipts only), lines already on the document left out, the goods' number or
// name or the order number containing `text`; by order number and line.
ListQuery OrderLinePickQuery(OrderLinePick pick, int unit, const QList<int>& excludedLines, const QString& text);

// "生成销售单" / "生成进货单": a new unaudited document of the type (21 or 11) for the order's
// unit dated today, numbered from the type's series, with every line that has something left,
// saved in one transaction. Returns its key.
int GenerateStockDocument(const Session& s, int order, int stockType);

} // namespace qmx
