// Stocktake (盘点档案): a snapshot of the audited stock of every warehouse and goods item at a
// date, the counted quantities, and the loss and overage reports that adjust the stock to them.
#pragma once
#include "app/session.h"
#include "platform/decimal.h"
#include "platform/listquery.h"
#include <QDate>
#include <QList>

namespace qmx {

namespace stocktake_text {
inline const QString exists = QStringLiteral("已经生成盘点档");
inline const QString adjustedNote = QStringLiteral("已生成报损、报溢单");
inline const QString alreadyAdjusted = QStringLiteral("此仓库的盘点档案已经调整过库存,不能再次调整");
inline const QString none = QStringLiteral("此仓库没有该日期的盘点档案");
inline const QString rowAdjusted = QStringLiteral("已生成报损、报溢单的盘点数量不能再修改");
inline const QString rowGone = QStringLiteral("此盘点记录已经不存在");
} // namespace stocktake_text

// "生成盘点单": in one transaction, one row per warehouse and goods item (not category) at the
// date: book stock = Σ sub_fg × sub_wpsl over the audited lines dated up to it (0 for goods
// without any), counted quantity = book stock, difference 0. False, and nothing written, when
// the date already has a stocktake.
bool GenerateStocktake(const Session& s, const QDate& date);
// "删除": every row of the date, all warehouses. Reports generated from them stay. Returns the
// number of rows deleted.
int DeleteStocktake(const Session& s, const QDate& date);
// Enters a counted quantity: pdsl and cl = pdsl - kcsl. Refused once the row's reports exist.
void SetStocktakeCount(const Session& s, int autoid, const Decimal& counted);

struct StocktakeAdjustment {
    int lossId = 0;    // 0: no row counted below book stock
    int overageId = 0; // 0: no row counted above book stock
};
// "调整库存" of one warehouse: in one transaction, from the stored rows of the date and
// warehouse not yet adjusted, a loss report (rows with cl < 0, quantity -cl) and an overage
// report (cl > 0, quantity cl), both priced at the goods' cost price, dated the server's date,
// saved but not audited; a report without lines is not made. Those rows get the note
// "已生成报损、报溢单". A second run is refused (stocktake_text::alreadyAdjusted), so is a date
// without rows of the warehouse (stocktake_text::none).
StocktakeAdjustment AdjustStocktake(const Session& s, const QDate& date, int warehouse);

// The stocktake dates, newest first (field djrq).
ListQuery stocktakeDatesQuery();
// Rows of a stocktake with the goods' wp_no, wp_mc, wp_xh, wp_gg and the warehouse's ck_mc,
// by warehouse and goods; warehouse 0: all; a category code: only the goods directly under it.
ListQuery stocktakeRowsQuery(const QDate& date, int warehouse, const QString& categoryCode = QString());

} // namespace qmx
