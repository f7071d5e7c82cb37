// Purchase receipt and purchase return windows.
#include "purchasing/frm_rkdgl.h"
#include "accounts/balances.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "sales/frm_xsddsel.h"
#include "sales/prices.h"
#include "stock/jc_wpinfo.h"
#include <QPushButton>

namespace qmx {

// Implements the purchase receipt and purchase return windows on a common base that supplies price
// rules, default prices, columns and checks before saving. Choosing goods fills a line through
// takeGoods, and saveBuffer validates the supplier and works out the receipt cost before the stock
// base saves. The receipt window can also take lines from purchase orders, which must agree with
// the supplier in the header. Both windows bind their header fields and columns first and end with
// finishSetup.
PurchaseScreen::PurchaseScreen(const DocumentDecl& decl, QWidget* parent) : StockScreen(decl, parent) {
    lines()->setPriceRules({{LineRole::Quantity, QStringLiteral("sub_wpsl")},
                            {LineRole::Price, QStringLiteral("sub_wpdj")},
                            {LineRole::Amount, QStringLiteral("sub_wpje")},
                            {LineRole::TaxRate, QStringLiteral("sub_sl")},
                            {LineRole::PriceExTax, QStringLiteral("sub_bhsdj")}},
                           LineRules::purchase());
    saveButton()->setText(QStringLiteral("保存(&S)"));
    deleteLineButton()->setText(QStringLiteral("删除行(&D)"));
}

// With SupplierLastPrice on and a supplier chosen, the price is looked up in that supplier's
// receipts, also when the document is a return. Otherwise the purchase price of the goods record
// applies.
Decimal PurchaseScreen::goodsPrice(const LineRow&, const TJC_WPINFO& goods) {
    const Session s = currentSession();
    if (s.params.SupplierLastPrice && headerUnit() > 0)
        return LastDocumentPrice(s.db, headerUnit(), goods.ID.get(), docTypeCode(DocType::PurchaseReceipt));
    return goods.wp_cgdj.get();
}

// The base runs first because the steps below read the line it leaves. The header warehouse fills
// in only where the line has none, and the price excluding tax starts equal to the price.
void PurchaseScreen::takeGoods(LineRow& row, const TJC_WPINFO& goods) {
    StockScreen::takeGoods(row, goods);
    Tdbjlsub& l = row.as<Tdbjlsub>();
    if (l.sub_ckid.get() <= 0) l.sub_ckid = headerWarehouse();
    l.sub_bhsdj = l.sub_wpdj.get();
}

// The supplier check comes before the loop, so a refused save leaves the lines unchanged.
int PurchaseScreen::saveBuffer(bool post) {
    if (headerUnit() <= 0) throw BusinessError(QStringLiteral("单位名称为空，故不能保存!!!"));
    for (int r = 0; r < lines()->rowCount(); ++r) {
        Tdbjlsub& l = lines()->row(r).as<Tdbjlsub>();
        const Decimal rate = l.sub_sl.get();
        // The cost is the unit price with tax taken out, rounded to four places: a price of 113 at
        // 13% gives 113 / 1.13 = 100. A zero rate keeps the price as it is. Returns skip this and
        // keep the sub_cbj they have.
        if (declaration().type == DocType::PurchaseReceipt)
            l.sub_cbj = rate.isZero() ? l.sub_wpdj.get() : (l.sub_wpdj.get() / (Decimal(1) + rate / Decimal(100))).rounded(4);
    }
    return StockScreen::saveBuffer(post);
}

// The quantity and price captions vary by document, while the field names stay those used in the
// price rules. The optional stock and order columns go before the remark.
QList<LineColumn> PurchaseScreen::purchaseColumns(const char* quantity, const char* price, bool withStockAndOrder) {
    QList<LineColumn> c = goodsColumns(true);
    c << LineColumn{"sub_wpsl", quantity, 80, false, true} << LineColumn{"sub_wpdj", price, 80}
      << LineColumn{"sub_sl", "税率(%)", 60} << LineColumn{"sub_bhsdj", "不含税单价", 80}
      << LineColumn{"sub_wpje", "金额", 90, false, true};
    if (withStockAndOrder) c << LineColumn{"sub_kcs", "库存数量", 80, true} << LineColumn{"sub_ddbh", "订单号", 100, true};
    c << LineColumn{"sub_bz", "备注", 120};
    return c;
}

Tfrm_rkdgl::Tfrm_rkdgl(QWidget* parent)
    : PurchaseScreen({.caption = QStringLiteral("采购入库单"), .type = DocType::PurchaseReceipt,
                      .actionId = QStringLiteral("act_cgrkd"), .noLinesText = QStringLiteral("没有明细记录不能保存"),
                      .postedText = QStringLiteral("保存并审核过账!!!"), .closeAfterSave = false,
                      .prints = {PrintEntry{QStringLiteral("采购入库单"), StockDocumentForm(QStringLiteral("采购入库单1"))}},
                      .newAfterSaveBox = true, .fieldSettings = true},
                     parent) {
    setObjectName(QStringLiteral("frm_rkdgl"));
    postButton()->setText(QStringLiteral("过帐保存"));
    bindUnit(QStringLiteral("单位名称："));
    bindDate("DJRQ", QStringLiteral("登记日期："), &Tdbjl::DJRQ);
    bindText("djbh", QStringLiteral("单据编号："), &Tdbjl::djbh);
    bindWarehouse(QStringLiteral("仓库名称："));
    bindText("bz", QStringLiteral("备注："), &Tdbjl::bz);
    bindCounterMoney(QStringLiteral("付款账户："), QStringLiteral("付款金额："), QStringLiteral("优惠价格："));
    // What is owed to the supplier now, whichever way he was chosen.
    bindDisplay("qk", QStringLiteral("欠款："), [](const Tdbjl& h) {
        return h.DWID.get() > 0 ? UnitBalance(currentSession().db, h.DWID.get()).toPlain() : QString();
    });
    bindMaker(QStringLiteral("制单员："));
    // The receipt shows stock and order number, since its lines may come from orders.
    setColumns(purchaseColumns("入库数量", "入库单价", true));
    // Typing a code lists the first hundred goods it finds, as on the purchase order.
    grid()->setGoodsDropDown(100);
    requireUnitForGoods(QStringLiteral("单位名称不能为空"));

    m_insertLine = new QPushButton(QStringLiteral("插入行"));
    m_pickOrders = new QPushButton(QStringLiteral("订单选择"));
    m_pickOrders->setObjectName(QStringLiteral("btnPickOrders"));
    // Paying the supplier is the payment window's, which this program does not have yet.
    m_payment = new QPushButton(QStringLiteral("采购付款单"));
    m_payment->setEnabled(false);
    for (QPushButton* b : {m_insertLine, m_pickOrders, m_payment}) addToolButton(b);
    addChangeControl(m_insertLine);
    addChangeControl(m_pickOrders);
    connect(m_insertLine, &QPushButton::clicked, this, &DocumentScreen::insertLine);
    connect(m_pickOrders, &QPushButton::clicked, this, &Tfrm_rkdgl::pickOrders);
    // The supplier's earlier prices, for reference.
    addPriceHistory({docTypeCode(DocType::PurchaseReceipt), docTypeCode(DocType::PurchaseReturn)}, false);
    finishSetup();
}

// The edit changes no field; the call is made for what setHeaderValues does around it.
void Tfrm_rkdgl::unitChosen(int) { setHeaderValues([](Tdbjl&) {}); }

void Tfrm_rkdgl::pickOrders() {
    if (isViewOnly()) return;
    // The picker is given the header's supplier and the order lines already on this document. An
    // empty result leaves the document as it was.
    const QList<int> chosen = PickOrderLines(this, OrderLinePick::Receive, headerUnit(), orderLinesOnDocument());
    if (!chosen.isEmpty()) addOrderLines(chosen);
}

// Only the first line's supplier is looked up, so callers should pass lines of a single supplier.
void Tfrm_rkdgl::addOrderLines(const QList<int>& orderLines) {
    if (orderLines.isEmpty()) return;
    int supplier = 0;
    runFlow([&] {
        supplier = currentSession().db.scalar(QStringLiteral("SELECT DWID FROM VIEW_xsdd WHERE AUTOID = ?"), {orderLines.first()}).toInt();
    });
    // A supplier already in the header wins: with 5 in the header and an order of supplier 7, the
    // message appears and no line is added. An empty header accepts the order's supplier.
    if (headerUnit() > 0 && supplier != headerUnit()) {
        prompter().message(QStringLiteral("只能选择同一供应商的订单明细"), QStringLiteral("提示"));
        return;
    }
    // The base call adds the lines. When it reports none added, the header must not take over the
    // supplier either.
    if (StockScreen::addOrderLines(orderLines) <= 0) return;
    // Lines were added to a document without a supplier, so it takes the order's one, and
    // unitChosen is called explicitly to follow up the change.
    if (headerUnit() <= 0) {
        setHeaderValues([&](Tdbjl& h) { h.DWID = supplier; });
        unitChosen(supplier);
    }
}

// Unlike the receipt, this window has no payment fields, balance display or order picking, and its
// columns leave out stock and order number.
Tfrm_cgthdgl::Tfrm_cgthdgl(QWidget* parent)
    : PurchaseScreen({.caption = QStringLiteral("采购退货单"), .type = DocType::PurchaseReturn,
                      .actionId = QStringLiteral("act_cgthd"), .noLinesText = QStringLiteral("没有明细记录不能保存"),
                      .closeAfterSave = false,
                      .prints = {PrintEntry{QStringLiteral("采购退货单"), StockDocumentForm(QStringLiteral("入库单退货单"))}},
                      .fieldSettings = true},
                     parent) {
    setObjectName(QStringLiteral("frm_cgthdgl"));
    bindUnit(QStringLiteral("单位名称："));
    bindDate("DJRQ", QStringLiteral("登记日期："), &Tdbjl::DJRQ);
    bindText("djbh", QStringLiteral("单据编号："), &Tdbjl::djbh);
    bindWarehouse(QStringLiteral("仓库名称："));
    bindText("bz", QStringLiteral("备注："), &Tdbjl::bz);
    bindMaker(QStringLiteral("制单员："));
    setColumns(purchaseColumns("退货数量", "退货单价", false));
    addPriceHistory({docTypeCode(DocType::PurchaseReceipt), docTypeCode(DocType::PurchaseReturn)}, true);
    finishSetup();
}

// Each window is registered both by action id and by document type. The ids repeat the actionId
// values in the declarations above, so change them together.
QMX_ACTION_WINDOW("act_cgrkd", documentWindowOf<Tfrm_rkdgl>());
QMX_ACTION_WINDOW("act_cgthd", documentWindowOf<Tfrm_cgthdgl>());
QMX_DOCUMENT_WINDOW(DocType::PurchaseReceipt, Tfrm_rkdgl);
QMX_DOCUMENT_WINDOW(DocType::PurchaseReturn, Tfrm_cgthdgl);

} // namespace qmx
