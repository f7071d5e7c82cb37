// Sales slip window.
#include "sales/frm_xsdgl.h"
#include "accounts/balances.h"
#include "app/opendocument.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "framework/tabpool.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "print/frm_priset.h"
#include "print/printsettings.h"
#include "sales/frm_xsddsel.h"
#include "sales/orderbuilder.h"
#include "sales/prices.h"
#include "sales/xs_dd.h"
#include "stock/jc_wpinfo.h"
#include "units/frm_rysel.h"
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace qmx {

namespace {

// Runs the sales slip window. The constructor declares header fields, line columns, price rules
// and buttons on StockScreen, and the overrides step in when a customer or goods is chosen.
// Choosing a customer drops the cached unit record, so contacts, freight and the tax flag are read
// afresh. Lines are typed or come from picked order lines, which also bring values into the
// header. The balance on screen and those on the printed slip come from one calculation, and
// static initialisers register the window for opening stored slips.
const QString kSlip = QStringLiteral("销售单");

// The three formats: the narrow slip with two goods to a row, A4, the 241×140 form.
QList<PrintEntry> slipPrints(const std::function<void(PrintData&)>& extra) {
    // Format names and templates are paired by position, so both lists must keep the same order.
    // With fewer names than templates, value(i) yields an empty name instead of failing.
    const QStringList formats = PrintFormatNames();
    const QStringList templates{kSlip, QStringLiteral("销售单1"), QStringLiteral("销售单2")};
    QList<PrintEntry> out;
    for (int i = 0; i < templates.size(); ++i) {
        PrintEntry e{formats.value(i), SalesSlipForm(templates[i])};
        e.extra = extra;
        // Only the first template gets a settings dialog, the one whose values printDirect reads.
        if (i == 0) e.settings = [](QWidget* parent) { EditPrintSettings(PrintSettingsScreen::SalesSlip, parent); };
        out << e;
    }
    return out;
}

} // namespace

// The print lambda captures this while the base class is still being built, so it may only be
// stored at that point and must not run until construction is over. finishSetup stays last, after
// the fields, columns and buttons are declared.
Tfrm_xsdgl::Tfrm_xsdgl(QWidget* parent)
    : StockScreen({.caption = kSlip, .type = DocType::SalesSlip, .actionId = QStringLiteral("act_xsd"),
                   .level = Level::SalesSlips, .noLinesText = QStringLiteral("没有明细记录不能保存?"),
                   .closeAfterSave = false,
                   .prints = slipPrints([this](PrintData& d) { addSlipPrintData(d); }), .newAfterSaveBox = true,
                   .fieldSettings = true},
                  parent) {
    setObjectName(QStringLiteral("frm_xsdgl"));
    lines()->setPriceRules({{LineRole::Quantity, QStringLiteral("sub_wpsl")},
                            {LineRole::ListPrice, QStringLiteral("sub_zqdj")},
                            {LineRole::Discount, QStringLiteral("sub_zkl")},
                            {LineRole::Price, QStringLiteral("sub_wpdj")},
                            {LineRole::Amount, QStringLiteral("sub_wpje")},
                            {LineRole::TaxRate, QStringLiteral("sub_sl")},
                            {LineRole::PriceExTax, QStringLiteral("sub_bhsdj")}},
                           LineRules::sales());
    saveButton()->setText(QStringLiteral("保存"));
    postButton()->setText(QStringLiteral("保存并审核"));
    deleteLineButton()->setText(QStringLiteral("删除行"));
    printButton()->hide();

    bindUnit(QStringLiteral("单位名称："));
    bindDate("DJRQ", QStringLiteral("登记日期："), &Tdbjl::DJRQ);
    bindText("djbh", QStringLiteral("单据编号："), &Tdbjl::djbh);
    bindText("bz", QStringLiteral("备注："), &Tdbjl::bz);
    bindWarehouse(QStringLiteral("仓库编号："));
    QLineEdit* handler = bindText("jsr", QStringLiteral("经手人："), &Tdbjl::jsr);
    QAction* pick = addPickButton(handler);
    connect(pick, &QAction::triggered, this, &Tfrm_xsdgl::pickHandler);
    // Turns a pointer to a text member of the unit record into a reader for the header's customer.
    // The five displays below share it, and unitInfo's cache lets them share one load as well.
    const auto detail = [this](TextField TJC_DWINFO::*f) {
        return [this, f](const Tdbjl& h) { return (unitInfo(h.DWID.get()).*f).get(); };
    };
    bindDisplay("dw_khdz", QStringLiteral("送货地址："), detail(&TJC_DWINFO::dw_khdz));
    bindDisplay("dw_lxr", QStringLiteral("联系人："), detail(&TJC_DWINFO::dw_lxr));
    bindDisplay("dw_sjhm", QStringLiteral("手机号码："), detail(&TJC_DWINFO::dw_sjhm));
    bindDisplay("dw_lxdh", QStringLiteral("联系电话："), detail(&TJC_DWINFO::dw_lxdh));
    bindDisplay("dw_czhm", QStringLiteral("传真号码："), detail(&TJC_DWINFO::dw_czhm));
    bindDecimal("yf", QStringLiteral("运费："), &Tdbjl::yf);
    // The balance before this slip: what the customer owed before its ledger entry once
    // audited, his balance now while it is not.
    bindDisplay("scje", QStringLiteral("上欠余额："), [this](const Tdbjl&) { return balances().first.toPlain(); });
    bindMaker(QStringLiteral("制单员："));
    // Money at the counter and the discount panel are not offered on the slip: the customer's
    // payment is a receipt, and the discount bands are not applied at posting.

    setColumns({{"wp_no", "物品编号", 100},
                {"wp_mc", "物品名称", 150, true},
                {"wp_xh", "型号", 70, true},
                {"wp_gg", "规格", 70, true, false, false},
                {"wp_jldw", "计量单位", 60, true},
                {"sub_wpsl", "数量", 80, false, true},
                {"sub_zqdj", "零售价", 80},
                {"sub_zkl", "折扣", 60},
                {"sub_wpdj", "单价", 80},
                {"sub_wpje", "金额", 90, false, true},
                {"sub_js", "件数", 60, false, false, false},
                {"sub_ckdj", "参考单价", 80, true, false, false},
                {"sub_ddbh", "订单编号", 100, true},
                {"sub_kcs", "库存数", 80, true},
                {"sub_bz", "备注", 120}});
    // Typing a code lists the first hundred goods it finds, as on the sales order.
    grid()->setGoodsDropDown(100);
    // Goods are priced through the customer's record and discount, so the customer has to be known
    // before a line can take goods.
    requireUnitForGoods(QStringLiteral("请选择单位!!!"));

    m_pickOrders = new QPushButton(QStringLiteral("选单"));
    m_pickOrders->setObjectName(QStringLiteral("btnPickOrders"));
    // The customer's payment for this slip is a receipt; its window is not part of this program yet.
    m_receipt = new QPushButton(QStringLiteral("付款单"));
    m_receipt->setToolTip(QStringLiteral("登记客户为此单付的款（收款单）"));
    m_receipt->setEnabled(false);
    m_directPrint = new QPushButton(QStringLiteral("直接打印"));
    m_insertLine = new QPushButton(QStringLiteral("插入行"));
    addToolButton(m_pickOrders);
    addToolButton(m_receipt);
    addToolButton(m_directPrint);
    addToolButton(m_insertLine);
    addChangeControl(m_pickOrders);
    addChangeControl(m_insertLine);
    connect(m_pickOrders, &QPushButton::clicked, this, &Tfrm_xsdgl::pickOrders);
    connect(m_insertLine, &QPushButton::clicked, this, &DocumentScreen::insertLine);
    connect(m_directPrint, &QPushButton::clicked, this, &Tfrm_xsdgl::printDirect);
    // Ticked on a slip that can no longer be saved (audited): a new slip at once.
    connect(newAfterSaveBox(), &QCheckBox::toggled, this, [this](bool on) {
        // Needs a stored document whose buffer is no longer editable, so ticking the box never
        // throws away a slip still being entered.
        if (on && !isViewOnly() && isStored() && !bufferState().editable) startNew();
    });
    finishSetup();
}

// Keeps one record and reloads it when another unit is asked for or the last load found nothing. A
// unit of 0 or less is not looked up, and its record stays empty. The returned reference dies with
// the next reload, so use it at once and do not hold it across a call for another unit.
const TJC_DWINFO& Tfrm_xsdgl::unitInfo(int unit) const {
    if (!m_unitInfo || m_unitInfo->ID.get() != unit || !m_unitInfo->found()) {
        m_unitInfo = std::make_unique<TJC_DWINFO>(currentSession().db);
        try {
            if (unit > 0) m_unitInfo->Load(unit);
        } catch (const Error& e) {
            // A failed load is reported and the caller still gets a record to read from, so the
            // displays need no error path of their own.
            prompter().error(e.message());
        }
        if (!m_unitInfo->found()) m_unitInfo->ID = unit;
    }
    return *m_unitInfo;
}

// The reset forces a fresh read even when the same customer is chosen again. His standard freight
// replaces whatever freight was on the slip.
void Tfrm_xsdgl::unitChosen(int unit) {
    m_unitInfo.reset();
    const Decimal freight = unitInfo(unit).dw_yf.get();
    // Shows the unit's details and balance again, whichever way it was chosen.
    setHeaderValues([&](Tdbjl& h) { h.yf = freight; });
}

// Returns the customer's debt before and after this slip. The amounts come from the lines on
// screen, so unsaved edits count. Lines of 300.00 and 200.00 with sfje 100.00 and yhje 20.00 make
// due 380.00; a balance of 1000.00 then gives the pair 1000.00 and 1380.00. Without a customer, or
// after an error, both values are default Decimals.
std::pair<Decimal, Decimal> Tfrm_xsdgl::balances() const {
    const Tdbjl& h = header();
    const int unit = h.DWID.get();
    if (unit <= 0) return {};
    try {
        Tdm& db = currentSession().db;
        Decimal due;
        // Rows without goods are entry lines not filled in yet and add nothing.
        for (const LineRow& r : lines()->rows())
            if (r.goods() > 0) due += LinesModel::toDecimal(r.field(QStringLiteral("sub_wpje"))->value());
        due -= h.sfje.get() + h.yhje.get();
        // An audited slip is already part of the customer's current balance. Adding due to that
        // would count it twice, so for such a slip the balance before its own entry is taken.
        const bool posted = h.ID.get() > 0 && h.sh.get() == 1;
        const Decimal before = posted ? BalanceBeforeDocument(db, unit, h.ID.get()) : UnitBalance(db, unit);
        return {before, before + due};
    } catch (const Error& e) {
        prompter().error(e.message());
        return {};
    }
}

void Tfrm_xsdgl::addSlipPrintData(PrintData& data) const {
    const PrintDataSet* rows = data.dataSet(QStringLiteral("lines"));
    // Print data without a "lines" set is left as it is, since both the pairs and the variables
    // are worked out from those rows.
    if (!rows) return;
    const auto [before, after] = balances();
    data.setDataSet(QStringLiteral("pairs"), SlipPairs(*rows));
    SetSlipVariables(data, *rows, before, after, Decimal());
}

bool Tfrm_xsdgl::printDirect() {
    const PrintSettings s = ReadPrintSettings(PrintSettingsScreen::SalesSlip);
    // indexOf returns -1 when the configured name is not among the formats; max turns that into 0,
    // so the first format is printed.
    const int entry = std::max(0, int(PrintFormatNames().indexOf(s.format)));
    return PrintDocument(printDeclaration(entry), PrintOutput::printer(s.printer), this);
}

void Tfrm_xsdgl::pickHandler() {
    if (isViewOnly()) return;
    Tfrm_rysel picker(this);
    // The handler already typed becomes the picker's search text. Cancelling leaves the header
    // untouched.
    picker.setFindText(header().jsr.get());
    if (execModal(&picker) != QDialog::Accepted) return;
    const QString name = picker.chosenName();
    setHeaderValues([&](Tdbjl& h) { h.jsr = name; });
    markModified();
}

Decimal Tfrm_xsdgl::goodsPrice(const LineRow&, const TJC_WPINFO& goods) {
    return CustomerPrice(currentSession().db, headerUnit(), goods.ID.get()).price;
}

void Tfrm_xsdgl::takeGoods(LineRow& row, const TJC_WPINFO& goods) {
    // The base fills the line first; list price, discount and tax are then written over its
    // result. They come from the same CustomerPrice lookup that goodsPrice uses, which keeps them
    // in step with the price.
    StockScreen::takeGoods(row, goods);
    const Session s = currentSession();
    const CustomerPriceValue price = CustomerPrice(s.db, headerUnit(), goods.ID.get());
    Tdbjlsub& line = row.as<Tdbjlsub>();
    line.sub_zqdj = price.listPrice;
    line.sub_zkl = price.discount;
    // The rate is a percentage, and customers without the tax flag get a default Decimal instead.
    const Decimal rate = unitInfo(headerUnit()).dw_hsf.get() ? s.params.DefaultTaxRate : Decimal();
    line.sub_sl = rate;
    // Takes the tax out of a price that includes it: 113 at a rate of 13 gives 113 / 1.13 =
    // 100.0000. With a rate of 0 the price stays the same, rounded to four places.
    line.sub_bhsdj = (price.price / (Decimal(1) + rate / Decimal(100))).rounded(4);
}

void Tfrm_xsdgl::takeNamedGoods(LineRow& row, const TJC_WPINFO& goods) {
    // Must run first, because the tax rate it puts on the line is used for the price without tax
    // below.
    takeGoods(row, goods);
    Tdbjlsub& line = row.as<Tdbjlsub>();
    const Decimal price = currentSession().params.FirstSalePrice(goods.ID.get(), headerUnit(), headerDate());
    line.sub_wpdj = price;
    // The price is written straight into the record, so the values that depend on it are worked
    // out here too: 3 pieces at 12.50 make 37.50.
    line.sub_wpje = (line.sub_wpsl.get() * price).rounded(2);
    line.sub_bhsdj = PriceExTax(price, line.sub_sl.get()).rounded(4);
}

void Tfrm_xsdgl::pickOrders() {
    if (isViewOnly()) return;
    const int unit = headerUnit();
    if (unit <= 0) {
        prompter().message(QStringLiteral("请选择好单位"), QStringLiteral("提示"));
        return;
    }
    // The order lines already on the slip are passed along so that the picker does not offer them
    // a second time.
    const QList<int> chosen = PickOrderLines(this, OrderLinePick::Deliver, unit, orderLinesOnDocument());
    if (!chosen.isEmpty()) addOrderLines(chosen);
}

void Tfrm_xsdgl::addOrderLines(const QList<int>& orderLines) {
    // The class name is needed: this method hides the base's, and a plain call would recurse
    // without end. The base returns an order's id, and with 0 or less there is no order to take
    // header values from.
    const int first = StockScreen::addOrderLines(orderLines);
    if (first <= 0) return;
    // The first order's customer order number (also each line's remark), currency and freight.
    runFlow([&] {
        TXS_DD o(currentSession().db);
        o.Load(first);
        // Only rows made from the chosen order lines get the remark, so remarks on other rows
        // stay. If the choice spans several orders, each of its lines still gets the first order's
        // number.
        for (int r = 0; r < lines()->rowCount(); ++r) {
            Tdbjlsub& l = lines()->row(r).as<Tdbjlsub>();
            if (!orderLines.contains(l.sub_ddsubid.get())) continue;
            l.sub_bz = o.khddh.get();
            // The remark was set on the record directly, past the model, so the model has to be
            // told.
            lines()->rowChanged(r);
        }
        setHeaderValues([&](Tdbjl& h) {
            h.khddh = o.khddh.get();
            h.bbfh = o.bbfh.get();
            h.yf = o.yf.get();
        });
    });
}

namespace {

// A stored slip in a tab of the navigation window, titled by its customer; modal where there is
// no navigation window or a modal window (a report's drill-down) would cover the tab.
bool openSlipInTab(qint64 key, bool viewOnly) {
    // The unique_ptr destroys the window if the slip cannot be opened; otherwise ownership passes
    // on to ShowStoredInTab. View-only is set after loading and before the window is shown.
    auto w = std::make_unique<Tfrm_xsdgl>();
    if (!w->openStored(int(key))) return false;
    if (viewOnly) w->setViewOnly(true);
    return ShowStoredInTab(std::move(w), QStringLiteral("  ") + kSlip);
}

// The window lives on the stack, since execModal returns only when it is closed. The result is
// true only if it closed as accepted, so a slip that was merely looked at can give false as well.
bool viewSlipModally(qint64 key) {
    Tfrm_xsdgl w;
    if (!w.openStored(int(key))) return false;
    w.setOpenedModally(true);
    return execModal(&w) == QDialog::Accepted;
}

// The constant exists only so that its initialiser runs at program start and registers both ways
// in: the tab opener and the modal viewer.
const bool registered = [] {
    RegisterDocumentOpener(DocType::SalesSlip, openSlipInTab);
    RegisterSalesSlipViewer(viewSlipModally);
    return true;
}();

} // namespace

QMX_ACTION_WINDOW("act_xsd", documentWindowOf<Tfrm_xsdgl>());

} // namespace qmx
