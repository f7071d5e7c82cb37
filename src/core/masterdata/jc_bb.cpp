// Currency record: documents refer to a currency by its symbol, so a symbol in use (and the
// base currency's) can be neither changed nor deleted; amounts are converted by the rate.
#include "masterdata/jc_bb.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_BB)

void TJC_BB::CheckBeforeSave() {
    if (hl.get() <= Decimal()) Fail(QStringLiteral("汇率必须大于零"));
    if (state() != Loaded || BBFH.get() == BBFH.loaded()) return;
    const QString old = BBFH.loaded();
    RaiseIfExists(QStringLiteral("XS_DD"), QStringLiteral("bbfh = ?"), {old},
                  QStringLiteral("币别代号已经发生了，故不能更改"));
    RaiseIfExists(QStringLiteral("dbjl"), QStringLiteral("bbfh = ?"), {old},
                  QStringLiteral("在业务单据中已经发生了，故不能更改"));
    if (old == baseSymbol()) Fail(QStringLiteral("本位币代号不能更改"));
}

void TJC_BB::CheckBeforeDelete() {
    RaiseIfExists(QStringLiteral("XS_DD"), QStringLiteral("bbfh = ?"), {BBFH.get()},
                  QStringLiteral("此币别已经发生了，故不能删除"));
    RaiseIfExists(QStringLiteral("dbjl"), QStringLiteral("bbfh = ?"), {BBFH.get()},
                  QStringLiteral("此单据中已经发生了，故不能删除"));
    if (BBFH.get() == baseSymbol()) Fail(QStringLiteral("本位币不能删除"));
}

} // namespace qmx
