// Warehouse record (仓库, JC_CKINFO).
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_CKINFO : public Tbase {
public:
    explicit TJC_CKINFO(Tdm& db) : Tbase(db, "JC_CKINFO", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    TextField CK_NO{this, "CK_NO"};  // 仓库编号, unique
    TextField CK_MC{this, "CK_MC", [](const QString& v) {
        if (v.isEmpty()) Fail(QStringLiteral("仓库名称不能为空"));
    }};
    TextField CK_BZ{this, "CK_BZ"};   // 备注
    BoolField ck_jsf{this, "ck_jsf"};  // 计算仓: a counted warehouse
    TextField ck_lx{this, "ck_lx"};    // kind; carried, not edited by the warehouse screens

protected:
    void CheckAfterSave() override;
    void CheckBeforeDelete() override;
};

} // namespace qmx
