// Rights of operators: levels folded from pairs, single rights, the checks, the rights window.
#include "app/rights.h"
#include "operators_support.h"
#include "platform/dialect.h"
#include "platform/migrations.h"
#include <QFile>

using namespace qmx;
using namespace qmx::test;

namespace {

class RightsTest : public OperatorTest {
protected:
    void expectUpgradeGrantsEveryOperator(int version, const QStringList& added, const QStringList& checked,
                                          const std::vector<Level>& levels);
};

// Every right the program reads is in the catalogue the database set-up fills, so a typo in a
// name would leave a level that can never be granted.
TEST_F(RightsTest, EveryRightTheProgramReadsIsInTheCatalogue) {
    for (const QString& name : knownRightNames())
        EXPECT_EQ(value("SELECT count(*) FROM sys_qxb WHERE qxmc = ?", {name}).toInt(), 1) << name.toStdString();
    QStringList all = knownRightNames();
    all.removeDuplicates();
    EXPECT_EQ(all.size(), knownRightNames().size());
}

// Each pair gets one of the four grant combinations, shifted per pair, so that a level read
// from the wrong pair or a wrong fold rule shows up.
TEST_F(RightsTest, LevelsFoldEachPair) {
    struct Case { bool view, modify; int level; };
    const Case cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 2}};
    QStringList granted;
    for (const LevelPair& p : levelPairs()) {
        const Case& c = cases[int(p.level) % 4];
        if (c.view) granted << p.viewRight;
        if (c.modify) granted << p.modifyRight;
    }
    const int id = addOperator(db(), "01", "张三", granted);
    auto op = loadOperator(id);
    for (const LevelPair& p : levelPairs())
        EXPECT_EQ(op->level(p.level), cases[int(p.level) % 4].level) << p.viewRight << "/" << p.modifyRight;

    // The rotation the other way round: every pair takes every case across the two runs.
    ResetRights(db(), id);
    AddMissingRights(db(), id);
    for (const LevelPair& p : levelPairs()) {
        const Case& c = cases[3 - int(p.level) % 4];
        SetRightGranted(db(), id, p.viewRight, c.view);
        SetRightGranted(db(), id, p.modifyRight, c.modify);
    }
    op->Reload(Tkh_yhyinfo::ReloadMode::FromDatabase);
    for (const LevelPair& p : levelPairs())
        EXPECT_EQ(op->level(p.level), cases[3 - int(p.level) % 4].level) << p.viewRight;
}

TEST_F(RightsTest, HistoryLevelFromItsPair) {
    const int viewOnly = addOperator(db(), "01", "甲", {"jylcck"});
    const int modifyOnly = addOperator(db(), "02", "乙", {"jylcxg"});
    EXPECT_EQ(loadOperator(viewOnly)->level(Level::History), 1);
    EXPECT_EQ(loadOperator(modifyOnly)->level(Level::History), 2);
}

TEST_F(RightsTest, SingleRightsAndOtherOperatorsRows) {
    const int a = addOperator(db(), "01", "甲", {"xshzb", "qlb", "kcsxck"});
    const int b = addOperator(db(), "02", "乙", {"cgrkmxb", "spzlxg"});
    // Rows with names the program does not know are ignored.
    db().exec("INSERT INTO SYS_CZYQXB (ryid, mk, qxmc, zymc, qxzt) VALUES (?, 'x', 'nosuchright', '', 1)", {a});
    auto op = loadOperator(a);
    for (int i = 0; i < kSingleRightCount; ++i) {
        const auto r = SingleRight(i);
        const bool expected = r == SingleRight::xshzb || r == SingleRight::qlb;
        EXPECT_EQ(op->has(r), expected) << singleRightName(r).toStdString();
    }
    EXPECT_TRUE(op->right("kcsxck"));
    EXPECT_FALSE(op->right("nosuchright"));
    EXPECT_EQ(op->level(Level::Goods), 0); // b's right is not a's
    EXPECT_EQ(loadOperator(b)->level(Level::Goods), 2);
}

TEST_F(RightsTest, SeededAdministratorHoldsEverything) {
    const int admin = adminKey();
    auto op = loadOperator(admin);
    EXPECT_TRUE(op->isAdmin());
    for (const LevelPair& p : levelPairs()) EXPECT_EQ(op->level(p.level), 2);
    for (int i = 0; i < kSingleRightCount; ++i) EXPECT_TRUE(op->has(SingleRight(i)));
}

