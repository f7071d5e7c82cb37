// Purchase order window.
#include "sales/frm_cgdd.h"
#include "app/startup.h"
#include "platform/prompter.h"
#include "print/printform.h"
#include "stock/stockwindow.h"
#include <QPushButton>

namespace qmx {

// Builds the purchase order window by handing OrderScreen a declaration: document type, captions,
// access level, print form and the receipt type it can generate. The constructor body then ties
// header fields to members of TXS_DD, declares the line columns, and names the columns that take
// part in price calculation. finishSetup closes the sequence, after the fields, columns and
// buttons have been declared. The macros at the end register the window under its action and its
// document type.
Tfrm_cgdd::Tfrm_cgdd(QWidget* parent)
    : OrderScreen({.caption = QStringLiteral("采购订单"), .type = DocType::PurchaseOrder,
                   .actionId = QStringLiteral("act_cgdd"), .level = Level::PurchaseOrders,
                   .noLinesText = QStringLiteral("明细记录不能为空"), .savedText = QStringLiteral("保存成功"),
                   .postedText = QStringLiteral("保存并过账成功"), .confirmByParameter = true, .closeAfterSave = false, .resetAfterSave = false,
                   .prints = {{.caption = QStringLiteral("采购订单"), .form = PurchaseOrderForm(QStringLiteral("采购订单"))}},
                   .fieldSettings = true},
                  DocType::PurchaseReceipt, QStringLiteral("生成进货单"), parent) {
    setObjectName(QStringLiteral("frm_cgdd"));
    grid()->setGoodsDropDown(100);
    saveButton()->setText(QStringLiteral("保存(&S)"));
    deleteLineButton()->setText(QStringLiteral("删除行(&D)"));
    bindOrderUnit(QStringLiteral("单位名称："), {{"dw_no", QStringLiteral("单位编号：")},
                                                 {"dw_lxr", QStringLiteral("联系人：")},
                                                 {"dw_lxdh", QStringLiteral("联系电话：")},
                                                 {"dw_khdz", QStringLiteral("单位地址：")},
                                                 {"dw_czhm", QStringLiteral("传真号码：")}});
    bindText("djbh", QStringLiteral("单据编号："), &TXS_DD::DJBH);
    bindDate("DJRQ", QStringLiteral("登记日期："), &TXS_DD::DJRQ);
    bindDate("jhrq", QStringLiteral("交货日期："), &TXS_DD::jhrq);
    bindWarehouse(QStringLiteral("仓库名称："));
    bindText("bz", QStringLiteral("备注："), &TXS_DD::BZ);
    bindMaker(QStringLiteral("制单员："));
    // The auditor is given as a read function instead of a member pointer as in bindText, so the
    // window can display SHR but gets no way to write it back.
    bindDisplay("SHR", QStringLiteral("审核员："), [](const TXS_DD& h) { return h.SHR.get(); });
    setColumns({{"sub_ph", "批号", 70},
                {"wp_no", "物料编号", 100},
                {"wp_mc", "物料名称", 150, true},
                {"wp_xh", "型号", 70, true},
                {"wp_gg", "规格", 70, true},
                {"wp_jldw", "计量单位", 60, true},
                {"SUB_DDSL", "数量", 80},
                {"SUB_WPDJ", "单价", 80},
                {"sub_wpsl", "税率(%)", 60},
                {"sub_wpbhsdj", "不含税单价", 80},
                {"SUB_DDJE", "金额", 90, false, true},
                {"sub_kcs", "库存数量", 80, true},
                {"SUB_FHSL", "入库数量", 80, true},
                {"sub_xflh", "需方料号", 90},
                {"SUB_BZ", "备注", 120}});
    // The roles find their columns by field name, so each name here has to match one declared in
    // setColumns above; renaming a column means changing both places.
    lines()->setPriceRules({{LineRole::Quantity, QStringLiteral("SUB_DDSL")},
                            {LineRole::Price, QStringLiteral("SUB_WPDJ")},
                            {LineRole::Amount, QStringLiteral("SUB_DDJE")},
                            {LineRole::TaxRate, QStringLiteral("sub_wpsl")},
                            {LineRole::PriceExTax, QStringLiteral("sub_wpbhsdj")}},
                           LineRules::purchase());
    // Planning commands come with the production windows.
    auto* mrp = new QPushButton(QStringLiteral("供选MRP"));
    mrp->setEnabled(false);
    addToolButton(mrp);
    finishSetup();
}

// Decides from the header's DWID alone: 0 or less counts as no supplier, so the message appears
// and the goods entry is refused. The entry kind only selects the wording.
bool Tfrm_cgdd::goodsAllowed(GoodsEntry how) {
    if (header().DWID.get() > 0) return true;
    prompter().message(how == GoodsEntry::Picker ? QStringLiteral("请选择单位") : QStringLiteral("请选择好单位"),
                       QStringLiteral("提示"));
    return false;
}

// The action id and the document type repeat the values given to OrderScreen in the constructor;
// keep each pair equal when one changes.
QMX_ACTION_WINDOW("act_cgdd", documentWindowOf<Tfrm_cgdd>());
QMX_DOCUMENT_WINDOW(DocType::PurchaseOrder, Tfrm_cgdd);

} // namespace qmx
