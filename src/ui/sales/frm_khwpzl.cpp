// Customer and supplier price windows and their editor.
#include "sales/frm_khwpzl.h"
#include "app/actions.h"
#include "app/startup.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include "masterdata/dwinfo.h"
#include "records/lineamounts.h"
#include "stock/jc_wpinfo.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qmx {

namespace {
// Maintains the prices agreed with customers and suppliers, with one set of classes serving both
// through PriceSide. UnitPriceScreen puts a searchable list of units beside the price list;
// showCurrentUnit copies the selected unit into m_unit and m_unitName, which the price query and
// the editor then read. The editor Tfrm_khwpdj builds different fields for each side and
// recalculates its derived price as the user types. The two windows at the end differ in their
// columns and in when they switch units: customers on activation, suppliers on each change of the
// current row.
bool isCustomer(PriceSide s) { return s == PriceSide::Customer; }
QString shownPrice(const Decimal& d, int places) { return d.rounded(places).toPlain(); }
QLineEdit* shownPriceBox() {
    QLineEdit* e = shownOnly();
    e->setAlignment(Qt::AlignRight);
    return e;
}
} // namespace

Tfrm_khwpdj::Tfrm_khwpdj(const QVariant& key, PriceSide side, int unit, const QString& unitName, QWidget* parent)
    : RecordEditor(key, QStringLiteral("客户物品价格"), parent), m_side(side) {
    setObjectName(QStringLiteral("frm_khwpdj"));
    if (!unitName.isEmpty()) setWindowTitle(unitName);
    // The goods fields get addField as a callback, so they add themselves to this form, ahead of
    // the date bound below.
    m_goods = new GoodsFields(this, [this](const QString& c, const QString& l, QWidget* w) { addField(c, l, w); });
    connect(m_goods, &GoodsFields::chosen, this, &Tfrm_khwpdj::setGoods);
    bind(&TJC_KHWPZL::djrq, QStringLiteral("登记日期："));
    bind(&TJC_KHWPZL::bz, QStringLiteral("产品描述："));
    if (isCustomer(side)) {
        m_retailBox = shownPriceBox();
        addField(QStringLiteral("wp_lsjg"), QStringLiteral("售价："), m_retailBox);
        // textChanged also fires when code sets the text, unlike textEdited, so the derived price
        // follows loaded and preset values as well as typing.
        connect(bind(&TJC_KHWPZL::zkl, QStringLiteral("折扣：")), &QLineEdit::textChanged, this, &Tfrm_khwpdj::showDerived);
        m_discounted = shownPriceBox();
        addField(QStringLiteral("zhdj"), QStringLiteral("折后单价："), m_discounted);
    } else {
        // What the purchase order proposes: the price with tax and the rate, as agreed.
        connect(bind(&TJC_KHWPZL::wpdj, QStringLiteral("含税单价：")), &QLineEdit::textChanged, this, &Tfrm_khwpdj::showDerived);
        connect(bind(&TJC_KHWPZL::wpsl, QStringLiteral("税率：")), &QLineEdit::textChanged, this, &Tfrm_khwpdj::showDerived);
        m_exTax = shownPriceBox();
        addField(QStringLiteral("wpbhsdj"), QStringLiteral("不含税单价："), m_exTax);
    }
    bind(&TJC_KHWPZL::xflh, isCustomer(side) ? QStringLiteral("需方料号：") : QStringLiteral("供方料号："));
    bind(&TJC_KHWPZL::cpzy, QStringLiteral("备注："));
    // The unit and the side have no field in the form; they come from the constructor's arguments.
    preset([unit, side](TJC_KHWPZL& r) {
        r.dwid = unit;
        r.khlb = priceSideCode(side);
    });
    if (isNew()) {
        const QDate today = windowServerDate();
        preset([today](TJC_KHWPZL& r) {
            // Only an empty date is filled in, so one that is already set survives.
            if (!r.djrq.get().isValid()) r.djrq = today;
        });
    }
    setSaveFunction([this](Tdm& db, TJC_KHWPZL& r) {
        // The goods key is not a bound field, so it has to be copied from the goods fields just
        // before saving; otherwise the record would keep its earlier goods.
        r.wpid = m_goods->goods();
        saveRecord(db, r);
    });
    // The order matters: the goods key can be read only from the loaded record, and the form is
    // marked unmodified last so that filling the boxes does not count as an edit.
    loadRecord();
    showGoods(record().wpid.get());
    markUnmodified();
}

