// Print settings window: the screens' keys in sysfile.ini, uninstalled printers, and "设置成功"
// only after a successful write.
#include "print/frm_priset.h"
#include "platform/inifile.h"
#include "testenv.h"
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qmx;

TEST(PrintSettingsWindow, SavesEachScreensKeysAndKeepsAnUninstalledPrinter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path is passed to each call, so the settings stay in the temporary directory.
    const QString ini = QDir(dir.path()).filePath("sysfile.ini");
    test::prompter().clear();

    Tfrm_priset w;
    EXPECT_EQ(w.windowTitle(), "打印设置");
    EXPECT_EQ(w.cmb_pri01()->currentText(), "打印格式一");
    EXPECT_EQ(w.settings().printer, ""); // the system's default printer
    w.load({"打印格式三", "仓库针式打印机"});
    EXPECT_EQ(w.settings().format, "打印格式三");
    // No such printer needs to be installed: the name must survive loading, or saving would
    // silently change the setting.
    EXPECT_EQ(w.settings().printer, "仓库针式打印机");

    ASSERT_TRUE(SavePrintSettings(PrintSettingsScreen::SalesSlip, w.settings(), ini));
    EXPECT_EQ(test::prompter().texts(), QStringList{"设置成功"});
    EXPECT_EQ(IniRead("xsgl", "xsd_pri1", ini), "打印格式三");
    EXPECT_EQ(IniRead("xsgl", "xsd_pri2", ini), "仓库针式打印机");
    // The two screens share a section but not their keys, so saving the slip leaves the order's
    // key empty.
    EXPECT_EQ(IniRead("xsgl", "xsdd_pri1", ini), "");
    ASSERT_TRUE(SavePrintSettings(PrintSettingsScreen::SalesOrder, {"打印格式二", ""}, ini));
    const PrintSettings slip = ReadPrintSettings(PrintSettingsScreen::SalesSlip, ini);
    // Read after the sales order was saved, to show that the slip's format was not overwritten.
    EXPECT_EQ(slip.format, "打印格式三");
    EXPECT_EQ(ReadPrintSettings(PrintSettingsScreen::SalesOrder, ini).format, "打印格式二");

    // A file that cannot be written: the error, never "设置成功".
    test::prompter().clear();
    // The path is a directory, which cannot be opened for writing as a file.
    EXPECT_FALSE(SavePrintSettings(PrintSettingsScreen::SalesSlip, {"打印格式一", ""}, dir.path()));
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].kind, "error");
}
