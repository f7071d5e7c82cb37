// Layout files: names that cannot leave the program folder, and the layout read back as written.
#include "app/gridlayout.h"
#include "app/kortool.h"
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qmx;

// Checks how a layout file path is built from a screen name and a user name, and how layouts are
// stored in it. The first test feeds awkward names through the cleaning function and then through
// the path builder, expecting one file directly in the program folder. The second writes two grid
// sections to one file, reads them back and overwrites one of them.
TEST(GridLayoutFile, HostileNamesStayOneFileInTheProgramFolder) {
    // Separators and reserved characters become one underscore each, so C:\Windows gives
    // C__Windows. A leading run of dots shrinks to a single underscore: in ../x the dots give one
    // and the slash another. An empty name still yields a usable part.
    const struct { const char* name; const char* safe; } cases[] = {
        {"../x", "__x"},
        {"..", "_"},
        {"a/b\\c", "a_b_c"},
        {"C:\\Windows", "C__Windows"},
        {"a<b>c|d?e*f\"g", "a_b_c_d_e_f_g"},
        {".hidden", "_hidden"},
        {"trail. ", "trail__"},
        {"", "_"},
        {"张三", "张三"},
        {"tab\there", "tab_here"},
    };
    const QString dir = QDir(ProgramDir()).absolutePath();
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(SafeFileNamePart(name), QString::fromUtf8(c.safe)) << c.name;
        // The _2 at the end of the screen name is dropped, so the expected file name starts with
        // frm_xsdd_ and the cleaned user name follows.
        const QString path = GridLayoutFile(QStringLiteral("frm_xsdd_2"), name);
        EXPECT_EQ(QFileInfo(path).absolutePath(), dir) << c.name;
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("frm_xsdd_") + QString::fromUtf8(c.safe)) << c.name;
    }
    // The screen part is made safe too.
    EXPECT_EQ(QFileInfo(GridLayoutFile(QStringLiteral("../../etc/passwd"), QStringLiteral("a"))).absolutePath(), dir);
}

TEST(GridLayoutFile, WrittenLayoutReadsBackAndReplacesTheSection) {
    const QString path = GridLayoutFile(QStringLiteral("frm_layout_test"), QStringLiteral("张三"));
    GridLayout l;
    // List order and position differ on purpose: wp_mc is listed second but has position 0.
    // Reading must keep the listed order and return position as plain data.
    l.columns = {{"wp_no", 1, 80, true}, {"wp_mc", 0, 200, true}, {"wp_gg", 2, 60, false}};
    l.sortField = "wp_mc";
    l.sortDescending = true;
    l.rowHeight = 24;
    WriteGridLayout(path, "DataGrid", l);
    WriteGridLayout(path, "DataGrid_lines", GridLayout{{{"sub_wpsl", 0, 70, true}}, {}, false, 0});

    GridLayout got = ReadGridLayout(path, "DataGrid");
    ASSERT_EQ(got.columns.size(), 3);
    EXPECT_EQ(got.columns[0].field, "wp_no");
    EXPECT_EQ(got.columns[0].position, 1);
    EXPECT_EQ(got.columns[1].width, 200);
    EXPECT_FALSE(got.columns[2].visible);
    EXPECT_EQ(got.sortField, "wp_mc");
    EXPECT_TRUE(got.sortDescending);
    EXPECT_EQ(got.rowHeight, 24);

    // Writing again drops keys of the old layout; the other grid's section stays.
    WriteGridLayout(path, "DataGrid", GridLayout{{{"wp_no", 0, 90, true}}, {}, false, 0});
    got = ReadGridLayout(path, "DataGrid");
    ASSERT_EQ(got.columns.size(), 1);
    EXPECT_EQ(got.columns[0].width, 90);
    EXPECT_TRUE(got.sortField.isEmpty());
    EXPECT_EQ(got.rowHeight, 0);
    EXPECT_EQ(ReadGridLayout(path, "DataGrid_lines").columns.size(), 1);
    // An unknown section reads as an empty layout, not as an error.
    EXPECT_TRUE(ReadGridLayout(path, "Missing").columns.isEmpty());
}
