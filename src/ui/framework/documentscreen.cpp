// Document screen base.
#include "framework/documentscreen.h"
#include "app/dblink.h"
#include "app/opendocument.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "goods/pickgoods.h"
#include "masterdata/refdata.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "records/saverecord.h"
#include "stock/jc_wpinfo.h"
#include "stock/stockcost.h"
#include "stock/stockdocquery.h"
#include "units/pickunit.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include "print/designer.h"
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace qmx {

namespace {

const QString kCaption = QStringLiteral("提示");

QPushButton* button(const QString& text, QHBoxLayout* row) {
    auto* b = new QPushButton(text);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// The operator's warehouses as (name, key), for the header and the line warehouse lists.
QList<std::pair<QString, int>> warehouseChoices(const Session& s) {
    const ListQuery q = warehousesVisibleTo(s.czy ? s.czy->autoid.get() : 0, s.czy && s.czy->kh_jbxx.get());
    QList<std::pair<QString, int>> out;
    QSqlQuery rows = s.db.query(q.sql, q.params);
    while (rows.next()) out.append({rows.value(QStringLiteral("CK_MC")).toString(), rows.value(QStringLiteral("ID")).toInt()});
    rows.finish();
    return out;
}

} // namespace

DocumentScreen::DocumentScreen(const DocumentDecl& decl, QWidget* parent) : QDialog(parent), m_decl(decl) {
    setWindowTitle(decl.caption);
    auto* tools = m_tools = new QHBoxLayout;
    m_save = button(QStringLiteral("保存"), tools);
    m_post = button(QStringLiteral("保存过账"), tools);
    m_deleteLine = button(QStringLiteral("删行"), tools);
    m_print = button(QStringLiteral("打印(&P)"), tools);
    m_cancelAudit = button(QStringLiteral("取消审核"), tools);
    m_close = button(QStringLiteral("关闭"), tools);
    tools->addStretch(1);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_post->setObjectName(QStringLiteral("btnPost"));
    connect(m_save, &QPushButton::clicked, this, [this] { save(false); });
    connect(m_post, &QPushButton::clicked, this, [this] { save(true); });
    connect(m_deleteLine, &QPushButton::clicked, this, &DocumentScreen::deleteLine);
    connect(m_cancelAudit, &QPushButton::clicked, this, &DocumentScreen::cancelAudit);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Keys for the buttons the keyboard cannot otherwise reach from the lines grid.
    const auto key = [this](QKeySequence sequence, QPushButton* b) {
        auto* s = new QShortcut(sequence, this);
        connect(s, &QShortcut::activated, b, [b] {
            if (b->isEnabled()) b->click();
        });
        b->setToolTip(sequence.toString(QKeySequence::NativeText));
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_S), m_save);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), m_post);

    // The popup menu: paging, deleting the document, printing.
    auto action = [this](const QString& text, const QKeySequence& key, auto slot) {
        auto* a = new QAction(text, this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    m_first = action(QStringLiteral("首    张"), QKeySequence(Qt::CTRL | Qt::Key_Home), &DocumentScreen::first);
    m_previous = action(QStringLiteral("上一张"), QKeySequence(Qt::CTRL | Qt::Key_PageUp), &DocumentScreen::previous);
    m_next = action(QStringLiteral("下一张"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), &DocumentScreen::next);
    m_last = action(QStringLiteral("末    张"), QKeySequence(Qt::CTRL | Qt::Key_End), &DocumentScreen::last);
    m_delete = action(QStringLiteral("删除单据"), QKeySequence(), &DocumentScreen::deleteDocument);
    m_printDecl = DocumentPrint{StockDocumentForm(decl.caption), [this] { return printData(); }};
    auto* printMenu = new QMenu(this);
    AddPrintActions(printMenu, m_printDecl, this);
    for (QAction* a : printMenu->actions()) addAction(a);
    m_design = AddDesignAction(this, m_printDecl, decl.level, this);
    connect(m_print, &QPushButton::clicked, this,
            [this] { PrintDocument(m_printDecl, PrintOutput::preview(), this); });
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_header = new QFormLayout;
    m_grid = new LinesGrid;
    m_grid->setObjectName(QStringLiteral("gridLines"));
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblStock"));
    m_bottom = new QHBoxLayout;
    m_bottom->addWidget(m_grid->footer(), 1);

    auto* box = new QVBoxLayout(this);
    box->addLayout(tools);
    box->addLayout(m_header);
    box->addWidget(m_grid, 1);
    box->addLayout(m_bottom);
    box->addWidget(m_status);

    connect(lines(), &LinesModel::edited, this, [this](int row, const QString& field) {
        if (m_filling) return;
        markModified();
        if (field == QStringLiteral("wp_no")) goodsTyped(row);
        else if (field == QStringLiteral("sub_ckid")) refreshStock(row);
        updateStatus();
    });
    connect(m_grid, &LinesGrid::appendLine, this, &DocumentScreen::appendEmptyLine);
    connect(m_grid, &LinesGrid::pickGoods, this, [this](int row) {
        if (m_viewOnly) return;
        const QList<int> keys = PickGoods(this, lineWarehouse(lines()->rows().at(row)), QString());
        regainActivation();
        if (keys.isEmpty()) return;
        fillLines(row, keys);
        markModified();
        m_grid->goTo(row, QStringLiteral("sub_wpsl"));
        updateStatus();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateStatus(); });

    m_warehouses = warehouseChoices(currentSession());
    m_grid->setWarehouses(m_warehouses);
    resize(860, 520);
}

// --- declarations ---

void DocumentScreen::addField(const QString& name, const QString& label, QWidget* w,
                              std::function<void(const StockDocument&)> show, std::function<void(StockDocument&)> take) {
    w->setObjectName(name);
    w->installEventFilter(this);
    m_header->addRow(label, w);
    // Any header change marks the document modified (showing a document sets m_filling).
    if (auto* e = qobject_cast<QLineEdit*>(w)) connect(e, &QLineEdit::textEdited, this, &DocumentScreen::markModified);
    else if (auto* c = qobject_cast<QComboBox*>(w)) connect(c, &QComboBox::currentIndexChanged, this, &DocumentScreen::markModified);
    else if (auto* d = qobject_cast<QDateEdit*>(w)) connect(d, &QDateEdit::dateChanged, this, &DocumentScreen::markModified);
    m_bindings.push_back({name, w, std::move(show), std::move(take)});
}

QLineEdit* DocumentScreen::bindText(const QString& name, const QString& label, QString StockDocument::*member) {
    auto* w = new QLineEdit;
    addField(name, label, w, [w, member](const StockDocument& d) { w->setText(d.*member); },
             [w, member](StockDocument& d) { d.*member = w->text(); });
    return w;
}

QDateEdit* DocumentScreen::bindDate(const QString& name, const QString& label, QDate StockDocument::*member) {
    auto* w = new QDateEdit;
    w->setCalendarPopup(true);
    w->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    addField(name, label, w, [w, member](const StockDocument& d) { w->setDate((d.*member).isValid() ? d.*member : QDate::currentDate()); },
             [w, member](StockDocument& d) { d.*member = w->date(); });
    return w;
}

QComboBox* DocumentScreen::bindChoice(const QString& name, const QString& label, int StockDocument::*member,
                                      const QList<std::pair<QString, int>>& items) {
    auto* w = new QComboBox;
    w->addItem(QString(), 0);
    for (const auto& [text, key] : items) w->addItem(text, key);
    addField(name, label, w,
             [w, member](const StockDocument& d) {
                 // A key the list does not hold (a reason deleted since) is kept, shown as its number.
                 int at = w->findData(d.*member);
                 if (at < 0) {
                     w->addItem(QString::number(d.*member), d.*member);
                     at = w->count() - 1;
                 }
                 w->setCurrentIndex(at);
             },
             [w, member](StockDocument& d) { d.*member = w->currentData().toInt(); });
    return w;
}

QComboBox* DocumentScreen::bindWarehouse(const QString& label) {
    QComboBox* w = bindChoice(QStringLiteral("ckid"), label, &StockDocument::ckid, m_warehouses);
    connect(w, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling) return;
        for (int r = 0; r < lines()->rowCount(); ++r) refreshStock(r);
        updateStatus();
    });
    return w;
}

