// Bank and cash account record (账户, JC_ZKINFO).
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_ZKINFO : public Tbase {
public:
    explicit TJC_ZKINFO(Tdm& db) : Tbase(db, "JC_ZKINFO", "ID", KeyKind::Counted) {}

    IntField ID{this, "ID"};
    TextField zk_lx{this, "zk_lx", "账户类型", chars(1)};  // kind; this program writes "Y" (bank account)
    TextField zk_mc{this, "zk_mc", "账户名称", chars(100)};  // 账户名称

protected:
    void CheckBeforeDelete() override;
};

} // namespace qmx
