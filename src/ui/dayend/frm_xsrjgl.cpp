// Day-end closing window: list of closed dates, closing and reopening through the core flows,
// and the gross-profit table whose subtotal rows are highlighted.
#include "dayend/frm_xsrjgl.h"
#include "app/actions.h"
#include "app/kortool.h"
#include "app/rights.h"
#include "app/startup.h"
#include "dayend/frm_rzdj.h"
#include "framework/datagrid.h"
#include "framework/gridsettings.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "stock/dayend.h"
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace qmx {

// Lets an operator look at the closed dates and at the gross profit of a date range, close a day
// or reopen one. The constructor wires actions and grids and, when hasDm() holds, loads both
// lists; activating a listed date copies it into both date editors and queries the profit again.
// closeDay() and reopenDay() check the right before they ask anything, then call the core function
// and read the list of dates again, leaving the profit table as it was.
QMX_ACTION_WINDOW("act_xsrjcl", windowOf<Tfrm_xsrjgl>());

namespace {

const QString kScreen = QStringLiteral("frm_xsrjgl");

// Subtotal rows: highlight background, black text.
class SubtotalDelegate : public QStyledItemDelegate {
public:
    SubtotalDelegate(const Tfrm_xsrjgl* window, QObject* parent) : QStyledItemDelegate(parent), m_window(window) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call goes first because it fills the brush and palette from the model and could
        // overwrite colours set before it.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_window->isSubtotalRow(index.row())) return;
        option->backgroundBrush = option->palette.brush(QPalette::Highlight);
        option->palette.setColor(QPalette::Text, Qt::black);
        // A selected row draws its text with this colour, so without it a selected subtotal would
        // not stay black.
        option->palette.setColor(QPalette::HighlightedText, Qt::black);
    }

private:
    // Not owned. The delegate is a child of the profit grid inside this window, so it does not
    // outlive the pointer.
    const Tfrm_xsrjgl* m_window;
};

QDate serverDate() { return windowServerDate(); }

} // namespace

