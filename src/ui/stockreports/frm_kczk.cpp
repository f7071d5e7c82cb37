// Stock status window.
#include "stockreports/frm_kczk.h"
#include "app/actions.h"
#include "app/startup.h"
#include "goods/goodsview.h"
#include <QCheckBox>

namespace qmx {

// Adds a batch filter and a flat list button to the common stock status screen and sets its
// columns and query. Levels, warehouse choice, ledger and back handling stay in StockStatusScreen,
// which learns of the checkbox through byBatch().
QMX_ACTION_WINDOW("act_kczkb", windowOf<Tfrm_kczk>());

Tfrm_kczk::Tfrm_kczk(QWidget* parent) : StockStatusScreen(QStringLiteral("frm_kczk"), parent) {
    m_batch = addCheckFilter(QStringLiteral("批号"));
    m_flatList = addToolAction(QStringLiteral("全部列表"), [this] { setFlat(true); });
    // "全部列表" and the ledger sit before "返回".
    toolBar()->insertAction(backAction(), m_flatList);
    connect(m_batch, &QCheckBox::toggled, this, [this] { search(); });
    setColumns(GoodsColumns({{"sub_ph", "批号", 80},
                {.field = "zsl", .caption = "库存数量", .width = 80, .sum = true, .format = "0.00"},
                {.field = "zdl", .caption = "在订量", .width = 80, .format = "0.00"},
                {.field = "ztl", .caption = "在途量", .width = 80, .format = "0.00"},
                {.field = "qlsl", .caption = "缺料量", .width = 80, .format = "0.00"},
                {.field = "zje", .caption = "总成本", .width = 90, .sum = true, .format = "0.00"}}));
    // filter() calls the virtual byBatch(), which reads m_batch, so the query may only run once
    // the checkbox exists.
    setQuery([this] { return stockStatusQuery(currentSession(), filter()); });
    resize(1000, 600);
}

bool Tfrm_kczk::byBatch() const { return m_batch->isChecked(); }

} // namespace qmx
