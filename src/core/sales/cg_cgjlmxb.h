// Purchase requirement row (采购需求, cg_cgjlmxb): one goods item of a sales-order summary, with
// the quantity sold, the quantity to buy and the supplier; a purchase order line made from it
// records itself in cgddid / cgdsubid.
#pragma once
#include "records/tbase.h"

namespace qmx {

class Tcg_cgjlmxb : public Tbase {
public:
    explicit Tcg_cgjlmxb(Tdm& db) : Tbase(db, "cg_cgjlmxb", "id", KeyKind::Counted) {}

    IntField id{this, "id"};
    IntField hzxh{this, "hzxh", "结算序号"};  // summary number shared by one summary's rows
    IntField wpid{this, "wpid", "物品"};      // JC_WPINFO.ID
    DecimalField xssl{this, "xssl", "销售数量", numeric(18, 4)};
    DecimalField yjcgsl{this, "yjcgsl", "采购数量", numeric(18, 4)};
    DecimalField kcsl{this, "kcsl", "库存量", numeric(18, 4)}; // stock of all warehouses when made
    DateField djrq{this, "djrq", "日期"};     // made on
    DateField jhrq{this, "jhrq", "交货日期"}; // end of the summarised range
    IntField dwid{this, "dwid", "供应商"};    // the goods' default supplier at first
    IntField cgddid{this, "cgddid"};          // purchase order made from the row; 0 while none
    IntField cgdsubid{this, "cgdsubid"};      // its line
    BoolField chk{this, "chk"};
};

} // namespace qmx