// Unknown goods leave the previous retail price and derived values in place. m_retail keeps the
// full price for calculation, while the box shows it rounded to 4 places.
void Tfrm_khwpdj::showGoods(int goodsKey) {
    const auto g = m_goods->show(database(), goodsKey);
    if (!g) return;
    m_retail = g->WP_LSJG.get();
    if (m_retailBox) m_retailBox->setText(shownPrice(m_retail, 4));
    showDerived();
}

void Tfrm_khwpdj::setGoods(int goodsKey) {
    showGoods(goodsKey);
    const QString next = isCustomer(m_side) ? QStringLiteral("zkl") : QStringLiteral("wpdj");
    auto* box = qobject_cast<QLineEdit*>(fieldWidget(next));
    if (!box) return;
    // Newly chosen goods start at discount 1, the full retail price, replacing any discount typed
    // before; setting the text also updates the discounted price. On the supplier side no price is
    // filled in.
    if (isCustomer(m_side)) box->setText(QStringLiteral("1"));
    // After the Enter that chose the goods has moved on through the form.
    QTimer::singleShot(0, box, [box] {
        box->setFocus();
        box->selectAll();
    });
}

void Tfrm_khwpdj::showDerived() {
    // Reads a field as a number; a missing field, an empty box or unreadable text counts as 0, so
    // half-typed input does not stop the calculation.
    auto typed = [this](const char* column) {
        auto* box = qobject_cast<QLineEdit*>(fieldWidget(QString::fromLatin1(column)));
        return box ? Decimal::parse(box->text().trimmed()).value_or(Decimal()) : Decimal();
    };
    // The discount is a factor, not a percentage: a retail price of 12.50 with 0.9 gives 11.25.
    // The pointer is tested because this box exists only on the customer side.
    if (m_discounted) m_discounted->setText(shownPrice(m_retail * typed("zkl"), 2));
    // A negative rate is refused by the save; until then nothing is derived from it.
    const Decimal rate = typed("wpsl");
    // An empty rate reads as 0 and still gives a price; only a negative one blanks the box.
    if (m_exTax) m_exTax->setText(rate < Decimal(0) ? QString() : shownPrice(PriceExTax(typed("wpdj"), rate), 4));
}

UnitPriceScreen::UnitPriceScreen(PriceSide side, const QString& screenName, const QString& caption, QWidget* parent)
    : RefListScreen(screenName, caption, parent), m_side(side) {
    setKeyField(QStringLiteral("id"));
    auto* side_ = new QWidget;
    auto* box = new QVBoxLayout(side_);
    box->setContentsMargins(0, 0, 0, 0);
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(isCustomer(side) ? QStringLiteral("客户名称：") : QStringLiteral("供应商：")));
    m_find = new QLineEdit;
    m_find->setObjectName(QStringLiteral("edt_find"));
    find->addWidget(m_find, 1);
    m_findButton = new QPushButton(QStringLiteral("查找"));
    find->addWidget(m_findButton);
    box->addLayout(find);
    m_units = new DataGrid;
    m_units->setObjectName(QStringLiteral("grd_units"));
    m_units->setKeyField(QStringLiteral("ID"));
    m_units->setColumns({{"dw_no", "单位编号", 80}, {"dw_mc", "单位名称", 160}});
    box->addWidget(m_units, 1);
    placeBesideGrid(side_, Side::Left, 280, 720);
    m_heading = new QLabel;
    m_heading->setObjectName(QStringLiteral("lbl_heading"));
    topArea()->addWidget(m_heading);

    const UnitPickerMode mode = isCustomer(side) ? UnitPickerMode::Customer : UnitPickerMode::Supplier;
    // The search text is read each time the units are reloaded, so findUnits needs no arguments.
    m_units->setQuery([this, mode] { return priceUnitsQuery(currentSession(), mode, m_find->text().trimmed()); });
    connect(m_findButton, &QPushButton::clicked, this, &UnitPriceScreen::findUnits);
    connect(m_find, &QLineEdit::returnPressed, this, &UnitPriceScreen::findUnits);
    setQuery([this] { return unitPriceListQuery(m_unit, m_side); });
    // The editor receives the unit whose prices are on display, not the one the cursor may have
    // moved to in the unit list.
    setEditor([this](const QVariant& key) -> EditorDialog* {
        return new Tfrm_khwpdj(key, m_side, m_unit, m_unitName, this);
    });
    setDeleteRecord<TJC_KHWPZL>();
    // This first search runs before the derived constructors connect to the unit list, so they
    // cannot learn of it by signal.
    findUnits();
}

