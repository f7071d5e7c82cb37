// List screen base: the standard add / edit / delete flows around one grid.
#include "framework/listscreen.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/transaction.h"
#include <QToolBar>

namespace qmx {

// Builds the toolbar of a list window and runs adding, editing and deleting around the grid's
// current row. Toolbar buttons and grid signals end in the same virtual flows, but a grid signal
// does not pass through its QAction, so those handlers test isEnabled() themselves. Add, edit and
// delete start disabled and wake when setEditor or setDeleter supplies a function. Adding and
// editing share runEditor, which reads the list again after a save; a successful delete takes just
// the one row out of the shown list.
ListScreen::ListScreen(const QString& screenName, const QString& caption, QWidget* parent)
    : GridScreen(screenName, caption, parent) {
    m_actions[Add] = addToolAction(QStringLiteral("新增"), [this] { addRecord(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    m_actions[Edit] = addToolAction(QStringLiteral("修改"), [this] { editRecord(); }, QKeySequence(Qt::CTRL | Qt::Key_E));
    m_actions[Delete] = addToolAction(QStringLiteral("删除"), [this] { deleteRecord(); });
    m_actions[Refresh] = addToolAction(QStringLiteral("刷新"), [this] { refresh(); }, QKeySequence(Qt::Key_F5));
    m_actions[Find] = addToolAction(QStringLiteral("查找"), [this] { find(); });
    m_actions[Print] = addToolAction(QStringLiteral("打印"), [this] { printGrid(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    m_actions[Export] = addToolAction(QStringLiteral("导出"), [this] { exportGrid(); });
    m_actions[Close] = addToolAction(QStringLiteral("关闭"), [this] { reject(); });
    m_actions[Print]->setEnabled(bool(screenHooks().printGrid));
    m_actions[Export]->setEnabled(bool(screenHooks().exportGrid));
    m_actions[Add]->setEnabled(false);
    m_actions[Edit]->setEnabled(false);
    m_actions[Delete]->setEnabled(false);
    connect(grid(), &DataGrid::rowActivated, this, [this] { if (m_actions[Edit]->isEnabled()) editRecord(); });
    connect(grid(), &DataGrid::insertRequested, this, [this] { if (m_actions[Add]->isEnabled()) addRecord(); });
    connect(grid(), &DataGrid::deleteRequested, this, [this] { if (m_actions[Delete]->isEnabled()) deleteRecord(); });
}

// Leaves the buttons enabled: the flows test the flag when they run, so it may change at any time
// before a click.
void ListScreen::setModifyAllowed(bool allowed, const QString& refusal) {
    m_modifyAllowed = allowed;
    m_refusal = refusal;
}

void ListScreen::setDeleter(Deleter deleter, const QString& question, const QString& done) {
    m_deleter = std::move(deleter);
    m_question = question;
    m_deleted = done;
    m_actions[Delete]->setEnabled(bool(m_deleter));
}

void ListScreen::setEditor(EditorFactory factory) {
    m_editor = std::move(factory);
    m_actions[Add]->setEnabled(bool(m_editor));
    m_actions[Edit]->setEnabled(bool(m_editor));
}

QVariant ListScreen::currentRowKey() {
    if (grid()->currentRow() < 0) {
        if (!m_noRow.isEmpty()) prompter().message(m_noRow, QStringLiteral("提示"));
        return {};
    }
    const QVariant key = grid()->currentKey();
    // A null QVariant that carries a type still counts as valid, so it is turned into an invalid
    // one; the callers test only isValid().
    return key.isNull() ? QVariant() : key;
}

bool ListScreen::runEditor(EditorDialog* editor) {
    // Takes ownership: the editor is destroyed on every way out, and its parent then no longer
    // holds it. The factory must return a new dialog each time.
    std::unique_ptr<EditorDialog> owned(editor);
    if (execModal(editor) != QDialog::Accepted || !editor->savedKey().isValid()) return false;
    const QVariant key = editor->savedKey();
    // A failed read (negative result) or a grid without a key field only skips the move to the
    // row; the result stays true because the record is already saved.
    if (refresh() >= 0 && !grid()->keyField().isEmpty()) grid()->locateKey(key);
    return true;
}

void ListScreen::addRecord() {
    if (!m_editor) return;
    if (!m_modifyAllowed) {
        prompter().message(m_refusal, QStringLiteral("提示"));
        return;
    }
    runFlow([&] {
        runEditor(m_editor(QVariant()));
    });
}

void ListScreen::editRecord() {
    if (!m_editor) return;
    const QVariant key = currentRowKey();
    if (!key.isValid()) return;
    runFlow([&] {
        EditorDialog* editor = m_editor(key);
        if (!m_modifyAllowed) editor->setReadOnly(true);
        runEditor(editor);
    });
}

void ListScreen::deleteRecord() {
    if (!m_deleter) return;
    const QVariant key = currentRowKey();
    if (!key.isValid()) return;
    if (!m_modifyAllowed) {
        prompter().message(m_refusal, QStringLiteral("提示"));
        return;
    }
    if (!prompter().confirm(m_question, QStringLiteral("提示"))) return;
    const int row = grid()->currentRow();
    try {
        Tdm& db = currentSession().db;
        // Lives inside the try block, so when the deleter throws, commit is skipped and tx is gone
        // before a handler opens its message box.
        Transaction tx(db);
        m_deleter(db, key);
        tx.commit();
    } catch (const RowGone& e) {
        // Another workstation deleted it meanwhile: say so and show the list as it now is.
        prompter().error(e.message());
        refresh();
        return;
    } catch (const Error& e) {
        prompter().error(e.message());
        return;
    }
    grid()->queryModel()->removeShownRow(row);
    // The same index now holds the row that followed. Deleting row 4 of 5 (the last) gives min(4,
    // 3) = 3; deleting the only row gives -1, no current row.
    grid()->setCurrentRow(std::min(row, grid()->rowCount() - 1));
    prompter().message(m_deleted, QStringLiteral("提示"));
}

void ListScreen::find() {
    const QModelIndex i = grid()->currentIndex();
    // With no current cell, takes the column standing first on screen, which need not be column 0
    // once columns were moved.
    grid()->openTitleDialog(i.isValid() ? i.column() : grid()->horizontalHeader()->logicalIndex(0));
}

} // namespace qmx
