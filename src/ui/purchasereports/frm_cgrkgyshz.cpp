// Purchase receipts against returns.
#include "purchasereports/frm_cgrkgyshz.h"
#include "app/actions.h"
#include "app/startup.h"
#include <QDateEdit>

namespace qmx {

// Configures a report comparing received and returned purchase quantities over a period, and
// registers it by class name. The constructor adds the period boxes first, then the columns and
// the query that reads those boxes.
static const bool qmx_cgrkgyshz_window = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_cgrkgyshz"), windowOf<Tfrm_cgrkgyshz>());
    return true;
}();

Tfrm_cgrkgyshz::Tfrm_cgrkgyshz(QWidget* parent)
    : TradeReportScreen(TradeSide::Purchase, QStringLiteral("frm_cgrkgyshz"), QStringLiteral("采购进货单客户汇总表"), parent) {
    addPeriod(QStringLiteral("登记日期"), QStringLiteral("至"));
    setColumns({{"dw_mc", "单位名称", 160},
                {"wp_no", "物品编号", 100},
                {"wp_mc", "物品名称", 150},
                {"wp_xh", "型号", 80},
                {"wp_gg", "规格", 80},
                {"wp_jldw", "计量单位", 60},
                {.field = "rksl", .caption = "进货入库数量", .width = 100, .sum = true, .format = "0.00"},
                {.field = "tksl", .caption = "进货退货数量", .width = 100, .sum = true, .format = "0.00"},
                {.field = "jy", .caption = "实际进货数量", .width = 100, .sum = true, .format = "0.00"}});
    // The lambda fetches the session and both dates whenever it is called, so a later change of
    // period takes effect without setting the query again.
    setQuery([this] { return receiptsAgainstReturnsQuery(currentSession(), fromBox()->date(), toBox()->date()); });
    resize(1000, 520);
}

} // namespace qmx
