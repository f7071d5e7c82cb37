// Document opener registry.
#include "app/opendocument.h"
#include "app/rights.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include <map>

namespace qmx {

namespace {

std::map<int, DocumentOpener>& openers() {
    static std::map<int, DocumentOpener> m;
    return m;
}

SalesSlipViewer& salesSlipViewer() {
    static SalesSlipViewer v;
    return v;
}

void notAvailable() { prompter().message(QStringLiteral("该单据的窗口尚未提供"), QStringLiteral("提示")); }

} // namespace

bool IsOpenableDocumentType(int docType) {
    switch (docType) {
    case 11: case 12: case 13: case 21: case 22: case 23: case 31: case 32: case 33:
    case 61: case 62: case 91: case 92: case 188:
        return true;
    default:
        return false;
    }
}

void RegisterDocumentOpener(int docType, DocumentOpener opener) {
    if (!IsOpenableDocumentType(docType)) throw Error(QStringLiteral("单据类型 %1 没有窗口").arg(docType));
    if (opener) openers()[docType] = std::move(opener);
    else openers().erase(docType);
}

bool HasDocumentOpener(int docType) { return openers().count(docType) > 0; }

bool OpenDocument(const Session& s, int docType, qint64 key, const QString& mode) {
    if (!IsOpenableDocumentType(docType)) return false;
    if (docType == 188 && !CheckRight(s, RightCheck::level(Level::Requisitions).emphatic())) return false;
    auto it = openers().find(docType);
    if (it == openers().end()) {
        notAvailable();
        return false;
    }
    const bool ok = it->second(key, mode == QStringLiteral("查看"));
    // The sales slip stays open in its tab; nothing has ended yet.
    return docType == 21 ? false : ok;
}

void RegisterSalesSlipViewer(SalesSlipViewer viewer) { salesSlipViewer() = std::move(viewer); }

bool OpenSalesSlipView(const Session& s, qint64 key) {
    if (!CheckRight(s, RightCheck::level(Level::SalesSlips))) return false;
    if (!salesSlipViewer()) {
        notAvailable();
        return false;
    }
    return salesSlipViewer()(key);
}

} // namespace qmx
