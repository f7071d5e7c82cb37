// Helpers for window tests: screenshots on request, the windows behind actions.
#pragma once
#include "app/actions.h"
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

class QWidget;

namespace qmx::test {

// Saves a picture of the widget as NAME.png when QMX_SCREENSHOTS names a folder, so the
// screens can be looked at after a test run.
void screenshot(QWidget* w, const QString& name);

// Each action has its window attached, and its factory makes the window class its row names.
inline void expectActionWindows(std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Actions::available(id));
        const ActionDef* def = findAction(id);
        ASSERT_TRUE(def);
        std::unique_ptr<QWidget> window(Actions::factory(id)(ActionContext{*def}));
        ASSERT_TRUE(window);
        EXPECT_EQ(QString(window->metaObject()->className()), "qmx::" + def->window);
    }
}

} // namespace qmx::test
