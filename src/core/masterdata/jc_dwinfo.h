// Business unit record (单位, JC_DWINFO): customers, suppliers and outsourcing partners, kept as
// a tree of categories and units on five-digit hierarchical codes.
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_DWINFO : public Tbase {
public:
    explicit TJC_DWINFO(Tdm& db) : Tbase(db, "JC_DWINFO", "ID", KeyKind::Counted) {
        declareUnique("ix_jc_dwinfo_dw_no", {"dw_no"}, duplicateNumberText());
    }
    static QString duplicateNumberText() { return QStringLiteral("单位编号有重复，估不能保存"); }
    // Parent code of a top-level node.
    static QString rootCode() { return QStringLiteral("00000"); }
    // Digits each tree level adds to a code.
    static constexpr int kCodeStep = 5;

    IntField ID{this, "ID"};
    TextField dw_no{this, "dw_no", "单位编号", chars(20)};  // unique, an empty number included
    TextField dw_mc{this, "dw_mc", "单位名称", chars(40), [](const QString& v) {
        if (v.isEmpty()) Fail(QStringLiteral("单位名称不能为空!!!"));
    }};
    TextField dw_lxr{this, "dw_lxr", "联系人", chars(20)};
    TextField dw_lxdh{this, "dw_lxdh", "联系电话", chars(20)};
    TextField dw_lx{this, "dw_lx", "单位类型", chars(1)};     // K 客户, G 供应商, W 委外
    TextField dw_sjbm{this, "dw_sjbm", "上级编码", chars(25)}; // parent's dw_bcbm; rootCode() at the top
    TextField dw_bcbm{this, "dw_bcbm", "本层编码", chars(25)}; // own code, generated on insert and on a move
    TextField dw_sfxj{this, "dw_sfxj", "标志", chars(1)};     // "*" while the node has children
    BoolField dw_tyf{this, "dw_tyf", "停用否"};
    TextField dw_qjfs{this, "dw_qjfs", "取价方式", chars(1)}; // 1: price list JC_KHWPZL; else trade history
    TextField dw_khdz{this, "dw_khdz", "单位地址", chars(100)};
    TextField dw_sjhm{this, "dw_sjhm", "手机号码", chars(20)};
    TextField dw_czhm{this, "dw_czhm", "传真号码", chars(20)};
    TextField dw_bbfh{this, "dw_bbfh", "币别", chars(10)};    // JC_BB.BBFH
    BoolField dw_gkf{this, "dw_gkf", "双向"};   // offered as customer and as supplier
    BoolField dw_hsf{this, "dw_hsf", "含税"};
    TextField dw_zjm{this, "dw_zjm", "助记码", chars(50)};
    DecimalField dw_yf{this, "dw_yf", "运费", numeric(18, 2)};

    // Removes the goods this unit supplies (JC_DWWP).
    void RemoveSuppliedGoods();

protected:
    void Defaults() override;
    void CheckBeforeSave() override;
    void CheckAfterSave() override;
    void CheckBeforeDelete() override;
    void AfterDelete() override;

private:
    // Next free code under a parent, taken under the table's key lock.
    QString NextCode(const QString& parentCode);
    // Sets the has-children flag of the node whose code is parentCode.
    void RefreshParentFlag(const QString& parentCode);
    int ChildCount(const QString& code) const;
};

} // namespace qmx
