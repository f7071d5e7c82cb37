// Account entries: daily ordering numbers of account entries and journal rows, kept by later
// saves; the account balance.
#include "accounts/balances.h"
#include "accounts/cw_jcjl.h"
#include "accounts/zw_zkjl.h"
#include "dbfixture.h"
#include "platform/transaction.h"

namespace qmx {
namespace {

// Checks through real saves that account entries and journal rows get a number made of their date
// and a running part, and that later saves keep numbers already given. The helpers save one row
// per transaction and hand back its number or ID, so the order of the calls decides the numbers
// expected.
class LedgerTest : public test::DbTest {
protected:
    qint64 accountEntry(const QDate& day, const char* in, const char* out) {
        Transaction tx(db());
        TZW_ZKJL e(db());
        e.CreateNew();
        e.zkid = 1;
        e.djrq = day;
        // The amounts are literals that must parse, since the result is dereferenced unchecked.
        e.zjje = *Decimal::parse(in);
        e.jsje = *Decimal::parse(out);
        e.Save();
        tx.commit();
        return e.xh.get();
    }
};

TEST_F(LedgerTest, AccountEntriesAreNumberedPerDate) {
    EXPECT_EQ(accountEntry(QDate(2026, 3, 1), "100", "0"), 20260301000001LL);
    EXPECT_EQ(accountEntry(QDate(2026, 3, 1), "0", "30"), 20260301000002LL);
    EXPECT_EQ(accountEntry(QDate(2026, 3, 2), "5", "0"), 20260302000001LL);
    // A row written without a number (an import) gets the next one of its date at the next save.
    db().exec("INSERT INTO ZW_ZKJL (zkid, djrq, zjje, jsje) VALUES (1, '2026-03-01', 1, 0)");
    // The triggering entry has another date and zero amounts: it shows that a save also numbers
    // rows of other days, and it leaves the balance alone. The imported row follows 000001 and
    // 000002 of 1 March, so it gets 000003.
    accountEntry(QDate(2026, 3, 4), "0", "0");
    EXPECT_EQ(value("SELECT xh FROM ZW_ZKJL WHERE zjje = 1").toLongLong(), 20260301000003LL);
    // In minus out over all entries: 100 - 30 + 5 + 1 + 0 = 76. Account 2 has no entries and gives
    // 0.
    EXPECT_EQ(AccountBalance(db(), 1), *Decimal::parse("76"));
    EXPECT_EQ(AccountBalance(db(), 2), Decimal(0));
}

TEST_F(LedgerTest, JournalSerialsAreKeptByALaterSave) {
    auto row = [&](const QDate& day) {
        Transaction tx(db());
        TCW_JCJL j(db());
        j.CreateNew();
        j.djrq = day;
        j.djlx = 31;
        // This text does not survive the save: for djlx 31 the stored zysm is 销售收款, as checked
        // below.
        j.zysm = "别的";
        j.Save();
        tx.commit();
        return static_cast<int>(j.ID.get());
    };
    const int a = row(QDate(2026, 3, 1));
    const int b = row(QDate(2026, 3, 1));
    EXPECT_EQ(value("SELECT lsh FROM CW_JCJL WHERE ID = ?", {a}).toLongLong(), 2026030100001LL);
    EXPECT_EQ(value("SELECT lsh FROM CW_JCJL WHERE ID = ?", {b}).toLongLong(), 2026030100002LL);
    EXPECT_EQ(value("SELECT zysm FROM CW_JCJL WHERE ID = ?", {a}).toString(), "销售收款");
    {
        Transaction tx(db());
        TCW_JCJL j(db());
        j.Load(a);
        // Only an amount changes on the loaded row; its serial must still end in 00001 although
        // 00002 has been given out since.
        j.skje = *Decimal::parse("5");
        j.Save();
        tx.commit();
    }
    EXPECT_EQ(value("SELECT lsh FROM CW_JCJL WHERE ID = ?", {a}).toLongLong(), 2026030100001LL);
    Transaction tx(db());
    TCW_JCJL1 p(db());
    p.CreateNew();
    p.DJRQ = QDate(2026, 3, 1);
    p.djlx = 32;
    p.Save();
    tx.commit();
    EXPECT_EQ(p.lsh.get(), 2026030100001LL); // its own series
    EXPECT_EQ(p.ZYSM.get(), "采购付款");
}

} // namespace
} // namespace qmx
