// Picker base: find-as-you-type, tick column, keyboard choice.
#include "framework/pickerdialog.h"
#include "platform/prompter.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace qmx {

// Finds rows for a typed text and turns the ticked or current ones into a list of keys. Typing
// restarts a one-shot timer whose timeout runs search(); search() and showRows() both end in
// runQuery(), which loads the grid, clears the ticks and reports the row count. Ticks are values
// in the grid's query model, so a new read drops them. The button, Enter and a double click meet
// in choose(), which stores the keys and accepts. The search must be set before the first showing,
// or that showing reads nothing.
PickerDialog::PickerDialog(const QString& name, const QString& caption, QWidget* parent)
    : GridScreen(name, caption, parent) {
    toolBar()->hide();
    m_find = new QLineEdit;
    m_find->setObjectName(QStringLiteral("edFind"));
    m_find->setClearButtonEnabled(true);
    m_findBar = new QHBoxLayout;
    m_findBar->addWidget(m_find, 1);
    topArea()->addLayout(m_findBar);

    m_choose = new QPushButton(QStringLiteral("选中"));
    m_choose->setObjectName(QStringLiteral("btnChoose"));
    m_cancel = new QPushButton(QStringLiteral("取消"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    // Auto-default buttons in a dialog would react to Enter, which here belongs to the find box
    // and the grid.
    for (QPushButton* b : {m_choose, m_cancel}) b->setAutoDefault(false);
    m_buttonBar = new QHBoxLayout;
    m_buttonBar->addStretch();
    m_buttonBar->addWidget(m_choose);
    m_buttonBar->addWidget(m_cancel);
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->insertLayout(box->indexOf(statusLabel()), m_buttonBar);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(150);
    connect(m_timer, &QTimer::timeout, this, [this] { search(); });
    // textEdited comes from typing, not from setText(), so setFindText() has to search by itself.
    // Each key restarts the timer: with 150 ms, keys at 0, 100 and 200 ms give one search at 350
    // ms.
    connect(m_find, &QLineEdit::textEdited, this, [this] {
        if (m_timer->interval() <= 0) search();
        else m_timer->start();
    });
    connect(m_choose, &QPushButton::clicked, this, &PickerDialog::choose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid(), &DataGrid::rowActivated, this, [this](int row) { activateRow(row); });
    connect(grid(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (tickShown() && index.isValid() && index.column() == grid()->columnOf(m_tickField)) toggleTick(index.row());
    });
    m_find->installEventFilter(this);
    grid()->installEventFilter(this);
    grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    resize(760, 480);
    m_find->setFocus();
}

void PickerDialog::setSideWidget(QWidget* side) {
    auto* box = static_cast<QVBoxLayout*>(layout());
    // The grid's place is read first, because adding the grid to the splitter takes it out of this
    // layout. The sizes 180 + 580 fill the initial width of 760, and the stretch factor gives
    // later extra width to the grid.
    const int at = box->indexOf(grid());
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(side);
    split->addWidget(grid());
    split->setStretchFactor(1, 1);
    split->setSizes({180, 580});
    box->insertWidget(at, split, 1);
}

void PickerDialog::setSearch(Search search) { m_search = std::move(search); }

void PickerDialog::setTickField(const QString& field) {
    m_tickField = field;
    setTickShown(m_tickShown);
}

void PickerDialog::setTickShown(bool shown) {
    m_tickShown = shown;
    const int c = m_tickField.isEmpty() ? -1 : grid()->columnOf(m_tickField);
    if (c >= 0) grid()->setColumnHidden(c, !tickShown());
    // Ticks are wiped on hiding, so that none the user can't see comes back when the column is
    // shown again.
    if (!tickShown()) resetTicks();
    // The current cell leaves a column just hidden, or the arrows would not move from it.
    if (grid()->currentRow() >= 0) grid()->setCurrentRow(grid()->currentRow());
}

void PickerDialog::setSearchDelay(int ms) { m_timer->setInterval(std::max(0, ms)); }

void PickerDialog::setFindText(const QString& text) {
    m_find->setText(text);
    search();
}

int PickerDialog::search() {
    // A direct call makes the waiting search needless; left running, the timer would read the same
    // rows twice.
    m_timer->stop();
    if (!m_search) return -1;
    return runQuery(m_search(m_find->text()));
}

int PickerDialog::showRows(const ListQuery& query) {
    // A search still waiting from typing would otherwise replace these rows a moment later.
    m_timer->stop();
    return runQuery(query);
}

bool PickerDialog::searchPending() const { return m_timer->isActive(); }

int PickerDialog::runQuery(const ListQuery& query) {
    grid()->setQuery(query);
    const int rows = refresh();
    resetTicks();
    if (rows > 0 && grid()->currentRow() < 0) grid()->setCurrentRow(0);
    emit searched(rows);
    return rows;
}

void PickerDialog::resetTicks() {
    if (!m_tickField.isEmpty() && grid()->isOpen()) grid()->queryModel()->setFieldValues(m_tickField, 0);
}

bool PickerDialog::isTicked(int row) const {
    return !m_tickField.isEmpty() && grid()->value(row, m_tickField).toInt() != 0;
}

void PickerDialog::setTicked(int row, bool ticked) {
    if (tickShown()) grid()->queryModel()->setValue(row, m_tickField, ticked ? 1 : 0);
}

void PickerDialog::toggleTick(int row) { setTicked(row, !isTicked(row)); }

QList<int> PickerDialog::tickedRows() const {
    QList<int> rows;
    if (!tickShown()) return rows;
    for (int r = 0; r < grid()->rowCount(); ++r)
        if (isTicked(r)) rows << r;
    return rows;
}

// Ticks win over the current row: with rows 1 and 3 ticked and row 4 current the result is 1, 3;
// with no ticks it is 4.
QList<int> PickerDialog::rowsToChoose() const {
    if (grid()->rowCount() == 0) return {};
    QList<int> rows = tickedRows();
    if (rows.isEmpty() && grid()->currentRow() >= 0) rows << grid()->currentRow();
    return rows;
}

void PickerDialog::choose() {
    const QList<int> rows = rowsToChoose();
    if (rows.isEmpty()) return;
    if (m_check) {
        const QString refusal = m_check(rows);
        if (!refusal.isEmpty()) {
            prompter().message(refusal, QStringLiteral("提示"));
            return;
        }
    }
    // Reached after the check has agreed, so a refusal leaves the window open and the earlier keys
    // untouched. Row numbers become keys here, before the window closes.
    m_chosen.clear();
    for (int r : rows) m_chosen << grid()->value(r, grid()->keyField());
    accept();
}

QList<int> PickerDialog::chosenIds() const {
    QList<int> ids;
    for (const QVariant& k : m_chosen) ids << k.toInt();
    return ids;
}

void PickerDialog::activateRow(int row) {
    if (row < 0) return;
    // Sets the tick instead of toggling it, so activating a row that is already ticked keeps it in
    // the choice.
    if (tickShown()) setTicked(row, true);
    choose();
}

void PickerDialog::showEvent(QShowEvent* event) {
    // Rows already loaded by setFindText() or showRows() before the showing are kept.
    if (!grid()->isOpen() && m_search) search();
    GridScreen::showEvent(event);
}

void PickerDialog::focusGrid() {
    if (grid()->rowCount() == 0) return;
    grid()->setFocus();
    if (grid()->currentRow() < 0) grid()->setCurrentRow(0);
}

bool PickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return GridScreen::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_find) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Runs the waiting search first, so the row the user lands on belongs to the text now
            // in the box. An empty result leaves the focus there.
            if (searchPending()) search();
            focusGrid();
            return true;
        case Qt::Key_Down:
            if (searchPending()) search();
            focusGrid();
            return true;
        default:
            break;
        }
    } else if (watched == grid()) {
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            if (tickShown() && grid()->currentRow() >= 0) toggleTick(grid()->currentRow());
            return true;
        }
        // Typing a character in the grid goes on with the find text.
        const QString text = key->text();
        // Shift and the keypad still count as typing; Ctrl or Alt combinations go on to the base
        // class.
        const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
        if (plain && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()) {
            m_find->setFocus();
            // Clears any selection and puts the cursor last, so "c" typed after "ab" gives "abc".
            // The event sent on passes this filter again as the find box's own key, and the edit
            // it causes starts the search timer.
            m_find->end(false);
            QApplication::sendEvent(m_find, event);
            return true;
        }
    }
    return GridScreen::eventFilter(watched, event);
}

} // namespace qmx
