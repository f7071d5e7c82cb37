// Test entry for core tests: a QCoreApplication and a private program folder.
#include "testenv.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    qmx::test::TestEnvironment env;
    return RUN_ALL_TESTS();
}
