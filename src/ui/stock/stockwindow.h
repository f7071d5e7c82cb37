// Attaching the stock document windows to their menu and launch-pad actions.
#pragma once
#include "app/actions.h"
#include "framework/documentscreen.h"

namespace qmx {

// Factory of a document window T(parent) started on a new document with the action's defaults.
template <class T>
WindowFactory documentWindowOf() {
    return [](const ActionContext& c) -> QWidget* {
        auto* w = new T(c.parent);
        if (c.newDoc) w->startNew(*c.newDoc);
        else w->startNew();
        return w;
    };
}

} // namespace qmx
