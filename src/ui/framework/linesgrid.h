// The lines grid of the document windows (明细表格): an editable table of line records with
// keyboard-first entry and footer sums.
#pragma once
#include "framework/goodsdropdown.h"
#include "records/lineamounts.h"
#include "records/tbase.h"
#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>

namespace qmx {

// One column of a lines grid, declared by the window:
//   {"sub_wpsl", "出库数量", 80, .sum = true}
// A column named after a field of the line record shows and edits that field (alignment, editor
// and decimals from the field); sub_ckid is a warehouse chosen from a list. Any other column is
// shown only: its value is the row's shown value of that name (goods captions wp_no, wp_mc,
// wp_xh, wp_gg, wp_jldw; stock on hand sub_kcs), or what `show` makes of the row. wp_no is
// typed into: the goods search text; so is wp_mc where the window lets it be typed into: the
// goods picker's search text.
struct LineRow;
struct LineColumn {
    QString field;
    QString caption;
    int width = 80;
    bool readOnly = false;
    bool sum = false;     // the footer shows the column's sum
    bool visible = true;
    std::function<QVariant(const LineRow&)> show = {};
    // A key chosen from a list (name, key): the cell shows the name and edits with the list.
    QList<std::pair<QString, int>> choices = {};
};

// A line as the window holds it: the line record (its stored key kept) and what it shows
// besides its columns.
struct LineRow {
    std::shared_ptr<Tbase> record;
    QVariantHash shown;
    // The line's goods key (sub_wpid): 0 for a line without goods.
    int goods() const;
    // A field of the line record by column (nullptr when the record has none).
    FieldBase* field(const QString& column) const { return record ? record->field(column) : nullptr; }
    template <class L>
    L& as() const { return static_cast<L&>(*record); }
};

class LinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LinesModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setColumns(const QList<LineColumn>& columns);
    const QList<LineColumn>& columns() const { return m_columns; }
    int columnOf(const QString& field) const; // -1 when not declared
    // The column's caption: as declared, else the caption of the line field it shows.
    QString captionOf(int column) const;
    // The operator's look of a column: caption, width (kept when 0), shown or not.
    void setColumnLook(int column, const QString& caption, int width, bool visible);
    // The width the clerk gave a column by dragging its border.
    void setColumnWidth(int column, int width);
    // The columns that play a role in the price and amount rules, and the rules' variant.
    void setPriceRules(const QMap<LineRole, QString>& roles, const LineRules& rules);
    // The column playing a role; empty when none.
    QString roleColumn(LineRole role) const { return m_roles.value(role); }
    // Names shown for warehouse keys (sub_ckid).
    void setWarehouseNames(const QHash<int, QString>& names) { m_warehouses = names; }
    QString warehouseName(int key) const { return m_warehouses.value(key); }
    void setReadOnly(bool on);
    bool isReadOnly() const;

    const QList<LineRow>& rows() const { return m_rows; }
    void setRows(const QList<LineRow>& rows);
    LineRow& row(int r) { return m_rows[r]; }
    // Redraws a row after its values were changed through row().
    void rowChanged(int r);
    void appendRow(const LineRow& row);
    // 插入行: a line before row r.
    void insertRow(int r, const LineRow& row);
    // Removes a line; a stored line is marked for deletion at the save (removedKeys).
    void removeLine(int r);
    // Stored keys of the lines removed since setRows.
    const QList<qint64>& removedKeys() const { return m_removed; }
    // Sets the line order column (sub_xh and the like) of every line to its position, from 1.
    void renumber(const QString& orderColumn);
    // Sum of a column over every line.
    Decimal sum(const QString& field) const;

    // A cell's value as shown and edited (a decimal as a Decimal).
    QVariant value(int r, const QString& field) const;
    Decimal decimal(int r, const QString& field) const { return toDecimal(value(r, field)); }
    static Decimal toDecimal(const QVariant& v);
    // Sets a cell as typed, through the line's field. A column with a price role runs the price
    // and amount rules (a new quantity or price sets the amount, a new amount sets the price
    // when the quantity is not 0, ...). False when the text does not suit the field (not a
    // number, refused by its check). Emits edited().
    bool setValue(int r, const QString& field, const QVariant& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A cell was changed by typing (not by the window filling a line).
    void edited(int row, const QString& field);
    void sumsChanged();

private:
    QList<LineColumn> m_columns;
    QList<LineRow> m_rows;
    QList<qint64> m_removed;
    QHash<int, QString> m_warehouses;
    QMap<LineRole, QString> m_roles;
    LineRules m_rules;
    bool m_readOnly = false;
};

// The view: Enter and Tab move to the next cell that can be typed into; after the goods cell
// to the quantity; past the last cell of a line to the next line's goods cell, appending a line
// at the end. Typing into a cell starts editing it. F4 asks for the goods picker.
class LinesGrid : public QTableView {
    Q_OBJECT
public:
    explicit LinesGrid(QWidget* parent = nullptr);

    LinesModel* linesModel() const { return m_model; }
    // The choices of the warehouse column: (name, key).
    void setWarehouses(const QList<std::pair<QString, int>>& warehouses);
    const QList<std::pair<QString, int>>& warehouses() const { return m_warehouseChoices; }
    int currentLine() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
    // A column's caption, width (kept when 0) and visibility, as the operator's field settings
    // or layout give them; the footer follows.
    void setColumnLook(int column, const QString& caption, int width, bool visible);
    // Makes the cell of the line current; -1 columns: the goods cell.
    void goTo(int row, const QString& field);
    // Closes an open editor, keeping what it holds.
    void commitPending();
    // The footer text: "合计" and the sum of every summed column ("出库数量：3  金额：12.5").
    QLabel* footer() const { return m_footer; }
    // Typing into the goods cell lists up to `limit` goods found in a drop-down (0: none).
    void setGoodsDropDown(int limit) { m_dropDownLimit = limit; }
    // The drop-down of the goods cell being typed into; nullptr when none is.
    GoodsDropDown* goodsDropDown() const { return m_dropDown; }

signals:
    // Enter past the last cell of the last line: the window appends a line (and gives it its
    // defaults) before the grid moves into it.
    void appendLine();
    // F4, or a double click on the goods name: the goods picker for the line, asked from the
    // cell of the column (wp_mc: the goods name's own picker).
    void pickGoods(int row, const QString& column);
    // Goods taken from the drop-down for the line (by key); the grid then moves on.
    void goodsChosen(int row, int goods);

protected:
    using QTableView::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void moveOn();
    void updateFooter();
    bool editable(int column) const;

    LinesModel* m_model;
    QLabel* m_footer;
    QList<std::pair<QString, int>> m_warehouseChoices;
    int m_dropDownLimit = 0;
    QPointer<GoodsDropDown> m_dropDown;
};

} // namespace qmx
