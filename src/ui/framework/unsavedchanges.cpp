// The question before a window with unsaved changes closes.
#include "framework/unsavedchanges.h"
#include "platform/prompter.h"
#include <QDialog>

namespace qmx {

// Turns the three answers to the unsaved-changes question into whether a window closes: the save
// runs on Yes alone, and a failed save counts as staying, just like Cancel.
UnsavedChoice AskToSaveChanges(const std::function<bool()>& save) {
    switch (prompter().ask(kModifiedText, QStringLiteral("提示"))) {
    case Prompter::Answer::Yes: return save() ? UnsavedChoice::Saved : UnsavedChoice::Stay;
    case Prompter::Answer::No: return UnsavedChoice::Discard;
    case Prompter::Answer::Cancel: break;
    }
    return UnsavedChoice::Stay;
}

bool CloseAfterAsking(QDialog* dialog, bool modified, const std::function<bool()>& save) {
    if (!modified) return true;
    switch (AskToSaveChanges(save)) {
    case UnsavedChoice::Stay: return false;
    // The save may have closed the dialog itself, as one ending in accept() does; closing must not
    // run a second time then.
    case UnsavedChoice::Saved: return dialog->isVisible();
    case UnsavedChoice::Discard: break;
    }
    return true;
}

} // namespace qmx
