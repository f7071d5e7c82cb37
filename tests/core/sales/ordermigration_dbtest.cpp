// The upgrade that brings planned stock of orders to what their lines still have outstanding.
#include "dbfixture.h"
#include "platform/migrations.h"

using namespace qmx;

namespace {

class OrderMigrationTest : public test::DbTest {
protected:
    bool migrated() const override { return false; }
};

TEST_F(OrderMigrationTest, PlannedStockIsRebuiltFromOutstandingQuantities) {
    migrate(db(), 15);
    // An open sales order partly delivered and returned, a completed one, an open purchase order
    // with a line of the requirements run, each with the planned row of its full quantity.
    db().exec("INSERT INTO XS_DD (ID, DWID, djlx, DJZT, DJBH) VALUES (1, 1, 1, 0, 'S1'), (2, 1, 1, 1, 'S2'), (3, 2, 2, 0, 'P1')");
    db().exec("INSERT INTO XS_DDSUB (SUB_FID, SUB_WPID, SUB_DDSL, SUB_FHSL, SUB_THSL, sub_mrp, sub_ckid) VALUES "
              "(1, 7, 10, 4, 1, 0, 3), (2, 7, 5, 5, 0, 0, 3), (3, 7, 8, 2, 0, 0, 3), (3, 8, 6, 0, 0, 1, 3)");
    db().exec("INSERT INTO JC_XNKCS (djid, wpid, xnck, xnrk, djlx, subid, ddid, hxdlx) "
              "SELECT SUB_FID, SUB_WPID, CASE WHEN SUB_FID < 3 THEN SUB_DDSL ELSE 0 END, "
              "CASE WHEN SUB_FID = 3 THEN SUB_DDSL ELSE 0 END, 'XS_DDSUB', AUTOID, SUB_FID, 1 FROM XS_DDSUB");
    migrate(db());
    QStringList rows;
    QSqlQuery q = db().query("SELECT ddid, wpid, ckid, xnck, xnrk, zy FROM JC_XNKCS WHERE djlx = 'XS_DDSUB' ORDER BY ddid, wpid");
    while (q.next())
        rows << QString("%1/%2/%3/%4/%5/%6").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt())
                    .arg(Decimal::fromVariant(q.value(3)).toPlain(), Decimal::fromVariant(q.value(4)).toPlain(), q.value(5).toString());
    q.finish();
    EXPECT_EQ(rows, (QStringList{"1/7/3/7/0/销售订单", "3/7/3/0/6/采购订单"}));
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sub_jssl FROM XS_DDSUB WHERE SUB_FID = 1")), Decimal(7));
}

} // namespace
