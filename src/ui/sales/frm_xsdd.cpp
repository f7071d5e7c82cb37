// Sales order window.
#include "sales/frm_xsdd.h"
#include "app/dblink.h"
#include "app/startup.h"
#include "app/opendocument.h"
#include "app/rights.h"
#include "ordertemplates/frm_cpmk.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "sales/orderquery.h"
#include "print/documentprint.h"
#include "print/frm_priset.h"
#include "print/printform.h"
#include "stock/stockwindow.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qmx {

namespace {
PrintEntry salesOrderPrint(const QString& caption, const QString& name) {
    return {.caption = caption, .form = SalesOrderForm(name),
            .settings = [](QWidget* parent) { EditPrintSettings(PrintSettingsScreen::SalesOrder, parent); }};
}
} // namespace

Tfrm_xsdd::Tfrm_xsdd(QWidget* parent)
    : OrderScreen({.caption = QStringLiteral("销售订单"), .type = DocType::SalesOrder,
                   .actionId = QStringLiteral("act_xsdd"), .level = Level::SalesOrders,
                   .noLinesText = QStringLiteral("明细记录不能为空!!!"), .savedText = QStringLiteral("保存成功"),
                   .postedText = QStringLiteral("保存成功"), .closeAfterSave = false, .resetAfterSave = false,
                   .prints = {salesOrderPrint(QStringLiteral("格式一(价格)"), QStringLiteral("销售订单1")),
                              salesOrderPrint(QStringLiteral("格式二(无价格)"), QStringLiteral("销售订单2")),
                              salesOrderPrint(QStringLiteral("格式三"), QStringLiteral("销售订单3"))},
                   .newAfterSaveBox = true},
                  DocType::SalesSlip, QStringLiteral("生成销售单"), parent) {
    setObjectName(QStringLiteral("frm_xsdd"));
    deleteLineButton()->setText(QStringLiteral("删除行"));
    bindOrderUnit(QStringLiteral("单位名称："), {{"dw_lxr", QStringLiteral("联系人：")},
                                                 {"dw_lxdh", QStringLiteral("联系电话：")},
                                                 {"dw_khdz", QStringLiteral("客户地址：")}});
    bindText("djbh", QStringLiteral("单据编号："), &TXS_DD::DJBH);
    bindDate("DJRQ", QStringLiteral("登记日期："), &TXS_DD::DJRQ);
    bindDate("jhrq", QStringLiteral("交货日期："), &TXS_DD::jhrq);
    bindText("bz", QStringLiteral("备注："), &TXS_DD::BZ);
    bindDecimal("yf", QStringLiteral("运费："), &TXS_DD::yf);
    bindMaker(QStringLiteral("制单员："));
    bindDisplay("SHR", QStringLiteral("审核员："), [](const TXS_DD& h) { return h.SHR.get(); });
    setColumns({{"wp_no", "物品编号", 100},
                {"wp_mc", "物品名称", 150, true},
                {"wp_xh", "型号", 70, true},
                {"wp_gg", "规格", 70, true, false, false},
                {"wp_jldw", "计量单位", 60, true},
                {"SUB_DDSL", "数量", 80},
                {"sub_zqdj", "零售价", 80},
                {"sub_zkl", "折扣", 60},
                {"SUB_WPDJ", "单价", 80},
                {"SUB_DDJE", "金额", 90, false, true},
                {"SUB_FHSL", "发货数量", 80, true},
                {"sub_kcs", "库存数量", 80, true},
                {"SUB_BZ", "备注", 120}});
    lines()->setPriceRules({{LineRole::Quantity, QStringLiteral("SUB_DDSL")},
                            {LineRole::ListPrice, QStringLiteral("sub_zqdj")},
                            {LineRole::Discount, QStringLiteral("sub_zkl")},
                            {LineRole::Price, QStringLiteral("SUB_WPDJ")},
                            {LineRole::Amount, QStringLiteral("SUB_DDJE")}},
                           {.amountTo2Places = true, .hasListPrice = true});
    // "打印(有价格)" is the base's print button on format one; "打印(无价格)" prints format two.
    printButton()->setText(QStringLiteral("打印(有价格)"));
    m_printPlain = new QPushButton(QStringLiteral("打印(无价格)"));
    m_printPlain->setObjectName(QStringLiteral("btnPrintPlain"));
    connect(m_printPlain, &QPushButton::clicked, this,
            [this] { PrintDocument(printDeclaration(1), PrintOutput::preview(), this); });
    addToolButton(m_printPlain);
    m_template = new QAction(QStringLiteral("调用模板"), this);
    connect(m_template, &QAction::triggered, this, &Tfrm_xsdd::takeTemplate);
    addChangeAction(m_template);
    m_recent = new QAction(QStringLiteral("获取最近销售订单记录"), this);
    connect(m_recent, &QAction::triggered, this, &Tfrm_xsdd::takeRecentOrder);
    addChangeAction(m_recent);
    auto* slips = new QWidget;
    auto* slipsRow = new QHBoxLayout(slips);
    slipsRow->setContentsMargins(0, 0, 0, 0);
    slipsRow->addWidget(new QLabel(QStringLiteral("相关销售单：")));
    m_slips = new QComboBox;
    m_slips->setObjectName(QStringLiteral("cmbSlips"));
    m_slips->setMinimumWidth(140);
    slipsRow->addWidget(m_slips);
    addToolButton(slips);
    connect(m_slips, &QComboBox::activated, this, &Tfrm_xsdd::openRelatedSlip);
    // Every document shown (opened, saved, paged to) resets the lines.
    connect(lines(), &QAbstractItemModel::modelReset, this, &Tfrm_xsdd::showRelatedSlips);
    finishSetup();
}

