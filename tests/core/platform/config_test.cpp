// Database location from the command line and the ini file; INI reading and writing; statement splitting.
#include "platform/dbconfig.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/tdm.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qmx;

TEST(DbConfig, Arguments) {
    DbConfig pg = DbConfig::fromArgument("postgresql://db.lan:6543/books?user=clerk", "/opt/qmx");
    EXPECT_TRUE(pg.isPostgres());
    EXPECT_EQ(pg.host, "db.lan");
    EXPECT_EQ(pg.port, 6543);
    EXPECT_EQ(pg.name, "books");
    EXPECT_EQ(pg.user, "clerk");

    // A relative file is resolved against the directory in the second argument; the absolute path
    // below ignores it.
    DbConfig rel = DbConfig::fromArgument("data/x.db", "/opt/qmx");
    EXPECT_FALSE(rel.isPostgres());
    EXPECT_EQ(rel.file, "/opt/qmx/data/x.db");
    EXPECT_EQ(DbConfig::fromArgument("/var/a.db", "/opt/qmx").file, "/var/a.db");

    // A password on the command line would end up in shell history and process lists.
    EXPECT_THROW(DbConfig::fromArgument("postgresql://u:secret@h/db", "/"), ConfigError);
    // The password may also stand in the query part of the address, so that form is refused like
    // the user:password one.
    EXPECT_THROW(DbConfig::fromArgument("postgresql://h/db?user=u&password=secret", "/"), ConfigError);
}

TEST(DbConfig, IniDefaultsToSqliteBesideTheProgram) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("sysfile.ini");
    // The ini file does not exist yet, and its absence gives the SQLite default instead of an
    // error.
    DbConfig c = DbConfig::fromIni(ini, dir.path());
    EXPECT_FALSE(c.isPostgres());
    EXPECT_EQ(c.file, dir.filePath("qmx.db"));

    IniWrite("database", "driver", "postgres", ini);
    IniWrite("database", "host", "10.1.1.5", ini);
    IniWrite("database", "name", "erp", ini);
    IniWrite("database", "user", "qmx", ini);
    c = DbConfig::fromIni(ini, dir.path());
    EXPECT_TRUE(c.isPostgres());
    EXPECT_EQ(c.host, "10.1.1.5");
    // No port was written, so the usual PostgreSQL port is filled in.
    EXPECT_EQ(c.port, 5432);
    EXPECT_EQ(c.name, "erp");

    // An unknown driver name is an error and does not fall back to SQLite.
    IniWrite("database", "driver", "oracle", ini);
    EXPECT_THROW(DbConfig::fromIni(ini, dir.path()), ConfigError);
}

TEST(IniFile, MissingPiecesReadEmptyAndWritesKeepTheRest) {
    QTemporaryDir dir;
    // Neither the file nor its directory exists; reading gives empty text.
    const QString ini = dir.filePath("sub/none.ini");
    EXPECT_EQ(IniRead("system", "database", ini), "");

    const QString path = dir.filePath("sysfile.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; workstation settings\n[xsgl]\nxsdd_pri1=打印格式二\n\n[system]\ndatabase=erp\n");
    f.close();

    EXPECT_EQ(IniRead("xsgl", "xsdd_pri1", path), "打印格式二");
    // Section and key names are matched without regard to case.
    EXPECT_EQ(IniRead("XSGL", "XSDD_PRI1", path), "打印格式二");
    // The key differs from the stored one by a single letter, and "database" below exists only in
    // another section: neither may match.
    EXPECT_EQ(IniRead("xsgl", "xsd_pri1", path), "");
    EXPECT_EQ(IniRead("nosection", "database", path), "");

    // The three writes cover a new key in an existing section, a replaced value and a new section.
    IniWrite("xsgl", "xsdd_pri2", "前台打印机", path);
    IniWrite("system", "database", "erp2", path);
    IniWrite("update", "fname", "qmx", path);
    EXPECT_EQ(IniRead("xsgl", "xsdd_pri1", path), "打印格式二");
    EXPECT_EQ(IniRead("xsgl", "xsdd_pri2", path), "前台打印机");
    EXPECT_EQ(IniRead("system", "database", path), "erp2");
    EXPECT_EQ(IniRead("update", "fname", path), "qmx");
    EXPECT_EQ(IniKeys("xsgl", path), QStringList({"xsdd_pri1", "xsdd_pri2"}));

    IniEraseSection("xsgl", path);
    EXPECT_EQ(IniRead("xsgl", "xsdd_pri1", path), "");
    EXPECT_EQ(IniRead("system", "database", path), "erp2");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The comment on top of the file has survived the three writes and the erased section.
    EXPECT_TRUE(f.readAll().startsWith("; workstation settings\n"));
}

TEST(SqlScript, SplitsOnlyOnStatementBoundaries) {
    const QString script =
        "-- header; not a statement\n"
        "CREATE TABLE a (x VARCHAR(10));\n"
        "INSERT INTO a VALUES ('semi;colon'); /* block; comment */\n"
        "INSERT INTO a VALUES ('it''s');\n"
        "  \n";
    // Semicolons inside a line comment, a block comment and a literal do not split, and the
    // doubled quote does not end its literal. Comments, closing semicolons and the blank rest are
    // dropped, which leaves three statements.
    QStringList s = splitSqlStatements(script);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], "CREATE TABLE a (x VARCHAR(10))");
    EXPECT_EQ(s[1], "INSERT INTO a VALUES ('semi;colon')");
    EXPECT_EQ(s[2], "INSERT INTO a VALUES ('it''s')");
}

TEST(SqlScript, KeepsATriggerBodyWhole) {
    const QString script =
        "CREATE TRIGGER t AFTER UPDATE ON a BEGIN\n  DELETE FROM b WHERE x = old.x;\n  INSERT INTO b VALUES (new.x);\nEND;\n"
        "create trigger u after delete on a begin delete from b; end;\n"
        "INSERT INTO a VALUES ('end');";
    // Inside a trigger the semicolons between BEGIN and END belong to the body, in capitals or
    // lower case. The plain insert comes last to show that splitting resumes after a trigger, and
    // that 'end' in a literal is only text.
    QStringList s = splitSqlStatements(script);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], "CREATE TRIGGER t AFTER UPDATE ON a BEGIN\n  DELETE FROM b WHERE x = old.x;\n  INSERT INTO b VALUES (new.x);\nEND");
    EXPECT_EQ(s[1], "create trigger u after delete on a begin delete from b; end");
    EXPECT_EQ(s[2], "INSERT INTO a VALUES ('end')");
}
