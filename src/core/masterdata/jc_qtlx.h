// Value list entry (基本资料, JC_QTLX): units of measure, areas, buyers, material categories,
// accounts for receipts and payments.
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_QTLX : public Tbase {
public:
    explicit TJC_QTLX(Tdm& db) : Tbase(db, "JC_QTLX", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    TextField ZDLX{this, "ZDLX", "资料类型", chars(20)};      // list kind, e.g. "计量单位"
    TextField SVALUE{this, "SVALUE", "项目内容", chars(100)};  // the value (项目内容)

    // The kind whose values are mirrored as accounts in JC_ZKINFO.
    static QString accountKind() { return QStringLiteral("收付账户"); }

protected:
    void CheckAfterSave() override;
    void AfterDelete() override;
};

} // namespace qmx
