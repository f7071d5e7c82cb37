// Backup, restore, year-end archive, the data check and the maintenance command line, on the
// live database while a second workstation is connected.
#include "../stock/stock_support.h"
#include "app/datacheck.h"
#include "app/maintenance.h"
#include "platform/dbcopy.h"
#include "platform/migrations.h"
#include "platform/transaction.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

namespace qmx {
namespace {

using test::dec;

// Checks the maintenance commands by what they leave behind: marker rows in KMCWZT show which
// state of the data a snapshot, a restored copy or the live database holds. Answers are queued in
// test::prompter() before a command runs, and its recorded texts show how the command ended.
// DataCheckTest adds a receipt, an order and a sale, plants differences with plain SQL, and
// expects RunDataCheck to name their class and RepairData to remove them. Databases made along the
// way are entered in m_made, from which TearDown removes them.
class MaintenanceTest : public test::StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        for (const char* n : {"a", "b", "c"}) addMark(n);
    }
    // The extra databases go first, then the base fixture. Connections that tests open on them are
    // locals or temporaries, so they are closed by this time.
    void TearDown() override {
        for (const DbConfig& c : m_made) removeDatabase(c);
        StockTest::TearDown();
    }
    // Rows of a small table stand for the company's data.
    void addMark(const QString& name, Tdm* on = nullptr) {
        (on ? *on : db()).exec("INSERT INTO KMCWZT (dbname, fullname) VALUES (?, 'mark')", {name});
    }
    // The filter on 'mark' keeps other KMCWZT rows, such as a registered archive, out of the list.
    // Sorting makes comparisons independent of insertion order.
    QStringList marks(Tdm& on) {
        QStringList out;
        QSqlQuery q = on.query("SELECT dbname FROM KMCWZT WHERE fullname = 'mark' ORDER BY dbname");
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    QString file(const QString& name) { return m_dir.filePath(name + snapshotSuffix(config())); }
    // A new database beside the test's own (a file, or a server database), removed afterwards.
    DbConfig fresh(const QString& tag) {
        // For the tag copy this gives qmxm_copy_ and ten random hex digits. Id128 has no braces or
        // dashes, and the random part keeps runs on one server apart.
        const QString name = QStringLiteral("qmxm_%1_%2").arg(tag, QUuid::createUuid().toString(QUuid::Id128).left(10));
        DbConfig c = config();
        // Only the name or the file differs from the test's own settings, so the copy is of the
        // same database kind and a snapshot suffix from config() fits it.
        if (c.isPostgres()) c.name = name;
        else c.file = m_dir.filePath(name + ".db");
        // Recorded before the database exists, so a test that stops halfway is still cleaned up.
        // TearDown may therefore receive a config for which nothing was created.
        m_made << c;
        return c;
    }
    // The random name lets several connections be open at the same time, even to the same
    // database.
    std::unique_ptr<Tdm> open(const DbConfig& c) {
        return std::make_unique<Tdm>(c, "qmx_open_" + QUuid::createUuid().toString(QUuid::Id128));
    }
    // A second workstation in the middle of a write: its transaction holds a new, uncommitted row.
    std::unique_ptr<Tdm> writerHoldingLock() {
        // The caller decides the outcome: it must end the transaction with rollback() or commit()
        // before expecting other work that needs the lock to succeed.
        auto w = openSecond();
        w->begin();
        addMark("pending", w.get());
        return w;
    }
    QTemporaryDir m_dir;
    QList<DbConfig> m_made;
};

TEST_F(MaintenanceTest, BackupWhileAnotherWorkstationWritesHoldsTheCommittedData) {
    auto writer = writerHoldingLock();
    const BackupInfo info = BackupDatabase(db(), file("night"));
    // The row "pending" was uncommitted during the whole backup, so it must be missing from the
    // restored copy below.
    writer->rollback();
    EXPECT_TRUE(QFileInfo::exists(info.file));
    EXPECT_FALSE(QFileInfo::exists(info.file + ".part"));
    EXPECT_EQ(info.size, QFileInfo(info.file).size());
    EXPECT_EQ(verifySnapshot(info.file), latestSchemaVersion());

    const DbConfig copy = fresh("copy");
    RestoreIntoNew(info.file, copy);
    // The connection is a temporary that closes at the end of this statement, which leaves the
    // copy free for removal in TearDown.
    EXPECT_EQ(marks(*open(copy)), QStringList({"a", "b", "c"}));
}

TEST_F(MaintenanceTest, BackupCommandAsksBeforeReplacingAFile) {
    const QString target = file("kept");
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    test::prompter().answers = {false};
    EXPECT_FALSE(RunBackup(db(), target));
    // Three bytes are the "old" written above: a declined question leaves the existing file as it
    // was.
    EXPECT_EQ(QFileInfo(target).size(), 3);
    EXPECT_EQ(test::prompter().last(), maintenance_text::overwrite);

    test::prompter().clear();
    test::prompter().answers = {true};
    EXPECT_TRUE(RunBackup(db(), target));
    EXPECT_EQ(verifySnapshot(target), latestSchemaVersion());
    // Only the start of the message is compared, so text after the path may vary.
    EXPECT_TRUE(test::prompter().last().startsWith(maintenance_text::backupDone + "\n" + QFileInfo(target).absoluteFilePath()));
    EXPECT_FALSE(test::prompter().waiting);
}

TEST_F(MaintenanceTest, AFailedBackupShowsItsCauseClosesTheWaitAndLeavesNoFile) {
    // A folder cannot be created under a file.
    QFile blocker(m_dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = m_dir.filePath("blocker/sub/x" + snapshotSuffix(config()));
    EXPECT_FALSE(RunBackup(db(), target));
    EXPECT_EQ(test::prompter().shown.back().kind, "error");
    EXPECT_FALSE(test::prompter().waiting);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(MaintenanceTest, DefaultBackupNamesArePaddedAndNeverCollide) {
    const QDateTime t(QDate(2024, 3, 5), QTime(9, 7, 0));
    const QString first = DefaultBackupPath(config(), t);
    // 5 March 2024, 09:07:00 becomes -20240305-090700, with month, day, hour and minute padded to
    // two digits.
    EXPECT_EQ(QFileInfo(first).fileName(), DatabaseLabel(config()) + "-20240305-090700" + snapshotSuffix(config()));
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(ProgramDir() + "backup").absolutePath());
    // The file must really exist before the next call: the same time then yields the suffix -2
    // instead of the taken name.
    BackupDatabase(db(), first);
    const QString second = DefaultBackupPath(config(), t);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.endsWith("-20240305-090700-2" + snapshotSuffix(config())));
    // This backup lies in the program's backup folder and not in m_dir, so it is not deleted with
    // the temporary directory.
    QFile::remove(first);
}

TEST_F(MaintenanceTest, RestoreIntoANewDatabaseLeavesTheLiveOneAndRefusesATakenName) {
    const QString backup = file("b");
    BackupDatabase(db(), backup);
    // Added after the backup, this mark tells the two apart: the restored database has three marks
    // and the live one four.
    addMark("d");
    const DbConfig target = fresh("new");
    test::prompter().answers = {false};
    // Starts as true so that the false expected below can only come from the call, which passes on
    // the declined question.
    bool openIt = true;
    EXPECT_TRUE(RunRestoreIntoNew(backup, target, &openIt));
    EXPECT_FALSE(openIt);
    EXPECT_EQ(marks(*open(target)), QStringList({"a", "b", "c"}));
    EXPECT_EQ(marks(db()), QStringList({"a", "b", "c", "d"}));

    test::prompter().clear();
    // The target exists since the first restore, so the same call is now refused.
    EXPECT_FALSE(RunRestoreIntoNew(backup, target));
    EXPECT_EQ(test::prompter().last(), maintenance_text::archiveExists);
}

TEST_F(MaintenanceTest, ReplaceIsRefusedWhileAnotherWorkstationWritesAndWorksWhenItStops) {
    loginAdmin();
    const QString backup = file("before");
    BackupDatabase(db(), backup);
    addMark("d");

    auto writer = writerHoldingLock();
    // The question is accepted, so the refusal comes from the other workstation's open transaction
    // and not from the answer.
    test::prompter().answers = {true};
    EXPECT_FALSE(RunRestoreReplace(session(), backup, file("safety1")));
    EXPECT_EQ(test::prompter().last(), maintenance_text::busy);
    EXPECT_FALSE(test::prompter().waiting);
    // Committing makes "pending" the fifth mark. With "e" added below there are six, which the
    // other connection sees as well.
    writer->commit();
    // Nothing changed, and both connections go on working.
    EXPECT_EQ(marks(db()), QStringList({"a", "b", "c", "d", "pending"}));
    addMark("e");
    EXPECT_EQ(marks(*writer).size(), 6);

    test::prompter().clear();
    test::prompter().answers = {true};
    EXPECT_TRUE(RunRestoreReplace(session(), backup, file("safety2")));
    EXPECT_EQ(test::prompter().texts().mid(test::prompter().texts().size() - 2),
              QStringList({maintenance_text::restoreDone, maintenance_text::restart}));
    EXPECT_EQ(marks(db()), QStringList({"a", "b", "c"}));
    // The second connection was opened before the replacement and reads the restored rows without
    // reconnecting.
    EXPECT_EQ(marks(*writer), QStringList({"a", "b", "c"}));
    addMark("after");
    EXPECT_EQ(marks(*writer).size(), 4);
    // The safety backup holds the data as it was before.
    const DbConfig safety = fresh("safety");
    RestoreIntoNew(file("safety2"), safety);
    // The six are a, b, c, d, pending and e, all present just before the replacement.
    EXPECT_EQ(marks(*open(safety)).size(), 6);
}

TEST_F(MaintenanceTest, ReplaceNeedsTheAdministratorAndStopsWhenTheSafetyBackupIsDeclined) {
    const QString backup = file("b");
    BackupDatabase(db(), backup);
    addMark("d");
    login(test::addOperator(db(), "07", "clerk"));
    // The clerk is turned away although a valid backup is at hand; the refusal text is that of a
    // missing right.
    EXPECT_FALSE(RunRestoreReplace(session(), backup, file("s1")));
    EXPECT_EQ(test::prompter().last(), "无此权限");

    loginAdmin();
    // Declining here must stop the whole command: no safety file is written, and the live data
    // keeps its four marks a to d.
    test::prompter().answers = {false};
    EXPECT_FALSE(RunRestoreReplace(session(), backup, file("s2")));
    EXPECT_FALSE(QFileInfo::exists(file("s2")));
    EXPECT_EQ(marks(db()).size(), 4);
}

TEST_F(MaintenanceTest, ADamagedBackupIsRefusedBeforeAnythingChanges) {
    loginAdmin();
    const QString backup = file("good");
    BackupDatabase(db(), backup);
    QFile in(backup);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    in.close();
    // Cut off the second half: the tables there are lost.
    const QString damaged = file("damaged");
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(bytes.size() / 2));
    out.close();
    EXPECT_THROW(verifySnapshot(damaged), Error);

