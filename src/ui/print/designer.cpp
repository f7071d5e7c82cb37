// Opening the print template designer, with its right check.
#include "print/designer.h"
#include "app/rights.h"
#include "app/session.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "framework/windowgeometry.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "print/designer/templatedesigner.h"
#include <QAction>
#include <QWidget>

namespace qmx {

// Puts a right check and error reporting in front of the modal designer, which the "打印设计" action
// opens with the document's data. The action gathers that data on each click and hands it to
// DesignTemplate, which checks the level again before the dialog is built.
void DesignTemplate(QWidget* parent, const Session& s, const QString& templateName, const PrintData& data,
                    Level documentRight) {
    if (s.level(documentRight) < 2) {
        prompter().message(NoRightText(), QStringLiteral("提示"));
        return;
    }
    try {
        TemplateDesigner designer(TemplateStore(), templateName, data, parent);
        ExecRemembered(&designer, QStringLiteral("designer"));
    } catch (const Error& e) {
        // A malformed user copy or an invalid name: said, nothing opens.
        prompter().error(e.message());
    }
}

QAction* AddDesignAction(QWidget* host, const DocumentPrint& decl, Level documentRight, QWidget* parent) {
    auto* design = new QAction(QStringLiteral("打印设计"), host);
    // Read once, when the action is created; the check in DesignTemplate covers a level that
    // differs by the time of the click.
    design->setEnabled(currentSession().level(documentRight) >= 2);
    // decl is captured by value because the action outlives the caller's reference. A false
    // runFlow ends the click before the designer opens.
    QObject::connect(design, &QAction::triggered, host, [decl, documentRight, parent] {
        PrintData data;
        if (!runFlow([&] {
            if (decl.prepare) data = decl.prepare();
        }))
            return;
        decl.form.apply(data);
        DesignTemplate(parent, currentSession(), decl.form.templateName, data, documentRight);
    });
    host->addAction(design);
    return design;
}

} // namespace qmx
