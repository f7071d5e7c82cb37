// Parameter settings: load, the one-transaction save, and what it refuses.
#include "app/paramsettings.h"
#include "dbfixture.h"
#include "platform/errors.h"
#include <QStringList>

using namespace qmx;

namespace {

// Loads the SYS_XTCS parameters, saves edited ones as a ParamSettingsChange and compares table
// snapshots taken before and after. The tax rate (ID 21) and the costing method (ID 8) are text in
// defvalue, while the switches use value1. A save takes effect as a whole or not at all, whether
// it is refused by a check or fails in the database. The running session sees saved values only
// after reloadLinks().
class ParamSettingsTest : public test::DbTest {
protected:
    // Every stored column of every parameter row, to compare before and after.
    QStringList snapshot() {
        QStringList rows;
        // The fixed order lets two snapshots be compared by index, and ID comes first because the
        // save test cuts it back out of the joined text. The loop bound of 6 below must match the
        // number of columns selected here.
        QSqlQuery q = db().query("SELECT ID, NAME1, SM1, value1, defvalue, zt FROM SYS_XTCS ORDER BY ID");
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < 6; ++i) cols << q.value(i).toString();
            rows << cols.join('|');
        }
        return rows;
    }
    QString defvalue(int id) { return value("SELECT defvalue FROM SYS_XTCS WHERE ID = ?", {id}).toString(); }
    int flag(int id) { return value("SELECT value1 FROM SYS_XTCS WHERE ID = ?", {id}).toInt(); }

    // The loaded settings with every switch turned over.
    ParamSettingsChange flippedChange(const QString& rate, const QString& method) {
        // Starting from the loaded settings gives the change exactly the listed switches, so a
        // test can add a bad one on purpose. Only the copy is flipped; nothing is written here.
        ParamSettings s = LoadParamSettings(db());
        ParamSettingsChange c{rate, method, s.switches};
        for (auto& sw : c.switches) sw.value1 = !sw.value1;
        return c;
    }
};

TEST_F(ParamSettingsTest, LoadsValuedParametersAndListedSwitchesOnly) {
    // zt decides whether a switch is listed, not value1: ID 5 is on but hidden and must be absent
    // below, while ID 17 becomes listed.
    db().exec("UPDATE SYS_XTCS SET zt = 0, value1 = 1 WHERE ID = 5");
    db().exec("UPDATE SYS_XTCS SET zt = 1, SM1 = '保留' WHERE ID = 17");
    ParamSettings s = LoadParamSettings(db());
    EXPECT_EQ(s.costMethod, "移动加权平均法");
    EXPECT_EQ(s.costMethodIndex(), 1);
    EXPECT_EQ(s.taxRate, "13");

    QList<int> ids;
    for (const auto& sw : s.switches) ids << sw.ID;
    EXPECT_EQ(ids, (QList<int>{2, 4, 6, 7, 10, 11, 12, 13, 14, 16, 17}));
    // The result of find_if is dereferenced unchecked, so ask only for IDs in the list above.
    const auto at = [&](int id) { return *std::find_if(s.switches.begin(), s.switches.end(), [&](auto& w) { return w.ID == id; }); };
    EXPECT_TRUE(at(4).value1);
    EXPECT_EQ(at(4).SM1, "采购入库取该供应商最近一次进货价");
    EXPECT_FALSE(at(2).value1);
    EXPECT_EQ(at(17).SM1, "保留");
}

TEST_F(ParamSettingsTest, SaveWritesEveryValueAndLeavesHiddenRows) {
    db().exec("UPDATE SYS_XTCS SET value1 = 1, defvalue = 'x' WHERE ID = 15"); // hidden row, zt = 0
    const QStringList before = snapshot();
    // The blanks around the rate are dropped and it is stored with two decimals, as 6.50.
    ParamSettingsChange c = flippedChange(" 6.5 ", "最近一次采购价");
    SaveParamSettings(db(), c);

    EXPECT_EQ(defvalue(21), "6.50");
    EXPECT_EQ(defvalue(8), "最近一次采购价");
    QSet<int> touched{8, 21};
    for (const auto& sw : c.switches) {
        EXPECT_EQ(flag(sw.ID), sw.value1 ? 1 : 0) << sw.ID;
        touched.insert(sw.ID);
    }
    // Rows not on the window are exactly as they were.
    const QStringList after = snapshot();
    // Stops the test on a mismatch, because the loop reads both lists with the same index.
    ASSERT_EQ(before.size(), after.size());
    for (int i = 0; i < before.size(); ++i) {
        if (!touched.contains(before[i].section('|', 0, 0).toInt())) {
            EXPECT_EQ(after[i], before[i]);
        }
    }

    // The running session keeps the values it started with; the next start reads the new ones.
    EXPECT_EQ(g_link().DefaultTaxRate, Decimal(13));
    EXPECT_EQ(g_link().CostMethod, "移动加权平均法");
    reloadLinks();
    EXPECT_EQ(g_link().DefaultTaxRate, *Decimal::parse("6.5"));
    EXPECT_EQ(g_link().CostMethod, "最近一次采购价");
    EXPECT_EQ(g_link().AutoSearch, true); // ID 2 was off
}

