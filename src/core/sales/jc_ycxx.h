// Customer prepayments (预存款, JC_YCXX): written by the receipt audit, switched in use (启用) or
// stopped (停用) by hand; at most one in use per customer.
#pragma once
#include "platform/listquery.h"
#include "records/tbase.h"

namespace qmx {

struct Session;

namespace prepayment_text {
inline const QString secondInUse = QStringLiteral("已经有预存款了，故不能再次，预存处理了");
inline const QString usedBySales = QStringLiteral("已经发生销售记录，故不能删除");
} // namespace prepayment_text

class TJC_YCXX : public Tbase {
public:
    explicit TJC_YCXX(Tdm& db) : Tbase(db, "JC_YCXX", "autoid", KeyKind::Identity) {
        // Two workstations enabling two rows of one customer at once: the index refuses the
        // second with the same message as the count after the write.
        declareUnique("ux_jc_ycxx_khid_inuse", {"khid"}, prepayment_text::secondInUse);
    }

    IntField autoid{this, "autoid"};
    IntField khid{this, "khid", "客户"};
    DateField djrq{this, "djrq", "登记日期"};
    DecimalField ycje{this, "ycje", "预存款", numeric(18, 4)};
    IntField zt{this, "zt", "状态"}; // 1 启用, 0 停用
    IntField skdid{this, "skdid", "收款单"};
    DecimalField kkje{this, "kkje", "已扣金额", numeric(18, 4)};

protected:
    void CheckAfterSave() override;
    // A stock document paid from the prepayment keeps it.
    void CheckBeforeDelete() override;
};

// "预存款管理": every prepayment with its customer's dw_no and dw_mc; with a text, those whose
// customer name contains it.
ListQuery prepaymentListQuery(const Session& s, const QString& customerName);
// Sets the state of a stored prepayment (1 in use, 0 stopped) in one transaction. Raises
// qmx::Error: a second prepayment in use for the customer, or the row gone.
void SetPrepaymentState(Tdm& db, int autoid, int state);

} // namespace qmx
