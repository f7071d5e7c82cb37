// Undelivered sales order lines.
#include "salesreports/frm_wxsfhd.h"
#include "app/actions.h"

namespace qmx {

// Registers the window factory under the class name during static initialisation and runs the
// shared open order lines screen for the sales side, with its text filters switched on.
static const bool qmx_wxsfhd_window = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_wxsfhd"), windowOf<Tfrm_wxsfhd>());
    return true;
}();

Tfrm_wxsfhd::Tfrm_wxsfhd(QWidget* parent)
    : OpenOrderLinesScreen(TradeSide::Sales, QStringLiteral("frm_wxsfhd"), QStringLiteral("末发货销售商品汇总表"),
                           QStringLiteral("到期日期："), true, QStringLiteral("实收数量"), parent) {}

} // namespace qmx
