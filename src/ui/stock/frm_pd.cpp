// Stocktake window.
#include "stock/frm_pd.h"
#include "framework/screenhooks.h"
#include "app/actions.h"
#include "app/kortool.h"
#include "app/startup.h"
#include "framework/codetreewidget.h"
#include "framework/warehousebox.h"
#include "goods/goodsview.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "records/tbase.h"
#include "stock/goods.h"
#include "stock/jc_wpinfo.h"
#include "stock/stocktake.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qmx {

namespace {
// Creates a stocktake for a date, takes the counted quantities row by row and adjusts the stock of
// one warehouse from them. The rows shown depend on three things: m_shown, set by the date list;
// the warehouse box; and m_code, set by the category tree. Each handler updates its part and then
// reloads. Creating and deleting change m_shown and call loadDates(), which rebuilds the date list
// and selects from it. The actions that write go through mayModify() first.
const QString kCaption = QStringLiteral("提示");
} // namespace

QMX_ACTION_WINDOW("act_pdd", windowOf<Tfrm_pd>());

Tfrm_pd::Tfrm_pd(QWidget* parent) : GridScreen(QStringLiteral("frm_pd"), QStringLiteral("盘点档案"), parent) {
    // Read once when the window is built, so a right changed while it is open takes effect here
    // only after reopening it.
    m_level = currentSession().level(Level::Stocktake);

    m_dateEdit = new QDateEdit;
    m_dateEdit->setObjectName(QStringLiteral("dtDate"));
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateEdit->setDate(windowServerDate());
    m_warehouse = new QComboBox;
    m_warehouse->setObjectName(QStringLiteral("cbWarehouse"));
    fillWarehouseBox(m_warehouse, QString());
    toolBar()->addWidget(new QLabel(QStringLiteral("盘点日期")));
    toolBar()->addWidget(m_dateEdit);
    toolBar()->addWidget(new QLabel(QStringLiteral(" 仓库名称")));
    toolBar()->addWidget(m_warehouse);
    m_tools[Generate] = addToolAction(QStringLiteral("生成盘点单"), [this] { generate(); }, QKeySequence(Qt::ALT | Qt::Key_G));
    m_tools[Delete] = addToolAction(QStringLiteral("删除"), [this] { deleteStocktake(); }, QKeySequence(Qt::ALT | Qt::Key_D));
    m_tools[Adjust] = addToolAction(QStringLiteral("调整库存"), [this] { adjust(); }, QKeySequence(Qt::ALT | Qt::Key_T));
    m_tools[Close] = addToolAction(QStringLiteral("退出.&Q"), [this] { reject(); });

    m_path = new QLabel(QStringLiteral("当前目录：主目录"));
    m_count = new QLineEdit;
    m_count->setObjectName(QStringLiteral("edCount"));
    m_count->setMaximumWidth(140);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_path, 1);
    bar->addWidget(new QLabel(QStringLiteral("盘点数量")));
    bar->addWidget(m_count);
    topArea()->addLayout(bar);
    connect(m_count, &QLineEdit::returnPressed, this, &Tfrm_pd::enterCount);

    // Dates above the category tree, to the left of the grid.
    m_dates = new QListWidget;
    m_dates->setObjectName(QStringLiteral("lbDates"));
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("tvGoods"));
    m_tree->setHeaderHidden(true);
    auto* left = new QSplitter(Qt::Vertical);
    auto* datesBox = new QWidget;
    auto* datesLayout = new QVBoxLayout(datesBox);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    datesLayout->addWidget(new QLabel(QStringLiteral("盘点日期")));
    datesLayout->addWidget(m_dates);
    left->addWidget(datesBox);
    left->addWidget(m_tree);
    placeBesideGrid(left, Side::Left, 200, 760);

    // The key is that of the stocktake row, not of the goods item; enterCount() passes it on to
    // store the count.
    setKeyField(QStringLiteral("autoid"));
    setColumns({{"ck_mc", "仓库名称", 100},
                {"bz", "备注", 120},
                {"wp_no", "物品编号", 100},
                {"wp_mc", "物品名称", 150},
                {"wp_xh", "型号", 80},
                {"wp_gg", "规格", 80},
                {.field = "kcsl", .caption = "库存数量", .width = 80, .format = "0.####"},
                {.field = "pdsl", .caption = "盘点数量", .width = 80, .format = "0.####"},
                {.field = "cl", .caption = "差量", .width = 80, .format = "0.####"},
                {"djrq", "日期", 90}});
    setQuery([this] { return stocktakeRowsQuery(m_shown, chosenWarehouse(m_warehouse), m_code); });

    // Changing the current date reloads the grid by itself, so code that moves the selection needs
    // no refresh() of its own. No current item leaves m_shown invalid.
    connect(m_dates, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        m_shown = item ? item->data(Qt::UserRole).toDate() : QDate();
        refresh();
    });
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { showNode(node); });
    // Shows the stored count of the current row, replacing text that was typed but not entered.
    connect(grid(), &DataGrid::currentRowChanged, this, [this](int row) {
        m_count->setText(row >= 0 ? Decimal::fromVariant(grid()->value(row, "pdsl")).toPlain() : QString());
    });
    // Activating a row goes to the count field with its text selected, so typing replaces the old
    // count.
    connect(grid(), &DataGrid::rowActivated, this, [this] {
        m_count->setFocus();
        m_count->selectAll();
    });

    QTreeWidgetItem* root = AddTreeNode(m_tree, nullptr, TJC_WPINFO::rootCode(), QStringLiteral("主目录"));
    // Loads categories for the root only; showNode() loads those under another node when it is
    // clicked.
    LoadGoodsCategories(m_tree, root);
    root->setExpanded(true);
    // Comes after the query and the connections because it triggers the first load of the grid, by
    // selecting a date or by calling refresh().
    loadDates();
    resize(1000, 600);
}