void UnitPriceScreen::findUnits() {
    runFlow([this] { m_units->reload(); });
}

// m_unit has to be set before refresh, because the price query reads it. A key that does not
// convert to a number becomes unit 0.
void UnitPriceScreen::showCurrentUnit() {
    m_unit = m_units->currentKey().toInt();
    m_unitName = m_units->currentValue(QStringLiteral("dw_mc")).toString();
    m_heading->setText(m_unitName);
    refresh();
}

void UnitPriceScreen::addRecord() {
    // For the unit the list stands on; its prices are shown first, so the new row appears.
    if (m_units->currentRow() >= 0 && m_units->currentKey().toInt() != m_unit) showCurrentUnit();
    // Without a unit nothing is opened, since the price would belong to nobody.
    if (m_unit > 0) RefListScreen::addRecord();
}

Tfrm_khwpzl::Tfrm_khwpzl(QWidget* parent)
    : UnitPriceScreen(PriceSide::Customer, QStringLiteral("frm_khwpzl"), QStringLiteral("客户商品单价"), parent) {
    setColumns({{"wp_no", "商品编号", 90}, {"wp_mc", "商品名称", 150}, {"wp_xh", "型号", 80}, {"wp_gg", "规格", 80},
                {"wp_jldw", "计量单位", 60}, {.field = "wp_lsjg", .caption = "售价", .width = 70, .format = "0.00"},
                {.field = "zkl", .caption = "折扣", .width = 60, .format = "0.00"},
                {.field = "zhdj", .caption = "折后单价", .width = 70, .format = "0.00"},
                {"djrq", "登记日期", 90}, {"bz", "备注", 140}});
    // Moving through the customers leaves the price list alone; it changes only when a row is
    // activated.
    connect(unitGrid(), &DataGrid::rowActivated, this, &UnitPriceScreen::showCurrentUnit);
    // The level is read once, as the window is built.
    setModifyAllowed(currentSession().level(Level::CustomerPrices) >= 2);
}

Tfrm_gyswjgl::Tfrm_gyswjgl(QWidget* parent)
    : UnitPriceScreen(PriceSide::Supplier, QStringLiteral("frm_gyswjgl"), QStringLiteral("供应商物料价格"), parent) {
    setColumns({{"djrq", "登记日期", 90}, {"wp_no", "物品编号", 90}, {"wp_mc", "物品名称", 150}, {"wp_xh", "型号", 80},
                {"wp_gg", "规格", 80}, {"wp_jldw", "计量单位", 60},
                {.field = "wpdj", .caption = "含税单价", .width = 70, .format = "0.00"},
                {.field = "wpsl", .caption = "税率", .width = 50, .format = "0.00"},
                {.field = "wpbhsdj", .caption = "不含税单价", .width = 80, .format = "0.0000"},
                {"xflh", "供方料号", 90}, {"bz", "备注", 140}});
    connect(unitGrid(), &DataGrid::currentRowChanged, this, &UnitPriceScreen::showCurrentUnit);
    // A search replaces the unit list, so the prices are brought into line after each reload too,
    // not only on a change of row.
    connect(unitGrid(), &DataGrid::reloaded, this, &UnitPriceScreen::showCurrentUnit);
    // The units were already loaded by the base constructor, before these connections existed, so
    // the first unit's prices must be requested here.
    showCurrentUnit();
}

QMX_ACTION_WINDOW("act_khwjgl", windowOf<Tfrm_khwpzl>());
QMX_ACTION_WINDOW("act_gyswjgl", windowOf<Tfrm_gyswjgl>());

} // namespace qmx
