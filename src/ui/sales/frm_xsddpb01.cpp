// Sales order query window.
#include "sales/frm_xsddpb01.h"
#include "app/actions.h"
#include "app/dblink.h"
#include "app/kortool.h"
#include "app/rights.h"
#include "app/startup.h"
#include "framework/crosstabwindow.h"
#include "framework/gridsettings.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "sales/orderfulfilment.h"
#include "sales/orderlists.h"
#include "sales/orderquery.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace qmx {

// Lists order lines with their delivered and returned quantities, and offers cross tables and a
// recount over them. The constructor sets up filters, columns and query, then restores the
// operator's grid layout, which done() saves again on closing. The query reads the filter boxes
// whenever it runs, be it from a search, a refresh or, with the automatic search switched on, a
// filter change. Opening an order and repairing the counters both end in a refresh when they
// succeed.
QMX_ACTION_WINDOW("act_ddspcz", windowOf<Tfrm_xsddpb01>());

namespace {
const QString kDistributionTitle = QStringLiteral("按物品名称进行分布订单数量 ");
} // namespace

Tfrm_xsddpb01::Tfrm_xsddpb01(QWidget* parent, bool salesOnly)
    : ReportScreen(QStringLiteral("frm_xsddpb01"), QStringLiteral("销售订单查询"), parent) {
    const QDate today = windowServerDate();
    m_from = addDateFilter(QStringLiteral("开始日期："), MonthStartOf(today));
    m_to = addDateFilter(QStringLiteral("结束日期："), today);
    m_unit = addTextFilter(QStringLiteral("单位编号、名称："));
    m_goods = addTextFilter(QStringLiteral("物品编号、名称："));
    m_type = addChoiceFilter(QStringLiteral("单据类型："), {QStringLiteral("全部"), QStringLiteral("销售订单"), QStringLiteral("采购订单")});
    m_orderNo = addTextFilter(QStringLiteral("客户订单号："));
    m_state = addChoiceFilter(QStringLiteral("状态："), {QStringLiteral("二者"), QStringLiteral("未完成"), QStringLiteral("已完成")});
    if (salesOnly) {
        // Set before the change signals are connected further down, so fixing the type does not
        // start a search while the window is still being built.
        m_type->setCurrentIndex(1);
        m_type->setEnabled(false);
    }
    action(Close)->setText(QStringLiteral("退出.&Q"));
    m_open = addToolAction(QStringLiteral("调阅单据"), [this] { openOrder(); });
    toolBar()->insertAction(action(Close), m_open);
    // Used for the state of the order and of the line alike; null converts to 0 and so shows as
    // not completed.
    const auto done = [](const QVariant& v) { return v.toInt() == 0 ? QStringLiteral("未完成") : QStringLiteral("已完成"); };
    QList<GridColumn> columns{{.field = "dw_mc", .caption = "单位名称", .width = 150, .hideRepeats = true},
                              {"djbh", "单据编号", 110},
                              {.field = "djzt", .caption = "单据状态", .width = 60, .text = done},
                              {"khddh", "客户订单号", 100},
                              {.field = "hzt", .caption = "行状态", .width = 60, .text = done},
                              {"djrq", "登记日期", 85}};
    columns << OrderLineGoodsColumns(QStringLiteral("发货数量"));
    columns << GridColumn{.field = "sub_thsl", .caption = "退货数量", .width = 80, .sum = true, .format = "0.00"}
            << GridColumn{"jhrq", "交货日期", 85};
    setColumns(columns);
    // Must follow setColumns, since a layout can only be applied to columns that exist. The result
    // of runFlow is not looked at, so construction goes on when it returns false.
    if (hasDm()) runFlow([&] { RestoreGridLayout(screenName(), grid()); });
    // A row is an order line, not an order: an order with three lines fills three rows, so the key
    // is the line's autoid.
    setKeyField(QStringLiteral("autoid"));
    setQuery([this] {
        OrderQueryFilter f;
        f.from = m_from->date();
        f.to = m_to->date();
        f.unitName = m_unit->text();
        f.goodsName = m_goods->text();
        f.orderNo = m_orderNo->text();
        // The captions of the unit and goods boxes offer number or name, hence this flag; the
        // order list window, which asks for a name only, leaves it unset.
        f.numbersToo = true;
        f.type = m_type->currentIndex();
        // Here the list follows the codes shifted by one: position 0 (both) gives -1, 1 (not
        // completed) gives 0 and 2 (completed) gives 1. The order list window has the two states
        // the other way round, so the mappings cannot be swapped.
        f.state = m_state->currentIndex() - 1;
        return OrderQuery(currentSession(), f);
    });
    connect(grid(), &DataGrid::rowActivated, this, [this] { openOrder(); });

    // With search on filter change (parameter 2) the dates, texts and type search at once.
    if (hasDm() && currentSession().params.AutoSearch) {
        for (QDateEdit* d : {m_from, m_to}) connect(d, &QDateEdit::dateChanged, this, [this] { search(); });
        for (QLineEdit* e : {m_unit, m_goods}) connect(e, &QLineEdit::textChanged, this, [this] { search(); });
        connect(m_type, &QComboBox::currentIndexChanged, this, [this] { search(); });
    }

    const struct {
        const char* text;
        void (Tfrm_xsddpb01::*run)();
    } popup[] = {{"导出EXCEL", &Tfrm_xsddpb01::exportGrid},
                 {"复制到查询栏", &Tfrm_xsddpb01::copyToFilters},
                 {"按物品分布表", &Tfrm_xsddpb01::goodsDistribution},
                 {"按客户分布表", &Tfrm_xsddpb01::unitDistribution},
                 {"修复", &Tfrm_xsddpb01::repair}};
    for (const auto& p : popup) {
        auto* a = new QAction(QString::fromUtf8(p.text), grid());
        // The member pointer is copied, as the popup array ends with the constructor.
        connect(a, &QAction::triggered, this, [this, run = p.run] { (this->*run)(); });
        grid()->addAction(a);
    }
    resize(1100, 600);
}

