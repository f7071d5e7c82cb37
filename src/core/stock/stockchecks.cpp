// Data check classes of the stock documents: the kept stock balances (库存余额) and the unit-ledger
// entries (往来账) their audit writes.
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
// Entries of those types whose document is gone or no longer audited.
QSqlQuery strayEntries(Tdm& db) {
    QVariantList p;
    return db.query(QStringLiteral("SELECT e.AUTOID, e.DJBH, e.DJLX FROM ZW_ZWJL e LEFT JOIN dbjl h ON h.ID = e.DJID "
                                   "AND h.DJLX = e.DJLX AND h.sh = 1 WHERE e.DJLX IN (%1) AND h.ID IS NULL ORDER BY e.AUTOID")
                        .arg(ledgerTypes(p)),
                    p);
}

class UnitLedgerCheck : public DataCheck {
public:
    QString id() const override { return QStringLiteral("unitledger"); }
    QString caption() const override { return QStringLiteral("往来账 (每张已审单据一笔应收应付)"); }

    struct Wrong {
        int id = 0;
        QString text;
    };
    static QList<Wrong> wrongDocuments(Tdm& db) {
        QList<Wrong> out;
        QSqlQuery q = ledgerOfDocuments(db);
        while (q.next()) {
            const int t = q.value(2).toInt();
            if (!HasUnitEntry(t)) continue;
            const Decimal due = dec(q.value(4));
            const int entries = q.value(5).toInt();
            const Decimal zj = dec(q.value(6)), js = dec(q.value(7));
            const bool increases = findDocType(t)->ledgerSide == LedgerSide::ZJJE;
            const Decimal kept = increases ? zj : js, other = increases ? js : zj;
            bool right;
            if (due.isZero()) right = entries == 0;
            else right = entries == 1 && kept == due && other.isZero() && q.value(8).toInt() == q.value(3).toInt();
            if (right) continue;
            out.push_back({q.value(0).toInt(),
                           QStringLiteral("单据 %1 (类型 %2)：应有往来 %3，往来账中有 %4 笔，金额 %5")
                               .arg(q.value(1).toString()).arg(t)
                               .arg(due.isZero() ? QStringLiteral("无") : due.toPlain())
                               .arg(entries).arg((zj + js).toPlain())});
        }
        q.finish();
        return out;
    }
    QStringList differences(Tdm& db) const override {
        QStringList out;
        for (const Wrong& w : wrongDocuments(db)) out << w.text;
        QSqlQuery q = strayEntries(db);
        while (q.next())
            out << QStringLiteral("往来账第 %1 笔 (单据 %2，类型 %3) 没有对应的已审单据")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        q.finish();
        return out;
    }
    void repair(Tdm& db) const override {
        QList<int> stray;
        QSqlQuery q = strayEntries(db);
        while (q.next()) stray << q.value(0).toInt();
        q.finish();
        for (int key : stray) db.exec(QStringLiteral("DELETE FROM ZW_ZWJL WHERE AUTOID = ?"), {key});
        for (const Wrong& w : wrongDocuments(db)) RewriteUnitEntry(db, w.id);
    }
};

} // namespace

QMX_DATA_CHECK(StockBalanceCheck);
QMX_DATA_CHECK(UnitLedgerCheck);

} // namespace qmx
