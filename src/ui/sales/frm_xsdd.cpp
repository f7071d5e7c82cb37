// Sales order window.
#include "sales/frm_xsdd.h"
#include "app/dblink.h"
#include "app/startup.h"
#include "app/opendocument.h"
#include "app/rights.h"
#include "masterdata/frm_jbxx.h"
#include "ordertemplates/frm_cpmk.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "sales/orderquery.h"
#include "print/documentprint.h"
#include "print/frm_priset.h"
#include "print/printform.h"
#include "stock/dbjlsub.h"
#include "stock/goods.h"
#include "stock/jc_wpinfo.h"
#include "stock/stockwindow.h"
#include "sales/prices.h"
#include <QKeyEvent>
#include <functional>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qmx {

namespace {
// One of the three formats: previewed and designed from the menu; the buttons print format one
// and two straight to the default printer. The print settings are one command for all three.
PrintEntry salesOrderPrint(int format, const QString& preview) {
    static const QStringList numbers{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    PrintEntry e{.caption = QStringLiteral("格式") + numbers[format],
                 .form = SalesOrderForm(QStringLiteral("销售订单%1").arg(format + 1)),
                 .printer = false,
                 .previewText = QStringLiteral("打印预览") + preview,
                 .designText = QStringLiteral("打印设计格式") + numbers[format]};
    if (format == 0) {
        e.settings = [](QWidget* parent) { EditPrintSettings(PrintSettingsScreen::SalesOrder, parent); };
        e.settingsText = QStringLiteral("设计默认打印机");
    }
    return e;
}
} // namespace

Tfrm_xsdd::Tfrm_xsdd(QWidget* parent)
    : OrderScreen({.caption = QStringLiteral("销售订单"), .type = DocType::SalesOrder,
                   .actionId = QStringLiteral("act_xsdd"), .level = Level::SalesOrders,
                   .noLinesText = QStringLiteral("明细记录不能为空!!!"), .savedText = QStringLiteral("保存成功"),
                   .postedText = QStringLiteral("保存成功"), .confirmByParameter = true, .closeAfterSave = false, .resetAfterSave = false,
                   .prints = {salesOrderPrint(0, QStringLiteral("格式一(价格)")),
                              salesOrderPrint(1, QStringLiteral("格式二(无价格)")),
                              salesOrderPrint(2, QStringLiteral("格式三"))},
                   .newAfterSaveBox = true, .fieldSettings = true},
                  DocType::SalesSlip, QStringLiteral("生成销售单"), parent) {
    setObjectName(QStringLiteral("frm_xsdd"));
    // Goods need the customer first: the line stays without them.
    requireUnitForGoods(QStringLiteral("请选择单位!!!"));
    grid()->setGoodsDropDown(100);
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
    // "打印(有价格)" (the base's print button) prints format one, "打印(无价格)" format two, both
    // straight to the default printer of the print settings.
    printButton()->setText(QStringLiteral("打印(有价格)"));
    disconnect(printButton(), &QPushButton::clicked, this, nullptr);
    connect(printButton(), &QPushButton::clicked, this, [this] { printDirect(0); });
    m_printPlain = new QPushButton(QStringLiteral("打印(无价格)"));
    m_printPlain->setObjectName(QStringLiteral("btnPrintPlain"));
    connect(m_printPlain, &QPushButton::clicked, this, [this] { printDirect(1); });
    addToolButton(m_printPlain);
    m_template = new QAction(QStringLiteral("调用模板"), this);
    connect(m_template, &QAction::triggered, this, &Tfrm_xsdd::takeTemplate);
    addChangeAction(m_template);
    m_recent = new QAction(QStringLiteral("获取最近销售订单记录"), this);
    connect(m_recent, &QAction::triggered, this, &Tfrm_xsdd::takeRecentOrder);
    addChangeAction(m_recent);
    m_measure = new QAction(QStringLiteral("计量单位"), this);
    connect(m_measure, &QAction::triggered, this, &Tfrm_xsdd::changeMeasure);
    addChangeAction(m_measure);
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
    // Every document shown (opened, saved, paged to, shown again after a slip was made from it)
    // resets the lines.
    connect(lines(), &QAbstractItemModel::modelReset, this, &Tfrm_xsdd::showRelatedSlips);
    buildQuickEntry();
    // Enter in the unit (once chosen) and in the freight goes on to the quick-entry goods box.
    setEnterTarget(QStringLiteral("dw_mc"), m_quick.goods);
    setEnterTarget(QStringLiteral("yf"), m_quick.goods);
    finishSetup();
}

namespace {
const QString kNoUnit = QStringLiteral("请选择单位!!!");
const QString kTip = QStringLiteral("提示");

// Keys of the quick-entry area: Enter goes to the area's own step (never to the dialog's default
// button); a click into 数量 selects its text.
class QuickKeys : public QObject {
public:
    QuickKeys(std::function<bool(QObject*)> enter, QLineEdit* quantity, QObject* parent)
        : QObject(parent), m_enter(std::move(enter)), m_quantity(quantity) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enter(watched)) return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && watched == m_quantity)
            QMetaObject::invokeMethod(m_quantity, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<bool(QObject*)> m_enter;
    QLineEdit* m_quantity;
};
} // namespace

