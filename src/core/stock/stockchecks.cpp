// Data check classes of the stock documents: the kept stock balances (库存余额), and the unit-ledger
// entries (往来账) and the account entries of money at the counter (现收现付) their audit writes.
#include "app/datacheck.h"
#include "platform/decimal.h"
#include "platform/tdm.h"
#include "stock/stockcost.h"
#include "stock/doctype.h"
#include "stock/stockdocument.h"
#include <QHash>
#include <QSet>

namespace qmx {

namespace {

Decimal dec(const QVariant& v) { return Decimal::fromVariant(v); }

// "number name" of the rows of a table with these keys, in one statement.
QHash<int, QString> namesOf(Tdm& db, const QString& table, const QString& number, const QString& name, const QSet<int>& keys) {
    QHash<int, QString> out;
    if (keys.isEmpty()) return out;
    QVariantList p;
    for (int k : keys) p << k;
    const QString marks = QStringLiteral("?,").repeated(p.size()).chopped(1);
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, %1, %2 FROM %3 WHERE ID IN (%4)").arg(number, name, table, marks), p);
    while (q.next()) out.insert(q.value(0).toInt(), q.value(1).toString() + u' ' + q.value(2).toString());
    q.finish();
    return out;
}

class StockBalanceCheck : public DataCheck {
public:
    QString id() const override { return QStringLiteral("stock"); }
    QString caption() const override { return QStringLiteral("库存余额与月度收发 (按已审单据)"); }
    QStringList differences(Tdm& db) const override {
        const QList<StockBalanceDifference> diff = CheckStockBalances(db);
        QSet<int> goods, warehouses;
        for (const auto& d : diff) {
            goods << d.goods;
            warehouses << d.warehouse;
        }
        const auto goodsName = namesOf(db, QStringLiteral("JC_WPINFO"), QStringLiteral("WP_NO"), QStringLiteral("WP_MC"), goods);
        const auto whName = namesOf(db, QStringLiteral("JC_CKINFO"), QStringLiteral("CK_NO"), QStringLiteral("CK_MC"), warehouses);
        QStringList out;
        for (const auto& d : diff) {
            const QString where = d.month < 0 ? QStringLiteral("库存余额") : QStringLiteral("%1年%2月收发").arg(d.month / 100).arg(d.month % 100);
            out << QStringLiteral("物品 %1，仓库 %2，%3：记录 数量 %4 金额 %5，单据合计 数量 %6 金额 %7")
                       .arg(goodsName.value(d.goods, QString::number(d.goods)), whName.value(d.warehouse, QString::number(d.warehouse)), where,
                            d.keptQty.toString(), d.keptValue.toString(), d.linesQty.toString(), d.linesValue.toString());
        }
        return out;
    }
    void repair(Tdm& db) const override { RebuildStockBalances(db); }
};

// The stock document types that keep a unit-ledger entry, bound into the statement.
QString ledgerTypes(QVariantList& params) {
    return bindCodes(docTypeCodes([](const DocTypeProfile& p) {
                         return p.family == TableFamily::Stock && p.ledgerSide != LedgerSide::None;
                     }),
                     params);
}
// The audited stock documents that keep a unit-ledger entry, with what their entries hold.
QSqlQuery ledgerOfDocuments(Tdm& db) {
    QVariantList p;
    return db.query(QStringLiteral(
                        "SELECT h.ID, h.djbh, h.DJLX, h.DWID, coalesce(h.zhje, 0) - coalesce(h.sfje, 0) - coalesce(h.yhje, 0), "
                        "count(e.AUTOID), coalesce(sum(e.ZJJE), 0), coalesce(sum(e.JSJE), 0), min(e.DWID), max(e.DWID) "
                        "FROM dbjl h LEFT JOIN ZW_ZWJL e ON e.DJLX = h.DJLX AND e.DJID = h.ID "
                        "WHERE h.sh = 1 AND h.DJLX IN (%1) GROUP BY h.ID, h.djbh, h.DJLX, h.DWID, h.zhje, h.sfje, h.yhje ORDER BY h.ID")
                        .arg(ledgerTypes(p)),
                    p);
}
// Entries of those types in a ledger table (ZW_ZWJL, ZW_ZKJL) whose document is gone or no
// longer audited.
QSqlQuery strayEntries(Tdm& db, const QString& table) {
    QVariantList p;
    return db.query(QStringLiteral("SELECT e.AUTOID, e.DJBH, e.DJLX FROM %1 e LEFT JOIN dbjl h ON h.ID = e.DJID "
                                   "AND h.DJLX = e.DJLX AND h.sh = 1 WHERE e.DJLX IN (%2) AND h.ID IS NULL ORDER BY e.AUTOID")
                        .arg(table, ledgerTypes(p)),
                    p);
}
QStringList strayTexts(Tdm& db, const QString& table, const QString& ledger) {
    QStringList out;
    QSqlQuery q = strayEntries(db, table);
    while (q.next())
        out << QStringLiteral("%1第 %2 笔 (单据 %3，类型 %4) 没有对应的已审单据")
                   .arg(ledger, q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    q.finish();
    return out;
}
void removeStrayEntries(Tdm& db, const QString& table) {
    QList<int> stray;
    QSqlQuery q = strayEntries(db, table);
    while (q.next()) stray << q.value(0).toInt();
    q.finish();
    for (int key : stray) db.exec(QStringLiteral("DELETE FROM %1 WHERE AUTOID = ?").arg(table), {key});
}

// A document whose entries differ, with what a clerk reads about it.
struct Wrong {
    int id = 0;
    QString text;
};
// The documents whose amount is not kept as their entries: none for 0, else exactly one entry
// holding it on the type's side (nothing on the other) for the document's unit or account.
// The rows: key, number, type, owner, amount, entries, Σ zjje, Σ jsje, the entries' owner.
QList<Wrong> wrongDocuments(QSqlQuery q, const QString& amountText, const QString& ledgerText) {
    QList<Wrong> out;
    while (q.next()) {
        const int t = q.value(2).toInt();
        if (!HasUnitEntry(t)) continue;
        const Decimal amount = dec(q.value(4));
        const int entries = q.value(5).toInt();
        const Decimal zj = dec(q.value(6)), js = dec(q.value(7));
        const bool increases = findDocType(t)->ledgerSide == LedgerSide::ZJJE;
        const Decimal kept = increases ? zj : js, other = increases ? js : zj;
        const bool right = amount.isZero() ? entries == 0
                                           : entries == 1 && kept == amount && other.isZero() &&
                                                 q.value(8).toInt() == q.value(3).toInt();
        if (right) continue;
        out.push_back({q.value(0).toInt(),
                       QStringLiteral("单据 %1 (类型 %2)：%3 %4，%5中有 %6 笔，金额 %7")
                           .arg(q.value(1).toString()).arg(t)
                           .arg(amountText, amount.isZero() ? QStringLiteral("无") : amount.toPlain(), ledgerText)
                           .arg(entries).arg((zj + js).toPlain())});
    }
    q.finish();
    return out;
}

class UnitLedgerCheck : public DataCheck {
public:
    QString id() const override { return QStringLiteral("unitledger"); }
    QString caption() const override { return QStringLiteral("往来账 (每张已审单据一笔应收应付)"); }

    static QList<Wrong> wrong(Tdm& db) {
        return wrongDocuments(ledgerOfDocuments(db), QStringLiteral("应有往来"), QStringLiteral("往来账"));
    }
    QStringList differences(Tdm& db) const override {
        QStringList out;
        for (const Wrong& w : wrong(db)) out << w.text;
        return out + strayTexts(db, QStringLiteral("ZW_ZWJL"), QStringLiteral("往来账"));
    }
    void repair(Tdm& db) const override {
        removeStrayEntries(db, QStringLiteral("ZW_ZWJL"));
        for (const Wrong& w : wrong(db)) RewriteUnitEntry(db, w.id);
    }
};

// The money paid or received on the spot (现收现付) of every audited stock document: one account
// entry for sfje through the document's account, none when nothing was paid.
class CounterMoneyCheck : public DataCheck {
public:
    QString id() const override { return QStringLiteral("countermoney"); }
    QString caption() const override { return QStringLiteral("现收现付的账户记录 (每张已审单据一笔)"); }

    static QList<Wrong> wrong(Tdm& db) {
        QVariantList p;
        QSqlQuery q = db.query(QStringLiteral(
                                   "SELECT h.ID, h.djbh, h.DJLX, coalesce(h.zkid, 0), coalesce(h.sfje, 0), count(e.autoid), "
                                   "coalesce(sum(e.zjje), 0), coalesce(sum(e.jsje), 0), min(e.zkid) "
                                   "FROM dbjl h LEFT JOIN ZW_ZKJL e ON e.djlx = h.DJLX AND e.djid = h.ID "
                                   "WHERE h.sh = 1 AND h.DJLX IN (%1) GROUP BY h.ID, h.djbh, h.DJLX, h.zkid, h.sfje ORDER BY h.ID")
                                   .arg(ledgerTypes(p)),
                               p);
        return wrongDocuments(std::move(q), QStringLiteral("现收现付"), QStringLiteral("账户记录"));
    }
    QStringList differences(Tdm& db) const override {
        QStringList out;
        for (const Wrong& w : wrong(db)) out << w.text;
        return out + strayTexts(db, QStringLiteral("ZW_ZKJL"), QStringLiteral("账户记录"));
    }
    void repair(Tdm& db) const override {
        removeStrayEntries(db, QStringLiteral("ZW_ZKJL"));
        for (const Wrong& w : wrong(db)) RewriteCounterMoney(db, w.id);
    }
};

} // namespace

QMX_DATA_CHECK(StockBalanceCheck);
QMX_DATA_CHECK(UnitLedgerCheck);
QMX_DATA_CHECK(CounterMoneyCheck);

} // namespace qmx