QLineEdit* DocumentScreen::bindUnit(const QString& label) {
    auto* w = new QLineEdit;
    m_unit = w;
    auto* pick = new QAction(QStringLiteral("..."), w);
    w->addAction(pick, QLineEdit::TrailingPosition);
    connect(pick, &QAction::triggered, this, [this] { pickUnit(true); });
    addField(QStringLiteral("dw_mc"), label, w, [w, this](const StockDocument& d) {
        w->setText(UnitCaption(currentSession().db, d.DWID).second);
        w->setProperty("unit", d.DWID);
    },
             [w](StockDocument& d) { d.DWID = w->property("unit").toInt(); });
    return w;
}

void DocumentScreen::pickUnit(bool always) {
    if (m_viewOnly) return;
    const QString text = m_unit->text().trimmed();
    const int id = always ? PickUnit(this, QStringLiteral("K"), text) : TakeOrPickUnit(this, QStringLiteral("K"), text);
    regainActivation();
    if (id <= 0) return;
    try {
        m_unit->setText(UnitCaption(currentSession().db, id).second);
        m_unit->setProperty("unit", id);
        markModified();
    } catch (const Error& e) {
        prompter().error(e.message());
    }
}

void DocumentScreen::regainActivation() {
    // Some window managers leave no window active when a picker closes; the clerk goes on
    // typing in the widget that had the focus.
    if (!window()->isActiveWindow()) window()->activateWindow();
}

