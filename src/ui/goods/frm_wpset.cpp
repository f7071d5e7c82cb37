// Goods pickers.
#include "goods/frm_wpset.h"
#include "app/actions.h"
#include "app/startup.h"
#include "framework/codetreewidget.h"
#include "framework/screenhooks.h"
#include "goods/frm_wpfl.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "stock/goods.h"
#include "stock/jc_wpinfo.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace qmx {

// Lets the user pick goods from a list, by search or by going through the category levels.
// GoodsPicker runs the search and asks its virtual functions for the warehouse and supplier keys,
// so a derived window narrows the search without a query of its own. Opening a category row puts
// its parent code on m_levels, and going back takes it off. Tfrm_wpset adds a tree that reads
// sub-categories on demand; Tfrm_wpsel1, bound to the action here, changes texts and what choosing
// does on a category.
QMX_ACTION_WINDOW("act_wpxz", windowOf<Tfrm_wpsel1>());

// --- GoodsPicker ---

GoodsPicker::GoodsPicker(const QString& name, const QString& caption, QWidget* parent)
    : PickerDialog(name, caption, parent) {
    m_findButton = new QPushButton(QStringLiteral("查找"));
    m_findButton->setObjectName(QStringLiteral("btnFind"));
    m_backButton = new QPushButton(QStringLiteral("返回"));
    m_backButton->setObjectName(QStringLiteral("btnBack"));
    // Push buttons in a dialog are auto-default, so without this Enter in the find box could press
    // one of them.
    for (QPushButton* b : {m_findButton, m_backButton}) {
        b->setAutoDefault(false);
        findBar()->addWidget(b);
    }
    connect(m_findButton, &QPushButton::clicked, this, [this] { search(); });
    connect(m_backButton, &QPushButton::clicked, this, &GoodsPicker::back);

    setKeyField(QStringLiteral("ID"));
    setColumns({{.field = "wp_chk", .caption = "供选", .width = 40, .check = true},
                {"WP_SFXJ", "下级否", 50},
                {"WP_NO", "物品编号", 100},
                {"WP_MC", "物品名称", 160},
                {"WP_XH", "型号", 80},
                {"WP_GG", "规格", 80},
                {"WP_JLDW", "计量单位", 60},
                {"wp_sx", "属性", 60}});
    setTickField(QStringLiteral("wp_chk"));
    // The virtual functions are called when a search runs, not while this constructor does, so a
    // derived window's overrides count and keys set later are picked up.
    setSearch([this](const QString& text) {
        return goodsPickerQuery(currentSession(), text, searchWarehouse(), searchSupplier());
    });
    // An empty text lets the choice pass; one category among the rows refuses them all.
    setChoiceCheck([this](const QList<int>& rows) {
        for (int r : rows)
            if (isCategoryRow(r)) return tickShown() ? illegalChoiceText() : QStringLiteral("选择的内容不对");
        return QString();
    });
}

bool GoodsPicker::isCategoryRow(int row) const {
    return grid()->value(row, QStringLiteral("WP_SFXJ")).toString() == TJC_WPINFO::categoryFlag();
}

void GoodsPicker::activateRow(int row) {
    if (row >= 0 && isCategoryRow(row)) drillDown(row);
    else PickerDialog::activateRow(row);
}

// With the rows under A shown, opening category B stores B's parent A and lists the rows under B;
// back() then takes A and lists its rows again.
void GoodsPicker::drillDown(int row) {
    if (!isCategoryRow(row)) return;
    const QString code = grid()->value(row, QStringLiteral("WP_CCBM")).toString();
    m_levels << grid()->value(row, QStringLiteral("WP_SJBM")).toString();
    showRows(goodsChildrenWithPriceQuery(currentSession(), code));
}

// takeLast removes the code it returns, so each call climbs one level; with none left the picker
// closes as cancelled.
void GoodsPicker::back() {
    grid()->clearFilter();
    if (m_levels.isEmpty()) {
        reject();
        return;
    }
    showRows(goodsChildrenWithPriceQuery(currentSession(), m_levels.takeLast()));
}

// --- Tfrm_wpset ---

