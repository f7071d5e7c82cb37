// Maintenance windows and commands: backup from the menu command, restore into a new file, the
// year-end window, the data check window with its repair, and who may use them.
#include "../../core/app/operators_support.h"
#include "app/actiontable.h"
#include "app/datacheck.h"
#include "app/form1.h"
#include "app/frm_login.h"
#include "app/frm_njpro.h"
#include "app/frm_sjhf.h"
#include "app/frm_sjxf.h"
#include "app/maintenance.h"
#include "app/maintenancecommands.h"
#include "app/rights.h"
#include "app/actions.h"
#include "framework/screenhooks.h"
#include "platform/dbcopy.h"
#include "platform/migrations.h"
#include "uitest.h"
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace qmx;

namespace {

// Compares the full caption and gives null when no button has it.
QPushButton* button(QWidget* w, const QString& text) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Replaces the three functions through which maintenance reaches outside the window, namely
// choosing a file, opening another database and what follows a live restore, with ones that record
// the call. No file dialog appears and no second program is started.
class MaintenanceWindowsTest : public test::OperatorTest {
protected:
    void SetUp() override {
        OperatorTest::SetUp();
        // The functions are held in globals, so the current ones are kept here for TearDown to put
        // back.
        m_chooser = maintenanceFileChooser();
        m_open = openOtherDatabase();
        m_quit = afterLiveRestore();
        // Notes the proposed name and whether it is a save dialog, then answers with `chosen`.
        // While that is empty, the user has cancelled.
        maintenanceFileChooser() = [this](QWidget*, const QString& proposal, bool save) {
            proposals << proposal;
            saves << save;
            return chosen;
        };
        openOtherDatabase() = [this](const QString& db) { opened << db; };
        afterLiveRestore() = [this] { ++quits; };
    }
    void TearDown() override {
        maintenanceFileChooser() = m_chooser;
        openOtherDatabase() = m_open;
        afterLiveRestore() = m_quit;
        screenHooks() = defaultScreenHooks();
        OperatorTest::TearDown();
    }
    // An ordinary operator with the single right jylcck, used where something must be refused to
    // anyone but the administrator.
    int clerk() { return test::addOperator(db(), "07", "张三", {"jylcck"}); }

