// Other issue window.
#include "stock/frm_qtckdgl.h"
#include "app/dblink.h"
#include "app/startup.h"
#include "platform/tdm.h"
#include "stock/jc_wpinfo.h"
#include "stock/stockdocquery.h"
#include "stock/stockwindow.h"
#include <QPushButton>

namespace qmx {

namespace {
// Sets up the other issue window and decides which warehouse each of its lines belongs to. The
// line warehouse parameter is read from the session when the columns are built, where it governs
// the warehouse column, and again whenever goods are taken. A new line first inherits a warehouse
// from the lines above it; taking goods may then replace it with the one holding stock, before the
// base class does its own part.
bool lineWarehouses() { return currentSession().params.LineWarehouseFromGoods; }
} // namespace

Tfrm_qtckdgl::Tfrm_qtckdgl(QWidget* parent)
    : StockScreen({.caption = QStringLiteral("其他出库单"), .type = DocType::OtherIssue,
                      .actionId = QStringLiteral("act_qtckd"),
                      .noLinesText = QStringLiteral("出库明细为空不能保存!!!"), .closeAfterSave = false},
                     parent) {
    setObjectName(QStringLiteral("frm_qtckdgl"));
    bindText("djbh", QStringLiteral("单据编号："), &Tdbjl::djbh);
    bindDate("DJRQ", QStringLiteral("登记日期："), &Tdbjl::DJRQ);
    bindText("bz", QStringLiteral("备    注："), &Tdbjl::bz);
    bindChoice("crlx", QStringLiteral("出入类型："), &Tdbjl::crlx, choices(reasonChoiceQuery(ReasonDirection::Issue)));
    bindChoice("bmid", QStringLiteral("领料部门："), &Tdbjl::bmid, choices(departmentListQuery(), "mc"));
    bindText("llr", QStringLiteral("领料人："), &Tdbjl::llr);
    bindWarehouse(QStringLiteral("仓库名称："));
    bindMaker(QStringLiteral("制单员："));
    // Price, amount and stock are read-only here, so of the figures only the quantity is typed.
    setColumns({{"sub_ckid", "仓库名称", 100, false, false, lineWarehouses()},
                {"sub_ph", "批号", 70},
                {"wp_no", "物品编号", 100},
                {"wp_mc", "物品名称", 150, true},
                {"wp_xh", "型号", 70, true},
                {"wp_gg", "规格", 70, true},
                {"wp_jldw", "计量单位", 60, true},
                {"sub_wpsl", "出库数量", 80, false, true},
                {"sub_wpdj", "单价", 80, true},
                {"sub_wpje", "金额", 90, true, true},
                {"sub_kcs", "库存数量", 80, true},
                {"sub_bz", "备注", 120}});
    // Issuing the components of a bill of materials comes with the production windows.
    m_template = new QPushButton(QStringLiteral("选择出库模板"));
    // Stays disabled: nothing here enables it or connects it to an action.
    m_template->setEnabled(false);
    addToolButton(m_template);
    finishSetup();
}

void Tfrm_qtckdgl::takeGoods(LineRow& row, const TJC_WPINFO& goods) {
    // The warehouse is set before the base call so that the base already sees the line's final
    // one. A result of 0 or less means no warehouse was found, and the line keeps what it had.
    if (lineWarehouses())
        if (const int holding = goods.WarehouseHoldingStock(); holding > 0) row.as<Tdbjlsub>().sub_ckid = holding;
    StockScreen::takeGoods(row, goods);
}

void Tfrm_qtckdgl::newLine(LineRow& row) {
    // A new line starts in the warehouse of the last line given goods.
    const auto& rows = lines()->rows();
    // Searched from the end, and lines without goods are passed over. With goods in warehouse 3,
    // then goods in 5, then an empty line, the new line gets 5. When no line has goods yet, the
    // row is left as it came.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (it->goods() > 0) {
            row.as<Tdbjlsub>().sub_ckid = it->as<Tdbjlsub>().sub_ckid.get();
            return;
        }
}

QMX_ACTION_WINDOW("act_qtckd", documentWindowOf<Tfrm_qtckdgl>());
QMX_DOCUMENT_WINDOW(DocType::OtherIssue, Tfrm_qtckdgl);

} // namespace qmx
