// Bank and cash accounts (银行资料): the saves and deletes of the account screens and the
// statement of their list. Each runs as one transaction and raises BusinessError/DbError when
// refused.
#pragma once
#include "platform/listquery.h"
#include <QString>

namespace qmx {

class Tdm;

// A new bank account (kind "Y"); returns its key.
int addAccount(Tdm& db, const QString& name);
// Renames the account and makes it a bank account. False when the row no longer exists.
bool editAccount(Tdm& db, int id, const QString& name);
// Refused while a stock document or a transfer uses it. False when the row no longer exists.
bool deleteAccount(Tdm& db, int id);
// Bank accounts only (kind "Y"): columns ID, zk_mc, zk_lx.
ListQuery accountListQuery();
// Every account, whatever its kind: for account choices in documents and balances.
ListQuery allAccountsQuery();

} // namespace qmx
