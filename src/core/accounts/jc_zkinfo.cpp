// Account record: an account that a stock document or a transfer used cannot be deleted.
#include "accounts/jc_zkinfo.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_ZKINFO)

void TJC_ZKINFO::CheckBeforeDelete() {
    RaiseIfExists(QStringLiteral("dbjl"), QStringLiteral("zkid = ?"), {ID.get()},
                  QStringLiteral("已经有发生的记录，做不能删除!!!"));
    RaiseIfExists(QStringLiteral("QL_TXZZ"), QStringLiteral("fzkid = ? OR szkid = ?"), {ID.get(), ID.get()},
                  QStringLiteral("已经在转账提现单中发生，故不能删除"));
}

} // namespace qmx
