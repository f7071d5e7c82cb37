// Field settings in JC_FIELDSMC: replace per operator and screen, read back, edit stored rows;
// screens registered with their template rows, copied to operators and fetched again.
#include "app/fieldsettings.h"
#include "dbfixture.h"
#include "platform/errors.h"
#include "platform/transaction.h"

using namespace qmx;

namespace {

// Stores column settings, reads them back and compares them, in tests that each use the database
// through db(). Rows belong to one operator and one screen: storing replaces that set, loading
// returns it in order, and updating edits rows that were loaded before. The rows of
// FieldTemplateOperator() are the source for everyone else: SeedFieldScreen writes them,
// CopyFieldTemplate hands them to an operator who has none, and RefetchFieldSettings replaces his
// own rows with them.
class FieldSettingsTest : public test::DbTest {
protected:
    // The first and last numbers are 0 in every row, because storing has to supply them: the first
    // test expects positions 0, 1, 2 and a positive autoid. The third column is hidden with width
    // 0, so values that look like defaults must survive the round trip as well.
    static QList<FieldSetting> threeColumns() {
        return {{0, "ID", "编号", 50, true, 0}, {0, "CK_MC", "仓库名称", 160, true, 0}, {0, "CK_BZ", "备注", 0, false, 0}};
    }
};

TEST_F(FieldSettingsTest, StoredColumnsReadBackInOrderForThatOperatorAndScreenOnly) {
    // Quotes in names must reach the database as values, not as statement text.
    const QString op = QStringLiteral("O'Neil");
    StoreFieldSettings(db(), op, "frm_ckinfo", threeColumns());
    // This row and the next are neighbours, one of another operator and one of another screen,
    // that the later replacement must leave alone.
    StoreFieldSettings(db(), "李四", "frm_ckinfo", {{0, "ID", "号", 10, true, 0}});
    StoreFieldSettings(db(), op, "frm_bminfo", {{0, "mc", "部门", 10, true, 0}});

    const QList<FieldSetting> got = LoadFieldSettings(db(), op, "frm_ckinfo");
    ASSERT_EQ(got.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].field, threeColumns()[i].field);
        EXPECT_EQ(got[i].title, threeColumns()[i].title);
        EXPECT_EQ(got[i].width, threeColumns()[i].width);
        EXPECT_EQ(got[i].visible, threeColumns()[i].visible);
        EXPECT_EQ(got[i].position, i);
        EXPECT_GT(got[i].autoid, 0);
    }
    // Looks at all five rows stored so far, 3 + 1 + 1, not just those of one operator.
    EXPECT_EQ(value("SELECT count(*) FROM JC_FIELDSMC WHERE gd <> 0").toInt(), 0);

    // Storing again replaces only this operator's rows for this screen.
    StoreFieldSettings(db(), op, "frm_ckinfo", {{0, "CK_MC", "名称", 90, false, 0}});
    EXPECT_EQ(LoadFieldSettings(db(), op, "frm_ckinfo").size(), 1);
    EXPECT_EQ(LoadFieldSettings(db(), "李四", "frm_ckinfo").size(), 1);
    EXPECT_EQ(LoadFieldSettings(db(), op, "frm_bminfo").size(), 1);
    // The three old rows became one, and the two neighbours are still there: 1 + 1 + 1.
    EXPECT_EQ(count("JC_FIELDSMC"), 3);
}

TEST_F(FieldSettingsTest, FindMatchesFieldNamesWithoutRegardToCase) {
    const QList<FieldSetting> s = threeColumns();
    ASSERT_TRUE(FindFieldSetting(s, "ck_mc").has_value());
    EXPECT_EQ(FindFieldSetting(s, "ck_mc")->title, "仓库名称");
    // An unknown field gives an empty optional, so callers must test the result before using it.
    EXPECT_FALSE(FindFieldSetting(s, "CK_NO").has_value());
}

TEST_F(FieldSettingsTest, UpdateWritesOnlyChangedRowsInOneTransaction) {
    StoreFieldSettings(db(), "张三", "frm_ckinfo", threeColumns());
    // The rows are loaded rather than taken from threeColumns(), because only loaded ones carry
    // the autoid of a stored row.
    QList<FieldSetting> rows = LoadFieldSettings(db(), "张三", "frm_ckinfo");
    rows[1].title = "名称";
    rows[1].width = 200;
    rows[2].visible = true;
    // The result counts rows, not fields: row 1 changed in title and width, row 2 in visibility,
    // which makes 2. Passing rows just as they were read gives 0.
    EXPECT_EQ(UpdateFieldSettings(db(), rows), 2);
    const QList<FieldSetting> got = LoadFieldSettings(db(), "张三", "frm_ckinfo");
    EXPECT_EQ(got[0].title, "编号");
    EXPECT_EQ(got[1].title, "名称");
    EXPECT_EQ(got[1].width, 200);
    EXPECT_TRUE(got[2].visible);
    EXPECT_EQ(UpdateFieldSettings(db(), got), 0);
}

