// Login, stored passwords, operator saving and deleting, password change.
#include "app/login.h"
#include "app/password.h"
#include "platform/transaction.h"
#include "records/saverecord.h"
#include "operators_support.h"

using namespace qmx;
using namespace qmx::test;

namespace {

class LoginTest : public OperatorTest {
protected:
    QString storedPassword(int id) { return value("SELECT kh_ps FROM kh_yhyinfo WHERE autoid = ?", {id}).toString(); }
    void setPassword(int id, const QString& pw) {
        Transaction tx(db());
        Tkh_yhyinfo r(db());
        r.Load(id);
        r.SetPassword(pw);
        r.Save();
        tx.commit();
    }
};

TEST_F(LoginTest, NameListOrderAndPreselection) {
    EXPECT_EQ(LoginNames(db()).names, QStringList{"管理员"});
    EXPECT_EQ(LoginNames(db()).preselected, -1);

    addOperator(db(), "05", "戊");
    addOperator(db(), "02", "乙");
    test::newOperator(db(), "01", "经理", [](Tkh_yhyinfo& r) { r.kh_isgly = true; });
    // may not log in
    test::newOperator(db(), "03", "丙", [](Tkh_yhyinfo& r) { r.kh_isczy = false; });

    const LoginList list = LoginNames(db());
    EXPECT_EQ(list.names, (QStringList{"乙", "戊", "管理员", "经理"}));
    EXPECT_EQ(list.preselected, 1);
}

TEST_F(LoginTest, RefusalsAndSuccess) {
    const int id = addOperator(db(), "01", "张三", {"spzlck"});
    setPassword(id, "secret");
    // no password, but may not log in
    test::newOperator(db(), "02", "李四", [](Tkh_yhyinfo& r) { r.kh_isczy = false; });

    struct Case { const char* name; const char* password; const char* message; const char* caption; };
    const Case refused[] = {
        {"王五", "secret", "输入的用户名不存在,请重新输入", ""},
        {"李四", "", "输入的用户名不存在,请重新输入", ""},
        {"张三", "wrong", "密码不正确，请重新录入!!!", "提示"},
        {"张三", "", "密码不正确，请重新录入!!!", "提示"},
        {"张 三", "secret", "输入的用户名不存在,请重新输入", ""},
    };
    for (const Case& c : refused) {
        LoginResult r = Login(db(), QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_FALSE(r.ok()) << c.name << " " << c.password;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.name << " " << c.password;
        EXPECT_EQ(r.caption, QString::fromUtf8(c.caption)) << c.name << " " << c.password;
    }

    LoginResult ok = Login(db(), "张三", "secret");
    ASSERT_TRUE(ok.ok());
    EXPECT_TRUE(ok.message.isEmpty());
    EXPECT_EQ(ok.czy->key(), id);
    EXPECT_EQ(ok.czy->level(Level::Goods), 1); // rights come with the login
    setGCzy(std::move(ok.czy));
    EXPECT_EQ(g_czy().kh_xm.get(), "张三");
}

TEST_F(LoginTest, AdministratorAndNewOperatorWithoutPassword) {
    EXPECT_TRUE(storedPassword(adminKey()).isEmpty());
    LoginResult admin = Login(db(), "管理员", "");
    ASSERT_TRUE(admin.ok());
    EXPECT_TRUE(admin.czy->isAdmin());
    EXPECT_FALSE(Login(db(), "管理员", "x").ok());

    test::newOperator(db(), "01", "新人");
    EXPECT_TRUE(Login(db(), "新人", "").ok());
}

// The login and the makers of documents find an operator by name, so a name another operator
// has is refused for a new operator, an edited one and a rename in the password window; the
// refusal comes after the write and leaves every row as it was.
TEST_F(LoginTest, DuplicateNameRefused) {
    const int a = addOperator(db(), "01", "张三");
    // may not log in, still owns his name
    newOperator(db(), "02", "李四", [](Tkh_yhyinfo& r) { r.kh_isczy = false; });
    const int rows = count("kh_yhyinfo");
    const QString refused = "错误:姓名重复故不能保存!!!";
    const auto refusal = [](auto&& f) {
        try {
            f();
        } catch (const BusinessError& e) {
            return e.message();
        }
        return QString();
    };

    for (const char* name : {"张三", "李四", "管理员"})
        EXPECT_EQ(refusal([&] { newOperator(db(), "03", QString::fromUtf8(name)); }), refused) << name;
    EXPECT_EQ(count("kh_yhyinfo"), rows);

    const auto editOperator = [&](const QString& name, const QString& phone) {
        Tkh_yhyinfo edit(db());
        edit.Load(a);
        edit.kh_xm = name;
        if (!phone.isNull()) edit.kh_lxdw = phone;
        saveRecord(db(), edit);
    };
    EXPECT_EQ(refusal([&] { editOperator("李四", "555"); }), refused);
    EXPECT_EQ(value("SELECT kh_xm || '/' || coalesce(kh_lxdw, '') FROM kh_yhyinfo WHERE autoid = ?", {a}).toString(),
              "张三/");

    // The password window renames the operator himself.
    auto op = loadOperator(a);
    EXPECT_EQ(refusal([&] { ChangePassword(db(), *op, "管理员", "", "pw", "pw"); }), refused);
    EXPECT_EQ(op->kh_xm.get(), "张三");
    EXPECT_FALSE(op->hasPassword());
    EXPECT_TRUE(storedPassword(a).isEmpty());
    EXPECT_EQ(LoginNames(db()).names, (QStringList{"张三", "管理员"}));

    // His own name, or a free one, saves.
    EXPECT_EQ(ChangePassword(db(), *op, "张三", "", "pw", "pw"), QString());
    EXPECT_EQ(refusal([&] { editOperator("王五", QString()); }), QString());
    EXPECT_EQ(value("SELECT kh_xm FROM kh_yhyinfo WHERE autoid = ?", {a}).toString(), "王五");
    EXPECT_TRUE(Login(db(), "王五", "pw").ok());
}

// Two operators of one name left in older data: the login refuses rather than guess between
// them, whatever the password.
TEST_F(LoginTest, NameSharedByTwoOperatorsIsRefused) {
    const int a = addOperator(db(), "01", "同名");
    setPassword(a, "aaa");
    db().exec("DROP INDEX ix_kh_yhyinfo_kh_xm"); // a database from before names were unique
    db().exec("INSERT INTO kh_yhyinfo (kh_no, kh_xm, kh_ps, kh_isczy, kh_isgly) VALUES ('02', '同名', '', 1, 0)");
    for (const char* pw : {"aaa", "", "bbb"}) {
        LoginResult r = Login(db(), "同名", QString::fromUtf8(pw));
        EXPECT_FALSE(r.ok()) << pw;
        EXPECT_EQ(r.message, "用户名有重复,请管理员更正后再登录") << pw;
        EXPECT_EQ(r.caption, "提示") << pw;
    }
    // Once only one of them may log in, the name leads to him.
    db().exec("UPDATE kh_yhyinfo SET kh_isczy = 0 WHERE kh_no = '02'");
    LoginResult r = Login(db(), "同名", "aaa");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.czy->key(), a);
}

TEST_F(LoginTest, PasswordIsStoredAsSaltedHash) {
    const int a = addOperator(db(), "01", "甲");
    const int b = addOperator(db(), "02", "乙");
    setPassword(a, "Geheim-7");
    setPassword(b, "Geheim-7");
    const QString ha = storedPassword(a), hb = storedPassword(b);
    EXPECT_TRUE(ha.startsWith("$argon2id$")) << ha.toStdString();
    EXPECT_FALSE(ha.contains("Geheim"));
    EXPECT_NE(ha, hb); // salted
    EXPECT_TRUE(VerifyPassword(ha, "Geheim-7"));
    EXPECT_TRUE(VerifyPassword(ha, " Geheim-7 ")); // blanks around do not count
    EXPECT_FALSE(VerifyPassword(ha, "geheim-7"));
    EXPECT_FALSE(VerifyPassword(ha, ""));
    // A stored value that is not a hash never matches, not even itself.
    EXPECT_FALSE(VerifyPassword("plain", "plain"));
    EXPECT_TRUE(Login(db(), "甲", "Geheim-7").ok());

    // Clearing the password brings back the empty login.
    setPassword(a, "");
    EXPECT_TRUE(storedPassword(a).isEmpty());
    EXPECT_TRUE(Login(db(), "甲", "").ok());
}

TEST_F(LoginTest, DuplicateNumberRefused) {
    const int a = addOperator(db(), "01", "甲");
    const int rows = count("kh_yhyinfo");

    try {
        test::newOperator(db(), "00", "冒名");
        FAIL() << "saved a duplicate number";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "错误:编号重复故不能保存!!!");
    }
    EXPECT_EQ(count("kh_yhyinfo"), rows);

