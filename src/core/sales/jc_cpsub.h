// Order template line (调用模板明细, JC_CPSUB): one goods item with its quantity and price.
#pragma once
#include "records/tbase.h"
#include "stock/jc_wpinfo.h"
#include <memory>

namespace qmx {

class TJC_CPSUB : public Tbase {
public:
    explicit TJC_CPSUB(Tdm& db) : Tbase(db, "JC_CPSUB", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    IntField FID{this, "FID", "模板"};  // JC_CP.ID
    IntField WPID{this, "WPID", "物品"}; // JC_WPINFO.ID
    DecimalField SL{this, "SL", "数量", numeric(18, 4)};
    DecimalField DJ{this, "DJ", "单价", numeric(18, 4)};
    TextField BZ{this, "BZ", "备注", chars(100)};

    // The line's goods record, read on first request and kept with the line.
    const TJC_WPINFO& goods();

protected:
    // A line needs its template, an existing goods item and a quantity above 0.
    void CheckBeforeSave() override;
    void AfterLoad() override { m_goods.reset(); }

private:
    std::unique_ptr<TJC_WPINFO> m_goods;
};

} // namespace qmx