    QTemporaryDir dir;
    QString chosen;
    QStringList proposals, opened;
    QList<bool> saves;
    int quits = 0;

private:
    MaintenanceFileChooser m_chooser;
    std::function<void(const QString&)> m_open;
    std::function<void()> m_quit;
};

TEST_F(MaintenanceWindowsTest, BackupCommandProposesTheDefaultNameAndWritesTheChosenFile) {
    loginAdmin();
    chosen = dir.filePath("evening" + snapshotSuffix(config()));
    Actions::command("act_sjbf")();
    ASSERT_EQ(proposals.size(), 1);
    EXPECT_TRUE(saves.first());
    // Just the beginning is compared, because the rest of the proposed name varies. The backup
    // itself goes to `chosen`, not to the proposal.
    EXPECT_TRUE(proposals.first().startsWith(ProgramDir() + "backup/" + DatabaseLabel(config()) + "-"));
    // verifySnapshot() returns the schema version it finds, so this shows both that the file can
    // be read and that it is current.
    EXPECT_EQ(verifySnapshot(chosen), latestSchemaVersion());
    EXPECT_TRUE(test::prompter().last().startsWith(maintenance_text::backupDone));

    // Cancelling the dialog does nothing.
    test::prompter().clear();
    chosen.clear();
    Actions::command("act_sjbf")();
    EXPECT_TRUE(test::prompter().shown.empty());
}

TEST_F(MaintenanceWindowsTest, RightsOfTheMaintenanceEntries) {
    const int c = clerk();
    struct Case {
        const char* action;
        bool clerk;
    };
    const Case cases[] = {{"act_sjbf", false}, {"act_sjhf", false}, {"act_njcl", false}, {"act_sjxf", true}};
    for (const Case& k : cases) {
        const ActionDef* def = findAction(k.action);
        ASSERT_TRUE(def) << k.action;
        EXPECT_TRUE(Actions::available(k.action)) << k.action;
        // The same session is asked twice for each entry, first as the clerk and then as the
        // administrator, so every pass has to log in anew. Of the four entries, act_sjxf is the
        // one open to the clerk.
        login(c);
        EXPECT_EQ(Allowed(session(), def->right), k.clerk) << k.action;
        loginAdmin();
        EXPECT_TRUE(Allowed(session(), def->right)) << k.action;
    }
}

TEST_F(MaintenanceWindowsTest, DataCheckListsDifferencesAndOnlyTheAdministratorRepairs) {
    const int g = test::addGoodsItem(db(), "G1", "螺丝", Decimal(0));
    // Writes a stock balance of 5 pieces worth 10 straight into the table, with no stock movement
    // behind it, which makes the one difference the check should find.
    db().exec("INSERT INTO CK_KCYE (wpid, ckid, sl, je) VALUES (?, 1, 5, 10)", {g});
    login(clerk());
    {
        // The inner block destroys the clerk's window before the administrator logs in, so each
        // window works for one operator.
        Tfrm_sjxf w;
        w.show();
        auto* list = w.findChild<QTableWidget*>();
        auto* summary = w.findChild<QLabel*>("lblSummary");
        ASSERT_TRUE(list && summary);
        EXPECT_EQ(w.findChild<QListWidget*>()->count(), int(DataChecks().size()));
        QTest::mouseClick(button(&w, "检查"), Qt::LeftButton);
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_TRUE(list->item(0, 1)->text().startsWith("物品 G1 螺丝")) << list->item(0, 1)->text().toStdString();
        EXPECT_EQ(summary->text(), "共 1 处差异");
        // The clerk sees the difference, but finding one does not enable the repair for him.
        EXPECT_FALSE(button(&w, "修复")->isEnabled());
    }
    loginAdmin();
    Tfrm_sjxf w;
    w.show();
    // The new window starts without results, so the check is run again before the repair button is
    // tested.
    QTest::mouseClick(button(&w, "检查"), Qt::LeftButton);
    ASSERT_TRUE(button(&w, "修复")->isEnabled());
    test::screenshot(&w, "frm_sjxf");
    // Answers yes to the question the repair asks.
    test::prompter().answers = {true};
    QTest::mouseClick(button(&w, "修复"), Qt::LeftButton);
    // The list is empty without another click on 检查, so the window brings its own results up to
    // date after repairing.
    EXPECT_EQ(w.findChild<QTableWidget*>()->rowCount(), 0);
    EXPECT_EQ(w.findChild<QLabel*>("lblSummary")->text(), "数据全部一致");
    // The repair deletes the balance row, since nothing supports its 5 pieces.
    EXPECT_EQ(count("CK_KCYE"), 0);
    EXPECT_FALSE(test::prompter().waiting);
}

TEST_F(MaintenanceWindowsTest, YearEndWindowMakesTheArchiveAndStaysOpenOnATakenName) {
    loginAdmin();
    // The process number and the clock keep the name apart from archives made by other runs, so
    // the first attempt does not meet a taken name.
    const QString name = "y" + QString::number(QCoreApplication::applicationPid()) + "_" +
                         QString::number(QDateTime::currentMSecsSinceEpoch() % 100000);
    // Works out where the archive will be without creating it; the checks and the clean-up use the
    // same target.
    const DbConfig target = ArchiveTarget(config(), name);
    int results = 0;
    screenHooks().runModal = [&](QDialog* d) {
        auto* w = qobject_cast<Tfrm_njpro*>(d);
        EXPECT_TRUE(w);
        if (!w) return 0;
        w->findChild<QLineEdit*>("edtSjkmc")->setText(name);
        w->findChild<QLineEdit*>("edtZtmc")->setText("旧账");
        test::screenshot(w, "frm_njpro");
        w->Confirm();
        // Keeps the outcome of Confirm() for the checks after the command. It is set back to 0
        // between the two runs because the values are added up.
        results += w->result();
        return w->result();
    };
    Actions::command("act_njcl")();
    EXPECT_EQ(test::prompter().shown.front().text, maintenance_text::yearEndNotice);
    EXPECT_EQ(results, int(QDialog::Accepted));
    EXPECT_EQ(value("SELECT fullname FROM KMCWZT WHERE dbname = ?", {name}).toString(), "旧账");
    EXPECT_TRUE(isMarkedReadOnly(target));

    test::prompter().clear();
    results = 0;
    // The hook enters the same name again, and this time an archive with it exists. Confirm() then
    // shows the message and does not accept.
    Actions::command("act_njcl")();
    EXPECT_EQ(results, int(QDialog::Rejected));
    EXPECT_EQ(test::prompter().last(), maintenance_text::archiveExists);
    // The archive is a separate database, so the test removes it itself.
    removeDatabase(target);
}

TEST_F(MaintenanceWindowsTest, RestoreWindowRestoresIntoANewFileAndOffersToOpenIt) {
    const QString backup = dir.filePath("b" + snapshotSuffix(config()));
    BackupDatabase(db(), backup);
    login(clerk());
    Tfrm_sjhf w;
    w.show();
    // Relies on the option to replace the live data being the last radio button in the window.
    auto* replace = w.findChildren<QRadioButton*>().last();
    EXPECT_FALSE(replace->isEnabled()); // administrator only
    chosen = backup;
    QTest::mouseClick(button(&w, "浏览..."), Qt::LeftButton);
    // The file is asked for with an open dialog, not a save dialog.
    EXPECT_FALSE(saves.first());
    auto* into = w.findChild<QLineEdit*>("edtInto");
    // Choosing the backup has also filled in a name for the new database, so nothing needs to be
    // typed before Confirm().
    EXPECT_FALSE(into->text().isEmpty());
    DbConfig target = RestoreTarget(config(), backup, into->text());
    // Agrees to the offer to open the restored database, which is why `opened` holds one entry
    // afterwards.
    test::prompter().answers = {true};
    test::screenshot(&w, "frm_sjhf");
    w.Confirm();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_TRUE(databaseExists(target));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), target.describe());
    // The step after a live restore must not run when the backup goes into a new file.
    EXPECT_EQ(quits, 0);
    removeDatabase(target);
}

