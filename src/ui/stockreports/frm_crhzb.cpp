// Other receipts and issues by unit, and per goods for one unit.
#include "stockreports/frm_crhzb.h"
#include "app/actions.h"
#include "app/kortool.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "stock/stockreports.h"
#include <QDateEdit>
#include <QLineEdit>

namespace qmx {

// Shows other receipts and issues per unit, and opens a second report with the goods of one unit.
// The summary reads its filter boxes whenever its query is built. The tool button or activating a
// row passes the row's unit and the period to the detail report, which keeps them as fixed values
// and is searched before it is shown.
QMX_ACTION_WINDOW("act_crkwphzb", windowOf<Tfrm_crhzb>());

namespace {
QDate serverToday() { return windowServerDate(); }
} // namespace

Tfrm_crhzb::Tfrm_crhzb(QWidget* parent) : ReportScreen(QStringLiteral("frm_crhzb"), QStringLiteral("出入汇总表"), parent) {
    const QDate today = serverToday();
    m_unit = addTextFilter(QStringLiteral("单位名称："));
    m_from = addDateFilter(QStringLiteral("开始日期："), MonthStartOf(today));
    m_to = addDateFilter(QStringLiteral("至"), today);
    action(Export)->setText(QStringLiteral("导出EXCEL"));
    m_detail = addToolAction(QStringLiteral("明细账"), [this] { openDetail(); });
    // Qt moves an action that is already on the toolbar, so this places the detail button just
    // before Close.
    toolBar()->insertAction(action(Close), m_detail);
    setColumns({{"dw_no", "单位编号", 100},
                {"dw_mc", "单位名称", 180},
                {.field = "rk", .caption = "入库", .width = 80, .sum = true, .format = "0.00"},
                {.field = "ck", .caption = "出库", .width = 80, .sum = true, .format = "0.00"},
                {.field = "zsl", .caption = "总数量", .width = 80, .sum = true, .format = "0.00"}});
    // openDetail reads the unit's key from the row under this name, though no column shows it.
    setKeyField(QStringLiteral("dwid"));
    setQuery([this] { return otherInOutByUnitQuery(currentSession(), m_from->date(), m_to->date(), m_unit->text()); });
    connect(grid(), &DataGrid::rowActivated, this, [this] { openDetail(); });
    resize(700, 500);
}

void Tfrm_crhzb::openDetail() {
    const int row = grid()->currentRow();
    // The tool button can be pressed with no row selected, for instance on an empty result.
    if (row < 0) return;
    // The dates come from the boxes at this moment. The window lives on the stack, which works
    // because the modal call returns only after it is closed.
    Tfrm_qthzb w(grid()->value(row, QStringLiteral("dwid")).toInt(), m_from->date(), m_to->date(), this);
    w.search();
    execModal(&w);
}

// Has no filters of its own: unit and period are copied in, so a repeated search covers the same
// range even if the caller's boxes change.
Tfrm_qthzb::Tfrm_qthzb(int unit, const QDate& from, const QDate& to, QWidget* parent)
    : ReportScreen(QStringLiteral("frm_qthzb"), QStringLiteral("其他出入库明细账"), parent), m_unit(unit), m_from(from),
      m_to(to) {
    setColumns({{"wp_no", "物品编号", 100},
                {"wp_mc", "物品名称", 150},
                {"wp_xh", "型号", 80},
                {"wp_gg", "规格", 80},
                {"wp_jldw", "计量单位", 60},
                {.field = "rksl", .caption = "入库数量", .width = 80, .sum = true, .format = "0.00"},
                {.field = "cksl", .caption = "出库数量", .width = 80, .sum = true, .format = "0.00"},
                {.field = "zsl", .caption = "总数量", .width = 80, .sum = true, .format = "0.00"}});
    setKeyField(QStringLiteral("sub_wpid"));
    setQuery([this] { return otherInOutDetailQuery(currentSession(), m_unit, m_from, m_to); });
    resize(760, 480);
}

} // namespace qmx
