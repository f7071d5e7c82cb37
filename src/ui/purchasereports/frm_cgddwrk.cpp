// Overdue purchase order lines.
#include "purchasereports/frm_cgddwrk.h"
#include "app/actions.h"

namespace qmx {

// Registers the window factory under its class name during static initialization. The constructor
// only hands the purchase side, captions and column title to the shared OpenOrderLinesScreen.
static const bool qmx_cgddwrk_window = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_cgddwrk"), windowOf<Tfrm_cgddwrk>());
    return true;
}();

Tfrm_cgddwrk::Tfrm_cgddwrk(QWidget* parent)
    : OpenOrderLinesScreen(TradeSide::Purchase, QStringLiteral("frm_cgddwrk"), QStringLiteral("采购未到货汇总表"),
                           QStringLiteral("到期交货日期："), false, QStringLiteral("收货数量"), parent) {}

} // namespace qmx
