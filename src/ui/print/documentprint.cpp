// Printing from a document window.
#include "print/documentprint.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "print/reportrenderer.h"
#include <QAction>
#include <QWidget>

namespace qmx {

// Nothing is laid out or printed when runFlow reports that gathering the data failed; the false
// goes straight back to the caller.
bool PrintDocument(const DocumentPrint& decl, const PrintOutput& output, QWidget* parent) {
    PrintData data;
    if (!runFlow([&] {
        if (decl.prepare) data = decl.prepare();
    }))
        return false;
    decl.form.apply(data);
    return PrintReport(decl.form.templateName, data, output, parent);
}

QList<QAction*> AddPrintActions(QWidget* host, const DocumentPrint& decl, QWidget* parent) {
    auto* preview = new QAction(QStringLiteral("打印预览"), host);
    // The lambda keeps its own copy of decl, so the caller's declaration may go away. The parent
    // pointer is kept as it is and must stay valid while the action can trigger.
    QObject::connect(preview, &QAction::triggered, host,
                     [decl, parent] { PrintDocument(decl, PrintOutput::preview(), parent); });
    auto* print = new QAction(QStringLiteral("直接打印"), host);
    QObject::connect(print, &QAction::triggered, host,
                     [decl, parent] { PrintDocument(decl, PrintOutput::printer(), parent); });
    host->addAction(preview);
    host->addAction(print);
    return {preview, print};
}

} // namespace qmx
