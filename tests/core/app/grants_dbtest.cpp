// Basic-information authorisations: what each kind copies, repeats, revoking, lists.
#include "app/sys_jbxxsq.h"
#include "operators_support.h"

using namespace qmx;
using namespace qmx::test;

namespace {

// Exercises the basic-information grants against a test database: source rows go in with fixed
// keys, the grant calls copy from them into SYS_JBXXSQ, and the tests read the rows back. SetUp
// runs before each test and supplies warehouse 7, goods class 12, unit 30 and one operator. The
// tests tie the id returned by a grant to its stored columns, to the keys the list query yields
// and to what remains after a revoke.
class GrantsTest : public OperatorTest {
protected:
    void SetUp() override {
        OperatorTest::SetUp();
        db().exec("INSERT INTO JC_CKINFO (ID, CK_NO, CK_MC) VALUES (7, '003', '三号库')");
        db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_CCBM) VALUES (12, 'W01', '五金类', '00001')");
        db().exec("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc, dw_bcbm) VALUES (30, 'K07', '东方公司', '0000200003')");
        m_op = addOperator(db(), "01", "甲");
    }
    int m_op = 0;
};

TEST_F(GrantsTest, EachKindCopiesItsColumns) {
    // kzmm has a different source for each kind: goods take WP_CCBM and units take dw_bcbm, while
    // a warehouse repeats its number, so 003 stands in both KZBH and kzmm.
    struct Case { QString kind; int key; const char *kzbh, *kzmc, *kzmm; };
    const Case cases[] = {
        {GrantKindWarehouse(), 7, "003", "三号库", "003"},
        {GrantKindGoods(), 12, "W01", "五金类", "00001"},
        {GrantKindUnit(), 30, "K07", "东方公司", "0000200003"},
    };
    for (const Case& c : cases) {
        const int id = c.kind == GrantKindWarehouse() ? GrantWarehouse(db(), m_op, c.key)
                     : c.kind == GrantKindGoods()     ? GrantGoods(db(), m_op, c.key)
                                                      : GrantUnit(db(), m_op, c.key);
        TSYS_JBXXSQ g(db());
        g.Load(id);
        ASSERT_TRUE(g.found()) << c.kzmc;
        EXPECT_EQ(g.RYID.get(), m_op);
        EXPECT_EQ(g.LX.get(), c.kind);
        EXPECT_EQ(g.KZBH.get(), QString::fromUtf8(c.kzbh));
        EXPECT_EQ(g.KZMC.get(), QString::fromUtf8(c.kzmc));
        EXPECT_EQ(g.kzmm.get(), QString::fromUtf8(c.kzmm));
        EXPECT_EQ(g.kzid.get(), c.key);
    }
    EXPECT_EQ(count("SYS_JBXXSQ"), 3);
}

TEST_F(GrantsTest, RepeatMissingRevokeAndLists) {
    const int first = GrantWarehouse(db(), m_op, 7);
    // Granting the same key to the same operator again returns the existing id and adds no row.
    EXPECT_EQ(GrantWarehouse(db(), m_op, 7), first);
    const int other = addOperator(db(), "02", "乙");
    EXPECT_NE(GrantWarehouse(db(), other, 7), first);
    GrantUnit(db(), m_op, 30);
    EXPECT_THROW(GrantGoods(db(), m_op, 999), BusinessError);
    // Two warehouse grants and one unit grant. Neither the repeat nor the refused goods key 999
    // left a row.
    EXPECT_EQ(count("SYS_JBXXSQ"), 3);

    auto listed = [&](int ryid, const QString& kind) {
        ListQuery t = GrantsQuery(ryid, kind);
        QSqlQuery q = db().query(t.sql, t.params);
        QList<int> keys;
        while (q.next()) keys << q.value("kzid").toInt();
        return keys;
    };
    EXPECT_EQ(listed(m_op, GrantKindWarehouse()), QList<int>{7});
    EXPECT_EQ(listed(m_op, GrantKindUnit()), QList<int>{30});
    EXPECT_TRUE(listed(m_op, GrantKindGoods()).isEmpty());

    // Revoking goes by the id of the grant, not by warehouse, so the other operator keeps his
    // grant on warehouse 7.
    RevokeGrant(db(), first);
    EXPECT_TRUE(listed(m_op, GrantKindWarehouse()).isEmpty());
    EXPECT_EQ(listed(other, GrantKindWarehouse()), QList<int>{7});
}

} // namespace
