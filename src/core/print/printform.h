// A printable document format: its template and the older data-set names its data answers to.
#pragma once
#include "print/printdata.h"
#include <QList>
#include <QPair>
#include <QString>

namespace qmx {

// Declared once per print action of a window; the window's data preparation fills the sets
// named by meaning, and apply() lets templates that use the older names read them too.
struct PrintForm {
    QString templateName;
    QList<QPair<QString, QString>> aliases; // older name -> data-set name

    void apply(PrintData& data) const {
        for (const auto& [alias, name] : aliases) data.setAlias(alias, name);
    }
};

// Stock documents (receipts, issues, returns, loss and overage reports): "rmm" is the document
// header ("header": one row, dbjl columns with ck_mc, shrq once audited, and the window's own
// fields: dw_no and dw_mc where it has a unit, jsr or llr, the names chosen in its lists as
// crlx_mc, bmid_mc), "rmd" its lines ("lines": dbjlsub columns with wp_no, wp_mc, wp_xh, wp_gg,
// wp_jldw).
PrintForm StockDocumentForm(const QString& templateName);

// Sales slips: "rmm" is the slip header ("header"), "rmdb" its lines ("lines"), "rmd" the lines
// two to a printed row ("pairs", SlipPairs).
PrintForm SalesSlipForm(const QString& templateName);
// Sales orders: "rmd" is the order header, "rmdb" its lines, "rmm" the pairs (never filled).
PrintForm SalesOrderForm(const QString& templateName);
// Purchase orders: "rmd" is the order header, "rmm" its lines.
PrintForm PurchaseOrderForm(const QString& templateName);

// The narrow slip format's rows: two goods lines side by side (wpno, wpmc, wpsl, wpdj, wpje,
// wpjldw, then the same with "1" for the right goods), built afresh for each print from the
// slip lines (wp_no, wp_mc, sub_wpsl, sub_wpdj, sub_wpje, wp_jldw). An odd last line leaves
// the right half empty.
PrintDataSet SlipPairs(const PrintDataSet& lines);
// The slip's variables: "scje" (previous balance), "ye" (total balance), "thje" (returns),
// "总金额" (sum of the line amounts) and "大写金额" (that sum in words).
void SetSlipVariables(PrintData& data, const PrintDataSet& lines, Decimal previousBalance, Decimal totalBalance,
                      Decimal returns);

// A stock document with `lines` sample lines, the header columns the stock document windows
// give (with 领料人 llr, 部门 bmid_mc, 类型 crlx_mc, 审核日期 shrq) and the usual variables
// ("公司名称", "制单人"), for previews without a document and for tests.
PrintData SampleStockDocument(int lines);

} // namespace qmx
