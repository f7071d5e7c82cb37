// Order templates (调用模板): the lists of the template window, the lines a sales order copies,
// and the deletes. Templates are offered per customer by the unit's key, so an order never
// sees another customer's templates or prices. Saves are saveRecord on TJC_CP / TJC_CPSUB,
// whose checks refuse a template without a unit and a line without goods or quantity.
#pragma once
#include "platform/decimal.h"
#include "platform/listquery.h"
#include <QList>
#include <QString>

namespace qmx {

class Tdm;

namespace ordertemplate_text {
inline const QString hasLines = QStringLiteral("有明细物料不能删除");
inline const QString noUnit = QStringLiteral("请选择单位");
inline const QString noTemplate = QStringLiteral("模板不存在");
inline const QString noGoods = QStringLiteral("请选择物品");
inline const QString noQuantity = QStringLiteral("数量必须大于0");
} // namespace ordertemplate_text

// Templates with their unit: ID, DJRQ, BZ, ZDY, dwid, dw_no, dw_mc, oldest first. unitKey 0
// lists every template (the management window without a unit); otherwise only that unit's.
ListQuery orderTemplateListQuery(int unitKey);
// Lines of a template in their entry order: ID, FID, WPID, SL, DJ, BZ and the goods' wp_no,
// wp_mc, wp_xh, wp_gg, wp_jldw.
ListQuery orderTemplateLineQuery(int templateKey);

// A template line as a sales order takes it.
struct OrderTemplateLine {
    int id = 0;
    int goodsId = 0;
    QString wp_no, wp_mc, wp_xh, wp_gg, wp_jldw;
    Decimal quantity; // SL
    Decimal price;    // DJ
    QString remark;   // BZ
};
// The lines of a template (TJC_CP's Lines) in their entry order; empty for an unknown key.
QList<OrderTemplateLine> OrderTemplateLines(Tdm& db, int templateKey);

// The unit's name (dw_mc) for the template window; empty for an unknown key.
QString OrderTemplateUnitName(Tdm& db, int unitKey);

// Delete flows, each in one transaction (joining the caller's). False when the row no longer
// exists; a template that still has lines raises "错误:有明细物料不能删除".
bool deleteOrderTemplate(Tdm& db, int id);
bool deleteOrderTemplateLine(Tdm& db, int id);

} // namespace qmx
