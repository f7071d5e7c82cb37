// Loss and overage summary.
#include "stockreports/frm_ckpyhzb.h"
#include "framework/screenhooks.h"
#include "app/actions.h"
#include "app/kortool.h"
#include "app/startup.h"
#include "platform/errors.h"
#include "stock/stockreports.h"
#include <QDateEdit>
#include <QLineEdit>

namespace qmx {

// Shows loss and overage quantities per goods item for a period, with totals under both. The
// constructor sets up the filters, the columns and a query built from the filter boxes.
QMX_ACTION_WINDOW("act_bsbyhzb", windowOf<Tfrm_ckpyhzb>());

Tfrm_ckpyhzb::Tfrm_ckpyhzb(QWidget* parent)
    : ReportScreen(QStringLiteral("frm_ckpyhzb"), QStringLiteral("报损、报溢"), parent) {
    // The server's date is read once, so both ends of the default period derive from the same day
    // whatever the workstation's clock says.
    const QDate today = windowServerDate();
    m_from = addDateFilter(QStringLiteral("开始日期："), MonthStartOf(today));
    m_to = addDateFilter(QStringLiteral("至"), today);
    m_name = addTextFilter(QStringLiteral("物品名称："));
    setColumns({{"wp_no", "物品编号", 100},
                {"wp_mc", "商品名称", 150},
                {"wp_xh", "型号", 80},
                {"wp_gg", "规格", 80},
                {"wp_jldw", "计量单位", 60},
                {.field = "bssl", .caption = "报损数量", .width = 80, .sum = true, .format = "0.00"},
                {.field = "bysl", .caption = "报溢数量", .width = 80, .sum = true, .format = "0.00"}});
    // Rows are identified by the goods key, which is not among the columns.
    setKeyField(QStringLiteral("sub_wpid"));
    // The boxes are read each time the query is built, so changed filters count from the next
    // search on.
    setQuery([this] { return lossOverageQuery(currentSession(), m_from->date(), m_to->date(), m_name->text()); });
    resize(760, 500);
}

} // namespace qmx
