// Test entry for window tests: offscreen QApplication and a private program folder.
#include "testenv.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs this binary at build time without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    qmx::test::TestEnvironment env;
    return RUN_ALL_TESTS();
}
