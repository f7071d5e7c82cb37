// Goods a unit supplies with an agreed price (单位物品, JC_DWWP); rows are written new, never edited.
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_DWWP : public Tbase {
public:
    explicit TJC_DWWP(Tdm& db) : Tbase(db, "JC_DWWP", "id", KeyKind::Counted) {}

    IntField id{this, "id"};
    IntField dwid{this, "dwid"};            // JC_DWINFO.ID
    IntField wpid{this, "wpid", "物品"};    // JC_WPINFO.ID
    DecimalField wpdj{this, "wpdj", "定价", numeric(18, 4)};
    DecimalField zjdj{this, "zjdj", "最近一次交易价", numeric(18, 4)};
    DateField djrq{this, "djrq", "登记日期"};

protected:
    void CheckBeforeSave() override;
};

} // namespace qmx