TEST_F(ParamSettingsTest, FailureDuringSaveLeavesEveryRowUnchanged) {
    // ID 12 comes after the tax rate, the costing method and several switches have been written.
    if (isPostgres()) {
        // PostgreSQL needs a separate function for the trigger, while SQLite takes the body
        // inline. Both raise the same text, so one message check serves both.
        db().exec("CREATE FUNCTION xtcs_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$ BEGIN RAISE EXCEPTION 'update refused'; END $$");
        db().exec("CREATE TRIGGER xtcs_refuse BEFORE UPDATE ON SYS_XTCS FOR EACH ROW "
                  "WHEN (NEW.ID = 12) EXECUTE FUNCTION xtcs_refuse()");
    } else {
        // ABORT undoes only the failing statement and leaves the transaction open in SQLite, so
        // the earlier updates disappear only if the save itself rolls back.
        db().exec("CREATE TRIGGER xtcs_refuse BEFORE UPDATE ON SYS_XTCS WHEN NEW.ID = 12 "
                  "BEGIN SELECT RAISE(ABORT, 'update refused'); END");
    }
    const QStringList before = snapshot();
    try {
        SaveParamSettings(db(), flippedChange("9", "设定成本"));
        FAIL() << "save should fail";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("update refused")) << e.message().toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    // A transaction left open would take in whatever this connection runs next.
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ParamSettingsTest, RefusesBeforeWritingAnything) {
    struct Case {
        const char* name;
        const char* rate;
        const char* method;
        int extraSwitch; // 0: none
        const char* setup;
        const char* message;
    };
    const Case cases[] = {
        {"empty rate", "", "设定成本", 0, nullptr, "错误:默认税率必须是数字"},
        {"text rate", "abc", "设定成本", 0, nullptr, "错误:默认税率必须是数字"},
        {"two points", "1.2.3", "设定成本", 0, nullptr, "错误:默认税率必须是数字"},
        {"negative", "-1", "设定成本", 0, nullptr, "错误:默认税率必须在0到100之间"},
        {"above 100", "100.01", "设定成本", 0, nullptr, "错误:默认税率必须在0到100之间"},
        {"unknown method", "13", "先进先出", 0, nullptr, "错误:成本核算方法无效：先进先出"},
        {"hidden switch", "13", "设定成本", 15, nullptr, "错误:系统参数 15 不在参数设置列表中"},
        {"missing switch", "13", "设定成本", 99, nullptr, "错误:系统参数 99 不在参数设置列表中"},
        {"missing rate row", "13", "设定成本", 0, "DELETE FROM SYS_XTCS WHERE ID = 21", "错误:系统参数 21 不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setup is not undone between cases. The one that deletes the tax rate row therefore
        // has to stay last, and the snapshot is taken after it so that the deletion does not count
        // as a change.
        if (c.setup) db().exec(c.setup);
        const QStringList before = snapshot();
        ParamSettingsChange change = flippedChange(QString::fromUtf8(c.rate), QString::fromUtf8(c.method));
        // Goes behind the valid switches, so a bad entry at the very end must still keep all the
        // others from being saved. ID 15 is hidden and ID 99 has no row, yet both get the same
        // kind of message.
        if (c.extraSwitch) change.switches.push_back({c.extraSwitch, QString(), true});
        try {
            SaveParamSettings(db(), change);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(ParamSettingsTest, TaxRateIsStoredWithTwoDecimals) {
    // 7.125 lies exactly between two values and must become 7.13; rounding half to even would give
    // 7.12. Both ends of the range, 0 and 100, are accepted, and so is a leading plus sign.
    const std::pair<const char*, const char*> cases[] = {{"0", "0.00"}, {"100", "100.00"}, {"7.125", "7.13"}, {"+17", "17.00"}};
    for (const auto& [typed, stored] : cases) {
        // An empty switch list is valid: the rate and the method are saved without any switch.
        SaveParamSettings(db(), ParamSettingsChange{typed, "设定成本", {}});
        EXPECT_EQ(defvalue(21), stored) << typed;
    }
}

TEST_F(ParamSettingsTest, UnknownCostingMethodLoadsAsNoneAndSavesTheDefault) {
    db().exec("UPDATE SYS_XTCS SET defvalue = ? WHERE ID = 8", {"先进先出"});
    ParamSettings s = LoadParamSettings(db());
    EXPECT_EQ(s.costMethod, "先进先出");
    EXPECT_EQ(s.costMethodIndex(), -1);
    EXPECT_EQ(s.checkedCostMethod(), "设定成本");
    // Passing s.costMethod unchanged would be refused as an invalid method, so the checked value
    // is what makes these settings savable again.
    SaveParamSettings(db(), ParamSettingsChange{s.taxRate, s.checkedCostMethod(), s.switches});
    EXPECT_EQ(defvalue(8), "设定成本");
}

} // namespace