void Tfrm_xsdd::buildQuickEntry() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("quickEntry"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto edit = [&](const char* name) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_quick.goods = edit("edtQuickGoods");
    m_quick.matches = new QListWidget;
    m_quick.matches->setObjectName(QStringLiteral("lstQuickGoods"));
    m_quick.matches->setMaximumHeight(90);
    m_quick.name = edit("edtQuickName");
    m_quick.name->setReadOnly(true);
    m_quick.quantity = edit("edtQuickQty");
    m_quick.price = edit("edtQuickPrice");
    m_quick.discount = edit("edtQuickDiscount");
    m_quick.netPrice = edit("edtQuickNetPrice");
    m_quick.unit = new QComboBox;
    m_quick.unit->setObjectName(QStringLiteral("cmbQuickUnit"));
    m_quick.remark = edit("edtQuickRemark");
    m_quick.add = new QPushButton(QStringLiteral("新增"));
    m_quick.add->setObjectName(QStringLiteral("btnQuickAdd"));
    m_quick.add->setAutoDefault(false);
    grid->addWidget(new QLabel(QStringLiteral("快速录入区：")), 0, 0, Qt::AlignRight);
    grid->addWidget(m_quick.goods, 0, 1);
    grid->addWidget(m_quick.matches, 1, 0, 2, 2);
    const QList<std::pair<QString, QWidget*>> fields = {
        {QStringLiteral("名称："), m_quick.name},       {QStringLiteral("数量："), m_quick.quantity},
        {QStringLiteral("单价："), m_quick.price},      {QStringLiteral("折扣："), m_quick.discount},
        {QStringLiteral("折后单价："), m_quick.netPrice}, {QStringLiteral("计量单位："), m_quick.unit},
        {QStringLiteral("备注："), m_quick.remark}};
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(new QLabel(fields[i].first), i / 4, 2 + (i % 4) * 2, Qt::AlignRight);
        grid->addWidget(fields[i].second, i / 4, 3 + (i % 4) * 2);
    }
    grid->addWidget(m_quick.add, 1, 9);
    addHeaderPanel(panel);
    const auto enter = [this](QObject* at) {
        const QuickEntry& q = m_quick;
        if (at == q.goods) {
            // Enter in the empty box goes on to the lines.
            if (q.goods->text().trimmed().isEmpty()) {
                this->grid()->setFocus(Qt::TabFocusReason);
                this->grid()->goTo(lines()->rowCount() - 1, QString());
            } else {
                quickGoodsEntered();
            }
        }
        else if (at == q.matches) {
            if (q.matches->currentItem()) quickTakeGoods(q.matches->currentItem()->data(Qt::UserRole).toInt());
        } else if (at == q.quantity) q.price->setFocus();
        else if (at == q.price) {
            quickNetPrice();
            q.discount->setFocus();
        } else if (at == q.discount || at == q.netPrice) {
            quickNetPrice();
            q.unit->setFocus();
        } else if (at == q.unit) q.remark->setFocus();
        else if (at == q.remark) quickAdd();
        else return false;
        return true;
    };
    auto* keys = new QuickKeys(enter, m_quick.quantity, this);
    for (QWidget* w : std::initializer_list<QWidget*>{m_quick.goods, m_quick.matches, m_quick.quantity, m_quick.price,
                                                      m_quick.discount, m_quick.netPrice, m_quick.unit, m_quick.remark})
        w->installEventFilter(keys);
    for (QWidget* w : std::initializer_list<QWidget*>{m_quick.goods, m_quick.matches, m_quick.quantity, m_quick.price,
                                                      m_quick.discount, m_quick.netPrice, m_quick.unit, m_quick.remark,
                                                      m_quick.add})
        addChangeControl(w);

    connect(m_quick.goods, &QLineEdit::textEdited, this, &Tfrm_xsdd::quickSearch);
    connect(m_quick.matches, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { quickTakeGoods(item->data(Qt::UserRole).toInt()); });
    connect(m_quick.add, &QPushButton::clicked, this, &Tfrm_xsdd::quickAdd);
}

void Tfrm_xsdd::quickSearch(const QString& text) {
    m_quick.matches->clear();
    if (text.trimmed().isEmpty()) return;
    try {
        const Session s = currentSession();
        const ListQuery q = goodsSearchQuery(s, text, 10);
        QSqlQuery r = s.db.query(q.sql, q.params);
        while (r.next()) {
            auto* item = new QListWidgetItem(QStringList{r.value(1).toString(), r.value(2).toString(),
                                                         r.value(5).toString(), r.value(6).toString()}
                                                 .join(u'|'));
            item->setData(Qt::UserRole, r.value(0).toInt());
            m_quick.matches->addItem(item);
        }
    } catch (const Error& e) {
        prompter().error(e.message());
    }
}