QAction* Tfrm_xsddpb01::popupAction(const QString& text) const {
    // Compares the full text, and the first match wins, so a caption changed in the popup table
    // must be changed for callers as well.
    for (QAction* a : grid()->actions())
        if (a->text() == text) return a;
    return nullptr;
}

void Tfrm_xsddpb01::openOrder() {
    // The rows are read again only when OpenListedOrder returns true.
    if (OpenListedOrder(grid())) refresh();
}

void Tfrm_xsddpb01::copyToFilters() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    m_unit->setText(grid()->value(row, QStringLiteral("dw_mc")).toString());
    m_goods->setText(grid()->value(row, QStringLiteral("wp_mc")).toString());
    m_orderNo->setText(grid()->value(row, QStringLiteral("khddh")).toString());
}

// Works on the grid instead of running the query, so the table reflects the filters of the last
// read. The flag picks which of goods and units runs across.
void Tfrm_xsddpb01::distribution(bool goodsAcross) {
    CrossTab(kDistributionTitle, CrossTabOfGrid(grid(), OrderedQuantityDistribution(goodsAcross)), this);
}

void Tfrm_xsddpb01::goodsDistribution() { distribution(true); }

void Tfrm_xsddpb01::unitDistribution() { distribution(false); }

void Tfrm_xsddpb01::repair() {
    if (!CheckRight(currentSession(), RightCheck::modify(Level::OrderList))) return;
    OrderRepair r;
    QString error;
    {
        // The wait window goes before an error box is shown.
        WaitWindow wait(QStringLiteral("正在处理，请稍候"));
        // The error text is carried out of the block, because the wait window closes only when its
        // scope ends. Only Error is caught; other exceptions pass on to the caller.
        try {
            r = RepairOrders(currentSession());
        } catch (const Error& e) {
            error = e.message();
        }
    }
    if (!error.isEmpty()) {
        prompter().error(error);
        return;
    }
    // Lines fill %1 and orders %2: three lines corrected in two orders read "修复订单明细 3 行、订单 2 张".
    prompter().message(QStringLiteral("处理成功，修复订单明细 %1 行、订单 %2 张").arg(r.lines.size()).arg(r.orders.size()),
                       QStringLiteral("提示"));
    refresh();
}

void Tfrm_xsddpb01::done(int result) {
    // The layout is saved while the window is still open, before the base class finishes the
    // dialog. The outcome of saving is ignored, so it does not keep the window from closing.
    if (hasDm()) runFlow([&] { SaveGridLayout(screenName(), grid()); });
    ReportScreen::done(result);
}

} // namespace qmx
