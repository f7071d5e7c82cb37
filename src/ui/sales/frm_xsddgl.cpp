// Order list window.
#include "sales/frm_xsddgl.h"
#include "app/actions.h"
#include "app/kortool.h"
#include "app/rights.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/prompter.h"
#include "sales/orderlists.h"
#include "sales/orderquery.h"
#include "sales/orders.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace qmx {

// Lists the orders of a period and runs commands on the current one. The constructor builds the
// filters, toolbar and columns and hands the base screen a query that reads the filter boxes each
// time it runs, so a refresh picks up whatever is set then. Deleting, completing, reopening and
// auditing share one path through change(), which checks the right, runs the flow, reports and
// reads the rows again. Editing goes its own way through EditListedOrder. Ticks are kept in the
// rows read, where the pop-up filter uses them.
QMX_ACTION_WINDOW("act_ddcx", windowOf<Tfrm_xsddgl>());

Tfrm_xsddgl::Tfrm_xsddgl(QWidget* parent) : ReportScreen(QStringLiteral("frm_xsddgl"), QStringLiteral("订单查找"), parent) {
    const QDate today = windowServerDate();
    m_from = addDateFilter(QStringLiteral("日期："), MonthStartOf(today));
    m_to = addDateFilter(QStringLiteral("到"), today);
    m_unit = addTextFilter(QStringLiteral("单位名称："));
    m_type = addChoiceFilter(QStringLiteral("订单类型："), {QStringLiteral("全部订单"), QStringLiteral("销售订单"), QStringLiteral("采购订单")});
    m_state = addChoiceFilter(QStringLiteral("状态："), {QStringLiteral("二者"), QStringLiteral("已完成"), QStringLiteral("未完成")});
    action(Close)->setText(QStringLiteral("退出.&Q"));
    action(Export)->setText(QStringLiteral("导出Excel"));
    const struct {
        const char* text;
        void (Tfrm_xsddgl::*run)();
    } commands[] = {{"编辑.&E", &Tfrm_xsddgl::editOrder},        {"删除", &Tfrm_xsddgl::deleteOrder},
                    {"强制完成", &Tfrm_xsddgl::forceComplete},   {"取消完成", &Tfrm_xsddgl::undoComplete},
                    {"审核", &Tfrm_xsddgl::audit},               {"反审", &Tfrm_xsddgl::cancelAudit}};
    for (const auto& c : commands) {
        // The member pointer is copied into the lambda because the commands array is gone once the
        // constructor returns, while the action can fire for as long as the window lives.
        QAction* a = addToolAction(QString::fromUtf8(c.text), [this, run = c.run] { (this->*run)(); });
        // Each action goes directly before Print, so the buttons end up in the order of the array.
        toolBar()->insertAction(action(Print), a);
    }
    // Builds the text function of a two-state column: null shows blank, 1 shows the second name,
    // and other values show the first. For shzt, 0 gives "未审" and 1 gives "已审". The names are
    // captured by value because the function outlives this call.
    const auto names = [](QString zero, QString one) {
        return [zero, one](const QVariant& v) { return v.isNull() ? QString() : v.toInt() == 1 ? one : zero; };
    };
    setColumns({{.field = "chk", .caption = "选择", .width = 40, .check = true},
                {"djbh", "单据编号", 110},
                {"djrq", "登记日期", 85},
                {"jhrq", "交货日期", 85},
                {"zdr", "制单人", 70},
                {"dw_mc", "单位名称", 150},
                // arrival state: hidden unless the operator shows it in the field settings
                {.field = "rkzt", .caption = "状态", .width = 60, .visible = false, .text = names("末到货", "已到货")},
                {.field = "djzt", .caption = "完成状态", .width = 60, .text = names("否", "是")},
                {"wcbz", "完成备注", 80},
                {"khddh", "客户订单号", 100},
                {.field = "djlx", .caption = "订单类型", .width = 70,
                 .text = [](const QVariant& v) {
                     // These are the same codes as the positions in the type filter, 1 for sales
                     // and 2 for purchase; null or another value shows blank.
                     return v.toInt() == 1 ? QStringLiteral("销售订单") : v.toInt() == 2 ? QStringLiteral("采购订单") : QString();
                 }},
                {.field = "shzt", .caption = "审核否", .width = 55, .text = names("未审", "已审")},
                {"ztsm", "状态说明", 100},
                {"bz", "备注", 120}});
    setKeyField(QStringLiteral("id"));
    setQuery([this] {
        OrderQueryFilter f;
        f.from = m_from->date();
        f.to = m_to->date();
        f.unitName = m_unit->text();
        f.type = m_type->currentIndex();
        // The state list is not in the order of the codes, so it is mapped: position 0 (both)
        // gives -1, 1 (completed) gives 1 and 2 (not completed) gives 0. Reordering the captions
        // means changing this line too.
        f.state = m_state->currentIndex() == 0 ? -1 : m_state->currentIndex() == 1 ? 1 : 0;
        return OrderListQuery(currentSession(), f);
    });
    connect(grid(), &DataGrid::rowActivated, this, [this] { editOrder(); });
    // A click on 选择 ticks or unticks the order in the rows read (until they are read again).
    connect(grid(), &QAbstractItemView::clicked, this, [this](const QModelIndex& at) {
        const QString chk = QStringLiteral("chk");
        // Only clicks in the tick column count. A tick not set yet reads as 0, so the first click
        // makes it 1, the value the pop-up filter looks for.
        if (at.isValid() && at.column() == grid()->columnOf(chk))
            grid()->queryModel()->setValue(at.row(), chk, grid()->value(at.row(), chk).toInt() != 0 ? 0 : 1);
    });
    // Pop-up: the ticked orders only, or all again (the rows read are kept).
    auto* ticked = new QAction(QStringLiteral("只显示打勾"), grid());
    connect(ticked, &QAction::triggered, this, [this] { grid()->setFilter(QStringLiteral("chk"), QStringLiteral("1")); });
    auto* all = new QAction(QStringLiteral("显示所有"), grid());
    connect(all, &QAction::triggered, this, [this] { grid()->clearFilter(); });
    grid()->addActions({ticked, all});
    resize(1100, 600);
    // Comes last because the read needs the columns, key field and query set above.
    refresh();
}

