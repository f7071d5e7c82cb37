// Data check class of the orders (订单执行): the delivered, returned and received quantities kept
// on the order lines and the states kept on the orders, against the stock lines made for them.
#include "app/datacheck.h"
#include "platform/decimal.h"
#include "platform/tdm.h"
#include "sales/xs_dd.h"
#include "stock/doctype.h"

namespace qmx {

namespace {

// Recomputes the quantities and states kept on orders from the stock lines linked to them, reports
// what differs and can write the computed values back. Quantities are compared line by line first;
// order states are then derived from the kept quantities, not from the stock lines. That makes the
// order of work matter: states mean something only once the quantities are right, so the report
// holds them back until then and the repair writes quantities first.
Decimal dec(const QVariant& v) { return Decimal::fromVariant(v); }

// Kept counters of every order line (1-5) beside the sums over its stock lines (6-10), as the
// stock lines' saving and posting write them.
// The types of the stock lines are bound from the profile: deliveries and receipts, returns.
QSqlQuery lineCounters(Tdm& db) {
    // Deliveries and receipts share one list because both count into SUB_FHSL, on sales and
    // purchase orders alike.
    const QList<int> delivering = docTypeCodes([](const DocTypeProfile& p) {
        return p.orderEffect == OrderEffect::Delivers || p.orderEffect == OrderEffect::Receives;
    });
    const QList<int> returning = docTypeCodes([](const DocTypeProfile& p) { return p.orderEffect == OrderEffect::Returns; });
    QVariantList params;
    // Each list is bound twice because the SQL uses it twice, for saved and for audited lines. The
    // four calls must run in the order of %1 to %4, or the codes would land in the wrong IN lists.
    const QString fh = bindCodes(delivering, params), th = bindCodes(returning, params);
    const QString sjfh = bindCodes(delivering, params), sjth = bindCodes(returning, params);
    // The sums are left-joined, so an order line without stock lines still appears, with sums of
    // 0; a quantity still kept on it then shows as a difference. Result columns 2 to 6 hold the
    // kept values and 7 to 11 the sums, in the same order.
    return db.query(QStringLiteral(
                        "SELECT d.AUTOID, h.DJBH, coalesce(d.SUB_FHSL, 0), coalesce(d.SUB_THSL, 0), coalesce(d.sub_sjfhsl, 0), "
                        "coalesce(d.sub_sjthsl, 0), coalesce(d.sub_cgrksl, 0), coalesce(s.fh, 0), coalesce(s.th, 0), "
                        "coalesce(s.sjfh, 0), coalesce(s.sjth, 0), coalesce(c.cg, 0) FROM XS_DDSUB d "
                        "LEFT JOIN XS_DD h ON h.ID = d.SUB_FID LEFT JOIN (SELECT sub_ddsubid AS k, "
                        "sum(CASE WHEN sub_djlx IN (%1) THEN sub_wpsl ELSE 0 END) AS fh, "
                        "sum(CASE WHEN sub_djlx IN (%2) THEN sub_wpsl ELSE 0 END) AS th, "
                        "sum(CASE WHEN sub_djlx IN (%3) AND sub_sh = 1 THEN sub_wpsl ELSE 0 END) AS sjfh, "
                        "sum(CASE WHEN sub_djlx IN (%4) AND sub_sh = 1 THEN sub_wpsl ELSE 0 END) AS sjth "
                        "FROM dbjlsub WHERE sub_ddid > 0 AND sub_ddsubid > 0 GROUP BY sub_ddsubid) s ON s.k = d.AUTOID "
                        "LEFT JOIN (SELECT sub_xsddsubid AS k, sum(sub_wpsl) AS cg FROM dbjlsub WHERE sub_sh = 1 "
                        "AND sub_xsddsubid > 0 GROUP BY sub_xsddsubid) c ON c.k = d.AUTOID ORDER BY d.AUTOID")
                        .arg(fh, th, sjfh, sjth),
                    params);
}

// Orders that stock lines were made for, with their kept states and how many of their lines
// are still open by the kept counters (saved, and audited).
const QString kOrderStates = QStringLiteral(
    "SELECT h.ID, h.DJBH, coalesce(h.DJZT, 0), coalesce(h.wcbz, ''), coalesce(h.sjdjzt, 0), "
    "sum(CASE WHEN coalesce(d.SUB_FHSL, 0) - coalesce(d.SUB_THSL, 0) < d.SUB_DDSL THEN 1 ELSE 0 END), "
    "sum(CASE WHEN coalesce(d.sub_sjfhsl, 0) - coalesce(d.sub_sjthsl, 0) < d.SUB_DDSL THEN 1 ELSE 0 END) "
    "FROM XS_DD h JOIN XS_DDSUB d ON d.SUB_FID = h.ID "
    "WHERE EXISTS (SELECT 1 FROM dbjlsub l WHERE l.sub_ddid = h.ID AND l.sub_ddsubid > 0) "
    "GROUP BY h.ID, h.DJBH, h.DJZT, h.wcbz, h.sjdjzt ORDER BY h.ID");

// Indexed like LineCounters::kept and lines, so the order must follow the columns of lineCounters.
const char* const kCounterNames[] = {"发货数量", "退货数量", "实际发货数量", "实际退货数量", "采购入库数量"};

// One order line's counters: kept[i] is the stored value and lines[i] the sum it should equal.
struct LineCounters {
    int key = 0;
    QString order;
    Decimal kept[5], lines[5];
};

// An order's stored states beside the wanted ones, which wrongStates fills in before it asks
// wrong().
struct OrderState {
    int id = 0;
    QString order;
    int djzt = 0, sjdjzt = 0;
    QString wcbz;
    int wantDjzt = 0, wantSjdjzt = 0;
    QString wantWcbz;
    bool wrong() const { return djzt != wantDjzt || wcbz != wantWcbz || sjdjzt != wantSjdjzt; }
};

// The report and the repair both work from wrongLines and wrongStates, so a repair writes exactly
// the rows those comparisons pick out.
class OrderCountersCheck : public DataCheck {
public:
    QString id() const override { return QStringLiteral("orders"); }
    QString caption() const override { return QStringLiteral("订单执行数量与状态 (按出入库单)"); }

