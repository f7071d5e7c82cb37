// Closing a window that holds unsaved changes: "单据已修改，保存吗？" (是/否/取消).
#pragma once
#include <QString>
#include <functional>

class QDialog;

namespace qmx {

inline const QString kModifiedText = QStringLiteral("单据已修改，保存吗？");

enum class UnsavedChoice {
    Stay,    // 取消, or 是 with a save that failed: the window stays as typed
    Discard, // 否: the changes are dropped
    Saved,   // 是 and the save succeeded
};

// Asks whether to save the changes before the window closes; `save` runs on 是 and reports
// whether it succeeded (it shows its own messages).
UnsavedChoice AskToSaveChanges(const std::function<bool()>& save);

// For a dialog's reject(): asks when there are changes, and tells whether the dialog is to go on
// closing (nothing changed, 否, or 是 with a save that left the dialog open; a save that closed
// it has done so already).
bool CloseAfterAsking(QDialog* dialog, bool modified, const std::function<bool()>& save);

} // namespace qmx
