// Order records (订单 XS_DD, 订单明细 XS_DDSUB) of sales orders (djlx 1) and purchase orders
// (djlx 2): every column, the header's save and delete checks, and the line write (derived
// quantities and the row). The order flows (sales/orders.h) add the side rows, locks and states.
#pragma once
#include "records/tbase.h"
#include "stock/doctype.h"

namespace qmx {

namespace order_text {
inline const QString noDate = QStringLiteral("登记日期不能为空!!!");
inline const QString noGoods = QStringLiteral("物品编号不能为空");
inline const QString completedSave = QStringLiteral("此单已经完成，故不能修改保存");
inline const QString auditedSave = QStringLiteral("此单已经审核，故不能保存");
inline const QString noCurrency = QStringLiteral("必须选择一下币别");
inline const QString noDueDate = QStringLiteral("交货日期不能为空");
inline const QString dueBeforeDate = QStringLiteral("交货日期不能小于登记日期");
inline const QString bomAudited = QStringLiteral("BOM清单已经审核了，故不能再次更改");
inline const QString noUnit = QStringLiteral("单位名称不能为空");
inline const QString duplicateNumber = QStringLiteral("编号重复了，故不能保存!!!");
inline const QString badQuantity = QStringLiteral("数量必须大于零");
inline const QString negativeRate = QStringLiteral("税率不能为负数");
inline const QString completedDelete = QStringLiteral("此单已经完成了，故不能删除");
inline const QString auditedDelete = QStringLiteral("此单据已经审核了，估不能删除");
inline const QString planned = QStringLiteral("此单已经运算了，不能删除");
inline const QString lineUsed = QStringLiteral("在销售单中已经发生,故不能删除");
inline const QString lineOfCompleted = QStringLiteral("已完成不能生成销售单或进货单");
inline const QString alreadyForced = QStringLiteral("此单已经设置了，强制完成");
inline const QString alreadyOpen = QStringLiteral("已经取消完成标志");
inline const QString alreadyAudited = QStringLiteral("此单据已经审核了，不能再次审核");
inline const QString bomAuditedCancel = QStringLiteral("已经BOM物料审核了，故不能反审");
inline const QString completedCancel = QStringLiteral("此单已经完成了,不能取消审核");
inline const QString alreadyCancelled = QStringLiteral("已经取消审核了，故不能再次取消审核");
inline const QString summarised = QStringLiteral("已经生成采购汇总表，不能取消审核");
inline const QString usedCancel = QStringLiteral("已经在销售单中发生的记录，故不能反审");
} // namespace order_text

class TXS_DD : public Tbase {
public:
    explicit TXS_DD(Tdm& db);

    static QString forcedText() { return QStringLiteral("强制完成"); }
    static QString completedText() { return QStringLiteral("正常完成"); }
    static constexpr int sales = docTypeCode(DocType::SalesOrder);
    static constexpr int purchase = docTypeCode(DocType::PurchaseOrder);

    IntField ID{this, "ID"};
    IntField DWID{this, "DWID", "单位"};
    DateField DJRQ{this, "DJRQ", "登记日期", [](const QDate& d) {
        if (!d.isValid()) Fail(order_text::noDate);
    }};
    IntField DJZT{this, "DJZT", "单据状态"};
    TextField wcbz{this, "wcbz", "完成标志", chars(20)};
    TextField ZDR{this, "ZDR", "制单人", chars(10)};
    TextField SHR{this, "SHR", "审核人", chars(10)};
    TextField BZ{this, "BZ", "备注", chars(50)};
    TextField DJBH{this, "DJBH", "单据编号", chars(20)};
    IntField CKID{this, "CKID", "仓库"};
    IntField djlx{this, "djlx", "单据类型"};
    DateField jhrq{this, "jhrq", "交货日期"};
    IntField bomsh{this, "bomsh", "BOM审核"};
    TextField khddh{this, "khddh", "客户订单号", chars(20)};
    IntField rkzt{this, "rkzt", "到货状态"};
    IntField shzt{this, "shzt", "审核状态"};
    TextField bbfh{this, "bbfh", "币别", chars(10)};
    IntField sjdjzt{this, "sjdjzt", "实际单据状态"};
    IntField xsddid{this, "xsddid", "销售订单"};
    TextField ztsm{this, "ztsm", "状态说明", chars(50)};
    TextField ddsm{this, "ddsm", "订单说明", chars(200)};
    TextField rksm{this, "rksm", "入库说明", chars(200)};
    DecimalField yf{this, "yf", "运费", numeric(18, 2)};

    bool isSales() const { return djlx.get() == sales; }

protected:
    // Header validation, in the order the clerk meets it.
    void CheckBeforeSave() override;
};

class TXS_DDSUB : public Tbase {
public:
    // Identity: AUTOID is left out of the INSERT and holds the new key only after the save.
    explicit TXS_DDSUB(Tdm& db) : Tbase(db, "XS_DDSUB", "AUTOID", KeyKind::Identity) {}

