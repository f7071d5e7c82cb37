// Services of the screen bases.
#include "framework/screenhooks.h"
#include "app/kh_yhyinfo.h"
#include "framework/exportgrid.h"
#include "framework/printgrid.h"
#include <QDialog>
#include <QTableView>

namespace qmx {

namespace {
// The program's own services; tests replace single members.
ScreenHooks defaultHooks() {
    ScreenHooks h;
    h.operatorName = [] { return hasGCzy() ? g_czy().kh_xm.get() : QString(); };
    h.printGrid = [](QTableView* v, const QString& title) { PrintGrid(v, title, PrintOutput::preview(), v); };
    h.exportGrid = [](QTableView* v) { ExportGridXls(v, v); };
    return h;
}
} // namespace

ScreenHooks& screenHooks() {
    static ScreenHooks hooks = defaultHooks();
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

} // namespace qmx
