// The grid behaviours every screen shares: per-operator field settings (JC_FIELDSMC), layout
// files, footer sums and the values of selected rows.
#pragma once
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;

namespace qmx {

class DataGrid;
class LinesGrid;

// Called when a list screen is created: for every column with a stored row of the operator for
// the screen, sets visibility (chk), title (BCH) and width (cd). Columns marked for a sum get
// the footer whatever is stored.
void ApplyFieldSettings(const QString& screen, const QString& operatorName, DataGrid* grid);
// The same for the lines grid of a document window, when it is made.
void ApplyFieldSettings(const QString& screen, const QString& operatorName, LinesGrid* grid);

// Called when a list screen declares its columns: registers the screen for the custom field
// definitions (SYS_BDINFO, with its caption) and its declared columns as the template rows,
// each only when missing (SeedFieldScreen). A refusal of the database is left for the next
// opening, never shown.
void RegisterFieldScreen(const QString& screen, const QString& caption, DataGrid* grid);

// Called when a list screen closes: replaces the logged-in operator's rows for the screen by
// one row per column in the shown order. Does nothing when no operator is logged in.
// Raises qmx::Error when the database refuses.
void SaveFieldSettings(const QString& screen, DataGrid* grid);

// Rebuilds the columns from the operator's rows (in xh order: field BEN, title BCH, visibility
// chk, width cd; numeric fields get a footer sum). Leaves the grid untouched and returns false
// when the number of rows differs from the number of columns.
bool RebuildGridFromSettings(const QString& screen, const QString& operatorName, DataGrid* grid);

// Opens the field settings window (设置字段) on the logged-in operator's rows for the screen.
// With a grid: when the operator has no rows yet, the grid's columns are stored first so there
// is something to set, and after "保存" the settings are applied to the grid again.
// True when the window saved; false at once when no operator is logged in.
bool OpenFieldSettings(const QString& screen, DataGrid* grid = nullptr, QWidget* parent = nullptr);
bool OpenFieldSettings(const QString& screen, LinesGrid* grid, QWidget* parent = nullptr);

// Layout file of the screen for the logged-in operator (see GridLayoutFile), section = the
// grid's class name, followed by "_" and its object name when it has one (screens with two grids).
// Saving replaces the section; restoring applies column order, widths, visibility, the sort and
// the row height (a lines grid: order, widths and visibility). Both return false (and change
// nothing) when the file cannot be used.
bool SaveGridLayout(const QString& screen, DataGrid* grid);
bool RestoreGridLayout(const QString& screen, DataGrid* grid);
bool SaveGridLayout(const QString& screen, LinesGrid* grid);
bool RestoreGridLayout(const QString& screen, LinesGrid* grid);
QString GridLayoutSection(const QTableView* grid);

// Turns on the footer row: columns marked for a sum show it.
void GridFooterSums(DataGrid* grid);

// Values of the field in the selected rows; empty when the grid's rows are not read.
QStringList SelectedValues(const DataGrid* grid, const QString& field);

} // namespace qmx
