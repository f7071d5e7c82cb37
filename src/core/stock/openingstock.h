// Opening stock (初始库存数量): per warehouse one audited stock document of type 0 whose lines
// hold each goods item's opening quantity and unit cost.
#pragma once
#include "app/session.h"
#include "platform/decimal.h"
#include "platform/listquery.h"
#include <QDate>

namespace qmx {

class Tdm;

namespace opening_text {
inline const QString moved = QStringLiteral("此物品已有出入库单据,不能再修改初始库存");
inline const QString category = QStringLiteral("物品分类不能登记初始库存");
inline const QString noWarehouse = QStringLiteral("请选择好仓库");
} // namespace opening_text

// The date opening stock carries: the date of the stored opening stock; before any, the day
// before the first stock document, or the server's date when there is none (never later).
// Opening stock thus comes first in the costing order.
QDate OpeningStockDate(const Session& s);

// The opening line of a goods item in a warehouse; autoid 0 when there is none.
struct OpeningLine {
    int autoid = 0;
    Decimal qty;    // sub_wpsl
    Decimal price;  // sub_wpdj
    Decimal amount; // sub_wpje
};
OpeningLine LoadOpeningLine(Tdm& db, int warehouse, int goods);

// "确定" of the entry dialog (Tfrm_wpcsdj): in one transaction, the warehouse's opening header
// (made on its first entry with OpeningStockDate and a "CK_KCCS" number, then kept with its date
// and number; its maker zdr is the operator of the latest entry) and the goods item's one
// opening line (replaced on a later entry): quantity, price, amount = price x quantity, cost =
// price, counted in stock at once. Refused for a category and once the goods item has audited
// lines of other documents (opening_text::moved). Returns the line's key.
int SaveOpeningStock(const Session& s, int warehouse, int goods, const Decimal& qty, const Decimal& price);

// Opening-stock list (Tfrm_kccs): the goods rows directly under parentCode, each with its opening
// line in the warehouse (0: in every warehouse, one row per warehouse that has one) — fields
// autoid, ID, WP_SJBM, WP_CCBM, WP_SFXJ, WP_NO, WP_MC, WP_XH, WP_GG, WP_JLDW, ck_mc, sub_wpsl,
// sub_wpdj, sub_wpje. A keyword keeps rows whose name, number, model or size contains it.
ListQuery openingStockListQuery(const QString& parentCode, int warehouse, const QString& keyword = QString());

} // namespace qmx
