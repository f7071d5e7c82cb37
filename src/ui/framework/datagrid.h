// The list grid of every screen (数据表格): a QTableView on one QueryModel, with a footer row of
// sums, sort on title click, multi-selection and keyboard use.
#pragma once
#include "framework/querymodel.h"
#include "platform/listquery.h"
#include <QTableView>
#include <QVariantList>
#include <functional>

namespace qmx {

class Tdm;
class GridFooter;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    QueryModel* queryModel() const { return m_model; }

    // --- columns ---
    // Sets the column definitions: captions, widths, visibility; the footer shows when a column sums.
    void setColumns(const QList<GridColumn>& columns);
    // The columns in their shown order, with the current caption, width and visibility.
    QList<GridColumn> columns() const;
    int columnOf(const QString& field) const { return m_model->columnOf(field); } // logical index
    void setColumnCaption(int column, const QString& caption) { m_model->setCaption(column, caption); }

    // --- data ---
    // Connection used by setQuery; the process connection when none is set.
    void setDatabase(Tdm* db) { m_db = db; }
    // The list statement, as a core function builds it (program text with bound values).
    void setQuery(const ListQuery& query);
    // A statement built anew for each read, e.g. from a report's filters by a core function.
    void setQuery(std::function<ListQuery()> build);
    // Or any function that returns an executed query, e.g. a core report function.
    void setSource(std::function<QSqlQuery()> source) { m_source = std::move(source); }
    // Runs the statement again, keeping sort and filter, and stays on the same key (keyField) or
    // row. Returns the number of rows shown. Raises qmx::Error (the caller shows it).
    int reload();
    // Shows the rows of an executed query.
    void load(QSqlQuery& query);
    bool isOpen() const { return m_model->isOpen(); }
    int rowCount() const { return m_model->rowCount(); }

    // --- rows ---
    // Field identifying a row (usually "ID"): reload() and currentKey() use it.
    void setKeyField(const QString& field) { m_keyField = field; }
    const QString& keyField() const { return m_keyField; }
    int currentRow() const; // -1 when there is none
    void setCurrentRow(int row);
    QVariant value(int row, const QString& field) const { return m_model->value(row, field); }
    QVariant currentValue(const QString& field) const { return value(currentRow(), field); }
    QVariant currentKey() const { return currentValue(m_keyField); }
    // Moves to the first row whose field equals the value; false (and no move) when none does.
    bool locate(const QString& field, const QVariant& value);
    bool locateKey(const QVariant& key) { return locate(m_keyField, key); }
    // Values of the field in every selected row, top to bottom. Empty when the grid is not open.
    QStringList selectedValues(const QString& field) const;
    // "当前数据：【row/count】"; empty when the list is empty.
    QString recPosText() const;

    // --- sort and filter ---
    // Sorts by the field, descending on the first call and then alternating on each call
    // (whatever the field). Returns "field DESC" or "field ASC".
    QString toggleSort(const QString& field);
    void sortBy(const QString& field, Qt::SortOrder order);
    void clearSort();
    // Contains filter without regard to case, in the grid's model; empty text shows all rows.
    void setFilter(const QString& field, const QString& text);
    void clearFilter() { setFilter(QString(), QString()); }
    // Title click opens the title dialog ("对话框") instead of sorting.
    void setTitleClickOpensDialog(bool on) { m_titleDialog = on; }
    // Opens the title dialog for a column (also Ctrl+F on the current column).
    void openTitleDialog(int column);

    // --- footer ---
    void setFooterVisible(bool on);
    bool footerVisible() const { return m_footerVisible; }
    // Footer text of a column: the sum in its format, empty for columns without a sum.
    QString footerText(int column) const { return m_model->sumText(column); }

    // --- look ---
    void setRowHeight(int pixels);
    int rowHeightPixels() const;
    void setRowNumbersVisible(bool on);

signals:
    // Enter or a double click on a row: open or edit it.
    void rowActivated(int row);
    void currentRowChanged(int row);
    // The Delete and Insert keys.
    void deleteRequested();
    void insertRequested();
    // Rows were (re)read.
    void reloaded(int rows);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void titleClicked(int column);
    // Makes the cell current (the first shown column when `column` is not shown); -1 rows: none.
    void moveTo(int row, int column);
    void placeFooter();
    template <typename F> void keepingPosition(F change);

    QueryModel* m_model;
    GridFooter* m_footer;
    Tdm* m_db = nullptr;
    std::function<QSqlQuery()> m_source;
    QString m_keyField;
    bool m_footerVisible = false;
    bool m_titleDialog = false;
    int m_geometryDepth = 0;
    int m_sortToggle = 0; // 1: the next toggleSort sorts ascending
    int m_dialogColumn = -1; // column of the last title dialog
};

} // namespace qmx
