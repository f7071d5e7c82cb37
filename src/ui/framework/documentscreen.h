// Document screen base (单据窗口): header fields bound to the header record, a lines grid over the
// line records, save / save-and-post / cancel audit / delete through the family's kind, paging
// through the stored documents of the type, the state label, printing.
#pragma once
#include "app/actiontable.h"
#include "app/startup.h"
#include "framework/linesgrid.h"
#include "framework/screenhooks.h"
#include "framework/unsavedchanges.h"
#include "platform/listquery.h"
#include "print/documentprint.h"
#include "records/document.h"
#include "stock/doctype.h"
#include "stock/stockdocquery.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <vector>

class QAction;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QPushButton;

namespace qmx {

class TJC_WPINFO;

// One print entry of a window: caption in the print menu, the form (template and older data-set
// names), the outputs it offers, the screen for its print settings, and extra data sets or
// variables (a slip's pairs and variables) added to the header and lines the base builds.
struct PrintEntry {
    QString caption;
    PrintForm form;
    bool preview = true;
    bool printer = true;
    bool design = true;
    std::function<void(QWidget* parent)> settings = {};
    std::function<void(PrintData&)> extra = {};
    // Menu texts of the entry's preview, design and settings commands; empty: the caption
    // followed by the command's usual text.
    QString previewText = {};
    QString designText = {};
    QString settingsText = {};
};

// What a document window declares besides its fields and columns.
struct DocumentDecl {
    QString caption;          // window title, also the print template's name
    DocType type;
    QString actionId;         // the action starting a new document: number series and defaults
    // The right pair (level 1 is view only); none: the type's own, from its profile.
    std::optional<Level> level = {};
    // A document without a right pair (neither the window's nor the type's): every operator
    // may change it.
    bool everyone = false;
    QString noLinesText;      // shown when saving without a line
    QString savedText = QStringLiteral("保存成功!!!");
    QString postedText = QStringLiteral("保存过账成功!!!");
    QString cancelledText = QStringLiteral("取消审核成功!!!");
    // The saved/posted message shows only with the save-confirmation parameter (7) on; without
    // it the window saves silently.
    bool confirmByParameter = false;
    // After a successful save: the window closes always, or only when shown modally (in a
    // tab it then stays open on a new empty document).
    bool closeAfterSave = true;
    // A successful save shows a new empty document (with a new number) before anything else;
    // otherwise the saved document is shown again as stored.
    bool resetAfterSave = true;
    // The print entries; none: one, the stock document form of the caption.
    QList<PrintEntry> prints = {};
    // Header columns printed although no field shows them (the family's note, audit date).
    QStringList printedHeader = {};
    // The clerk decides per save with a "是否新增" box (ticked as resetAfterSave says) whether a new
    // document follows the save.
    bool newAfterSaveBox = false;
    // The lines grid offers "字段设置" in the pop-up menu: the operator's titles, widths and shown
    // columns (JC_FIELDSMC, screen = the window's object name), applied when the window is made;
    // the widths he drags are kept in his layout file when the window closes.
    bool fieldSettings = false;
};

// The plain window: buttons, keys, Enter moving on, paging, rights, state, print menu, the lines
// grid with goods entry. What it shows and saves is the binding template's (DocumentScreenOf).
class DocumentScreen : public QDialog {
    Q_OBJECT
public:
    // --- opening ---
    // A new document with the action's defaults (number, server date, operator as maker).
    void startNew(const NewDocDefaults& defaults);
    void startNew();
    // The stored document (mode stored); false with the error shown when it cannot be read.
    bool openStored(int id);
    // Shown modally by the document opener: a save or cancel audit ends the window with OK.
    void setOpenedModally(bool on) { m_modalUse = on; }
    // View only: saving, posting, deleting lines or the document and cancelling the audit are
    // disabled; paging and printing stay.
    void setViewOnly(bool on);
    bool isViewOnly() const { return m_viewOnly; }
    bool isStored() const { return documentId() > 0; }
    virtual int documentId() const = 0;
    // Something typed since the document was shown, started or saved.
    bool isModified() const { return m_modified; }
    // A new document shows its series' next number until its first save draws one; the clerk
    // may type a number of his own instead, which is kept.
    bool numberTaken() const;
    QLabel* numberHint() const { return m_numberHint; }
    // Esc, "关闭" and closing the window: with unsaved changes the clerk is asked to save first.
    void reject() override;
    void done(int result) override;

