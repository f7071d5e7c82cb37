// Stock document header record (出入库单, dbjl): one row per document that moves goods; its lines
// are Tdbjlsub rows. Audit (审核/过账) and cancel audit live in stockdocument.h.
#pragma once
#include "records/tbase.h"
#include "stock/doctype.h"
#include "stock/stockcost.h"
#include <QSet>
#include <memory>
#include <vector>

namespace qmx {

class Tdbjlsub;
class TCW_JCJL;
class TCW_JCJL1;
class tdblink;

class Tdbjl : public Tbase {
public:
    explicit Tdbjl(Tdm& db);
    ~Tdbjl() override;

    static QString duplicateNumberText() { return QStringLiteral("编号重复了，故不能保存!!!"); }
    static QString auditedText() { return QStringLiteral("此单已经审核"); }

    IntField ID{this, "ID"};
    IntField DJLX{this, "DJLX", "单据类型"};
    IntField DWID{this, "DWID", "单位编号"};
    DateField DJRQ{this, "DJRQ", "登记日期"};
    IntField sh{this, "sh", "审核"};
    TextField djbh{this, "djbh", "单据编号", chars(20)};
    TextField bz{this, "bz", "备注", chars(50)};
    IntField ckid{this, "ckid", "仓库"};
    IntField zkid{this, "zkid", "账户"};
    DecimalField sfje{this, "sfje", "实付金额", numeric(18, 4)};
    DecimalField yhje{this, "yhje", "优惠金额", numeric(18, 4)};
    TextField zdr{this, "zdr", "制单人", chars(20)};
    TextField djmc{this, "djmc", "单据名称", chars(20)};
    IntField shzt{this, "shzt", "收货否"};
    TextField fjsm{this, "fjsm", "附件说明", chars(30)};
    IntField wpid{this, "wpid", "物品编号"};
    DecimalField lysl{this, "lysl", "领用数量", numeric(18, 4)};
    IntField ddid{this, "ddid", "订单"};
    IntField ddsubid{this, "ddsubid", "订单明细"};
    DecimalField jsje{this, "jsje", "结算金额", numeric(18, 4)};
    BoolField yfkxf{this, "yfkxf", "预付款消费"};
    IntField ycxfid{this, "ycxfid", "预存消费"};
    DecimalField yczkl{this, "yczkl", "预存折扣率", numeric(9, 2)};
    DecimalField zhje{this, "zhje", "折后金额", numeric(18, 4)};
    DecimalField xszkl{this, "xszkl", "销售折扣率", numeric(9, 2)};
    IntField crlx{this, "crlx", "出入类型"};
    DecimalField wgrksl{this, "wgrksl", "完工入库数量", numeric(18, 4)};
    DateField wcrq{this, "wcrq", "完成日期"};
    TextField llr{this, "llr", "领料人", chars(20)};
    DateField shrq{this, "shrq", "审核日期"};
    IntField bmid{this, "bmid", "部门"};
    TextField jsr{this, "jsr", "经手人", chars(20)};
    BoolField mrpf{this, "mrpf", "占用入库"};
    TextField khddh{this, "khddh", "客户订单号", chars(20)};
    TextField bbfh{this, "bbfh", "币别", chars(10)};
    IntField cgjlid{this, "cgjlid", "采购计划"};
    DecimalField yf{this, "yf", "运费", numeric(18, 2)};
    IntField jzzt{this, "jzzt", "日结"};

    int sign() const { return docTypeSign(DJLX.get()); }
    // The parameters its lines work with, given by the flow that loads them.
    void setParams(const tdblink* params) { m_params = params; }
    // The stored lines, issues first ("order by sub_fg"), then by key.
    std::vector<std::unique_ptr<Tdbjlsub>> Lines() const;
    // Deletes every stored line through its record (undoing its order effects), keeps the header.
    void DeleteLines();
    // Draws the posting sequence numbers of `count` lines of this document's sign and date with
    // one counter update; its lines saved next take them in order (a line finding none left
    // draws its own). Inside the transaction that saves the lines.
    void ReserveLineSequences(int count);
    // The next reserved number for a line of this sign and date, or 0 when none is left.
    qint64 TakeReservedSequence(int sign, const QDate& day);
    // Goods the saving flow found to exist (read when it locked them): its lines need not look
    // them up one by one.
    void KnowGoods(QSet<int> goods) { m_knownGoods = std::move(goods); }
    bool KnowsGoods(int goods) const { return m_knownGoods.contains(goods); }
    // From here on, what the postings of the lines sharing this header write is gathered here
    // and written once for the document by WriteGathered, before the flow commits: the kept
    // balances and month movements of their goods, their journal rows, the goods whose last
    // trade price follows them. stock: the goods and warehouses the lines move, whose kept
    // balances are read here at once (with the stock before the reserved sequence numbers, for
    // the lines' moving-average costs). Called after ReserveLineSequences; a second call while
    // gathering changes nothing.
    void GatherPostings(const QList<std::pair<int, int>>& stock);
    GatheredStock* gatheredStock();
    // A posted line's journal row and its goods' last trade price: gathered while gathering,
    // written at once otherwise.
    void PostJournalRow(std::unique_ptr<TCW_JCJL> row);
    void PostJournalRow(std::unique_ptr<TCW_JCJL1> row);
    void PostTradePrice(int goods);
    void WriteGathered();

protected:
    void AfterLoad() override;
    void CheckBeforeSave() override;
    void CheckAfterSave() override;
    void DeleteRow() override;

private:
    const tdblink* m_params = nullptr;
    QSet<int> m_knownGoods;
    struct Gathered;
    std::unique_ptr<Gathered> m_gathered;
    struct Reserved {
        int sign = 0;
        QDate day;
        qint64 next = 0;
        int left = 0;
    } m_reserved;
};

} // namespace qmx
