// Small reference tables: record rules, their messages, the save flow the editors use (a row
// deleted meanwhile is refused) and the deletes and list statements of the screens.
#include "dbfixture.h"
#include "accounts/jc_zkinfo.h"
#include "platform/errors.h"
#include "platform/transaction.h"
#include "refrows.h"
#include <functional>

namespace qmx {
namespace {

using test::addCurrency;
using test::addDepartment;
using test::addReason;
using test::addValue;
using test::addWarehouse;
using test::editRow;

using test::dec;

// The message of the BusinessError the call raises; empty when it raises nothing.
template <typename F>
std::string refusal(F&& f) {
    // The BusinessError handler stands first, so a rule's message comes back bare and can be
    // compared as it is. Another Error comes back with a prefix, so the comparison fails and
    // prints the real cause. Exceptions of other types pass through to the test runner.
    try {
        f();
    } catch (const BusinessError& e) {
        return e.message().toStdString();
    } catch (const Error& e) {
        return "unexpected error: " + e.message().toStdString();
    }
    return {};
}

// The edit helpers take the full set of fields they write, so a test that changes one field passes
// the stored values of the others again. They throw whatever the save flow throws, which is why
// the refusal tests wrap them in refusal().
class RefDataTest : public test::DbTest {
protected:
    // Rows of a list statement, each as "col1|col2|...".
    QStringList rows(const ListQuery& q) {
        QStringList out;
        QSqlQuery r = db().query(q.sql, q.params);
        while (r.next()) {
            QStringList cells;
            // The column count comes from the result itself, so one helper serves list statements
            // of different width. A NULL cell turns into an empty string and looks the same as
            // empty text here.
            for (int i = 0; i < r.record().count(); ++i) cells << r.value(i).toString();
            out << cells.join('|');
        }
        return out;
    }
    QString text(const QString& sql, const QVariantList& params) { return value(sql, params).toString(); }