    // --- the flows behind the buttons ---
    bool save(bool post);
    bool cancelAudit();
    bool deleteDocument();
    void deleteLine();
    // 插入行: an empty line before the current one.
    void insertLine();
    void first();
    void previous();
    void next();
    void last();

    // --- parts, for the windows and their tests ---
    LinesGrid* grid() const { return m_grid; }
    LinesModel* lines() const { return m_grid->linesModel(); }
    QLabel* statusLine() const { return m_status; }
    QLabel* stateLabel() const { return m_state; }
    QCheckBox* newAfterSaveBox() const { return m_newAfterSave; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* postButton() const { return m_post; }
    QPushButton* deleteLineButton() const { return m_deleteLine; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* cancelAuditButton() const { return m_cancelAudit; }
    QPushButton* closeButton() const { return m_close; }
    QAction* firstAction() const { return m_first; }
    QAction* previousAction() const { return m_previous; }
    QAction* nextAction() const { return m_next; }
    QAction* lastAction() const { return m_last; }
    QAction* deleteAction() const { return m_delete; }
    QAction* insertLineAction() const { return m_insert; }
    QAction* printDesignAction() const { return m_design; }
    // "字段设置" of the lines grid; nullptr when the window does not offer it.
    QAction* fieldSettingsAction() const { return m_fieldSettings; }
    // The header widget of a field ("djbh", "DJRQ", "bz", "crlx", ...); nullptr when none.
    QWidget* field(const QString& name) const;
    // What printing hands to the template: "header" (the key, the document's name, the fields
    // the window shows, the declared printed columns) and "lines" (every grid column and line
    // field of the lines with goods), plus the entry's extra sets.
    PrintData printData(int entry = 0) const;
    const DocumentPrint& printDeclaration(int entry = 0) const { return m_prints.at(entry); }

protected:
    // The operator may change the document: the modify level of its right pair, or no pair.
    bool mayModify() const;
    DocumentScreen(const DocumentDecl& decl, QWidget* parent);

    // --- declarations (in the window's constructor) ---
    void setColumns(const QList<LineColumn>& columns);
    // The rows of a look-up list as (text, key): key in the first column, text in `textField`
    // (the second column when empty). A database error is shown and gives an empty list.
    static QList<std::pair<QString, int>> choices(const ListQuery& q, const QString& textField = {});
    // A further button or box in the button row (before the stretch).
    void addToolButton(QWidget* button);
    // A control that changes the document (选单, 插入行, 是否新增): disabled while view only.
    void addChangeControl(QWidget* control);
    // A pop-up menu command that changes the document: disabled while the window is view only.
    void addChangeAction(QAction* action);
    // A further panel under the header (a quick-entry area) or under the lines (a money area).
    void addHeaderPanel(QWidget* panel);
    // Enter in the header field moves to `target` (a quick-entry box) instead of the next field.
    void setEnterTarget(const QString& field, QWidget* target);
    void addBottomPanel(QWidget* panel);
    // The state label ("已审" / "未审", ...) in the button row.
    void showStateLabel();
    // Call at the end of the window's constructor: the empty new document.
    void finishSetup();

    // --- what a window may change ---
    // Fills a line with the goods chosen for it (number, name, model, size, unit, price).
    virtual void takeGoods(LineRow& row, const TJC_WPINFO& goods);
    // Whether goods may come onto a line now (typed or taken from the drop-down, or from the
    // picker), asked before a picker opens; false with the reason shown (an order needs its unit
    // first).
    // By default goods need the unit only when requireUnitForGoods declared it.
    enum class GoodsEntry { Typed, Picker };
    virtual bool goodsAllowed(GoodsEntry how);
    // Goods come onto a line only once the unit is chosen: before that, typing, the drop-down
    // and the picker show the text and take nothing.
    void requireUnitForGoods(const QString& text) { m_noUnitText = text; }
    // The warehouse the goods picker of a line lists the goods of (0: all goods).
    virtual int pickerWarehouse(const LineRow& row) const { return lineWarehouse(row); }
    // Fills a line with goods chosen through the picker of the goods name cell; as takeGoods
    // unless the window prices those otherwise.
    virtual void takeNamedGoods(LineRow& row, const TJC_WPINFO& goods);
    // The price a line proposes for goods: the goods cost at the document date in the line's
    // warehouse.
    virtual Decimal goodsPrice(const LineRow& row, const TJC_WPINFO& goods);
    // A line appended at the end of the grid.
    virtual void newLine(LineRow& row);
    // The captions of the goods on the stored document's lines, by goods key.
    virtual QHash<int, GoodsCaption> storedGoodsCaptions(Tdm& db, int id) const;
    // The stock shown on a stored document's lines, by goods key, for a line warehouse.
    virtual QHash<int, Decimal> storedStock(Tdm& db, int warehouse) const;
    // Number, name, model, size and unit of the goods into the line's shown values.
    void setGoodsCaptions(LineRow& row, const TJC_WPINFO& goods) const;
    // A unit was chosen in the unit box ("..." or Enter): the one place a window takes the
    // values that come with the unit (tax flag, freight, contacts, balance).
    virtual void unitChosen(int unit);
    // Lines made elsewhere (from order lines): each fills the empty line at the end or is
    // appended, and shows its goods and stock; an empty line follows.
    void addLines(const QList<std::shared_ptr<Tbase>>& records);
    // The warehouse a line is valued and counted in: its own, else the header's.
    int lineWarehouse(const LineRow& row) const;
    const DocumentDecl& declaration() const { return m_decl; }

    // --- what the binding template provides ---
    struct Binding {
        QString name;
        QWidget* widget;
        std::function<void()> show; // buffer -> widget
        std::function<void()> take; // widget -> buffer
    };
    void addField(const QString& name, const QString& label, QWidget* w, std::function<void()> show,
                  std::function<void()> take, bool atBottom = false);
    QLineEdit* makeTextEdit(const FieldBase& f);
    QLineEdit* makeDecimalEdit(const FieldBase& f);
    QDateEdit* makeDateEdit();
    QComboBox* makeChoice(const QList<std::pair<QString, int>>& items);
    static void showChoice(QComboBox* w, int key);
    static void showTextChoice(QComboBox* w, const QString& text);
    // A "..." button at the end of a line edit (the field's picker); connect its triggered().
    static QAction* addPickButton(QLineEdit* edit);
    // The unit box: Enter (or "...") opens the unit picker of the given type ("K", "G").
    QLineEdit* makeUnitEdit(const QString& unitType);
    void warehouseChanged();
    const QList<std::pair<QString, int>>& warehouses() const { return m_warehouses; }
    void markModified();
    // The series a new document's number is drawn from at its first save; empty when taken.
    QString pendingSeries() const { return numberTaken() ? QString() : m_series; }
    // Re-shows every binding from the buffer.
    void showHeader();
    // Takes every binding into the buffer.
    void takeHeader() const;
    bool filling() const { return m_filling; }
    // The buffer's side, implemented by DocumentScreenOf.
    virtual void newBuffer(const NewDocDefaults& defaults) = 0;
    virtual bool loadBuffer(int id) = 0;
    virtual QList<LineRow> bufferRows() = 0; // the buffer's lines as rows (records shared)
    virtual LineRow newRow() = 0;
    virtual int headerWarehouse() const = 0;
    virtual QDate headerDate() const = 0;
    virtual QString headerMaker() const = 0;
    virtual QString headerNumber() const = 0;
    virtual int headerUnit() const = 0;
    friend bool ShowStoredInTab(std::unique_ptr<DocumentScreen> w, const QString& title);
    virtual int saveBuffer(bool post) = 0; // takes the rows into the buffer and saves it
    virtual void cancelAuditStored() = 0;
    virtual bool removeStored() = 0;
    virtual QList<int> storedKeys() = 0;
    virtual DocumentState bufferState() const = 0;
    virtual const Tbase& headerRecord() const = 0;

private:
    void showDocument();
    void goodsTyped(int row, const QString& column);
    void fillLines(int row, const QList<int>& goodsKeys, bool byName = false);
    void refreshStock(int row);
    void updateStatus();
    void appendEmptyLine();
    void moveTo(int key);
    void afterSave(int savedKey);
    // The save behind "保存"/"保存过账" without closing the window afterwards.
    bool store(bool post);
    // Leaving the document shown (closing, paging): asks when it holds changes; Discard when
    // there is nothing to lose.
    UnsavedChoice askBeforeLeaving();
    void updateNumberHint();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void applyRights();
    void pickUnit(bool always);
    void regainActivation();
    void focusFirstField();
    void setUpFieldSettings();
    void fitHeightToHeader();

    DocumentDecl m_decl;
    QString m_noUnitText;
    std::vector<Binding> m_bindings;
    // The header fields, in rows of kHeaderColumns label-and-field pairs in declaration order.
    QGridLayout* m_header;
    int m_headerFields = 0;
    QVBoxLayout* m_body;
    QHBoxLayout* m_bottom;
    QHBoxLayout* m_tools;
    LinesGrid* m_grid;
    QLabel* m_status;
    QLabel* m_state = nullptr;
    QCheckBox* m_newAfterSave = nullptr;
    QPushButton *m_save, *m_post, *m_deleteLine, *m_print, *m_cancelAudit, *m_close;
    QAction *m_first, *m_previous, *m_next, *m_last, *m_delete, *m_insert, *m_design;
    QAction* m_fieldSettings = nullptr;
    QLineEdit* m_unit = nullptr;
    QString m_unitType;
    QList<std::pair<QString, int>> m_warehouses;
    QList<DocumentPrint> m_prints;
    QList<QWidget*> m_changeControls;
    QList<QAction*> m_changeActions;
    QHash<QObject*, QWidget*> m_enterTargets;
    bool m_modalUse = false;
    bool m_viewOnly = false;
    bool m_filling = false;
    bool m_shown = false;
    bool m_modified = false;
    QString m_series;         // the series a new document's number is drawn from at its first save
    QString m_proposedNumber; // the number shown meanwhile
    QLabel* m_numberHint = nullptr;
    int m_savedKey = 0;
};

// The columns of a header record the base fills for a new document: number, date, maker and
// default warehouse (null for a record without maker or warehouse).
template <class H>
struct HeaderColumns {
    TextField H::*number;
    DateField H::*date;
    TextField H::*maker;
    IntField H::*warehouse;
    IntField H::*unit;
};

// The binding template over a kind: header fields bound by member pointer as RecordEditor<R>
// does (widths, decimals and read-only from the field), the lines as line records.
template <class H, class L>
class DocumentScreenOf : public DocumentScreen {
public:
    using Kind = DocumentKind<H, L>;
    using Buffer = typename Kind::Buffer;

    int documentId() const override { return int(m_doc.header->key()); }
    // The document as it would be saved now: the header as typed, the lines with goods.
    Buffer currentDocument() const {
        takeHeader();
        // The header and the series; the lines come from the grid, not from the buffer.
        Buffer d(m_doc.database());
        d.header = m_doc.header;
        d.numberSeries = m_doc.numberSeries;
        for (const LineRow& r : lines()->rows())
            if (m_kind.isLineFilled(r.as<L>())) d.lines.append(Owned<L>(copyOf(r.as<L>())));
        d.removedLines = lines()->removedKeys();
        return d;
    }
    // The header record as typed now.
    const H& header() const {
        takeHeader();
        return *m_doc.header;
    }
    // Sets header values from code (a picker fills a customer order number, a currency, the
    // freight) and shows them.
    void setHeaderValues(const std::function<void(H&)>& fn) {
        takeHeader();
        fn(*m_doc.header);
        showHeader();
    }

protected:
    DocumentScreenOf(const DocumentDecl& decl, const Kind& kind, HeaderColumns<H> columns, QWidget* parent)
        : DocumentScreen(decl, parent), m_kind(kind), m_columns(columns), m_doc(database()) {}

    QLineEdit* bindText(const QString& name, const QString& label, TextField H::*f) {
        QLineEdit* w = makeTextEdit((*m_doc.header).*f);
        addField(name, label, w, [this, w, f] { w->setText(((*m_doc.header).*f).get()); },
                 [this, w, f] { ((*m_doc.header).*f).set(w->text()); });
        return w;
    }
    QLineEdit* bindDecimal(const QString& name, const QString& label, DecimalField H::*f, bool readOnly = false) {
        QLineEdit* w = makeDecimalEdit((*m_doc.header).*f);
        w->setReadOnly(readOnly);
        addField(name, label, w, [this, w, f] { w->setText(((*m_doc.header).*f).get().toPlain()); },
                 [this, w, f, readOnly] {
                     if (readOnly) return;
                     const auto v = Decimal::parse(w->text().trimmed());
                     ((*m_doc.header).*f).set(v ? *v : Decimal());
                 });
        return w;
    }
    QDateEdit* bindDate(const QString& name, const QString& label, DateField H::*f) {
        QDateEdit* w = makeDateEdit();
        addField(name, label, w,
                 [this, w, f] {
                     const QDate d = ((*m_doc.header).*f).get();
                     w->setDate(d.isValid() ? d : windowServerDate());
                 },
                 [this, w, f] { ((*m_doc.header).*f).set(w->date()); });
        return w;
    }
    // A key chosen from a list (name, key); an empty first entry stands for 0.
    QComboBox* bindChoice(const QString& name, const QString& label, IntField H::*f,
                          const QList<std::pair<QString, int>>& items) {
        QComboBox* w = makeChoice(items);
        addField(name, label, w, [this, w, f] { showChoice(w, ((*m_doc.header).*f).get()); },
                 [this, w, f] { ((*m_doc.header).*f).set(w->currentData().toInt()); });
        return w;
    }
    // A text chosen from a list (a currency symbol); a stored text the list lacks is kept.
    QComboBox* bindTextChoice(const QString& name, const QString& label, TextField H::*f, const QStringList& items) {
        auto* w = new QComboBox;
        w->addItems(items);
        addField(name, label, w, [this, w, f] { showTextChoice(w, ((*m_doc.header).*f).get()); },
                 [this, w, f] { ((*m_doc.header).*f).set(w->currentText()); });
        return w;
    }
    // The header warehouse from the warehouses the operator may use.
    QComboBox* bindWarehouse(const QString& label) {
        QComboBox* w = bindChoice(QStringLiteral("ckid"), label, m_columns.warehouse, warehouses());
        QObject::connect(w, &QComboBox::currentIndexChanged, this, [this] { warehouseChanged(); });
        return w;
    }
    // The business unit: its name; Enter (or "...") opens the picker of the type's side
    // (customers or suppliers), skipped when the typed text names exactly one unit.
    QLineEdit* bindUnit(const QString& label) {
        const DocTypeProfile* type = findDocType(docTypeCode(declaration().type));
        const QString side = type && !type->unitType().isEmpty() ? type->unitType() : QStringLiteral("K");
        QLineEdit* w = makeUnitEdit(side);
        IntField H::*f = m_columns.unit;
        addField(QStringLiteral("dw_mc"), label, w, [this, w, f] { showUnit(w, ((*m_doc.header).*f).get()); },
                 [this, w, f] { ((*m_doc.header).*f).set(w->property("unit").toInt()); });
        return w;
    }
    // A value shown, never typed into (a unit's detail, a total).
    QLineEdit* bindDisplay(const QString& name, const QString& label, std::function<QString(const H&)> text) {
        auto* w = new QLineEdit;
        w->setReadOnly(true);
        w->setFocusPolicy(Qt::NoFocus);
        addField(name, label, w, [this, w, text] { w->setText(text(*m_doc.header)); }, [] {});
        return w;
    }
    // The maker (制单员) under the lines: shown, never typed into.
    void bindMaker(const QString& label) {
        QLineEdit* w = makeTextEdit((*m_doc.header).*(m_columns.maker));
        w->setReadOnly(true);
        w->setFocusPolicy(Qt::NoFocus);
        TextField H::*f = m_columns.maker;
        addField(QStringLiteral("zdr"), label, w, [this, w, f] { w->setText(((*m_doc.header).*f).get()); },
                 [this, w, f] { ((*m_doc.header).*f).set(w->text()); }, true);
    }

    // Values of a new document besides number, date, maker and warehouse.
    virtual void newDocumentDefaults(H&) {}
    Buffer& buffer() { return m_doc; }

    // --- DocumentScreen ---
    void newBuffer(const NewDocDefaults& d) override {
        m_doc = m_kind.create(database(), docTypeCode(declaration().type));
        H& h = *m_doc.header;
        (h.*(m_columns.number)).set(d.djbh);
        // The empty document a window is built with has no date yet (a family may refuse none).
        if (d.djrq.isValid()) (h.*(m_columns.date)).set(d.djrq);
        if (m_columns.maker) (h.*(m_columns.maker)).set(d.zdr);
        if (m_columns.warehouse) (h.*(m_columns.warehouse)).set(d.warehouse);
        newDocumentDefaults(h);
    }
    bool loadBuffer(int id) override { return m_kind.load(database(), id, docTypeCode(declaration().type), m_doc); }
    QList<LineRow> bufferRows() override {
        QList<LineRow> rows;
        for (const Owned<L>& l : m_doc.lines) rows << LineRow{std::shared_ptr<Tbase>(copyOf(*l)), {}};
        return rows;
    }
    LineRow newRow() override {
        auto l = std::make_shared<L>(database());
        l->CreateNew();
        return LineRow{l, {}};
    }
    int headerWarehouse() const override { return m_columns.warehouse ? header().*(m_columns.warehouse) : 0; }
    QDate headerDate() const override { return header().*(m_columns.date); }
    QString headerMaker() const override { return m_columns.maker ? QString(header().*(m_columns.maker)) : QString(); }
    QString headerNumber() const override { return header().*(m_columns.number); }
    int headerUnit() const override { return header().*(m_columns.unit); }
    int saveBuffer(bool post) override {
        Buffer d = currentDocument();
        d.numberSeries = pendingSeries();
        return m_kind.save(currentSession(), d, post, declaration().noLinesText);
    }
    void cancelAuditStored() override { m_kind.cancelAudit(currentSession(), documentId()); }
    bool removeStored() override { return m_kind.remove(currentSession(), documentId()); }
    QList<int> storedKeys() override { return m_kind.keys(database(), docTypeCode(declaration().type)); }
    DocumentState bufferState() const override { return m_kind.state(*m_doc.header); }
    const Tbase& headerRecord() const override { return header(); }

private:
    static Tdm& database();
    static std::unique_ptr<L> copyOf(const L& l) {
        auto c = std::make_unique<L>(l.database());
        c->copyFrom(l);
        return c;
    }
    void showUnit(QLineEdit* w, int unit);

    const Kind& m_kind;
    HeaderColumns<H> m_columns;
    mutable Buffer m_doc;
};

// Registers the opener of a document type: the window made by `make`, loaded with the stored
// document, view only when asked, shown modally; true when it ended with OK.
void RegisterDocumentWindow(DocType type, std::function<DocumentScreen*()> make);

// A stored document's window (already loaded) in a tab of the navigation window, titled by its
// unit's name followed by `title`; modal where there is no navigation window or a modal window
// (a report's drill-down) would cover the tab. True when the modal window ended with OK; a tab
// gives false (nothing has ended yet).
bool ShowStoredInTab(std::unique_ptr<DocumentScreen> w, const QString& title);

// The connection of the running program and a unit's name, for the binding template.
Tdm& documentDatabase();
QString unitName(int unit);

template <class H, class L>
Tdm& DocumentScreenOf<H, L>::database() { return documentDatabase(); }

template <class H, class L>
void DocumentScreenOf<H, L>::showUnit(QLineEdit* w, int unit) {
    w->setText(unitName(unit));
    w->setProperty("unit", unit);
}

} // namespace qmx

#define QMX_DOC_CAT2(a, b) a##b
#define QMX_DOC_CAT(a, b) QMX_DOC_CAT2(a, b)
// Joins a document window to OpenDocument from a static initialiser in the window's source.
#define QMX_DOCUMENT_WINDOW(type, T)                                                            \
    static const bool QMX_DOC_CAT(qmx_document_window_, __LINE__) =                             \
        (::qmx::RegisterDocumentWindow(type, [] { return static_cast<::qmx::DocumentScreen*>(new T(nullptr)); }), true)
