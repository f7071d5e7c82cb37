// Warehouse record (仓库, JC_CKINFO).
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_CKINFO : public Tbase {
public:
    explicit TJC_CKINFO(Tdm& db) : Tbase(db, "JC_CKINFO", "ID", KeyKind::Counted) {
        declareUnique("ix_jc_ckinfo_ck_no", {"CK_NO"}, duplicateNumberText());
    }
    static QString duplicateNumberText() { return QStringLiteral("仓库编号有重复，故不能保存"); }

    IntField ID{this, "ID"};
    TextField CK_NO{this, "CK_NO", "仓库编号", chars(5)};  // 仓库编号, unique
    TextField CK_MC{this, "CK_MC", "仓库名称", chars(50), [](const QString& v) {
        if (v.isEmpty()) Fail(QStringLiteral("仓库名称不能为空"));
    }};
    TextField CK_BZ{this, "CK_BZ", "备注", chars(50)};   // 备注
    BoolField ck_jsf{this, "ck_jsf", "计算仓"};  // 计算仓: a counted warehouse
    TextField ck_lx{this, "ck_lx", "仓库类型", chars(20)};    // kind; carried, not edited by the warehouse screens

protected:
    void CheckAfterSave() override;
    void CheckBeforeDelete() override;
};

} // namespace qmx
