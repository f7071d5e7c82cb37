// Keeping Qt's idea of where a top-level window stands in step with where it was put.
#pragma once

class QWidget;

namespace qmx {

// Some window managers (openbox among them) map a new window where the program asked without
// reporting the position back: Qt's platform window then believes it stands at the screen's
// corner, and the popups (a combo box's list) and the boxes centred over that window open
// there. Hands the window's position to its platform window again when the two differ.
void SyncWindowPosition(QWidget* window);

// Does it for every top-level window once it is shown and whenever it becomes active.
void KeepWindowPositionsInSync();

} // namespace qmx