    addMark("d");
    // Every question would be answered yes, so the refusal below is due to the damaged file alone.
    test::prompter().defaultAnswer = true;
    EXPECT_FALSE(RunRestoreReplace(session(), damaged, file("safety")));
    EXPECT_EQ(test::prompter().shown.back().kind, "error");
    // No safety file means the snapshot was rejected before that step was reached.
    EXPECT_FALSE(QFileInfo::exists(file("safety")));
    EXPECT_EQ(marks(db()).size(), 4);
    // The plain function throws, while the Run command above shows the error and returns false.
    EXPECT_THROW(RestoreIntoNew(damaged, fresh("x")), Error);
}

TEST_F(MaintenanceTest, AnOlderBackupIsBroughtUpToDateWhenItReplacesTheLiveData) {
    loginAdmin();
    // A company kept before the monthly movements (migration 12) existed: one posted receipt line
    // of 10 at 2, its kept balance beside it.
    const DbConfig older = fresh("older");
    const QString oldBackup = file("older");
    // A server database has to exist before open() can connect to it.
    Tdm::createPostgresDatabaseIfMissing(older);
    {
        auto o = open(older);
        // Stops one step before migration 12, so this database has no monthly table when it is
        // backed up.
        migrate(*o, 11);
        o->exec("INSERT INTO dbjl (ID, DJLX, DJRQ, djbh, sh) VALUES (1, 13, '2026-03-01', 'R1', 1)");
        o->exec("INSERT INTO dbjlsub (sub_id, sub_djlx, sub_wpid, sub_ckid, sub_wpsl, sub_fg, sub_cbj, sub_sh, sub_djrq) "
                "VALUES (1, 13, ?, ?, 10, 1, 2, 1, '2026-03-01')",
                {g, wh});
        // The balance agrees with the line: 10 pieces at 2 make 20. A different figure would be
        // reported by CheckStockBalances at the end.
        o->exec("INSERT INTO CK_KCYE (wpid, ckid, sl, je) VALUES (?, ?, 10, 20)", {g, wh});
        BackupDatabase(*o, oldBackup);
    }
    // Guards the premise: a snapshot already at version 12 or later would not exercise the
    // upgrade.
    ASSERT_LT(verifySnapshot(oldBackup), 12);
    test::prompter().defaultAnswer = true;
    ASSERT_TRUE(RunRestoreReplace(session(), oldBackup, file("safety")));
    EXPECT_EQ(currentSchemaVersion(db()), latestSchemaVersion());
    // The one receipt line yields one monthly row, which can only come from the migrations run
    // during the restore.
    EXPECT_EQ(count("CK_KCYE_M"), 1);
    EXPECT_TRUE(CheckStockBalances(db()).isEmpty());
}