void Tfrm_xsdd::quickGoodsEntered() {
    const int found = m_quick.matches->count();
    if (found == 0) return;
    if (found == 1) {
        quickTakeGoods(m_quick.matches->item(0)->data(Qt::UserRole).toInt());
        return;
    }
    m_quick.matches->setCurrentRow(0);
    m_quick.matches->setFocus();
}

void Tfrm_xsdd::quickTakeGoods(int goods) {
    if (isViewOnly() || goods <= 0) return;
    if (header().DWID.get() <= 0) {
        prompter().message(kNoUnit, kTip);
        m_quick.goods->setFocus();
        return;
    }
    try {
        Tdm& db = currentSession().db;
        TJC_WPINFO g(db);
        g.Load(goods);
        const CustomerPriceValue v = CustomerPrice(db, header().DWID.get(), goods);
        m_quick.name->setText(g.WP_MC.get());
        m_quick.price->setText(v.listPrice.toPlain());
        m_quick.discount->setText(v.discount.toPlain());
        m_quick.netPrice->setText(v.price.toPlain());
        // The goods stay chosen by their key: each unit offered is that of one goods item of the
        // same name, model and 规格, this one's chosen.
        m_quick.unit->clear();
        for (const auto& [key, unit] : goodsMeasures(currentSession(), goods))
            if (key == goods || !unit.isEmpty()) m_quick.unit->addItem(unit, key);
        m_quick.unit->setCurrentIndex(m_quick.unit->findData(goods));
        m_quick.quantity->setFocus();
        m_quick.quantity->selectAll();
    } catch (const Error& e) {
        prompter().error(e.message());
    }
}

void Tfrm_xsdd::quickNetPrice() {
    const Decimal price = Decimal::parse(m_quick.price->text().trimmed()).value_or(Decimal());
    const Decimal discount = Decimal::parse(m_quick.discount->text().trimmed()).value_or(Decimal(1));
    m_quick.netPrice->setText((price * discount).rounded(4).toPlain());
}

void Tfrm_xsdd::quickAdd() {
    if (isViewOnly()) return;
    const int goods = m_quick.unit->currentData().toInt();
    if (goods <= 0) {
        prompter().message(QStringLiteral("录入的物品编号不存在，请重新录入"), kTip);
        m_quick.goods->setFocus();
        return;
    }
    const std::optional<Decimal> qty = Decimal::parse(m_quick.quantity->text().trimmed());
    if (!qty || qty->isZero()) {
        prompter().message(Tdbjlsub::zeroQuantityText(), kTip);
        m_quick.quantity->setFocus();
        m_quick.quantity->selectAll();
        return;
    }
    quickNetPrice();
    const Decimal discount = Decimal::parse(m_quick.discount->text().trimmed()).value_or(Decimal(1));
    addSourceLines({{.goods = goods, .quantity = *qty, .remark = m_quick.remark->text(),
                     .price = Decimal::parse(m_quick.price->text().trimmed()).value_or(Decimal()),
                     .discount = discount, .withCost = true}});
    markModified();
    clearQuickEntry();
    m_quick.goods->setFocus();
}

void Tfrm_xsdd::clearQuickEntry() {
    // The remark stays for the next line.
    for (QLineEdit* e : {m_quick.goods, m_quick.name, m_quick.quantity, m_quick.price, m_quick.discount, m_quick.netPrice})
        e->clear();
    m_quick.matches->clear();
    m_quick.unit->clear();
}

void Tfrm_xsdd::changeMeasure() {
    if (isViewOnly()) return;
    grid()->commitPending();
    const int row = grid()->currentLine();
    if (row < 0 || row >= lines()->rowCount() || lines()->rows().at(row).goods() <= 0) return;
    const LineRow& r = lines()->rows().at(row);
    const std::optional<QString> measure =
        Tfrm_jbxx::pick(QStringLiteral("计量单位"), r.shown.value(QStringLiteral("wp_jldw")).toString(), this);
    if (!measure || measure->isEmpty()) return;
    runFlow([&] {
        const Session s = currentSession();
        const QList<int> found = goodsInMeasure(s, r.goods(), *measure);
        if (found.isEmpty()) {
            prompter().message(QStringLiteral("在物品资料中没有登记"), kTip);
            return;
        }
        const int goods = found.first();
        if (goods <= 0 || goods == r.goods()) return;
        TJC_WPINFO g(s.db);
        g.Load(goods);
        LineRow& line = lines()->row(row);
        line.as<TXS_DDSUB>().SUB_WPID = goods;
        line.as<TXS_DDSUB>().sub_cbj = orderGoodsCost(goods);
        setGoodsCaptions(line, g);
        lines()->rowChanged(row);
        markModified();
    });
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

bool Tfrm_xsdd::printDirect(int format) {
    const PrintSettings s = ReadPrintSettings(PrintSettingsScreen::SalesOrder);
    return PrintDocument(printDeclaration(format), PrintOutput::printer(s.printer), this);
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
