// Grid export to an Excel workbook (.xlsx), and the column/row walk shared with grid printing.
#pragma once
#include <QString>
#include <QVector>
#include "framework/gridroles.h"
#include <functional>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace qmx {

struct ShownColumn {
    int column = 0;  // model column
    QString title;   // header text
    int width = 0;   // pixels on screen
    bool numeric = false;
    QString group;   // heading shared with its neighbours in print (ColumnGroupRole)
};

// Columns the view shows, in the order shown (moved columns in their visual place).
QVector<ShownColumn> VisibleGridColumns(const QTableView* view);
// Rows the view shows, after fetching whatever the model still holds back.
QVector<int> VisibleGridRows(QTableView* view);
// Whether a model column holds numbers (NumericColumnRole, or a numeric SQL field type).
bool IsNumericColumn(const QAbstractItemModel* model, int column);

// Title of the window holding the view: the nearest caption among the view and its parents
// (a screen keeps its caption when it sits in a tab). Empty when none has one.
QString GridTitle(const QWidget* view);
// What the grid covers: the filters of the report screen holding it, each as its label and
// value ("开始日期：2024-01-01", "仓库名称：主仓"); empty outside a report screen.
QStringList GridFilters(const QWidget* view);
// A worksheet name for a title: the characters a sheet name cannot hold ([ ] : * ? / \) become
// "_", no apostrophe or space at either end, at most 31 characters. Empty when nothing is left.
QString SheetName(const QString& title);
// The file the save dialog proposes: the title (characters a file name cannot hold become "_")
// with ".xlsx", in the user's documents folder (the home folder when there is none). Without a
// title just the folder.
QString ExportFileProposal(const QWidget* view);

// Asks for the file to write; an empty result cancels. `filter` is the dialog's filter text.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& filter)>;

// Writes the visible columns and rows of the view to an .xlsx file, on a sheet named after the
// view's title (SheetName(GridTitle(view)); "Sheet1" without a title): a title row, then the rows;
// numbers as numbers, dates as dates, tick boxes as 1 (ticked) or 0, font "宋体" size 9, column
// widths from the grid. Returns false and sets `error` when the file cannot be written.
bool WriteGridXlsx(QTableView* view, const QString& path, QString* error = nullptr);

// "空记录不能导入" on an empty grid; otherwise asks for a file name (filter
// "EXCEL文件 (*.xlsx)", ExportFileProposal proposed; ".xlsx" added when missing), asks "此文件已经存在了,覆盖吗？" when
// the file exists (No: nothing is written) and writes it. Messages go through the prompter;
// never raises. `choose` replaces the save dialog (tests, callers with a fixed path).
bool ExportGridXls(QTableView* view, QWidget* parent, const SaveFileChooser& choose = {});

} // namespace qmx
