// The start-up version check against his_file and the hand-over to the updater.
#include "app/kortool.h"
#include "app/versioncheck.h"
#include "dbfixture.h"
#include "platform/inifile.h"
#include <QTemporaryDir>

using namespace qmx;

namespace {
// Runs CheckForUpdate() against at most one published row in his_file and records what it would
// launch, so no process starts. check() rewrites the table before each call, and the launcher it
// passes in stores program and arguments and returns the result the test picked. The ini file lies
// in a temporary folder that belongs to the running test.
class VersionCheckTest : public test::DbTest {
protected:
    struct Launch { QString program; QStringList args; };
    bool check(const QString& published, std::vector<Launch>* launches, bool launchWorks = true) {
        db().exec("DELETE FROM his_file");
        // An empty version means no row at all: the program is not listed.
        if (!published.isEmpty())
            db().exec("INSERT INTO his_file (fname, fver) VALUES (?, ?)", {QString("qmx"), published});
        return CheckForUpdate(db(), "qmx", "1.0.5.7", ini(), [&](const QString& p, const QStringList& a) {
            launches->push_back({p, a});
            return launchWorks;
        });
    }
    QString ini() const { return m_dir.filePath("sysfile.ini"); }
    QTemporaryDir m_dir;
};
} // namespace

TEST_F(VersionCheckTest, OnlyANewerVersionHandsOver) {
    struct Case { const char* published; bool update; };
    for (const Case& c : {Case{"", false}, Case{"1.0.5.7", false}, Case{"1.0.5.6", false}, Case{"1.0.5.8", true},
                          Case{"1.0.5.10", true}}) {
        std::vector<Launch> launches;
        test::prompter().clear();
        EXPECT_EQ(check(c.published, &launches), c.update) << c.published;
        EXPECT_EQ(launches.size(), c.update ? 1u : 0u) << c.published;
        if (c.update) {
            EXPECT_EQ(launches[0].program, "autoupdate");
            EXPECT_EQ(launches[0].args, QStringList{"qmx"});
            EXPECT_EQ(IniRead("update", "fname", ini()), "qmx");
            EXPECT_TRUE(test::prompter().texts().contains("程序检测到有更新的版本,程序将自动下载更新...  "));
            EXPECT_FALSE(test::prompter().waiting);
        }
    }
}

TEST_F(VersionCheckTest, UpdaterFromIniAndFailuresNeverStopTheProgram) {
    // The ini entry replaces the default program name "autoupdate".
    IniWrite("update", "updater", "qmx-updater", ini());
    std::vector<Launch> launches;
    // Still true although the launch fails, as 2.0 is newer than 1.0.5.7.
    EXPECT_TRUE(check("2.0", &launches, /*launchWorks=*/false));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, "qmx-updater");

    // Without the table the query fails, which must end as "no update", not as an exception.
    db().exec("DROP TABLE his_file");
    launches.clear();
    EXPECT_FALSE(CheckForUpdate(db(), "qmx", "1.0.5.7", ini(), [&](const QString& p, const QStringList& a) {
        launches.push_back({p, a});
        return true;
    }));
    EXPECT_TRUE(launches.empty());
}
