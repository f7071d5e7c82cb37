// Goods window (物品资料, Tfrm_wpdj): one goods item, new or stored, on two pages.
#pragma once
#include "stock/goods.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qmx {

// Page "物品资料" with every field of the item (计量单位, 区域 and 采购员 with "..." value
// pickers, 默认供货商 with the unit picker) and page "备注". Enter in a field moves to the next;
// F4 in a field with "..." opens its picker. "保存" writes through the goods flows: a new item
// says "保存成功" and starts the next new item under the same parent; a stored item closes with
// OK. Without the right to modify goods "保存" is disabled and refused with "无此权限".
class Tfrm_wpdj : public QDialog {
    Q_OBJECT
public:
    enum Mode { New = 0, Edit = 1 };

    // New: a new item under parentCode ("00000" when empty); Edit: the stored item `id`.
    // Raises qmx::Error when the stored item cannot be read.
    Tfrm_wpdj(Mode mode, int id, const QString& parentCode, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    int goodsId() const { return m_id; }
    // The values shown; a new item starts from setValues (the parent code is kept).
    GoodsValues values() const;
    void setValues(const GoodsValues& v);
    // A stored item without a default warehouse gets this one (stored only when saved).
    void giveDefaultWarehouse(int warehouseKey);

    // "保存"; true when written.
    bool save();
    // Whether a save went through since the window opened, and the key last written.
    bool savedAny() const { return m_savedAny; }
    int savedId() const { return m_savedId; }
    // Turns "保存" off (view only), e.g. for ShowGoods with the editable flag off.
    void setSaveAllowed(bool allowed);

    QTabWidget* pages() const { return m_pages; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    // The widget of a column (WP_NO, ..., wp_cpzy; "dw_mc" for the supplier's name).
    QWidget* field(const QString& column) const;
    // The "..." button beside a column (WP_JLDW, dw_mc, wp_qy, wp_cgy).
    QPushButton* pickButton(const QString& column) const;

    // The business-unit picker behind 默认供货商's "...": returns the chosen unit's key, 0 when
    // nothing was chosen: the supplier picker; tests replace it, an empty function restores it.
    using SupplierPicker = std::function<int(QWidget* parent)>;
    static void setSupplierPicker(SupplierPicker picker);

    // Opens the picker of a "..." column.
    void pick(const QString& column);
    // The values differ from what was shown at opening or after the last save.
    bool isModified() const { return values() != m_shown; }
    // "关闭", Esc, closing: with changes the clerk is asked to save first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;
    // Opens with the focus in 物品编号.
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* addLine(const QString& column, int width);
    void addRow(const QString& label, QWidget* w, const QString& pickColumn = QString());
    void showValues(const GoodsValues& v);
    void setSupplier(int key);
    void startNew();

    Mode m_mode;
    int m_id;
    QString m_parentCode;
    GoodsValues m_values; // what the window does not show is kept from here
    GoodsValues m_shown;  // the values as last shown, to see whether anything changed
    int m_level = 0;
    bool m_saveAllowed = true;
    bool m_savedAny = false;
    int m_savedId = 0;
    int m_dwid = 0;
    QTabWidget* m_pages;
    QPushButton* m_save;
    QPushButton* m_close;
    QWidget* m_form;
    QList<std::pair<QString, QWidget*>> m_fields;
    QList<std::pair<QString, QPushButton*>> m_pickButtons;
};

} // namespace qmx
