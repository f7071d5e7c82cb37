// Goods record (物品资料, JC_WPINFO): goods items and their categories in one code tree.
//
// Codes: a top-level node has WP_SJBM "00000" and a five-digit WP_CCBM; a child's WP_CCBM is its
// parent's followed by five digits, so at most five levels. A row with children is a category
// (WP_SFXJ "*", WP_XJCS children) and is never traded. A five-digit group once handed out under a
// parent is never handed out again, even after the row was deleted or moved away.
#pragma once
#include "platform/decimal.h"
#include "records/tbase.h"
#include <QList>
#include <memory>
#include <vector>

namespace qmx {

class TJC_WPZC;

// Price, tax rate in per cent and price excluding tax of the last trade with a business unit.
struct GoodsLastPrice {
    bool found = false;
    Decimal price;
    Decimal taxRate;
    Decimal priceExTax;
};

class TJC_WPINFO : public Tbase {
public:
    explicit TJC_WPINFO(Tdm& db);
    ~TJC_WPINFO() override;

    static QString rootCode() { return QStringLiteral("00000"); }
    static QString categoryFlag() { return QStringLiteral("*"); }
    static constexpr int kCodeStep = 5;
    static constexpr int kMaxLevels = 5;
    static QString duplicateNumberText() { return QStringLiteral("物品编号有重复，估不能保存!!!"); }
    static QString duplicateNameText() { return QStringLiteral("物品名称和计量单位有重复，估不能保存!!!"); }
    static QString missingParentText() { return QStringLiteral("上级分类已经不存在"); }
    static QString tooDeepText() { return QStringLiteral("物品分类最多只能有五级"); }

    IntField ID{this, "ID"};
    TextField WP_NO{this, "WP_NO", "物品编号", chars(20)};
    TextField WP_MC{this, "WP_MC", "物品名称", chars(40)};  // stored trimmed
    TextField WP_XH{this, "WP_XH", "型号", chars(30)};
    TextField WP_GG{this, "WP_GG", "规格", chars(30)};
    TextField WP_JLDW{this, "WP_JLDW", "计量单位", chars(10)};
    TextField WP_CCBM{this, "WP_CCBM", "层次编码", chars(25)};  // generated
    TextField WP_SJBM{this, "WP_SJBM", "上级编码", chars(25)};
    IntField WP_CS{this, "WP_CS", "层次"};
    IntField WP_XJCS{this, "WP_XJCS", "下级个数"};
    DecimalField WP_LSJG{this, "WP_LSJG", "售价", numeric(18, 4)};
    BoolField WP_TYF{this, "WP_TYF", "停用否"};
    TextField WP_SFXJ{this, "WP_SFXJ", "下级否", chars(1)};
    DecimalField WP_CBJG{this, "WP_CBJG", "成本价格", numeric(18, 4)};
    DecimalField WP_RGFY{this, "WP_RGFY", "人工费用", numeric(18, 4)};
    TextField WP_BZ{this, "WP_BZ", "产品描述", chars(200)};
    BoolField WP_ISCPF{this, "WP_ISCPF", "产品"};
    DecimalField wp_fdbl{this, "wp_fdbl", "比例", numeric(9, 2)};
    TextField wp_cpbz{this, "wp_cpbz", "商标", chars(20)};
    DecimalField wp_cgdj{this, "wp_cgdj", "采购价", numeric(18, 4)};
    IntField wp_dwid{this, "wp_dwid", "默认供货商"};
    IntField wp_ckid{this, "wp_ckid", "默认仓库"};
    DecimalField wp_xx1{this, "wp_xx1", "下限", numeric(18, 4)};
    DecimalField wp_xx2{this, "wp_xx2", "上限", numeric(18, 4)};
    BoolField wp_chk{this, "wp_chk", "供选"};
    TextField wp_sx{this, "wp_sx", "属性", chars(10)};
    TextField wp_hwh{this, "wp_hwh", "货位", chars(40)};
    TextField wp_cpzy{this, "wp_cpzy", "备注", chars(500)};
    TextField wp_lx{this, "wp_lx", "类型", chars(30)};
    IntField wp_zzjlb{this, "wp_zzjlb", "自制件类别"};
    TextField wp_cbhx{this, "wp_cbhx", "成本核算方法", chars(20)};
    IntField wp_cgzq{this, "wp_cgzq", "采购周期"};
    TextField wp_qy{this, "wp_qy", "区域", chars(50)};
    TextField wp_cgy{this, "wp_cgy", "采购员", chars(50)};
    TextField wp_zjm{this, "wp_zjm", "助记码", chars(20)};
    TextField wp_wllb{this, "wp_wllb", "物料类别", chars(30)};
    TextField wp_tm{this, "wp_tm", "条码", chars(30)};

    bool isCategory() const { return WP_SFXJ.get() == categoryFlag(); }

    // Moves this row (a leaf, or a category whose children are all leaves) under the node with
    // code `parentCode`: it and its children get new codes there. Runs inside the caller's
    // transaction.
    void MoveUnder(const QString& parentCode);

    // The row whose WP_CCBM is this row's WP_SJBM, loaded once and kept; an empty record (key -1)
    // for a top-level row.
    TJC_WPINFO& Parent();
    // The composition lines of this product, in key order.
    std::vector<std::unique_ptr<TJC_WPZC>> CompositionLines() const;
    void RemoveComposition();
    // Keys of the bill-of-materials lines of this product, in code order.
    QList<int> BomLineKeys() const;
    // Keys of the first-level bill-of-materials lines; `codeLength` receives their code length
    // (0 when the product has none).
    QList<int> FirstLevelBomLineKeys(int& codeLength) const;
    // Keys of the business units that have goods prices for this item (its suppliers).
    QList<int> SupplierKeys() const;
    // The warehouse of the last warehouse (by key) holding a positive audited stock of this
    // item; 0 when none.
    int WarehouseHoldingStock() const;
    // The last price agreed with a business unit, for a purchase: from its supplier price rows
    // (khlb "G") when the unit takes prices that way (dw_qjfs "1"), otherwise from the price
    // history of its orders.
    GoodsLastPrice LastTradePrice(int unitKey) const;

protected:
    void Defaults() override;
    void CheckBeforeSave() override;
    void CheckAfterSave() override;
    void CheckBeforeDelete() override;
    void AfterDelete() override;

private:
    // Gives the row the next code under WP_SJBM, and its level.
    void assignCode();
    // Recounts the children of the node `code` and sets its category flag from the count.
    void refreshParent(const QString& code);
    void addReferenceValue(const QString& kind, const QString& value);
    void saveDefaultStockLimits();
    bool m_codeChanged = false;
    std::unique_ptr<TJC_WPINFO> m_parent;
};

} // namespace qmx
