// The lines grid of the document windows (明细表格): an editable table of stock lines with
// keyboard-first entry and footer sums.
#pragma once
#include "stock/stockdocument.h"
#include <QAbstractTableModel>
#include <QHash>
#include <QLabel>
#include <QTableView>

namespace qmx {

// One column of a lines grid, declared by the window:
//   {"sub_wpsl", "出库数量", 80, .sum = true}
// Fields: sub_ckid (warehouse, chosen from a list), sub_ph, wp_no (the typed goods search),
// wp_mc, wp_xh, wp_gg, wp_jldw, sub_wpsl, sub_wpdj, sub_wpje, sub_kcs (stock on hand), sub_bz.
struct LineColumn {
    QString field;
    QString caption;
    int width = 80;
    bool readOnly = false;
    bool sum = false;     // the footer shows the column's sum
    bool visible = true;
};

// A line as the window holds it: the stored values and what it shows of its goods.
struct LineRow {
    StockLine line;
    QString wp_no, wp_mc, wp_xh, wp_gg, wp_jldw;
    Decimal sub_kcs; // stock on hand of the goods in the line's warehouse
};

class LinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LinesModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setColumns(const QList<LineColumn>& columns);
    const QList<LineColumn>& columns() const { return m_columns; }
    int columnOf(const QString& field) const; // -1 when not declared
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
    void removeLine(int r);
    // Sum of a column's field over every line.
    Decimal sum(const QString& field) const;

    // A cell's value as shown and edited.
    QVariant value(int r, const QString& field) const;
    // Sets a cell as typed. Quantity, price and amount keep amount = quantity x price: a new
    // quantity or price sets the amount, a new amount sets the price (when the quantity is not
    // 0). False when the text is not a number. Emits edited().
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
    QHash<int, QString> m_warehouses;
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
    // Makes the cell of the line current; -1 columns: the goods cell.
    void goTo(int row, const QString& field);
    // Closes an open editor, keeping what it holds.
    void commitPending();
    // The footer text: "合计" and the sum of every summed column ("出库数量：3  金额：12.5").
    QLabel* footer() const { return m_footer; }

signals:
    // Enter past the last cell of the last line: the window appends a line (and gives it its
    // defaults) before the grid moves into it.
    void appendLine();
    // F4, or a double click on the goods name: the goods picker for the line.
    void pickGoods(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void moveOn();
    void updateFooter();
    bool editable(int column) const;

    LinesModel* m_model;
    QLabel* m_footer;
    QList<std::pair<QString, int>> m_warehouseChoices;
};

} // namespace qmx
