// Stocktake row record (盘点档案, CK_PDDA): book stock and counted quantity of one goods item in
// one warehouse at one stocktake date.
#pragma once
#include "records/tbase.h"

namespace qmx {

class TCK_PDDA : public Tbase {
public:
    explicit TCK_PDDA(Tdm& db) : Tbase(db, "CK_PDDA", "autoid", KeyKind::Identity) {}

    IntField autoid{this, "autoid"};
    IntField ckid{this, "ckid", "仓库"};
    IntField wpid{this, "wpid", "物品"};
    DecimalField kcsl{this, "kcsl", "库存数量", numeric(18, 4)};
    DecimalField pdsl{this, "pdsl", "盘点数量", numeric(18, 4)};
    DecimalField cl{this, "cl", "差量", numeric(18, 4)};
    DateField djrq{this, "djrq", "日期"};
    TextField bz{this, "bz", "备注", chars(20)};
};

} // namespace qmx
