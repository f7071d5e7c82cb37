// Balances of business units and accounts (余额), summed from the unit and account ledgers.
#pragma once
#include "platform/decimal.h"

namespace qmx {

class Tdm;

// What a customer (unit type "K") owes: Σ(ZJJE − JSJE); for any other unit what is owed to it:
// Σ(JSJE − ZJJE). Over every ZW_ZWJL entry of the unit.
Decimal UnitBalance(Tdm& db, int unit);
// The unit's balance before a document's entry: the entries with a smaller key (openings left
// out) plus the unit's opening entries. 0 when the document has no entry.
Decimal BalanceBeforeDocument(Tdm& db, int unit, int documentKey);
// Σ(zjje − jsje) of the account's ZW_ZKJL entries.
Decimal AccountBalance(Tdm& db, int account);

} // namespace qmx
