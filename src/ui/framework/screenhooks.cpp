// Services of the screen bases.
#include "framework/screenhooks.h"
#include <QDialog>

namespace qmx {

// Created on first use and shared by all callers, so a hook replaced later takes effect at the
// next lookup.
ScreenHooks& screenHooks() {
    static ScreenHooks hooks;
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
