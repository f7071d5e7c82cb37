// Discount bands kept as reference data: by sales amount (销售金额折扣率 JC_JEZKL) and by prepaid
// amount (预存折扣率 JC_YCZKL).
#pragma once
#include "platform/listquery.h"
#include "records/tbase.h"

namespace qmx {

namespace band_text {
inline const QString lowerAboveUpper = QStringLiteral("下限不能大于上限金额");
inline const QString overlaps = QStringLiteral("录入的销售金额上限或销售金额下限不对");
} // namespace band_text

// A band covers amounts above ksje up to and including jsje; bands never overlap.
class TJC_JEZKL : public Tbase {
public:
    explicit TJC_JEZKL(Tdm& db) : Tbase(db, "JC_JEZKL", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    DecimalField ksje{this, "ksje", "下限金额", numeric(18, 4)};
    DecimalField jsje{this, "jsje", "上限金额", numeric(18, 4)};
    DecimalField zkl{this, "zkl", "折扣率", numeric(9, 2)};

protected:
    // The lower bound is not above the upper one, and no other stored band shares any amount
    // with this one (an enclosing or equal band counts; touching bounds do not).
    void CheckBeforeSave() override;
};

class TJC_YCZKL : public Tbase {
public:
    explicit TJC_YCZKL(Tdm& db) : Tbase(db, "JC_YCZKL", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    DecimalField yck1{this, "yck1", "预存下限", numeric(18, 4)};
    DecimalField yck2{this, "yck2", "预存上限", numeric(18, 4)};
    DecimalField zkl{this, "zkl", "折扣率", numeric(9, 2)};
};

// The windows' lists, by key.
ListQuery amountBandsQuery();
ListQuery prepaymentBandsQuery();

} // namespace qmx
