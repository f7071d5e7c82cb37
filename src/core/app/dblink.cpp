// Loading the system parameters and the session look-ups.
#include "app/dblink.h"
#include "app/kortool.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include "stock/doctype.h"

namespace qmx {

namespace {
// Not owned: setGLink only stores the pointer, so whoever created the object must reset this
// before destroying it.
tdblink* g_l1 = nullptr;
} // namespace

// Throws until setGLink has been given an object; hasGLink lets a caller test for that first.
tdblink& g_link() {
    if (!g_l1) throw Error(QStringLiteral("会话尚未创建"));
    return *g_l1;
}
bool hasGLink() { return g_l1 != nullptr; }
void setGLink(tdblink* link) { g_l1 = link; }

// Reads the parameter rows in one pass, then resolves the default warehouse. A parameter without a
// row keeps its initial value.
tdblink::tdblink(Tdm& db) : m_db(db) {
    QSqlQuery q = db.query(QStringLiteral("SELECT id, value1, defvalue FROM SYS_XTCS ORDER BY id"));
    QString warehouseNo;
    bool warehouseSet = false;
    while (q.next()) {
        const int id = q.value(0).toInt();
        // NULL, zero and text that is not an integer all count as off.
        const bool on = !q.value(1).isNull() && q.value(1).toInt() != 0;
        const QString value = q.value(2).isNull() ? QString() : q.value(2).toString();
        switch (id) {
        case 1: Param1 = on; break;
        case 2: AutoSearch = on; break;
        case 4: SupplierLastPrice = on; break;
        case 5: AllowNegativeStock = on; break;
        case 6: AllowZeroPrice = on; break;
        case 7: SaveConfirm = on; break;
        // This row supplies two settings: the switch from value1 and the text from defvalue.
        case 8: Param8Flag = on; CostMethod = value; break;
        // Only remembered here; the id is looked up after the loop, once the parameter query is
        // finished.
        case 9: warehouseNo = value; warehouseSet = true; break;
        case 10: SalesDiscounts = on; break;
        case 11: PrepaymentReceipts = on; break;
        case 12: ReceiptWithinOrder = on; break;
        case 13: MrpAllocation = on; break;
        case 14: MrpDetailButton = on; break;
        case 15: Param15 = on; break;
        case 16: LineWarehouseFromGoods = on; break;
        case 17: Param17 = on; break;
        case 19: Param19 = on; break;
        case 20: Param20 = on; break;
        case 21: {
            // A rate that does not parse aborts construction, so no session object exists with a
            // guessed tax rate.
            auto rate = Decimal::parse(value);
            if (!rate)
                throw ConfigError(QStringLiteral("系统参数“默认税率”(%1) 不是数字，请在参数设置中改正后重新启动。").arg(value));
            DefaultTaxRate = *rate;
            break;
        }
        default: break; // other numbers are not parameters of this program
        }
    }
    q.finish();
    if (warehouseSet && !warehouseNo.isEmpty()) {
        // If several warehouses share the number, the lowest id wins; an unknown number gives 0.
        QVariant v = db.scalar(QStringLiteral("SELECT id FROM JC_CKINFO WHERE ck_no = ? ORDER BY id LIMIT 1"), {warehouseNo});
        DefaultWarehouseId = v.isNull() ? 0 : v.toInt();
    }
}

// Ascending order with LIMIT 1 picks the earliest matching line up to and including the date;
// autoid decides between lines of the same day.
Decimal tdblink::FirstSalePrice(int goodsId, int unitId, const QDate& date) const {
    return Decimal::fromVariant(m_db.scalar(
        QStringLiteral("SELECT sub_wpdj FROM dbjlsub WHERE sub_djlx = ? AND sub_sh = 1 AND sub_djrq <= ? "
                       "AND sub_wpid = ? AND sub_dwid = ? ORDER BY sub_djrq, autoid LIMIT 1"),
        {docTypeCode(DocType::SalesSlip), DateParam(date), goodsId, unitId}));
}

// Both sort keys descend, so the newest row up to the date wins: of two rows on the same day with
// AUTOID 7 and 9, the cost comes from 9.
Decimal tdblink::LatestCost(int goodsId, const QDate& date) const {
    return Decimal::fromVariant(m_db.scalar(
        QStringLiteral("SELECT cbj FROM CB_CBINFO WHERE djrq <= ? AND zt = 1 AND wpid = ? "
                       "ORDER BY djrq DESC, AUTOID DESC LIMIT 1"),
        {DateParam(date), goodsId}));
}

} // namespace qmx
