// Purchase summary and its supplier lines.
#include "purchasereports/frm_cgpb1.h"
#include "app/actions.h"
#include <QDateEdit>
#include <QLineEdit>

namespace qmx {

// Sets up the purchase summary per supplier and the line list it opens for one supplier. The
// summary gets its detail window through detailOf, and only the summary is registered by class
// name. The line list adds print and design buttons that both work on the template named by
// kTemplate and on the data from printData.
static const bool qmx_cgpb1_window = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_cgpb1"), windowOf<Tfrm_cgpb1>());
    return true;
}();

namespace {
const QString kTemplate = QStringLiteral("采购明细");
}

// Static because the constructor calls it for the base class argument, before this object's own
// members exist.
TradeLinesScreen::Setup Tfrm_cgpbmx1::setup() {
    return {TradeSide::Purchase, TradeLinesOf::Unit, QStringLiteral("frm_cgpbmx1"), QStringLiteral("采购明细表"),
            QStringLiteral("含末审单据否"), QStringLiteral("入库单"), QStringLiteral("退货单"), QStringLiteral("明细账")};
}

Tfrm_cgpbmx1::Tfrm_cgpbmx1(int unit, const QString& unitName, const QDate& from, const QDate& to, bool drafts,
                           QWidget* parent)
    : TradeLinesScreen(setup(), unit, unitName, from, to, drafts, parent) {
    // printData runs at each click, so the output follows the rows and period then on screen.
    m_print = addButton(QStringLiteral("打印(采购明细.rmf)"), [this] { printTemplate(kTemplate, printData()); });
    m_design = addButton(QStringLiteral("打印设计(采购明细.rmf)"),
                         [this] { designTemplate(kTemplate, printData(), Level::PurchaseReceipts); });
}

// The names "lines", "单位名称" and "日期" are how a template reaches these values, so renaming one here
// means changing the template too.
PrintData Tfrm_cgpbmx1::printData() const {
    PrintData data;
    data.setDataSet(QStringLiteral("lines"), shownRows());
    data.setVariable(QStringLiteral("单位名称"), unitBox()->text().trimmed());
    data.setVariable(QStringLiteral("日期"), fromBox()->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至") +
                                                 toBox()->date().toString(QStringLiteral("yyyy-MM-dd")));
    return data;
}

Tfrm_cgpb1::Tfrm_cgpb1(QWidget* parent)
    : TradeByUnitScreen(TradeSide::Purchase, QStringLiteral("frm_cgpb1"), QStringLiteral("采购汇总表"),
                        {{"wp_mc", "商品名称", 160},
                         {"wp_xh", "型号", 120},
                         {"wp_jldw", "计量单位", 60},
                         {.field = "sub_wpsl", .caption = "数量", .width = 90, .sum = true, .format = "0.00"},
                         {.field = "sub_wpje", .caption = "金额", .width = 100, .sum = true, .format = "0.00"}},
                        detailOf<Tfrm_cgpbmx1>(),
                        QStringLiteral("含末审单据否"), parent) {}

} // namespace qmx
