// Document screen base (单据窗口): header fields, a lines grid, save / save-and-post / cancel
// audit / delete, paging through the stored documents of the type, printing.
#pragma once
#include "app/actiontable.h"
#include "framework/linesgrid.h"
#include "framework/unsavedchanges.h"
#include "platform/listquery.h"
#include "print/documentprint.h"
#include "stock/stockdocument.h"
#include <QDialog>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace qmx {

class TJC_WPINFO;

// What a document window declares besides its fields and columns.
struct DocumentDecl {
    QString caption;          // window title, also the print template's name
    DocType type;
    QString actionId;         // the action starting a new document: number series and defaults
    Level level;              // the right pair of the type; level 1 is view only
    QString noLinesText;      // shown when saving without a line
    QString savedText = QStringLiteral("保存成功!!!");
    QString postedText = QStringLiteral("保存过账成功!!!");
    QString cancelledText = QStringLiteral("取消审核成功!!!");
    // After a successful save: the window closes always, or only when shown modally (in a
    // tab it then stays open on a new empty document).
    bool closeAfterSave = true;
    // A successful save shows a new empty document (with a new number) before anything else.
    bool resetAfterSave = true;
};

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
    bool isStored() const { return m_doc.ID > 0; }
    // Something typed since the document was shown, started or saved.
    bool isModified() const { return m_modified; }
    // A new document shows its series' next number until its first save draws one; the clerk
    // may type a number of his own instead, which is kept.
    bool numberTaken() const;
    QLabel* numberHint() const { return m_numberHint; }
    // Esc, "关闭" and closing the window: with unsaved changes the clerk is asked to save first.
    void reject() override;
    int documentId() const { return m_doc.ID; }

    // --- the flows behind the buttons ---
    bool save(bool post);
    bool cancelAudit();
    bool deleteDocument();
    void deleteLine();
    void first();
    void previous();
    void next();
    void last();

    // --- parts, for the windows and their tests ---
    LinesGrid* grid() const { return m_grid; }
    LinesModel* lines() const { return m_grid->linesModel(); }
    QLabel* statusLine() const { return m_status; }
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
    QAction* printDesignAction() const { return m_design; }
    // The header widget of a field ("djbh", "DJRQ", "bz", "crlx", ...); nullptr when none.
    QWidget* field(const QString& name) const;
    // The document as it would be saved now (header fields and the lines with goods).
    StockDocument currentDocument() const;
    // What printing hands to the template: "header" and "lines" of the document as shown.
    PrintData printData() const;
    const DocumentPrint& printDeclaration() const { return m_printDecl; }

protected:
    DocumentScreen(const DocumentDecl& decl, QWidget* parent);

    // --- declarations (in the window's constructor) ---
    QLineEdit* bindText(const QString& name, const QString& label, QString StockDocument::*member);
    QDateEdit* bindDate(const QString& name, const QString& label, QDate StockDocument::*member);
    // A key chosen from a list (name, key); an empty first entry stands for 0.
    QComboBox* bindChoice(const QString& name, const QString& label, int StockDocument::*member,
                          const QList<std::pair<QString, int>>& items);
    // The header warehouse (ckid) from the warehouses the operator may use.
    QComboBox* bindWarehouse(const QString& label);
    // The business unit (DWID): its name; Enter (or "...") opens the unit picker, which is
    // skipped when the typed text names exactly one unit.
    QLineEdit* bindUnit(const QString& label);
    void setColumns(const QList<LineColumn>& columns);
    // The rows of a look-up list as (text, key): key in the first column, text in `textField`
    // (the second column when empty). A database error is shown and gives an empty list.
    static QList<std::pair<QString, int>> choices(const ListQuery& q, const QString& textField = {});
    // A further button in the button row (before the stretch).
    void addToolButton(QPushButton* button);
    // The maker (制单员, zdr) under the lines: shown, never typed into.
    void bindMaker(const QString& label);
    // Call at the end of the window's constructor: the empty new document.
    void finishSetup();

    // --- what a window may change ---
    // Fills a line with the goods chosen for it (number, name, model, size, unit, price).
    virtual void takeGoods(LineRow& row, const TJC_WPINFO& goods);
    // The price a line proposes for goods: the goods cost at the document date in the line's
    // warehouse.
    virtual Decimal goodsPrice(const LineRow& row, const TJC_WPINFO& goods);
    // A line appended at the end of the grid.
    virtual void newLine(LineRow& row);
    // Values of a new document besides number, date and maker.
    virtual void newDocumentDefaults(StockDocument& doc);
    // The warehouse a line is valued and counted in: its own, else the header's.
    int lineWarehouse(const LineRow& row) const;
    const DocumentDecl& declaration() const { return m_decl; }
    // The header values as typed now.
    StockDocument headerNow() const;

private:
    struct Binding {
        QString name;
        QWidget* widget;
        std::function<void(const StockDocument&)> show;
        std::function<void(StockDocument&)> take;
    };
    void addField(const QString& name, const QString& label, QWidget* w, std::function<void(const StockDocument&)> show,
                  std::function<void(StockDocument&)> take);
    void showDocument(const StockDocument& doc);
    void goodsTyped(int row);
    void fillLines(int row, const QList<int>& goodsKeys);
    void refreshStock(int row);
    void updateStatus();
    void appendEmptyLine();
    void moveTo(int key);
    void afterSave();
    // The save behind "保存"/"保存过账" without closing the window afterwards.
    bool store(bool post);
    // Leaving the document shown (closing, paging): asks when it holds changes; Discard when
    // there is nothing to lose.
    UnsavedChoice askBeforeLeaving();
    void markModified();
    void updateNumberHint();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void applyRights();
    void pickUnit(bool always);
    void regainActivation();
    void focusFirstField();

    DocumentDecl m_decl;
    StockDocument m_doc;
    std::vector<Binding> m_bindings;
    QFormLayout* m_header;
    QHBoxLayout* m_bottom;
    QHBoxLayout* m_tools;
    LinesGrid* m_grid;
    QLabel* m_status;
    QPushButton *m_save, *m_post, *m_deleteLine, *m_print, *m_cancelAudit, *m_close;
    QAction *m_first, *m_previous, *m_next, *m_last, *m_delete, *m_design;
    QLineEdit* m_unit = nullptr;
    QList<std::pair<QString, int>> m_warehouses;
    DocumentPrint m_printDecl;
    bool m_modalUse = false;
    bool m_viewOnly = false;
    bool m_filling = false;
    bool m_shown = false;
    bool m_modified = false;
    QString m_series;         // the series a new document's number is drawn from at its first save
    QString m_proposedNumber; // the number shown meanwhile
    QLabel* m_numberHint = nullptr;
};

// Registers the opener of a document type: the window made by `make`, loaded with the stored
// document, view only when asked, shown modally; true when it ended with OK.
void RegisterDocumentWindow(DocType type, std::function<DocumentScreen*()> make);

} // namespace qmx

#define QMX_DOC_CAT2(a, b) a##b
#define QMX_DOC_CAT(a, b) QMX_DOC_CAT2(a, b)
// Joins a document window to OpenDocument from a static initialiser in the window's source.
#define QMX_DOCUMENT_WINDOW(type, T)                                                            \
    static const bool QMX_DOC_CAT(qmx_document_window_, __LINE__) =                             \
        (::qmx::RegisterDocumentWindow(type, [] { return static_cast<::qmx::DocumentScreen*>(new T(nullptr)); }), true)
