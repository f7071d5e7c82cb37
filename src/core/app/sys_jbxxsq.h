// Basic-information authorisation (基本信息授权, SYS_JBXXSQ): the warehouses, goods categories
// and business units a restricted operator (kh_jbxx) may see.
#pragma once
#include "platform/listquery.h"
#include "records/tbase.h"

namespace qmx {

class TSYS_JBXXSQ : public Tbase {
public:
    explicit TSYS_JBXXSQ(Tdm& db) : Tbase(db, "SYS_JBXXSQ", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    IntField RYID{this, "RYID"};   // operator key (kh_yhyinfo.autoid)
    TextField LX{this, "LX", "类型", chars(10)};      // kind: "仓库", "物料", "单位"
    TextField KZBH{this, "KZBH", "编号", chars(20)};  // number of the granted record
    TextField KZMC{this, "KZMC", "名称", chars(100)};  // its name
    TextField kzmm{this, "kzmm", "编码", chars(50)};  // its hierarchical code
    IntField kzid{this, "kzid"};   // its key
};

// The three kinds, as stored in LX.
QString GrantKindWarehouse(); // "仓库"
QString GrantKindGoods();     // "物料"
QString GrantKindUnit();      // "单位"

// Each grant and revoke runs in its own transaction (joining the caller's when one is open).
// Granting a record the operator already holds adds nothing and returns the existing row's ID.
// A missing record raises BusinessError.

// Warehouse: KZBH = kzmm = CK_NO, KZMC = CK_MC, kzid = ID. Returns the SYS_JBXXSQ ID.
int GrantWarehouse(Tdm& db, int ryid, int warehouseId);
// Goods (category): KZBH = WP_NO, KZMC = WP_MC, kzmm = WP_CCBM, kzid = ID.
int GrantGoods(Tdm& db, int ryid, int goodsId);
// Business unit: KZBH = dw_no, KZMC = dw_mc, kzmm = dw_bcbm, kzid = ID.
int GrantUnit(Tdm& db, int ryid, int unitId);
// Deletes one authorisation row (no question asked).
void RevokeGrant(Tdm& db, int grantId);

// One tab's list: ID, RYID, LX, KZBH, KZMC, kzmm, kzid of the operator's rows of the kind.
ListQuery GrantsQuery(int ryid, const QString& kind);

} // namespace qmx
