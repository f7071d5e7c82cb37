// Order fulfilment (订单执行): the delivered, returned and posted quantities of order lines and
// the completion of orders, kept from the stock lines made against them.
#pragma once
#include "app/session.h"
#include "stock/orderfollow.h"
#include <QList>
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

// What a repair of the orders changed.
struct OrderRepair {
    QList<int> lines;  // order lines whose counters were rewritten
    QList<int> orders; // orders whose state (DJZT, wcbz, sjdjzt) was rewritten
};

// 修复: in one transaction, every order line's delivered, returned, posted and purchase-received
// quantities are recounted from the stock lines against it (0 where none is left), and every
// order's completion and posted completion from its lines; a force-completed order keeps its
// state and requirement. Lines and orders already right are left untouched.
OrderRepair RepairOrders(const Session& s);

} // namespace qmx
