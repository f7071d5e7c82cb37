// Where the program keeps its files: the per-user data folder unless a portable install or
// --home says otherwise, and files an older version left beside the executable moved there
// without overwriting anything.
#include "app/kortool.h"
#include "app/startup.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

class ProgramFolderTest : public ::testing::Test {
protected:
    QString exe() const { return m_root.filePath("bin"); }
    QString user() const { return m_root.filePath("user"); }
    // Writes a file below a folder (creating the folders on the way).
    static void put(const QString& dir, const QString& rel, const QByteArray& content) {
        const QString path = QDir(dir).filePath(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(content);
    }
    // The file's content; "-" when it does not exist.
    static QByteArray read(const QString& dir, const QString& rel) {
        QFile f(QDir(dir).filePath(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-");
    }
    void SetUp() override { QDir().mkpath(exe()); }

    QTemporaryDir m_root;
};

TEST_F(ProgramFolderTest, UserFolderUnlessPortableOrHome) {
    const struct {
        const char* ini; // sysfile.ini beside the executable; null: none
        const char* home;
        const char* dir; // "bin", "user" or "home"
        bool looksForOldFiles;
    } cases[] = {
        {nullptr, "", "user", true},
        {"[database]\nfile=qmx.db\n", "", "user", true},
        {"[paths]\nportable=true\n", "", "bin", false},
        {"[paths]\nportable=1\n", "", "bin", false},
        {"[paths]\nportable=false\n", "", "user", true},
        {"[paths]\nportable=true\n", "home", "home", false},
        {nullptr, "home", "home", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ini ? c.ini : "no ini") + " home=" + c.home);
        QFile::remove(QDir(exe()).filePath("sysfile.ini"));
        if (c.ini) put(exe(), "sysfile.ini", c.ini);
        const QString home = *c.home ? m_root.filePath(c.home) : QString();
        const ProgramDirChoice choice = ChooseProgramDir(home, exe(), user());
        EXPECT_EQ(choice.dir, m_root.filePath(c.dir));
        EXPECT_EQ(choice.oldDir, c.looksForOldFiles ? exe() : QString());
    }
}

// The database, its journal, sysfile.ini and edited templates move; the folder they came from
// keeps nothing of them.
TEST_F(ProgramFolderTest, OldFilesMoveToTheUserFolder) {
    put(exe(), "qmx.db", "company");
    put(exe(), "qmx.db-wal", "journal");
    put(exe(), "sysfile.ini", "[system]\ndatabase=qmx\n");
    put(exe(), "templates/rkd.qpt", "edited");
    put(exe(), "qmx", "the program");

    const OldFilesMove m = MoveOldProgramFiles(exe(), user());
    EXPECT_EQ(m.moved, (QStringList{"qmx.db", "qmx.db-wal", "sysfile.ini", "templates/rkd.qpt"}));
    EXPECT_TRUE(m.kept.isEmpty());
    EXPECT_TRUE(m.failed.isEmpty());
    EXPECT_EQ(read(user(), "qmx.db"), "company");
    EXPECT_EQ(read(user(), "qmx.db-wal"), "journal");
    EXPECT_EQ(read(user(), "templates/rkd.qpt"), "edited");
    for (const char* gone : {"qmx.db", "qmx.db-wal", "sysfile.ini", "templates"})
        EXPECT_FALSE(QFileInfo::exists(QDir(exe()).filePath(gone))) << gone;
    EXPECT_EQ(read(exe(), "qmx"), "the program");
    ASSERT_EQ(m.messages().size(), 1);
    EXPECT_TRUE(m.messages()[0].contains("qmx.db")) << m.messages()[0].toStdString();
    EXPECT_TRUE(m.messages()[0].contains(user()));

    // Started again: nothing left to move, nothing said.
    EXPECT_TRUE(MoveOldProgramFiles(exe(), user()).messages().isEmpty());
}

// The database sysfile.ini names is the one that moves, into the same place below the folder;
// one outside the folder, or a server, stays where it is.
TEST_F(ProgramFolderTest, TheDatabaseTheIniNamesMoves) {
    const struct {
        QString ini;
        QStringList moved;
    } cases[] = {
        {"[database]\nfile=data/firma.db\n", {"data/firma.db", "sysfile.ini"}},
        {"[database]\nfile=" + m_root.filePath("elsewhere.db") + "\n", {"sysfile.ini"}},
        {"[database]\ndriver=postgres\nhost=db\n", {"sysfile.ini"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        QDir(user()).removeRecursively();
        put(exe(), "sysfile.ini", c.ini.toUtf8());
        put(exe(), "data/firma.db", "named");
        put(m_root.path(), "elsewhere.db", "outside");
        const OldFilesMove m = MoveOldProgramFiles(exe(), user());
        EXPECT_EQ(m.moved, c.moved);
        EXPECT_EQ(read(m_root.path(), "elsewhere.db"), "outside");
        EXPECT_EQ(read(user(), "sysfile.ini"), c.ini.toUtf8());
        QFile::remove(QDir(exe()).filePath("data/firma.db"));
    }
}

// When the user folder already has a database, it is the one used: neither it nor the old one
// is touched, and the message says that the old one was left.
TEST_F(ProgramFolderTest, BothPlacesHoldingADatabaseKeepBoth) {
    put(exe(), "qmx.db", "old");
    put(exe(), "qmx.db-wal", "old journal");
    put(exe(), "sysfile.ini", "[database]\nfile=qmx.db\n");
    put(user(), "qmx.db", "new");
    put(user(), "sysfile.ini", "[database]\nfile=qmx.db\n");

    const OldFilesMove m = MoveOldProgramFiles(exe(), user());
    EXPECT_TRUE(m.moved.isEmpty());
    EXPECT_EQ(m.kept, (QStringList{"qmx.db", "sysfile.ini"}));
    EXPECT_EQ(read(user(), "qmx.db"), "new");
    EXPECT_EQ(read(exe(), "qmx.db"), "old");
    EXPECT_EQ(read(exe(), "qmx.db-wal"), "old journal");
    EXPECT_EQ(read(user(), "qmx.db-wal"), "-");
    ASSERT_EQ(m.messages().size(), 1);
    EXPECT_TRUE(m.messages()[0].contains("未移动")) << m.messages()[0].toStdString();
    EXPECT_TRUE(m.messages()[0].contains(exe()));

    // The same folder on both sides (a portable install) moves nothing.
    EXPECT_TRUE(MoveOldProgramFiles(exe(), exe()).messages().isEmpty());
    EXPECT_EQ(read(exe(), "qmx.db"), "old");
}

} // namespace