TEST_F(MaintenanceTest, YearEndArchiveIsAVerifiedReadOnlyCopyRegisteredOnce) {
    loginAdmin();
    const QString name = QStringLiteral("arch_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    const DbConfig target = ArchiveTarget(config(), name);
    // The archive is not made through fresh(), so its config is entered by hand for removal.
    m_made << target;
    EXPECT_TRUE(RunCreateArchive(session(), name, "2026年账套"));
    EXPECT_EQ(test::prompter().last(), maintenance_text::archiveDone.arg("2026年账套", DatabaseLocation(target)));
    EXPECT_EQ(value("SELECT fullname FROM KMCWZT WHERE dbname = ?", {name}).toString(), "2026年账套");
    {
        auto archive = open(target);
        EXPECT_TRUE(archive->readOnly());
        EXPECT_EQ(marks(*archive), QStringList({"a", "b", "c"}));
        // The write itself must fail, not just the flag above be set.
        EXPECT_THROW(addMark("x", archive.get()), DbError);
    }
    // The name is taken now; nothing more is registered.
    test::prompter().clear();
    EXPECT_FALSE(RunCreateArchive(session(), name, "again"));
    EXPECT_EQ(test::prompter().last(), maintenance_text::archiveExists);
    EXPECT_EQ(value("SELECT count(*) FROM KMCWZT WHERE dbname = ?", {name}).toInt(), 1);
}

TEST_F(MaintenanceTest, YearEndRefusesNamesThatAreNotPlain) {
    // Covers an empty name, a path, a space, SQL text, non-ASCII letters and a leading dash.
    for (const char* bad : {"", "../x", "a b", "x';DROP TABLE KMCWZT;--", "名字", "-lead"}) {
        test::prompter().clear();
        EXPECT_FALSE(RunCreateArchive(session(), bad, "x")) << bad;
        EXPECT_EQ(test::prompter().last(), maintenance_text::archiveName) << bad;
    }
    // Still the three marks from SetUp: no bad name was registered, and the table in the SQL text
    // was not dropped.
    EXPECT_EQ(count("KMCWZT"), 3);
}

// --- the data check ---

class DataCheckTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        customer = unit("C1");
        receive(g, "10", "2", wh);
        // A sales order of 6, of which the slip delivers 4.
        db().exec("INSERT INTO XS_DD (ID, DWID, djlx, shzt, DJZT, wcbz, sjdjzt, DJBH) VALUES (1, ?, 1, 1, 0, '', 0, 'DD1')", {customer});
        db().exec("INSERT INTO XS_DDSUB (SUB_FID, SUB_WPID, SUB_DDSL) VALUES (1, ?, 6)", {g});
        Owned<Tdbjlsub> sold = line(g, "4", "5", wh);
        // These two fields tie the sale line to the order and its line, so that the 4 pieces count
        // as delivered. The line's number is assigned by the database and must be read back.
        sold->sub_ddid = 1;
        sold->sub_ddsubid = value("SELECT max(AUTOID) FROM XS_DDSUB").toInt();
        sale = save(doc(21, QDate(2026, 3, 3), {sold}, customer), true);
        // The data must be free of differences before anything is planted. A failure here skips
        // the test body.
        ASSERT_TRUE(RunDataCheck(db()).isEmpty());
    }
    // Lists each class once, in the order first reported, however many differences it has; the
    // list is empty when the data agrees.
    QStringList classesFound() {
        QStringList out;
        for (const DataDifference& d : RunDataCheck(db()))
            if (!out.contains(d.check)) out << d.check;
        return out;
    }
    int customer = 0, sale = 0;
};

