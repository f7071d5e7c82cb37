// Document opener registry.
#include "app/opendocument.h"
#include "app/rights.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include <map>

namespace qmx {

namespace {

std::map<DocType, DocumentOpener>& openers() {
    // Created on the first call, so openers can be registered during static initialisation,
    // whatever its order.
    static std::map<DocType, DocumentOpener> m;
    return m;
}

SalesSlipViewer& salesSlipViewer() {
    static SalesSlipViewer v;
    return v;
}

void notAvailable() { prompter().message(QStringLiteral("该单据的窗口尚未提供"), QStringLiteral("提示")); }

} // namespace

bool IsOpenableDocumentType(DocType docType) {
    // findDocType returns null for an unknown code, which then counts as not openable.
    const DocTypeProfile* p = findDocType(docTypeCode(docType));
    return p && p->openable;
}

void RegisterDocumentOpener(DocType docType, DocumentOpener opener) {
    if (!IsOpenableDocumentType(docType))
        throw Error(QStringLiteral("单据类型 %1 没有窗口").arg(docTypeCode(docType)));
    // A later registration replaces the earlier one.
    if (opener) openers()[docType] = std::move(opener);
    else openers().erase(docType);
}

bool HasDocumentOpener(DocType docType) { return openers().count(docType) > 0; }

bool OpenDocument(const Session& s, DocType docType, qint64 key, const QString& mode) {
    if (!IsOpenableDocumentType(docType)) return false;
    // Only requisitions have their right checked here, and before the lookup, so a refused user
    // never gets the message about a missing window.
    if (docType == DocType::Requisition && !CheckRight(s, RightCheck::level(Level::Requisitions).emphatic())) return false;
    auto it = openers().find(docType);
    if (it == openers().end()) {
        notAvailable();
        return false;
    }
    // Only the exact text 查看 gives view only; any other mode, an empty one included, opens the
    // document for editing.
    const bool ok = it->second(key, mode == QStringLiteral("查看"));
    // The sales slip stays open in its tab; nothing has ended yet.
    return docType == DocType::SalesSlip ? false : ok;
}

void RegisterSalesSlipViewer(SalesSlipViewer viewer) { salesSlipViewer() = std::move(viewer); }

bool OpenSalesSlipView(const Session& s, qint64 key) {
    if (!CheckRight(s, RightCheck::level(Level::SalesSlips))) return false;
    // An std::function is empty until a viewer is registered, and calling it then would throw.
    if (!salesSlipViewer()) {
        notAvailable();
        return false;
    }
    return salesSlipViewer()(key);
}

} // namespace qmx
