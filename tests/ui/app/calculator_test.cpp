// The status bar's calculator: finding the desktop's program, and the built-in window worked
// from the keyboard with exact results.
#include "app/calculator.h"
#include "uitest.h"
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

// Types a key sequence: one character a key, "E" for Enter, "B" for Backspace, "D" for Delete.
void type(QWidget* w, const QString& keys) {
    for (const QChar c : keys) {
        if (c == u'E') QTest::keyClick(w, Qt::Key_Return);
        else if (c == u'B') QTest::keyClick(w, Qt::Key_Backspace);
        else if (c == u'D') QTest::keyClick(w, Qt::Key_Delete);
        else QTest::keyClick(w, c.toLatin1());
    }
}

TEST(CalculatorTest, KeyboardGivesExactResults) {
    const struct {
        const char* keys;
        const char* display;
    } cases[] = {
        {"0.1+0.2=", "0.3"},          // exact, not 0.30000000000000004
        {"1.1*1.1E", "1.21"},
        {"1/3=", "0.3333"},           // four places, rounded
        {"2/3=", "0.6667"},
        {"10/4=", "2.5"},
        {"1+2*3=", "9"},              // in the order typed
        {"5-8=", "-3"},
        {"7*-2=", "5"},               // a second operator replaces the first
        {"12345B6=", "12346"},        // Backspace removes the last digit
        {"9+9D4+1=", "5"},            // Delete clears everything
        {"1.23456", "1.2345"},        // no more than four places typed
        {"2+3=*4=", "20"},            // a result goes on into the next operation
        {"8/0=", "除数不能为零"},
        {"8/0=3+4=", "7"},             // the next key starts afresh
        {"999999999999*1000=", "超出计算范围"},
        {"", "0"},
    };
    for (const auto& c : cases) {
        CalculatorDialog calc;
        calc.show();
        type(&calc, QString::fromUtf8(c.keys));
        EXPECT_EQ(calc.displayText(), QString::fromUtf8(c.display)) << c.keys;
    }
}

TEST(CalculatorTest, ButtonsWorkLikeKeysAndEscCloses) {
    CalculatorDialog calc;
    calc.show();
    for (const char* name : {"btn_7", "btn_point", "btn_5", "btn_times", "btn_4", "btn_equals"}) {
        auto* b = calc.findChild<QPushButton*>(name);
        ASSERT_TRUE(b) << name;
        b->click();
    }
    EXPECT_EQ(calc.displayText(), "30");
    calc.findChild<QPushButton*>("btn_divide")->click();
    type(&calc, "4E");
    EXPECT_EQ(calc.displayText(), "7.5");
    calc.findChild<QPushButton*>("btn_clear")->click();
    EXPECT_EQ(calc.displayText(), "0");
    test::screenshot(&calc, "calculator");
    QTest::keyClick(&calc, Qt::Key_Escape);
    EXPECT_FALSE(calc.isVisible());
}

// The desktop's own calculator first, then the others in a fixed order; none installed: empty.
TEST(CalculatorTest, DesktopCalculatorPrefersTheRunningDesktop) {
    QTemporaryDir bin;
    auto install = [&](const char* name) {
        QFile f(QDir(bin.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const QByteArray path = qgetenv("PATH"), desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("PATH", bin.path().toUtf8());
    const struct {
        const char* desktop;
        const char* expected; // empty: none found
    } cases[] = {{"KDE", ""}, {"KDE", "kcalc"}, {"ubuntu:GNOME", "gnome-calculator"},
                 {"KDE", "kcalc"}, {"", "gnome-calculator"}, {"MATE", "mate-calc"}};
    // Installed along the way: kcalc, then gnome-calculator, then mate-calc.
    const char* installBefore[] = {nullptr, "kcalc", "gnome-calculator", nullptr, nullptr, "mate-calc"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (installBefore[i]) install(installBefore[i]);
        qputenv("XDG_CURRENT_DESKTOP", cases[i].desktop);
        const QString found = DesktopCalculator();
        EXPECT_EQ(QFileInfo(found).fileName(), QString::fromLatin1(cases[i].expected)) << i;
    }
    qputenv("PATH", path);
    if (desktop.isNull()) qunsetenv("XDG_CURRENT_DESKTOP");
    else qputenv("XDG_CURRENT_DESKTOP", desktop);
}

} // namespace