Tfrm_xsrjgl::Tfrm_xsrjgl(QWidget* parent) : QDialog(parent) {
    setObjectName(kScreen);
    setWindowTitle(QStringLiteral("日结报表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_close = bar->addAction(QStringLiteral("日结"));
    m_reopen = bar->addAction(QStringLiteral("反日结"));
    m_quit = bar->addAction(QStringLiteral("返回"));
    connect(m_close, &QAction::triggered, this, [this] { closeDay(); });
    connect(m_reopen, &QAction::triggered, this, [this] { reopenDay(); });
    connect(m_quit, &QAction::triggered, this, &QDialog::reject);

    m_days = new DataGrid;
    m_days->setObjectName(QStringLiteral("DBGridEh1"));
    // The key keeps the current row across reloads, lets closeDay() find the new row and is what
    // reopenDay() passes on, though no column shows it.
    m_days->setKeyField(QStringLiteral("ID"));
    m_days->setColumns({{"djrq", "登记日期", 120}, {"djzt", "状态", 80}});
    m_days->setQuery(DayEndListQuery());
    connect(m_days, &DataGrid::rowActivated, this, &Tfrm_xsrjgl::showDay);

    // The gross-profit table opens on the current month; a listed date narrows it to that day.
    const QDate today = serverDate();
    m_from = new QDateEdit(QDate(today.year(), today.month(), 1));
    // In a February of 29 days the range runs from the 1st to the 29th, both included in the
    // editors.
    m_to = new QDateEdit(QDate(today.year(), today.month(), today.daysInMonth()));
    for (QDateEdit* e : {m_from, m_to}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* search = new QPushButton(QStringLiteral("查找"));
    connect(search, &QPushButton::clicked, this, &Tfrm_xsrjgl::searchProfit);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("日期：")));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("到")));
    filters->addWidget(m_to);
    filters->addWidget(search);
    filters->addStretch();

    m_profit = new DataGrid;
    m_profit->setObjectName(QStringLiteral("DBGridEh2"));
    auto money = [](const char* field, const char* caption) {
        return GridColumn{.field = field, .caption = caption, .width = 90, .format = QStringLiteral("0.00")};
    };
    m_profit->setColumns({{"wp_no", "物品编号", 100}, {"wp_sjmc", "类别名称", 110}, {"wp_mc", "物品名称", 140},
                          {"wp_jldw", "计量单位", 70}, money("je", "销售额"), money("se", "税额"),
                          money("cbj", "成本价"), money("ml", "毛利")});
    m_profit->setItemDelegate(new SubtotalDelegate(this, m_profit));
    // Given as a function, the query is built at each reload from the dates the editors hold at
    // that moment; a ready query would stay on the opening month.
    m_profit->setQuery([this] { return GrossProfitQuery(m_from->date(), m_to->date()); });
    if (hasDm()) {
        // Must follow setColumns(), which would put widths, order and visibility back to the list
        // above.
        runFlow([&] {
            ApplyFieldSettings(kScreen, currentOperatorName(), m_profit);
        });
    }

    auto* first = new QWidget;
    auto* firstLayout = new QVBoxLayout(first);
    firstLayout->setContentsMargins(2, 2, 2, 2);
    firstLayout->addLayout(filters);
    firstLayout->addWidget(m_profit, 1);
    m_tabs = new QTabWidget;
    m_tabs->addTab(first, QStringLiteral("销售毛利表(一)"));
    m_tabs->addTab(new DataGrid, QStringLiteral("销售毛利表(二)"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(m_days, 1);
    layout->addWidget(m_tabs, 2);
    resize(820, 600);

    // Loading comes last because the profit query reads both editors and the delegate asks
    // isSubtotalRow(), which needs m_profit.
    if (hasDm()) {
        refreshDays();
        searchProfit();
    }
}

// Reads the grid's rows again; a database error is shown, not raised.
static void reloadShowingErrors(DataGrid* grid) {
    runFlow([&] {
        grid->reload();
    });
}

void Tfrm_xsrjgl::refreshDays() { reloadShowingErrors(m_days); }

void Tfrm_xsrjgl::searchProfit() { reloadShowingErrors(m_profit); }

// Reached by double click or Enter in the list. A row out of range or without a valid date changes
// nothing. Both editors are set before the search, so the query sees a range of exactly one day.
void Tfrm_xsrjgl::showDay(int row) {
    if (row < 0 || row >= m_days->rowCount()) return;
    const QDate day = m_days->value(row, QStringLiteral("djrq")).toDate();
    if (!day.isValid()) return;
    m_from->setDate(day);
    m_to->setDate(day);
    searchProfit();
}

QString Tfrm_xsrjgl::reopenQuestion(const QDate& day) {
    return QStringLiteral("确定反日结 %1 吗？").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

// Reads xh from the row although the grid has no such column: 1 marks a subtotal, while null
// converts to 0 and counts as an ordinary row. The range check lets the delegate ask for any
// index.
bool Tfrm_xsrjgl::isSubtotalRow(int row) const {
    return row >= 0 && row < m_profit->rowCount() && m_profit->value(row, QStringLiteral("xh")).toInt() == 1;
}

bool Tfrm_xsrjgl::closeDay() {
    if (!CheckRight(currentSession(), RightCheck::modify(Level::DayEnd))) return false;
    Tfrm_rzdj ask(this);
    if (execModal(&ask) != QDialog::Accepted) return false;
    try {
        const int id = CloseDay(currentSession(), ask.date());
        prompter().message(dayend_text::closed, QStringLiteral("提示"));
        refreshDays();
        // The new row is in the model only after refreshDays(), so looking for its ID earlier
        // would find nothing.
        m_days->locateKey(id);
        return true;
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
}

bool Tfrm_xsrjgl::reopenDay() {
    const int row = m_days->currentRow();
    // Without a current row the command ends silently, before the right is checked.
    if (row < 0) return false;
    if (!CheckRight(currentSession(), RightCheck::modify(Level::DayEnd))) return false;
    // Reopening undoes the closing's re-pricing of the whole date: asked first.
    const QDate day = m_days->value(row, QStringLiteral("djrq")).toDate();
    if (!prompter().confirm(reopenQuestion(day), QStringLiteral("提示"))) return false;
    try {
        ReopenDay(currentSession(), m_days->value(row, QStringLiteral("ID")).toInt());
        prompter().message(dayend_text::reopened, QStringLiteral("提示"));
    } catch (const Error& e) {
        prompter().error(e.message());
        // A failed reopening also reads the list again, so it shows the state the database has
        // now; a failed closing leaves the list alone.
        refreshDays();
        return false;
    }
    refreshDays();
    return true;
}

// Closing by 返回, by Esc or by the title bar arrives here through reject(). The flag is set before
// the save, so a second call does not store the settings again, even when the first attempt
// failed.
void Tfrm_xsrjgl::done(int result) {
    if (!m_closed && hasDm()) {
        m_closed = true;
        runFlow([&] {
            SaveFieldSettings(kScreen, m_profit);
        });
    }
    QDialog::done(result);
}

} // namespace qmx