void DocumentScreen::setColumns(const QList<LineColumn>& columns) { lines()->setColumns(columns); }

QList<std::pair<QString, int>> DocumentScreen::choices(const ListQuery& q, const QString& textField) {
    QList<std::pair<QString, int>> out;
    try {
        QSqlQuery rows = currentSession().db.query(q.sql, q.params);
        while (rows.next())
            out.append({textField.isEmpty() ? rows.value(1).toString() : rows.value(textField).toString(), rows.value(0).toInt()});
        rows.finish();
    } catch (const Error& e) {
        prompter().error(e.message());
    }
    return out;
}

void DocumentScreen::addToolButton(QPushButton* b) {
    b->setAutoDefault(false);
    m_tools->insertWidget(m_tools->count() - 1, b);
}

void DocumentScreen::bindMaker(const QString& label) {
    QLineEdit* maker = bindText("zdr", label, &StockDocument::zdr);
    maker->setReadOnly(true);
    maker->setFocusPolicy(Qt::NoFocus);
    QWidget* caption = m_header->labelForField(maker);
    m_header->takeRow(maker);
    m_bottom->addWidget(caption);
    m_bottom->addWidget(maker);
}

void DocumentScreen::finishSetup() {
    // "(未取号)" beside the number while it is only the series' next one.
    if (auto* number = qobject_cast<QLineEdit*>(field(QStringLiteral("djbh")))) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        delete m_header->replaceWidget(number, box);
        row->addWidget(number, 1);
        m_numberHint = new QLabel(QStringLiteral("(未取号)"));
        m_numberHint->setObjectName(QStringLiteral("lblNumberHint"));
        m_numberHint->setStyleSheet(QStringLiteral("color: gray;"));
        m_numberHint->setToolTip(QStringLiteral("保存时取号"));
        m_numberHint->hide();
        row->addWidget(m_numberHint);
        connect(number, &QLineEdit::textChanged, this, &DocumentScreen::updateNumberHint);
    }
    applyRights();
    showDocument(m_doc);
}

void DocumentScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    // The clerk starts typing in the first header field, in a tab as in a modal window (moving
    // the window into a tab page loses the focus given before).
    focusFirstField();
}

void DocumentScreen::focusFirstField() {
    for (const Binding& b : m_bindings)
        if (b.widget->focusPolicy() != Qt::NoFocus && !b.widget->isHidden()) {
            b.widget->setFocus(Qt::OtherFocusReason);
            break;
        }
}

QWidget* DocumentScreen::field(const QString& name) const {
    for (const Binding& b : m_bindings)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0) return b.widget;
    return nullptr;
}

// --- rights ---

void DocumentScreen::applyRights() {
    if (currentSession().level(m_decl.level) < 2) setViewOnly(true);
}

void DocumentScreen::setViewOnly(bool on) {
    m_viewOnly = on || currentSession().level(m_decl.level) < 2;
    for (QWidget* w : {static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_post),
                       static_cast<QWidget*>(m_deleteLine), static_cast<QWidget*>(m_cancelAudit)})
        w->setEnabled(!m_viewOnly);
    m_delete->setEnabled(!m_viewOnly);
    lines()->setReadOnly(m_viewOnly);
}

// --- showing ---

void DocumentScreen::startNew(const NewDocDefaults& defaults) {
    StockDocument d;
    d.DJLX = docTypeCode(m_decl.type);
    d.djbh = defaults.djbh;
    m_series = defaults.series;
    m_proposedNumber = defaults.djbh;
    d.DJRQ = defaults.djrq;
    d.zdr = defaults.zdr;
    d.ckid = defaults.warehouse > 0 ? defaults.warehouse : currentSession().params.DefaultWarehouseId;
    newDocumentDefaults(d);
    showDocument(d);
}

void DocumentScreen::startNew() {
    try {
        const ActionDef* def = findAction(m_decl.actionId);
        if (!def) throw Error(QStringLiteral("没有动作 %1").arg(m_decl.actionId));
        startNew(MakeNewDocDefaults(currentSession(), def->newDoc));
    } catch (const Error& e) {
        prompter().error(e.message());
    }
}

