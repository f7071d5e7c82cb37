// Account ledger record (账户流水, ZW_ZKJL): one entry per movement of money in a bank or cash
// account, ordered by xh (the date as yyyymmdd followed by a six-digit daily sequence).
#pragma once
#include "records/tbase.h"

namespace qmx {

class TZW_ZKJL : public Tbase {
public:
    explicit TZW_ZKJL(Tdm& db) : Tbase(db, "ZW_ZKJL", "autoid", KeyKind::Identity) {}

    IntField autoid{this, "autoid"};
    IntField zkid{this, "zkid", "账户"};
    DateField djrq{this, "djrq", "日期"};
    DecimalField zjje{this, "zjje", "增加金额", numeric(18, 4)};
    DecimalField jsje{this, "jsje", "减少金额", numeric(18, 4)};
    TextField zy{this, "zy", "摘要", chars(100)};
    IntField djlx{this, "djlx", "单据类型"};
    IntField djid{this, "djid", "单据"};
    TextField djbh{this, "djbh", "单据编号", chars(30)};
    BigIntField xh{this, "xh", "序号"};

protected:
    // A new entry (or one still without a number) takes the next number of its date; a stored
    // number is kept.
    void CheckBeforeSave() override;
    // Entries left without a number (written outside this record) get one.
    void CheckAfterSave() override;
};

} // namespace qmx
