// Stock limits record (库存上下限, JC_KCSX): lower and upper limit per goods item and warehouse.
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_KCSX : public Tbase {
public:
    explicit TJC_KCSX(Tdm& db) : Tbase(db, "JC_KCSX", "AUTOID", KeyKind::Identity) {}

    static QString rangeText() { return QStringLiteral("下限不能大于上限!!!"); }

    IntField AUTOID{this, "AUTOID"};
    IntField WPID{this, "WPID"};   // goods item
    IntField CKID{this, "CKID"};   // warehouse; 0 when none
    DecimalField XX1{this, "XX1", "下限", numeric(18, 4)};
    DecimalField XX2{this, "XX2", "上限", numeric(18, 4)};

protected:
    void CheckBeforeSave() override;
};

} // namespace qmx
