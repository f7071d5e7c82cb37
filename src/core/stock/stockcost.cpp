// Stock and cost: the kept balance per goods and warehouse, the lines after a posting sequence
// (covering indexes of the stock migration), and the balance's check against the lines.
#include "stock/stockcost.h"
#include "app/kortool.h"
#include "platform/tdm.h"
#include "records/tbase.h"
#include "stock/doctype.h"
#include <QSet>
#include <map>
#include <tuple>

namespace qmx {

namespace {
// Stock figures exist twice: as audited lines in dbjlsub and as running totals in CK_KCYE (per
// goods and warehouse) and CK_KCYE_M (also per month). ApplyStockMovement keeps both totals in
// step with each movement, the balance readers use CK_KCYE alone, and CheckStockBalances and
// RebuildStockBalances compare the totals with the lines or recreate them. UnitCost derives the
// moving average from the kept balance, so a movement posted to the lines but not to the totals
// would distort later costs.
Decimal dec(const QVariant& v) { return Decimal::fromVariant(v); }

// The kept figures' ranges (see balanceRangeText), bound as exact text.
const QString kKeptQuantityLimit = QStringLiteral("100000000000");
const QString kKeptValueLimit = QStringLiteral("100000000000000000000");

// " AND sub_ckid = ?" with its value when the warehouse is given.
QString warehouseFilter(int warehouse, QVariantList& params) {
    if (warehouse <= 0) return {};
    params << warehouse;
    return QStringLiteral(" AND sub_ckid = ?");
}
} // namespace

// The kept balance of the goods (quantity, value), in one warehouse or all when warehouse <= 0.
static std::pair<Decimal, WideDecimal> balanceOf(Tdm& db, int warehouse, int goods) {
    QVariantList p{goods};
    QString w;
    if (warehouse > 0) {
        w = QStringLiteral(" AND ckid = ?");
        p << warehouse;
    }
    QSqlQuery q = db.queryPrepared(QStringLiteral("SELECT sum(sl), sum(je) FROM CK_KCYE WHERE wpid = ?") + w, p);
    std::pair<Decimal, WideDecimal> out;
    if (q.next()) out = {dec(q.value(0)), WideDecimal::fromVariant(q.value(1))};
    q.finish();
    return out;
}

Decimal StockOnHand(Tdm& db, int warehouse, int goods) { return balanceOf(db, warehouse, goods).first; }

// Goods without any balance row are absent from the result rather than present with 0.
QHash<int, Decimal> StockByGoods(Tdm& db, int warehouse) {
    QVariantList p;
    QString w;
    if (warehouse > 0) {
        w = QStringLiteral(" WHERE ckid = ?");
        p << warehouse;
    }
    QSqlQuery q = db.query(QStringLiteral("SELECT wpid, sum(sl) FROM CK_KCYE%1 GROUP BY wpid").arg(w), p);
    QHash<int, Decimal> out;
    while (q.next()) out.insert(q.value(0).toInt(), dec(q.value(1)));
    q.finish();
    return out;
}

Decimal StockValue(Tdm& db, int warehouse, int goods) { return balanceOf(db, warehouse, goods).second.toDecimal(); }

// 15 March 2024 gives 202403 and an empty date 0. The number has to agree with the dialect's
// monthKey expression used over the lines, or the check would file kept and summed figures under
// different months.
int StockMonth(const QDate& day) { return IsEmptyDate(day) ? 0 : day.year() * 100 + day.month(); }

namespace {
const QString kBalanceUpsertTail = QStringLiteral(
    "SET sl = round(%1.sl + excluded.sl, 4), je = round(%1.je + excluded.je, 8) "
    "WHERE abs(%1.sl + excluded.sl) < CAST(? AS NUMERIC) AND abs(%1.je + excluded.je) < CAST(? AS NUMERIC)");

// Adds rows of (key columns..., quantity, value) to a kept table with one statement, one row per
// key so that no row is updated twice; fails when a sum would leave the kept range.
void addKept(Tdm& db, const QString& table, const QString& keys, int keyCount, const QList<QVariantList>& rows) {
    if (rows.isEmpty()) return;
    const QString row = u'(' + QStringLiteral("?, ").repeated(keyCount) + QStringLiteral("CAST(? AS NUMERIC), CAST(? AS NUMERIC))");
    QStringList values;
    QVariantList p;
    for (const QVariantList& r : rows) {
        values << row;
        p << r;
    }
    p << kKeptQuantityLimit << kKeptValueLimit;
    // table and keys are the program's own constants.
    const int written = db.exec(QStringLiteral("INSERT INTO %1 (%2, sl, je) VALUES %3 ON CONFLICT (%2) DO UPDATE ")
                                        .arg(table, keys, values.join(QStringLiteral(", "))) +
                                    kBalanceUpsertTail.arg(table),
                                p);
    if (written != int(rows.size())) Tbase::Fail(balanceRangeText);
}

void gatherMonth(GatheredStock& later, int goods, int warehouse, const QDate& day, const Decimal& qty, const WideDecimal& value) {
    auto& m = later.months.byGoodsWarehouseMonth[{goods, warehouse, StockMonth(day)}];
    m.first += qty;
    m.second += value;
}

const Decimal kQuantityLimit = Decimal::fromVariant(kKeptQuantityLimit);
const WideDecimal kValueLimit = WideDecimal::fromVariant(kKeptValueLimit);
} // namespace

std::pair<Decimal, WideDecimal> GatheredStock::pending(int goods, int warehouse) const {
    std::pair<Decimal, WideDecimal> out;
    for (const auto& [key, k] : kept)
        if (key.first == goods && (warehouse <= 0 || key.second == warehouse)) {
            out.first += k.movedQty;
            out.second += k.movedValue;
        }
    return out;
}

void ReadGatheredStock(Tdm& db, GatheredStock& stock, const QList<std::pair<int, int>>& goodsWarehouses, qint64 first,
                       bool costs) {
    stock = {};
    // One movement is written as it comes: reading its balance first would only add a statement.
    if (goodsWarehouses.size() <= 1) return;
    stock.keepsBalances = true;
    QList<int> goods, warehouses;
    for (const auto& [g, w] : goodsWarehouses) {
        if (g == 0) continue;
        if (!goods.contains(g)) goods << g;
        if (!warehouses.contains(w)) warehouses << w;
        stock.kept[{g, w}];
    }
    if (goods.isEmpty()) return;
    costs = costs && first > 0;
    stock.first = costs ? first : 0;
    QVariantList keys;
    for (int g : goods) keys << g;
    for (int w : warehouses) keys << w;
    const QString in = QStringLiteral("IN (%1) AND %3 IN (%2)")
                           .arg(QStringLiteral("?,").repeated(goods.size()).chopped(1),
                                QStringLiteral("?,").repeated(warehouses.size()).chopped(1));
    QString sql;
    QVariantList p;
    if (costs) {
        // The balance less the lines from the first sequence number on (and lines without one),
        // as the moving-average cost of one line computes it.
        const QString lines = QStringLiteral("sub_wpid ") + in.arg(QStringLiteral("sub_ckid")) + QStringLiteral(" AND sub_sh = 1");
        sql = QStringLiteral("SELECT k.wpid, k.ckid, k.sl, k.je, k.sl - coalesce(t.sl, 0), k.je - coalesce(t.je, 0) FROM CK_KCYE k "
                             "LEFT JOIN (SELECT x.w AS wpid, x.c AS ckid, sum(x.q) AS sl, sum(x.v) AS je FROM ("
                             "SELECT sub_wpid AS w, sub_ckid AS c, sub_wpsl * sub_fg AS q, sub_cbj * sub_wpsl * sub_fg AS v "
                             "FROM dbjlsub WHERE %1 AND sub_blxh >= ? "
                             "UNION ALL SELECT sub_wpid, sub_ckid, sub_wpsl * sub_fg, sub_cbj * sub_wpsl * sub_fg "
                             "FROM dbjlsub WHERE %1 AND sub_blxh IS NULL) x GROUP BY x.w, x.c) t "
                             "ON t.wpid = k.wpid AND t.ckid = k.ckid WHERE k.wpid %2")
                  .arg(lines, in.arg(QStringLiteral("k.ckid")));
        p << keys << first << keys << keys;
    } else {
        sql = QStringLiteral("SELECT wpid, ckid, sl, je FROM CK_KCYE WHERE wpid %1").arg(in.arg(QStringLiteral("ckid")));
        p << keys;
    }
    QSqlQuery q = db.queryPrepared(sql, p);
    while (q.next()) {
        auto it = stock.kept.find({q.value(0).toInt(), q.value(1).toInt()});
        if (it == stock.kept.end()) continue;
        it->second.qty = dec(q.value(2));
        it->second.value = WideDecimal::fromVariant(q.value(3));
        if (costs) {
            it->second.belowQty = dec(q.value(4));
            it->second.belowValue = WideDecimal::fromVariant(q.value(5));
        }
    }
    q.finish();
    // A goods and warehouse without a kept balance has no audited line.
    if (costs)
        for (auto& [key, k] : stock.kept) k.belowRead = true;
}

Decimal ApplyStockMovement(Tdm& db, int goods, int warehouse, const QDate& day, int sign, const Decimal& qty,
                           const Decimal& cost, int direction, GatheredStock* later, qint64 sequence) {
    const int f = sign * direction;
    if (f == 0 || goods == 0) return Decimal(0);
    if (later && later->keepsBalances) {
        auto it = later->kept.find({goods, warehouse});
        if (it == later->kept.end()) {
            // Not foreseen by the read: its balance as stored.
            it = later->kept.emplace(std::pair{goods, warehouse}, GatheredStock::Kept{}).first;
            QSqlQuery q = db.queryPrepared(QStringLiteral("SELECT sl, je FROM CK_KCYE WHERE wpid = ? AND ckid = ?"), {goods, warehouse});
            if (q.next()) {
                it->second.qty = dec(q.value(0));
                it->second.value = WideDecimal::fromVariant(q.value(1));
            }
            q.finish();
        }
        GatheredStock::Kept& k = it->second;
        const Decimal moved = qty * Decimal(f);
        const WideDecimal value = WideDecimal::product(moved, cost);
        // The range every single movement keeps, as the stored balance would refuse it.
        if (!((k.qty + moved).abs() < kQuantityLimit) || !((k.value + value).abs() < kValueLimit)) Tbase::Fail(balanceRangeText);
        k.qty += moved;
        k.value += value;
        k.movedQty += moved;
        k.movedValue += value;
        later->moved.push_back({goods, warehouse, sequence, moved, value});
        gatherMonth(*later, goods, warehouse, day, moved, value);
        return k.qty;
    }
    // The value is the exact product, as the sum over the lines computes it; each new figure is
    // rounded to its column's scale, so that REALs (SQLite) carry no float error on. A sum that would
    // leave the kept range updates nothing (and returns no row) instead of overflowing.
    const QVariant after = db.scalar(QStringLiteral("INSERT INTO CK_KCYE (wpid, ckid, sl, je) VALUES (?, ?, CAST(? AS NUMERIC) * ?, "
                                                    "round(CAST(? AS NUMERIC) * CAST(? AS NUMERIC) * ?, 8)) ON CONFLICT (wpid, ckid) DO UPDATE ") +
                                         kBalanceUpsertTail.arg(QStringLiteral("CK_KCYE")) + QStringLiteral(" RETURNING sl"),
                                     {goods, warehouse, qty.toSql(), f, qty.toSql(), cost.toSql(), f, kKeptQuantityLimit,
                                      kKeptValueLimit});
    if (!after.isValid()) Tbase::Fail(balanceRangeText);
    if (later) {
        gatherMonth(*later, goods, warehouse, day, qty * Decimal(f), WideDecimal::product(qty * Decimal(f), cost));
        return dec(after);
    }
    if (db.exec(QStringLiteral("INSERT INTO CK_KCYE_M (wpid, ckid, ny, sl, je) VALUES (?, ?, ?, CAST(? AS NUMERIC) * ?, "
                               "round(CAST(? AS NUMERIC) * CAST(? AS NUMERIC) * ?, 8)) ON CONFLICT (wpid, ckid, ny) DO UPDATE ") +
                    kBalanceUpsertTail.arg(QStringLiteral("CK_KCYE_M")),
                {goods, warehouse, StockMonth(day), qty.toSql(), f, qty.toSql(), cost.toSql(), f, kKeptQuantityLimit,
                 kKeptValueLimit}) != 1)
        Tbase::Fail(balanceRangeText);
    return dec(after);
}

void WriteGatheredStock(Tdm& db, GatheredStock& stock) {
    // Every goods and warehouse a line moved gets its row, as a movement written at once makes it.
    QList<QVariantList> balances;
    QSet<std::pair<int, int>> touched;
    for (const GatheredStock::Moved& m : stock.moved) touched.insert({m.goods, m.warehouse});
    for (auto& [key, k] : stock.kept) {
        if (!touched.contains(key)) continue;
        balances << QVariantList{key.first, key.second, k.movedQty.toSql(), k.movedValue.toString()};
        k.movedQty = Decimal(0);
        k.movedValue = WideDecimal();
    }
    addKept(db, QStringLiteral("CK_KCYE"), QStringLiteral("wpid, ckid"), 2, balances);
    QList<QVariantList> months;
    for (const auto& [key, moved] : stock.months.byGoodsWarehouseMonth)
        months << QVariantList{std::get<0>(key), std::get<1>(key), std::get<2>(key), moved.first.toSql(), moved.second.toString()};
    addKept(db, QStringLiteral("CK_KCYE_M"), QStringLiteral("wpid, ckid, ny"), 3, months);
    stock.months.byGoodsWarehouseMonth.clear();
    stock.moved.clear();
    // What was read no longer stands for the stored rows' future: a later posting reads again.
    stock.kept.clear();
    stock.first = 0;
    stock.keepsBalances = false;
}

namespace {
// Rounded sums: SQLite adds REALs, and rounding each sum to the column's scale keeps it the
// exact figure instead of letting float error build up over many postings.
const QString kLineSums = QStringLiteral(
    "SELECT sub_wpid, coalesce(sub_ckid, 0), round(sum(sub_wpsl * sub_fg), 4), round(sum(sub_wpsl * sub_fg * sub_cbj), 8) "
    "FROM dbjlsub WHERE sub_sh = 1 AND sub_wpid IS NOT NULL GROUP BY sub_wpid, coalesce(sub_ckid, 0)");
QString monthLineSums(Tdm& db) {
    const QString month = db.dialect().monthKey(QStringLiteral("sub_djrq"));
    return QStringLiteral("SELECT sub_wpid, coalesce(sub_ckid, 0), %1, round(sum(sub_wpsl * sub_fg), 4), "
                          "round(sum(sub_wpsl * sub_fg * sub_cbj), 8) FROM dbjlsub WHERE sub_sh = 1 AND sub_wpid IS NOT NULL "
                          "GROUP BY sub_wpid, coalesce(sub_ckid, 0), %1")
        .arg(month);
}

// Kept figures against line sums, keyed by goods, warehouse and month (-1 for the balance).
using BalanceKey = std::tuple<int, int, int>;
void readKept(Tdm& db, const QString& sql, std::map<BalanceKey, StockBalanceDifference>& all) {
    QSqlQuery q = db.query(sql);
    while (q.next()) {
        auto& d = all[{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()}];
        d.keptQty = dec(q.value(3));
        d.keptValue = WideDecimal::fromVariant(q.value(4));
    }
    q.finish();
}
} // namespace

QList<StockBalanceDifference> CheckStockBalances(Tdm& db) {
    std::map<BalanceKey, StockBalanceDifference> all;
    readKept(db, QStringLiteral("SELECT wpid, ckid, -1, sl, je FROM CK_KCYE"), all);
    readKept(db, QStringLiteral("SELECT wpid, ckid, ny, sl, je FROM CK_KCYE_M"), all);
    // The lines are summed here, exactly: a database sum of REALs (SQLite) is not.
    QSqlQuery q = db.query(QStringLiteral("SELECT sub_wpid, coalesce(sub_ckid, 0), %1, sub_fg, sub_wpsl, sub_cbj FROM dbjlsub "
                                          "WHERE sub_sh = 1 AND sub_wpid IS NOT NULL")
                               .arg(db.dialect().monthKey(QStringLiteral("sub_djrq"))));
    while (q.next()) {
        const int goods = q.value(0).toInt(), warehouse = q.value(1).toInt();
        const Decimal qty = dec(q.value(4)) * Decimal(q.value(3).toInt());
        const WideDecimal value = WideDecimal::product(qty, dec(q.value(5)));
        for (const int month : {-1, q.value(2).toInt()}) {
            auto& d = all[{goods, warehouse, month}];
            d.linesQty += qty;
            d.linesValue += value;
        }
    }
    q.finish();
    const int digits = db.dialect().numericDigits();
    QList<StockBalanceDifference> out;
    for (auto& [key, d] : all) {
        std::tie(d.goods, d.warehouse, d.month) = key;
        if (d.keptQty != d.linesQty || !(d.keptValue.significant(digits) == d.linesValue.significant(digits))) out << d;
    }
    return out;
}

// Both tables are emptied before refilling because the inserts have no conflict clause: rows left
// behind would collide with the new ones or survive without lines to back them.
void RebuildStockBalances(Tdm& db) {
    db.exec(QStringLiteral("DELETE FROM CK_KCYE"));
    db.exec(QStringLiteral("INSERT INTO CK_KCYE (wpid, ckid, sl, je) ") + kLineSums);
    db.exec(QStringLiteral("DELETE FROM CK_KCYE_M"));
    db.exec(QStringLiteral("INSERT INTO CK_KCYE_M (wpid, ckid, ny, sl, je) ") + monthLineSums(db));
}

Decimal UnitCost(Tdm& db, const QString& method, int warehouse, int goods, qint64 before, const QDate& date,
                 const GatheredStock* gathered) {
    if (method == cost_method::lastPurchase) return LastPurchasePrice(db, goods, date);
    if (method != cost_method::movingAverage) return 0;
    QVariantList p{goods};
    QString where = QStringLiteral("sub_wpid = ?") + warehouseFilter(warehouse, p) + QStringLiteral(" AND sub_sh = 1");
    if (before > 0) {
        where += QStringLiteral(" AND sub_blxh < ?");
        p << before;
    }
    // The value is kept exact (eight places) and divided as it is: the cost is rounded once.
    Decimal sl;
    WideDecimal je;
    const GatheredStock::Kept* read = nullptr;
    if (gathered && warehouse > 0 && before > 0 && gathered->first > 0 && before >= gathered->first) {
        auto it = gathered->kept.find({goods, warehouse});
        if (it != gathered->kept.end() && it->second.belowRead) read = &it->second;
    }
    if (read) {
        // The document's lines are numbered from `first` on and no other line can be: the stock
        // before this one is what was read, plus the movements gathered since of lines numbered
        // before it.
        sl = read->belowQty;
        je = read->belowValue;
        for (const GatheredStock::Moved& m : gathered->moved)
            if (m.goods == goods && m.warehouse == warehouse && m.sequence > 0 && m.sequence < before) {
                sl += m.qty;
                je += m.value;
            }
    } else if (before > 0) {
        // The kept balance less the lines from the sequence number on (and lines without one,
        // which no sequence limit counts): a few recent lines instead of the whole history.
        QVariantList b{goods};
        QString bw;
        if (warehouse > 0) {
            bw = QStringLiteral(" AND ckid = ?");
            b << warehouse;
        }
        QVariantList tail{goods};
        const QString lineFilter = QStringLiteral("sub_wpid = ?") + warehouseFilter(warehouse, tail) + QStringLiteral(" AND sub_sh = 1");
        QVariantList params = b;
        params << tail << before << tail;
        QSqlQuery q = db.queryPrepared(
            QStringLiteral("SELECT b.sl - coalesce(t.sl, 0), b.je - coalesce(t.je, 0) FROM "
                           "(SELECT coalesce(sum(sl), 0) AS sl, coalesce(sum(je), 0) AS je FROM CK_KCYE WHERE wpid = ?%1) b, "
                           "(SELECT sum(x.q) AS sl, sum(x.v) AS je FROM ("
                           "SELECT sub_wpsl * sub_fg AS q, sub_cbj * sub_wpsl * sub_fg AS v FROM dbjlsub WHERE %2 AND sub_blxh >= ? "
                           "UNION ALL SELECT sub_wpsl * sub_fg, sub_cbj * sub_wpsl * sub_fg FROM dbjlsub WHERE %2 AND sub_blxh IS NULL"
                           ") x) t").arg(bw, lineFilter),
            params);
        if (q.next()) {
            sl = dec(q.value(0));
            je = WideDecimal::fromVariant(q.value(1));
        }
        q.finish();
    } else {
        std::tie(sl, je) = balanceOf(db, warehouse, goods);
    }
    if (gathered && !read) {
        // Movements gathered are not stored yet.
        const auto [q, v] = gathered->pending(goods, warehouse);
        sl += q;
        je += v;
    }
    if (sl > Decimal(0)) return je.dividedBy(sl);
    // No stock (or negative stock) before the movement: the cost of the latest line before it.
    return dec(db.scalar(QStringLiteral("SELECT sub_cbj FROM dbjlsub WHERE ") + where +
                             QStringLiteral(" ORDER BY sub_blxh DESC, autoid DESC LIMIT 1"), p));
}

// Takes the price from the audited purchase receipt line with the latest audit date up to the
// given date; on equal dates the highest autoid wins. The warehouse plays no part.
Decimal LastPurchasePrice(Tdm& db, int goods, const QDate& date) {
    return dec(db.scalar(QStringLiteral("SELECT sub_wpdj FROM dbjlsub WHERE sub_wpid = ? AND sub_djlx = ? "
                                        "AND sub_sh = 1 AND sub_shrq <= ? ORDER BY sub_shrq DESC, autoid DESC LIMIT 1"),
                         {goods, docTypeCode(DocType::PurchaseReceipt), DateParam(date)}));
}

Decimal SetCost(Tdm& db, int goods, const QDate& date) {
    return dec(db.scalar(QStringLiteral("SELECT CBJ FROM CB_CBINFO WHERE DJRQ <= ? AND ZT = 1 AND WPID = ? "
                                        "ORDER BY DJRQ DESC, AUTOID DESC LIMIT 1"),
                         {DateParam(date), goods}));
}

// Passes 0 as the sequence limit, so a moving average covers the whole current balance and ignores
// the date.
Decimal GoodsCostAt(Tdm& db, const QString& method, int goods, int warehouse, const QDate& date) {
    if (method == cost_method::setCost) return SetCost(db, goods, date);
    return UnitCost(db, method, warehouse, goods, 0, date);
}

// Works per batch across all warehouses. The kept balances have no batch, so the lines themselves
// are summed.
Decimal AvailableStock(Tdm& db, int goods, const QString& batch) {
    const QVariantList p{goods, batch};
    QSqlQuery q = db.query(QStringLiteral("SELECT sum(xnrk), sum(xnck) FROM JC_XNKCS WHERE wpid = ? AND ph = ?"), p);
    Decimal rk, ck;
    if (q.next()) {
        // Each total is floored at 0 on its own, so negative planned receipts cannot lower the
        // result, nor negative planned issues raise it.
        rk = std::max(dec(q.value(0)), Decimal(0));
        ck = std::max(dec(q.value(1)), Decimal(0));
    }
    q.finish();
    const Decimal audited = dec(db.scalar(
        QStringLiteral("SELECT sum(sub_wpsl * sub_fg) FROM dbjlsub WHERE sub_sh = 1 AND sub_wpid = ? AND sub_ph = ?"), p));
    // Unaudited lines count only when they have sub_ddid 0 and no sub_mrpf mark.
    const Decimal pending = dec(db.scalar(
        QStringLiteral("SELECT sum(sub_wpsl * sub_fg) FROM dbjlsub WHERE sub_sh = 0 AND sub_wpid = ? AND sub_ph = ? "
                       "AND coalesce(sub_mrpf, 0) = 0 AND sub_ddid = 0"), p));
    // Planned receipts of 50, planned issues of 20, audited stock of 100 and a pending issue of 10
    // give 30 + 100 - 10 = 120.
    return (rk - ck) + audited + pending;
}

} // namespace qmx