// Rights that come with an upgrade are granted to every operator there is, so nobody loses a
// window he could open before; operators added later get them like any other right: not
// granted until an administrator ticks them. `added` enter the catalogue with the upgrade,
// `checked` were catalogued before but consulted by nothing.
void RightsTest::expectUpgradeGrantsEveryOperator(int version, const QStringList& added, const QStringList& checked,
                                                  const std::vector<Level>& levels) {
    const QStringList all = checked + added;
    const auto names = [](const QStringList& l) { return "'" + l.join("','") + "'"; };
    EXPECT_EQ(value("SELECT count(*) FROM sys_qxb WHERE qxmc IN (" + names(added) + ")").toInt(), int(added.size()));

    // The database as it was before: no such rights, the others stored but not granted.
    db().exec("DELETE FROM SYS_CZYQXB WHERE qxmc IN (" + names(added) + ")");
    db().exec("DELETE FROM sys_qxb WHERE qxmc IN (" + names(added) + ")");
    const int full = addOperator(db(), "01", "甲", {"spzlck"});               // has a row for every right
    db().exec("UPDATE SYS_CZYQXB SET qxzt = 0 WHERE qxmc = ?", {checked.first()}); // the administrator's too
    const int none = newOperator(db(), "02", "乙");                              // has no rows at all
    const int admin = adminKey();
    const int rowsBefore = count("SYS_CZYQXB");

    const Migration* upgrade = nullptr;
    const auto migrations = availableMigrations();
    for (const Migration& m : migrations)
        if (m.version == version) upgrade = &m;
    ASSERT_NE(upgrade, nullptr);
    for (const QString& file : upgrade->files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        for (const QString& stmt : splitSqlStatements(db().dialect().expandSchemaTokens(QString::fromUtf8(f.readAll()))))
            db().exec(stmt);
    }

    for (const int id : {admin, full, none}) {
        for (const QString& r : all)
            EXPECT_EQ(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid = ? AND qxmc = ? AND qxzt = 1", {id, r}).toInt(), 1)
                << id << " " << r.toStdString();
        auto op = loadOperator(id);
        for (const Level l : levels) EXPECT_EQ(op->level(l), 2) << id << " level " << int(l);
    }
    // One row per operator and right; nothing else changed.
    EXPECT_EQ(count("SYS_CZYQXB"), rowsBefore + 2 * int(added.size()) + int(all.size()));
    EXPECT_EQ(loadOperator(full)->level(Level::Goods), 1);

    auto later = loadOperator(addOperator(db(), "03", "丙"));
    for (const Level l : levels) EXPECT_EQ(later->level(l), 0) << int(l);
}

TEST_F(RightsTest, ReferenceRightsUpgradeGrantsEveryExistingOperator) {
    expectUpgradeGrantsEveryOperator(3, {"crlxck", "crlxxg", "bbzlck", "bbzlxg", "jbzlck", "jbzlxg"}, {"bmzlcx", "bmzlxg"},
                                     {Level::Departments, Level::InOutTypes, Level::Currencies, Level::ValueLists});
    EXPECT_EQ(value("SELECT zymc FROM sys_qxb WHERE qxmc = 'crlxxg'").toString(), "出入类型修改");
}

TEST_F(RightsTest, DayEndAndStockSetUpRightsUpgradeGrantsEveryExistingOperator) {
    expectUpgradeGrantsEveryOperator(13, {"xsrjck", "xsrjxg"}, {"cskcscx", "cskcsxg", "kcsxck", "kcsxxg"},
                                     {Level::DayEnd, Level::InitialStock, Level::StockLimits});
    EXPECT_EQ(value("SELECT mkmc || zymc FROM sys_qxb WHERE qxmc = 'xsrjxg'").toString(), "销售管理销售日结修改");
}

TEST_F(RightsTest, ParameterFlagsLoaded) {
    db().exec("UPDATE SYS_XTCS SET value1 = 1 WHERE id = 23");
    auto op = loadOperator(addOperator(db(), "01", "甲"));
    EXPECT_FALSE(op->param22());
    EXPECT_TRUE(op->param23());
}

TEST_F(RightsTest, ChecksOfTheLoggedInOperator) {
    struct Case { const char* what; RightCheck check; bool allowed; const char* message; };
    loginAs(addOperator(db(), "01", "甲", {"ckzlck", "yhzlxg", "xshzb"}));
    const Case cases[] = {
        {"none", RightCheck::none(), true, nullptr},
        {"view level", RightCheck::level(Level::Warehouses), true, nullptr},
        {"level 0", RightCheck::level(Level::Goods), false, "无此权限"},
        {"level 0 loud", RightCheck::level(Level::PurchaseReceipts).emphatic(), false, "无此权限!!!"},
        {"modify at level 1", RightCheck::modify(Level::Warehouses), false, "无此权限"},
        {"modify at level 2", RightCheck::modify(Level::BankAccounts), true, nullptr},
        {"modify at level 0", RightCheck::modify(Level::Goods), false, "无此权限"},
        {"single on", RightCheck::single(SingleRight::xshzb), true, nullptr},
        {"single off", RightCheck::single(SingleRight::xsmxb), false, "无此权限"},
        {"admin", RightCheck::admin(), false, "无此权限"},
    };
    for (const Case& c : cases) {
        test::prompter().clear();
        EXPECT_EQ(CheckRight(session(), c.check), c.allowed) << c.what;
        if (c.message) {
            ASSERT_EQ(test::prompter().shown.size(), 1u) << c.what;
            EXPECT_EQ(test::prompter().last(), QString::fromUtf8(c.message)) << c.what;
            EXPECT_EQ(test::prompter().shown.back().caption, "提示");
        } else {
            EXPECT_TRUE(test::prompter().shown.empty()) << c.what;
        }
    }
    EXPECT_EQ(session().level(Level::Warehouses), 1);

    loginAs(adminKey());
    EXPECT_TRUE(session().isAdmin());
    EXPECT_TRUE(Allowed(session(), RightCheck::admin()));

    setGCzy(nullptr); // nobody logged in: everything guarded is refused
    EXPECT_FALSE(Allowed(session(), RightCheck::level(Level::Goods)));
    EXPECT_FALSE(Allowed(session(), RightCheck::admin()));
    EXPECT_TRUE(Allowed(session(), RightCheck::none()));
}

TEST_F(RightsTest, RightsWindowOperations) {
    const int id = test::newOperator(db(), "01", "甲");
    const int catalogue = count("sys_qxb");
    EXPECT_EQ(AddMissingRights(db(), id), catalogue);
    EXPECT_EQ(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid = ? AND qxzt = 0", {id}).toInt(), catalogue);
    EXPECT_EQ(AddMissingRights(db(), id), 0);

    // A right added to the catalogue later reaches the operator at the next opening.
    db().exec("DELETE FROM SYS_CZYQXB WHERE ryid = ? AND qxmc = 'qlb'", {id});
    EXPECT_EQ(AddMissingRights(db(), id), 1);

    ListQuery list = OperatorRightsQuery(id);
    QSqlQuery q = db().query(list.sql, list.params);
    int rows = 0;
    QStringList modulesSeen; // grouped by module: each module comes in one run
    while (q.next()) {
        ++rows;
        const QString mk = q.value("mk").toString();
        if (modulesSeen.isEmpty() || modulesSeen.last() != mk) {
            EXPECT_FALSE(modulesSeen.contains(mk)) << mk.toStdString();
            modulesSeen << mk;
        }
    }
    EXPECT_EQ(rows, catalogue);

    auto op = loadOperator(id);
    SetRightGranted(db(), id, "spzlck", true);
    EXPECT_EQ(op->level(Level::Goods), 0); // applies at the next load
    op->Reload(Tkh_yhyinfo::ReloadMode::FromDatabase);
    EXPECT_EQ(op->level(Level::Goods), 1);

    GrantAllRights(db(), id);
    op->Reload(Tkh_yhyinfo::ReloadMode::FromDatabase);
    EXPECT_EQ(op->level(Level::Departments), 2);
    EXPECT_TRUE(op->has(SingleRight::jhfphzb));

    ResetRights(db(), id);
    EXPECT_EQ(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid = ?", {id}).toInt(), 0);
    op->Reload(Tkh_yhyinfo::ReloadMode::FromDatabase);
    EXPECT_EQ(op->level(Level::Departments), 0);
    // Other operators keep theirs.
    EXPECT_EQ(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid <> ?", {id}).toInt(), catalogue);
}

} // namespace
