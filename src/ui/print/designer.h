// Opening the print template designer (打印设计) from a document window: the one entry point and
// the "打印设计" action beside the print actions.
#pragma once
#include "app/kh_yhyinfo.h"
#include "print/documentprint.h"
#include "print/printdata.h"
#include <QString>

class QAction;
class QWidget;

namespace qmx {

struct Session;

// Opens the designer modally on the template (user copy, else default, else a new template
// under this very name) with the current document's data sets and variables for the preview;
// empty data previews sample data. There is no right of its own for print design: it needs the
// modify level (2) of the document's own right, otherwise "无此权限" and nothing opens.
void DesignTemplate(QWidget* parent, const Session& s, const QString& templateName, const PrintData& data,
                    Level documentRight);

// Adds "打印设计" to `host` (a tool bar or menu): gathers the document's data as printing does and
// opens the designer on the declaration's template. Disabled below the modify level.
QAction* AddDesignAction(QWidget* host, const DocumentPrint& decl, Level documentRight, QWidget* parent);

} // namespace qmx
