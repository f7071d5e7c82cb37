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
// header ("header": one row, dbjl columns with dw_no, dw_mc, ck_mc), "rmd" its lines ("lines":
// dbjlsub columns with wp_no, wp_mc, wp_xh, wp_gg, wp_jldw).
PrintForm StockDocumentForm(const QString& templateName);

// A stock document with `lines` sample lines and the usual variables ("公司名称", "制单人",
// "审核人"), for previews without a document and for tests.
PrintData SampleStockDocument(int lines);

} // namespace qmx
