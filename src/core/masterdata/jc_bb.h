// Currency record (币别, JC_BB).
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_BB : public Tbase {
public:
    explicit TJC_BB(Tdm& db) : Tbase(db, "JC_BB", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    TextField BBFH{this, "BBFH", "币别代号", chars(10)};  // 币别代号: the symbol documents store in bbfh
    TextField BBMC{this, "BBMC", "币别名称", chars(50)};  // 币别名称
    DecimalField hl{this, "hl", "汇率", numeric(18, 4)};   // 汇率, above zero

    // The base currency's symbol: new documents take it, so it is neither changed nor deleted.
    static QString baseSymbol() { return QStringLiteral("RMB"); }

protected:
    void CheckBeforeSave() override;
    void CheckBeforeDelete() override;
};

} // namespace qmx
