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

// Shows the distribution table of the data modally.
void CrossTab(const QString& title, const CrossTabData& data, QWidget* parent = nullptr);
// Builds it from a grid's rows: column key = colField1 + " " + colField2, row key = rowField1
// + " " + rowField2, valueField summed. A missing field shows its error and nothing else.
void CrossTab(const QString& title, QAbstractItemModel* model, const QString& colField1,
              const QString& colField2, const QString& rowField1, const QString& rowField2,
              const QString& valueField, QWidget* parent = nullptr);

} // namespace qmx
