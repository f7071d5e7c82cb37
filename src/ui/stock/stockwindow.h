// The stock document windows' base (the stock kind on the document screen) and their attaching
// to the menu and launch-pad actions.
#pragma once
#include "app/actions.h"
#include "framework/documentscreen.h"
#include "stock/stockdocument.h"

namespace qmx {

// A stock document window: dbjl header, dbjlsub lines, amount = quantity x price.
class StockScreen : public DocumentScreenOf<Tdbjl, Tdbjlsub> {
protected:
    StockScreen(const DocumentDecl& decl, QWidget* parent)
        : DocumentScreenOf(withStockPrint(decl), stockKind(), {&Tdbjl::djbh, &Tdbjl::DJRQ, &Tdbjl::zdr, &Tdbjl::ckid, &Tdbjl::DWID},
                           parent) {
        lines()->setPriceRules({{LineRole::Quantity, QStringLiteral("sub_wpsl")},
                                {LineRole::Price, QStringLiteral("sub_wpdj")},
                                {LineRole::Amount, QStringLiteral("sub_wpje")}},
                               LineRules::stock());
    }

private:
    // Every stock document prints its note and, once audited, its audit date.
    static DocumentDecl withStockPrint(DocumentDecl decl) {
        decl.printedHeader << QStringLiteral("bz") << QStringLiteral("shrq");
        return decl;
    }
};

// Factory of a document window T(parent) started on a new document with the action's defaults.
template <class T>
WindowFactory documentWindowOf() {
    return [](const ActionContext& c) -> QWidget* {
        auto* w = new T(c.parent);
        if (c.newDoc) w->startNew(*c.newDoc);
        else w->startNew();
        return w;
    };
}

} // namespace qmx
