// Business history window.
#include "app/frm_jylc.h"
#include "app/actions.h"
#include "app/kortool.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace qmx {

// Lists the audited documents of a period, to be viewed or to have their audit cancelled. The
// filter boxes and the tick entry of the pop-up menu are read inside the query function, which
// packs them into a HistoryFilter each time it runs. Reading goes through refresh(), which ends on
// the last row, and the row commands act on the current row.
QMX_ACTION_WINDOW("act_jylc", windowOf<Tfrm_jylc>());

Tfrm_jylc::Tfrm_jylc(QWidget* parent) : OverviewScreen(QStringLiteral("frm_jylc"), QStringLiteral("经营历程"), parent) {
    const QDate today = windowServerDate();
    m_from = addDateFilter(QStringLiteral("日期："), MonthStartOf(today));
    m_to = addDateFilter(QStringLiteral("到"), today);
    QStringList types;
    // The box holds the texts alone; the query gets the code back by position in
    // HistoryTypeChoices(), so that list must keep its order while the window is open.
    for (const auto& [code, text] : HistoryTypeChoices()) types << text;
    m_type = addChoiceFilter(QStringLiteral("单据类型："), types);
    m_unit = addTextFilter(QStringLiteral("单位名称："));
    m_received = addCheckFilter(QStringLiteral("包括收货"));
    addCommand(QStringLiteral("查看.&E"), [this] { view(); });
    addCommand(QStringLiteral("反审"), [this] { cancelAudit(); });
    setOverviewColumns(true);

    m_tickedOnly = new QAction(QStringLiteral("只显示打勾"), grid());
    m_tickedOnly->setCheckable(true);
    connect(m_tickedOnly, &QAction::toggled, this, [this] { refresh(); });
    m_copyUnit = new QAction(QStringLiteral("复制到查询栏"), grid());
    connect(m_copyUnit, &QAction::triggered, this, [this] {
        if (grid()->currentRow() >= 0) m_unit->setText(grid()->currentValue(QStringLiteral("dw_mc")).toString());
    });
    // Puts both entries before the grid's first action. Without one, value(0) is null and they are
    // appended.
    grid()->insertActions(grid()->actions().value(0), {m_tickedOnly, m_copyUnit});

    setQuery([this] {
        HistoryFilter f;
        f.from = m_from->date();
        f.to = m_to->date();
        f.type = HistoryTypeChoices().value(m_type->currentIndex()).first;
        f.unitName = m_unit->text();
        f.includeReceived = m_received->isChecked();
        f.tickedOnly = m_tickedOnly->isChecked();
        return HistoryQuery(currentSession(), f);
    });
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(grid(), &DataGrid::rowActivated, this, [this] { view(); });
    // Needs the query and the widgets it reads, so it comes last.
    refresh();
}

int Tfrm_jylc::refresh() {
    const int rows = OverviewScreen::refresh();
    // With 12 rows the current row becomes 11; an empty list is left without a move.
    if (rows > 0) grid()->setCurrentRow(rows - 1);
    return rows;
}

void Tfrm_jylc::view() {
    // The cursor ends on the last row afterwards, not on the document just viewed.
    if (openCurrent(QStringLiteral("查看"))) refresh();
}

void Tfrm_jylc::cancelAudit() {
    runOnCurrent(ListedAction::CancelAudit, QStringLiteral("反审当前单据吗?"), QStringLiteral("处理成功"));
}

} // namespace qmx