    // Editing keeps its own number; taking another's is refused and leaves the row as it was.
    test::editRow<Tkh_yhyinfo>(db(), a, [](Tkh_yhyinfo& r) { r.kh_lxdw = "123456"; });
    EXPECT_THROW(test::editRow<Tkh_yhyinfo>(db(), a, [](Tkh_yhyinfo& r) { r.kh_no = "00"; }), BusinessError);
    EXPECT_EQ(value("SELECT kh_no FROM kh_yhyinfo WHERE autoid = ?", {a}).toString(), "01");
    EXPECT_EQ(value("SELECT kh_lxdw FROM kh_yhyinfo WHERE autoid = ?", {a}).toString(), "123456");

    // Too long for the column: refused alike on both databases.
    EXPECT_THROW(test::newOperator(db(), "123", "长"), BusinessError);
}

// A blank number or name would list a blank operator at the login: both refused, new or edited.
TEST_F(LoginTest, BlankNumberOrNameRefused) {
    const int a = addOperator(db(), "01", "甲");
    const int rows = count("kh_yhyinfo");
    const struct {
        const char* no;
        const char* name;
        QString message;
    } cases[] = {
        {"", "乙", Tkh_yhyinfo::emptyNumberText()},
        {" ", "乙", Tkh_yhyinfo::emptyNumberText()},
        {"02", "", Tkh_yhyinfo::emptyNameText()},
        {"02", "  ", Tkh_yhyinfo::emptyNameText()},
        {"", "", Tkh_yhyinfo::emptyNumberText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.no) + "|" + c.name);
        EXPECT_EQ(refusal([&] { test::newOperator(db(), c.no, c.name); }), err(c.message));
        EXPECT_EQ(refusal([&] { test::editRow<Tkh_yhyinfo>(db(), a, [&](Tkh_yhyinfo& r) {
                      r.kh_no = c.no;
                      r.kh_xm = c.name;
                  }); }),
                  err(c.message));
    }
    EXPECT_EQ(count("kh_yhyinfo"), rows);
    EXPECT_EQ(value("SELECT kh_no || kh_xm FROM kh_yhyinfo WHERE autoid = ?", {a}).toString(), "01甲");
}

