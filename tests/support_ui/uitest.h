// Helpers for window tests: screenshots on request.
#pragma once
#include <QString>

class QWidget;

namespace qmx::test {

// Saves a picture of the widget as NAME.png when QMX_SCREENSHOTS names a folder, so the
// screens can be looked at after a test run.
void screenshot(QWidget* w, const QString& name);

} // namespace qmx::test