// Writing needs level 2 or higher. The refusal message is shown here, so callers just return on
// false.
bool Tfrm_pd::mayModify() {
    if (m_level >= 2) return true;
    prompter().message(QStringLiteral("无此权限"), kCaption);
    return false;
}

void Tfrm_pd::loadDates() {
    const QDate keep = m_shown;
    // Without the block, clearing the list would signal that no date is current, which resets
    // m_shown and reloads the grid for nothing. It is lifted before the selection below, which
    // relies on that signal.
    QSignalBlocker block(m_dates);
    m_dates->clear();
    runFlow([&] {
        const ListQuery l = stocktakeDatesQuery();
        QSqlQuery q = currentSession().db.query(l.sql, l.params);
        while (q.next()) {
            const QDate d = q.value(0).toDate();
            auto* item = new QListWidgetItem(d.toString(QStringLiteral("yyyy-MM-dd")), m_dates);
            item->setData(Qt::UserRole, d);
        }
    });
    block.unblock();
    // The date shown before is selected again if it is still listed, else the first one. An empty
    // list gives no signal, so m_shown is reset and the grid reloaded by hand.
    if (!selectDate(keep)) {
        if (m_dates->count() > 0) m_dates->setCurrentRow(0);
        else {
            m_shown = QDate();
            refresh();
        }
    }
}

bool Tfrm_pd::selectDate(const QDate& date) {
    if (!date.isValid()) return false;
    for (int i = 0; i < m_dates->count(); ++i) {
        if (m_dates->item(i)->data(Qt::UserRole).toDate() != date) continue;
        // Setting the row that is already current emits no signal, so this case reloads directly;
        // otherwise the currentItemChanged handler does it.
        if (m_dates->currentRow() == i) {
            m_shown = date;
            refresh();
        } else {
            m_dates->setCurrentRow(i);
        }
        return true;
    }
    return false;
}

void Tfrm_pd::showNode(QTreeWidgetItem* node) {
    if (!node) return;
    LoadGoodsCategories(m_tree, node);
    node->setExpanded(true);
    // The root lists every goods item; a category the goods directly under it.
    m_code = node->parent() ? NodeKey(node) : QString();
    m_path->setText(QStringLiteral("当前目录：") + node->text(0));
    refresh();
}

void Tfrm_pd::generate() {
    if (!mayModify()) return;
    const QDate d = m_dateEdit->date();
    try {
        // Takes the date from the toolbar field, not the one selected in the list. False means
        // that date already has a stocktake, and the list stays as it was.
        if (!GenerateStocktake(currentSession(), d)) {
            prompter().message(stocktake_text::exists, kCaption);
            return;
        }
    } catch (const Error& e) {
        prompter().error(e.message());
        return;
    }
    // Set before loadDates(), which keeps m_shown selected, so the new stocktake is the one
    // displayed.
    m_shown = d;
    loadDates();
}

// Works on the date shown as a whole: the warehouse and category that narrow the grid are not
// passed on.
void Tfrm_pd::deleteStocktake() {
    if (!m_shown.isValid()) return;
    if (!mayModify()) return;
    if (!prompter().confirm(QStringLiteral("确定删除当前盘点档案吗？"), kCaption)) return;
    runFlow([&] {
        DeleteStocktake(currentSession(), m_shown);
    });
    // Cleared so that loadDates() does not look for the old date and falls back to the first in
    // the list.
    m_shown = QDate();
    loadDates();
}

void Tfrm_pd::enterCount() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    if (!mayModify()) return;
    const std::optional<Decimal> counted = Decimal::parse(m_count->text().trimmed());
    const int key = grid()->currentKey().toInt();
    try {
        // Thrown inside the try so that a bad number gets the same messages and the same restored
        // text as a failed write.
        if (!counted) Tbase::Fail(QStringLiteral("盘点数量不是有效的数字"));
        SetStocktakeCount(currentSession(), key, *counted);
    } catch (const Error& e) {
        prompter().error(e.message());
        prompter().message(QStringLiteral("保存失败!!!"), kCaption);
        // The grid has not been reloaded at this point, so it still holds the stored count to put
        // back.
        m_count->setText(Decimal::fromVariant(grid()->value(row, "pdsl")).toPlain());
        return;
    }
    refresh();
    grid()->locateKey(key);
    // Enter moves on to the next row, as counting goes down the list.
    if (grid()->currentRow() + 1 < grid()->rowCount()) grid()->setCurrentRow(grid()->currentRow() + 1);
    // Done after the move, because the row change refills the field and the new text must be the
    // one selected.
    m_count->setFocus();
    m_count->selectAll();
}

// Needs one warehouse and a date. The category chosen in the tree narrows only the grid, not the
// adjustment.
void Tfrm_pd::adjust() {
    if (!mayModify()) return;
    const int warehouse = chosenWarehouse(m_warehouse);
    if (warehouse == 0) {
        prompter().message(QStringLiteral("请指定仓库名称"), kCaption);
        return;
    }
    if (!m_shown.isValid()) return;
    // A false result ends here, so the success message and the reload follow only an adjustment
    // that went through.
    if (!runFlow([&] {
        AdjustStocktake(currentSession(), m_shown, warehouse);
    }))
        return;
    prompter().message(QStringLiteral("生成成功!!!"), kCaption);
    refresh();
}

} // namespace qmx