TEST_F(DataCheckTest, EachPlantedDifferenceIsFoundInItsOwnClass) {
    struct Case {
        const char* name;
        const char* plant;
        const char* check;
    };
    // Each plant changes one thing against the data from SetUp. For example, "delivered" claims 6
    // pieces where the sale accounts for 4.
    const Case cases[] = {
        {"balance", "UPDATE CK_KCYE SET sl = sl + 1", "stock"},
        {"month", "UPDATE CK_KCYE_M SET je = je + 3", "stock"},
        {"entry amount", "UPDATE ZW_ZWJL SET ZJJE = ZJJE + 1", "unitledger"},
        {"entry missing", "DELETE FROM ZW_ZWJL", "unitledger"},
        {"stray entry", "INSERT INTO ZW_ZWJL (DWID, ZJJE, JSJE, DJBH, DJLX, DJID) VALUES (1, 5, 0, 'X', 21, 99999)", "unitledger"},
        {"stray account entry", "INSERT INTO ZW_ZKJL (zkid, zjje, jsje, djbh, djlx, djid) VALUES (1, 5, 0, 'X', 21, 99999)",
         "countermoney"},
        {"delivered", "UPDATE XS_DDSUB SET SUB_FHSL = 6", "orders"},
        {"delivered and audited", "UPDATE XS_DDSUB SET sub_sjfhsl = NULL", "orders"},
        {"order state", "UPDATE XS_DD SET DJZT = 1, wcbz = '正常完成'", "orders"},
    };
    for (const Case& c : cases) {
        // Rolling back after each case returns to the agreeing data; otherwise earlier plants
        // would add their classes to later results.
        Transaction tx(db());
        db().exec(c.plant);
        // Comparing the whole list also shows that no other class reacts to the plant.
        EXPECT_EQ(classesFound(), QStringList({c.check})) << c.name;
        tx.rollback();
    }
}