TEST_F(FieldSettingsTest, StoreJoinsTheCallersTransaction) {
    StoreFieldSettings(db(), "张三", "frm_ckinfo", threeColumns());
    {
        // Never committed, so leaving the block undoes the replacement. If StoreFieldSettings
        // committed by itself, the single row would remain and the three old ones would be lost.
        Transaction tx(db());
        StoreFieldSettings(db(), "张三", "frm_ckinfo", {{0, "X", "x", 1, true, 0}});
        EXPECT_EQ(LoadFieldSettings(db(), "张三", "frm_ckinfo").size(), 1);
    } // rolled back
    EXPECT_EQ(LoadFieldSettings(db(), "张三", "frm_ckinfo").size(), 3);
}

TEST_F(FieldSettingsTest, StoreRefusedHalfWayKeepsThePreviousRows) {
    // The third title is longer than its column: refused on both backends, nothing kept.
    StoreFieldSettings(db(), "张三", "frm_ckinfo", threeColumns());
    QList<FieldSetting> bad = threeColumns();
    // The bad title sits in the last row, so the first two are acceptable. Without a rollback, the
    // old set could be gone and only part of the new one stored.
    bad[2].title = QString(60, u'长');
    EXPECT_THROW(StoreFieldSettings(db(), "张三", "frm_ckinfo", bad), BusinessError);
    const QList<FieldSetting> got = LoadFieldSettings(db(), "张三", "frm_ckinfo");
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[2].title, "备注");
}

TEST_F(FieldSettingsTest, AScreenIsRegisteredOnceWithItsDeclaredColumnsAsTemplate) {
    SeedFieldScreen(db(), "frm_ckinfo", "仓库资料", threeColumns());
    SeedFieldScreen(db(), "frm_bminfo", "部门资料", {{0, "mc", "部门", 10, true, 0}});
    // Opened again, with other columns: nothing is written twice or replaced.
    SeedFieldScreen(db(), "frm_ckinfo", "仓库", {{0, "X", "x", 1, true, 0}});
    // Screens come back in the order they were registered, not by name: frm_bminfo would sort
    // first. The first caption also stays, not the 仓库 of the second call.
    const QList<FieldScreen> screens = FieldScreens(db());
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(screens[0].screen, "frm_ckinfo");
    EXPECT_EQ(screens[0].caption, "仓库资料");
    EXPECT_EQ(screens[1].screen, "frm_bminfo");
    const QList<FieldSetting> tmpl = LoadFieldSettings(db(), FieldTemplateOperator(), "frm_ckinfo");
    ASSERT_EQ(tmpl.size(), 3);
    EXPECT_EQ(tmpl[1].title, "仓库名称");
    EXPECT_FALSE(tmpl[2].visible);

    // Template rows the administrator changed stay as he left them; a lost SYS_BDINFO row comes back.
    db().exec("DELETE FROM SYS_BDINFO");
    // No operator is named in the condition, but at this point only template rows exist, so this
    // changes the one CK_MC title.
    db().exec("UPDATE JC_FIELDSMC SET BCH = '名称' WHERE BEN = 'CK_MC'");
    SeedFieldScreen(db(), "frm_ckinfo", "仓库资料", threeColumns());
    // Only the screen seeded again is back; frm_bminfo stays unregistered, although its template
    // rows were not deleted.
    EXPECT_EQ(FieldScreens(db()).size(), 1);
    EXPECT_EQ(LoadFieldSettings(db(), FieldTemplateOperator(), "frm_ckinfo")[1].title, "名称");
}

TEST_F(FieldSettingsTest, OperatorsGetACopyOfTheTemplateOnceAndAgainOnRefetch) {
    SeedFieldScreen(db(), "frm_ckinfo", "仓库资料", threeColumns());
    const QString op = QStringLiteral("O'Neil");
    // The result tells whether rows were copied: true the first time, false once the operator has
    // rows, and false for the template operator himself.
    EXPECT_TRUE(CopyFieldTemplate(db(), op, "frm_ckinfo"));
    EXPECT_FALSE(CopyFieldTemplate(db(), op, "frm_ckinfo")) << "he has rows now";
    EXPECT_FALSE(CopyFieldTemplate(db(), FieldTemplateOperator(), "frm_ckinfo"));
    QList<FieldSetting> mine = LoadFieldSettings(db(), op, "frm_ckinfo");
    ASSERT_EQ(mine.size(), 3);
    EXPECT_EQ(mine[2].field, "CK_BZ");
    EXPECT_EQ(mine[2].position, 2);

    mine[0].visible = false;
    UpdateFieldSettings(db(), mine);
    StoreFieldSettings(db(), "李四", "frm_ckinfo", {{0, "ID", "号", 10, false, 0}});
    // Throws away his own change, the hidden first column, and brings back the template's visible
    // one.
    RefetchFieldSettings(db(), op, "frm_ckinfo");
    mine = LoadFieldSettings(db(), op, "frm_ckinfo");
    ASSERT_EQ(mine.size(), 3);
    EXPECT_TRUE(mine[0].visible);
    EXPECT_EQ(LoadFieldSettings(db(), "李四", "frm_ckinfo").size(), 1) << "other operators keep theirs";
    // Refetching for the template operator must leave the three rows in place; clearing them first
    // would destroy the source of the copy.
    RefetchFieldSettings(db(), FieldTemplateOperator(), "frm_ckinfo");
    EXPECT_EQ(LoadFieldSettings(db(), FieldTemplateOperator(), "frm_ckinfo").size(), 3);
}

} // namespace