void Tfrm_xsddgl::printGrid() {
    if (const auto& print = screenHooks().printGrid) print(grid(), QStringLiteral("订单列表"));
}

void Tfrm_xsddgl::editOrder() {
    if (EditListedOrder(grid())) refresh();
}

// Without a current row it ends silently; without the right, CheckRight ends it. The id is taken
// from the row before the flow runs. If runFlow returns false, neither the success message nor the
// refresh follows, so the rows stay as they were read.
void Tfrm_xsddgl::change(const std::function<void(int)>& flow, const QString& done) {
    const int row = grid()->currentRow();
    if (row < 0) return;
    if (!CheckRight(currentSession(), RightCheck::modify(Level::OrderList))) return;
    const int id = grid()->value(row, QStringLiteral("id")).toInt();
    if (!runFlow([&] { flow(id); })) return;
    prompter().message(done, QStringLiteral("提示"));
    refresh();
}

void Tfrm_xsddgl::deleteOrder() {
    // The right is tested before the question, so an operator who may not delete is never asked to
    // confirm. The empty flow passed to change() touches no order.
    if (grid()->currentRow() < 0 || !Allowed(currentSession(), RightCheck::modify(Level::OrderList))) {
        change([](int) {}, QString()); // shows the refusal, or does nothing without a row
        return;
    }
    if (!prompter().confirm(QStringLiteral("删除当前记录吗?"), QStringLiteral("提示"))) return;
    // Reached only after a yes; change() checks the row and the right once more before DeleteOrder
    // runs.
    change([](int id) { DeleteOrder(currentSession(), id); }, QStringLiteral("删除成功"));
}

void Tfrm_xsddgl::forceComplete() {
    change([](int id) { ForceCompleteOrder(currentSession(), id); }, QStringLiteral("强制完成设置成功"));
}

void Tfrm_xsddgl::undoComplete() {
    change([](int id) { UndoCompleteOrder(currentSession(), id); }, QStringLiteral("取消完成设置成功"));
}

void Tfrm_xsddgl::audit() {
    change([](int id) { AuditOrder(currentSession(), id); }, QStringLiteral("处理成功"));
}

void Tfrm_xsddgl::cancelAudit() {
    change([](int id) { CancelAuditOrder(currentSession(), id); }, QStringLiteral("处理成功"));
}

} // namespace qmx
