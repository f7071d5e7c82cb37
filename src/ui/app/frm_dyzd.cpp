// Custom field definitions window.
#include "app/frm_dyzd.h"
#include "app/actions.h"
#include "app/kh_yhyinfo.h"
#include "app/operators.h"
#include "app/rights.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmx {

// Lets an operator set which fields a screen shows and under what titles. The constructor fills
// the operator and screen lists; a double click on either takes the current pair through chosen()
// to showFields(), which loads the stored rows into m_rows. From then on the grid is compared with
// m_rows row by row, and a row goes to the database when the two differ: on leaving it, on a tick,
// before another pair is loaded and on closing. A row index is used for both the grid and m_rows,
// so their length and order must stay the same.
QMX_ACTION_WINDOW("act_bdzddy", windowOf<Tfrm_dyzd>());

namespace {

const QString kRefetchQuestion = QStringLiteral("从新获取字段将删除这个业务员在此表单的字段设置，是否继续？");

QTableWidget* listTable(const QStringList& titles) {
    auto* t = new QTableWidget(0, int(titles.size()));
    t->setHorizontalHeaderLabels(titles);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

// Leaves out Qt::ItemIsEditable, so the cell can be selected but not typed in. `data` travels
// behind the text: the screen list keeps the screen's key there, and chosen() reads it back.
QTableWidgetItem* readOnlyItem(const QString& text, const QVariant& data = {}) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(Qt::UserRole, data);
    return item;
}

} // namespace

Tfrm_dyzd::Tfrm_dyzd(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("自定义字段"));
    m_operators = listTable({QStringLiteral("编号"), QStringLiteral("业务员")});
    m_screens = listTable({QStringLiteral("表单名称")});
    m_fields = listTable({QStringLiteral("字段名称"), QStringLiteral("选择否")});
    m_fields->setColumnWidth(0, 200);
    m_refetch = new QPushButton(QStringLiteral("从新获取字段"));
    m_close = new QPushButton(QStringLiteral("关闭"));
    m_refetch->setAutoDefault(false);
    m_close->setAutoDefault(false);

    const Session s = currentSession();
    runFlow([&] {
        const ListQuery q = OperatorListQuery();
        QSqlQuery rows = s.db.query(q.sql, q.params);
        while (rows.next()) {
            const int r = m_operators->rowCount();
            m_operators->insertRow(r);
            m_operators->setItem(r, 0, readOnlyItem(rows.value(QStringLiteral("kh_no")).toString()));
            m_operators->setItem(r, 1, readOnlyItem(rows.value(QStringLiteral("kh_xm")).toString()));
            // Preselects the logged-in operator, matched by autoid and not by name. With no match
            // this loop sets no current operator, and chosen() refuses while there is none.
            if (s.czy && rows.value(QStringLiteral("autoid")).toLongLong() == s.czy->key()) m_operators->setCurrentCell(r, 1);
        }
        for (const FieldScreen& f : FieldScreens(s.db)) {
            const int r = m_screens->rowCount();
            m_screens->insertRow(r);
            m_screens->setItem(r, 0, readOnlyItem(f.caption, f.screen));
        }
    });
    if (m_screens->rowCount() > 0) m_screens->setCurrentCell(0, 0);

    connect(m_operators, &QTableWidget::cellDoubleClicked, this, [this] { showFields(); });
    connect(m_screens, &QTableWidget::cellDoubleClicked, this, [this] { showFields(); });
    // `previous` is -1 when no row was current before, and equals `row` when the move stays within
    // one row. Neither counts as leaving a row.
    connect(m_fields, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (previous >= 0 && previous != row) writeRow(previous);
    });
    // A tick is a whole change: written at once, whichever row is current.
    connect(m_fields, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // A title in column 0 waits for the row change above. writeRow() takes both cells, so a
        // tick also stores a title already changed in that row.
        if (item->column() == 1) writeRow(item->row());
    });
    // The administrator's rows are the template itself: nothing to fetch again for him.
    const auto offerRefetch = [this] {
        // The index is tested first because item(-1, 0) is null and must not be read.
        const int op = m_operators->currentRow();
        m_refetch->setEnabled(op >= 0 && !IsAdminNumber(m_operators->item(op, 0)->text()));
    };
    connect(m_operators, &QTableWidget::currentCellChanged, this, offerRefetch);
    // Called by hand once: the operator was preselected before the connection above existed.
    offerRefetch();
    connect(m_refetch, &QPushButton::clicked, this, &Tfrm_dyzd::refetch);
    // reject() ends in done(), where pending edits are written; Esc takes the same way.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_operators, 2);
    lists->addWidget(m_screens, 2);
    lists->addWidget(m_fields, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_refetch);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(860, 520);
}

