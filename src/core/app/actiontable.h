// The main window's actions: every screen the menu, the launch pad and the toolbar open is one
// row here (entry, right check, window, opening mode, new-document defaults), so that all paths
// to a screen share one right check and one set of defaults. The windows themselves are
// attached in the widget layer by action id or window class.
#pragma once
#include "app/rights.h"
#include "stock/doctype.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qmx {

enum class OpenMode {
    Tab,     // embedded into a page of the navigation window's tab pool
    Modal,   // shown modally, freed when it closes
    Free,    // shown without blocking, freed when it closes
    Command, // no window: a handler (log out, exit, backup ...)
};

// What a new document started by an action gets besides number, date and maker.
struct NewDocSetup {
    QString series;        // NextNumber series; empty: the action starts no document
    std::optional<DocType> warehouseType; // warehouse = LastWarehouse(type); none: no default
    bool rmb = false;      // currency symbol "RMB"
    bool startsDocument() const { return !series.isEmpty(); }
};

// Values for the header of a new document.
struct NewDocDefaults {
    QString series;    // number series the first save draws from
    QString djbh;      // the series' next number, shown until the first save takes one
    QDate djrq;        // server date
    QString zdr;       // maker: the operator's name
    int warehouse = 0; // 0: none
    QString currency;  // "RMB" or empty
};

struct ActionDef {
    QString id;        // "act_" + abbreviation
    QString caption;   // menu entry text
    QString menu;      // submenu path, levels joined by '/'; empty: no menu entry
    bool hidden = false; // the menu entry exists but is not shown
    RightCheck right;
    OpenMode mode = OpenMode::Modal;
    QString window;    // window class, e.g. "Tfrm_wpfl"; empty for commands
    QString tabTitle;  // tab caption; empty: the window's own caption
    QString arg;       // argument for the window (unit type "G" / "K")
    NewDocSetup newDoc;
    QString icon;      // icon name in the desktop icon theme (freedesktop naming); empty: none
};

// Every action, in menu order (entries without a menu path come last).
const std::vector<ActionDef>& actionTable();
// The row of an action id, or null.
const ActionDef* findAction(const QString& id);
// Top-level menu captions in order.
const QStringList& mainMenus();

// Launch pad (tab " 导 航" of the navigation window).
struct PadPage {
    QString caption;
    bool hidden = false; // the page exists, its tab is hidden
};
enum class PadKind { Button, Link, Report };
struct PadEntry {
    QString page;
    QString group;   // heading of a link or report group; empty for the page's buttons
    QString caption;
    QString action;  // empty: a report button of "报表中心" without an action
    PadKind kind = PadKind::Button;
    bool hidden = false;
    QString iconFrom; // a report button without an action shows the icon of this action
};
const std::vector<PadPage>& padPages();
const QString& padFirstPage(); // the page shown first
const std::vector<PadEntry>& padEntries();

// Toolbar above the navigation tabs; the last entry sits at the right.
struct ToolbarEntry {
    QString caption;
    QString action;
};
const std::vector<ToolbarEntry>& toolbarEntries();

// The series with its next number (not drawn: the document's first save draws it), server date,
// the logged-in operator's name, and where the action asks for them the last warehouse of the
// type and "RMB". Raises qmx::Error on database errors.
NewDocDefaults MakeNewDocDefaults(const Session& s, const NewDocSetup& doc);

} // namespace qmx
