// Unit ledger records (往来账 ZW_ZWJL, and the invoice-based 发票往来账 ZW_ZWJLF): one entry per
// posted document and business unit. They validate nothing.
#pragma once
#include "records/tbase.h"

namespace qmx {

// Columns shared by both unit ledgers.
class UnitLedgerRecord : public Tbase {
public:
    UnitLedgerRecord(Tdm& db, const char* table) : Tbase(db, table, "AUTOID", KeyKind::Identity) {}

    IntField AUTOID{this, "AUTOID"};
    DateField DJRQ{this, "DJRQ", "日期"};
    IntField DWID{this, "DWID", "单位"};
    DecimalField ZJJE{this, "ZJJE", "增加金额", numeric(18, 4)};
    DecimalField JSJE{this, "JSJE", "减少金额", numeric(18, 4)};
    TextField ZY{this, "ZY", "摘要", chars(100)};
    TextField DJBH{this, "DJBH", "单据编号", chars(20)};
    IntField DJLX{this, "DJLX", "单据类型"};
    IntField DJID{this, "DJID", "单据"};
};

class TZW_ZWJL : public UnitLedgerRecord {
public:
    explicit TZW_ZWJL(Tdm& db) : UnitLedgerRecord(db, "ZW_ZWJL") {}
    // The key of the entry a document wrote (type and key); 0 when it has none or several.
    static int EntryOf(Tdm& db, int djlx, int djid);
};

class TZW_ZWJLF : public UnitLedgerRecord {
public:
    explicit TZW_ZWJLF(Tdm& db) : UnitLedgerRecord(db, "ZW_ZWJLF") {}
};

} // namespace qmx
