// Opening stock list.
#include "stock/frm_kccs.h"
#include "app/actions.h"
#include "app/rights.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "framework/warehousebox.h"
#include "stock/frm_wpcsdj.h"
#include "stock/jc_wpinfo.h"
#include "stock/openingstock.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace qmx {

// Lists the goods one category level at a time for the warehouse picked, and hands a goods row to
// a modal dialog that enters its opening stock. The query lambda reads m_code, the warehouse box
// and m_find when it runs, so the handlers change those members first and then call refresh().
// Going down pushes the level left onto m_stack, and back() pops it again.
QMX_ACTION_WINDOW("act_cskcsl", windowOf<Tfrm_kccs>());

Tfrm_kccs::Tfrm_kccs(QWidget* parent)
    : GridScreen(QStringLiteral("frm_kccs"), QStringLiteral("初始库存数量"), parent), m_code(TJC_WPINFO::rootCode()) {
    m_warehouse = new QComboBox;
    m_warehouse->setObjectName(QStringLiteral("cbWarehouse"));
    fillWarehouseBox(m_warehouse, QString());
    m_keyword = new QLineEdit;
    m_keyword->setObjectName(QStringLiteral("edKeyword"));
    toolBar()->addWidget(new QLabel(QStringLiteral("仓库名称")));
    toolBar()->addWidget(m_warehouse);
    toolBar()->addWidget(new QLabel(QStringLiteral(" 关键字")));
    toolBar()->addWidget(m_keyword);
    addToolAction(QStringLiteral("查找"), [this] { find(); });
    addToolAction(QStringLiteral("导出Excel"), [this] { exportGrid(); });
    m_back = addToolAction(QStringLiteral("返回"), [this] { back(); });
    connect(m_keyword, &QLineEdit::returnPressed, this, &Tfrm_kccs::find);

    setKeyField(QStringLiteral("ID"));
    setColumns({{"WP_SFXJ", "标志", 40},
                {"WP_NO", "物品编号", 100},
                {"WP_MC", "物品名称", 160},
                {"WP_XH", "型号", 80},
                {"WP_GG", "规格", 80},
                {"WP_JLDW", "计量单位", 60},
                {"ck_mc", "仓库名称", 90},
                {.field = "sub_wpsl", .caption = "数量", .width = 80, .format = "0.####"},
                {.field = "sub_wpdj", .caption = "成本价", .width = 80, .format = "0.00"},
                {.field = "sub_wpje", .caption = "金额", .width = 90, .sum = true, .format = "0.00"}});
    setQuery([this] { return openingStockListQuery(m_code, chosenWarehouse(m_warehouse), m_find); });
    // Connected after the box is filled and the query is set, so filling it cannot start a reload
    // on a half-built window.
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_kccs::openRow);
    resize(900, 560);
}

void Tfrm_kccs::openRow(int row) {
    if (row < 0) return;
    if (grid()->value(row, "WP_SFXJ").toString() == TJC_WPINFO::categoryFlag()) {
        m_stack << m_code;
        m_code = grid()->value(row, "WP_CCBM").toString();
        // The new level is listed unfiltered. Only m_find is cleared: the text stays in the
        // keyword field and applies again at the next "查找".
        m_find.clear();
        refresh();
        return;
    }
    const int warehouse = chosenWarehouse(m_warehouse);
    // Opening stock is entered for one warehouse, so with none chosen (0) the row stays shut
    // without a message, before the right is even checked.
    if (warehouse == 0) return;
    if (!CheckRight(currentSession(), RightCheck::modify(Level::InitialStock))) return;
    const int goods = grid()->value(row, "ID").toInt();
    Tfrm_wpcsdj dialog(warehouse, goods, this);
    if (execModal(&dialog) != QDialog::Accepted) return;
    // The reload replaces the rows, so the cursor returns to the item by its key, read before the
    // dialog opened, and not by row number.
    refresh();
    grid()->locateKey(goods);
}

// From the top level, opening category C gives m_stack = [top] and m_code = C. The first call
// restores the top code and empties the stack, and the next one closes the window.
void Tfrm_kccs::back() {
    m_find.clear();
    if (m_stack.isEmpty()) {
        reject();
        return;
    }
    m_code = m_stack.takeLast();
    refresh();
}

void Tfrm_kccs::find() {
    // Blanks alone count as an empty keyword, the same state the window opens with.
    m_find = m_keyword->text().trimmed();
    refresh();
}

} // namespace qmx
