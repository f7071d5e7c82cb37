// Stock ledger window.
#include "stockreports/frm_kczkmx.h"
#include "framework/screenhooks.h"
#include "app/kortool.h"
#include "app/opendocument.h"
#include "app/startup.h"
#include "framework/warehousebox.h"
#include "goods/pickgoods.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "stock/doctype.h"
#include "stock/jc_wpinfo.h"
#include "stock/stockreports.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

namespace qmx {

// Shows the stock movements of one goods item as a ledger whose rows lead to their documents. The
// goods id and batch are fixed at construction, while warehouse, batch tick and dates are read
// from the filter boxes each time the query is built. Activating a row opens its document through
// openDocument, and the grid's own action opens the goods item itself. The goods name is loaded
// from the database only when filterTexts is asked for the filter lines.
Tfrm_kczkmx::Tfrm_kczkmx(int goods, const QString& warehouseName, bool byBatch, const QString& batch,
                         const QDate& from, const QDate& to, QWidget* parent)
    : ReportScreen(QStringLiteral("frm_kczkmx"), QStringLiteral("库存明细账"), parent), m_goods(goods), m_batch(batch) {
    m_warehouse = addChoiceFilter(QStringLiteral("仓库："), {});
    fillWarehouseBox(m_warehouse, stock_report_text::allWarehouses);
    // The caller's warehouse is selected before the change signal is connected below; otherwise
    // this selection would overwrite the caller's period with the current month.
    m_warehouse->setCurrentText(warehouseName);
    m_batchBox = addCheckFilter(QStringLiteral("批号"), byBatch);
    m_from = addDateFilter(QStringLiteral("开始日期："), from);
    m_to = addDateFilter(QStringLiteral("至"), to);
    action(Close)->setText(QStringLiteral("返回"));
    // Another warehouse only resets the period to the current month.
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] {
        const QDate today = windowServerDate();
        m_from->setDate(MonthStartOf(today));
        m_to->setDate(today);
    });
    setColumns({{"djbh", "单据编号", 110},
                {.field = "djlx", .caption = "单据类型", .width = 80,
                 .text = [](const QVariant& v) { return ledgerTypeText(v.toInt()); }},
                {"djrq", "登记日期", 90},
                {.field = "rksl", .caption = "入库数量", .width = 80, .sum = true, .format = "0.00"},
                {.field = "cksl", .caption = "出库数量", .width = 80, .sum = true, .format = "0.00"},
                {.field = "sub_cbj", .caption = "成本价", .width = 80, .format = "0.00"},
                {.field = "ysl", .caption = "结存数量", .width = 80, .format = "0.00"},
                {.field = "yye", .caption = "结存金额", .width = 90, .format = "0.00"},
                {"dw_mc", "单位名称", 140},
                {"sub_bz", "备注", 120}});
    setKeyField(QStringLiteral("autoid"));
    // The ledger's batch text comes from m_batch and cannot be changed in the window; the box only
    // decides whether the query is told to work by batch.
    setQuery([this] {
        return stockLedgerQuery(m_goods, chosenWarehouse(m_warehouse), m_batchBox->isChecked(),
                                m_batch, m_from->date(), m_to->date());
    });
    m_showGoods = new QAction(QStringLiteral("查看物品资料"), grid());
    connect(m_showGoods, &QAction::triggered, this, &Tfrm_kczkmx::showGoods);
    grid()->addAction(m_showGoods);
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_kczkmx::openDocument);
    resize(1000, 560);
}

void Tfrm_kczkmx::openDocument(int row) {
    if (row < 0) return;
    runFlow([&] {
        // The type is read as the stored number, the same one the column turns into text with
        // ledgerTypeText, so the field must stay numeric in the query.
        OpenDocument(currentSession(), DocType(grid()->value(row, QStringLiteral("djlx")).toInt()),
                     grid()->value(row, QStringLiteral("sub_id")).toLongLong(), QStringLiteral("查看"));
    });
}

QStringList Tfrm_kczkmx::filterTexts() const {
    QStringList out = ReportScreen::filterTexts();
    try {
        TJC_WPINFO g(currentSession().db);
        g.Load(m_goods);
        out.prepend(QStringLiteral("物品：") + g.WP_NO.get() + u' ' + g.WP_MC.get());
    } catch (const Error&) {
        // a goods item deleted since: the filters alone
    }
    return out;
}

void Tfrm_kczkmx::showGoods() {
    if (grid()->rowCount() == 0) return;
    // The fixed goods id is used, not the current row, so it does not matter which row is
    // selected.
    ShowGoods(this, m_goods, false);
}

} // namespace qmx
