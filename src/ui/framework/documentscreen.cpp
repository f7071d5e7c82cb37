// Document screen base.
#include "framework/documentscreen.h"
#include "app/dblink.h"
#include "app/opendocument.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "framework/tabpool.h"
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
#include "framework/fieldvalidator.h"
#include "framework/gridsettings.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QPixmap>
#include "print/designer.h"
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace qmx {

namespace {
// Label-and-field pairs side by side in the header.
constexpr int kHeaderColumns = 3;
} // namespace

namespace {

const QString kCaption = QStringLiteral("提示");

// Dialog buttons are auto-default unless told otherwise, and Enter in a header field would then
// press one of them. Switching that off leaves Enter to eventFilter(), which uses it to move
// between the fields.
QPushButton* button(const QString& text, QHBoxLayout* row) {
    auto* b = new QPushButton(text);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// The operator's warehouses as (name, key), for the header and the line warehouse lists.
QList<std::pair<QString, int>> warehouseChoices(const Session& s) {
    // With no operator in the session the query gets operator 0 and false for the flag. The list
    // is read once, in the constructor, and then serves three purposes: the grid's warehouse
    // choices, the check of a default warehouse in startNew() and the warehouse names in
    // printData().
    const ListQuery q = warehousesVisibleTo(s.czy ? s.czy->autoid.get() : 0, s.czy && s.czy->kh_jbxx.get());
    QList<std::pair<QString, int>> out;
    QSqlQuery rows = s.db.query(q.sql, q.params);
    while (rows.next()) out.append({rows.value(QStringLiteral("CK_MC")).toString(), rows.value(QStringLiteral("ID")).toInt()});
    rows.finish();
    return out;
}

// A declaration with its right pair: the window's, else the type's.
DocumentDecl withLevel(DocumentDecl decl) {
    // The type's profile is asked only when the window declares no right of its own. If neither
    // gives one, the declaration must say that everyone may use it, otherwise the Error leaves the
    // constructor before any button or grid is made.
    if (!decl.level) decl.level = docTypeProfile(decl.type).level;
    if (!decl.level && !decl.everyone) throw Error(QStringLiteral("单据类型 %1 没有权限").arg(docTypeCode(decl.type)));
    return decl;
}
} // namespace

// Builds the frame: tool buttons, popup actions, empty header, lines grid and status line. No
// document is opened here, because showHeader() works through the bindings that addField()
// registers afterwards; finishSetup() opens the first one. From here on m_decl, not the parameter,
// holds the completed declaration with its right and print entries.
DocumentScreen::DocumentScreen(const DocumentDecl& decl, QWidget* parent) : QDialog(parent), m_decl(withLevel(decl)) {
    setWindowTitle(decl.caption);
    auto* tools = m_tools = new QHBoxLayout;
    m_save = button(QStringLiteral("保存"), tools);
    m_post = button(QStringLiteral("保存过账"), tools);
    m_deleteLine = button(QStringLiteral("删行"), tools);
    m_print = button(QStringLiteral("打印(&P)"), tools);
    m_cancelAudit = button(QStringLiteral("取消审核"), tools);
    m_close = button(QStringLiteral("关闭"), tools);
    if (decl.newAfterSaveBox) {
        // Once this box exists, store() goes by its tick and no longer by resetAfterSave, which
        // only gives the starting state. Without a focus policy it stays out of the Tab order and
        // does not take the focus on a click.
        m_newAfterSave = new QCheckBox(QStringLiteral("是否新增"));
        m_newAfterSave->setObjectName(QStringLiteral("chkNew"));
        m_newAfterSave->setChecked(decl.resetAfterSave);
        m_newAfterSave->setFocusPolicy(Qt::NoFocus);
        tools->addWidget(m_newAfterSave);
        // View only: no new document either.
        m_changeControls << m_newAfterSave;
    }
    tools->addStretch(1);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_post->setObjectName(QStringLiteral("btnPost"));
    // The lambdas fix the argument of save(). Connected directly, the bool that clicked() carries
    // (the checked state) would arrive as `post`, so both buttons would save without posting.
    connect(m_save, &QPushButton::clicked, this, [this] { save(false); });
    connect(m_post, &QPushButton::clicked, this, [this] { save(true); });
    connect(m_deleteLine, &QPushButton::clicked, this, &DocumentScreen::deleteLine);
    connect(m_cancelAudit, &QPushButton::clicked, this, &DocumentScreen::cancelAudit);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Keys for the buttons the keyboard cannot otherwise reach from the lines grid.
    const auto key = [this](QKeySequence sequence, QPushButton* b) {
        auto* s = new QShortcut(sequence, this);
        // The key goes through the button's click, so it runs the same code as the mouse. Since
        // setViewOnly() disables these buttons, it switches off their keys as well.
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
        // The key works while the focus is in this screen or one of its children, and not from
        // other parts of a window that holds the screen in a tab.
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
    m_insert = action(QStringLiteral("插入行"), QKeySequence(Qt::CTRL | Qt::Key_Insert), &DocumentScreen::insertLine);
    // At least one print entry must exist, because the print button takes m_prints.first(). A
    // window that declares none gets the general stock document form under its own caption.
    if (m_decl.prints.isEmpty()) m_decl.prints = {PrintEntry{decl.caption, StockDocumentForm(decl.caption)}};
    m_design = nullptr;
    for (int i = 0; i < m_decl.prints.size(); ++i) {
        const PrintEntry& entry = m_decl.prints[i];
        // The data is gathered when something is printed, not now. The lambda keeps the index and
        // not the loop's reference, and printData() uses it to find the entry's `extra` function
        // in m_decl.prints.
        m_prints << DocumentPrint{entry.form, [this, i] { return printData(i); }};
        auto* printMenu = new QMenu(this);
        const QList<QAction*> outputs = AddPrintActions(printMenu, m_prints.last(), this);
        // The first action is the preview and the second the printer. An output the entry does not
        // want is hidden rather than left out, so the positions hold for the lines below.
        outputs[0]->setVisible(entry.preview);
        outputs[1]->setVisible(entry.printer);
        for (QAction* a : outputs) {
            if (m_decl.prints.size() > 1) a->setText(entry.caption + QStringLiteral(" ") + a->text());
            addAction(a);
        }
        // A preview text of its own replaces the whole text, including the caption prefix put on
        // when there are several entries, so this has to come after the loop.
        if (!entry.previewText.isEmpty()) outputs[0]->setText(entry.previewText);
        // The design action is tied to the document's right, so a document open to everyone
        // without a right gets none. m_design keeps the first one made, whichever entry it belongs
        // to.
        if (entry.design && m_decl.level) {
            QAction* design = AddDesignAction(this, m_prints.last(), *m_decl.level, this);
            if (!entry.designText.isEmpty()) design->setText(entry.designText);
            if (!m_design) m_design = design;
        }
        if (entry.settings) {
            auto* a = new QAction(entry.settingsText.isEmpty() ? entry.caption + QStringLiteral("打印设置") : entry.settingsText, this);
            connect(a, &QAction::triggered, this, [this, i] { m_decl.prints[i].settings(this); });
            addAction(a);
        }
    }
    // The button previews the first entry only; further entries are reached through the popup
    // menu.
    connect(m_print, &QPushButton::clicked, this,
            [this] { PrintDocument(m_prints.first(), PrintOutput::preview(), this); });
    // Qt builds this menu from the widget's actions in the order they were added. Actions added
    // later, such as those from addChangeAction(), therefore follow the ones above.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_header = new QGridLayout;
    // Each pair takes two grid columns, the label in the even one and the field in the odd one.
    // With three pairs the stretch goes to columns 1, 3 and 5, so the fields grow and the labels
    // keep their width.
    for (int c = 0; c < kHeaderColumns; ++c) m_header->setColumnStretch(2 * c + 1, 1);
    m_grid = new LinesGrid;
    m_grid->setObjectName(QStringLiteral("gridLines"));
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblStock"));
    m_bottom = new QHBoxLayout;
    m_bottom->addWidget(m_grid->footer(), 1);

    auto* box = m_body = new QVBoxLayout(this);
    box->addLayout(tools);
    box->addLayout(m_header);
    box->addWidget(m_grid, 1);
    box->addLayout(m_bottom);
    box->addWidget(m_status);

    connect(lines(), &LinesModel::edited, this, [this](int row, const QString& field) {
        // fillLines(), addLines() and showDocument() write to the lines with m_filling set.
        // Reacting to those writes would mark the document modified and could start another goods
        // search from within the filling.
        if (m_filling) return;
        markModified();
        if (field == QStringLiteral("wp_no") || field == QStringLiteral("wp_mc")) goodsTyped(row, field);
        else if (field == QStringLiteral("sub_ckid")) refreshStock(row);
        updateStatus();
    });
    connect(m_grid, &LinesGrid::appendLine, this, &DocumentScreen::appendEmptyLine);
    connect(m_grid, &LinesGrid::goodsChosen, this, [this](int row, int goods) {
        if (m_viewOnly || !goodsAllowed(GoodsEntry::Typed)) return;
        fillLines(row, {goods});
        markModified();
        updateStatus();
    });
    connect(m_grid, &LinesGrid::pickGoods, this, [this](int row, const QString& column) {
        if (m_viewOnly || !goodsAllowed(GoodsEntry::Picker)) return;
        const QList<int> keys = PickGoods(this, pickerWarehouse(lines()->rows().at(row)), QString());
        regainActivation();
        if (keys.isEmpty()) return;
        // A pick in the name column fills the line through takeNamedGoods(), one in another column
        // through takeGoods().
        const bool byName = column == QStringLiteral("wp_mc");
        fillLines(row, keys, byName);
        // The goods name's picker leaves an empty line for the next goods.
        if (byName && lines()->rows().last().goods() > 0) appendEmptyLine();
        markModified();
        const QString qty = lines()->roleColumn(LineRole::Quantity);
        // After a pick of several goods the cursor returns to the line where the picking began, in
        // the column with the quantity role, or in sub_wpsl when the window gives no column that
        // role.
        m_grid->goTo(row, qty.isEmpty() ? QStringLiteral("sub_wpsl") : qty);
        updateStatus();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateStatus(); });

    m_warehouses = warehouseChoices(currentSession());
    m_grid->setWarehouses(m_warehouses);
    resize(860, 520);
}

// --- declarations ---

void DocumentScreen::addField(const QString& name, const QString& label, QWidget* w, std::function<void()> show,
                              std::function<void()> take, bool atBottom) {
    // The filter is what lets eventFilter() see Enter in this field. The object name is the same
    // name that field() and setEnterTarget() look up.
    w->setObjectName(name);
    w->installEventFilter(this);
    if (atBottom) {
        m_bottom->addWidget(new QLabel(label));
        m_bottom->addWidget(w);
    } else {
        // Filled row by row, so the header stays a few rows high whatever the window declares.
        const int row = m_headerFields / kHeaderColumns, column = 2 * (m_headerFields % kHeaderColumns);
        // Only header fields are counted; those in the bottom row take no place here. The fifth
        // header field finds a count of 4, so with three pairs per row it goes to row 1, with its
        // label in column 2 and its widget in column 3.
        ++m_headerFields;
        auto* caption = new QLabel(label);
        caption->setBuddy(w);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_header->addWidget(caption, row, column);
        m_header->addWidget(w, row, column + 1);
    }
    // Any header change marks the document modified (showing a document sets m_filling).
    if (auto* e = qobject_cast<QLineEdit*>(w)) connect(e, &QLineEdit::textEdited, this, &DocumentScreen::markModified);
    else if (auto* c = qobject_cast<QComboBox*>(w)) connect(c, &QComboBox::currentIndexChanged, this, &DocumentScreen::markModified);
    else if (auto* d = qobject_cast<QDateEdit*>(w)) connect(d, &QDateEdit::dateChanged, this, &DocumentScreen::markModified);
    // The order of registration matters beyond the layout: focusFirstField() searches in it, Enter
    // moves along it, and printData() writes the header columns in it.
    m_bindings.push_back({name, w, std::move(show), std::move(take)});
}

QLineEdit* DocumentScreen::makeTextEdit(const FieldBase& f) {
    auto* w = new QLineEdit;
    // A width of zero or less means the field has no limit, and the edit then gets no validator.
    // The edit is the validator's parent and deletes it.
    if (f.width() > 0) w->setValidator(new TextWidthValidator(f.width(), w));
    return w;
}

QLineEdit* DocumentScreen::makeDecimalEdit(const FieldBase& f) {
    auto* w = new QLineEdit;
    w->setAlignment(Qt::AlignRight);
    w->setValidator(new DecimalValidator(f.precision(), f.scale(), w));
    return w;
}

QDateEdit* DocumentScreen::makeDateEdit() {
    auto* w = new QDateEdit;
    w->setCalendarPopup(true);
    w->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return w;
}

QComboBox* DocumentScreen::makeChoice(const QList<std::pair<QString, int>>& items) {
    auto* w = new QComboBox;
    // The blank first entry carries key 0, so showChoice() with 0 finds it and shows an empty box
    // instead of adding an entry "0".
    w->addItem(QString(), 0);
    for (const auto& [text, key] : items) w->addItem(text, key);
    return w;
}

void DocumentScreen::showChoice(QComboBox* w, int key) {
    // A key the list does not hold (a reason deleted since) is kept, shown as its number.
    int at = w->findData(key);
    if (at < 0) {
        // The added entry carries the key as its data like the others. For a key 17 that the list
        // lacks, the box shows "17" and its current data is 17. The entry stays in the list for
        // the documents shown later.
        w->addItem(QString::number(key), key);
        at = w->count() - 1;
    }
    w->setCurrentIndex(at);
}

void DocumentScreen::showTextChoice(QComboBox* w, const QString& text) {
    int at = w->findText(text);
    if (at < 0 && !text.isEmpty()) {
        w->addItem(text);
        at = w->count() - 1;
    }
    // An empty text the list does not contain leaves the index at -1, so the box shows no choice
    // and gains no blank entry.
    w->setCurrentIndex(at);
}

void DocumentScreen::warehouseChanged() {
    // Showing a document sets the warehouse field too, and showDocument() already reads the stock
    // for whole warehouses at once. Without this guard each line would cost a StockOnHand() call
    // of its own on top.
    if (m_filling) return;
    for (int r = 0; r < lines()->rowCount(); ++r) refreshStock(r);
    updateStatus();
}

QLineEdit* DocumentScreen::makeUnitEdit(const QString& unitType) {
    auto* w = new QLineEdit;
    // m_unit marks this edit as the unit field for pickUnit(), eventFilter() and printData().
    // There is one per screen: a second call would take over the role.
    m_unit = w;
    m_unitType = unitType;
    QAction* pick = addPickButton(w);
    // The button opens the picker even when the text already names a unit. Enter passes false and
    // goes through TakeOrPickUnit().
    connect(pick, &QAction::triggered, this, [this] { pickUnit(true); });
    return w;
}

QAction* DocumentScreen::addPickButton(QLineEdit* edit) {
    // A line edit shows its actions by their icons only: the "..." is drawn as one.
    QPixmap dots(20, 16);
    dots.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is copied into the icon below; a pixmap
        // should not be copied or used while a painter is still active on it.
        QPainter p(&dots);
        p.setPen(edit->palette().color(QPalette::Text));
        p.drawText(dots.rect(), Qt::AlignCenter, QStringLiteral("..."));
    }
    auto* pick = new QAction(QIcon(dots), QStringLiteral("..."), edit);
    pick->setToolTip(QStringLiteral("..."));
    edit->addAction(pick, QLineEdit::TrailingPosition);
    return pick;
}

Tdm& documentDatabase() { return currentSession().db; }

QString unitName(int unit) { return UnitCaption(currentSession().db, unit).second; }

void DocumentScreen::showHeader() {
    // showDocument() calls this with m_filling already set and still has the lines to fill.
    // Restoring the old value, instead of clearing it, keeps its guard up.
    const bool was = m_filling;
    m_filling = true;
    for (const Binding& b : m_bindings) b.show();
    m_filling = was;
}

void DocumentScreen::takeHeader() const {
    // While a document is being shown the widgets still hold the one before.
    if (m_filling) return;
    for (const Binding& b : m_bindings) b.take();
}

void DocumentScreen::pickUnit(bool always) {
    if (m_viewOnly) return;
    const QString text = m_unit->text().trimmed();
    const int id = always ? PickUnit(this, m_unitType, text) : TakeOrPickUnit(this, m_unitType, text);
    regainActivation();
    // Nothing chosen: the edit and its "unit" property stay as they were, and eventFilter() judges
    // by that property whether Enter may go on.
    if (id <= 0) return;
    runFlow([&] {
        m_unit->setText(UnitCaption(currentSession().db, id).second);
        m_unit->setProperty("unit", id);
        // setText() does not emit textEdited, so the connection made in addField() misses this
        // change and it has to be marked here.
        markModified();
        unitChosen(id);
    });
}

void DocumentScreen::regainActivation() {
    // Some window managers leave no window active when a picker closes; the clerk goes on
    // typing in the widget that had the focus.
    if (!window()->isActiveWindow()) window()->activateWindow();
}

void DocumentScreen::setColumns(const QList<LineColumn>& columns) { lines()->setColumns(columns); }

QList<std::pair<QString, int>> DocumentScreen::choices(const ListQuery& q, const QString& textField) {
    // The statement must give the key in its first column. The text comes from textField, or from
    // the second column when no name is given.
    QList<std::pair<QString, int>> out;
    runFlow([&] {
        QSqlQuery rows = currentSession().db.query(q.sql, q.params);
        while (rows.next())
            out.append({textField.isEmpty() ? rows.value(1).toString() : rows.value(textField).toString(), rows.value(0).toInt()});
        rows.finish();
    });
    return out;
}

void DocumentScreen::addToolButton(QWidget* b) {
    if (auto* push = qobject_cast<QPushButton*>(b)) push->setAutoDefault(false);
    // Before the stretch, also once the state label sits after it.
    int at = m_tools->count();
    for (int i = 0; i < m_tools->count(); ++i)
        if (m_tools->itemAt(i)->spacerItem()) at = i;
    // Inserting at the stretch's place pushes the stretch to the right, so the buttons stand in
    // the order they were added.
    m_tools->insertWidget(at, b);
}

void DocumentScreen::addChangeAction(QAction* a) {
    m_changeActions << a;
    // The present state is applied at once, so it makes no difference whether the action is added
    // before or after setViewOnly(). Later changes reach it through m_changeActions.
    a->setEnabled(!m_viewOnly);
    addAction(a);
}

void DocumentScreen::addChangeControl(QWidget* control) {
    m_changeControls << control;
    control->setEnabled(!m_viewOnly);
}

void DocumentScreen::addHeaderPanel(QWidget* panel) { m_body->insertWidget(m_body->indexOf(m_grid), panel); }

void DocumentScreen::setEnterTarget(const QString& name, QWidget* target) {
    // The name is looked up among the fields already declared, so addField() must come first. An
    // unknown name is ignored.
    if (QWidget* w = field(name)) m_enterTargets.insert(w, target);
}

void DocumentScreen::addBottomPanel(QWidget* panel) { m_body->insertWidget(m_body->indexOf(m_status), panel); }

void DocumentScreen::showStateLabel() {
    m_state = new QLabel;
    m_state->setObjectName(QStringLiteral("lblState"));
    m_tools->addWidget(m_state);
}

// Call this once, after the fields, columns and labels are declared. The rights are applied before
// the first document is shown, and an empty buffer is opened so that the screen holds a document
// even before startNew() or openStored() is called.
void DocumentScreen::finishSetup() {
    // "(未取号)" beside the number while it is only the series' next one.
    if (auto* number = qobject_cast<QLineEdit*>(field(QStringLiteral("djbh")))) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        // replaceWidget() puts the box in the edit's cell and hands the old layout item to the
        // caller, which must delete it. The edit itself lives on and moves into the box, so its
        // binding and its label's buddy still hold.
        delete m_header->replaceWidget(number, box);
        row->addWidget(number, 1);
        m_numberHint = new QLabel(QStringLiteral("(未取号)"));
        m_numberHint->setObjectName(QStringLiteral("lblNumberHint"));
        m_numberHint->setStyleSheet(QStringLiteral("color: gray;"));
        m_numberHint->setToolTip(QStringLiteral("保存时取号"));
        m_numberHint->hide();
        row->addWidget(m_numberHint);
        // textChanged also reports text set by code, so the hint follows both typing and the
        // filling of the header.
        connect(number, &QLineEdit::textChanged, this, &DocumentScreen::updateNumberHint);
    }
    if (m_decl.fieldSettings) setUpFieldSettings();
    applyRights();
    newBuffer(NewDocDefaults{});
    showDocument();
}

void DocumentScreen::fitHeightToHeader() {
    // A tall header (the slip's unit details) still leaves room for several lines when the
    // window stands on its own; in a tab the page decides.
    constexpr int shownLines = 8;
    // Height the grid lacks for the wanted lines. With rows of 30 pixels, eight lines need 240; a
    // viewport of 150 leaves 90 missing. Zero or less means there is room enough and the window
    // keeps its size.
    const int missing = shownLines * m_grid->verticalHeader()->defaultSectionSize() - m_grid->viewport()->height();
    const QScreen* s = screen();
    if (missing <= 0 || !s) return;
    const QRect room = s->availableGeometry();
    QRect g = frameGeometry();
    g.setHeight(std::min(g.height() + missing, room.height()));
    if (g.bottom() > room.bottom()) g.moveBottom(room.bottom());
    // `g` includes the window frame but resize() counts without it, so only the growth is added.
    // With a frame height of 550 around a content of 520 and a target of 640, the content becomes
    // 520 + 640 - 550 = 610. move() below does take the frame's corner.
    resize(width(), height() + g.height() - frameGeometry().height());
    move(g.topLeft());
}

void DocumentScreen::setUpFieldSettings() {
    // Last in the pop-up menu, after the window's own commands.
    m_fieldSettings = new QAction(QStringLiteral("字段设置"), this);
    connect(m_fieldSettings, &QAction::triggered, this, [this] {
        runFlow([&] { OpenFieldSettings(objectName(), m_grid, this); });
    });
    addAction(m_fieldSettings);
    // The settings and the layout are stored under objectName(), which done() uses again for
    // saving, so the window must have its name before finishSetup(). The saved layout is restored
    // last, on top of the columns as the field settings leave them.
    runFlow([&] {
        RegisterFieldScreen(objectName(), windowTitle(), m_grid);
        ApplyFieldSettings(objectName(), currentOperatorName(), m_grid);
        RestoreGridLayout(objectName(), m_grid);
    });
}

void DocumentScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A tab page gets this event each time it comes to the front. Only the first one may set size
    // and focus, or the clerk would lose the place in the document on switching tabs.
    if (m_shown) return;
    m_shown = true;
    if (isWindow()) fitHeightToHeader();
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

bool DocumentScreen::mayModify() const { return !m_decl.level || currentSession().level(*m_decl.level) >= 2; }

void DocumentScreen::applyRights() {
    if (!mayModify()) setViewOnly(true);
}

void DocumentScreen::setViewOnly(bool on) {
    // View only can be lifted only by an operator with a level of at least 2, or for a document
    // without a right. For others setViewOnly(false) still ends in view only. Paging, printing and
    // closing are not touched below.
    m_viewOnly = on || !mayModify();
    for (QWidget* w : {static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_post),
                       static_cast<QWidget*>(m_deleteLine), static_cast<QWidget*>(m_cancelAudit)})
        w->setEnabled(!m_viewOnly);
    for (QWidget* w : m_changeControls) w->setEnabled(!m_viewOnly);
    for (QAction* a : m_changeActions) a->setEnabled(!m_viewOnly);
    m_delete->setEnabled(!m_viewOnly);
    m_insert->setEnabled(!m_viewOnly);
    lines()->setReadOnly(m_viewOnly);
}

