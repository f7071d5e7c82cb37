// Purchase order query window.
#include "sales/frm_cgddcx.h"
#include "app/actions.h"
#include "app/kortool.h"
#include "app/opendocument.h"
#include "app/startup.h"
#include "framework/crosstabwindow.h"
#include "framework/screenhooks.h"
#include "sales/orderquery.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace qmx {

QMX_ACTION_WINDOW("act_cgddcz", windowOf<Tfrm_cgddcx>());

Tfrm_cgddcx::Tfrm_cgddcx(QWidget* parent, bool purchaseOnly)
    : ReportScreen(QStringLiteral("frm_cgddcx"), QStringLiteral("采购订单查询"), parent) {
    const QDate today = windowServerDate();
    m_from = addDateFilter(QStringLiteral("开始日期："), MonthStartOf(today));
    m_to = addDateFilter(QStringLiteral("结束日期："), today);
    m_unit = addTextFilter(QStringLiteral("单位名称："));
    m_goods = addTextFilter(QStringLiteral("物品名称："));
    m_type = addChoiceFilter(QStringLiteral("单据类型："), {QStringLiteral("全部"), QStringLiteral("销售订单"), QStringLiteral("采购订单")});
    m_state = addChoiceFilter(QStringLiteral("状态："), {QStringLiteral("二者"), QStringLiteral("未完成"), QStringLiteral("已完成")});
    if (purchaseOnly) {
        m_type->setCurrentIndex(2);
        m_type->setEnabled(false);
    }
    action(Close)->setText(QStringLiteral("退出.&Q"));
    m_open = addToolAction(QStringLiteral("调阅单据"), [this] { openOrder(); });
    toolBar()->insertAction(action(Close), m_open);
    const auto typeName = [](const QVariant& v) {
        return v.toInt() == 1 ? QStringLiteral("销售订单") : v.toInt() == 2 ? QStringLiteral("采购订单") : QString();
    };
    const auto stateName = [](const QVariant& v) { return v.toInt() == 1 ? QStringLiteral("已完成") : QStringLiteral("未完成"); };
    setColumns({{"dw_mc", "单位名称", 150},
                {"djbh", "单据编号", 110},
                {.field = "djlx", .caption = "单据类型", .width = 70, .text = typeName},
                {"djrq", "登记日期", 85},
                {.field = "djzt", .caption = "状态", .width = 60, .text = stateName},
                {"wp_no", "物品编号", 90},
                {"wp_mc", "物品名称", 130},
                {"wp_xh", "型号", 70},
                {"wp_gg", "规格", 70},
                {"wp_jldw", "计量单位", 60},
                {.field = "sub_ddsl", .caption = "订单数量", .width = 80, .sum = true, .format = "0.00"},
                {.field = "sub_wpdj", .caption = "单价", .width = 70, .format = "0.00"},
                {.field = "sub_ddje", .caption = "金额", .width = 90, .sum = true, .format = "#,##0.00"},
                {.field = "sub_fhsl", .caption = "收货数量", .width = 80, .sum = true, .format = "0.00"}});
    setKeyField(QStringLiteral("id"));
    setQuery([this] {
        OrderQueryFilter f;
        f.from = m_from->date();
        f.to = m_to->date();
        f.unitName = m_unit->text();
        f.goodsName = m_goods->text();
        f.type = m_type->currentIndex();
        f.state = m_state->currentIndex() - 1;
        return OrderQuery(currentSession(), f);
    });
    connect(grid(), &DataGrid::rowActivated, this, [this] { openOrder(); });
    const auto distribution = [this](const QString& text, const QString& title, bool byUnit) {
        auto* a = new QAction(text, this);
        connect(a, &QAction::triggered, this, [this, title, byUnit] {
            CrossTabData data;
            for (int r = 0; r < grid()->rowCount(); ++r) {
                const auto text = [&](const char* field) { return grid()->value(r, QString::fromLatin1(field)).toString(); };
                const Decimal qty = Decimal::fromVariant(grid()->value(r, QStringLiteral("sub_ddsl")));
                if (byUnit) data.add(text("wp_no"), text("wp_mc"), text("dw_no"), text("dw_mc"), qty);
                else data.add(text("dw_no"), text("dw_mc"), text("wp_no"), text("wp_mc"), qty);
            }
            CrossTab(title, data, this);
        });
        grid()->addAction(a);
        return a;
    };
    m_byUnit = distribution(QStringLiteral("按客户分布"), QStringLiteral("按单位名称进行分布订单数量 "), true);
    m_byGoods = distribution(QStringLiteral("按物料分布"), QStringLiteral("按物品名称进行分布订单数量 "), false);
    resize(1000, 560);
}

void Tfrm_cgddcx::openOrder() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    const DocType type = grid()->value(row, QStringLiteral("djlx")).toInt() == 1 ? DocType::SalesOrder : DocType::PurchaseOrder;
    if (OpenDocument(currentSession(), type, grid()->value(row, QStringLiteral("id")).toInt(), QString())) refresh();
}

} // namespace qmx
