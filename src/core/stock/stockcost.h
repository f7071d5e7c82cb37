// Stock quantities and costing (库存与成本): stock on hand, moving-average cost, last purchase
// price, set cost and available stock. Every figure is the sum over the audited stock lines it
// defines; stock and value are read from a balance kept per goods and warehouse (CK_KCYE) that
// posting keeps equal to those sums, so no figure sums the whole history.
#pragma once
#include "platform/decimal.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <map>
#include <tuple>

namespace qmx {

class Tdm;

namespace cost_method {
inline const QString movingAverage = QStringLiteral("移动加权平均法");
inline const QString lastPurchase = QStringLiteral("最近一次采购价");
inline const QString setCost = QStringLiteral("设定成本");
} // namespace cost_method

// Σ sub_wpsl × sub_fg over the audited lines of the goods, in the warehouse (all warehouses when
// warehouse <= 0). 0 when there are none.
Decimal StockOnHand(Tdm& db, int warehouse, int goods);
struct GatheredStock;
// Stock on hand of every goods item with audited lines, in one statement (goods key -> stock).
QHash<int, Decimal> StockByGoods(Tdm& db, int warehouse);
// Σ sub_wpsl × sub_fg × sub_cbj over the same lines.
Decimal StockValue(Tdm& db, int warehouse, int goods);

// Unit cost of a movement of the goods under the costing method:
// - moving average: value / quantity of the audited lines before the posting sequence `before`
//   (0: no limit), in the warehouse (all when <= 0); when that quantity is not above 0, the cost
//   of the latest such line; 0 when there is none;
// - last purchase price: LastPurchasePrice at the date;
// - any other method: 0.
// gathered: the document posting now, whose gathered movements count as written.
Decimal UnitCost(Tdm& db, const QString& method, int warehouse, int goods, qint64 before, const QDate& date,
                 const GatheredStock* gathered = nullptr);
// Unit price of the newest audited purchase receipt line (type 11) of the goods posted on or
// before the date: newest posting date, then newest line. 0 when none.
Decimal LastPurchasePrice(Tdm& db, int goods, const QDate& date);
// The newest valid set cost price (CB_CBINFO, zt = 1) registered on or before the date; 0 when none.
Decimal SetCost(Tdm& db, int goods, const QDate& date);
// The cost proposed for a new line: the set cost under "设定成本", otherwise the unit cost now.
Decimal GoodsCostAt(Tdm& db, const QString& method, int goods, int warehouse, const QDate& date);
// --- the kept stock balance (CK_KCYE) ---
// A kept quantity (sl, NUMERIC(18,4)) stays below 10^11 in magnitude, as a line's quantity does,
// so that every backend keeps it exactly; a kept value (je, NUMERIC(28,8)) below 10^20.
inline const QString balanceRangeText = QStringLiteral("库存余额超出范围");
// Movements of months gathered over a document's lines, written with one statement.
struct MonthMovements {
    std::map<std::tuple<int, int, int>, std::pair<Decimal, WideDecimal>> byGoodsWarehouseMonth;
};
// The kept stock of one document's goods and warehouses while its lines are posted: read once
// (ReadGatheredStock), moved in memory line by line as the balance would move, and written with
// one statement per table (WriteGatheredStock) in the same transaction.
struct GatheredStock {
    struct Kept {
        Decimal qty;          // the balance as the lines have left it so far
        WideDecimal value;
        Decimal movedQty;     // what is still to be written
        WideDecimal movedValue;
        bool belowRead = false; // the audited stock before `first` was read (moving-average cost)
        Decimal belowQty;
        WideDecimal belowValue;
    };
    std::map<std::pair<int, int>, Kept> kept; // by goods, warehouse
    // The balances are kept here (read for several lines); otherwise each movement is written at
    // once and only the months are gathered.
    bool keepsBalances = false;
    // The first posting sequence number reserved for the document's lines (0: none); no other
    // line can take a number from it to the end of the reservation.
    qint64 first = 0;
    // Every movement gathered since the read, with its line's sequence number, in order.
    struct Moved {
        int goods = 0, warehouse = 0;
        qint64 sequence = 0;
        Decimal qty;
        WideDecimal value;
    };
    std::vector<Moved> moved;
    MonthMovements months;
    // Gathered but not yet written: of one warehouse, or of all when warehouse <= 0.
    std::pair<Decimal, WideDecimal> pending(int goods, int warehouse) const;
};
// Reads the kept balances of the goods and warehouses (one per line; a single line's movement
// is written at once instead); with `first` > 0 and `costs`, also their audited stock before that
// sequence number, for moving-average costs of lines numbered from it. Before any movement is
// gathered.
void ReadGatheredStock(Tdm& db, GatheredStock& stock, const QList<std::pair<int, int>>& goodsWarehouses, qint64 first,
                       bool costs);
// Adds (direction +1) or removes (-1) one audited line's contribution to the balance of its goods
// and warehouse (CK_KCYE) and to its movements of the line's month (CK_KCYE_M). Runs inside the
// posting transaction. Returns the balance's quantity after the change (0 when nothing moved).
// A change that would take a kept figure out of its range fails with balanceRangeText.
// later: gathers the movement there instead of writing it (sequence: the line's posting sequence
// number); WriteGatheredStock writes it, in the same transaction.
Decimal ApplyStockMovement(Tdm& db, int goods, int warehouse, const QDate& day, int sign, const Decimal& qty,
                           const Decimal& cost, int direction, GatheredStock* later = nullptr, qint64 sequence = 0);
// Adds the gathered movements to CK_KCYE and CK_KCYE_M and empties them.
void WriteGatheredStock(Tdm& db, GatheredStock& stock);
// yyyymm of a line's date, the month key of CK_KCYE_M (0 for a line without a date).
int StockMonth(const QDate& day);
// A goods and warehouse whose kept balance (month -1) or kept movements of one month differ from
// the sums over its audited lines.
struct StockBalanceDifference {
    int goods = 0, warehouse = 0;
    int month = -1;               // -1: the balance in CK_KCYE; else yyyymm in CK_KCYE_M
    Decimal keptQty, linesQty; // kept, summed from dbjlsub
    WideDecimal keptValue, linesValue;
};
// Recomputes every balance exactly from the lines and reports the differences (none when all
// agree), comparing the digits the database keeps (every digit on PostgreSQL, 15 on SQLite).
QList<StockBalanceDifference> CheckStockBalances(Tdm& db);
// Rewrites every balance and month from the lines (repair after a difference). Inside a transaction.
void RebuildStockBalances(Tdm& db);

// Planned receipts minus planned issues of the goods and batch (each negative or missing sum
// counting 0), plus its audited stock, plus saved but unaudited movements that are neither
// reserved nor made for an order.
Decimal AvailableStock(Tdm& db, int goods, const QString& batch);

} // namespace qmx
