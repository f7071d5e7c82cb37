// Window factories and command handlers of the actions.
#include "app/actions.h"
#include "app/frm_cssz.h"
#include "app/frm_czypsxg.h"
#include "app/frm_sjxf.h"
#include "app/maintenancecommands.h"
#include "app/frm_yhy.h"
#include "masterdata/frm_bminfo.h"
#include "masterdata/frm_ckinfo.h"
#include "masterdata/frm_crlx.h"
#include "masterdata/frm_jbxxzl.h"
#include "masterdata/frm_jcbbzl.h"
#include "platform/errors.h"
#include <QApplication>
#include <QHash>

namespace qmx {

namespace {

// Holds the window factories and command handlers of the actions and answers which one an action
// gets. The setters check the id or window class against the action table, throw Error for an
// unknown one, and treat an empty function as removal. The static initialisers at the end fill the
// tables through these same setters.
struct Registry {
    QHash<QString, WindowFactory> byAction;
    QHash<QString, WindowFactory> byWindow;
    QHash<QString, CommandHandler> commands;
};

// A function-local static is built on first use, so initialisers in other source files can
// register whatever order they run in.
Registry& registry() {
    static Registry r;
    return r;
}

// Thrown from a static initialiser, this Error ends the program before main, so a mistyped id
// shows at the first start.
const ActionDef& requireAction(const QString& id) {
    const ActionDef* d = findAction(id);
    if (!d) throw Error(QStringLiteral("未知的动作: ") + id);
    return *d;
}

} // namespace

void Actions::setFactory(const QString& actionId, WindowFactory factory) {
    requireAction(actionId);
    if (factory) registry().byAction.insert(actionId, std::move(factory));
    else registry().byAction.remove(actionId);
}

void Actions::setWindowFactory(const QString& windowClass, WindowFactory factory) {
    bool known = false;
    // Scans the whole table, since several rows may name the same class and one is enough.
    for (const ActionDef& d : actionTable()) known = known || d.window == windowClass;
    if (!known) throw Error(QStringLiteral("未知的窗体: ") + windowClass);
    if (factory) registry().byWindow.insert(windowClass, std::move(factory));
    else registry().byWindow.remove(windowClass);
}

void Actions::setCommand(const QString& actionId, CommandHandler handler) {
    if (requireAction(actionId).mode != OpenMode::Command)
        throw Error(QStringLiteral("不是命令动作: ") + actionId);
    if (handler) registry().commands.insert(actionId, std::move(handler));
    else registry().commands.remove(actionId);
}

// Looks under the action's own id first, then under its window class. An unknown id or a Command
// action gives an empty function instead of an error, and so does a window that nobody attached.
WindowFactory Actions::factory(const QString& actionId) {
    const ActionDef* d = findAction(actionId);
    if (!d || d->mode == OpenMode::Command) return {};
    if (WindowFactory f = registry().byAction.value(actionId)) return f;
    return registry().byWindow.value(d->window);
}

CommandHandler Actions::command(const QString& actionId) { return registry().commands.value(actionId); }

bool Actions::available(const QString& actionId) {
    return bool(factory(actionId)) || bool(command(actionId));
}

// Windows that exist in this build.
QMX_ACTION_WINDOW("act_cssz", windowOf<Tfrm_cssz>());
// The macro builds the variable name from the line number, so each registration needs a line of
// its own.
QMX_ACTION_WINDOW("act_ywyzl", windowOf<Tfrm_yhy>());
QMX_ACTION_WINDOW("act_yhmm", windowOf<Tfrm_czypsxg>());
QMX_ACTION_WINDOW("act_sjxf", windowOf<Tfrm_sjxf>());

// Maintenance commands, over the window that is active when they start.
static const bool qmx_maintenance_commands = [] {
    // setCommand throws unless the action's mode is Command.
    Actions::setCommand(QStringLiteral("act_sjbf"), [] { BackupCommand(QApplication::activeWindow()); });
    Actions::setCommand(QStringLiteral("act_sjhf"), [] { RestoreCommand(QApplication::activeWindow()); });
    Actions::setCommand(QStringLiteral("act_njcl"), [] { YearEndCommand(QApplication::activeWindow()); });
    return true;
}();

// Windows reached from several entries, attached by window class.
static const bool qmx_reference_windows = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_ckinfo"), windowOf<Tfrm_ckinfo>());
    Actions::setWindowFactory(QStringLiteral("Tfrm_bminfo"), windowOf<Tfrm_bminfo>());
    Actions::setWindowFactory(QStringLiteral("Tfrm_crlx"), windowOf<Tfrm_crlx>());
    Actions::setWindowFactory(QStringLiteral("Tfrm_jcbbzl"), windowOf<Tfrm_jcbbzl>());
    Actions::setWindowFactory(QStringLiteral("Tfrm_jbxxzl"), windowOf<Tfrm_jbxxzl>());
    return true;
}();

} // namespace qmx
