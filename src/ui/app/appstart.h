// Start-up windows: the login before the main window, and the look every window shares
// (Qt's Chinese texts, the icon theme).
#pragma once

class QTranslator;

namespace qmx {

// Runs the login modally; true when an operator logged in (g_czy is set). Any other end
// means the program ends without a main window.
bool RunLogin();

// Installs Qt's Chinese translations (qtbase_zh_CN from Qt's translations folder), so that
// Qt's own buttons and dialogs (OK/Yes/No, the file dialog) speak Chinese. Returns the
// translator, owned by the application; null when the file is not installed.
QTranslator* LoadQtTranslations();

// Icons of the launch pad, the menus and the toolbar come from the desktop's icon theme. Where
// the platform names none (a bare window manager), the theme is "breeze"; "breeze" also stands
// in for names the desktop's theme lacks.
void UseIconTheme();

} // namespace qmx
