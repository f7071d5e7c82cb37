// Sales return window.
#include "sales/frm_xsthdgl.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/prompter.h"
#include "masterdata/jc_bb.h"
#include "masterdata/refdata.h"
#include "sales/frm_xsddsel.h"
#include "sales/prices.h"
#include "stock/jc_wpinfo.h"
#include <QPushButton>

namespace qmx {

// Runs the sales return window on top of StockScreen. The constructor declares header, refund and
// discount fields, line columns and the order picker's button. Goods taken on a line get their
// price from goodsPrice and their reference price from takeGoods. pickOrders appends delivered
// order lines through the base and then moves the order's currency into the header, replacing the
// base currency a new return starts with.
Tfrm_xsthdgl::Tfrm_xsthdgl(QWidget* parent)
    : StockScreen({.caption = QStringLiteral("销售退货单"), .type = DocType::SalesReturn,
                   .actionId = QStringLiteral("act_xsthd"), .noLinesText = QStringLiteral("没有明细记录不能保存"),
                   .postedText = QStringLiteral("保存过账成功!!"), .closeAfterSave = false,
                   .fieldSettings = true},
                  parent) {
    setObjectName(QStringLiteral("frm_xsthdgl"));
    lines()->setPriceRules({{LineRole::Quantity, QStringLiteral("sub_wpsl")},
                            {LineRole::Price, QStringLiteral("sub_wpdj")},
                            {LineRole::Amount, QStringLiteral("sub_wpje")}},
                           LineRules::sales());
    saveButton()->setText(QStringLiteral("保存(&S)"));
    deleteLineButton()->setText(QStringLiteral("删除行(&D)"));
    bindUnit(QStringLiteral("单位名称："));
    bindDate("DJRQ", QStringLiteral("登记日期："), &Tdbjl::DJRQ);
    bindText("djbh", QStringLiteral("单据编号："), &Tdbjl::djbh);
    bindText("bz", QStringLiteral("备注："), &Tdbjl::bz);
    bindWarehouse(QStringLiteral("仓库编号："));
    QStringList currencies;
    // The list is read once, when the window is built, and only the symbol is kept, because the
    // header stores the currency as text.
    for (const auto& [symbol, key] : choices(currencyListQuery(), QStringLiteral("BBFH"))) currencies << symbol;
    bindTextChoice("bbfh", QStringLiteral("币别："), &Tdbjl::bbfh, currencies);
    // The refund leaves the account chosen; the discount lowers what is credited to the customer.
    bindCounterMoney(QStringLiteral("收款账户："), QStringLiteral("收款金额："), QStringLiteral("优惠价格："));
    bindMaker(QStringLiteral("制单员："));
    QList<LineColumn> goods = goodsColumns(true);
    // The goods name is typed into too: the picker searches for it.
    for (LineColumn& c : goods)
        if (c.field == QStringLiteral("wp_mc")) c.readOnly = false;
    setColumns(goods + QList<LineColumn>{
                {"sub_dfb", "浮动比例", 60, true, false, false},
                {"sub_wpsl", "数量", 80, false, true},
                {"sub_wpdj", "单价", 80},
                {"sub_wpje", "金额", 90, false, true},
                {"sub_cbj", "成本价", 80, true, false, false},
                {"sub_ddbh", "订单编号", 100, true},
                {"sub_bz", "备注", 120}});
    m_pickOrders = new QPushButton(QStringLiteral("选单"));
    m_pickOrders->setObjectName(QStringLiteral("btnPickOrders"));
    addToolButton(m_pickOrders);
    addChangeControl(m_pickOrders);
    connect(m_pickOrders, &QPushButton::clicked, this, &Tfrm_xsthdgl::pickOrders);
    addPriceHistory({docTypeCode(DocType::SalesSlip)}, true);
    finishSetup();
}

void Tfrm_xsthdgl::newDocumentDefaults(Tdbjl& h) { h.bbfh = TJC_BB::baseSymbol(); }

// This window does not insist on a customer before goods. Without one there is no discount to look
// up, and the goods' own WP_LSJG serves as the price.
Decimal Tfrm_xsthdgl::goodsPrice(const LineRow&, const TJC_WPINFO& goods) {
    return headerUnit() > 0 ? CustomerPrice(currentSession().db, headerUnit(), goods.ID.get()).price : goods.WP_LSJG.get();
}

void Tfrm_xsthdgl::takeGoods(LineRow& row, const TJC_WPINFO& goods) {
    StockScreen::takeGoods(row, goods);
    // The reference price of a return: the goods' cost and labour raised by its floating share.
    Tdbjlsub& l = row.as<Tdbjlsub>();
    l.sub_dfb = goods.wp_fdbl.get();
    // The floating share is a fraction, not a percentage: 0.2 with a cost of 10 and labour of 5
    // gives 1.2 × 15 = 18.0000. Only the reference price is set here, not the price the customer
    // is credited.
    l.sub_ckdj = ((goods.wp_fdbl.get() + Decimal(1)) * (goods.WP_CBJG.get() + goods.WP_RGFY.get())).rounded(4);
}

void Tfrm_xsthdgl::pickOrders() {
    if (isViewOnly()) return;
    const int unit = headerUnit();
    if (unit <= 0) {
        prompter().message(QStringLiteral("单位编号不能为空"), QStringLiteral("提示"));
        return;
    }
    // The picker lists this customer's order lines, hence the check for a unit above. Lines
    // already on the return are passed so that they are left out.
    const QList<int> chosen = PickOrderLines(this, OrderLinePick::Return, unit, orderLinesOnDocument());
    if (chosen.isEmpty()) return;
    // The base appends the lines and returns the id of an order. The currency is touched only when
    // that id is positive, so a choice that brings none leaves the header as it was.
    const int first = addOrderLines(chosen);
    if (first <= 0) return;
    // The order's currency.
    runFlow([&] {
        // Reads the one column needed instead of loading the whole order. When the lines come from
        // several orders, the currency of the one returned above applies to the entire return.
        const QString currency =
            currentSession().db.scalar(QStringLiteral("SELECT bbfh FROM XS_DD WHERE ID = ?"), {first}).toString();
        setHeaderValues([&](Tdbjl& h) { h.bbfh = currency; });
    });
}

// The action id is the same one the constructor passes as actionId. The second macro ties the
// window to the document type.
QMX_ACTION_WINDOW("act_xsthd", documentWindowOf<Tfrm_xsthdgl>());
QMX_DOCUMENT_WINDOW(DocType::SalesReturn, Tfrm_xsthdgl);

} // namespace qmx
