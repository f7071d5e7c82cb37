// Order records: header validation and the line write.
#include "sales/xs_dd.h"
#include "platform/tdm.h"

namespace qmx {

// Checks an order header before it is saved and, after a line is saved, brings the figures that
// depend on it into step. Saving a line runs RewriteOrderLines, which derives the line's
// requirement and outstanding quantity from its ordered, delivered and returned quantities, then
// refreshes the requirement totals for an order that is not a sales order, and last the planned
// stock rows in JC_XNKCS. These steps share one scope, the order key plus an optional list of line
// keys, and planned stock comes last because it reads the outstanding quantity just written.
// SetOrderLinePositions stands apart and stores the display order.
QMX_REGISTER_RECORD(TXS_DD)
QMX_REGISTER_RECORD(TXS_DDSUB)

TXS_DD::TXS_DD(Tdm& db) : Tbase(db, "XS_DD", "ID", KeyKind::Counted) {
    declareUnique("ux_xs_dd_djbh", {"DJBH"}, order_text::duplicateNumber);
}

void TXS_DD::CheckBeforeSave() {
    if (!DJRQ.get().isValid()) Fail(order_text::noDate);
    if (DJZT.get() > 0) Fail(order_text::completedSave);
    if (shzt.get() == 1) Fail(order_text::auditedSave);
    if (isSales()) {
        if (bbfh.get().trimmed().isEmpty()) Fail(order_text::noCurrency);
        if (!jhrq.get().isValid()) Fail(order_text::noDueDate);
        // Equal dates pass; the comparison follows both validity checks because it means nothing
        // with an invalid date.
        if (DJRQ.get() > jhrq.get()) Fail(order_text::dueBeforeDate);
    }
    if (!jhrq.get().isValid()) Fail(order_text::noDueDate);
    // The order list finds orders through their unit.
    if (DWID.get() <= 0) Fail(order_text::noUnit);
    // Queried just for a sales order loaded from the database, whose ID can already have lines;
    // one line with sub_bomsh = 1 blocks the header.
    if (isSales() && state() == Loaded)
        RaiseIfExists(QStringLiteral("XS_DDSUB"), QStringLiteral("SUB_FID = ? AND sub_bomsh = 1"), {ID.get()},
                      order_text::bomAudited);
}

void TXS_DDSUB::CheckAfterSave() {
    // The rewrite works in the database, so the record's own sub_jssl and sub_ddsl1 are stale
    // afterwards and are read back below.
    RewriteOrderLines(db(), SUB_FID.get(), AUTOID.get());
    QSqlQuery q = db().query(QStringLiteral("SELECT sub_jssl, sub_ddsl1 FROM XS_DDSUB WHERE AUTOID = ?"), {AUTOID.get()});
    if (q.next()) {
        sub_jssl.loadFrom(q.value(0));
        sub_ddsl1.loadFrom(q.value(1));
    }
    q.finish();
}

void SetOrderLinePositions(Tdm& db, const QList<int>& positions) {
    // A few hundred lines to a statement: the bound values stay far below every backend's limit.
    constexpr int kPerStatement = 200;
    for (int from = 0; from + 1 < positions.size(); from += 2 * kPerStatement) {
        QVariantList params, keys;
        QString cases;
        for (int i = from; i + 1 < positions.size() && i < from + 2 * kPerStatement; i += 2) {
            cases += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
            params << positions[i] << positions[i + 1];
            keys << positions[i];
        }
        const QString marks = QStringLiteral("?,").repeated(keys.size()).chopped(1);
        // The CASE text appears twice, for sub_xh and sub_xh1, so its parameters are bound twice
        // before the keys. The WHERE keeps lines outside the batch from falling through the CASE
        // to null.
        db.exec(QStringLiteral("UPDATE XS_DDSUB SET sub_xh = CASE AUTOID%1 END, sub_xh1 = CASE AUTOID%1 END WHERE AUTOID IN (%2)")
                    .arg(cases, marks),
                params + params + keys);
    }
}

namespace {
// The order's lines (all with an empty list) as a condition on XS_DDSUB or on the planned
// stock rows (column subid), with its parameters.
QString lineScope(int order, const QList<int>& keys, const QString& key, QVariantList& scope) {
    // Any earlier content of scope is replaced, so a caller can reuse the list. The order key
    // comes first because the caller's own text holds that placeholder ahead of the returned
    // condition.
    scope = {order};
    if (keys.isEmpty()) return {};
    for (int k : keys) scope << k;
    return QStringLiteral(" AND %1 IN (%2)").arg(key, QStringLiteral("?,").repeated(keys.size()).chopped(1));
}

// A line key of zero or less gives an empty list, which widens the scope to the whole order.
QList<int> oneLine(int line) { return line > 0 ? QList<int>{line} : QList<int>{}; }
} // namespace

void RewriteRequirementTotals(Tdm& db, int order, int line) { RewriteRequirementTotals(db, order, oneLine(line)); }

void RewriteRequirementTotals(Tdm& db, int order, const QList<int>& keys) {
    QVariantList scope;
    const QString lines = QStringLiteral("SUB_FID = ?") + lineScope(order, keys, QStringLiteral("AUTOID"), scope);
    // The scope only selects which requirements to refresh; each sum covers every line pointing at
    // the requirement, including lines of other orders. Sums are recomputed rather than adjusted,
    // so repeating the call is harmless.
    db.exec(QStringLiteral("UPDATE XSDDBOM SET "
                           "cgddsl = (SELECT coalesce(sum(SUB_DDSL), 0) FROM XS_DDSUB WHERE sub_bomid = XSDDBOM.ID), "
                           "cgrksl = (SELECT coalesce(sum(sub_sjfhsl), 0) FROM XS_DDSUB WHERE sub_bomid = XSDDBOM.ID) "
                           "WHERE ID IN (SELECT sub_bomid FROM XS_DDSUB WHERE %1 AND sub_bomid >= 1)")
                .arg(lines),
            scope);
}

void RewriteOrderLines(Tdm& db, int order, int line, bool keepForced) {
    RewriteOrderLines(db, order, oneLine(line), keepForced);
}

void RewriteOrderLines(Tdm& db, int order, const QList<int>& keys, bool keepForced) {
    QSqlQuery h = db.queryPrepared(QStringLiteral("SELECT coalesce(DJZT, 0), coalesce(wcbz, ''), coalesce(djlx, 0), coalesce(DJBH, '') "
                                          "FROM XS_DD WHERE ID = ?"),
                           {order});
    // An unknown order changes nothing.
    if (!h.next()) {
        h.finish();
        return;
    }
    const bool completed = h.value(0).toInt() != 0;
    const bool forced = h.value(1).toString() == TXS_DD::forcedText();
    const bool sales = h.value(2).toInt() == TXS_DD::sales;
    const QString number = h.value(3).toString();
    h.finish();

    QVariantList scope;
    const QString lines = QStringLiteral("SUB_FID = ?") + lineScope(order, keys, QStringLiteral("AUTOID"), scope);
    const QString net = QStringLiteral("(coalesce(SUB_FHSL, 0) - coalesce(SUB_THSL, 0))");
    // The requirement follows the order's state: open, the ordered quantity; forced, what was
    // delivered when less; completed otherwise, what was delivered when more.
    const QString requirement =
        !completed ? QStringLiteral("SUB_DDSL")
        : forced   ? (keepForced ? QStringLiteral("sub_ddsl1") : QStringLiteral("CASE WHEN %1 < SUB_DDSL THEN %1 ELSE sub_ddsl1 END").arg(net))
                   : QStringLiteral("CASE WHEN %1 > SUB_DDSL THEN %1 ELSE sub_ddsl1 END").arg(net);
    // Only the lines whose values change are written.
    const QString outstanding =
        QStringLiteral("CASE WHEN coalesce(SUB_DDSL, 0) - %1 > 0 THEN coalesce(SUB_DDSL, 0) - %1 ELSE 0 END").arg(net);
    // With 10 ordered, 12 delivered and 1 returned, net is 11 and sub_jssl becomes 0; sub_ddsl1 is
    // 10 while the order is open and 11 once it is completed without force. Forced with net 4, it
    // becomes 4, unless keepForced holds the stored value. IS DISTINCT FROM also catches a change
    // from or to null.
    db.exec(QStringLiteral("UPDATE XS_DDSUB SET sub_ddsl1 = %1, sub_jssl = %2 "
                           "WHERE %3 AND (sub_ddsl1 IS DISTINCT FROM %1 OR sub_jssl IS DISTINCT FROM %2)")
                .arg(requirement, outstanding, lines),
            scope);

    if (!sales) RewriteRequirementTotals(db, order, keys);

    // Planned stock: the outstanding quantity of each line of an open order (purchase lines of
    // the requirements run have theirs in the planning tables).
    // The same parameters as the lines' scope.
    const QString rows = QStringLiteral("djlx = 'XS_DDSUB' AND ddid = ?") + lineScope(order, keys, QStringLiteral("subid"), scope);
    // A completed order plans no stock movement, so its rows in scope go, whatever is outstanding.
    if (completed) {
        db.exec(QStringLiteral("DELETE FROM JC_XNKCS WHERE %1").arg(rows), scope);
        return;
    }
    const QString planned = sales ? QStringLiteral("coalesce(sub_jssl, 0) > 0")
                                  : QStringLiteral("coalesce(sub_jssl, 0) > 0 AND coalesce(sub_mrp, 0) = 0");
    // Rows whose line has nothing left outstanding, or no longer exists, are dropped first. The
    // scope is bound twice, once for the planned rows and once for the lines.
    db.exec(QStringLiteral("DELETE FROM JC_XNKCS WHERE %1 AND subid NOT IN (SELECT AUTOID FROM XS_DDSUB WHERE %2 AND %3)")
                .arg(rows, lines, planned),
            scope + scope);
    // What a line plans to issue and to receive, its columns named with a prefix.
    const auto issueOf = [sales](const QString& p) { return sales ? p + QStringLiteral("sub_jssl") : QStringLiteral("0"); };
    // A sales line plans to issue its outstanding quantity and to receive sub_scsl; a purchase
    // line issues 0 and receives its outstanding quantity.
    const auto receiptOf = [sales](const QString& p) { return p + (sales ? QStringLiteral("sub_scsl") : QStringLiteral("sub_jssl")); };
    const QString issue = issueOf({}), receipt = receiptOf({});
    // The rows kept follow their lines and the order's number; only those that differ are written.
    QVariantList kept{number};
    const QString keptRows = QStringLiteral("JC_XNKCS.djlx = 'XS_DDSUB' AND JC_XNKCS.ddid = ?") +
                             lineScope(order, keys, QStringLiteral("JC_XNKCS.subid"), scope);
    // Binding follows the placeholders in the text: the number in SET, the scope in WHERE, then
    // the number again in the last comparison.
    kept << scope << number;
    db.exec(QStringLiteral("UPDATE JC_XNKCS SET xnck = %1, xnrk = coalesce(%2, 0), wpid = s.SUB_WPID, ckid = s.sub_ckid, "
                           "ph = s.sub_ph, ismrp = coalesce(s.sub_mrp, 0), djbh = CAST(? AS VARCHAR(30)) "
                           "FROM XS_DDSUB s WHERE s.AUTOID = JC_XNKCS.subid AND %3 AND ("
                           "JC_XNKCS.xnck IS DISTINCT FROM %1 OR JC_XNKCS.xnrk IS DISTINCT FROM coalesce(%2, 0) "
                           "OR JC_XNKCS.wpid IS DISTINCT FROM s.SUB_WPID OR JC_XNKCS.ckid IS DISTINCT FROM s.sub_ckid "
                           "OR JC_XNKCS.ph IS DISTINCT FROM s.sub_ph OR JC_XNKCS.ismrp IS DISTINCT FROM coalesce(s.sub_mrp, 0) "
                           "OR JC_XNKCS.djbh IS DISTINCT FROM CAST(? AS VARCHAR(30)))")
                .arg(issueOf(QStringLiteral("s.")), receiptOf(QStringLiteral("s.")), keptRows),
            kept);
    // The first six values fill the SELECT list from left to right, and the scope follows for the
    // WHERE; changing the column order means changing this list too.
    QVariantList insert{order, number, sales ? QStringLiteral("销售订单") : QStringLiteral("采购订单"), sales ? 1 : 2, order,
                        sales ? TXS_DD::sales : TXS_DD::purchase};
    insert << scope;
    // NOT EXISTS limits the insert to lines without a planned row, so a second run adds no
    // duplicates; existing rows were handled by the update above.
    db.exec(QStringLiteral("INSERT INTO JC_XNKCS (djid, djbh, wpid, ckid, xnck, xnrk, djlx, djrq, subid, zy, ph, lxid, ddid, "
                           "hxzt, hxdlx, ismrp) "
                           "SELECT ?, ?, SUB_WPID, sub_ckid, %1, coalesce(%2, 0), 'XS_DDSUB', %3, AUTOID, ?, sub_ph, ?, ?, 0, ?, "
                           "coalesce(sub_mrp, 0) FROM XS_DDSUB s WHERE %4 AND %5 AND NOT EXISTS "
                           "(SELECT 1 FROM JC_XNKCS x WHERE x.djlx = 'XS_DDSUB' AND x.subid = s.AUTOID)")
                .arg(issue, receipt, db.dialect().serverDate(), lines, planned),
            insert);
}

} // namespace qmx
