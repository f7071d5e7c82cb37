// Planned stock movement record (虚拟库存, JC_XNKCS): one planned receipt or issue per source line,
// cleared once its order is actually completed.
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_XNKCS : public Tbase {
public:
    explicit TJC_XNKCS(Tdm& db) : Tbase(db, "JC_XNKCS", "autoid", KeyKind::Identity) {}

    IntField autoid{this, "autoid"};
    IntField djid{this, "djid", "单据"};
    TextField djbh{this, "djbh", "单据编号", chars(30)};
    IntField wpid{this, "wpid", "物品"};
    IntField ckid{this, "ckid", "仓库"};
    DecimalField xnck{this, "xnck", "虚拟出库", numeric(18, 4)};
    DecimalField xnrk{this, "xnrk", "虚拟入库", numeric(18, 4)};
    TextField djlx{this, "djlx", "来源", chars(20)};
    DateField djrq{this, "djrq", "日期"};
    IntField subid{this, "subid", "来源明细"};
    TextField zy{this, "zy", "摘要", chars(200)};
    TextField ph{this, "ph", "批号", chars(20)};
    IntField lxid{this, "lxid", "类型"};
    IntField ddid{this, "ddid", "订单"};
    IntField hxzt{this, "hxzt", "核销状态"};
    IntField hxdlx{this, "hxdlx", "核销类型"};
    BoolField ismrp{this, "ismrp", "物料运算"};

protected:
    // The clean-up: rows of an actually completed order are removed (kind 1 always, kind 2 once
    // its stock line exists and the order line is not a planning line).
    void CheckAfterSave() override;
};

} // namespace qmx
