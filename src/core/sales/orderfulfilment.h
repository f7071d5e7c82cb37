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
} // namespace order_text

} // namespace qmx
