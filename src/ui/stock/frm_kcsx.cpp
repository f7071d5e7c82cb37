// Stock limits window.
#include "stock/frm_kcsx.h"
#include "app/actions.h"
#include "app/rights.h"
#include "app/startup.h"
#include "framework/warehousebox.h"
#include "goods/goodsview.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "records/tbase.h"
#include "stock/jc_wpinfo.h"
#include "stock/openingstock.h"
#include "stock/stocklimits.h"
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace qmx {

// Shows goods level by level and writes the lower and upper limits of one goods row at a time. The
// two fields above the grid follow the current row; saving parses them, writes them for the chosen
// warehouse, reloads the list and returns to the same item. Opening a category pushes the level
// left onto m_stack, which back() pops.
QMX_ACTION_WINDOW("act_kcsx", windowOf<Tfrm_kcsx>());

Tfrm_kcsx::Tfrm_kcsx(QWidget* parent)
    : GridScreen(QStringLiteral("frm_kcsx"), QStringLiteral("库存上下限设置"), parent), m_code(TJC_WPINFO::rootCode()) {
    m_warehouse = new QComboBox;
    m_warehouse->setObjectName(QStringLiteral("cbWarehouse"));
    fillWarehouseBox(m_warehouse, QStringLiteral("全部仓库"));
    toolBar()->addWidget(new QLabel(QStringLiteral("选择仓库")));
    toolBar()->addWidget(m_warehouse);
    m_back = addToolAction(QStringLiteral("返回"), [this] { back(); });

    m_lower = new QLineEdit;
    m_lower->setObjectName(QStringLiteral("xx1"));
    m_upper = new QLineEdit;
    m_upper->setObjectName(QStringLiteral("xx2"));
    m_save = new QPushButton(QStringLiteral("保存"));
    // In a dialog Qt makes push buttons react to Enter by default. Left on, Enter in the upper
    // field could save twice: through the button and through returnPressed below.
    m_save->setAutoDefault(false);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("下限")));
    bar->addWidget(m_lower);
    bar->addWidget(new QLabel(QStringLiteral("上限")));
    bar->addWidget(m_upper);
    bar->addWidget(m_save);
    topArea()->addLayout(bar);
    connect(m_save, &QPushButton::clicked, this, &Tfrm_kcsx::saveLimits);
    connect(m_upper, &QLineEdit::returnPressed, this, &Tfrm_kcsx::saveLimits);

    setKeyField(QStringLiteral("ID"));
    setColumns(GoodsColumns({{.field = "xx1", .caption = "下限", .width = 80, .format = "0.####"},
                {.field = "xx2", .caption = "上限", .width = 80, .format = "0.####"}}));
    setQuery([this] { return stockLimitsListQuery(m_code, chosenWarehouse(m_warehouse)); });
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_kcsx::openRow);
    // The fields are overwritten whenever the current row changes, so a limit typed but not saved
    // is lost on moving to another row. With no current row (-1) both are emptied.
    connect(grid(), &DataGrid::currentRowChanged, this, [this](int row) {
        m_lower->setText(row >= 0 ? Decimal::fromVariant(grid()->value(row, "xx1")).toPlain() : QString());
        m_upper->setText(row >= 0 ? Decimal::fromVariant(grid()->value(row, "xx2")).toPlain() : QString());
    });
    resize(900, 560);
}

// Only category rows open; a goods row is ignored, since its limits are edited in the fields above
// the grid.
void Tfrm_kcsx::openRow(int row) {
    if (row < 0 || grid()->value(row, "WP_SFXJ").toString() != TJC_WPINFO::categoryFlag()) return;
    m_stack << m_code;
    m_code = grid()->value(row, "WP_CCBM").toString();
    refresh();
}

// Returns to the level pushed last; with nothing on the stack the top level is shown and the
// window closes.
void Tfrm_kcsx::back() {
    if (m_stack.isEmpty()) {
        reject();
        return;
    }
    m_code = m_stack.takeLast();
    refresh();
}

void Tfrm_kcsx::saveLimits() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    if (!CheckRight(currentSession(), RightCheck::modify(Level::StockLimits))) return;
    const int warehouse = chosenWarehouse(m_warehouse);
    // The list may be viewed without a single warehouse, but a limit is written to one warehouse,
    // so 0 stops here with a message.
    if (warehouse == 0) {
        prompter().message(opening_text::noWarehouse, QStringLiteral("提示"));
        return;
    }
    const int goods = grid()->currentKey().toInt();
    // An empty field means 0, so clearing both fields writes 0 and 0. Text that is no number gives
    // no value, which is told apart from 0 below.
    auto number = [](const QLineEdit* e) {
        const QString t = e->text().trimmed();
        return t.isEmpty() ? std::optional<Decimal>(Decimal(0)) : Decimal::parse(t);
    };
    const auto lower = number(m_lower);
    const auto upper = number(m_upper);
    try {
        // Raised inside the try so that a bad number ends like a failed write: two messages, no
        // reload, and the typed text still in the fields to be corrected. It must come before the
        // values are dereferenced.
        if (!lower || !upper) Tbase::Fail(QStringLiteral("上下限不是有效的数字"));
        SaveStockLimit(currentSession(), warehouse, goods, *lower, *upper);
    } catch (const Error& e) {
        prompter().error(e.message());
        prompter().message(QStringLiteral("保存失败"), QStringLiteral("提示"));
        return;
    }
    // The goods key was taken before this reload, which is what lets the cursor find the same item
    // again.
    refresh();
    grid()->locateKey(goods);
}

} // namespace qmx
