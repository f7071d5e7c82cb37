// Stock document line record (出入库单明细, dbjlsub): its checks and derivations (tax split,
// posting sequence, cost), the order quantities it keeps, the negative-stock rule, and the
// posting and cancel posting of one line.
#pragma once
#include "records/tbase.h"
#include "platform/decimal.h"
#include <QList>
#include <memory>
#include <optional>

namespace qmx {

class Tdbjl;
struct GatheredStock;
class tdblink;

class Tdbjlsub : public Tbase {
public:
    // params: the company's parameters (negative stock, zero price, costing method, receipts
    // within the order), given by the caller. Without them (the record registry's instance) the
    // line can be read but not saved.
    explicit Tdbjlsub(Tdm& db, const tdblink* params = nullptr);
    ~Tdbjlsub() override;

    static QString negativeStockText() { return QStringLiteral("系统产生负库存，不允许保存"); }
    static QString zeroPriceText() { return QStringLiteral("单价不允许零单价出入"); }
    static QString zeroQuantityText() { return QStringLiteral("数量不能为零"); }
    static QString quantityText() { return QStringLiteral("数量必须大于零"); }
    static QString negativePriceText() { return QStringLiteral("单价不能为负数"); }
    static QString noWarehouseText() { return QStringLiteral("仓库不存在"); }
    // "第n行: " + text, naming the line by its position in the document (the bare text for a line
    // without one).
    QString lineText(const QString& text) const;
    // The counter kind of the posting sequence of a sign (receipts, issues); empty for others.
    static QString sequenceKind(int sign);
    // Locks (creating it when missing) the posting-sequence counter of lines of this sign on the
    // day until the transaction ends, drawing nothing. Signs other than ±1 have none.
    static void LockSequence(Tdm& db, int sign, const QDate& day);
    // Draws `count` consecutive posting sequence numbers for lines of this sign (±1) on the day;
    // returns the first.
    static qint64 DrawSequences(Tdm& db, int sign, const QDate& day, int count);

    IntField autoid{this, "autoid"};
    IntField sub_id{this, "sub_id", "单据"};
    IntField sub_wpid{this, "sub_wpid", "物品编号", [](const int& v) {
        if (v == 0) Fail(QStringLiteral("物品编号不能为空!!!"));
    }};
    DecimalField sub_wpsl{this, "sub_wpsl", "数量", numeric(18, 4)};
    DecimalField sub_wpdj{this, "sub_wpdj", "单价", numeric(18, 4)};
    DecimalField sub_wpje{this, "sub_wpje", "金额", numeric(18, 4)};
    TextField sub_bz{this, "sub_bz", "备注", chars(50)};
    DecimalField sub_cbj{this, "sub_cbj", "成本价", numeric(18, 4)};
    IntField sub_fg{this, "sub_fg", "方向"};
    DecimalField sub_dfb{this, "sub_dfb", "浮动比例", numeric(9, 2)};
    DecimalField sub_ckdj{this, "sub_ckdj", "参考单价", numeric(18, 4)};
    DecimalField sub_js{this, "sub_js", "件数", numeric(18, 4)};
    IntField sub_ddid{this, "sub_ddid", "订单"};
    IntField sub_ddsubid{this, "sub_ddsubid", "订单明细"};
    TextField sub_ddbh{this, "sub_ddbh", "订单编号", chars(20)};
    IntField sub_bomid{this, "sub_bomid", "物料清单"};
    IntField sub_ckid{this, "sub_ckid", "仓库"};
    DecimalField sub_djsl{this, "sub_djsl", "单件数量", numeric(18, 4)};
    DecimalField sub_sl{this, "sub_sl", "税率", numeric(9, 2)};
    DecimalField sub_bhsdj{this, "sub_bhsdj", "不含税单价", numeric(18, 4)};
    DecimalField sub_kpsl{this, "sub_kpsl", "开票数量", numeric(18, 4)};
    DecimalField sub_kpje{this, "sub_kpje", "开票金额", numeric(18, 4)};
    IntField sub_dyautoid{this, "sub_dyautoid", "来源明细"};
    TextField sub_ph{this, "sub_ph", "批号", chars(20)};
    DecimalField sub_thsl{this, "sub_thsl", "已退数量", numeric(18, 4)};
    DateField sub_djrq{this, "sub_djrq", "登记日期"};
    IntField sub_djlx{this, "sub_djlx", "单据类型"};
    IntField sub_dwid{this, "sub_dwid", "单位"};
    IntField sub_sh{this, "sub_sh", "审核"};
    DateField sub_shrq{this, "sub_shrq", "审核日期"};
    TextField sub_xflh{this, "sub_xflh", "需方料号", chars(20)};
    BoolField sub_mrpf{this, "sub_mrpf", "占用入库"};
    TextField sub_djbh{this, "sub_djbh", "单据编号", chars(20)};
    IntField sub_xh{this, "sub_xh", "序号"};
    TextField sub_bbfh{this, "sub_bbfh", "币别", chars(10)};
    BigIntField sub_blxh{this, "sub_blxh", "过账序号"};
    IntField sub_xsddsubid{this, "sub_xsddsubid", "销售订单明细"};
    DecimalField sub_se{this, "sub_se", "税额", numeric(18, 4)};
    DecimalField sub_yf{this, "sub_yf", "运费", numeric(18, 4)};
    DecimalField sub_zkl{this, "sub_zkl", "折扣", numeric(9, 2)};
    DecimalField sub_zqdj{this, "sub_zqdj", "零售价", numeric(18, 4)};

