// The order windows' base.
#include "sales/orderscreen.h"
#include "app/opendocument.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "sales/frm_lsjygl.h"
#include "sales/orderbuilder.h"
#include "sales/prices.h"
#include "stock/jc_wpinfo.h"
#include "stock/stockcost.h"
#include <QAction>
#include <QEvent>
#include <algorithm>
#include <QPushButton>

namespace qmx {

namespace {
// Holds what the sales and purchase order windows have in common: unit details, line pricing, copy
// and paste, the price history and the making of a stock document. Typed, pasted and added lines
// go through PriceOrderLine with the current header, so the unit should be set before lines are
// entered. Copied lines sit in lists shared by the order windows, one for each side. Generating
// works on the stored order and then reloads it.
const QString kCaption = QStringLiteral("提示");

// The lines "复制" took, per side (sales, purchase), for "粘贴".
QList<OrderScreen::SourceLine>& copied(bool sales) {
    // Static, so lines copied in one order window can be pasted in another of the same side, even
    // after the first is closed. The reference lets copyLines replace the list in place.
    static QList<OrderScreen::SourceLine> lines[2];
    return lines[sales ? 0 : 1];
}

} // namespace

OrderScreen::OrderScreen(const DocumentDecl& decl, DocType stockType, const QString& generateCaption, QWidget* parent)
    : DocumentScreenOf(decl, orderKind(), {&TXS_DD::DJBH, &TXS_DD::DJRQ, &TXS_DD::ZDR, &TXS_DD::CKID, &TXS_DD::DWID}, parent),
      m_stockType(stockType) {
    postButton()->setText(QStringLiteral("保存并审核"));
    // Orders are taken back from audit in the order list.
    cancelAuditButton()->hide();
    m_insertLine = new QPushButton(QStringLiteral("插入行"));
    m_insertLine->setObjectName(QStringLiteral("btnInsertLine"));
    connect(m_insertLine, &QPushButton::clicked, this, &DocumentScreen::insertLine);
    addToolButton(m_insertLine);
    addChangeControl(m_insertLine);
    m_generate = new QPushButton(generateCaption);
    m_generate->setObjectName(QStringLiteral("btnGenerate"));
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    addToolButton(m_generate);
    addChangeControl(m_generate);
    m_history = new QAction(QStringLiteral("历史交易价格"), this);
    m_history->setShortcut(QKeySequence(Qt::Key_F7));
    // F7 acts only while the focus is inside this window, so several open order tabs do not
    // compete for the key.
    m_history->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_history, &QAction::triggered, this, &OrderScreen::pickHistoryPrice);
    addChangeAction(m_history);
    m_copy = new QAction(QStringLiteral("复制"), this);
    connect(m_copy, &QAction::triggered, this, &OrderScreen::copyLines);
    // Copying changes nothing in the order, so it is a plain action, unlike the history and paste
    // actions.
    addAction(m_copy);
    m_paste = new QAction(QStringLiteral("粘贴"), this);
    connect(m_paste, &QAction::triggered, this, &OrderScreen::pasteLines);
    addChangeAction(m_paste);
    // A view-only operator (level 1) may not print the order with its prices either.
    printButton()->setEnabled(mayModify());
    showStateLabel();
    stateLabel()->setStyleSheet(QStringLiteral("color: red; font-size: 16pt;"));
}

// Each detail names a column of the unit record and is looked up by that name when shown. Without
// a unit, or with a name the record does not have, the display is empty.
void OrderScreen::bindOrderUnit(const QString& label, const QList<std::pair<QString, QString>>& details) {
    bindUnit(label);
    for (const auto& [column, caption] : details)
        bindDisplay(column, caption, [this, column](const TXS_DD& h) {
            const FieldBase* f = h.DWID.get() > 0 ? unitRecord(h.DWID.get()).field(column) : nullptr;
            return f ? f->value().toString() : QString();
        });
}

// Loads only when a different unit is asked for. With 0 or less it returns the last record as it
// stands, possibly another unit's, so callers must check the unit first, as both do here.
const TJC_DWINFO& OrderScreen::unitRecord(int unit) const {
    if (!m_unit) m_unit = std::make_unique<TJC_DWINFO>(currentSession().db);
    if (unit > 0 && m_unit->key() != unit) {
        try {
            m_unit->Load(unit);
        } catch (const Error& e) {
            prompter().error(e.message());
        }
    }
    return *m_unit;
}

void OrderScreen::unitChosen(int unit) {
    setHeaderValues([this, unit](TXS_DD& h) {
        // Clearing the unit keeps the values taken from the previous one.
        if (unit > 0) takeUnitValues(h, unitRecord(unit));
    });
}

void OrderScreen::newDocumentDefaults(TXS_DD& h) {
    h.jhrq = h.DJRQ.get();
    h.bbfh = QStringLiteral("RMB");
}

void OrderScreen::takeGoods(LineRow& row, const TJC_WPINFO& goods) {
    auto& line = row.as<TXS_DDSUB>();
    // The goods id has to be on the line before PriceOrderLine runs, since the line is all that
    // tells it which goods to price.
    line.SUB_WPID = goods.ID.get();
    setGoodsCaptions(row, goods);
    PriceOrderLine(currentSession().db, header(), line);
}

