// Distribution table window (分布表, Tfrm_tjb): row keys down, column keys across, sums in the
// cells, with export to Excel.
#pragma once
#include "app/crosstab.h"
#include "framework/exportgrid.h"
#include <QDialog>

class QAbstractItemModel;
class QLabel;
class QPushButton;
class QTableWidget;

namespace qmx {

class Tfrm_tjb : public QDialog {
    Q_OBJECT
public:
    Tfrm_tjb(const QString& title, const CrossTabData& data, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    QLabel* titleLabel() const { return m_title; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* exportButton() const { return m_export; }
    // Replaces the save dialog of "导出EXCEL".
    void setFileChooser(SaveFileChooser chooser) { m_chooser = std::move(chooser); }

public slots:
    void exportExcel();

private:
    QLabel* m_title;
    QTableWidget* m_grid;
    QPushButton* m_close;
    QPushButton* m_export;
    SaveFileChooser m_chooser;
};

class DataGrid;

// The fields of a distribution table over a grid's rows: the column key is across1 + " " +
// across2, the row key down1 + " " + down2, and `value` is summed per pair.
struct CrossTabFields {
    QString across1, across2, down1, down2, value;
};
// The distribution table of the rows a grid shows, read by field whether or not a column shows
// it; total rows are left out (they would count twice).
CrossTabData CrossTabOfGrid(const DataGrid* grid, const CrossTabFields& f);

// Shows the distribution table of the data modally.
void CrossTab(const QString& title, const CrossTabData& data, QWidget* parent = nullptr);
// Builds it from a grid's rows: column key = colField1 + " " + colField2, row key = rowField1
// + " " + rowField2, valueField summed. A missing field shows its error and nothing else.
void CrossTab(const QString& title, QAbstractItemModel* model, const QString& colField1,
              const QString& colField2, const QString& rowField1, const QString& rowField2,
              const QString& valueField, QWidget* parent = nullptr);

} // namespace qmx
