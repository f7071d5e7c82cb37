// Printing from a document window: the one declaration a window makes to print its document.
#pragma once
#include "framework/printgrid.h"
#include "print/printform.h"
#include <QList>
#include <functional>

class QAction;
class QWidget;

namespace qmx {

// A window declares, per print action, the form (template name and older data-set names) and
// how to gather its current document's data; the data is gathered afresh for every print.
//     DocumentPrint{StockDocumentForm("其他出库单"), [this] { return printData(); }}
struct DocumentPrint {
    PrintForm form;
    std::function<PrintData()> prepare;
};

// Gathers the data, resolves the template (user copy, else default; missing: a message and no
// print) and prints to the output. Returns whether it printed.
bool PrintDocument(const DocumentPrint& decl, const PrintOutput& output, QWidget* parent = nullptr);

// Adds "打印预览" and "直接打印" (the default printer, no dialog) to `host` (a tool bar or menu).
QList<QAction*> AddPrintActions(QWidget* host, const DocumentPrint& decl, QWidget* parent);

} // namespace qmx
