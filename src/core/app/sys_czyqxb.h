// Rights granted per operator (操作员权限, SYS_CZYQXB) and the operations of the rights window.
#pragma once
#include "platform/listquery.h"
#include "records/tbase.h"

namespace qmx {

class TSYS_CZYQXB : public Tbase {
public:
    explicit TSYS_CZYQXB(Tdm& db) : Tbase(db, "SYS_CZYQXB", "autoid", KeyKind::Identity) {}

    IntField autoid{this, "autoid"};
    IntField ryid{this, "ryid"};     // operator key (kh_yhyinfo.autoid)
    TextField mk{this, "mk", "模块", chars(50)};        // module
    TextField qxmc{this, "qxmc", "权限名称", chars(50)};    // right name
    TextField zymc{this, "zymc", "权限说明", chars(50)};    // description
    BoolField qxzt{this, "qxzt"};    // granted
};

// Each of these is one statement (atomic by itself) and joins the caller's transaction when
// one is open. Changes take effect at the operator's next login.

// Adds every catalogue right (sys_qxb) the operator has no row for, not granted. Run when the
// rights window opens. Returns the number of rows added.
int AddMissingRights(Tdm& db, int ryid);
// The rights window's list: autoid, mk, qxmc, zymc, qxzt of the operator, by module.
ListQuery OperatorRightsQuery(int ryid);
// Ticks or clears one right of the operator (the row of the list with this right name).
void SetRightGranted(Tdm& db, int ryid, const QString& qxmc, bool granted);
// "全选": grants every row the operator has.
void GrantAllRights(Tdm& db, int ryid);
// "重新设置": removes all the operator's rows (the next opening adds them again, not granted).
void ResetRights(Tdm& db, int ryid);

} // namespace qmx
