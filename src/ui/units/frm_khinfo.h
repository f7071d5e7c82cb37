// Business-unit management (单位资料管理): one level of the unit tree at a time, with the level
// stack and "返回", add / add under / edit / delete, the side search panel, the find dialog,
// and the pop-up menu's export, import, cut and paste.
#pragma once
#include "framework/gridscreen.h"
#include <QAction>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qmx {

class Tfrm_khinfo : public GridScreen {
    Q_OBJECT
public:
    // type: "K" customers, "G" suppliers, empty: every unit. Who may open it (unit level above 0)
    // is checked by the opener; below level 2 the detail window cannot save and delete, paste
    // and import are refused.
    explicit Tfrm_khinfo(const QString& type = {}, QWidget* parent = nullptr);

    enum Action { Back, Add, AddUnder, Edit, Delete, Choose, Find, CancelFind, Export, Import, Cut, Paste };
    QAction* action(Action a) const { return m_actions[a]; }

    const QString& unitType() const { return m_type; }
    bool canModify() const { return m_level >= 2; }
    // Tree level shown: 0 for the top; levelCode() is the parent code of its rows.
    int depth() const { return int(m_stack.size()) - 1; }
    QString levelCode() const { return m_stack.last(); }
    // The side panel's "过滤" lists matching units of every level.
    bool searching() const { return m_searching; }
    // Keys remembered by "剪切".
    const QList<int>& cutIds() const { return m_cut; }

    // The side panel "查找条件：".
    QComboBox* searchField() const { return m_searchField; }
    QLineEdit* searchText() const { return m_searchText; }
    QRadioButton* locateChoice() const { return m_locate; }
    QRadioButton* filterChoice() const { return m_filter; }
    QPushButton* searchButton() const { return m_searchButton; }

    // Double click or Enter on a row: a category lists its level; a unit is chosen in picking
    // mode and opened for editing otherwise.
    void openRow(int row);
    void goBack();       // 返回
    void addRecord();    // 新增
    void addUnder();     // 分类新增
    void editRecord();   // 编辑
    void deleteRecord(); // 删除
    void choose();       // 选择
    void find();         // 查找: the find dialog on the list
    void cancelFind();   // 取消查找
    void search();       // the side panel's "查找"
    void cut();          // 剪切
    void paste();        // 粘贴
    void importUnits();  // 导入EXCEL

    // Picking mode (for windows that choose a unit from this list): "选择" shows, and Enter on a
    // unit chooses it. chosenId() is then the current row's key.
    void enableChoose();
    int chosenId() const;

    // The spreadsheet import window (Tfrm_dwdr) that "导入EXCEL" opens for a parent code; true
    // when it imported rows. Tests replace it; an empty function restores the window.
    using ImportWindow = std::function<bool(const QString& parentCode, QWidget* parent)>;
    static void setImportWindow(ImportWindow window);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showLevel();
    // Opens the level whose rows have this parent code (the stack follows the code).
    void openLevel(const QString& parentCode);
    // Runs the detail window; after OK reads the list again on the saved unit. True when saved.
    bool runDetail(class Tfrm_khinfo1* detail);
    // Refusal at right level 1; true when refused.
    bool refuseViewOnly(const QString& text);

    QString m_type;
    int m_level;
    QStringList m_stack;
    bool m_searching = false;
    bool m_picking = false;
    QList<int> m_cut;
    QAction* m_actions[Paste + 1] = {};
    QComboBox* m_searchField;
    QLineEdit* m_searchText;
    QRadioButton* m_locate;
    QRadioButton* m_filter;
    QPushButton* m_searchButton;
};

} // namespace qmx
