// Sales order summary window.
#include "sales/frm_xsddsccg.h"
#include "app/actions.h"
#include "app/kortool.h"
#include "app/rights.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/prompter.h"
#include "sales/frm_unsccgdhzb.h"
#include "sales/ordersummary.h"
#include <QCheckBox>
#include <QDateEdit>

namespace qmx {

// Lists sales order lines by delivery date and turns the pending ones into a purchase summary, or
// cancels one through a second window. The two dates and the pending box drive the query, and
// makeSummary() works from the same boxes. Both commands need the order list's modify level and
// read the rows again after a success.
QMX_ACTION_WINDOW("act_xsdgl", windowOf<Tfrm_xsddsccg>());

Tfrm_xsddsccg::Tfrm_xsddsccg(QWidget* parent)
    : ReportScreen(QStringLiteral("frm_xsddsccg"), QStringLiteral("销售订单汇总处理"), parent) {
    const QDate today = windowServerDate();
    m_from = addDateFilter(QStringLiteral("交货日期："), MonthStartOf(today));
    m_to = addDateFilter(QStringLiteral("结束日期："), today);
    m_pending = addCheckFilter(QStringLiteral("未生成采购汇总表"), true);
    action(Close)->setText(QStringLiteral("返回"));
    m_make = addToolAction(QStringLiteral("生成采购汇总表"), [this] { makeSummary(); });
    m_cancel = addToolAction(QStringLiteral("取消生成采购汇总表"), [this] { cancelSummary(); });
    // Both go before Print, making first and cancelling second.
    for (QAction* a : {m_make, m_cancel}) toolBar()->insertAction(action(Print), a);
    setColumns({{"dw_no", "单位编号", 90},
                {"dw_mc", "单位名称", 150},
                {"wp_no", "物品编号", 90},
                {"wp_mc", "物品名称", 150},
                {"wp_xh", "型号", 80},
                {.field = "sub_ddsl", .caption = "订单数量", .width = 80, .sum = true, .format = "0.00"},
                // what a summary totals: the quantity still to deliver
                {.field = "sub_jssl", .caption = "未完成数量", .width = 80, .sum = true, .format = "0.00"},
                {.field = "sub_sccgxh", .caption = "结算序号", .width = 70,
                 .text = [](const QVariant& v) { return v.toInt() > 0 ? QString::number(v.toInt()) : QString(); }},
                {"sub_jhrq", "交货日期", 85},
                {"sub_djrq", "登记日期", 85}});
    setKeyField(QStringLiteral("autoid"));
    // The boxes are read when the query runs, so each refresh follows their current setting.
    setQuery([this] { return SummaryLinesQuery(m_from->date(), m_to->date(), m_pending->isChecked()); });
    resize(1000, 560);
    refresh();
}

void Tfrm_xsddsccg::makeSummary() {
    if (!CheckRight(currentSession(), RightCheck::modify(Level::OrderList))) return;
    // With the box unticked the list is not limited to pending lines, so the command stops with a
    // message.
    if (!m_pending->isChecked()) {
        prompter().message(summary_text::alreadyMade, QStringLiteral("提示"));
        return;
    }
    // Only the dates are passed: the summary covers the period, whichever row is current. When
    // runFlow returns false, the list stays and no success is reported.
    if (!runFlow([&] { MakePurchaseSummary(currentSession(), m_from->date(), m_to->date()); })) return;
    refresh();
    prompter().message(summary_text::done, QStringLiteral("提示"));
}

void Tfrm_xsddsccg::cancelSummary() {
    if (!CheckRight(currentSession(), RightCheck::modify(Level::OrderList))) return;
    Tfrm_unsccgdhzb w(this);
    // The choice of what to cancel is left to the dialog; closing it without accepting leaves the
    // list unread.
    if (execModal(&w) == QDialog::Accepted) refresh();
}

} // namespace qmx
