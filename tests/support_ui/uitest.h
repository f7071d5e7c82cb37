// Helpers for window tests: screenshots on request.
#pragma once
#include "framework/screenhooks.h"
#include <QDialog>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

class QLineEdit;
class QWidget;

namespace qmx {
class EditorDialog;
}

namespace qmx::test {

// Each modal dialog a window opens from now on is handed to `script` as an E (counted in
// `opened`); the script returns the dialog's result.
template <class E> void scriptDialogs(int& opened, std::function<int(E*)> script) {
    screenHooks().runModal = [&opened, script](QDialog* d) {
        ++opened;
        auto* e = dynamic_cast<E*>(d);
        EXPECT_NE(e, nullptr);
        return e ? script(e) : int(QDialog::Rejected);
    };
}
// The line edit bound to an editor's column (a failure when there is none).
QLineEdit* edit(EditorDialog* e, const char* column);
// Sends one key press to the widget.
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Saves the editor and returns its result (Accepted only when the save went through).
int saveEditor(EditorDialog* e);

// Saves a picture of the widget as NAME.png when QMX_SCREENSHOTS names a folder, so the
// screens can be looked at after a test run.
void screenshot(QWidget* w, const QString& name);

} // namespace qmx::test
