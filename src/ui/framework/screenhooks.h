// Services the screen bases call but do not own: the logged-in operator's name, grid printing
// and export, and how a modal dialog is run. They start as the program's own; tests replace them.
#pragma once
#include <QDate>
#include <QString>
#include <functional>

class QDialog;
class QTableView;

namespace qmx {

struct ScreenHooks {
    // Name (kh_xm) of the logged-in operator; field settings and layout files are kept per name.
    std::function<QString()> operatorName;
    // Prints the grid as shown under a title ("打印").
    std::function<void(QTableView*, const QString&)> printGrid;
    // Writes the grid to a spreadsheet file ("导出").
    std::function<void(QTableView*)> exportGrid;
    // Runs a modal dialog and returns its result; unset: QDialog::exec(). Tests script dialogs here.
    std::function<int(QDialog*)> runModal;
};

ScreenHooks& screenHooks();
// The program's own services (what screenHooks() starts as); tests restore them with it.
ScreenHooks defaultScreenHooks();

// The logged-in operator's name, empty when none is known.
QString currentOperatorName();
// Runs the dialog modally through screenHooks().runModal.
int execModal(QDialog* dialog);

// Runs a flow a window triggers; its error (qmx::Error: a refused rule, a database error) is
// shown. True when it succeeded. The flow's own transaction has rolled back on failure.
bool runFlow(const std::function<void()>& flow);

// The server date for a window (a new document's date, a report's default period). When the
// database cannot give it, the error is shown once and the workstation's date is used.
QDate windowServerDate();

} // namespace qmx
