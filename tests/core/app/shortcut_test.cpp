// Desktop shortcut file: quoting of the program path, creation only when missing.
#include "app/shortcut.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qmx;

// Checks DesktopExecArgument(), which quotes a program path for a shortcut's Exec line, and
// DesktopShortcut(), which writes the file. The quoting is checked on plain strings. The writing
// runs in temporary folders through its three results: Created on the first call, Exists once a
// file of that name is there, NoDesktop when the folder is missing.
TEST(DesktopShortcut, ExecArgumentQuoting) {
    struct Case { const char* path; const char* exec; };
    const Case cases[] = {
        {"/opt/qmx/qmx", R"("/opt/qmx/qmx")"},
        {"/home/王 工/QMX ERP/qmx", R"("/home/王 工/QMX ERP/qmx")"},
        {"/srv/a$b`c\"d/qmx", R"("/srv/a\\$b\\`c\\"d/qmx")"},
        {"/srv/back\\slash/qmx", R"("/srv/back\\\\slash/qmx")"},
        {"/srv/100%/qmx", R"("/srv/100%%/qmx")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecArgument(QString::fromUtf8(c.path)).toStdString(), c.exec) << c.path;
}

TEST(DesktopShortcut, CreatedOnceWithProgramAndFolder) {
    QTemporaryDir desk;
    ASSERT_TRUE(desk.isValid());
    EXPECT_EQ(DesktopShortcut("QMX ERP", desk.path()), ShortcutResult::Created);

    const QString path = QDir(desk.path()).filePath("QMX ERP.desktop");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.close();
    const QString exe = QCoreApplication::applicationFilePath();
    EXPECT_EQ(lines.value(0), "[Desktop Entry]");
    EXPECT_TRUE(lines.contains("Type=Application"));
    EXPECT_TRUE(lines.contains("Name=QMX ERP"));
    // Compared without escaping, so this holds while the test program's own path has no character
    // that needs it.
    EXPECT_TRUE(lines.contains("Exec=\"" + exe + "\""));
    EXPECT_TRUE(lines.contains("Path=" + QFileInfo(exe).absolutePath()));
    EXPECT_TRUE(QFileInfo(path).isExecutable());

    // An existing shortcut is left alone, whatever it holds.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Not a valid entry, so a repair or rewrite would show.
    f.write("user's own\n");
    f.close();
    EXPECT_EQ(DesktopShortcut("QMX ERP", desk.path()), ShortcutResult::Exists);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("user's own\n"));
}

TEST(DesktopShortcut, NoDesktopFolderCreatesNothing) {
    QTemporaryDir home;
    const QString missing = QDir(home.path()).filePath("Desktop");
    EXPECT_EQ(DesktopShortcut("QMX ERP", missing), ShortcutResult::NoDesktop);
    EXPECT_FALSE(QFileInfo::exists(missing));
}
