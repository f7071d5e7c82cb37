// Purchase order query window.
#include "sales/frm_cgddcx.h"
#include "app/actions.h"
#include "app/kortool.h"
#include "app/startup.h"
#include "framework/crosstabwindow.h"
#include "framework/screenhooks.h"
#include "sales/orderlists.h"
#include "sales/orderquery.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace qmx {

// Lists order lines through a query built from the window's filter boxes, and leads from a listed
// line to its order. The query function reads the boxes when it runs, so a refresh uses what they
// hold at that moment. The tool button and row activation both end in openOrder, and two grid
// actions turn the listed lines into distribution tables.
QMX_ACTION_WINDOW("act_cgddcz", windowOf<Tfrm_cgddcx>());

Tfrm_cgddcx::Tfrm_cgddcx(QWidget* parent, bool purchaseOnly)
    : ReportScreen(QStringLiteral("frm_cgddcx"), QStringLiteral("采购订单查询"), parent) {
    // One server date feeds both ends of the default period, so they cannot come from different
    // days.
    const QDate today = windowServerDate();
    m_from = addDateFilter(QStringLiteral("开始日期："), MonthStartOf(today));
    m_to = addDateFilter(QStringLiteral("结束日期："), today);
    m_unit = addTextFilter(QStringLiteral("单位名称："));
    m_goods = addTextFilter(QStringLiteral("物品名称："));
    // The position is the code: 1 and 2 go into the filter unchanged and match what typeName reads
    // from djlx, so the order of these texts must not change.
    m_type = addChoiceFilter(QStringLiteral("单据类型："), {QStringLiteral("全部"), QStringLiteral("销售订单"), QStringLiteral("采购订单")});
    m_state = addChoiceFilter(QStringLiteral("状态："), {QStringLiteral("二者"), QStringLiteral("未完成"), QStringLiteral("已完成")});
    if (purchaseOnly) {
        // The locked box still holds index 2, so the query reads the purchase type from it like
        // any other choice.
        m_type->setCurrentIndex(2);
        m_type->setEnabled(false);
    }
    action(Close)->setText(QStringLiteral("退出.&Q"));
    m_open = addToolAction(QStringLiteral("调阅单据"), [this] { openOrder(); });
    // Puts the action in front of the close action; Qt moves an action the tool bar already holds,
    // so it does not appear twice.
    toolBar()->insertAction(action(Close), m_open);
    const auto typeName = [](const QVariant& v) {
        return v.toInt() == 1 ? QStringLiteral("销售订单") : v.toInt() == 2 ? QStringLiteral("采购订单") : QString();
    };
    // Every value other than 1, null included, is shown as unfinished.
    const auto stateName = [](const QVariant& v) { return v.toInt() == 1 ? QStringLiteral("已完成") : QStringLiteral("未完成"); };
    setColumns(QList<GridColumn>{{.field = "dw_mc", .caption = "单位名称", .width = 150, .hideRepeats = true},
                                 {"djbh", "单据编号", 110},
                                 {.field = "djlx", .caption = "单据类型", .width = 70, .text = typeName},
                                 {"djrq", "登记日期", 85},
                                 {.field = "djzt", .caption = "状态", .width = 60, .text = stateName}} +
               OrderLineGoodsColumns(QStringLiteral("收货数量")));
    setKeyField(QStringLiteral("id"));
    setQuery([this] {
        OrderQueryFilter f;
        f.from = m_from->date();
        f.to = m_to->date();
        f.unitName = m_unit->text();
        f.goodsName = m_goods->text();
        f.type = m_type->currentIndex();
        // Shifts the choice to the stored state: index 0 gives -1 for both, 1 gives 0 for
        // unfinished, 2 gives 1 for finished.
        f.state = m_state->currentIndex() - 1;
        return OrderQuery(currentSession(), f);
    });
    connect(grid(), &DataGrid::rowActivated, this, [this] { openOrder(); });
    const auto distribution = [this](const QString& text, const QString& title, bool byUnit) {
        auto* a = new QAction(text, this);
        connect(a, &QAction::triggered, this, [this, title, byUnit] {
            // The table is built from the grid when the action is triggered, not when the window
            // opens.
            CrossTab(title, CrossTabOfGrid(grid(), OrderedQuantityDistribution(byUnit)), this);
        });
        grid()->addAction(a);
        return a;
    };
    m_byUnit = distribution(QStringLiteral("按客户分布"), QStringLiteral("按单位名称进行分布订单数量 "), true);
    m_byGoods = distribution(QStringLiteral("按物料分布"), QStringLiteral("按物品名称进行分布订单数量 "), false);
    resize(1000, 560);
}

void Tfrm_cgddcx::openOrder() {
    // The list is read again only when OpenListedOrder returns true.
    if (OpenListedOrder(grid())) refresh();
}

} // namespace qmx
