// Purchase summary of sales orders (销售订单汇总处理): the outstanding quantity of the due lines
// of open, audited sales orders, totalled per goods into purchase requirement rows (cg_cgjlmxb).
#pragma once
#include "app/session.h"
#include "platform/listquery.h"
#include <QList>
#include <QDate>
#include <QString>

namespace qmx {

namespace summary_text {
inline const QString alreadyMade = QStringLiteral("已经生成采购汇总表");
inline const QString nothingDue = QStringLiteral("没有要生成采购汇总表");
inline const QString done = QStringLiteral("处理成功!!!");
inline const QString noNumber = QStringLiteral("结算序号不能为空");
inline const QString ordered = QStringLiteral("已发生采购订单了,故不能取消生成采购订单");
} // namespace summary_text

struct PurchaseSummary {
    int number = 0; // hzxh of the rows, sub_sccgxh of the lines
    int lines = 0;  // sales order lines summarised
    int goods = 0;  // requirement rows written
};

// In one transaction: the sales lines (sub_flg -1) of audited open orders due from `from` to
// `to`, not summarised yet and with something outstanding, are locked and read once; exactly
// those are totalled per goods (sub_jssl), marked with a new summary number drawn from a counter
// row, and one requirement row per goods is written (stock over all warehouses, the goods'
// default supplier, due at `to`). Fails with summary_text::nothingDue when no line is due.
PurchaseSummary MakePurchaseSummary(const Session& s, const QDate& from, const QDate& to);

// The lines of the summary window: with `pending`, exactly the lines MakePurchaseSummary would
// take for the range; without, the sales lines due in the range that a summary has taken.
// autoid, sub_ddsl, sub_jssl, sub_sccgxh, wp_no, wp_mc, wp_xh, dw_no, dw_mc, sub_jhrq, sub_djrq;
// by due date, then key.
ListQuery SummaryLinesQuery(const QDate& from, const QDate& to, bool pending);

// The summary numbers that have requirement rows, newest first (the cancel window's choices).
QList<int> SummaryNumbers(Tdm& db);

// 取消结算: in one transaction, with the summary's rows locked, refuses when a purchase order
// was made from any of them (summary_text::ordered), else deletes them and clears the number
// from its sales lines. Number 0 fails with summary_text::noNumber.
void CancelPurchaseSummary(const Session& s, int number);

} // namespace qmx
