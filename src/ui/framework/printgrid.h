// Grid printing: the rows of a grid as shown, under a page header of title, what the grid
// covers (the report's filters), date.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

class QPrinter;
class QTableView;
class QWidget;

namespace qmx {

// Where a grid print goes: the preview window, a printer by name (empty: the default printer)
// without a dialog, or a PDF file.
struct PrintOutput {
    enum Kind { Preview, Printer, Pdf };
    Kind kind = Preview;
    QString target; // printer name or PDF path

    static PrintOutput preview() { return {Preview, QString()}; }
    static PrintOutput printer(const QString& name = QString()) { return {Printer, name}; }
    static PrintOutput pdf(const QString& path) { return {Pdf, path}; }
};

// "宋体" when installed, otherwise the closest CJK face available.
QString PrintFontFamily();

// Paints the grid onto a printer that is set up already; returns the number of pages.
int RenderGrid(QTableView* view, const QString& title, const QDate& date, QPrinter* printer,
               const QStringList& filters = {});

// "没有要打印的记录" on an empty grid; otherwise prints the visible columns and rows with the
// header lines centred in PrintFontFamily() size 10: the title, the filters of the report
// holding the grid (GridFilters; an empty line without) and today's date (the server's date
// while a database is open). Tick boxes print as "√" (nothing when not ticked); a DataGrid
// showing its footer ends with a "合计" row of the footer's sums.
// Columns are as wide as their texts, not as on the screen. Grids wider than the page print
// landscape; still too wide, the type gets smaller (to 6 points), then text columns wrap their
// text. Numbers are never cut or wrapped: a number wider than its column is drawn smaller.
// Headings wrap. Messages go through the prompter; never raises. Returns whether it printed.
bool PrintGrid(QTableView* view, const QString& title, const PrintOutput& output = PrintOutput::preview(),
               QWidget* parent = nullptr);

} // namespace qmx
