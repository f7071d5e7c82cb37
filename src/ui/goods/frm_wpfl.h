// Goods management screen (物品管理, Tfrm_wpfl): the category tree beside the goods list, with
// add, edit, delete, cut and paste between categories, batch type update, import, print, export.
#pragma once
#include "framework/gridscreen.h"
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qmx {

// Rights: goods level 0 is refused by the opener; at level 1 every change (新增, 分类新增,
// 删除, 粘贴, 批量类型更新, 导入Excel) stops with "无此权限" and the goods window opens view-only.
class Tfrm_wpfl : public GridScreen {
    Q_OBJECT
public:
    enum Tool { Choose, Add, Edit, Delete, AddUnder, Composition, Bom, Find, Close };
    enum Menu { Print, Export, Import, Cut, Paste, BatchType, FieldSettings };

    explicit Tfrm_wpfl(QWidget* parent = nullptr);

    QAction* tool(Tool t) const { return m_tools[t]; }
    QAction* menu(Menu m) const { return m_menu[m]; }
    QTreeWidget* tree() const { return m_tree; }
    QComboBox* findField() const { return m_findField; }
    QLineEdit* findText() const { return m_findText; }
    QRadioButton* locateButton() const { return m_locate; }
    QRadioButton* filterButton() const { return m_filter; }
    QCheckBox* allScopeBox() const { return m_allScope; }
    // Code of the category whose rows the grid shows ("00000": the top level).
    const QString& shownCode() const { return m_code; }
    // Keys remembered by "剪切".
    const QList<int>& cutKeys() const { return m_cut; }

    // Opened as a chooser: "选择" shows, Enter on a row chooses it.
    void enableChoose();
    int chosenId() const;

    // The import window behind "导入Excel": gets the parent code for new rows and returns true
    // when it imported: the goods import window; tests replace it, an empty function restores it.
    using ImportWindow = std::function<bool(const QString& parentCode, QWidget* parent)>;
    static void setImportWindow(ImportWindow window);

public slots:
    void showNode(QTreeWidgetItem* node);
    // Selects the tree node with this code (loading nothing new) and shows its rows.
    bool selectCode(const QString& code);
    void find();
    void addGoods();
    void addUnder();
    void editGoods();
    void deleteGoods();
    void choose();
    void cut();
    void paste();
    void batchTypeUpdate();
    void importExcel();
    void openComposition();

private:
    bool mayModify();
    int currentKeyOrZero() const;
    void showCode(const QString& code);
    void buildTree();
    QAction* addMenu(Menu m, const QString& text, std::function<void()> run);

    QTreeWidget* m_tree;
    QComboBox* m_findField;
    QLineEdit* m_findText;
    QRadioButton* m_locate;
    QRadioButton* m_filter;
    QCheckBox* m_allScope;
    QAction* m_tools[Close + 1] = {};
    QAction* m_menu[FieldSettings + 1] = {};
    QString m_code;
    QList<int> m_cut;
    int m_level = 0;
    bool m_chooser = false;
};

} // namespace qmx
