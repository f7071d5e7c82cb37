// Schema creation and upgrade on an empty database.
#include "dbfixture.h"
#include "platform/errors.h"
#include "platform/migrations.h"
#include <QSet>

using namespace qmx;

namespace {

// Builds the schema in an empty database and checks what is left behind. The two fixtures differ
// in migrated(): EmptyDbTest answers true and reads rows the set-up has already put in, while
// MigrationTest answers false and calls migrate() itself, so it can watch the version go from 0 to
// the latest. Table names and a column total, read from the catalog of the backend in use, serve
// as a fingerprint of the schema that a second run must not change.
class EmptyDbTest : public test::DbTest {
protected:
    bool migrated() const override { return true; }
};

class MigrationTest : public test::DbTest {
protected:
    bool migrated() const override { return false; }

    // Names are lowered so that they match the lower-case expected list whatever case the catalog
    // keeps. A set makes the comparison independent of the order of the rows.
    QSet<QString> tables() {
        QSet<QString> out;
        QSqlQuery q = isPostgres()
            ? db().query("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()")
            : db().query("SELECT name FROM sqlite_master WHERE type = 'table'");
        while (q.next()) out.insert(q.value(0).toString().toLower());
        return out;
    }
    int columnCount() {
        return isPostgres()
            ? value("SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema()").toInt()
            : value("SELECT sum((SELECT count(*) FROM pragma_table_info(m.name))) FROM sqlite_master m WHERE m.type = 'table'").toInt();
    }
};

} // namespace

TEST_F(MigrationTest, CreatesEveryTableOnceAndRefusesANewerDatabase) {
    EXPECT_EQ(currentSchemaVersion(db()), 0);
    EXPECT_GE(migrate(db()), 1);
    EXPECT_EQ(currentSchemaVersion(db()), latestSchemaVersion());

    const QSet<QString> have = tables();
    // The tables of every record of the system and the tables the screens and set-up use.
    const char* expected[] = {
        "jc_wpinfo", "jc_wpzc", "jc_ckinfo", "jc_dwinfo", "jc_bminfo", "jc_bb", "jc_qtcrlx", "jc_qtlx",
        "jc_zkinfo", "dbjl", "dbjlsub", "jc_xnkcs", "jc_kcsx", "ck_pdda", "jz_rjz", "xs_dd", "xs_ddsub",
        "jc_khwpzl", "jc_dwwp", "jc_gkjgb", "jc_jezkl", "jc_yczkl", "jc_ycxx", "cg_cgjlm", "cg_cgjl",
        "cg_cgjlmxb", "bom_cgjlb", "zw_zwjl", "zw_zwjlf", "zw_zkjl", "cw_jcjl", "cw_jcjl1", "sfd", "sfdsub",
        "ql_txzz", "kp", "kpsub", "bom", "cbom", "xsddbom", "jc_mrpbb", "mrp_cgfpb", "sc_sczld",
        "sc_sczldsub", "sc_yelld", "sc_yelldsub", "sc_wgrkd", "sc_wgrkdsub", "cb_cbinfo", "kh_yhyinfo",
        "sys_jbxxsq", "sys_xtcs", "jc_fieldsmc", "xt_tablefields", "jc_cp", "jc_cpsub", "xt_js", "sys_qxb",
        "sys_czyqxb", "his_file", "schema_version",
    };
    for (const char* t : expected) EXPECT_TRUE(have.contains(t)) << t;

    // Applying again changes nothing.
    const int columns = columnCount();
    // The result is at least 1 on the first run and 0 here, where nothing is pending.
    EXPECT_EQ(migrate(db()), 0);
    EXPECT_EQ(tables(), have);
    // A column added to an existing table would leave the set of names equal, so the total is
    // compared too.
    EXPECT_EQ(columnCount(), columns);
    // One row per available migration: the second run must not record any of them again.
    EXPECT_EQ(count("schema_version"), int(availableMigrations().size()));

    // 9999 has to stay above latestSchemaVersion(), or this row no longer stands for a newer
    // database.
    db().exec("INSERT INTO schema_version (version, name) VALUES (9999, 'future')");
    try {
        migrate(db());
        FAIL() << "a newer database was accepted";
    } catch (const ConfigError& e) {
        EXPECT_TRUE(e.message().contains("9999")) << e.message().toStdString();
    }
}

TEST_F(EmptyDbTest, SeedRowsOfTheSetUp) {
    EXPECT_EQ(value("SELECT kh_xm FROM kh_yhyinfo WHERE kh_no = '00'").toString(), "管理员");
    EXPECT_EQ(value("SELECT kh_isczy FROM kh_yhyinfo WHERE kh_no = '00'").toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM JC_BB WHERE BBFH = 'RMB'").toInt(), 1);
    EXPECT_EQ(value("SELECT js_zy FROM xt_js WHERE js_tb = 'xsdd'").toString(), "XSDD");
    EXPECT_EQ(value("SELECT defvalue FROM SYS_XTCS WHERE ID = 8").toString(), "移动加权平均法");
    EXPECT_EQ(value("SELECT defvalue FROM SYS_XTCS WHERE ID = 21").toString(), "13");
    EXPECT_GT(count("sys_qxb"), 50);
    // Every series a document draws from has its row.
    for (const char* k : {"xsdd", "cgdd", "ck_rkd", "ck_cgthd", "ck_xsd", "ck_xsthd", "ck_qtrkd", "ck_qtckd", "psd",
                          "pyd", "ck_kccs", "ck_pjd", "skd", "fkd", "tx", "kp", "jhd", "sczld", "sclld", "sczzd"})
        EXPECT_EQ(value("SELECT count(*) FROM xt_js WHERE js_tb = ?", {QString(k)}).toInt(), 1) << k;
}
