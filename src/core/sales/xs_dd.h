// Order records (订单 XS_DD, 订单明细 XS_DDSUB), the columns stock posting keeps: delivered and
// returned quantities of the lines, completion of the order. Sales and purchase orders share them
// (djlx 1 and 2).
#pragma once
#include "records/tbase.h"

namespace qmx {

// Overrides no hooks, so Save checks only that the values fit their columns; rules about an
// order's content have to be applied by the code that fills it.
class TXS_DD : public Tbase {
public:
    // Counted: the ID is allocated during the insert and replaces any value set before.
    explicit TXS_DD(Tdm& db) : Tbase(db, "XS_DD", "ID", KeyKind::Counted) {}

    static QString forcedText() { return QStringLiteral("强制完成"); }
    static QString completedText() { return QStringLiteral("正常完成"); }

    IntField ID{this, "ID"};
    IntField DWID{this, "DWID", "单位"};
    DateField DJRQ{this, "DJRQ", "登记日期"};
    IntField DJZT{this, "DJZT", "单据状态"};
    TextField wcbz{this, "wcbz", "完成标志", chars(20)};
    TextField ZDR{this, "ZDR", "制单人", chars(10)};
    TextField BZ{this, "BZ", "备注", chars(50)};
    TextField DJBH{this, "DJBH", "单据编号", chars(20)};
    IntField CKID{this, "CKID", "仓库"};
    IntField djlx{this, "djlx", "单据类型"};
    IntField shzt{this, "shzt", "审核状态"};
    IntField sjdjzt{this, "sjdjzt", "实际单据状态"};
};

// Lines point to their order through SUB_FID. As no hook is overridden, neither the order nor the
// goods item is checked for existence on save.
class TXS_DDSUB : public Tbase {
public:
    // Identity: AUTOID is left out of the INSERT and holds the new key only after the save.
    explicit TXS_DDSUB(Tdm& db) : Tbase(db, "XS_DDSUB", "AUTOID", KeyKind::Identity) {}

    IntField AUTOID{this, "AUTOID"};
    IntField SUB_FID{this, "SUB_FID", "订单"};
    IntField SUB_WPID{this, "SUB_WPID", "物品"};
    DecimalField SUB_DDSL{this, "SUB_DDSL", "订单数量", numeric(18, 4)};
    DecimalField SUB_WPDJ{this, "SUB_WPDJ", "单价", numeric(18, 4)};
    // Stored as assigned; the class does not recompute it when quantity or price changes.
    DecimalField SUB_DDJE{this, "SUB_DDJE", "金额", numeric(18, 4)};
    DecimalField SUB_FHSL{this, "SUB_FHSL", "发货数量", numeric(18, 4)};
    DecimalField SUB_THSL{this, "SUB_THSL", "退货数量", numeric(18, 4)};
    DecimalField sub_sjfhsl{this, "sub_sjfhsl", "实际发货数量", numeric(18, 4)};
    DecimalField sub_sjthsl{this, "sub_sjthsl", "实际退货数量", numeric(18, 4)};
    BoolField sub_mrp{this, "sub_mrp", "物料运算"};
    // Scale 2, unlike the other decimals here: assigning 13.456 keeps 13.46.
    DecimalField sub_wpsl{this, "sub_wpsl", "税率", numeric(9, 2)};
    DecimalField sub_cgrksl{this, "sub_cgrksl", "采购入库数量", numeric(18, 4)};
};

} // namespace qmx