// --- showing ---

void DocumentScreen::startNew(const NewDocDefaults& defaults) {
    NewDocDefaults d = defaults;
    // The warehouse is chosen in steps: the given default, else the one from the parameters, and 0
    // if the result is not among the operator's warehouses. With no default, parameter 4 and a
    // list of 2 and 3, the document starts without a warehouse.
    if (d.warehouse <= 0) d.warehouse = currentSession().params.DefaultWarehouseId;
    // A default the operator may not use (the newest document's, anyone's) is not offered.
    if (std::none_of(m_warehouses.begin(), m_warehouses.end(), [&](const auto& w) { return w.second == d.warehouse; }))
        d.warehouse = 0;
    // Both must be set before the document is shown, since showDocument() ends by updating the
    // number hint, and numberTaken() compares the header's number with them.
    m_series = defaults.series;
    m_proposedNumber = defaults.djbh;
    newBuffer(d);
    showDocument();
}

void DocumentScreen::startNew() {
    runFlow([&] {
        const ActionDef* def = findAction(m_decl.actionId);
        if (!def) throw Error(QStringLiteral("没有动作 %1").arg(m_decl.actionId));
        startNew(MakeNewDocDefaults(currentSession(), def->newDoc));
    });
}

bool DocumentScreen::openStored(int id) {
    try {
        // An Error from loading or from showing is reported here and becomes false, so callers
        // need no handler of their own. Unsaved input is not asked about at this point; moveTo()
        // does that before it calls.
        if (!loadBuffer(id)) Tbase::Fail(rowGoneText());
        showDocument();
        return true;
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
}

void DocumentScreen::setGoodsCaptions(LineRow& r, const TJC_WPINFO& g) const {
    // These captions go into the row's `shown` values and not into its record. They have to be set
    // again whenever the goods of a line change.
    r.shown.insert(QStringLiteral("wp_no"), g.WP_NO.get());
    r.shown.insert(QStringLiteral("wp_mc"), g.WP_MC.get());
    r.shown.insert(QStringLiteral("wp_xh"), g.WP_XH.get());
    r.shown.insert(QStringLiteral("wp_gg"), g.WP_GG.get());
    r.shown.insert(QStringLiteral("wp_jldw"), g.WP_JLDW.get());
}

void DocumentScreen::showDocument() {
    m_filling = true;
    showHeader();
    QList<LineRow> rows = bufferRows();
    // The captions of a stored document are read for all its lines together. A goods key missing
    // from the result yields empty captions, and one missing from the stock list yields a default
    // Decimal.
    if (isStored()) {
        Tdm& db = currentSession().db;
        const QHash<int, GoodsCaption> goods = storedGoodsCaptions(db, documentId());
        // One stock statement per warehouse the lines use.
        QHash<int, QHash<int, Decimal>> stock;
        for (LineRow& r : rows) {
            const GoodsCaption c = goods.value(r.goods());
            r.shown.insert(QStringLiteral("wp_no"), c.wp_no);
            r.shown.insert(QStringLiteral("wp_mc"), c.wp_mc);
            r.shown.insert(QStringLiteral("wp_xh"), c.wp_xh);
            r.shown.insert(QStringLiteral("wp_gg"), c.wp_gg);
            r.shown.insert(QStringLiteral("wp_jldw"), c.wp_jldw);
            const int wh = lineWarehouse(r);
            if (!stock.contains(wh)) stock.insert(wh, storedStock(db, wh));
            r.shown.insert(QStringLiteral("sub_kcs"), QVariant::fromValue(stock[wh].value(r.goods())));
        }
    }
    lines()->setRows(rows);
    m_filling = false;
    if (rows.isEmpty()) appendEmptyLine();
    m_grid->goTo(0, QString());
    if (m_state) m_state->setText(bufferState().label);
    updateStatus();
    // Cleared near the end, because adding the empty line and moving the cursor above are part of
    // showing the document and must not count as input.
    m_modified = false;
    updateNumberHint();
}

bool DocumentScreen::numberTaken() const {
    // A stored document has its number, and without a series there is none to wait for. Otherwise
    // the proposal counts as not taken: with "A-0005" proposed, leaving it or emptying the field
    // shows the hint, while typing "A-0006" hides it.
    if (isStored() || m_series.isEmpty()) return true;
    const QString typed = headerNumber().trimmed();
    return !typed.isEmpty() && typed != m_proposedNumber;
}

void DocumentScreen::updateNumberHint() {
    if (m_numberHint) m_numberHint->setVisible(!numberTaken());
}

void DocumentScreen::markModified() {
    if (!m_filling) m_modified = true;
}

int DocumentScreen::lineWarehouse(const LineRow& row) const {
    // The line's own warehouse wins when it is positive. With 3 in the header, a line holding 7
    // uses 7, and a line holding 0, or whose record has no such field, uses 3.
    const FieldBase* f = row.field(QStringLiteral("sub_ckid"));
    const int own = f ? f->value().toInt() : 0;
    return own > 0 ? own : headerWarehouse();
}

// --- lines ---

void DocumentScreen::appendEmptyLine() {
    LineRow r = newRow();
    newLine(r);
    lines()->appendRow(r);
}

void DocumentScreen::insertLine() {
    if (m_viewOnly) return;
    // With no current line the new one goes to the top. The lines below it move down by one, so
    // sub_xh is numbered afresh.
    const int row = std::max(0, m_grid->currentLine());
    lines()->insertRow(row, newRow());
    lines()->renumber(QStringLiteral("sub_xh"));
    markModified();
    m_grid->goTo(row, QString());
}

void DocumentScreen::newLine(LineRow&) {}

QHash<int, GoodsCaption> DocumentScreen::storedGoodsCaptions(Tdm& db, int id) const { return DocumentGoodsCaptions(db, id); }

QHash<int, Decimal> DocumentScreen::storedStock(Tdm& db, int warehouse) const { return StockByGoods(db, warehouse); }

void DocumentScreen::unitChosen(int) {}

void DocumentScreen::takeNamedGoods(LineRow& row, const TJC_WPINFO& goods) { takeGoods(row, goods); }

Decimal DocumentScreen::goodsPrice(const LineRow& row, const TJC_WPINFO& goods) {
    const Session s = currentSession();
    // The price proposed is the cost by the configured method, in the line's warehouse and on the
    // header's date. A line's warehouse must therefore be set before its goods are taken.
    return GoodsCostAt(s.db, s.params.CostMethod, goods.ID.get(), lineWarehouse(row), headerDate());
}

bool DocumentScreen::goodsAllowed(GoodsEntry) {
    // A window without m_noUnitText needs no unit. Otherwise the goods have to wait until the
    // header names one; the message is shown here, so callers just stop on false.
    if (m_noUnitText.isEmpty() || headerUnit() > 0) return true;
    prompter().message(m_noUnitText, QStringLiteral("提示"));
    return false;
}

void DocumentScreen::takeGoods(LineRow& row, const TJC_WPINFO& g) {
    // The goods key is set first, so goodsPrice() sees the row with its new goods. A quantity
    // already entered is kept and only the amount is worked out again: 3 pieces at 2.50 give 7.50.
    // The record must have all four fields, as their pointers are used unchecked.
    row.field(QStringLiteral("sub_wpid"))->setValue(g.ID.get());
    setGoodsCaptions(row, g);
    const Decimal price = goodsPrice(row, g);
    FieldBase* qty = row.field(QStringLiteral("sub_wpsl"));
    row.field(QStringLiteral("sub_wpdj"))->setValue(QVariant::fromValue(price));
    row.field(QStringLiteral("sub_wpje"))->setValue(QVariant::fromValue(LinesModel::toDecimal(qty->value()) * price));
}

void DocumentScreen::goodsTyped(int row, const QString& column) {
    const LineRow& r = lines()->rows().at(row);
    // The typed text sits in the row's `shown` values, not in its record. An emptied cell starts
    // no search and goes the way of a cancelled pick, so the old goods come back.
    const QString text = r.shown.value(column).toString();
    const bool byName = column == QStringLiteral("wp_mc");
    QList<int> keys;
    // A typed number takes its one match at once; a typed name is the picker's search.
    if (!text.isEmpty() && goodsAllowed(byName ? GoodsEntry::Picker : GoodsEntry::Typed))
        keys = byName ? PickGoods(this, pickerWarehouse(r), text) : PickGoodsForText(this, 0, text);
    regainActivation();
    if (keys.isEmpty()) {
        // Nothing chosen: the line shows its goods again (or stays empty).
        LineRow& back = lines()->row(row);
        // The record still holds the goods from before the typing, so dropping the text and
        // loading the captions by that key restores the line.
        back.shown.remove(column);
        if (back.goods() > 0) {
            TJC_WPINFO g(currentSession().db);
            g.Load(back.goods());
            setGoodsCaptions(back, g);
        }
        lines()->rowChanged(row);
        return;
    }
    fillLines(row, keys);
}

void DocumentScreen::fillLines(int row, const QList<int>& goodsKeys, bool byName) {
    // The first goods go into the given line and the rest into new lines at the end, not below it.
    // Keys 5, 8 and 9 on row 1 of a four-line document (rows 0 to 3) fill rows 1, 4 and 5.
    // markModified() does nothing while m_filling is set, so the callers mark the change
    // afterwards.
    m_filling = true;
    try {
        if (!m_noUnitText.isEmpty() && headerUnit() <= 0) throw Error(m_noUnitText);
        int at = row;
        for (int i = 0; i < goodsKeys.size(); ++i) {
            TJC_WPINFO g(currentSession().db);
            g.Load(goodsKeys[i]);
            // Goods that can no longer be found are passed over and the remaining keys are still
            // taken. An Error, in contrast, ends the loop and leaves the lines filled so far.
            if (!g.found()) continue;
            if (i > 0) {
                appendEmptyLine();
                at = lines()->rowCount() - 1;
            }
            if (byName) takeNamedGoods(lines()->row(at), g);
            else takeGoods(lines()->row(at), g);
            refreshStock(at);
        }
    } catch (const Error& e) {
        prompter().error(e.message());
    }
    m_filling = false;
}

void DocumentScreen::addLines(const QList<std::shared_ptr<Tbase>>& records) {
    if (records.isEmpty()) return;
    m_filling = true;
    try {
        for (const auto& record : records) {
            // A last line without goods takes over the record, so the empty line for typing does
            // not stay behind in the middle. Once it is used up, further records are appended. The
            // records must already carry their goods key, as the captions are loaded by it.
            int at = lines()->rowCount() - 1;
            if (at >= 0 && lines()->rows().at(at).goods() <= 0) {
                lines()->row(at).record = record;
            } else {
                lines()->appendRow(LineRow{record, {}});
                at = lines()->rowCount() - 1;
            }
            TJC_WPINFO g(currentSession().db);
            g.Load(lines()->rows().at(at).goods());
            setGoodsCaptions(lines()->row(at), g);
            refreshStock(at);
        }
    } catch (const Error& e) {
        prompter().error(e.message());
    }
    m_filling = false;
    // Has to follow the end of the filling, since markModified() ignores calls while m_filling is
    // set. The empty line added next is the one a later addLines() will use first.
    markModified();
    appendEmptyLine();
    updateStatus();
}

void DocumentScreen::refreshStock(int row) {
    // The stock figure is a shown value, not part of the record. A line without goods gets a
    // default Decimal and needs no query.
    LineRow& r = lines()->row(row);
    runFlow([&] {
        r.shown.insert(QStringLiteral("sub_kcs"),
                       QVariant::fromValue(r.goods() > 0 ? StockOnHand(currentSession().db, lineWarehouse(r), r.goods()) : Decimal()));
    });
    lines()->rowChanged(row);
}

void DocumentScreen::updateStatus() {
    const int row = m_grid->currentLine();
    if (row < 0 || row >= lines()->rowCount() || lines()->rows().at(row).goods() <= 0) {
        m_status->clear();
        return;
    }
    const LineRow& r = lines()->rows().at(row);
    try {
        const Session s = currentSession();
        const int wh = lineWarehouse(r);
        const Decimal stock = StockOnHand(s.db, wh, r.goods());
        const Decimal cost = GoodsCostAt(s.db, s.params.CostMethod, r.goods(), wh, headerDate());
        m_status->setText(QStringLiteral("%1  库存数：%2  成本价：%3")
                              .arg(r.shown.value(QStringLiteral("wp_mc")).toString(), stock.toPlain(), cost.toPlain()));
    } catch (const Error& e) {
        // This runs on each move of the cursor, where a message box would get in the way, so the
        // error text appears in the status line.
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
    // The cursor stays at the same position, which now holds the following line. After deleting
    // the last of five lines, row 4, it goes to row 3. The grid is not left empty, because a new
    // line was added above if none remained.
    m_grid->goTo(std::min(row, lines()->rowCount() - 1), QString());
    updateStatus();
}

// --- flows ---

bool DocumentScreen::save(bool post) {
    // Storing and leaving are kept apart: askBeforeLeaving() calls store() alone, so that
    // afterSave() does not close the window while reject() or moveTo() is still deciding what
    // comes next. The key is passed from m_savedKey, as the screen may already show a new
    // document.
    if (!store(post)) return false;
    afterSave(m_savedKey);
    return true;
}

bool DocumentScreen::store(bool post) {
    if (m_viewOnly) return false;
    // Text still in an open cell editor is not in the model yet. It must be written back before
    // the lines are counted and saved.
    m_grid->commitPending();
    const bool anyLine = std::any_of(lines()->rows().begin(), lines()->rows().end(), [](const LineRow& r) { return r.goods() > 0; });
    if (!anyLine) {
        prompter().message(m_decl.noLinesText, kCaption);
        return false;
    }
    int saved = 0;
    if (!runFlow([&] { saved = saveBuffer(post); })) return false; // rolled back; what was typed stays
    m_savedKey = saved;
    m_modified = false;
    if (m_newAfterSave ? m_newAfterSave->isChecked() : m_decl.resetAfterSave) {
        // The next document starts where a new one does, also once the message has gone.
        startNew();
        focusFirstField();
    } else {
        // Reading the document back shows it as it was stored, with its number and state, and
        // clears the number hint.
        openStored(saved);
    }
    // Without confirmByParameter the message appears after each successful save. With it, the
    // SaveConfirm parameter decides.
    if (!m_decl.confirmByParameter || currentSession().params.SaveConfirm)
        prompter().message(post ? m_decl.postedText : m_decl.savedText, kCaption);
    return true;
}

UnsavedChoice DocumentScreen::askBeforeLeaving() {
    // A document that is unchanged or only viewed may be left without a question.
    if (!m_modified || m_viewOnly) return UnsavedChoice::Discard;
    m_grid->commitPending();
    return AskToSaveChanges([this] { return store(false); });
}

void DocumentScreen::reject() {
    // The close button and Esc both arrive here. Staying returns before QDialog is told anything,
    // so the window remains open with its input.
    switch (askBeforeLeaving()) {
    case UnsavedChoice::Stay: return;
    case UnsavedChoice::Saved:
        // Saved on the way out: the modal opener learns that the document changed.
        if (m_modalUse) return accept();
        break;
    case UnsavedChoice::Discard: break;
    }
    // The input was either saved or given up, so the window must not ask about it again.
    m_modified = false;
    QDialog::reject();
}

void DocumentScreen::done(int result) {
    // The widths the clerk gave the lines' columns, for the next window of this screen.
    if (m_fieldSettings) SaveGridLayout(objectName(), m_grid);
    // accept() and reject() both end here, so the column layout is saved however the window
    // closes. Screens without field settings have no stored layout and skip that step.
    QDialog::done(result);
}

void DocumentScreen::afterSave(int) {
    // In modal use the accepted result is what tells the opener that the document changed.
    // Otherwise the window stays open unless the declaration asks for closing.
    if (m_modalUse) accept();
    else if (m_decl.closeAfterSave) close();
}

bool DocumentScreen::cancelAudit() {
    if (m_viewOnly || !isStored()) return false;
    if (!runFlow([&] { cancelAuditStored(); })) return false;
    prompter().message(m_decl.cancelledText, kCaption);
    // A modal window closes with the accepted result. Otherwise the document is read again, so
    // that its lines and state label show the cancelled audit.
    if (m_modalUse) accept();
    else openStored(documentId());
    return true;
}

bool DocumentScreen::deleteDocument() {
    if (m_viewOnly || !isStored()) return false;
    if (!prompter().confirm(QStringLiteral("确定删除当前单据吗？"), kCaption)) return false;
    if (!runFlow([&] { removeStored(); })) return false;
    prompter().message(QStringLiteral("删除成功"), kCaption);
    if (m_modalUse) accept();
    else startNew();
    return true;
}

void DocumentScreen::moveTo(int key) {
    // Only Stay stops the move; after saving or discarding, the target is opened. A key of zero or
    // less does nothing, without a question.
    if (key > 0 && askBeforeLeaving() != UnsavedChoice::Stay) openStored(key);
}

void DocumentScreen::first() {
    const QList<int> keys = storedKeys();
    if (!keys.isEmpty()) moveTo(keys.first());
}

void DocumentScreen::last() {
    const QList<int> keys = storedKeys();
    if (!keys.isEmpty()) moveTo(keys.last());
}

void DocumentScreen::previous() {
    // Scanning from the end relies on the keys being in ascending order, as next() does from the
    // front. With keys 3, 7 and 12 and document 7 open, this goes to 3 and next() to 12. The list
    // is fetched at each step, and the open document itself need not be in it.
    const QList<int> keys = storedKeys();
    // From a new document the previous one is the last stored.
    for (int i = keys.size() - 1; i >= 0; --i)
        if (!isStored() || keys[i] < documentId()) return moveTo(keys[i]);
}

void DocumentScreen::next() {
    // A new document comes after all stored ones, so there is nothing to move on to.
    if (!isStored()) return;
    for (int k : storedKeys())
        if (k > documentId()) return moveTo(k);
}

// --- printing ---

PrintData DocumentScreen::printData(int entry) const {
    // The print data comes mostly from the widgets and the grid's lines, so it shows what is on
    // the screen, including input not yet saved.
    const Tbase& h = headerRecord();
    Tdm& db = currentSession().db;
    const auto nameOf = [this](int key) {
        for (const auto& [name, k] : m_warehouses)
            if (k == key) return name;
        return QString();
    };
    // The header carries the key, the document's name, the declared columns every document of
    // the family has (note, audit date), and the fields this window shows: its texts and dates,
    // the names chosen in its lists (crlx_mc, bmid_mc), the warehouse's name, its unit.
    PrintDataSet header;
    QVariantList values;
    const auto put = [&](const QString& column, const QVariant& value) {
        // The first value put under a name wins, without regard to case, and names and values stay
        // in step. The key and the document name therefore cannot be replaced by a field, nor a
        // shown field by a column from printedHeader.
        if (header.columns.contains(column, Qt::CaseInsensitive)) return;
        header.columns << column;
        values << value;
    };
    put(h.keyColumn(), h.key());
    put(QStringLiteral("djmc"), m_decl.caption);
    for (const Binding& b : m_bindings) {
        // The unit edit is a QLineEdit as well, so it must be tested before the general branches,
        // otherwise only its text would be printed and not its number and name. The warehouse is
        // singled out by name for the same reason.
        if (b.widget == m_unit) {
            const auto unit = UnitCaption(db, headerUnit());
            put(QStringLiteral("dw_no"), unit.first);
            put(QStringLiteral("dw_mc"), unit.second);
        } else if (b.name == u"ckid") {
            put(QStringLiteral("ck_mc"), nameOf(headerWarehouse()));
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(b.widget)) {
            put(b.name, edit->text().trimmed());
        } else if (const auto* date = qobject_cast<const QDateEdit*>(b.widget)) {
            put(b.name, date->date());
        } else if (const auto* choice = qobject_cast<const QComboBox*>(b.widget)) {
            put(b.name + QStringLiteral("_mc"), choice->currentText().trimmed());
        }
    }
    for (const QString& column : m_decl.printedHeader)
        if (const FieldBase* f = h.field(column)) put(column, f->value());
    header.addRow(values);
    // The lines: every grid column, the line's warehouse name, and every field of the line.
    PrintDataSet rows;
    const auto plain = [](const QVariant& v) {
        return v.typeId() == QMetaType::fromType<Decimal>().id() ? QVariant::fromValue(v.value<Decimal>()) : v;
    };
    for (const LineColumn& c : lines()->columns()) rows.columns << c.field;
    rows.columns << QStringLiteral("ck_mc");
    // The first line's record stands for all of them: its fields decide the extra columns, and
    // each line is then asked for the same names. Fields the grid already shows are left out, so a
    // column does not appear twice. All lines must have these fields.
    QList<const FieldBase*> more;
    if (lines()->rowCount() > 0 && lines()->rows().first().record)
        for (const FieldBase* f : lines()->rows().first().record->fields())
            if (!rows.columns.contains(f->column(), Qt::CaseInsensitive)) {
                rows.columns << f->column();
                more << f;
            }
    for (int r = 0; r < lines()->rowCount(); ++r) {
        const LineRow& row = lines()->rows().at(r);
        // Lines without goods, such as the empty one kept ready for typing, are not printed.
        if (row.goods() <= 0) continue;
        QVariantList v;
        for (const LineColumn& c : lines()->columns()) v << plain(lines()->value(r, c.field));
        v << nameOf(lineWarehouse(row));
        for (const FieldBase* f : more) v << plain(row.field(f->column())->value());
        rows.addRow(v);
    }
    PrintData data;
    data.setDataSet(QStringLiteral("header"), header);
    data.setDataSet(QStringLiteral("lines"), rows);
    data.setVariable(QStringLiteral("制单人"), headerMaker());
    // The entry's own function runs last, when the header, the lines and the variable are in
    // place. An index outside the list gives an empty entry and so no extra step.
    if (const auto& extra = m_decl.prints.value(entry).extra) extra(data);
    return data;
}

// --- keyboard ---

bool DocumentScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (size_t i = 0; i < m_bindings.size(); ++i) {
                if (m_bindings[i].widget != watched) continue;
                if (watched == m_unit) {
                    // The unit is settled before the focus moves, so that what unitChosen() fills
                    // in is there when the clerk reaches the next field.
                    pickUnit(false);
                    // The pick was cancelled and no unit is set: the clerk types another name.
                    if (m_unit->property("unit").toInt() <= 0) {
                        m_unit->setFocus(Qt::OtherFocusReason);
                        return true;
                    }
                }
                // A target set by setEnterTarget() goes before the order of the fields. If it is
                // disabled, Enter falls back to that order.
                if (QWidget* target = m_enterTargets.value(watched); target && target->isEnabled()) {
                    target->setFocus(Qt::TabFocusReason);
                    return true;
                }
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
                    // A cell that is already current keeps its place; the first line is chosen
                    // only when there is none.
                    if (!m_grid->currentIndex().isValid()) m_grid->goTo(0, QString());
                }
                // Returning true consumes the key, so neither the field nor the dialog acts on the
                // same Enter again.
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
        // A document that cannot be opened has already been reported by openStored(). The window
        // is then destroyed unseen, and the caller gets the same false as for a window closed
        // without a change.
        if (!w->openStored(int(key))) return false;
        // Must be set before the window runs, as afterSave(), reject() and the deleting and
        // cancelling steps use it to choose accept(). That result is the opener's sign that the
        // document changed.
        w->setOpenedModally(true);
        if (viewOnly) w->setViewOnly(true);
        return execModal(w.get()) == QDialog::Accepted;
    });
}

bool ShowStoredInTab(std::unique_ptr<DocumentScreen> w, const QString& title) {
    QTabWidget* tabs = NavigationTabs();
    // While a modal window is active, the tabs behind it take no input, so the document opens as a
    // modal window too. The same happens when there are no navigation tabs.
    if (!tabs || QApplication::activeModalWidget()) {
        w->setOpenedModally(true);
        return execModal(w.get()) == QDialog::Accepted;
    }
    const QString caption = unitName(w->headerUnit()) + title;
    DocumentScreen* shown = w.release();
    // EmbedInTab() returning false means the tabs did not take the window, so it is deleted here.
    // A tab stays open after this function returns, so the result is false: no change can be
    // reported yet.
    if (!EmbedInTab(shown, tabs, caption)) delete shown;
    return false;
}

} // namespace qmx
