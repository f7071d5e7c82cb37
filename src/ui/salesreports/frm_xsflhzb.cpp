// Sales per material category.
#include "salesreports/frm_xsflhzb.h"
#include "app/actions.h"
#include "app/startup.h"
#include <QDateEdit>
#include <QLineEdit>

namespace qmx {

// Shows sales summed by material category for a period; the constructor adds the filters, columns
// and query, and the base class runs the search.
static const bool qmx_xsflhzb_window = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_xsflhzb"), windowOf<Tfrm_xsflhzb>());
    return true;
}();

Tfrm_xsflhzb::Tfrm_xsflhzb(QWidget* parent)
    : TradeReportScreen(TradeSide::Sales, QStringLiteral("frm_xsflhzb"), QStringLiteral("物料分类汇总表"), parent) {
    // An empty name: all customers.
    addUnitFilter(QStringLiteral("客户名称："), true);
    addPeriod(QStringLiteral("开始日期："), QStringLiteral("结束日期："));
    action(Search)->setText(QStringLiteral("统计"));
    // The price column has no sum, since unit prices of different categories do not add up to
    // anything.
    setColumns({{"wp_wllb", "物料类别", 160},
                {.field = "sub_wpsl", .caption = "数量", .width = 90, .sum = true, .format = "0.00"},
                {.field = "sub_dj", .caption = "单价", .width = 90, .format = "0.00"},
                {.field = "sub_wpje", .caption = "金额", .width = 100, .sum = true, .format = "0.00"}});
    setKeyField(QStringLiteral("wp_wllb"));
    // The filters are read each time the query runs. A unit key of 0 stands for all customers; a
    // typed name without a key is resolved in the base refresh first.
    setQuery([this] { return salesByCategoryQuery(currentSession(), unitKey(), fromBox()->date(), toBox()->date()); });
    resize(600, 480);
}

} // namespace qmx
