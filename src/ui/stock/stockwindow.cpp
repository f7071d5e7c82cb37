// The stock document windows' shared parts: lines from orders, money at the counter.
#include "stock/stockwindow.h"
#include "accounts/zkinfo.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "sales/frm_dwjlcx.h"
#include "sales/orderbuilder.h"
#include <QAction>

namespace qmx {

// Supplies what the stock document windows have in common: the goods columns, lines copied from
// orders, counter money fields and the price history key. Lines made from orders are collected
// first and reach the grid in one step, and each can carry the key of its order line, which is how
// the document later reports the order lines it already uses. The helpers work on the current
// session's database and on the screen's own grid and line model.
QList<LineColumn> StockScreen::goodsColumns(bool warehouseAndBatch) {
    QList<LineColumn> c;
    if (warehouseAndBatch) c << LineColumn{"sub_ckid", "仓库名称", 100} << LineColumn{"sub_ph", "批号", 70};
    c << LineColumn{"wp_no", "物品编号", 100} << LineColumn{"wp_mc", "物品名称", 150, true}
      << LineColumn{"wp_xh", "型号", 70, true} << LineColumn{"wp_gg", "规格", 70, true}
      << LineColumn{"wp_jldw", "计量单位", 60, true};
    return c;
}

int StockScreen::addOrderLines(const QList<int>& orderLines) {
    Tdm& db = currentSession().db;
    const int type = docTypeCode(declaration().type);
    QList<std::shared_ptr<Tbase>> made;
    QList<int> orders;
    if (!runFlow([&] {
            QHash<int, QList<int>> byOrder;
            for (int l : orderLines) {
                const int order = db.scalar(QStringLiteral("SELECT SUB_FID FROM XS_DDSUB WHERE AUTOID = ?"), {l}).toInt();
                if (!byOrder.contains(order)) orders << order;
                byOrder[order] << l;
            }
            for (int order : orders)
                for (const Owned<Tdbjlsub>& l : OrderStockLines(db, order, type, byOrder[order])) {
                    // Each line is copied into a record of its own that the document can share,
                    // because the builder's result is gone after the loop.
                    auto line = std::make_shared<Tdbjlsub>(db);
                    line->copyFrom(*l);
                    made << line;
                }
        }))
        return 0;
    // Added only after every order went through, so an error halfway leaves the document
    // unchanged.
    addLines(made);
    return made.isEmpty() ? 0 : orders.first();
}

QList<int> StockScreen::orderLinesOnDocument() const {
    QList<int> out;
    // Lines that come from no order hold 0 here and are skipped.
    for (const LineRow& r : lines()->rows())
        if (const int l = r.as<Tdbjlsub>().sub_ddsubid.get(); l > 0) out << l;
    return out;
}

void StockScreen::bindCounterMoney(const QString& accountLabel, const QString& amountLabel, const QString& discountLabel) {
    bindChoice(QStringLiteral("zkid"), accountLabel, &Tdbjl::zkid, choices(allAccountsQuery(), QStringLiteral("zk_mc")));
    bindDecimal(QStringLiteral("sfje"), amountLabel, &Tdbjl::sfje);
    bindDecimal(QStringLiteral("yhje"), discountLabel, &Tdbjl::yhje);
}

void StockScreen::addPriceHistory(const QList<int>& types, bool takesPrice) {
    auto* a = new QAction(QStringLiteral("历史价格选择"), this);
    a->setShortcut(QKeySequence(Qt::Key_F3));
    // The key works while the focus is anywhere inside this window, the grid included, but not in
    // other windows.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    // types and takesPrice are captured by value because the action outlives this call.
    connect(a, &QAction::triggered, this, [this, types, takesPrice] {
        const int row = grid()->currentLine();
        const int goods = row >= 0 && row < lines()->rowCount() ? lines()->rows().at(row).goods() : 0;
        const auto price = PickHistoryPrice(this, headerUnit(), goods, types);
        // A view-only document still lets the clerk look at the prices but never takes one over.
        if (price && takesPrice && !isViewOnly()) lines()->setValue(row, QStringLiteral("sub_wpdj"), price->toPlain());
    });
}

} // namespace qmx
