// Opening a stored document by its type and key (ledgers, lists, histories). Document windows
// register their openers here when they are built, so core code can open them by type.
#pragma once
#include "app/session.h"
#include <QString>
#include <functional>

namespace qmx {

// Opens the stored document `key` in its window in existing-document mode. With viewOnly the
// window disables (receipts: hides) its posting, saving and deleting buttons first. Returns
// true when the window ended with OK.
using DocumentOpener = std::function<bool(qint64 key, bool viewOnly)>;

// Document types that have a window: 11, 12, 13, 21, 22, 23, 31, 32, 33, 61, 62, 91, 92, 188.
bool IsOpenableDocumentType(int docType);
// Installs (or with an empty function removes) the opener of a type. Types not in the list
// above are refused with qmx::Error (a program fault).
void RegisterDocumentOpener(int docType, DocumentOpener opener);
bool HasDocumentOpener(int docType);

// Opens the document; mode "查看" means view only. Other types do nothing and return false.
// Type 188 requires the requisition level above 0, else "无此权限!!!" and false. Type 21 opens
// in a navigation tab and returns false. A listed type whose window is not registered shows
// "该单据的窗口尚未提供" and returns false.
bool OpenDocument(const Session& s, int docType, qint64 key, const QString& mode);

// Sales slip opened modally in existing-document mode (not view only); requires the sales-slip
// level above 0, else "无此权限". Returns the window's OK.
using SalesSlipViewer = std::function<bool(qint64 key)>;
void RegisterSalesSlipViewer(SalesSlipViewer viewer);
bool OpenSalesSlipView(const Session& s, qint64 key);

} // namespace qmx
