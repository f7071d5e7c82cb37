// Order fulfilment (订单执行): the delivered, returned and posted quantities of order lines and
// the completion of orders, kept from the stock lines made against them.
#pragma once
#include "stock/orderfollow.h"
#include <QString>

namespace qmx {

namespace order_text {
inline const QString notApproved = QStringLiteral("包括了没有审核的订单，不能保存");
inline const QString forced = QStringLiteral("此单已经强制完成了!!!");
inline const QString overReceipt = QStringLiteral("采购入库数量不能天于采购订单数量");
inline const QString overDelivery = QStringLiteral("销售发货数量不能大于销售订单数量");
inline const QString overReturn = QStringLiteral("退货数量不能大于已发货数量");
inline const QString notSalesOrder = QStringLiteral("只能选择销售订单的明细");
inline const QString notPurchaseOrder = QStringLiteral("只能选择采购订单的明细");
inline const QString otherUnit = QStringLiteral("订单的单位与单据的单位不一致,不能保存");
} // namespace order_text

} // namespace qmx
