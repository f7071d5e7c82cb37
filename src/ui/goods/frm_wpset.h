// Goods pickers: Tfrm_wpset ("物品选择", with the category tree) and Tfrm_wpsel1 ("物品供选").
#pragma once
#include "framework/pickerdialog.h"

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace qmx {

// What both goods pickers share: the goods columns, the search over goods that are not
// categories, drill-down into a category row (Enter or double click) and "返回" back up.
class GoodsPicker : public PickerDialog {
    Q_OBJECT
public:
    static QString illegalChoiceText() { return QStringLiteral("选择内容不合法!!!"); }

    GoodsPicker(const QString& name, const QString& caption, QWidget* parent = nullptr);

    // Only goods whose default warehouse this is (0: every warehouse).
    void setWarehouseKey(int key) { m_warehouseKey = key; }
    int warehouseKey() const { return m_warehouseKey; }

    QPushButton* findButton() const { return m_findButton; }
    QPushButton* backButton() const { return m_backButton; }

    // Shows the rows directly under a category row (with their last price) and remembers the
    // level shown before.
    void drillDown(int row);
    // "返回": one level back up, or at the top closes the picker.
    void back();
    // Codes of the levels "返回" goes back to, the next one last.
    const QStringList& levels() const { return m_levels; }

protected:
    bool isCategoryRow(int row) const;
    void activateRow(int row) override;
    // The warehouse key the search applies (Tfrm_wpset drops it for "显示所有物料").
    virtual int searchWarehouse() const { return m_warehouseKey; }
    virtual int searchSupplier() const { return 0; }

private:
    int m_warehouseKey = 0;
    QStringList m_levels;
    QPushButton* m_findButton;
    QPushButton* m_backButton;
};

// "物品选择": find box, "查找", "返回", "显示所有物料"; the category tree on the left; "选中",
// "取消", "商品资料" and "只显示供应商设置的物料" below. Ticking is on; Enter on a row ticks it
// and chooses the ticked rows; a ticked category refuses with "选择内容不合法!!!".
class Tfrm_wpset : public GoodsPicker {
    Q_OBJECT
public:
    explicit Tfrm_wpset(QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QCheckBox* showAllBox() const { return m_showAll; }
    QCheckBox* supplierBox() const { return m_supplierOnly; }
    QPushButton* goodsButton() const { return m_goods; }

    // The supplier whose goods "只显示供应商设置的物料" keeps to (0: none).
    void setSupplierKey(int key) { m_supplierKey = key; }
    int supplierKey() const { return m_supplierKey; }

    // A click on a tree node: loads its sub-categories once; a node other than the root shows
    // the rows under it, the root the search.
    void showNode(QTreeWidgetItem* node);
    // "商品资料": the goods management screen, then the list read again on the same row.
    void openGoodsScreen();

protected:
    int searchWarehouse() const override;
    int searchSupplier() const override;

private:
    QTreeWidget* m_tree;
    QCheckBox* m_showAll;
    QCheckBox* m_supplierOnly;
    QPushButton* m_goods;
    int m_supplierKey = 0;
};

// "物品供选", reached from the hidden menu item "物品选择": "物品编号、物品名称：", "查找",
// "返回", the list, "选中" and "关闭". "选中" on a category row with nothing ticked does nothing.
class Tfrm_wpsel1 : public GoodsPicker {
    Q_OBJECT
public:
    explicit Tfrm_wpsel1(QWidget* parent = nullptr);
    void choose() override;
};

} // namespace qmx
