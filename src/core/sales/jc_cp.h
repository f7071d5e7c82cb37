// Order template (调用模板, JC_CP): a customer's list of goods, quantities and prices that a sales
// order copies.
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_CP : public Tbase {
public:
    explicit TJC_CP(Tdm& db) : Tbase(db, "JC_CP", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    DateField DJRQ{this, "DJRQ", "登记日期"};
    TextField BZ{this, "BZ", "备注", chars(50)};
    TextField ZDY{this, "ZDY", "制单员", chars(20)};
    IntField dwid{this, "dwid", "单位"}; // JC_DWINFO.ID

protected:
    // A template belongs to one existing unit: it is offered by that unit's key.
    void CheckBeforeSave() override;
    // A template with lines is kept ("有明细物料不能删除").
    void CheckBeforeDelete() override;
};

} // namespace qmx
