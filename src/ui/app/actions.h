// Windows and handlers behind the action table. An action whose window has no factory yet is
// shown disabled; a screen enables its action(s) with one line, for example
//   Actions::setFactory("act_ckzl", windowOf<Tfrm_ckinfo>());
// or, for a window reached by several actions (menu and launch pad, different modes),
//   Actions::setWindowFactory("Tfrm_xspb1", windowOf<Tfrm_xspb1>());
// Both can run at start-up or from a static initialiser (QMX_ACTION_WINDOW).
#pragma once
#include "app/actiontable.h"
#include <QWidget>
#include <functional>

namespace qmx {

// What a factory gets: the action's row, the new-document defaults (only for actions that
// start a document; its number is drawn by the first save) and the parent for modal and free
// windows (null for tabs).
struct ActionContext {
    const ActionDef& def;
    const NewDocDefaults* newDoc = nullptr;
    QWidget* parent = nullptr;
};
// Creates the window; the caller opens it as the action's mode says and owns it. Returning
// null opens nothing.
using WindowFactory = std::function<QWidget*(const ActionContext&)>;
using CommandHandler = std::function<void()>;

class Actions {
public:
    // Attaches (or with an empty function removes) the window of one action. An unknown id
    // raises qmx::Error.
    static void setFactory(const QString& actionId, WindowFactory factory);
    // The same for every action whose row names this window class; an action's own factory
    // wins. A class that no row names raises qmx::Error.
    static void setWindowFactory(const QString& windowClass, WindowFactory factory);
    // Handler of a command action (mode Command), e.g. backup or year-end.
    static void setCommand(const QString& actionId, CommandHandler handler);

    static WindowFactory factory(const QString& actionId);
    static CommandHandler command(const QString& actionId);
    // A window factory or command handler is attached.
    static bool available(const QString& actionId);
};

// Factory of a window class constructed as T(parent).
template <class T>
WindowFactory windowOf() {
    return [](const ActionContext& c) -> QWidget* { return new T(c.parent); };
}

} // namespace qmx

#define QMX_ACTION_CAT2(a, b) a##b
#define QMX_ACTION_CAT(a, b) QMX_ACTION_CAT2(a, b)
// Attaches a window to an action from a static initialiser in the window's own source file.
#define QMX_ACTION_WINDOW(actionId, factory)                                                    \
    static const bool QMX_ACTION_CAT(qmx_action_window_, __LINE__) =                            \
        (::qmx::Actions::setFactory(QStringLiteral(actionId), factory), true)
