// Receipt-issue-balance report.
#include "stockreports/frm_scfp.h"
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
#include "stock/goods.h"
#include "stock/jc_wpinfo.h"
#include "stock/stockreports.h"
#include <QComboBox>
#include <QDateEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qmx {

// Reports opening stock, receipts, issues and closing stock per goods item for a period, narrowed
// by warehouse and by a category picked in a tree. Two action names open the same window. A click
// in the tree goes to showNode, which stores the category and searches; the query then combines it
// with the dates and the warehouse box. The stored category name serves only the filter lines of
// filterTexts.
QMX_ACTION_WINDOW("act_sfcbb", windowOf<Tfrm_scfp>());
QMX_ACTION_WINDOW("act_qnjxcbb", windowOf<Tfrm_scfp>());

Tfrm_scfp::Tfrm_scfp(QWidget* parent) : ReportScreen(QStringLiteral("frm_scfp"), QStringLiteral("收发存报表"), parent) {
    const QDate today = windowServerDate();
    m_from = addDateFilter(QStringLiteral("开始日期："), MonthStartOf(today));
    m_to = addDateFilter(QStringLiteral("结束日期："), today);
    m_warehouse = addChoiceFilter(QStringLiteral("仓库名称："), {});
    fillWarehouseBox(m_warehouse, stock_report_text::allWarehouses);

    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("tvGoods"));
    m_tree->setHeaderLabel(QStringLiteral("目录树"));
    placeBesideGrid(m_tree, Side::Left, 200, 800);
    QTreeWidgetItem* root = AddTreeNode(m_tree, nullptr, TJC_WPINFO::rootCode(), QStringLiteral("所有物料"));
    // Only the root's categories are loaded here; deeper nodes get theirs when they are clicked,
    // in showNode.
    LoadGoodsCategories(m_tree, root);
    root->setExpanded(true);
    // Selecting the root in code does not emit itemClicked, so no search starts here; m_category
    // is still empty, which stands for all goods.
    m_tree->setCurrentItem(root);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { showNode(node); });

    setColumns({{"wp_no", "物品编号", 100},
                {"wp_mc", "物品名称", 150},
                {"wp_xh", "型号", 80},
                {"wp_gg", "规格", 80},
                {"wp_jldw", "计量单位", 60},
                {.field = "qcksl", .caption = "上期数量", .width = 80, .sum = true, .format = "0.00", .group = "上期"},
                {.field = "qckje", .caption = "上期金额", .width = 90, .sum = true, .format = "0.00", .group = "上期"},
                {.field = "bqrksl", .caption = "本期入库数量", .width = 80, .sum = true, .format = "0.00", .group = "本期入库"},
                {.field = "bqrkje", .caption = "本期入库金额", .width = 90, .sum = true, .format = "0.00", .group = "本期入库"},
                {.field = "bqcksl", .caption = "本期出库数量", .width = 80, .sum = true, .format = "0.00", .group = "本期出库"},
                {.field = "bqckje", .caption = "本期出库金额", .width = 90, .sum = true, .format = "0.00", .group = "本期出库"},
                {.field = "qmwpsl", .caption = "期末数量", .width = 80, .sum = true, .format = "0.00", .group = "期末"},
                {.field = "qmwpje", .caption = "期末金额", .width = 90, .sum = true, .format = "0.00", .group = "期末"}});
    setKeyField(QStringLiteral("sub_wpid"));
    // The lambda reads the boxes and m_category at the time of the search, so showNode must set
    // the category before it calls search().
    setQuery([this] {
        return receiptIssueBalanceQuery(currentSession(), m_from->date(), m_to->date(),
                                        chosenWarehouse(m_warehouse), m_category);
    });
    resize(1100, 600);
}

void Tfrm_scfp::showNode(QTreeWidgetItem* node) {
    if (!node) return;
    const QString code = NodeKey(node);
    if (code == TJC_WPINFO::rootCode()) {
        // Code and name are cleared together, since filterTexts tests the code but prints the
        // name.
        m_category.clear();
        m_categoryName.clear();
    } else {
        // The children are loaded before the node is expanded, because an item without children
        // has nothing to unfold.
        LoadGoodsCategories(m_tree, node);
        node->setExpanded(true);
        m_category = code;
        m_categoryName = node->text(0);
    }
    search();
}

QStringList Tfrm_scfp::filterTexts() const {
    QStringList out = ReportScreen::filterTexts();
    // No category line is added for the root, so the lines then hold just the base filters.
    if (!m_category.isEmpty()) out << QStringLiteral("物品类别：") + m_categoryName;
    return out;
}

} // namespace qmx
