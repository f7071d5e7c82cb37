// Warehouse record (仓库, JC_CKINFO).
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_CKINFO : public Tbase {
public:
    explicit TJC_CKINFO(Tdm& db) : Tbase(db, "JC_CKINFO", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    TextField CK_NO{this, "CK_NO"};
    TextField CK_MC{this, "CK_MC", [](const QString& v) {
        if (v.isEmpty()) Fail(QStringLiteral("仓库名称不能为空"));
    }};
    TextField CK_BZ{this, "CK_BZ"};
    BoolField ck_jsf{this, "ck_jsf"};
    TextField ck_lx{this, "ck_lx"};

protected:
    void CheckAfterSave() override;
    void CheckBeforeDelete() override;
};

} // namespace qmx
