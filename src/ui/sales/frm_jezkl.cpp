// Band and prepayment windows: records edited in place, written row by row.
#include "sales/frm_jezkl.h"
#include "app/actions.h"
#include "app/startup.h"
#include "framework/gridscreen.h"
#include "framework/screenhooks.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/saverecord.h"
#include "sales/jc_jezkl.h"
#include "sales/jc_ycxx.h"
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolBar>
#include <QVBoxLayout>

namespace qmx {

// Edits records directly in a grid and saves them one row at a time. An edit marks the record in
// m_dirty; moving to another row, adding a row or closing the window then passes through writeRow,
// and a refused save holds the user on that row. m_moving silences the row-change handler while
// the code itself moves the cursor or replaces rows. The windows further down supply columns, a
// query and a record factory, which must be set before the first show loads the rows.
RecordRowsScreen::RecordRowsScreen(const QString& screenName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(screenName);
    setWindowTitle(caption);
    m_grid = new LinesGrid;
    buildScreenFrame(this, &m_toolBar, &m_top, m_grid);
    connect(m_grid, &LinesGrid::appendLine, this, &RecordRowsScreen::appendRow);
    m_grid->installEventFilter(this);
    // Changes are remembered by record pointer, not row number, so the marks stay right when a
    // deletion shifts the rows below.
    connect(m_grid->linesModel(), &LinesModel::edited, this, [this](int row, const QString&) {
        m_dirty.insert(m_grid->linesModel()->rows().value(row).record.get());
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                rowLeft(previous.isValid() ? previous.row() : -1, current.isValid() ? current.row() : -1);
            });
    resize(520, 400);
}

bool RecordRowsScreen::eventFilter(QObject* watched, QEvent* event) {
    // Insert, and Down on the last row, start a new row (keys typed into a cell go to its
    // editor, not here).
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // If currentLine is -1 for want of a row, Down also works on an empty grid: the row count
        // 0 minus 1 is -1 as well, so the first row is started.
        if (key == Qt::Key_Insert || (key == Qt::Key_Down && m_grid->currentLine() == m_grid->linesModel()->rowCount() - 1)) {
            appendRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The new rows are collected in a local list first, so an error while reading leaves the grid and
// its change marks as they were.
bool RecordRowsScreen::refresh() {
    return runFlow([this] {
        Tdm& db = currentSession().db;
        const ListQuery lq = m_query();
        QSqlQuery q = db.query(lq.sql, lq.params);
        QList<LineRow> rows;
        while (q.next()) {
            LineRow row{m_make(db), {}};
            row.record->LoadRow(q);
            const QSqlRecord fields = q.record();
            // Query columns that the record has no field for are kept in shown, next to the
            // record; they are for display and not part of what is saved.
            for (int i = 0; i < fields.count(); ++i)
                if (!row.record->field(fields.fieldName(i))) row.shown.insert(fields.fieldName(i), q.value(i));
            rows << row;
        }
        // The marks must go together with the old records: a new record could get the address of a
        // freed one and would then wrongly count as changed.
        m_dirty.clear();
        // Replacing the rows can move the current row, and rowLeft must not take that for the user
        // leaving a row.
        m_moving = true;
        m_grid->linesModel()->setRows(rows);
        m_moving = false;
        m_loaded = true;
    });
}

// A row number out of range yields a default row with a null record, which is not among the marks,
// so it counts as unchanged.
bool RecordRowsScreen::isDirty(int row) const {
    return m_dirty.contains(m_grid->linesModel()->rows().value(row).record.get());
}

// Saves only a marked row, through the window's own write function if one is set. The shared
// pointer keeps the record alive throughout the save.
bool RecordRowsScreen::writeRow(int row) {
    if (!isDirty(row)) return true;
    const std::shared_ptr<Tbase> rec = m_grid->linesModel()->rows().value(row).record;
    const bool ok = runFlow([&] {
        Tdm& db = currentSession().db;
        Transaction tx(db);
        if (m_write) m_write(db, *rec);
        else saveRecord(db, *rec);
        tx.commit();
        rec->Load(rec->key()); // a new row becomes the stored one, with what the save derived
    });
    if (!ok) return false;
    // The mark is removed only after success, so a refused row is tried again the next time it is
    // left.
    m_dirty.remove(rec.get());
    m_grid->linesModel()->rowChanged(row);
    return true;
}

// The tests run from left to right and writeRow comes last, so a save is attempted only for a real
// move away from an existing row. A successful save ends the method here too.
void RecordRowsScreen::rowLeft(int previous, int current) {
    if (m_moving || previous < 0 || previous == current || writeRow(previous)) return;
    // The refused row stays current to be corrected.
    m_moving = true;
    // Going back changes the current row again; without m_moving around it, this handler would run
    // a second time for the same refused move.
    m_grid->setCurrentIndex(m_grid->linesModel()->index(previous, m_grid->currentIndex().column()));
    m_moving = false;
}

void RecordRowsScreen::appendRow() {
    if (!m_canAdd) return;
    LinesModel* model = m_grid->linesModel();
    const int at = m_grid->currentLine();
    // The current row is saved before a new one is started; if that is refused, nothing is added
    // and the cursor stays.
    if (at >= 0 && !writeRow(at)) return;
    // A new row nothing was typed into yet is written by nobody; it is the one to type into.
    const int last = model->rowCount() - 1;
    // Pressing Insert twice gives one new row: the second time the last record is still New and
    // unmarked, so only the cursor goes to it.
    if (last < 0 || model->rows().value(last).record->state() != Tbase::New || isDirty(last)) {
        LineRow row{m_make(currentSession().db), {}};
        row.record->CreateNew();
        model->appendRow(row);
    }
    m_grid->goTo(model->rowCount() - 1, model->columns().value(0).field);
}

void RecordRowsScreen::deleteRow() {
    m_grid->commitPending();
    const int row = m_grid->currentLine();
    if (row < 0) return;
    if (!prompter().confirm(QStringLiteral("删除当前记录吗"), QStringLiteral("提示"))) return;
    const std::shared_ptr<Tbase> rec = m_grid->linesModel()->rows().value(row).record;
    // Only a Loaded record goes to the database. A new one skips the deletion and is just removed
    // from the grid below.
    if (rec->state() == Tbase::Loaded && !runFlow([&] {
            Tdm& db = currentSession().db;
            // When no stored record was deleted, this raises an error, so the flow fails and the
            // row stays in the grid.
            if (!deleteStoredRecord(db, *rec, int(rec->key()))) Tbase::Fail(rowGoneText());
        }))
        return;
    // Removing the line shifts the current row; rowLeft would otherwise try to write by a row
    // number that may now belong to another record.
    m_moving = true;
    m_dirty.remove(rec.get());
    m_grid->linesModel()->removeLine(row);
    m_moving = false;
    prompter().message(QStringLiteral("删除成功"), QStringLiteral("提示"));
}

// QDialog sends accept, reject and the window's close button through done, so this one override
// catches each way of closing. Returning early keeps the window open.
void RecordRowsScreen::done(int result) {
    m_grid->commitPending();
    const int row = m_grid->currentLine();
    if (row >= 0 && !writeRow(row)) return;
    QDialog::done(result);
}

void RecordRowsScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loading waits for the first show because the derived constructors set the query and record
    // factory after the base constructor has run. A failed load leaves m_loaded false, so the next
    // show tries again.
    if (!m_loaded) refresh();
}

Tfrm_jezkl::Tfrm_jezkl(QWidget* parent)
    : RecordRowsScreen(QStringLiteral("frm_jezkl"), QStringLiteral("销售金额折扣率管理"), parent) {
    setColumns({{"ksje", "下限金额", 110}, {"jsje", "上限金额", 110}, {"zkl", "折扣率", 80}});
    setQuery(amountBandsQuery);
    setRecord([](Tdm& db) { return std::make_shared<TJC_JEZKL>(db); });
    // The lower limit is outside the band and the upper one inside: for 1000 to 5000, an amount of
    // 1000 does not belong and 5000 does.
    topArea()->addWidget(new QLabel(QStringLiteral("区间范围：>下限金额 <=上限金额")));
    toolBar()->addAction(QStringLiteral("删除"), this, &RecordRowsScreen::deleteRow);
    toolBar()->addAction(QStringLiteral("关闭"), this, &QDialog::reject);
}

Tfrm_yczkl::Tfrm_yczkl(QWidget* parent)
    : RecordRowsScreen(QStringLiteral("frm_yczkl"), QStringLiteral("预存折扣率"), parent) {
    setColumns({{"yck1", "预存下限", 110}, {"yck2", "预存上限", 110}, {"zkl", "折扣率", 80}});
    setQuery(prepaymentBandsQuery);
    setRecord([](Tdm& db) { return std::make_shared<TJC_YCZKL>(db); });
    toolBar()->addAction(QStringLiteral("删除"), this, &RecordRowsScreen::deleteRow);
    toolBar()->addAction(QStringLiteral("关闭"), this, &QDialog::reject);
}

Tfrm_yckinfo::Tfrm_yckinfo(QWidget* parent)
    : RecordRowsScreen(QStringLiteral("frm_yckinfo"), QStringLiteral("预存款管理"), parent) {
    setColumns({{"dw_no", "单位编号", 90, true}, {"dw_mc", "单位名称", 160, true}, {"djrq", "登记日期", 90, true},
                {"ycje", "预存款", 90, true}, {"zt", "状态", 80, false, false, true, {}, {{QStringLiteral("启用"), 1}, {QStringLiteral("停用"), 0}}}});
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("单位名称：")));
    m_find = new QLineEdit;
    m_find->setObjectName(QStringLiteral("edt_find"));
    find->addWidget(m_find, 1);
    auto* search = new QPushButton(QStringLiteral("查找"));
    find->addWidget(search);
    topArea()->addLayout(find);
    connect(search, &QPushButton::clicked, this, &RecordRowsScreen::refresh);
    connect(m_find, &QLineEdit::returnPressed, this, &RecordRowsScreen::refresh);
    // The search box is read at each refresh, so the button and Enter need only call refresh.
    setQuery([this] { return prepaymentListQuery(currentSession(), m_find->text().trimmed()); });
    setRecord([](Tdm& db) { return std::make_shared<TJC_YCXX>(db); });
    // Insert and Down still reach appendRow, which returns at once when adding is off.
    setAddAllowed(false);
    // Only the state changes here; the rest of the row stays as stored.
    setWriteFunction([](Tdm& db, Tbase& r) {
        // The cast holds because the record factory above creates nothing but TJC_YCXX; the two
        // must change together.
        auto& p = static_cast<TJC_YCXX&>(r);
        SetPrepaymentState(db, p.autoid.get(), p.zt.get());
    });
    // Closing by reject also runs done, so a state just changed is written first.
    toolBar()->addAction(QStringLiteral("关闭"), this, &QDialog::reject);
}

QMX_ACTION_WINDOW("act_jezkl", windowOf<Tfrm_jezkl>());
QMX_ACTION_WINDOW("act_yczkl", windowOf<Tfrm_yczkl>());
QMX_ACTION_WINDOW("act_yckgl", windowOf<Tfrm_yckinfo>());

} // namespace qmx
