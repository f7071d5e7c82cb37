// The stock status screens' common part.
#include "stockreports/stockstatusscreen.h"
#include "app/kortool.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "framework/warehousebox.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "stockreports/frm_kczkmx.h"
#include <QComboBox>
#include <QLineEdit>

namespace qmx {

// Lets the user walk through the goods tree one level at a time, or see it as a flat list, and
// open a ledger from a row. The path walked is kept in m_levels: openRow appends a code, back
// removes the last one, and level() reads the end of the list. Both then search again, and
// filter() gathers level, flat mode, warehouse, batch split and find text for the query. Derived
// screens supply the columns and the query.
StockStatusScreen::StockStatusScreen(const QString& screenName, QWidget* parent)
    : ReportScreen(screenName, QStringLiteral("库存状况"), parent) {
    m_warehouse = addChoiceFilter(QStringLiteral("选择仓库："), {});
    fillWarehouseBox(m_warehouse, stock_report_text::allWarehouses);
    m_find = addTextFilter(QStringLiteral("查找："));
    action(Close)->setVisible(false);
    action(Export)->setText(QStringLiteral("导出EXCEL"));
    m_ledger = addToolAction(QStringLiteral("明细账"), [this] { openLedger(); });
    m_back = addToolAction(QStringLiteral("返回"), [this] { back(); });
    setKeyField(QStringLiteral("ID"));
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { search(); });
    connect(grid(), &DataGrid::rowActivated, this, &StockStatusScreen::openRow);
}

StockStatusFilter StockStatusScreen::filter() const {
    StockStatusFilter f;
    f.level = level();
    f.flat = m_flat;
    f.warehouse = chosenWarehouse(m_warehouse);
    f.byBatch = byBatch();
    f.find = m_find->text();
    return f;
}

void StockStatusScreen::setFlat(bool on) {
    m_flat = on;
    search();
}

void StockStatusScreen::openRow(int row) {
    if (row < 0 || m_flat) return;
    // Only rows marked "*" are categories, and none can be opened in the flat list, where levels
    // do not apply.
    if (grid()->value(row, QStringLiteral("WP_SFXJ")).toString() != QStringLiteral("*")) return;
    const QString code = grid()->value(row, QStringLiteral("WP_CCBM")).toString();
    try {
        if (!goodsHasChildren(currentSession().db, code)) return;
    } catch (const Error& e) {
        prompter().error(e.message());
        return;
    }
    // From the top, opening "00001" makes level() return "00001"; back() empties the list again
    // and level() returns "00000".
    m_levels << code;
    search();
}

void StockStatusScreen::back() {
    if (m_flat) {
        // Leaving the flat list does not touch m_levels, so the level shown before it comes back.
        setFlat(false);
    } else if (!m_levels.isEmpty()) {
        m_levels.removeLast();
        search();
    } else {
        reject();
    }
}

void StockStatusScreen::openLedger() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    const int goods = grid()->value(row, QStringLiteral("ID")).toInt();
    if (goods <= 0 || grid()->value(row, QStringLiteral("WP_SFXJ")).toString() == QStringLiteral("*")) return;
    const QVariant batch = grid()->value(row, QStringLiteral("sub_ph"));
    const QDate today = windowServerDate();
    // The warehouse is passed by name, which works because the ledger fills its box with the same
    // fillWarehouseBox call.
    Tfrm_kczkmx w(goods, m_warehouse->currentText(), byBatch(), batch.toString(), MonthStartOf(today), today, this);
    execModal(&w);
}

} // namespace qmx