int Tfrm_xsdd::chosenUnit() const {
    if (isViewOnly()) return 0;
    const int unit = header().DWID.get();
    if (unit <= 0) prompter().message(order_text::noUnit, QStringLiteral("提示"));
    return unit;
}

void Tfrm_xsdd::takeTemplate() {
    const int unit = chosenUnit();
    if (unit <= 0) return;
    QList<SourceLine> source;
    for (const OrderTemplateLine& l : ChooseOrderTemplate(this, unit))
        source.append({l.goodsId, l.quantity, l.remark,
                       l.price.isZero() ? std::nullopt : std::optional<Decimal>(l.price)});
    addSourceLines(source);
}

void Tfrm_xsdd::takeRecentOrder() {
    const int unit = chosenUnit();
    if (unit <= 0) return;
    try {
        QList<SourceLine> source;
        for (const RecentOrderLine& l : RecentOrderLines(currentSession().db, unit, TXS_DD::sales))
            source.append({l.goods, l.quantity, l.remark, l.price});
        addSourceLines(source);
    } catch (const Error& e) {
        prompter().error(e.message());
    }
}

void Tfrm_xsdd::showRelatedSlips() {
    m_slips->clear();
    if (!isStored()) return;
    for (const auto& [number, key] : choices(OrderSlipsQuery(documentId()))) m_slips->addItem(number, key);
    m_slips->setCurrentIndex(-1);
}

void Tfrm_xsdd::openRelatedSlip(int index) {
    const int key = m_slips->itemData(index).toInt();
    if (key <= 0) return;
    const Session s = currentSession();
    if (CheckRight(s, RightCheck::level(Level::SalesSlips))) OpenDocument(s, DocType::SalesSlip, key, QString());
}

void Tfrm_xsdd::takeUnitValues(TXS_DD& h, const TJC_DWINFO& unit) { h.yf = unit.dw_yf.get(); }

void Tfrm_xsdd::newDocumentDefaults(TXS_DD& h) {
    OrderScreen::newDocumentDefaults(h);
    if (const int wh = currentSession().params.DefaultWarehouseId; wh > 0) h.CKID = wh;
}

QMX_ACTION_WINDOW("act_xsdd", documentWindowOf<Tfrm_xsdd>());
QMX_DOCUMENT_WINDOW(DocType::SalesOrder, Tfrm_xsdd);

} // namespace qmx
