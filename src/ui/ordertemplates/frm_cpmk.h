// Order templates window (调用模板, Tfrm_cpmk) with its template editor (调用模板类别,
// Tfrm_dybzdj) and line editor (Tfrm_dymk); and the chooser a sales order calls.
#pragma once
#include "framework/editordialog.h"
#include "goods/goodsfields.h"
#include "sales/jc_cp.h"
#include "sales/jc_cpsub.h"
#include "sales/ordertemplate.h"
#include <QDialog>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace qmx {

class DataGrid;

// Template editor: date, remark, maker and the customer ("..." opens the unit picker). A
// template without a unit is refused.
class Tfrm_dybzdj : public RecordEditor<TJC_CP> {
    Q_OBJECT
public:
    Tfrm_dybzdj(const QVariant& key, QWidget* parent = nullptr);
    // The template's customer, as the picker gives it; 0 clears it.
    void setUnit(int unitKey);
    int unit() const { return m_unit; }
    QLineEdit* unitEdit() const { return m_unitName; }

private:
    int m_unit = 0;
    QLineEdit* m_unitName;
};

// Line editor: goods ("..." opens the goods picker with the typed number; a chosen item starts
// with quantity 1), quantity, price, remark.
class Tfrm_dymk : public RecordEditor<TJC_CPSUB> {
    Q_OBJECT
public:
    Tfrm_dymk(const QVariant& key, QWidget* parent = nullptr);
    // The line's goods item: shows its number, name, model, 规格 and unit; quantity 1.
    void setGoods(int goodsKey);
    int goods() const;
    QLineEdit* goodsNoEdit() const;

private:
    GoodsFields* m_goods;
};

// The templates (left) and the current template's lines (right). Opened from the menu it lists
// every template and "查询" narrows the list to one customer picked by name; opened for a
// customer (a sales order) it offers that customer's templates only.
class Tfrm_cpmk : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_cpmk(QWidget* parent = nullptr, int unitKey = 0);

    // "查询": the customer the text names (the unit picker when it names none or several); an
    // empty text lists every template. Fixed to the customer when opened for one.
    void search();
    // "选择": with a template closes with OK; without one nothing happens.
    void choose();
    // Templates' menu.
    void addTemplate();
    void editTemplate();
    void deleteTemplate();
    // Line actions; each needs a template, stopping silently otherwise.
    void addLine();
    void editLine();
    void deleteLine();

    // Key of the current template; 0 when there is none.
    int chosenTemplate() const;
    int unit() const { return m_unit; }

    QLineEdit* edt_dwmc() const { return m_unitName; }
    DataGrid* templateGrid() const { return m_templates; }
    DataGrid* lineGrid() const { return m_lines; }
    QMenu* templateMenu() const { return m_menu; }

private:
    void showTemplates(int keepKey = 0);
    void showLines(int keepKey = 0);
    // Runs an editor modally; true when it saved.
    bool runEditor(EditorDialog* editor);

    int m_unit = 0;
    bool m_fixedUnit = false;
    QLineEdit* m_unitName;
    QPushButton* m_search;
    DataGrid* m_templates;
    DataGrid* m_lines;
    QMenu* m_menu;
};

// For a sales order: the customer's templates in "调用模板"; the chosen template's lines in their
// entry order, empty when cancelled or when nothing was chosen.
QList<OrderTemplateLine> ChooseOrderTemplate(QWidget* parent, int unitKey);

} // namespace qmx
