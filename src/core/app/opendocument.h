// Opening a stored document by its type and key (ledgers, lists, histories). Document windows
// register their openers here when they are built, so core code can open them by type.
#pragma once
#include "app/session.h"
#include "stock/doctype.h"
#include <QString>
#include <functional>

namespace qmx {

// Opens the stored document `key` in its window in existing-document mode. With viewOnly the
// window disables (receipts: hides) its posting, saving and deleting buttons first. Returns
// true when the window ended with OK.
using DocumentOpener = std::function<bool(qint64 key, bool viewOnly)>;

// Document types that have a window: purchase receipts and returns, other receipts, sales slips
// and returns, other issues, customer receipts, supplier payments, transfers (also opened by
// their two account entries), loss and overage reports, requisitions. A type read from a row
// may hold any code; codes without a window are simply not openable.
bool IsOpenableDocumentType(DocType docType);
// Installs (or with an empty function removes) the opener of a type. Types not in the list
// above are refused with qmx::Error (a program fault).
void RegisterDocumentOpener(DocType docType, DocumentOpener opener);
bool HasDocumentOpener(DocType docType);

// Opens the document; mode "查看" means view only. Other types do nothing and return false.
// Requisitions require the requisition level above 0, else "无此权限!!!" and false. A sales
// slip opens in a navigation tab and returns false. A listed type whose window is not
// registered shows "该单据的窗口尚未提供" and returns false.
bool OpenDocument(const Session& s, DocType docType, qint64 key, const QString& mode);

// Sales slip opened modally in existing-document mode (not view only); requires the sales-slip
// level above 0, else "无此权限". Returns the window's OK.
using SalesSlipViewer = std::function<bool(qint64 key)>;
void RegisterSalesSlipViewer(SalesSlipViewer viewer);
bool OpenSalesSlipView(const Session& s, qint64 key);

} // namespace qmx
