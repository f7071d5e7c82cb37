// Day-end closing (日结) and reopening (反日结) of a date's stock documents, the list of closed
// dates and the sales gross-profit table (销售毛利表) of the closing screen.
//
// Closing a date needs every stock document of the date audited; it re-prices the date's
// purchase-receipt lines at the last purchase price as of the date and marks the date's
// documents closed (dbjl.jzzt = 1): their audit can no longer be cancelled, and documents of
// the date can no longer be audited. Each flow is one transaction and raises BusinessError
// ("错误:" + message) when refused; nothing is stored then.
#pragma once
#include "app/session.h"
#include "platform/listquery.h"
#include <QDate>

namespace qmx {

namespace dayend_text {
inline const QString unaudited = QStringLiteral("含有没有过账的单据，不能日结账");
inline const QString alreadyOpen = QStringLiteral("此单已经反审，故不能最次反审");
inline const QString closed = QStringLiteral("日结成功");
inline const QString reopened = QStringLiteral("反结成功");
} // namespace dayend_text

// Closes the date and returns the key of its closing row (JZ_RJZ, state "已审").
// Refused when the date already has a closing row (TJZ_RJZ::alreadyClosedText) or a stock
// document of the date is not audited (dayend_text::unaudited).
//
// Re-pricing: every audited purchase-receipt line (type 11) dated on the date gets as unit cost
// the price of the newest audited purchase-receipt line of its goods audited on or before the
// date (newest audit date, then newest line; LastPurchasePrice). When there is no such line or
// its price is not above 0, the line keeps its cost. A changed line's former cost is kept
// (JZ_RJZCB) for the reopening, and the kept stock value (CK_KCYE) moves with it.
int CloseDay(const Session& s, const QDate& date);

// Reopens the date of the closing row `id`: the documents' closed marks are cleared, the costs
// the closing replaced are written back (with the kept stock value) and the row is deleted.
// Refused when the row is gone ("此记录已经不存在") or is not closed (dayend_text::alreadyOpen).
void ReopenDay(const Session& s, int id);

// The closing rows, oldest date first (ID, yf, mf, djrq, djzt, zdy).
ListQuery DayEndListQuery();

// Gross profit by goods over the sales lines dated from..to: per category its goods rows
// (xh 0) followed by one subtotal row (xh 1, wp_no "合计"); columns xh, sub_wpid, wp_sjmc,
// wp_no, wp_mc, wp_jldw, je (amount), se (tax), cbj (cost amount), ml (gross margin).
ListQuery GrossProfitQuery(const QDate& from, const QDate& to);

} // namespace qmx
