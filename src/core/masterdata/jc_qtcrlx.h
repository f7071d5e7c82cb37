// Reason of other stock receipts and issues (出入类型, JC_QTCRLX).
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJC_QTCRLX : public Tbase {
public:
    explicit TJC_QTCRLX(Tdm& db) : Tbase(db, "JC_QTCRLX", "id", KeyKind::Counted) {}

    IntField id{this, "id"};
    TextField djlb{this, "djlb", "出入类别", chars(1)};  // direction: "R" 入库, "C" 出库
    TextField crlx{this, "crlx", "出入说明", chars(50)};  // 出入说明, the reason's name

protected:
    void CheckBeforeSave() override;
};

} // namespace qmx