TEST_F(DataCheckTest, RepairRebuildsExactlyTheChosenClassAfterABackup) {
    loginAdmin();
    db().exec("UPDATE CK_KCYE SET sl = sl + 1");
    db().exec("UPDATE ZW_ZWJL SET ZJJE = 1");
    db().exec("INSERT INTO ZW_ZWJL (DWID, ZJJE, JSJE, DJBH, DJLX, DJID) VALUES (1, 5, 0, 'X', 22, 99999)");
    // Taken to prove at the end that the repairs left the document headers alone.
    const QStringList headers = dump("dbjl", "ID, djbh, zhje, sfje, yhje, sh", "ID");
    ASSERT_EQ(classesFound(), QStringList({"stock", "unitledger"}));
    // Two differences: the sale's entry changed to 1, and the stray entry for document 99999.
    ASSERT_EQ(RunDataCheck(db(), {"unitledger"}).size(), 2);

    const QString backup = RepairData(session(), {"unitledger"}, file("before-repair"));
    EXPECT_EQ(verifySnapshot(backup), latestSchemaVersion());
    EXPECT_EQ(classesFound(), QStringList({"stock"}));
    // The amount is worked out again from the sale: 4 pieces at 5 make 20. The count of 1 below
    // shows that the stray entry is gone.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT ZJJE FROM ZW_ZWJL WHERE DJID = ? AND DJLX = 21", {sale})), dec("20"));
    EXPECT_EQ(count("ZW_ZWJL"), 1);

    RepairData(session(), {"stock"}, file("second"));
    EXPECT_TRUE(RunDataCheck(db()).isEmpty());

    // Order counters first, then the states that follow from them.
    const QStringList orders = dump("XS_DDSUB", "AUTOID, SUB_FHSL, SUB_THSL, sub_sjfhsl, sub_sjthsl", "AUTOID") +
                               dump("XS_DD", "ID, DJZT, sjdjzt", "ID");
    db().exec("UPDATE XS_DDSUB SET SUB_FHSL = 6, sub_sjfhsl = 6");
    db().exec("UPDATE XS_DD SET DJZT = 1, sjdjzt = 1");
    // One planted row in the order lines and one in the order headers give two differences.
    EXPECT_EQ(RunDataCheck(db(), {"orders"}).size(), 2);
    RepairData(session(), {"orders"}, file("third"));
    EXPECT_TRUE(RunDataCheck(db()).isEmpty());
    EXPECT_EQ(dump("XS_DDSUB", "AUTOID, SUB_FHSL, SUB_THSL, sub_sjfhsl, sub_sjthsl", "AUTOID") +
                  dump("XS_DD", "ID, DJZT, sjdjzt", "ID"), orders);
    // Received 10 less 4 sold: repairing the orders did not move any stock.
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("6"));
    EXPECT_EQ(dump("dbjl", "ID, djbh, zhje, sfje, yhje, sh", "ID"), headers);
}

