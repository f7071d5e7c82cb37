// Sales journal record (销售进出账, CW_JCJL): one row per goods line of a sales document, per
// receipt and per sales invoice line, ordered by lsh (the date as yyyymmdd followed by a
// five-digit daily sequence).
#pragma once
#include "records/tbase.h"
#include <memory>
#include <vector>

namespace qmx {

class TCW_JCJL : public Tbase {
public:
    explicit TCW_JCJL(Tdm& db) : Tbase(db, "CW_JCJL", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    DateField djrq{this, "djrq", "日期"};
    TextField zysm{this, "zysm", "摘要", chars(200)};
    IntField wpid{this, "wpid", "物品"};
    DecimalField fhsl{this, "fhsl", "发货数量", numeric(18, 4)};
    DecimalField fhje{this, "fhje", "发货金额", numeric(18, 4)};
    DecimalField thsl{this, "thsl", "退货数量", numeric(18, 4)};
    DecimalField thje{this, "thje", "退货金额", numeric(18, 4)};
    DecimalField skje{this, "skje", "收款金额", numeric(18, 4)};
    DecimalField wskje{this, "wskje", "未收款金额", numeric(18, 4)};
    DecimalField kpje{this, "kpje", "开票金额", numeric(18, 4)};
    DecimalField wkpje{this, "wkpje", "未开票金额", numeric(18, 4)};
    DecimalField yhje{this, "yhje", "优惠金额", numeric(18, 4)};
    IntField fid{this, "fid", "单据"};
    IntField djlx{this, "djlx", "单据类型"};
    IntField dwid{this, "dwid", "单位"};
    BigIntField lsh{this, "lsh", "流水号"};
    IntField djlb{this, "djlb", "类别"};

protected:
    // Receipt rows carry the fixed summary; a row without lsh takes the next one of its date
    // (a stored lsh is kept, so a later save never renumbers).
    void CheckBeforeSave() override;
};

class TCW_JCJL1 : public Tbase {
public:
    explicit TCW_JCJL1(Tdm& db) : Tbase(db, "CW_JCJL1", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    DateField DJRQ{this, "DJRQ", "日期"};
    TextField ZYSM{this, "ZYSM", "摘要", chars(200)};
    IntField WPID{this, "WPID", "物品"};
    DecimalField cgrksl{this, "cgrksl", "采购入库数量", numeric(18, 4)};
    DecimalField cgrkje{this, "cgrkje", "采购入库金额", numeric(18, 4)};
    DecimalField cgthsl{this, "cgthsl", "采购退货数量", numeric(18, 4)};
    DecimalField cgthje{this, "cgthje", "采购退货金额", numeric(18, 4)};
    DecimalField fkje{this, "fkje", "付款金额", numeric(18, 4)};
    DecimalField wfkje{this, "wfkje", "未付款金额", numeric(18, 4)};
    DecimalField kpje{this, "kpje", "开票金额", numeric(18, 4)};
    DecimalField wkpje{this, "wkpje", "未开票金额", numeric(18, 4)};
    DecimalField yhje{this, "yhje", "优惠金额", numeric(18, 4)};
    IntField fid{this, "fid", "单据"};
    IntField djlx{this, "djlx", "单据类型"};
    IntField dwid{this, "dwid", "单位"};
    BigIntField lsh{this, "lsh", "流水号"};

protected:
    void CheckBeforeSave() override;
};

// Saves new journal rows as their saves one after the other would, with one INSERT: the serial
// numbers of each date and the keys are taken at once, in the rows' order.
void SaveJournalRows(const std::vector<std::unique_ptr<TCW_JCJL>>& rows);
void SaveJournalRows(const std::vector<std::unique_ptr<TCW_JCJL1>>& rows);

} // namespace qmx