    // The document header (loaded by sub_id once and kept; reloaded by Header(true)).
    Tdbjl& Header(bool reload = false);
    // Uses the caller's header record (kept current by the caller, who outlives this record)
    // instead of loading one: the document flows write many lines of one header.
    void ShareHeader(Tdbjl* header) { m_shared = header; }
    // The parameters the line's checks use (given by the flow that saves it).
    void setParams(const tdblink* params) { m_params = params; }

    // Posting of this line by its document's audit. A line already stored posted (a save-and-post
    // wrote it so in this transaction) keeps what it was written with and gets the posting's
    // other effects only. postingDate: the server date of the audit.
    void Post(const QDate& postingDate);
    // Cancel posting by the document's cancel audit.
    void CancelPost();
    // Sets the order line's returned (type 22) or delivered (21, 11) quantity from the saved
    // lines and the order's completion from its lines, leaving a force-completed order as it is.
    // Raises no business error (the sales order query window runs it over many lines).
    void RecomputeOrderStatus();
    // Sets the last trade price (JC_KHWPZL.jhdj) of each goods from its audited lines.
    static void RefreshLastTradePrices(Tdm& db, QList<int> goods);

protected:
    void AfterLoad() override;
    void CheckBeforeSave() override;
    // Writes the row and moves the kept stock balance by the change in its audited contribution.
    void WriteRow() override;
    void DeleteRow() override;
    void CheckAfterSave() override;
    void AfterDelete() override;

private:
    const tdblink& params() const;
    void takeSequence();
    void takeCost();
    // The order effects of the line (sales/orderfulfilment.cpp), an OrderEvent.
    void followOrder(int event) const;
    // The shared header's gathered stock while its document posts (nullptr otherwise).
    GatheredStock* gathered() const;
    void checkStock(int warehouse);
    // Removes the contribution of the row as stored (when audited), adds the row's own now (when
    // audited), and takes the written values as the stored ones.
    void moveBalance(bool removed);

    const tdblink* m_params;
    std::unique_ptr<Tdbjl> m_header;
    Tdbjl* m_shared = nullptr;
    int m_shBefore = 0; // sub_sh as stored before this save
    // The kept stock of one goods and warehouse as the last balance move of this write left it,
    // so the negative-stock check after the write needs no read of its own.
    struct KeptStock {
        int goods = 0;
        int warehouse = 0;
        Decimal qty;
    };
    std::optional<KeptStock> m_keptAfter;
};

} // namespace qmx
