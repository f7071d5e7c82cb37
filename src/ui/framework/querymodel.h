// The one table model behind every list grid: rows read once from a query, shown through column
// definitions, with client-side sort, a contains filter and exact footer sums.
#pragma once
#include "platform/decimal.h"
#include <QAbstractTableModel>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <vector>

namespace qmx {

// One grid column. Declared by the screens, e.g. {"CK_MC", "仓库名称", 160} or
// {.field = "sub_wpje", .caption = "金额", .width = 90, .sum = true, .format = "0.00"}.
struct GridColumn {
    QString field;         // query field shown in the column
    QString caption;       // title
    int width = 80;        // pixels
    bool visible = true;
    bool sum = false;      // footer shows the exact sum of the column (the column's tag 1)
    QString format{};      // number format: "0", "0.00", "#,##0.00"; empty: the value as read
    bool check = false;    // a 0/1 flag shown as a tick box
    std::function<QString(const QVariant&)> text{}; // shown text of coded values ("R" -> "入库")
    // Heading over adjacent columns of the same group in print ("本期入库" over 数量 and 金额,
    // the caption's own words under it); empty: none.
    QString group{};
    // A value equal to the one in the row shown above is left blank (a unit's name over its lines).
    bool hideRepeats = false;
};

// Text of a decimal in a number format: places after the point, "," for thousands groups.
QString formatNumber(const Decimal& value, const QString& format);

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);

    // --- columns ---
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    const GridColumn& column(int c) const { return m_columns.at(c); }
    int columnOf(const QString& field) const; // -1 when no column shows the field
    void setCaption(int c, const QString& caption);
    // Remembers the width the user gave the column (kept while the column is hidden).
    void setWidth(int c, int width) { if (c >= 0 && c < m_columns.size() && width > 0) m_columns[c].width = width; }
    // True for columns compared and aligned as numbers: a number format, a footer sum, or a
    // numeric type reported by the database driver.
    bool isNumeric(int c) const;

    // --- data ---
    // Reads every row of an executed query (forward-only is fine). Keeps sort and filter.
    void load(QSqlQuery& query);
    void clear();
    bool isOpen() const { return m_open; }
    const QStringList& fields() const { return m_fields; }
    int fieldIndex(const QString& field) const; // case-insensitive; -1 when absent
    // The field holds numbers: the driver says so, or a column shows it as a number.
    bool isNumericField(const QString& field) const;
    // Value of any query field (shown or not) in a shown row.
    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int fieldIndex) const;
    // First shown row whose field equals the value (numbers compare as numbers, else text).
    int findRow(const QString& field, const QVariant& value) const;
    // Takes a shown row out of the list (after its record was deleted).
    void removeShownRow(int row);
    // Changes a cell of the client copy (a tick, never written back); false when the row or
    // the field is missing.
    bool setValue(int row, const QString& field, const QVariant& value);
    // Gives the field this value in every row read, adding the field when the query lacks it.
    void setFieldValues(const QString& field, const QVariant& value);

    // Position of shown rows among all rows read, and back (-1 when not shown).
    int sourceRow(int row) const { return row >= 0 && row < int(m_view.size()) ? m_view[row] : -1; }
    int shownRow(int sourceRow) const;

    // --- sort and filter (client side, never SQL) ---
    void sortBy(const QString& field, Qt::SortOrder order);
    void clearSort();
    const QString& sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Shows only rows whose field contains the text, without regard to case. Empty text: all rows.
    void setFilter(const QString& field, const QString& text);
    void clearFilter() { setFilter(QString(), QString()); }
    const QString& filterField() const { return m_filterField; }
    const QString& filterText() const { return m_filterText; }

    // --- total rows ---
    // Rows whose field is not 0 (a report's "合计" rows, lx = 1) are drawn in the highlight
    // colour and left out of the footer sums, which add the rows they total already.
    void setTotalRowField(const QString& field);
    bool isTotalRow(int row) const;

    // --- footer ---
    bool hasSums() const;
    Decimal sum(int c) const; // over the shown rows; 0 for columns without a sum
    QString sumText(int c) const; // in the column's number format; empty without a sum

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    // After rows were read, sorted, filtered or removed: the footer must be redrawn.
    void sumsChanged();

private:
    QString cellText(int c, const QVariant& v) const;
    void bindColumns();
    void rebuildView(); // filter, then sort, then sums
    void sortView();
    void computeSums();

    QList<GridColumn> m_columns;
    std::vector<int> m_colField;      // field index of each column, -1 when missing
    std::vector<char> m_colNumeric;
    QStringList m_fields;
    std::vector<char> m_fieldNumeric; // the driver reports a numeric type
    std::vector<QVariant> m_cells;    // rows * fields
    std::vector<char> m_removed;      // per source row
    std::vector<int> m_view;          // shown rows as source rows
    std::vector<Decimal> m_sums;
    int m_rows = 0;
    bool m_open = false;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_filterField;
    QString m_filterText;
    QString m_totalField;
};

} // namespace qmx
