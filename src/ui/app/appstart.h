// Start-up windows: the login before the main window.
#pragma once

namespace qmx {

// Runs the login modally; true when an operator logged in (g_czy is set). Any other end
// means the program ends without a main window.
bool RunLogin();

} // namespace qmx