// The three outputs are filled before the right is checked, so they can hold values although the
// result is false. Callers must go by the result.
bool Tfrm_dyzd::chosen(QString* number, QString* name, QString* screen) {
    const int op = m_operators->currentRow();
    const int sc = m_screens->currentRow();
    if (op < 0 || sc < 0) return false;
    *number = m_operators->item(op, 0)->text();
    *name = m_operators->item(op, 1)->text();
    *screen = m_screens->item(sc, 0)->data(Qt::UserRole).toString();
    const Session s = currentSession();
    // Everyone keeps his own rows; only the administrator changes another operator's.
    if (!s.isAdmin() && (!s.czy || s.czy->kh_no.get() != *number)) {
        prompter().message(NoRightText(), QStringLiteral("提示"));
        return false;
    }
    return true;
}

void Tfrm_dyzd::showFields() {
    QString number, name, screen;
    if (!chosen(&number, &name, &screen)) return;
    // Has to run before the load, which replaces the m_rows that the edits on screen are compared
    // with.
    writeAll();
    runFlow([&] {
        // Comes before the load so that rows copied from the template are already among those
        // read.
        if (!IsAdminNumber(number)) CopyFieldTemplate(currentSession().db, name, screen);
        m_rows = LoadFieldSettings(currentSession().db, name, screen);
    });
    m_shownOperator = name;
    m_shownScreen = screen;
    const QString title = name + u' ' + m_screens->currentItem()->text();
    // For operator "A" and screen "B" the headings become "A B|字段名称" and "A B|选择", so the grid
    // itself tells whose rows it shows.
    m_fields->setHorizontalHeaderLabels({title + QStringLiteral("|字段名称"), title + QStringLiteral("|选择")});
    fillRows();
}

void Tfrm_dyzd::fillRows() {
    // Setting items would otherwise emit itemChanged and start writeRow() on rows still being
    // built. The model's own signals are not blocked, so the view still updates.
    const QSignalBlocker block(m_fields);
    m_fields->setRowCount(0);
    m_fields->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        m_fields->setItem(r, 0, new QTableWidgetItem(m_rows[r].title));
        auto* shown = new QTableWidgetItem;
        shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        shown->setCheckState(m_rows[r].visible ? Qt::Checked : Qt::Unchecked);
        m_fields->setItem(r, 1, shown);
    }
}

// Unchanged rows and indexes outside m_rows count as success. Example: a row stored as visible is
// unticked; edited.visible is false and differs from m_rows, so the row is written and m_rows
// takes the new value. A second call then finds no difference and writes nothing.
bool Tfrm_dyzd::writeRow(int row) {
    if (row < 0 || row >= m_rows.size() || !m_fields->item(row, 0)) return true;
    FieldSetting edited = m_rows[row];
    edited.title = m_fields->item(row, 0)->text();
    edited.visible = m_fields->item(row, 1)->checkState() == Qt::Checked;
    if (edited.title == m_rows[row].title && edited.visible == m_rows[row].visible) return true;
    if (!runFlow([&] { UpdateFieldSettings(currentSession().db, {edited}); })) return false;
    // Reached only after the update succeeded. After a refusal the difference stays, so a later
    // call tries the row again.
    m_rows[row] = edited;
    return true;
}

bool Tfrm_dyzd::writeAll() {
    bool ok = true;
    // writeRow() stands before `ok` on purpose: the other way round, the first failure would skip
    // the rest. If row 1 of rows 0 to 2 fails, row 2 is still tried and the result is false.
    for (int r = 0; r < m_rows.size(); ++r) ok = writeRow(r) && ok;
    return ok;
}

void Tfrm_dyzd::refetch() {
    QString number, name, screen;
    // The button is disabled for the administrator, but this slot is public, so the test is
    // repeated here.
    if (!chosen(&number, &name, &screen) || IsAdminNumber(number)) return;
    if (!prompter().confirm(kRefetchQuestion, QStringLiteral("提示"))) return;
    if (!runFlow([&] { RefetchFieldSettings(currentSession().db, name, screen); })) return;
    // The rows shown before are gone; show the fresh copy without writing them.
    m_rows.clear();
    // Removing rows can report a change of the current row. With m_rows already empty, writeRow()
    // finds the index out of range and writes nothing, so the clear must come first.
    m_fields->setRowCount(0);
    showFields();
}

void Tfrm_dyzd::done(int result) {
    // A cell still open in its editor is committed by leaving it.
    m_fields->setCurrentIndex(QModelIndex());
    writeAll();
    QDialog::done(result);
}

} // namespace qmx
