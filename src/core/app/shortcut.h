// Desktop shortcut to the program: a freedesktop desktop entry ("<name>.desktop") in the
// user's desktop folder.
#pragma once
#include <QString>

namespace qmx {

// One argument of an Exec line, quoted as the desktop entry format requires (always in double
// quotes, with ", `, $ and \ escaped, % doubled) and then escaped as a string value (\ doubled).
QString DesktopExecArgument(const QString& arg);

// Text of a desktop entry that starts `program` in `workingDir`, without arguments.
QString DesktopEntryText(const QString& name, const QString& program, const QString& workingDir,
                         const QString& comment);

enum class ShortcutResult { Created, Exists, NoDesktop, Failed };

// Creates "<name>.desktop" for the running executable in `desktopDir` (empty: the user's
// desktop folder) when no such file is there yet; the name is also its description. Nothing
// is created when the folder does not exist; an existing file is left as it is. Marked
// executable so desktops trust the launcher.
ShortcutResult DesktopShortcut(const QString& name, const QString& desktopDir = QString());

} // namespace qmx