    // The editors' edits: the stored row read, changed and saved by the table's flow.
    void editWarehouse(int id, const QString& no, const QString& name, const QString& remark, bool counted) {
        editRow<TJC_CKINFO>(db(), id, [&](TJC_CKINFO& r) {
            r.CK_NO = no;
            r.CK_MC = name;
            r.CK_BZ = remark;
            r.ck_jsf = counted;
        });
    }
    // The symbol is written on each call. Pass the present one to change only name or rate,
    // because a new symbol is what triggers the in-use and base currency checks.
    void editCurrency(int id, const QString& symbol, const QString& name, const Decimal& rate) {
        editRow<TJC_BB>(db(), id, [&](TJC_BB& r) {
            r.BBFH = symbol;
            r.BBMC = name;
            r.hl = rate;
        });
    }
    void editDepartment(int id, const QString& no, const QString& name) {
        editRow<TJC_BMINFO>(db(), id, [&](TJC_BMINFO& r) {
            r.bh = no;
            r.mc = name;
        });
    }
    void editReason(int id, const QString& name) {
        editRow<TJC_QTCRLX>(db(), id, [&](TJC_QTCRLX& r) { r.crlx = name; });
    }
    // Values need saveValue as the save step, since a value of kind "收付账户" also has to carry its
    // new text into JC_ZKINFO. The other helpers use the default step of editRow.
    void editValue(int id, const QString& v) {
        editRow<TJC_QTLX>(db(), id, [&](TJC_QTLX& r) { r.SVALUE = v; }, saveValue);
    }
};

TEST_F(RefDataTest, WarehouseAddedEditedRefusedAsDuplicateAndDeleted) {
    const int a = addWarehouse(db(), "01", "总仓", "一楼", true);
    EXPECT_EQ(a, 1);
    // The row keeps its own number "01", so the duplicate check must not take the row itself for a
    // second user of that number.
    editWarehouse(a, "01", "主仓", "二楼", false);
    {
        TJC_CKINFO w(db());
        w.Load(a);
        ASSERT_TRUE(w.found());
        EXPECT_EQ(w.CK_MC.get(), "主仓");
        EXPECT_EQ(w.CK_BZ.get(), "二楼");
        EXPECT_FALSE(w.ck_jsf.get());
    }

    // A second warehouse with the same number is written, counted twice and rolled back.
    EXPECT_EQ(refusal([&] { addWarehouse(db(), "01", "分仓", "", false); }), "错误:仓库编号有重复，故不能保存");
    // Still one row: the refused insert did not stay behind.
    EXPECT_EQ(count("JC_CKINFO"), 1);
    EXPECT_EQ(text("SELECT CK_MC FROM JC_CKINFO WHERE CK_NO = ?", {"01"}), "主仓");

    // Renumbering another warehouse onto a used number is refused too, and leaves it as it was.
    const int b = addWarehouse(db(), "02", "分仓", "", false);
    EXPECT_EQ(refusal([&] { editWarehouse(b, "01", "分仓改", "", false); }),
              "错误:仓库编号有重复，故不能保存");
    // Number and name are read as one string, so "02分仓" shows that neither the new number "01" nor
    // the new name "分仓改" was kept.
    EXPECT_EQ(text("SELECT CK_NO || CK_MC FROM JC_CKINFO WHERE ID = ?", {b}), "02分仓");

    ASSERT_TRUE(deleteWarehouse(db(), a));
    // The cells are id, number, name, empty remark, counted flag 0 and an empty last column. The
    // id is 2 although an insert was refused in between, so the rolled back row used up no id.
    EXPECT_EQ(rows(warehouseListQuery()), QStringList{"2|02|分仓||0|"});
    EXPECT_FALSE(deleteWarehouse(db(), a));  // already gone
    // Number "09" is free and the name is filled, so the refusal can only come from the missing
    // row. The count below shows that the save did not insert it again.
    EXPECT_EQ(refusal([&] { editWarehouse(a, "09", "x", "", false); }), "错误:此记录已经不存在");
    EXPECT_EQ(count("JC_CKINFO"), 1);
}

TEST_F(RefDataTest, WarehouseEditKeepsItsKindAndEmptyNameIsRefused) {
    const int a = addWarehouse(db(), "01", "总仓", "", false);
    // addWarehouse is given no kind, so the test sets one by SQL. The edit below does not touch
    // ck_lx either; the value survives only if the save keeps what the stored row held.
    db().exec("UPDATE JC_CKINFO SET ck_lx = ? WHERE ID = ?", {"门店", a});
    editWarehouse(a, "01", "总仓2", "", true);
    EXPECT_EQ(text("SELECT ck_lx FROM JC_CKINFO WHERE ID = ?", {a}), "门店");

    EXPECT_EQ(refusal([&] { addWarehouse(db(), "02", "", "", false); }), "错误:仓库名称不能为空");
    // The row keeps its own number here, which leaves the empty name as the only reason to refuse.
    EXPECT_EQ(refusal([&] { editWarehouse(a, "01", "", "", false); }), "错误:仓库名称不能为空");
    EXPECT_EQ(count("JC_CKINFO"), 1);
    EXPECT_EQ(text("SELECT CK_MC FROM JC_CKINFO WHERE ID = ?", {a}), "总仓2");
}

TEST_F(RefDataTest, TextWithQuotesIsStoredVerbatim) {
    // Pasted into a statement, the quote would end the literal and the rest would run as a delete
    // on the warehouses. Both rows being counted below shows that the text was handled as data.
    const QString evil = "O'Brien'); delete from JC_CKINFO;--";
    addWarehouse(db(), "01", "总仓", "", false);
    const int w = addWarehouse(db(), "02", evil, "it's", false);
    EXPECT_EQ(count("JC_CKINFO"), 2);
    TJC_CKINFO r(db());
    r.Load(w);
    EXPECT_EQ(r.CK_MC.get(), evil);
    EXPECT_EQ(r.CK_BZ.get(), "it's");

    const int d = addDepartment(db(), "D'1", evil);
    EXPECT_EQ(text("SELECT mc FROM JC_BMINFO WHERE ID = ?", {d}), evil);
    const int v = addValue(db(), "区域", evil);
    // The typed text contains a quote itself and is a middle part of the stored value, so this
    // covers the search parameter as well as the match inside a text.
    EXPECT_EQ(rows(valueSearchQuery(db().dialect(), "区域", "'); delete")),
              QStringList{QString("%1|区域|%2").arg(v).arg(evil)});
}

// Each reference row refuses deletion while a document uses it, and goes once it is free.
TEST_F(RefDataTest, DeleteRefusedWhileInUse) {
    // One pass creates the row, inserts a document that uses it, expects the delete to be refused
    // with the given message, removes the document and deletes again.
    struct Case {
        const char* what;
        std::function<int()> create;
        std::function<bool(int)> remove;
        const char* useSql;  // inserts the using row; ? is the reference
        std::function<QVariant(int)> reference;
        const char* message;
    };
    // Warehouses and departments are held in documents by id, currencies by their symbol. The
    // symbol is read from the stored row, so reference has to run before the row is deleted.
    auto byKey = [](int id) { return QVariant(id); };
    auto bySymbol = [this](int id) { return value("SELECT BBFH FROM JC_BB WHERE ID = ?", {id}); };
    // Warehouse and currency appear twice because stock documents and orders are checked
    // separately, each with a message of its own.
    const std::vector<Case> cases = {
        {"warehouse in stock document", [&] { return addWarehouse(db(), "01", "总仓", "", false); },
         [&](int id) { return deleteWarehouse(db(), id); }, "INSERT INTO dbjl (ID, ckid) VALUES (1, ?)", byKey,
         "错误:已经在单子中发生，做不能删除"},
        {"warehouse in order", [&] { return addWarehouse(db(), "01", "总仓", "", false); },
         [&](int id) { return deleteWarehouse(db(), id); }, "INSERT INTO XS_DD (ID, CKID) VALUES (1, ?)", byKey,
         "错误:已经在订单中发生了，故不能删除"},
        {"department in stock document", [&] { return addDepartment(db(), "01", "销售部"); },
         [&](int id) { return deleteDepartment(db(), id); }, "INSERT INTO dbjl (ID, bmid) VALUES (1, ?)", byKey,
         "错误:在出入库单中已经有发生了，故不能删除"},
        {"currency in order", [&] { return addCurrency(db(), "USD", "美元", dec("7.1")); },
         [&](int id) { return deleteCurrency(db(), id); }, "INSERT INTO XS_DD (ID, bbfh) VALUES (1, ?)", bySymbol,
         "错误:此币别已经发生了，故不能删除"},
        {"currency in stock document", [&] { return addCurrency(db(), "USD", "美元", dec("7.1")); },
         [&](int id) { return deleteCurrency(db(), id); }, "INSERT INTO dbjl (ID, bbfh) VALUES (1, ?)", bySymbol,
         "错误:此单据中已经发生了，故不能删除"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both document tables start empty, so the row inserted below is the only use and decides
        // which message appears.
        db().exec("DELETE FROM dbjl");
        db().exec("DELETE FROM XS_DD");
        const int id = c.create();
        db().exec(c.useSql, {c.reference(id)});
        EXPECT_EQ(refusal([&] { c.remove(id); }), c.message);
        db().exec("DELETE FROM dbjl");
        db().exec("DELETE FROM XS_DD");
        EXPECT_TRUE(c.remove(id));
        // The second delete finds no row and reports false instead of raising an error.
        EXPECT_FALSE(c.remove(id));
    }
}

TEST_F(RefDataTest, CurrencySymbolInUseCannotChangeButNameAndRateCan) {
    const int usd = addCurrency(db(), "USD", "美元", dec("7.1234"));
    EXPECT_EQ(usd, 2);  // the seeded RMB is 1
    // The order stores the symbol "USD" and not the id 2, so a changed symbol would leave it
    // pointing to no currency.
    db().exec("INSERT INTO XS_DD (ID, bbfh) VALUES (1, ?)", {"USD"});
    EXPECT_EQ(refusal([&] { editCurrency(usd, "US$", "美元", dec("7.1234")); }),
              "错误:币别代号已经发生了，故不能更改");
    // The order still uses this currency, yet the save goes through because the symbol stays the
    // same.
    editCurrency(usd, "USD", "美金", dec("6.9"));
    // Only id, symbol and name are compared; the rate is read through the record below.
    EXPECT_EQ(rows(currencyListQuery()).last().split('|').mid(0, 3), (QStringList{"2", "USD", "美金"}));
    TJC_BB c(db());
    c.Load(usd);
    // The rate was given as 6.9 and reads back with four decimals.
    EXPECT_EQ(c.hl.get().toString().toStdString(), "6.9000");

    // The same rule for a currency used by a stock document, which answers with a different
    // message than the order.
    const int eur = addCurrency(db(), "EUR", "欧元", dec("7.8"));
    db().exec("INSERT INTO dbjl (ID, bbfh) VALUES (1, ?)", {"EUR"});
    EXPECT_EQ(refusal([&] { editCurrency(eur, "EU", "欧元", dec("7.8")); }),
              "错误:在业务单据中已经发生了，故不能更改");
    EXPECT_EQ(text("SELECT BBFH FROM JC_BB WHERE ID = ?", {eur}), "EUR");

    // No document uses HKD, so its symbol may change.
    const int hkd = addCurrency(db(), "HKD", "港币", dec("0.9"));
    editCurrency(hkd, "HK$", "港币", dec("0.9"));
    EXPECT_EQ(text("SELECT BBFH FROM JC_BB WHERE ID = ?", {hkd}), "HK$");
}

TEST_F(RefDataTest, DepartmentEditedAndListed) {
    const int d = addDepartment(db(), "01", "销售部");
    editRow<TJC_BMINFO>(db(), d, [](TJC_BMINFO& r) {
        r.bh = "02";
        r.mc = "采购部";
    });
    EXPECT_EQ(rows(departmentListQuery()), QStringList{QString("%1|02|采购部").arg(d)});
}

// A department is found by its number and shown by its name: a blank name is refused, and a
// number used twice is refused after the write, leaving the first department as it was.
TEST_F(RefDataTest, DepartmentNeedsANameAndItsOwnNumber) {
    // A null string, spaces and a tab all count as blank, so a test for an empty string alone
    // would not be enough. Number "01" can be reused in each pass because the refused adds write
    // nothing.
    for (const QString& blank : {QString(), QString("  "), QString("\t")}) {
        SCOPED_TRACE(blank.toStdString());
        EXPECT_EQ(refusal([&] { addDepartment(db(), "01", blank); }), "错误:部门名称不能为空");
    }
    EXPECT_EQ(count("JC_BMINFO"), 0);

    const int a = addDepartment(db(), "01", "销售部");
    EXPECT_EQ(refusal([&] { addDepartment(db(), "01", "采购部"); }), "错误:部门编号有重复，故不能保存");
    EXPECT_EQ(rows(departmentListQuery()), QStringList{QString("%1|01|销售部").arg(a)});

    const int b = addDepartment(db(), "02", "采购部");
    // Number and name are both new in this edit; the list below must show department b with
    // neither of them.
    EXPECT_EQ(refusal([&] { editDepartment(b, "01", "采购一部"); }), "错误:部门编号有重复，故不能保存");
    EXPECT_EQ(refusal([&] { editDepartment(a, "01", " "); }), "错误:部门名称不能为空");
    EXPECT_EQ(rows(departmentListQuery()),
              (QStringList{QString("%1|01|销售部").arg(a), QString("%1|02|采购部").arg(b)}));

    // Keeping its own number is no duplicate.
    editDepartment(a, "01", "销售一部");
    EXPECT_EQ(text("SELECT mc FROM JC_BMINFO WHERE ID = ?", {a}), "销售一部");
}

// Amounts are converted by the rate, so it must be above zero; the base currency "RMB", which
// new documents take, stays.
TEST_F(RefDataTest, CurrencyRateAboveZeroAndTheBaseCurrencyStays) {
    const int rmb = value("SELECT ID FROM JC_BB WHERE BBFH = 'RMB'").toInt();
    // Zero itself and the value one step below it are refused, while 0.0001 is accepted further
    // down, which fixes the limit exactly at zero.
    for (const char* rate : {"0", "-0.0001", "-7"}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(refusal([&] { addCurrency(db(), "USD", "美元", dec(rate)); }), "错误:汇率必须大于零");
        EXPECT_EQ(refusal([&] { editCurrency(rmb, "RMB", "人民币", dec(rate)); }), "错误:汇率必须大于零");
    }
    EXPECT_EQ(count("JC_BB"), 1);
    // The refused edits left the seeded rate of 1 in place.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT hl FROM JC_BB WHERE ID = ?", {rmb})), dec("1"));
    const int usd = addCurrency(db(), "USD", "美元", dec("0.0001"));

    // No document exists in this test, so the refusal comes from the rule for the base currency
    // and not from an in-use check.
    EXPECT_EQ(refusal([&] { deleteCurrency(db(), rmb); }), "错误:本位币不能删除");
    EXPECT_EQ(refusal([&] { editCurrency(rmb, "CNY", "人民币", dec("1")); }), "错误:本位币代号不能更改");
    EXPECT_EQ(text("SELECT BBFH FROM JC_BB WHERE ID = ?", {rmb}), "RMB");
    // Only the symbol of the base currency is fixed; its name may change.
    editCurrency(rmb, "RMB", "人民币元", dec("1"));
    EXPECT_TRUE(deleteCurrency(db(), usd));
    ASSERT_EQ(rows(currencyListQuery()).size(), 1);
    EXPECT_EQ(rows(currencyListQuery()).first().split('|').mid(0, 3), (QStringList{QString::number(rmb), "RMB", "人民币元"}));
}

TEST_F(RefDataTest, ReasonNeedsANameAndKeepsItsDirection) {
    for (const QString& blank : {QString(), QString("   "), QString("\t ")}) {
        SCOPED_TRACE(blank.toStdString());
        EXPECT_EQ(refusal([&] { addReason(db(), blank, ReasonDirection::Receipt); }), "错误:出入类型不能为空!!!");
    }
    EXPECT_EQ(count("JC_QTCRLX"), 0);

    // The direction is chosen when the reason is added: Receipt is listed as R with 入库, Issue as C
    // with 出库. The edit helper has no argument for it, so the renamed reason must still list as R.
    const int in = addReason(db(), "盘盈入库", ReasonDirection::Receipt);
    const int out = addReason(db(), "领用", ReasonDirection::Issue);
    EXPECT_EQ(refusal([&] { editReason(out, " "); }), "错误:出入类型不能为空!!!");
    editReason(in, "赠品入库");
    EXPECT_EQ(rows(reasonListQuery()),
              (QStringList{QString("%1|赠品入库|R|入库").arg(in), QString("%1|领用|C|出库").arg(out)}));
    ASSERT_TRUE(deleteReason(db(), out));
    EXPECT_EQ(count("JC_QTCRLX"), 1);
}

TEST_F(RefDataTest, ValuesTakeTheirKindAndAreSearchedLiterally) {
    const int pcs = addValue(db(), QString(), "个");  // no kind chosen yet
    const int area = addValue(db(), "区域", "华东");
    // These four values tell literal from wildcard matching. In a LIKE pattern an unescaped "50%"
    // would also find "500克", and an unescaped "_" would find each non-empty value.
    addValue(db(), "计量单位", "50%包");
    addValue(db(), "计量单位", "500克");
    addValue(db(), "计量单位", "a_b");
    addValue(db(), "计量单位", "axb");
    addValue(db(), "自定义", "x");
    // A value added without a kind is filed under "计量单位".
    EXPECT_EQ(text("SELECT ZDLX FROM JC_QTLX WHERE ID = ?", {pcs}), "计量单位");
    EXPECT_EQ(rows(valueListQuery("区域")), QStringList{QString("%1|区域|华东").arg(area)});

    editValue(area, "华南");
    EXPECT_EQ(text("SELECT ZDLX || SVALUE FROM JC_QTLX WHERE ID = ?", {area}), "区域华南");

    // Drops the id and kind cells and keeps the value, so the checks below do not depend on ids.
    auto found = [&](const QString& kind, const QString& typed) {
        QStringList values;
        for (const QString& r : rows(valueSearchQuery(db().dialect(), kind, typed))) values << r.section('|', 2);
        return values;
    };
    EXPECT_EQ(found("计量单位", "50%"), QStringList{"50%包"});
    EXPECT_EQ(found("计量单位", "_"), QStringList{"a_b"});
    // A capital "A" finds both lower case values, so the search ignores case.
    EXPECT_EQ(found("计量单位", "A"), (QStringList{"a_b", "axb"}));
    // "个" is stored, but under "计量单位": the kind limits the search.
    EXPECT_EQ(found("区域", "个"), QStringList{});
    // Empty text filters nothing within the kind: "个", "50%包", "500克", "a_b" and "axb" make five.
    EXPECT_EQ(found("计量单位", "").size(), 5);

    // "采购员" and "物料类别" are offered although no value of these kinds was added here, and the new
    // kind "自定义" joins them because a value uses it.
    EXPECT_EQ(valueListKinds(db()), (QStringList{"计量单位", "区域", "采购员", "物料类别", "自定义"}));

    ASSERT_TRUE(deleteValue(db(), pcs));
    EXPECT_FALSE(deleteValue(db(), pcs));
    // Seven values were added and one was deleted; the second delete changed nothing.
    EXPECT_EQ(count("JC_QTLX"), 6);
}

TEST_F(RefDataTest, AccountValuesAreMirroredIntoAccounts) {
    const QString kind = "收付账户";
    const int v = addValue(db(), kind, "工商银行");
    // The id is kept so that the later checks can tell a renamed account from one deleted and
    // added again.
    const QVariant acc = value("SELECT ID FROM JC_ZKINFO WHERE zk_mc = ?", {"工商银行"});
    ASSERT_TRUE(acc.isValid());
    EXPECT_EQ(text("SELECT zk_lx FROM JC_ZKINFO WHERE ID = ?", {acc}), "Y");

    // Renaming the value renames the same account.
    editValue(v, "建设银行");
    EXPECT_EQ(count("JC_ZKINFO"), 1);
    EXPECT_EQ(text("SELECT zk_mc FROM JC_ZKINFO WHERE ID = ?", {acc}), "建设银行");

    // Other kinds leave the accounts alone, even with the same name.
    const int unit = addValue(db(), "计量单位", "建设银行");
    ASSERT_TRUE(deleteValue(db(), unit));
    EXPECT_EQ(count("JC_ZKINFO"), 1);

    // A transfer uses the account: deleting the value fails as a whole.
    db().exec("INSERT INTO QL_TXZZ (ID, FZKID, SZKID, JE) VALUES (1, ?, 0, 100)", {acc});
    EXPECT_EQ(refusal([&] { deleteValue(db(), v); }), "错误:已经在转账提现单中发生，故不能删除");
    // Value and account are both still there, so the refusal leaves no half of the pair deleted.
    EXPECT_EQ(count("JC_QTLX"), 1);
    EXPECT_EQ(count("JC_ZKINFO"), 1);

    db().exec("DELETE FROM QL_TXZZ");
    ASSERT_TRUE(deleteValue(db(), v));
    EXPECT_EQ(count("JC_QTLX"), 0);
    EXPECT_EQ(count("JC_ZKINFO"), 0);
}

TEST_F(RefDataTest, RenamedAccountValueWithoutAccountGetsOne) {
    const int v = addValue(db(), "收付账户", "现金");
    // Leaves a value without its account, so the rename finds no account to update and has to add
    // one with the new name and type Y.
    db().exec("DELETE FROM JC_ZKINFO");
    editValue(v, "备用金");
    EXPECT_EQ(text("SELECT zk_mc || zk_lx FROM JC_ZKINFO", {}), "备用金Y");
    EXPECT_EQ(count("JC_ZKINFO"), 1);

    // Deleting a value whose account has gone deletes nothing else.
    db().exec("UPDATE JC_ZKINFO SET zk_mc = ?", {"别的账户"});
    ASSERT_TRUE(deleteValue(db(), v));
    EXPECT_EQ(count("JC_ZKINFO"), 1);
}

TEST_F(RefDataTest, RestrictedOperatorSeesOnlyGrantedWarehouses) {
    const int a = addWarehouse(db(), "01", "总仓", "", false);
    addWarehouse(db(), "02", "分仓", "", false);
    const int c = addWarehouse(db(), "03", "门店", "", false);
    // Operator 7 is granted the first and third warehouse, operator 8 the first. The second is
    // granted to nobody.
    db().exec("INSERT INTO SYS_JBXXSQ (ID, RYID, LX, kzid) VALUES (1, 7, ?, ?), (2, 7, ?, ?), (3, 8, ?, ?)",
              {"仓库", a, "仓库", c, "仓库", a});
    // This grant has the id of the second warehouse, 2, but another LX. If the kind were not
    // compared, operator 7 would see "分仓" as well.
    db().exec("INSERT INTO SYS_JBXXSQ (ID, RYID, LX, kzid) VALUES (4, 7, ?, 2)", {"物料"});
    auto names = [&](const ListQuery& q) {
        QStringList n;
        for (const QString& r : rows(q)) n << r.section('|', 2, 2);
        return n;
    };
    EXPECT_EQ(names(warehousesVisibleTo(7, true)), (QStringList{"总仓", "门店"}));
    // A restricted operator without grants sees no warehouse; an empty grant list does not mean
    // all of them.
    EXPECT_EQ(names(warehousesVisibleTo(9, true)), QStringList{});
    // With false as second argument the grants are not consulted, so the same operator sees all
    // three.
    EXPECT_EQ(names(warehousesVisibleTo(9, false)), (QStringList{"总仓", "分仓", "门店"}));
}

// A delete of a row already gone changes nothing and leaves the caller's transaction usable.
TEST_F(RefDataTest, MissingRowKeepsTheCallersTransaction) {
    // The helpers below run inside this transaction. A delete that finds no row must not roll it
    // back, or the warehouse added before it would be lost at the commit.
    Transaction tx(db());
    const int id = addWarehouse(db(), "01", "总仓");
    EXPECT_FALSE(deleteWarehouse(db(), 999));
    EXPECT_FALSE(deleteValue(db(), 999));
    EXPECT_NO_THROW(tx.commit());
    EXPECT_EQ(value("SELECT CK_MC FROM JC_CKINFO WHERE ID = ?", {id}).toString(), "总仓");
}

// An editor's save of row `id` of R: reads the row (the other workstation's delete runs before
// or after that), changes it and saves it with the window's flow.
using Gone = std::function<void()>;
using VanishingEdit = std::function<void(int id, bool loadFirst, const Gone& gone)>;
// Each call builds a fresh record, so no state passes from one run to the next. The connection is
// captured by reference and must outlive the returned function; change and save are copied.
// Without a save function the record goes through saveRecord.
template <class R>
VanishingEdit editOf(Tdm& db, std::function<void(R&)> change, void (*save)(Tdm&, R&) = nullptr) {
    return [&db, change, save](int id, bool loadFirst, const Gone& gone) {
        R r(db);
        // Deleted before the load: the load finds no row and change fills an empty record. The
        // save must refuse it and not insert it as a new row.
        if (!loadFirst) gone();
        r.Load(id);
        // Deleted after the load: the record still holds the full row, so only a check made while
        // saving can notice that it is gone.
        if (loadFirst) gone();
        change(r);
        if (save) save(db, r);
        else saveRecord(db, r);
    };
}

// Every save flow behind an editor: the row being edited was deleted by another workstation.
// The save is refused and writes nothing (the row does not come back, a "收付账户" value adds
// no account).
TEST_F(RefDataTest, EditOfAVanishedRowIsRefusedAndWritesNothing) {
    struct Case {
        const char* table;
        // The key column is not called the same in each table, so the delete statement below takes
        // its name from here.
        const char* key;
        std::function<int()> create;
        VanishingEdit edit;
    };
    const std::vector<Case> cases = {
        {"JC_CKINFO", "ID", [&] { return addWarehouse(db(), "01", "总仓"); },
         editOf<TJC_CKINFO>(db(), [](TJC_CKINFO& r) { r.CK_MC = "新仓"; })},
        {"JC_BMINFO", "ID", [&] { return addDepartment(db(), "01", "销售部"); },
         editOf<TJC_BMINFO>(db(), [](TJC_BMINFO& r) { r.mc = "采购部"; })},
        {"JC_QTCRLX", "id", [&] { return addReason(db(), "领用", ReasonDirection::Issue); },
         editOf<TJC_QTCRLX>(db(), [](TJC_QTCRLX& r) { r.crlx = "借用"; })},
        {"JC_BB", "ID", [&] { return addCurrency(db(), "USD", "美元", dec("7.1")); },
         editOf<TJC_BB>(db(), [](TJC_BB& r) { r.hl = dec("7.2"); })},
        {"JC_QTLX", "ID", [&] { return addValue(db(), "收付账户", "现金"); },
         editOf<TJC_QTLX>(db(), [](TJC_QTLX& r) { r.SVALUE = "银行"; }, saveValue)},
        {"kh_yhyinfo", "autoid", [&] { return test::newOperator(db(), "01", "张三"); },
         editOf<Tkh_yhyinfo>(db(), [](Tkh_yhyinfo& r) { r.kh_xm = "李四"; })},
    };
    // The deletes run on a second connection, as they would from another workstation, and not
    // through the connection that edits.
    auto other = openSecond();
    for (const Case& c : cases) {
        for (const bool loadFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.table) + (loadFirst ? ", loaded first" : ", deleted first"));
            // Counted before the row is created, because a table may hold rows already, such as
            // the seeded RMB in JC_BB. After the delete and the refused save the count must be
            // back at this number.
            const int before = count(c.table);
            const int id = c.create();
            const Gone gone = [&] {
                // Table and column names cannot be bound as parameters, so they are put into the
                // text from the fixed cases above; the id is bound.
                other->exec(QString("DELETE FROM %1 WHERE %2 = ?").arg(c.table, c.key), {id});
                // Creating the "收付账户" value also made an account. With the accounts emptied here,
                // one found afterwards could only come from the refused save.
                other->exec("DELETE FROM JC_ZKINFO");
            };
            EXPECT_EQ(refusal([&] { c.edit(id, loadFirst, gone); }), "错误:此记录已经不存在");
            EXPECT_EQ(count(c.table), before);
            EXPECT_EQ(count("JC_ZKINFO"), 0);
        }
    }
}

} // namespace
} // namespace qmx