TEST_F(LoginTest, SavingAnEntryKeepsThePassword) {
    const int a = addOperator(db(), "01", "甲");
    setPassword(a, "pw");
    test::editRow<Tkh_yhyinfo>(db(), a, [](Tkh_yhyinfo& r) {
        r.kh_xm = "甲二";
        r.kh_jbxx = true;
    });
    EXPECT_TRUE(Login(db(), "甲二", "pw").ok());
    EXPECT_EQ(value("SELECT kh_jbxx FROM kh_yhyinfo WHERE autoid = ?", {a}).toInt(), 1);
}

TEST_F(LoginTest, DeleteOperator) {
    const int a = addOperator(db(), "01", "甲", {"spzlck"});
    db().exec("INSERT INTO SYS_JBXXSQ (ID, RYID, LX, KZBH, KZMC, kzmm, kzid) VALUES (1, ?, '仓库', '01', 'x', '01', 1)", {a});
    DeleteOperator(db(), a);
    EXPECT_EQ(value("SELECT count(*) FROM kh_yhyinfo WHERE autoid = ?", {a}).toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid = ?", {a}).toInt(), 0);
    EXPECT_EQ(count("SYS_JBXXSQ"), 0);

    try {
        DeleteOperator(db(), adminKey());
        FAIL() << "deleted the administrator";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "错误:管理员不能删除");
    }
    EXPECT_EQ(value("SELECT count(*) FROM kh_yhyinfo WHERE kh_no = '00'").toInt(), 1);
    EXPECT_GT(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid = ?", {adminKey()}).toInt(), 0);
}

TEST_F(LoginTest, ChangePassword) {
    const int id = addOperator(db(), "01", "甲");
    auto op = loadOperator(id);

    struct Case { const char* old; const char* pw; const char* confirm; const char* refusal; };
    const Case refused[] = {
        {"x", "new", "new", "原密码输入有误"},
        {"", "new", "new2", "现密码与确认密码不一致!!!"},
        {"", "new", "new ", "现密码与确认密码不一致!!!"}, // compared as typed
    };
    for (const Case& c : refused)
        EXPECT_EQ(ChangePassword(db(), *op, "甲", c.old, c.pw, c.confirm), QString::fromUtf8(c.refusal)) << c.refusal;
    EXPECT_TRUE(storedPassword(id).isEmpty());

    EXPECT_EQ(ChangePassword(db(), *op, "甲乙", "  ", "n3w", "n3w"), QString());
    EXPECT_TRUE(storedPassword(id).startsWith("$argon2id$"));
    EXPECT_FALSE(Login(db(), "甲", "n3w").ok()); // renamed
    EXPECT_TRUE(Login(db(), "甲乙", "n3w").ok());
    EXPECT_FALSE(Login(db(), "甲乙", "").ok());

    op->Reload(Tkh_yhyinfo::ReloadMode::FromDatabase);
    EXPECT_EQ(ChangePassword(db(), *op, "甲乙", "old", "x", "x"), "原密码输入有误");
    EXPECT_EQ(ChangePassword(db(), *op, "甲乙", " n3w ", "", ""), QString()); // back to no password
    EXPECT_TRUE(Login(db(), "甲乙", "").ok());
}

TEST_F(LoginTest, FailedPasswordSaveRollsBackAndRestoresTheRecord) {
    const int id = addOperator(db(), "01", "甲");
    auto op = loadOperator(id);
    // A name too long for the column makes the save fail after the password was set.
    EXPECT_THROW(ChangePassword(db(), *op, "一二三四五六七八九十十一", "", "pw", "pw"), BusinessError);
    EXPECT_TRUE(storedPassword(id).isEmpty());
    EXPECT_EQ(op->kh_xm.get(), "甲");
    EXPECT_FALSE(op->hasPassword());
}

TEST_F(LoginTest, ReloadOfAnUnfoundRecordMakesItNew) {
    Tkh_yhyinfo r(db());
    r.Load(9999);
    ASSERT_FALSE(r.found());
    r.kh_no = "00";
    r.kh_xm = "x";
    r.Reload(Tkh_yhyinfo::ReloadMode::MarkNewIfMissing);
    EXPECT_EQ(r.state(), Tbase::New);
    EXPECT_EQ(r.kh_xm.get(), "x");
    Transaction tx(db());
    // As a new record it is checked against every number, "00" included.
    EXPECT_THROW(r.Save(), BusinessError);
}

// Another workstation deleted the logged-in operator: his password change is refused and
// brings no row back.
TEST_F(LoginTest, PasswordChangeOfADeletedOperatorIsRefused) {
    const int id = addOperator(db(), "01", "甲");
    auto op = loadOperator(id);
    openSecond()->exec("DELETE FROM kh_yhyinfo WHERE autoid = ?", {id});
    try {
        ChangePassword(db(), *op, "甲", "", "pw", "pw");
        FAIL() << "saved a deleted operator";
    } catch (const BusinessError& e) {
        EXPECT_EQ(e.message(), "错误:此记录已经不存在");
    }
    EXPECT_EQ(value("SELECT count(*) FROM kh_yhyinfo WHERE autoid = ?", {id}).toInt(), 0);
}

TEST_F(LoginTest, OperatorListInKeyOrderWithoutPasswords) {
    const int b = addOperator(db(), "02", "乙");
    setPassword(b, "pw");
    const ListQuery q = OperatorListQuery();
    QSqlQuery r = db().query(q.sql, q.params);
    EXPECT_EQ(r.record().indexOf("kh_ps"), -1);
    QStringList rows;
    while (r.next()) rows << r.value("kh_no").toString() + r.value("kh_xm").toString() + r.value("kh_isczy").toString();
    EXPECT_EQ(rows, (QStringList{"00管理员1", "02乙1"}));
}

} // namespace