bool DocumentScreen::openStored(int id) {
    try {
        Tdm& db = currentSession().db;
        StockDocument d = LoadStockDocument(db, id);
        if (d.ID <= 0 || d.DJLX != docTypeCode(m_decl.type)) Tbase::Fail(rowGoneText());
        showDocument(d);
        return true;
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
}

void DocumentScreen::showDocument(const StockDocument& doc) {
    m_filling = true;
    m_doc = doc;
    for (const Binding& b : m_bindings) b.show(doc);
    QList<LineRow> rows;
    if (doc.ID > 0) {
        Tdm& db = currentSession().db;
        const QHash<int, GoodsCaption> goods = DocumentGoodsCaptions(db, doc.ID);
        // One stock statement per warehouse the lines use.
        QHash<int, QHash<int, Decimal>> stock;
        for (const StockLine& l : doc.lines) {
            LineRow r;
            r.line = l;
            const GoodsCaption c = goods.value(l.sub_wpid);
            r.wp_no = c.wp_no;
            r.wp_mc = c.wp_mc;
            r.wp_xh = c.wp_xh;
            r.wp_gg = c.wp_gg;
            r.wp_jldw = c.wp_jldw;
            const int wh = l.sub_ckid > 0 ? l.sub_ckid : doc.ckid;
            if (!stock.contains(wh)) stock.insert(wh, StockByGoods(db, wh));
            r.sub_kcs = stock[wh].value(l.sub_wpid);
            rows << r;
        }
    }
    lines()->setRows(rows);
    m_filling = false;
    if (rows.isEmpty()) appendEmptyLine();
    m_grid->goTo(0, QString());
    updateStatus();
    m_modified = false;
    updateNumberHint();
}

bool DocumentScreen::numberTaken() const {
    if (isStored() || m_series.isEmpty()) return true;
    const QString typed = headerNow().djbh.trimmed();
    return !typed.isEmpty() && typed != m_proposedNumber;
}

void DocumentScreen::updateNumberHint() {
    if (m_numberHint) m_numberHint->setVisible(!numberTaken());
}

void DocumentScreen::markModified() {
    if (!m_filling) m_modified = true;
}

StockDocument DocumentScreen::headerNow() const {
    StockDocument d = m_doc;
    for (const Binding& b : m_bindings) b.take(d);
    d.DJLX = docTypeCode(m_decl.type);
    return d;
}

StockDocument DocumentScreen::currentDocument() const {
    StockDocument d = headerNow();
    d.lines.clear();
    for (const LineRow& r : lines()->rows())
        if (r.line.sub_wpid > 0) d.lines << r.line;
    return d;
}

int DocumentScreen::lineWarehouse(const LineRow& row) const {
    if (row.line.sub_ckid > 0) return row.line.sub_ckid;
    return headerNow().ckid;
}

// --- lines ---

void DocumentScreen::appendEmptyLine() {
    LineRow r;
    newLine(r);
    lines()->appendRow(r);
}

void DocumentScreen::newLine(LineRow&) {}
void DocumentScreen::newDocumentDefaults(StockDocument&) {}

Decimal DocumentScreen::goodsPrice(const LineRow& row, const TJC_WPINFO& goods) {
    const Session s = currentSession();
    return GoodsCostAt(s.db, s.params.CostMethod, goods.ID.get(), lineWarehouse(row), headerNow().DJRQ);
}

void DocumentScreen::takeGoods(LineRow& row, const TJC_WPINFO& g) {
    row.line.sub_wpid = g.ID.get();
    row.wp_no = g.WP_NO.get();
    row.wp_mc = g.WP_MC.get();
    row.wp_xh = g.WP_XH.get();
    row.wp_gg = g.WP_GG.get();
    row.wp_jldw = g.WP_JLDW.get();
    row.line.sub_wpdj = goodsPrice(row, g);
    row.line.sub_wpje = row.line.sub_wpsl * row.line.sub_wpdj;
}

void DocumentScreen::goodsTyped(int row) {
    const LineRow& r = lines()->rows().at(row);
    const QString text = r.wp_no;
    QList<int> keys;
    if (!text.isEmpty()) keys = PickGoodsForText(this, 0, text);
    regainActivation();
    if (keys.isEmpty()) {
        // Nothing chosen: the line shows its goods again (or stays empty).
        LineRow& back = lines()->row(row);
        back.wp_no.clear();
        if (back.line.sub_wpid > 0) {
            TJC_WPINFO g(currentSession().db);
            g.Load(back.line.sub_wpid);
            back.wp_no = g.WP_NO.get();
        }
        lines()->rowChanged(row);
        return;
    }
    fillLines(row, keys);
}

void DocumentScreen::fillLines(int row, const QList<int>& goodsKeys) {
    m_filling = true;
    try {
        int at = row;
        for (int i = 0; i < goodsKeys.size(); ++i) {
            TJC_WPINFO g(currentSession().db);
            g.Load(goodsKeys[i]);
            if (!g.found()) continue;
            if (i > 0) {
                appendEmptyLine();
                at = lines()->rowCount() - 1;
            }
            takeGoods(lines()->row(at), g);
            refreshStock(at);
        }
    } catch (const Error& e) {
        prompter().error(e.message());
    }
    m_filling = false;
}

void DocumentScreen::refreshStock(int row) {
    LineRow& r = lines()->row(row);
    try {
        r.sub_kcs = r.line.sub_wpid > 0 ? StockOnHand(currentSession().db, lineWarehouse(r), r.line.sub_wpid) : Decimal();
    } catch (const Error& e) {
        prompter().error(e.message());
    }
    lines()->rowChanged(row);
}

void DocumentScreen::updateStatus() {
    const int row = m_grid->currentLine();
    if (row < 0 || row >= lines()->rowCount() || lines()->rows().at(row).line.sub_wpid <= 0) {
        m_status->clear();
        return;
    }
    const LineRow& r = lines()->rows().at(row);
    try {
        const Session s = currentSession();
        const int wh = lineWarehouse(r);
        const Decimal stock = StockOnHand(s.db, wh, r.line.sub_wpid);
        const Decimal cost = GoodsCostAt(s.db, s.params.CostMethod, r.line.sub_wpid, wh, headerNow().DJRQ);
        m_status->setText(QStringLiteral("%1  库存数：%2  成本价：%3").arg(r.wp_mc, stock.toPlain(), cost.toPlain()));
    } catch (const Error& e) {
        m_status->setText(e.message());
    }
}

void DocumentScreen::deleteLine() {
    if (m_viewOnly) return;
    const int row = m_grid->currentLine();
    if (lines()->rowCount() == 0 || row < 0) return;
    lines()->removeLine(row);
    markModified();
    if (lines()->rowCount() == 0) appendEmptyLine();
    m_grid->goTo(std::min(row, lines()->rowCount() - 1), QString());
    updateStatus();
}

// --- flows ---

bool DocumentScreen::save(bool post) {
    if (!store(post)) return false;
    afterSave();
    return true;
}

bool DocumentScreen::store(bool post) {
    if (m_viewOnly) return false;
    m_grid->commitPending();
    StockDocument d = currentDocument();
    if (!numberTaken()) d.numberSeries = m_series;
    if (d.lines.isEmpty()) {
        prompter().message(m_decl.noLinesText, kCaption);
        return false;
    }
    try {
        SaveStockDocument(currentSession(), d, post, m_decl.noLinesText);
    } catch (const Error& e) {
        // Rolled back; everything typed stays for the clerk to correct.
        prompter().error(e.message());
        return false;
    }
    m_modified = false;
    if (m_decl.resetAfterSave) {
        // The next document starts where a new one does, also once the message has gone.
        startNew();
        focusFirstField();
    }
    prompter().message(post ? m_decl.postedText : m_decl.savedText, kCaption);
    return true;
}

UnsavedChoice DocumentScreen::askBeforeLeaving() {
    if (!m_modified || m_viewOnly) return UnsavedChoice::Discard;
    m_grid->commitPending();
    return AskToSaveChanges([this] { return store(false); });
}

void DocumentScreen::reject() {
    switch (askBeforeLeaving()) {
    case UnsavedChoice::Stay: return;
    case UnsavedChoice::Saved:
        // Saved on the way out: the modal opener learns that the document changed.
        if (m_modalUse) return accept();
        break;
    case UnsavedChoice::Discard: break;
    }
    m_modified = false;
    QDialog::reject();
}

void DocumentScreen::afterSave() {
    if (m_modalUse) accept();
    else if (m_decl.closeAfterSave) close();
}

bool DocumentScreen::cancelAudit() {
    if (m_viewOnly || !isStored()) return false;
    try {
        CancelAuditStockDocument(currentSession(), m_doc.ID);
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
    prompter().message(m_decl.cancelledText, kCaption);
    if (m_modalUse) accept();
    else openStored(m_doc.ID);
    return true;
}

bool DocumentScreen::deleteDocument() {
    if (m_viewOnly || !isStored()) return false;
    if (!prompter().confirm(QStringLiteral("确定删除当前单据吗？"), kCaption)) return false;
    try {
        DeleteStockDocument(currentSession(), m_doc.ID);
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
    prompter().message(QStringLiteral("删除成功"), kCaption);
    if (m_modalUse) accept();
    else startNew();
    return true;
}

void DocumentScreen::moveTo(int key) {
    if (key > 0 && askBeforeLeaving() != UnsavedChoice::Stay) openStored(key);
}

void DocumentScreen::first() {
    const QList<int> keys = StockDocumentKeys(currentSession().db, docTypeCode(m_decl.type));
    if (!keys.isEmpty()) moveTo(keys.first());
}

void DocumentScreen::last() {
    const QList<int> keys = StockDocumentKeys(currentSession().db, docTypeCode(m_decl.type));
    if (!keys.isEmpty()) moveTo(keys.last());
}

void DocumentScreen::previous() {
    const QList<int> keys = StockDocumentKeys(currentSession().db, docTypeCode(m_decl.type));
    // From a new document the previous one is the last stored.
    for (int i = keys.size() - 1; i >= 0; --i)
        if (!isStored() || keys[i] < m_doc.ID) return moveTo(keys[i]);
}

void DocumentScreen::next() {
    if (!isStored()) return;
    for (int k : StockDocumentKeys(currentSession().db, docTypeCode(m_decl.type)))
        if (k > m_doc.ID) return moveTo(k);
}

// --- printing ---

PrintData DocumentScreen::printData() const {
    const StockDocument d = currentDocument();
    Tdm& db = currentSession().db;
    const auto unit = UnitCaption(db, d.DWID);
    QString warehouse;
    for (const auto& [name, key] : m_warehouses)
        if (key == d.ckid) warehouse = name;
    PrintDataSet header;
    header.columns = {"ID", "djbh", "DJRQ", "dw_no", "dw_mc", "ck_mc", "bz", "zdr", "jsr", "llr", "djmc"};
    header.addRow({d.ID, d.djbh, d.DJRQ, unit.first, unit.second, warehouse, d.bz, d.zdr, d.jsr, d.llr, m_decl.caption});
    PrintDataSet rows;
    rows.columns = {"wp_no", "wp_mc", "wp_xh", "wp_gg", "wp_jldw", "sub_wpsl", "sub_wpdj", "sub_wpje", "sub_bz", "ck_mc", "sub_ph"};
    for (const LineRow& r : lines()->rows()) {
        if (r.line.sub_wpid <= 0) continue;
        const int wh = r.line.sub_ckid > 0 ? r.line.sub_ckid : d.ckid;
        QString name;
        for (const auto& [n, key] : m_warehouses)
            if (key == wh) name = n;
        rows.addRow({r.wp_no, r.wp_mc, r.wp_xh, r.wp_gg, r.wp_jldw, QVariant::fromValue(r.line.sub_wpsl),
                     QVariant::fromValue(r.line.sub_wpdj), QVariant::fromValue(r.line.sub_wpje), r.line.sub_bz, name, r.line.sub_ph});
    }
    PrintData data;
    data.setDataSet(QStringLiteral("header"), header);
    data.setDataSet(QStringLiteral("lines"), rows);
    data.setVariable(QStringLiteral("制单人"), d.zdr);
    return data;
}

// --- keyboard ---

bool DocumentScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (size_t i = 0; i < m_bindings.size(); ++i) {
                if (m_bindings[i].widget != watched) continue;
                if (watched == m_unit) pickUnit(false);
                // Enter moves on to the next field that can be typed into, after the last into the grid.
                size_t j = i + 1;
                while (j < m_bindings.size() && (!m_bindings[j].widget->isVisibleTo(this) ||
                                                 !m_bindings[j].widget->isEnabled() ||
                                                 m_bindings[j].widget->focusPolicy() == Qt::NoFocus))
                    ++j;
                if (j < m_bindings.size()) {
                    m_bindings[j].widget->setFocus(Qt::TabFocusReason);
                } else {
                    m_grid->setFocus(Qt::TabFocusReason);
                    if (!m_grid->currentIndex().isValid()) m_grid->goTo(0, QString());
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- the document opener ---

void RegisterDocumentWindow(DocType type, std::function<DocumentScreen*()> make) {
    RegisterDocumentOpener(type, [make](qint64 key, bool viewOnly) {
        std::unique_ptr<DocumentScreen> w(make());
        if (!w->openStored(int(key))) return false;
        w->setOpenedModally(true);
        if (viewOnly) w->setViewOnly(true);
        return execModal(w.get()) == QDialog::Accepted;
    });
}

} // namespace qmx