TEST_F(MaintenanceWindowsTest, AnArchiveOpensFromTheLoginWindowAndOnlyReads) {
    loginAdmin();
    const QString name = "l" + QString::number(QDateTime::currentMSecsSinceEpoch() % 1000000);
    const DbConfig archive = CreateArchive(session(), name, "2026年");
    // The login window is used before anyone has logged in, so the administrator who made the
    // archive is logged out again.
    setGCzy(nullptr);
    {
        Tfrm_login w;
        w.show();
        auto* open = w.findChild<QPushButton*>("btnArchive");
        ASSERT_TRUE(open);
        EXPECT_TRUE(open->isVisible());
        // Here the modal window is the choice of archive; the script picks the first entry, which
        // pairs the archive's title with its database name.
        screenHooks().runModal = [&](QDialog* d) {
            auto* choose = qobject_cast<QInputDialog*>(d);
            EXPECT_TRUE(choose);
            if (!choose) return 0;
            EXPECT_EQ(choose->comboBoxItems(), QStringList({"2026年 (" + name + ")"}));
            choose->setTextValue(choose->comboBoxItems().first());
            return int(QDialog::Accepted);
        };
        open->click();
        EXPECT_EQ(opened, QStringList({archive.describe()}));
        // Opening an archive is not a login: this window ends as rejected, and the archive is
        // handed to openOtherDatabase() by its description.
        EXPECT_EQ(w.result(), int(QDialog::Rejected));
    }
    // The program started on it (--db) reads only: no migration, no writes.
    Tdm on(DbConfig::fromArgument(archive.describe(), ProgramDir()), "qmx_archive_view");
    EXPECT_TRUE(on.readOnly());
    EXPECT_THROW(on.exec("DELETE FROM KMCWZT"), DbError);
    // The main window's title says so; the live data's does not.
    EXPECT_EQ(Form1::titleFor(on), "QMX ERP — 年结账套 (只读)");
    EXPECT_EQ(Form1::titleFor(db()), "QMX ERP");
    removeDatabase(archive);
}

} // namespace
