// Loss (报损单, type 61) and overage (报溢单, type 62) reports: saving one with its lines.
#pragma once
#include "stock/stockdocument.h"

namespace qmx {

namespace lossoverage_text {
inline const QString lossNoLines = QStringLiteral("没有明细记录不能保存 ");
inline const QString overageNoLines = QStringLiteral("明细记录为空不能保存 ");
} // namespace lossoverage_text

// Saves a loss (DJLX 61, "报损单", line sign -1) or overage (62, "报溢单", +1) report through
// SaveStockDocument (which values the lines from the goods' cost price WP_CBJG), every line in the
// header's warehouse. No lines: loss "没有明细记录不能保存 ", overage
// "明细记录为空不能保存 " (trailing blank kept). With post the saved report is audited. Returns its key.
int SaveLossOverageDocument(const Session& s, StockBuffer doc, bool post = false);

} // namespace qmx
