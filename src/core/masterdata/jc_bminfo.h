// Department record (部门, JC_BMINFO).
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_BMINFO : public Tbase {
public:
    explicit TJC_BMINFO(Tdm& db) : Tbase(db, "JC_BMINFO", "ID", KeyKind::Counted) {
        // The declared index and the count in CheckAfterSave share this one text, so a repeated bh
        // reads the same to the user whichever of the two catches it; change it in
        // duplicateNumberText() only.
        declareUnique("ix_jc_bminfo_bh", {"bh"}, duplicateNumberText());
    }
    static QString duplicateNumberText() { return QStringLiteral("部门编号有重复，故不能保存"); }

    IntField ID{this, "ID"};
    TextField bh{this, "bh", "部门编号", chars(20)};  // 部门编号, unique
    TextField mc{this, "mc", "部门名称", chars(100)};  // 部门名称, required

protected:
    void CheckBeforeSave() override;
    void CheckAfterSave() override;
    void CheckBeforeDelete() override;
};

} // namespace qmx
