// Session context (tdblink): the company's system parameters (SYS_XTCS), read once at start-up,
// and a few shared look-ups. g_link is the process-wide instance, for the windows; core flows
// receive it in their Session.
#pragma once
#include "platform/decimal.h"
#include <QDate>
#include <QString>

namespace qmx {

class Tdm;

class tdblink {
public:
    // Loads the parameters. Raises ConfigError when parameter 21 (default tax rate) is not a
    // number: nothing can run without it.
    explicit tdblink(Tdm& db);

    bool Param1 = false;
    bool AutoSearch = false;             // 2
    bool SupplierLastPrice = false;      // 4
    bool AllowNegativeStock = false;     // 5
    bool AllowZeroPrice = false;         // 6
    bool SaveConfirm = false;            // 7
    bool Param8Flag = false;             // 8 (value1)
    int DefaultWarehouseId = 0;          // 9: key of the warehouse whose number defvalue holds
    bool SalesDiscounts = false;         // 10
    bool PrepaymentReceipts = false;     // 11
    bool ReceiptWithinOrder = false;     // 12
    bool MrpAllocation = false;          // 13
    bool MrpDetailButton = false;        // 14
    bool Param15 = false;
    bool LineWarehouseFromGoods = false; // 16
    bool Param17 = false;
    QString CostMethod;                  // 8 (defvalue)
    bool Param19 = false;
    bool Param20 = false;
    Decimal DefaultTaxRate;              // 21

    // Unit price of the earliest audited sales-slip line of this goods for this customer up
    // to the date; 0 when none.
    Decimal FirstSalePrice(int goodsId, int unitId, const QDate& date) const;
    // Latest approved fixed cost of the goods up to the date; 0 when none.
    Decimal LatestCost(int goodsId, const QDate& date) const;

private:
    Tdm& m_db;
};

tdblink& g_link();
bool hasGLink();
void setGLink(tdblink* link);

} // namespace qmx