Tfrm_wpset::Tfrm_wpset(QWidget* parent) : GoodsPicker(QStringLiteral("frm_wpset"), QStringLiteral("物品选择"), parent) {
    m_showAll = new QCheckBox(QStringLiteral("显示所有物料"));
    m_showAll->setObjectName(QStringLiteral("cbShowAll"));
    findBar()->addWidget(m_showAll);
    m_goods = new QPushButton(QStringLiteral("商品资料"));
    m_goods->setObjectName(QStringLiteral("btnGoods"));
    m_goods->setAutoDefault(false);
    m_supplierOnly = new QCheckBox(QStringLiteral("只显示供应商设置的物料"));
    m_supplierOnly->setObjectName(QStringLiteral("cbSupplierOnly"));
    buttonBar()->insertWidget(0, m_supplierOnly);
    // Inserted at 0 after the supplier box, so this button ends up to its left.
    buttonBar()->insertWidget(0, m_goods);
    setColumns({{.field = "wp_chk", .caption = "供选", .width = 40, .check = true},
                {"WP_SFXJ", "下级否", 50},
                {"WP_NO", "物品编号", 100},
                {"WP_MC", "物品名称", 160},
                {"WP_XH", "型号", 80},
                {"WP_GG", "规格", 80},
                {"WP_JLDW", "计量单位", 60},
                {"dwmc", "单位名称", 80}, // always empty
                {"wp_sx", "属性", 60}});
    setTickField(QStringLiteral("wp_chk"));

    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("tvGoods"));
    m_tree->setHeaderHidden(true);
    setSideWidget(m_tree);
    runFlow([&] {
        const ListQuery top = goodsCategoriesQuery(currentSession(), TJC_WPINFO::rootCode());
        QSqlQuery q = currentSession().db.query(top.sql, top.params);
        QTreeWidgetItem* root = AddTreeNode(m_tree, nullptr, TJC_WPINFO::rootCode(), QStringLiteral("所有物料"));
        AddQueryNodes(m_tree, root, q);
        // Without this mark a click on the root would add the top categories a second time.
        root->setData(0, Qt::UserRole, true); // children read
        root->setExpanded(true);
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { showNode(node); });
    connect(m_showAll, &QCheckBox::toggled, this, [this] { search(); });
    // The supplier's list applies to the text typed so far.
    connect(m_supplierOnly, &QCheckBox::toggled, this, [this] { search(); });
    connect(m_goods, &QPushButton::clicked, this, &Tfrm_wpset::openGoodsScreen);
    // The goods screen needs the goods right.
    m_goods->setEnabled(currentSession().level(Level::Goods) > 0);
    resize(900, 520);
}

// The box only overrides the stored key with 0, so unticking it brings the warehouse limit back.
int Tfrm_wpset::searchWarehouse() const { return m_showAll->isChecked() ? 0 : warehouseKey(); }

int Tfrm_wpset::searchSupplier() const { return m_supplierOnly->isChecked() ? m_supplierKey : 0; }

// The mark is set after the sub-categories are added, so a failed read leaves it unset, keeps the
// rows shown and is tried again at the next click. A category without sub-categories is marked too
// and not asked again.
void Tfrm_wpset::showNode(QTreeWidgetItem* node) {
    if (!node) return;
    const QString code = NodeKey(node);
    if (!runFlow([&] {
        if (!node->data(0, Qt::UserRole).toBool()) {
            const ListQuery sub = goodsCategoriesQuery(currentSession(), code);
            QSqlQuery q = currentSession().db.query(sub.sql, sub.params);
            AddQueryNodes(m_tree, node, q);
            node->setData(0, Qt::UserRole, true);
            node->setExpanded(true);
        }
    }))
        return;
    if (code == TJC_WPINFO::rootCode()) search();
    else showRows(goodsListQuery(currentSession(), code));
}

void Tfrm_wpset::openGoodsScreen() {
    Tfrm_wpfl screen(this);
    execModal(&screen);
    refresh();
}

// --- Tfrm_wpsel1 ---

Tfrm_wpsel1::Tfrm_wpsel1(QWidget* parent) : GoodsPicker(QStringLiteral("frm_wpsel1"), QStringLiteral("物品供选"), parent) {
    findBar()->insertWidget(0, new QLabel(QStringLiteral("物品编号、物品名称：")));
    cancelButton()->setText(QStringLiteral("关闭"));
}

// Returns before the base class can refuse a category with a message. Once rows are ticked, the
// current row no longer matters here and the base class decides.
void Tfrm_wpsel1::choose() {
    if (tickedRows().isEmpty() && grid()->currentRow() >= 0 && isCategoryRow(grid()->currentRow())) return;
    GoodsPicker::choose();
}

} // namespace qmx
