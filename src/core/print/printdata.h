// Data handed to a print template: named data sets of typed rows and typed variables.
#pragma once
#include "platform/decimal.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace qmx {

// Rows of typed values (QString, int, qint64, double, Decimal, QDate, bool) under column names.
struct PrintDataSet {
    QStringList columns;
    QList<QVariantList> rows;

    int columnIndex(const QString& column) const; // case-insensitive; -1 when absent
    QVariant value(int row, const QString& column) const;
    void addRow(const QVariantList& values) { rows.append(values); }
};

// Everything one print gets. Data sets are named by meaning ("header", "lines"); the older
// names a template may use ("rmm", "rmd", "rmdb", ...) reach them through the aliases the
// document's declaration sets once. Values are data, never expression text.
class PrintData {
public:
    void setDataSet(const QString& name, const PrintDataSet& set) { m_sets.insert(name, set); }
    void setVariable(const QString& name, const QVariant& value) { m_variables.insert(name, value); }
    void setAlias(const QString& alias, const QString& name) { m_aliases.insert(alias, name); }

    // The set by name or alias; nullptr when unknown.
    const PrintDataSet* dataSet(const QString& name) const;
    QStringList dataSetNames() const { return m_sets.keys(); }
    bool hasVariable(const QString& name) const { return m_variables.contains(name); }
    QVariant variable(const QString& name) const { return m_variables.value(name); }
    QStringList variableNames() const { return m_variables.keys(); }

    // A column's value in a row (row 0 for header sets); null when the set, the row or the
    // column is missing.
    QVariant field(const QString& set, const QString& column, int row = 0) const;
    // Sum of a numeric column over all rows, exactly.
    Decimal sum(const QString& set, const QString& column) const;
    int rowCount(const QString& set) const;

private:
    QHash<QString, PrintDataSet> m_sets;
    QHash<QString, QVariant> m_variables;
    QHash<QString, QString> m_aliases;
};

// A value as printed. Numbers take "0.00" / "#,##0.00" style formats (no format: as stored,
// Decimal without trailing zeros); dates a QDate pattern (default yyyy-MM-dd); an empty date
// prints nothing.
QString FormatPrintValue(const QVariant& value, const QString& format);
// A numeric value as Decimal (text parsed, null 0).
Decimal PrintDecimal(const QVariant& value);

} // namespace qmx
