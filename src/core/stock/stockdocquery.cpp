// Look-ups of the stock document windows.
#include "stock/stockdocquery.h"
#include "platform/tdm.h"

namespace qmx {

// Turns key look-ups into plain Qt values: a call that reads the database runs one SELECT with its
// key bound, copies the rows out and finishes the query before returning. The two goods caption
// look-ups share one helper and differ only in the subquery that names the goods, while the reason
// look-up hands its statement back unrun.
QList<int> StockDocumentKeys(Tdm& db, int docType) {
    QList<int> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT ID FROM dbjl WHERE DJLX = ? ORDER BY ID"), {docType});
    while (q.next()) out << q.value(0).toInt();
    q.finish();
    return out;
}

namespace {
// The captions of the goods a statement over one document's lines names (its key bound).
QHash<int, GoodsCaption> goodsCaptionsOf(Tdm& db, const QString& goodsOfLines, int docId) {
    QHash<int, GoodsCaption> out;
    // The subquery is pasted into the SQL text, so it must select one column and hold exactly one
    // placeholder, which docId fills. Goods repeated on several lines come back once; goods
    // without a JC_WPINFO row are absent from the hash.
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, WP_NO, WP_MC, WP_XH, WP_GG, WP_JLDW FROM JC_WPINFO WHERE ID IN (%1)")
                               .arg(goodsOfLines),
                           {docId});
    while (q.next())
        out.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                        q.value(4).toString(), q.value(5).toString()});
    q.finish();
    return out;
}
} // namespace

// Reads the lines in dbjlsub, so goods on lines not yet written there get no caption.
QHash<int, GoodsCaption> DocumentGoodsCaptions(Tdm& db, int docId) {
    return goodsCaptionsOf(db, QStringLiteral("SELECT sub_wpid FROM dbjlsub WHERE sub_id = ?"), docId);
}

QHash<int, GoodsCaption> OrderGoodsCaptions(Tdm& db, int orderId) {
    return goodsCaptionsOf(db, QStringLiteral("SELECT SUB_WPID FROM XS_DDSUB WHERE SUB_FID = ?"), orderId);
}

std::pair<QString, QString> UnitCaption(Tdm& db, int unitId) {
    std::pair<QString, QString> out;
    if (unitId <= 0) return out;
    QSqlQuery q = db.query(QStringLiteral("SELECT dw_no, dw_mc FROM JC_DWINFO WHERE id = ?"), {unitId});
    // An id without a row leaves both strings empty, the same result as an id of 0 or below.
    if (q.next()) out = {q.value(0).toString(), q.value(1).toString()};
    q.finish();
    return out;
}

ListQuery reasonChoiceQuery(ReasonDirection direction) {
    return {QStringLiteral("SELECT id, crlx FROM JC_QTCRLX WHERE djlb = ? ORDER BY id"), {reasonDirectionCode(direction)}};
}

} // namespace qmx
