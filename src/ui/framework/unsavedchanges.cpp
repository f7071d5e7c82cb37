// The question before a window with unsaved changes closes.
#include "framework/unsavedchanges.h"
#include "platform/prompter.h"

namespace qmx {

UnsavedChoice AskToSaveChanges(const std::function<bool()>& save) {
    switch (prompter().ask(kModifiedText, QStringLiteral("提示"))) {
    case Prompter::Answer::Yes: return save() ? UnsavedChoice::Saved : UnsavedChoice::Stay;
    case Prompter::Answer::No: return UnsavedChoice::Discard;
    case Prompter::Answer::Cancel: break;
    }
    return UnsavedChoice::Stay;
}

} // namespace qmx
