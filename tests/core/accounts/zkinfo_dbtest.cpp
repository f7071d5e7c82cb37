// Bank and cash accounts: saves as bank accounts, the bank-account list and the delete checks.
#include "dbfixture.h"
#include "accounts/zkinfo.h"
#include "platform/errors.h"

namespace qmx {
namespace {

// Runs the account functions against a test database: what adding and editing store, what the list
// query returns, and when deletion is refused. Rows that these functions would not produce are
// inserted by plain SQL with IDs just above the last added account.
class AccountTest : public test::DbTest {};

TEST_F(AccountTest, SavedAsBankAccountsAndListed) {
    const int a = addAccount(db(), "工商银行");
    db().exec("INSERT INTO JC_ZKINFO (ID, zk_mc, zk_lx) VALUES (?, ?, ?)", {a + 1, "现金", "X"});
    ASSERT_TRUE(editAccount(db(), a + 1, "库存现金"));  // the editor always writes a bank account
    // The quote and the statement text in this name must be stored as an ordinary value; the row
    // count and the listed name below confirm it.
    const int c = addAccount(db(), "O'Brien'); delete from JC_ZKINFO;--");
    // This row keeps type X because it is never edited, so four rows are stored but only three are
    // listed.
    db().exec("INSERT INTO JC_ZKINFO (ID, zk_mc, zk_lx) VALUES (?, ?, ?)", {c + 1, "零钱", "X"});

    const ListQuery q = accountListQuery();
    QSqlQuery r = db().query(q.sql, q.params);
    QStringList names;
    while (r.next()) names << r.value("zk_mc").toString();
    EXPECT_EQ(names, (QStringList{"工商银行", "库存现金", "O'Brien'); delete from JC_ZKINFO;--"}));
    EXPECT_EQ(count("JC_ZKINFO"), 4);
    // Editing an ID that has no row reports false.
    EXPECT_FALSE(editAccount(db(), 99, "x"));
}

TEST_F(AccountTest, DeleteRefusedWhileUsed) {
    struct Case {
        const char* useSql;
        const char* message;
    };
    // Each case makes one reference to the account. The two transfer cases fill FZKID and SZKID in
    // turn, with 0 in the other, so each column is proved to block deletion by itself.
    const Case cases[] = {
        {"INSERT INTO dbjl (ID, zkid) VALUES (1, ?)", "错误:已经有发生的记录，做不能删除!!!"},
        {"INSERT INTO QL_TXZZ (ID, FZKID, SZKID, JE) VALUES (1, ?, 0, 10)", "错误:已经在转账提现单中发生，故不能删除"},
        {"INSERT INTO QL_TXZZ (ID, FZKID, SZKID, JE) VALUES (1, 0, ?, 10)", "错误:已经在转账提现单中发生，故不能删除"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useSql);
        const int id = addAccount(db(), "建设银行");
        db().exec(c.useSql, {id});
        try {
            deleteAccount(db(), id);
            // Reached only if the delete did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "deleted an account in use";
        } catch (const BusinessError& e) {
            EXPECT_EQ(e.message().toStdString(), c.message);
        }
        EXPECT_EQ(value("SELECT count(*) FROM JC_ZKINFO WHERE ID = ?", {id}).toInt(), 1);
        // With the references gone the same account can be deleted, which shows that they alone
        // blocked it. The second delete finds no row and returns false.
        db().exec("DELETE FROM dbjl");
        db().exec("DELETE FROM QL_TXZZ");
        EXPECT_TRUE(deleteAccount(db(), id));
        EXPECT_FALSE(deleteAccount(db(), id));
    }
}

} // namespace
} // namespace qmx
