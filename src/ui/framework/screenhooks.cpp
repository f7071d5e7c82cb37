// Services of the screen bases.
#include "framework/screenhooks.h"
#include "app/kh_yhyinfo.h"
#include "framework/exportgrid.h"
#include "framework/printgrid.h"
#include "app/kortool.h"
#include "app/startup.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include <QDialog>
#include <QTableView>

namespace qmx {

ScreenHooks defaultScreenHooks() {
    ScreenHooks h;
    h.operatorName = [] { return hasGCzy() ? g_czy().kh_xm.get() : QString(); };
    h.printGrid = [](QTableView* v, const QString& title) { PrintGrid(v, title, PrintOutput::preview(), v); };
    h.exportGrid = [](QTableView* v) { ExportGridXls(v, v); };
    return h;
}

ScreenHooks& screenHooks() {
    static ScreenHooks hooks = defaultScreenHooks();
    return hooks;
}

QString currentOperatorName() {
    const auto& f = screenHooks().operatorName;
    return f ? f() : QString();
}

int execModal(QDialog* dialog) {
    const auto& run = screenHooks().runModal;
    return run ? run(dialog) : dialog->exec();
}

bool runFlow(const std::function<void()>& flow) {
    try {
        flow();
        return true;
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
}

QDate windowServerDate() {
    // Before start-up (no database) the workstation's date stands in without a word; a failing
    // database is said once, not by every window that asks after it.
    static bool told = false;
    if (!hasGTool()) return QDate::currentDate();
    try {
        const QDate day = currentSession().tool.ServerDate();
        if (day.isValid()) return day;
    } catch (const Error& e) {
        if (!told) prompter().error(e.message());
        told = true;
    }
    return QDate::currentDate();
}

} // namespace qmx