// The cost depends on the header's warehouse and date, so it holds only for the header as it is at
// the time of the call.
Decimal OrderScreen::orderGoodsCost(int goods) const {
    const Session s = currentSession();
    const TXS_DD& h = header();
    return GoodsCostAt(s.db, s.params.CostMethod, goods, h.CKID.get(), h.DJRQ.get());
}

QHash<int, GoodsCaption> OrderScreen::storedGoodsCaptions(Tdm& db, int id) const { return OrderGoodsCaptions(db, id); }

QHash<int, Decimal> OrderScreen::storedStock(Tdm& db, int) const { return StockByGoods(db, 0); }

void OrderScreen::pickHistoryPrice() {
    if (isViewOnly()) return;
    // Brings a cell still being typed into the model before the line is read.
    grid()->commitPending();
    const int row = grid()->currentLine();
    if (row < 0 || row >= lines()->rowCount() || lines()->rows().at(row).goods() <= 0) return;
    const TXS_DD& h = header();
    if (h.DWID.get() <= 0) {
        prompter().message(QStringLiteral("请选择单位!!!"), kCaption);
        return;
    }
    const LineRow& r = lines()->rows().at(row);
    Tfrm_lsjygl picker(h.DWID.get(), r.goods(), h.isSales(), r.shown.value(QStringLiteral("wp_no")).toString(),
                       r.shown.value(QStringLiteral("wp_mc")).toString(), this);
    if (execModal(&picker) != QDialog::Accepted) return;
    if (h.isSales()) {
        // A sales price goes through SetSalesLinePrice on the record, and the model is told
        // afterwards. The purchase branch sets the field through the model instead.
        SetSalesLinePrice(lines()->row(row).as<TXS_DDSUB>(), picker.chosenPrice());
        lines()->rowChanged(row);
    } else {
        lines()->setValue(row, QStringLiteral("SUB_WPDJ"), picker.chosenPrice().toPlain());
    }
    markModified();
}

void OrderScreen::addSourceLines(const QList<SourceLine>& source) {
    if (isViewOnly() || source.isEmpty()) return;
    grid()->commitPending();
    // The new records are collected first and handed to addLines together after the flow has
    // ended.
    QList<std::shared_ptr<Tbase>> records;
    runFlow([&] {
        Tdm& db = currentSession().db;
        const TXS_DD& h = header();
        for (const SourceLine& s : source) {
            auto line = std::make_shared<TXS_DDSUB>(db);
            line->CreateNew();
            line->SUB_WPID = s.goods;
            line->SUB_DDSL = s.quantity;
            line->SUB_BZ = s.remark;
            // Goods and quantity are filled in before this call. The source's price and discount
            // are passed along with the header.
            PriceOrderLine(db, h, *line, s.price, s.discount);
            if (s.withCost) line->sub_cbj = orderGoodsCost(s.goods);
            records << line;
        }
    });
    addLines(records);
}

void OrderScreen::copyLines() {
    grid()->commitPending();
    QList<int> rows;
    // selectedRows does not promise document order, so the rows are sorted below: clicking row 5
    // and then row 2 still copies 2 before 5. With nothing selected, the current line is taken.
    for (const QModelIndex& i : grid()->selectionModel()->selectedRows()) rows << i.row();
    if (rows.isEmpty() && grid()->currentLine() >= 0) rows << grid()->currentLine();
    std::sort(rows.begin(), rows.end());
    QList<SourceLine> out;
    for (int r : rows) {
        const LineRow& row = lines()->rows().at(r);
        if (row.goods() <= 0) continue;
        const auto& l = row.as<TXS_DDSUB>();
        // Goods, quantity, remark and price are carried; the other members keep their defaults, so
        // a pasted line is priced again under the target order's header.
        out.append({row.goods(), l.SUB_DDSL.get(), l.SUB_BZ.get(), l.SUB_WPDJ.get()});
    }
    // A selection of blank lines leaves the earlier copy in place.
    if (!out.isEmpty()) copied(header().isSales()) = out;
}

void OrderScreen::pasteLines() { addSourceLines(copied(header().isSales())); }

int OrderScreen::generate() {
    if (isViewOnly()) return 0;
    grid()->commitPending();
    // GenerateStockDocument gets only the order's id and so works from the stored order. Unsaved
    // changes on screen would not reach the new document, which is why they have to be saved
    // first.
    if (!isStored() || isModified()) {
        prompter().message(order_text::saveFirst, kCaption);
        return 0;
    }
    int made = 0;
    // When the flow fails, the method returns 0 without reloading the order or reporting success.
    if (!runFlow([&] { made = GenerateStockDocument(currentSession(), documentId(), docTypeCode(m_stockType)); }))
        return 0;
    // The document's lines count as delivered (or received) on the order: shown again, its lines
    // and state show them.
    openStored(documentId());
    // The question is asked only if some window can open this document type; otherwise success is
    // just announced. The new document's id is returned in both cases, whatever the answer.
    if (HasDocumentOpener(m_stockType)) {
        if (prompter().confirm(QStringLiteral("生成成功是否打开??"), kCaption))
            OpenDocument(currentSession(), m_stockType, made, QString());
    } else {
        prompter().message(QStringLiteral("生成成功"), kCaption);
    }
    return made;
}

} // namespace qmx
