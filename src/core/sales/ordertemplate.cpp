// Order templates: list statements, the lines a sales order copies, deletes.
#include "sales/ordertemplate.h"
#include "platform/tdm.h"
#include "records/saverecord.h"
#include "sales/jc_cp.h"
#include "sales/jc_cpsub.h"

namespace qmx {

namespace {

// OrderTemplateLines reads these columns by position, so a change to their order must be made
// there too. The LEFT JOIN keeps a line whose goods row is gone, with its wp_ columns NULL.
const QString kLineSelect = QStringLiteral(
    "SELECT a.ID, a.FID, a.WPID, a.SL, a.DJ, a.BZ, b.wp_no, b.wp_mc, b.wp_xh, b.wp_gg, b.wp_jldw "
    "FROM JC_CPSUB a LEFT JOIN JC_WPINFO b ON a.WPID = b.ID WHERE a.FID = ? ORDER BY a.ID");

} // namespace

ListQuery orderTemplateListQuery(int unitKey) {
    QString sql = QStringLiteral("SELECT a.ID, a.DJRQ, a.BZ, a.ZDY, a.dwid, b.dw_no, b.dw_mc "
                                 "FROM JC_CP a LEFT JOIN JC_DWINFO b ON a.dwid = b.ID");
    QVariantList params;
    // The placeholder and its parameter are added together, so the bound values match the
    // statement in both cases.
    if (unitKey != 0) {
        sql += QStringLiteral(" WHERE a.dwid = ?");
        params << unitKey;
    }
    sql += QStringLiteral(" ORDER BY a.ID");
    return {sql, params};
}

ListQuery orderTemplateLineQuery(int templateKey) { return {kLineSelect, {templateKey}}; }

QList<OrderTemplateLine> OrderTemplateLines(Tdm& db, int templateKey) {
    QList<OrderTemplateLine> out;
    QSqlQuery q = db.query(kLineSelect, {templateKey});
    while (q.next()) {
        OrderTemplateLine l;
        // Position 1, FID, is skipped because it equals templateKey on every row.
        l.id = q.value(0).toInt();
        l.goodsId = q.value(2).toInt();
        // Rounded to the scale of the SL and DJ fields, so the order gets the same figures as the
        // line record.
        l.quantity = Decimal::fromVariant(q.value(3)).rounded(4);
        l.price = Decimal::fromVariant(q.value(4)).rounded(4);
        l.remark = q.value(5).toString();
        l.wp_no = q.value(6).toString();
        l.wp_mc = q.value(7).toString();
        l.wp_xh = q.value(8).toString();
        l.wp_gg = q.value(9).toString();
        l.wp_jldw = q.value(10).toString();
        out.append(l);
    }
    return out;
}

QString OrderTemplateUnitName(Tdm& db, int unitKey) {
    return db.scalar(QStringLiteral("SELECT dw_mc FROM JC_DWINFO WHERE ID = ?"), {unitKey}).toString();
}

// The row is loaded first, so TJC_CP's CheckBeforeDelete can look for lines by its ID.
bool deleteOrderTemplate(Tdm& db, int id) { return deleteStoredRecord<TJC_CP>(db, id); }
bool deleteOrderTemplateLine(Tdm& db, int id) { return deleteStoredRecord<TJC_CPSUB>(db, id); }

} // namespace qmx
