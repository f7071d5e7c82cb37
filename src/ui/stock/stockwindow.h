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

    // The line columns naming the goods: the line's warehouse and batch when asked, number
    // (typed to search), name, model, size, unit.
    static QList<LineColumn> goodsColumns(bool warehouseAndBatch);
    // 选单 / 订单选择: the lines the order builder makes from these order lines (grouped by order,
    // in the order chosen) added to the grid. Returns the first order's key, 0 when nothing was
    // made (an error is shown).
    int addOrderLines(const QList<int>& orderLines);
    // The order lines the document's lines come from, so that a picker leaves them out.
    QList<int> orderLinesOnDocument() const;
    // Money at the counter: the account, the amount paid or received and the discount (优惠).
    void bindCounterMoney(const QString& accountLabel, const QString& amountLabel, const QString& discountLabel);

    // "历史价格选择" (F3 in the lines): the prices the current line's goods had on the unit's
    // documents of the types; with takesPrice the chosen one becomes the line's price.
    void addPriceHistory(const QList<int>& types, bool takesPrice);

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