    IntField AUTOID{this, "AUTOID"};
    IntField SUB_FID{this, "SUB_FID", "订单"};
    IntField SUB_WPID{this, "SUB_WPID", "物品", [](const int& v) {
        if (v == 0) Fail(order_text::noGoods);
    }};
    DecimalField SUB_DDSL{this, "SUB_DDSL", "订单数量", numeric(18, 4)};
    DecimalField SUB_WPDJ{this, "SUB_WPDJ", "单价", numeric(18, 4)};
    DecimalField SUB_DDJE{this, "SUB_DDJE", "金额", numeric(18, 4)};
    DecimalField SUB_FHSL{this, "SUB_FHSL", "发货数量", numeric(18, 4)};
    DecimalField SUB_THSL{this, "SUB_THSL", "退货数量", numeric(18, 4)};
    DecimalField sub_sjfhsl{this, "sub_sjfhsl", "实际发货数量", numeric(18, 4)};
    DecimalField sub_sjthsl{this, "sub_sjthsl", "实际退货数量", numeric(18, 4)};
    TextField SUB_BZ{this, "SUB_BZ", "备注", chars(50)};
    IntField sub_flg{this, "sub_flg", "方向"};
    DecimalField sub_jssl{this, "sub_jssl", "未完成数量", numeric(18, 4)};
    DecimalField sub_ddsl1{this, "sub_ddsl1", "需求数量", numeric(18, 4)};
    DecimalField sub_scsl{this, "sub_scsl", "生产数量", numeric(18, 4)};
    DecimalField sub_ylscsl{this, "sub_ylscsl", "已领生产数量", numeric(18, 4)};
    BoolField sub_mrp{this, "sub_mrp", "物料运算"};
    IntField sub_bomsh{this, "sub_bomsh", "BOM审核"};
    IntField sub_ysf{this, "sub_ysf", "已运算"};
    TextField sub_xflh{this, "sub_xflh", "需方料号", chars(20)};
    DecimalField sub_wpsl{this, "sub_wpsl", "税率", numeric(9, 2)};
    DecimalField sub_wpbhsdj{this, "sub_wpbhsdj", "不含税单价", numeric(18, 4)};
    TextField sub_ph{this, "sub_ph", "批号", chars(20)};
    IntField sub_dwid{this, "sub_dwid", "单位"};
    DateField sub_djrq{this, "sub_djrq", "登记日期"};
    IntField sub_ckid{this, "sub_ckid", "仓库"};
    TextField sub_bbfh{this, "sub_bbfh", "币别", chars(10)};
    DateField sub_jhrq{this, "sub_jhrq", "交货日期"};
    IntField sub_bomid{this, "sub_bomid", "物料需求"};
    TextField sub_cgddzt{this, "sub_cgddzt", "采购订单状态", chars(20)};
    TextField sub_cgrkzt{this, "sub_cgrkzt", "采购入库状态", chars(20)};
    IntField sub_jlbid{this, "sub_jlbid", "采购计划明细"};
    IntField sub_xsddid{this, "sub_xsddid", "销售订单"};
    IntField sub_xsddsubid{this, "sub_xsddsubid", "销售订单明细"};
    DecimalField sub_cgrksl{this, "sub_cgrksl", "采购入库数量", numeric(18, 4)};
    DecimalField sub_cgddsl{this, "sub_cgddsl", "采购订单数量", numeric(18, 4)};
    IntField sub_sccgxh{this, "sub_sccgxh", "采购汇总号"};
    IntField sub_djzt{this, "sub_djzt", "审核状态"};
    DecimalField sub_cbj{this, "sub_cbj", "成本价", numeric(18, 4)};
    DecimalField sub_zkl{this, "sub_zkl", "折扣", numeric(9, 2)};
    DecimalField sub_zqdj{this, "sub_zqdj", "零售价", numeric(18, 4)};

protected:
    // The line write: after the row, its derived quantities (requirement, outstanding), its
    // requirement row's totals and its planned stock follow the order's state.
    void CheckAfterSave() override;
};

// The display order of lines (sub_xh, and its working copy sub_xh1, stored as floating point),
// given as pairs: line key, position.
void SetOrderLinePositions(Tdm& db, const QList<int>& positions);

// The line write of the order's lines (one line, or all with line 0), as set statements of
// their own columns: requirement quantity sub_ddsl1 by the order's state, outstanding sub_jssl,
// the requirement rows' totals of purchase lines (XSDDBOM), and planned stock (JC_XNKCS): one
// row of the outstanding quantity per line of an open order, none once the order completes.
// keepForced: a force-completed order keeps the requirement (what it had delivered when it was
// forced), so that a slip deleted and written again by its re-save may take back what it had.
void RewriteOrderLines(Tdm& db, int order, int line = 0, bool keepForced = false);
// The same for several lines of the order at once (all with an empty list).
void RewriteOrderLines(Tdm& db, int order, const QList<int>& lines, bool keepForced);
// The requirement rows (XSDDBOM) the purchase lines of the order (one line, or all with line 0)
// cover: ordered and actually received totals.
void RewriteRequirementTotals(Tdm& db, int order, int line = 0);
void RewriteRequirementTotals(Tdm& db, int order, const QList<int>& lines);

} // namespace qmx