    static QList<LineCounters> wrongLines(Tdm& db) {
        QList<LineCounters> out;
        QSqlQuery q = lineCounters(db);
        while (q.next()) {
            LineCounters l;
            l.key = q.value(0).toInt();
            l.order = q.value(1).toString();
            bool same = true;
            // All five pairs are read even after a mismatch, because repair writes all five sums
            // back.
            for (int i = 0; i < 5; ++i) {
                l.kept[i] = dec(q.value(2 + i));
                l.lines[i] = dec(q.value(7 + i));
                same = same && l.kept[i] == l.lines[i];
            }
            if (!same) out << l;
        }
        q.finish();
        return out;
    }
    static QList<OrderState> wrongStates(Tdm& db) {
        QList<OrderState> out;
        QSqlQuery q = db.query(kOrderStates);
        while (q.next()) {
            OrderState s;
            s.id = q.value(0).toInt();
            s.order = q.value(1).toString();
            s.djzt = q.value(2).toInt();
            s.wcbz = q.value(3).toString();
            s.sjdjzt = q.value(4).toInt();
            // A forced completion stands as it was set.
            const bool forced = s.wcbz == TXS_DD::forcedText();
            // One open line keeps the whole order open. With 10 ordered, 10 delivered and 2
            // returned, the line stands at 8, so DJZT should be 0 and wcbz empty.
            s.wantDjzt = forced ? s.djzt : (q.value(5).toInt() > 0 ? 0 : 1);
            s.wantWcbz = forced ? s.wcbz : (q.value(5).toInt() > 0 ? QString() : TXS_DD::completedText());
            // Follows the audited quantities and is checked for forced orders too, since a forced
            // completion shields only DJZT and wcbz.
            s.wantSjdjzt = q.value(6).toInt() > 0 ? 0 : 1;
            if (s.wrong()) out << s;
        }
        q.finish();
        return out;
    }

    QStringList differences(Tdm& db) const override {
        QStringList out;
        for (const LineCounters& l : wrongLines(db))
            for (int i = 0; i < 5; ++i)
                if (l.kept[i] != l.lines[i])
                    out << QStringLiteral("订单 %1 第 %2 行：%3 记录 %4，单据合计 %5")
                               .arg(l.order).arg(l.key).arg(QString::fromUtf8(kCounterNames[i]), l.kept[i].toPlain(), l.lines[i].toPlain());
        // States follow the counters: compared once the counters agree.
        if (out.isEmpty())
            for (const OrderState& s : wrongStates(db))
                out << QStringLiteral("订单 %1：状态 %2/%3/%4，按执行数量应为 %5/%6/%7")
                           .arg(s.order).arg(s.djzt).arg(s.wcbz).arg(s.sjdjzt).arg(s.wantDjzt).arg(s.wantWcbz).arg(s.wantSjdjzt);
        return out;
    }
    // The wrong rows are collected into a list and their query finished before the first UPDATE
    // runs.
    void repair(Tdm& db) const override {
        for (const LineCounters& l : wrongLines(db))
            db.exec(QStringLiteral("UPDATE XS_DDSUB SET SUB_FHSL = ?, SUB_THSL = ?, sub_sjfhsl = ?, sub_sjthsl = ?, sub_cgrksl = ? "
                                   "WHERE AUTOID = ?"),
                    {l.lines[0].toSql(), l.lines[1].toSql(), l.lines[2].toSql(), l.lines[3].toSql(), l.lines[4].toSql(), l.key});
        // Queried only after the counters are corrected, because the wanted states are computed
        // from the values just written. Run earlier, it would derive states from the old
        // quantities.
        for (const OrderState& s : wrongStates(db))
            db.exec(QStringLiteral("UPDATE XS_DD SET DJZT = ?, wcbz = ?, sjdjzt = ? WHERE ID = ?"),
                    {s.wantDjzt, s.wantWcbz, s.wantSjdjzt, s.id});
    }
};

} // namespace

QMX_DATA_CHECK(OrderCountersCheck);

} // namespace qmx
