// Monthly sales per customer and the month's documents.
#include "salesreports/frm_xshzb.h"
#include "app/actions.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/prompter.h"
#include <QLineEdit>
#include <QSpinBox>

namespace qmx {

// Shows a year's sales by customer and month, and opens a second window with the documents behind
// one row. The main window passes the row's customer key, name and month to the detail window,
// which has no filter boxes and queries by those fixed values. Each window builds its own print
// data and uses it both for printing and for the template designer. From the detail list a row
// leads on to the document itself.
static const bool qmx_xshzb_window = [] {
    Actions::setWindowFactory(QStringLiteral("Tfrm_xshzb"), windowOf<Tfrm_xshzb>());
    return true;
}();

namespace {
// Printing and designing must name the same template, otherwise edits made in the designer would
// not show on the printout.
const QString kMonthTemplate = QStringLiteral("销售月报表");
const QString kDayTemplate = QStringLiteral("销售日报表");
const GridColumn kNet{.field = "ye", .caption = "余额", .width = 100, .sum = true, .format = "0.00"};
} // namespace

Tfrm_xshzb::Tfrm_xshzb(QWidget* parent)
    : TradeReportScreen(TradeSide::Sales, QStringLiteral("frm_xshzb"), QStringLiteral("销售汇总表"), parent) {
    m_unitNo = addTextFilter(QStringLiteral("单位编号："));
    addUnitFilter(QStringLiteral("单位名称："));
    m_year = new QSpinBox;
    m_year->setRange(1900, 9999);
    m_year->setValue(windowServerDate().year());
    addFilter(QStringLiteral("年份："), m_year);
    setColumns({{"dw_no", "单位编号", 90},
                {"dw_mc", "单位名称", 160},
                {"yymm", "年月", 70},
                {.field = "zjje", .caption = "销售金额", .width = 100, .sum = true, .format = "0.00"},
                {.field = "jsje", .caption = "退货金额", .width = 100, .sum = true, .format = "0.00"},
                kNet,
                {.field = "skje", .caption = "现收金额", .width = 100, .sum = true, .format = "0.00"}});
    // Here the customer is matched by the texts in the two boxes, not by a chosen key, so an empty
    // box needs no picking.
    setQuery([this] { return monthlySalesQuery(currentSession(), m_year->value(), m_unitNo->text(), unitBox()->text()); });
    m_detail = addButton(QStringLiteral("月明细表"), [this] { openDetail(); });
    addButton(QStringLiteral("打印设计"), [this] { designTemplate(kMonthTemplate, printData(), Level::SalesSlips); });
    connect(grid(), &DataGrid::rowActivated, this, [this] { openDetail(); });
    resize(900, 520);
}

// The data set holds all rows shown, but the name variable comes from the current row alone, so
// the printout depends on where the cursor stands.
PrintData Tfrm_xshzb::printData() const {
    PrintData data;
    data.setDataSet(QStringLiteral("lines"), shownRows());
    data.setVariable(QStringLiteral("年份"), QString::number(m_year->value()));
    data.setVariable(QStringLiteral("单位名称"), grid()->currentValue(QStringLiteral("dw_mc")).toString());
    return data;
}

void Tfrm_xshzb::printGrid() { printTemplate(kMonthTemplate, printData()); }

// Reads the key, name and month from the current row. dwid is not a shown column, so the query has
// to deliver it.
void Tfrm_xshzb::openDetail() {
    const int row = grid()->currentRow();
    if (row < 0) {
        prompter().message(QStringLiteral("没有要看的明细表"), QStringLiteral("提示"));
        return;
    }
    Tfrm_xshzbmx w(grid()->value(row, QStringLiteral("dwid")).toInt(), grid()->value(row, QStringLiteral("dw_mc")).toString(),
                   grid()->value(row, QStringLiteral("yymm")).toInt(), this);
    // Searches before the window is shown, so it opens filled. The window lives on the stack and
    // ends with this method, so execModal must not return before it is closed.
    w.search();
    execModal(&w);
}

// m_unit here is this class's own integer customer key and hides the line edit of the same name in
// the base class.
Tfrm_xshzbmx::Tfrm_xshzbmx(int unit, const QString& unitName, int yymm, QWidget* parent)
    : TradeReportScreen(TradeSide::Sales, QStringLiteral("frm_xshzbmx"), QStringLiteral("月明细表"), parent), m_unit(unit),
      m_yymm(yymm), m_unitName(unitName) {
    setColumns({{"djbh", "单据编号", 130}, {"djrq", "登记日期", 100}, kNet,
                {.field = "skje", .caption = "现收金额", .width = 100, .sum = true, .format = "0.00"}});
    setKeyField(QStringLiteral("id"));
    // openDocument reads id and djlx from the row although neither is a column here, so the query
    // must keep returning both.
    setQuery([this] { return monthlySalesDocumentsQuery(currentSession(), m_unit, m_yymm); });
    const auto open = [this] { openDocument(grid()->currentRow()); };
    addButton(QStringLiteral("单据查看"), open);
    addButton(QStringLiteral("明细账"), open);
    addButton(QStringLiteral("打印设计"), [this] { designTemplate(kDayTemplate, printData(), Level::SalesSlips); });
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_xshzbmx::openDocument);
    resize(600, 480);
}

// With no filter boxes to read, the fixed customer and month are given as the filter texts
// instead.
QStringList Tfrm_xshzbmx::filterTexts() const {
    return {QStringLiteral("单位名称：") + m_unitName, QStringLiteral("当前月份：") + QString::number(m_yymm)};
}

// Lays the documents out two to a printed row. With three documents of 100, 50 and 30, the first
// row holds 100 and 50, the second holds 30 and three empty cells, and the total is 180.
PrintData Tfrm_xshzbmx::printData() const {
    PrintDataSet pairs;
    pairs.columns = {"djrq1", "djbh1", "zjje1", "djrq2", "djbh2", "zjje2"};
    Decimal total;
    QVariantList row;
    for (int r = 0; r < grid()->rowCount(); ++r) {
        // Each amount is rounded before it is added, so the total equals the sum of the printed
        // amounts.
        const Decimal net = Decimal::fromVariant(grid()->value(r, QStringLiteral("ye"))).rounded(4);
        total += net;
        row << grid()->value(r, QStringLiteral("djrq")) << grid()->value(r, QStringLiteral("djbh")) << QVariant::fromValue(net);
        // Six cells are two documents of three values each, in the order of the column names
        // above.
        if (row.size() == 6) {
            pairs.addRow(row);
            row.clear();
        }
    }
    // An odd number of documents leaves three cells over; they are padded so that the row matches
    // the six columns.
    if (!row.isEmpty()) {
        while (row.size() < 6) row << QVariant();
        pairs.addRow(row);
    }
    PrintData data;
    data.setDataSet(QStringLiteral("pairs"), pairs);
    data.setVariable(QStringLiteral("月份"), QString::number(m_yymm));
    data.setVariable(QStringLiteral("单位名称"), m_unitName);
    data.setVariable(QStringLiteral("总金额"), QVariant::fromValue(total));
    return data;
}

void Tfrm_xshzbmx::printGrid() { printTemplate(kDayTemplate, printData()); }

} // namespace qmx
