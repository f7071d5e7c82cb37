// Look-ups of the stock document windows (单据窗口): the stored documents of a type for paging,
// the goods and unit captions of a loaded document, the reasons of one direction.
#pragma once
#include "masterdata/refdata.h"
#include "platform/listquery.h"
#include <QHash>
#include <QList>
#include <QString>

namespace qmx {

class Tdm;

// Keys of the stored documents of a type, in key order (首张/上一张/下一张/末张).
QList<int> StockDocumentKeys(Tdm& db, int docType);

// What a line shows of its goods.
struct GoodsCaption {
    QString wp_no, wp_mc, wp_xh, wp_gg, wp_jldw;
    bool operator==(const GoodsCaption&) const = default;
};
// The captions of every goods item on the stored document's lines, in one statement.
QHash<int, GoodsCaption> DocumentGoodsCaptions(Tdm& db, int docId);
// The same for the lines of an order (XS_DDSUB).
QHash<int, GoodsCaption> OrderGoodsCaptions(Tdm& db, int orderId);

// Number and name (dw_no, dw_mc) of a business unit; empty when there is none.
std::pair<QString, QString> UnitCaption(Tdm& db, int unitId);

// Reasons of other receipts (R) or issues (C): columns id, crlx, by key.
ListQuery reasonChoiceQuery(ReasonDirection direction);

} // namespace qmx
