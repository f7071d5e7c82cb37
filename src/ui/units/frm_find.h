// Find dialog (查找): a field of a table chosen by its display name, a text, and "过滤" or "定位".
#pragma once
#include "app/tablefields.h"
#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qmx {

class DataGrid;

class Tfrm_find : public QDialog {
    Q_OBJECT
public:
    // Offers the fields the dictionary (xt_tablefields) names for the table; when it names none,
    // the fields given as `fallback` (e.g. the grid's columns). A database error is shown.
    Tfrm_find(const QString& table, const QList<TableField>& fallback = {}, QWidget* parent = nullptr);

    QComboBox* fieldChoice() const { return m_field; }
    QLineEdit* textEdit() const { return m_text; }
    QRadioButton* filterChoice() const { return m_filter; } // "过滤" (default)
    QRadioButton* locateChoice() const { return m_locate; } // "定位"

    // The chosen field's column; empty when the list is empty.
    QString field() const;
    // The text as typed; a filter takes it trimmed.
    QString text() const;
    bool filters() const;

    // What "确定" does to a grid listing the table: "过滤" keeps the rows whose field contains the
    // trimmed text (without regard to case; a blank text shows all rows), "定位" moves to the
    // first row whose field equals the text. A field the grid lacks changes nothing. False then.
    bool applyTo(DataGrid* grid) const;

private:
    QComboBox* m_field;
    QLineEdit* m_text;
    QRadioButton* m_filter;
    QRadioButton* m_locate;
};

// Shows the dialog for the grid; on "确定" applies it. True when applied.
bool FindInGrid(DataGrid* grid, const QString& table, const QList<TableField>& fallback, QWidget* parent);

} // namespace qmx