TEST_F(DataCheckTest, MoneyAtTheCounterKeepsOneAccountEntryAndItsRepairTouchesNothingElse) {
    loginAdmin();
    StockBuffer paid = doc(21, QDate(2026, 3, 4), {line(g, "2", "5", wh)}, customer);
    // The sale comes to 10, of which 8 is paid to account 1. The cases below distort the single
    // account entry this creates.
    paid.header->sfje = dec("8");
    paid.header->zkid = 1;
    const int id = save(paid, true);
    ASSERT_TRUE(RunDataCheck(db()).isEmpty());
    const QString entryColumns = "zkid, zjje, jsje, djbh, djlx, djid";
    const QStringList entries = dump("ZW_ZKJL", entryColumns, "autoid");
    const QStringList ledger = dump("ZW_ZWJL", "DWID, ZJJE, JSJE, DJLX, DJID", "AUTOID");

    struct Case {
        const char* name;
        QString plant;
    };
    const Case cases[] = {
        {"amount", "UPDATE ZW_ZKJL SET zjje = 7"},
        {"wrong side", "UPDATE ZW_ZKJL SET zjje = 0, jsje = 8"},
        {"other account", "UPDATE ZW_ZKJL SET zkid = 2"},
        {"missing", "DELETE FROM ZW_ZKJL"},
        {"twice", QStringLiteral("INSERT INTO ZW_ZKJL (zkid, zjje, jsje, djbh, djlx, djid) VALUES (1, 8, 0, 'X', 21, %1)").arg(id)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each distortion starts again from the one correct entry.
        Transaction tx(db());
        db().exec(c.plant);
        EXPECT_EQ(classesFound(), QStringList({"countermoney"}));
        tx.rollback();
    }

    db().exec("UPDATE ZW_ZKJL SET zjje = 7");
    db().exec("INSERT INTO ZW_ZKJL (zkid, zjje, jsje, djbh, djlx, djid) VALUES (1, 5, 0, 'X', 22, 99999)");
    // A difference outside the chosen class, which must survive the repair.
    db().exec("UPDATE CK_KCYE SET sl = sl + 1");
    ASSERT_EQ(RunDataCheck(db(), {"countermoney"}).size(), 2);
    RepairData(session(), {"countermoney"}, file("counter"));
    EXPECT_EQ(classesFound(), QStringList({"stock"}));
    // The compared columns leave out autoid, so the repair may write the entry anew as long as its
    // contents match.
    EXPECT_EQ(dump("ZW_ZKJL", entryColumns, "autoid"), entries);
    EXPECT_EQ(dump("ZW_ZWJL", "DWID, ZJJE, JSJE, DJLX, DJID", "AUTOID"), ledger);
}

TEST_F(DataCheckTest, RepairIsForTheAdministratorOnly) {
    db().exec("UPDATE CK_KCYE SET sl = sl + 1");
    login(test::addOperator(db(), "07", "clerk"));
    EXPECT_EQ(test::refusal([&] { RepairData(session(), {}, file("r")); }), test::err("无此权限"));
    // No file shows that the right is checked before the backup is made.
    EXPECT_FALSE(QFileInfo::exists(file("r")));
    EXPECT_EQ(classesFound(), QStringList({"stock"}));
}

// --- the command line ---

TEST_F(DataCheckTest, CommandLineExitCodes) {
    using K = MaintenanceCommand::Kind;
    auto run = [&](const MaintenanceCommand& c, QString* printed = nullptr) {
        QString o, e;
        QTextStream out(&o), err(&e);
        const int rc = RunMaintenanceCommand(config(), c, out, err);
        out.flush();
        if (printed) *printed = o + e;
        return rc;
    };
    QString text;
    // The exit codes are 0 for success or no differences, 1 for differences found and 2 for a
    // command that failed.
    EXPECT_EQ(run({K::Check, {}, {}}, &text), 0);
    EXPECT_EQ(text, "");
    db().exec("UPDATE CK_KCYE SET sl = sl + 1");
    EXPECT_EQ(run({K::Check, {}, {}}, &text), 1);
    EXPECT_TRUE(text.startsWith("stock: 物品 G1 G1，仓库 01 总仓，库存余额")) << text.toStdString();

    const QString backup = file("cli");
    EXPECT_EQ(run({K::Backup, backup, {}}), 0);
    EXPECT_EQ(verifySnapshot(backup), latestSchemaVersion());
    const DbConfig target = fresh("cli");
    // The restore destination is a database name on a server and a file path otherwise.
    const QString into = target.isPostgres() ? target.name : target.file;
    EXPECT_EQ(run({K::Restore, backup, into}), 0);
    // The first restore created the target, so repeating it must fail and not overwrite.
    EXPECT_EQ(run({K::Restore, backup, into}, &text), 2);
    EXPECT_TRUE(text.contains(maintenance_text::archiveExists));
    EXPECT_EQ(run({K::Restore, file("missing"), into}), 2);
}

} // namespace
} // namespace qmx
