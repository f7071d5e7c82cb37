// Order template line record: its checks and its goods.
#include "sales/jc_cpsub.h"
#include "sales/ordertemplate.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_CPSUB)

const TJC_WPINFO& TJC_CPSUB::goods() {
    // Reloads when WPID has changed since the last call. A missing goods item leaves ID at 0, so
    // it is queried again each time.
    if (!m_goods || m_goods->ID.get() != WPID.get()) {
        m_goods = std::make_unique<TJC_WPINFO>(db());
        m_goods->Load(WPID.get());
    }
    return *m_goods;
}

void TJC_CPSUB::CheckBeforeSave() {
    if (FID.get() < 1 || countWhere(QStringLiteral("JC_CP"), QStringLiteral("ID = ?"), {FID.get()}) == 0)
        Fail(ordertemplate_text::noTemplate);
    if (WPID.get() < 1 || countWhere(QStringLiteral("JC_WPINFO"), QStringLiteral("ID = ?"), {WPID.get()}) == 0)
        Fail(ordertemplate_text::noGoods);
    // SL is already rounded to four places, so 0.00004 has become 0 and is refused.
    if (SL.get() <= Decimal(0)) Fail(ordertemplate_text::noQuantity);
}

} // namespace qmx
