// Unit detail window: the unit's fields, its supplied goods, and the save through addUnit/editUnit.
#include "units/frm_khinfo1.h"
#include "framework/screenhooks.h"
#include "app/kortool.h"
#include "app/session.h"
#include "app/startup.h"
#include "framework/fieldvalidator.h"
#include "goods/pickgoods.h"
#include "masterdata/jc_dwinfo.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmx {

namespace {

// The price is typed as a NUMERIC(18,4); the date is shown and typed as yyyy-MM-dd.
class GoodsLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Price and Registered are the only cells that addGoodsRow leaves editable, so the base editor
    // at the end is just a fallback for other columns.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() == Tfrm_khinfo1::Price) {
            auto* e = new QLineEdit(parent);
            e->setAlignment(Qt::AlignRight);
            e->setValidator(new DecimalValidator(18, 4, e));
            return e;
        }
        if (index.column() == Tfrm_khinfo1::Registered) {
            // QDateEdit exchanges its value with the cell as a QDate, not as text, which is what
            // takeGoods reads back with toDate.
            auto* e = new QDateEdit(parent);
            e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            e->setCalendarPopup(true);
            return e;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // This affects painting only: the cell keeps its QDate, and goodsShown reads the item's own
    // text without passing through here.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        if (value.metaType().id() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return QStyledItemDelegate::displayText(value, locale);
    }
};

// A width of 0 or less leaves the input unlimited. The validator belongs to the line edit and goes
// with it.
QLineEdit* textField(int width) {
    auto* w = new QLineEdit;
    if (width > 0) w->setValidator(new TextWidthValidator(width, w));
    return w;
}

} // namespace

// The order matters: m_values is filled first because build ends by showing it, and loadGoods
// comes last because it appends to the grid that build creates. A unit that is gone raises before
// any widget is made.
Tfrm_khinfo1::Tfrm_khinfo1(int unitId, QWidget* parent) : EditorDialog(unitId, QStringLiteral("单位资料"), parent) {
    TJC_DWINFO r(database());
    r.Load(unitId);
    if (!r.found()) Tbase::Fail(rowGoneText());
    m_values.dw_no = r.dw_no;
    m_values.dw_mc = r.dw_mc;
    m_values.dw_lxr = r.dw_lxr;
    m_values.dw_lxdh = r.dw_lxdh;
    m_values.dw_lx = r.dw_lx;
    m_values.dw_sjbm = r.dw_sjbm;
    m_values.dw_tyf = r.dw_tyf;
    m_values.dw_czhm = r.dw_czhm;
    m_values.dw_sjhm = r.dw_sjhm;
    m_values.dw_khdz = r.dw_khdz;
    m_values.dw_bbfh = r.dw_bbfh;
    m_values.dw_gkf = r.dw_gkf;
    m_values.dw_hsf = r.dw_hsf;
    m_values.dw_zjm = r.dw_zjm;
    m_values.dw_yf = r.dw_yf;
    build(QStringLiteral("单位资料"));
    loadGoods(unitId);
}

Tfrm_khinfo1::Tfrm_khinfo1(const QString& type, const QString& parentCode, QWidget* parent)
    : EditorDialog(QVariant(), QStringLiteral("单位资料"), parent) {
    m_values.dw_lx = type;
    // A unit added at the top of the tree gets the root code as its parent, never an empty one.
    m_values.dw_sjbm = parentCode.isEmpty() ? TJC_DWINFO::rootCode() : parentCode;
    build(QStringLiteral("单位资料"));
}

// Called once by each constructor, after m_values is set. It creates the widgets, shows the values
// and then applies the user's right level.
void Tfrm_khinfo1::build(const QString& caption) {
    setObjectName(QStringLiteral("frm_khinfo1"));
    setWindowTitle(caption);
    // The form goes onto the first page; the pages take the place of the form.
    auto* box = static_cast<QVBoxLayout*>(layout());
    // removeItem takes the form out of the box without deleting it. It must also lose its parent,
    // because setLayout refuses a layout that still belongs to another layout. From then on the
    // fields added to it appear on the first page.
    box->removeItem(formLayout());
    formLayout()->setParent(nullptr);
    auto* basic = new QWidget;
    basic->setLayout(formLayout());
    m_pages = new QTabWidget;
    m_pages->addTab(basic, QStringLiteral("基本资料"));
    box->insertWidget(0, m_pages, 1);

    // No record is loaded into this object. It only supplies column widths, precision and scale,
    // so the input limits follow the table definition.
    TJC_DWINFO sizes(database());
    QLineEdit* no = textField(sizes.dw_no.width());
    QLineEdit* name = textField(sizes.dw_mc.width());
    addField(QStringLiteral("dw_no"), QStringLiteral("单位编号："), no);
    addField(QStringLiteral("dw_mc"), QStringLiteral("单位名称："), name);
    for (QWidget* w : {static_cast<QWidget*>(no), static_cast<QWidget*>(name)})
        if (auto* label = qobject_cast<QLabel*>(formLayout()->labelForField(w)))
            label->setStyleSheet(QStringLiteral("color: blue"));
    addField(QStringLiteral("dw_lxr"), QStringLiteral("联系人："), textField(sizes.dw_lxr.width()));
    addField(QStringLiteral("dw_lxdh"), QStringLiteral("联系电话："), textField(sizes.dw_lxdh.width()));
    m_type = new QComboBox;
    // The combo shows the readable text and carries the type code as item data. showValues and
    // takeValues work with the code, so the wording can change without touching stored values.
    for (const QString& t : {kUnitCustomer, kUnitSupplier, kUnitOutsourcing}) m_type->addItem(unitTypeText(t), t);
    addField(QStringLiteral("dw_lx"), QStringLiteral("单位类型："), m_type);
    addField(QStringLiteral("dw_tyf"), QString(), new QCheckBox(QStringLiteral("停用否")));
    addField(QStringLiteral("dw_khdz"), QStringLiteral("单位地址："), textField(sizes.dw_khdz.width()));
    addField(QStringLiteral("dw_czhm"), QStringLiteral("传真号码："), textField(sizes.dw_czhm.width()));
    addField(QStringLiteral("dw_sjhm"), QStringLiteral("手机号码："), textField(sizes.dw_sjhm.width()));
    addField(QStringLiteral("dw_hsf"), QString(), new QCheckBox(QStringLiteral("含税")));
    addField(QStringLiteral("dw_zjm"), QStringLiteral("助记码："), textField(sizes.dw_zjm.width()));
    auto* freight = new QLineEdit;
    freight->setAlignment(Qt::AlignRight);
    freight->setValidator(new DecimalValidator(sizes.dw_yf.keptPrecision(), sizes.dw_yf.scale(), freight));
    addField(QStringLiteral("dw_yf"), QStringLiteral("运费："), freight);

    // Page "物品资料": the goods with their agreed price.
    auto* goodsPage = new QWidget;
    auto* goodsLayout = new QVBoxLayout(goodsPage);
    auto* goodsButtons = new QHBoxLayout;
    m_pickGoods = new QPushButton(QStringLiteral("物品..."));
    m_pickGoods->setToolTip(QStringLiteral("选择物品"));
    m_deleteLine = new QPushButton(QStringLiteral("删行"));
    // In a dialog, push buttons are auto-default, so Enter pressed in a field could otherwise
    // trigger one of these two.
    m_pickGoods->setAutoDefault(false);
    m_deleteLine->setAutoDefault(false);
    goodsButtons->addWidget(m_pickGoods);
    goodsButtons->addWidget(m_deleteLine);
    goodsButtons->addStretch();
    goodsLayout->addLayout(goodsButtons);
    // Columns follow GoodsColumn, whose last entry Registered is 7, giving 8 columns. A new column
    // needs its enum entry, its header label at the same position and its cell in addGoodsRow.
    m_goods = new QTableWidget(0, Registered + 1);
    m_goods->setObjectName(QStringLiteral("gridGoods"));
    m_goods->setHorizontalHeaderLabels({QStringLiteral("物品编号"), QStringLiteral("物品名称"), QStringLiteral("型号"),
                                        QStringLiteral("规格"), QStringLiteral("计量单位"), QStringLiteral("定价"),
                                        QStringLiteral("最近一次交易价"), QStringLiteral("登记日期")});
    // The view does not take ownership of a delegate, so the grid is passed as its parent.
    m_goods->setItemDelegate(new GoodsLineDelegate(m_goods));
    m_goods->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_goods->verticalHeader()->hide();
    m_goods->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    goodsLayout->addWidget(m_goods, 1);
    m_pages->addTab(goodsPage, QStringLiteral("物品资料"));
    connect(m_pickGoods, &QPushButton::clicked, this, &Tfrm_khinfo1::pickGoods);
    connect(m_deleteLine, &QPushButton::clicked, this, &Tfrm_khinfo1::deleteGoodsLine);

    resize(560, 460);
    // Must follow the last addField, because showValues looks up each widget by column name and
    // uses it unchecked.
    showValues();
    // Right level 1 shows the unit without letting it change.
    const bool modify = currentSession().level(Level::Units) >= 2;
    if (!modify) {
        // The flag is also tested by deleteGoodsLine, pickGoods and isModified. The grid and its
        // buttons are switched off separately below; loadGoods can still fill the grid afterwards.
        setReadOnly(true);
        m_goods->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_deleteLine->setEnabled(false);
    }
    m_pickGoods->setEnabled(modify);
}

void Tfrm_khinfo1::showValues() {
    const UnitValues& v = m_values;
    auto text = [this](const char* column, const QString& value) {
        // The cast is unchecked: the name must be one that build registered with a QLineEdit.
        static_cast<QLineEdit*>(fieldWidget(QString::fromLatin1(column)))->setText(value);
    };
    text("dw_no", v.dw_no);
    text("dw_mc", v.dw_mc);
    text("dw_lxr", v.dw_lxr);
    text("dw_lxdh", v.dw_lxdh);
    text("dw_khdz", v.dw_khdz);
    text("dw_czhm", v.dw_czhm);
    text("dw_sjhm", v.dw_sjhm);
    text("dw_zjm", v.dw_zjm);
    text("dw_yf", v.dw_yf.toPlain());
    static_cast<QCheckBox*>(fieldWidget(QStringLiteral("dw_tyf")))->setChecked(v.dw_tyf);
    static_cast<QCheckBox*>(fieldWidget(QStringLiteral("dw_hsf")))->setChecked(v.dw_hsf);
    // findData returns -1 for a code that is not in the list, such as the empty type of a new
    // unit. Nothing is then selected, and takeValues reads that state back as an empty type.
    m_type->setCurrentIndex(m_type->findData(v.dw_lx));
}

void Tfrm_khinfo1::loadGoods(int unitId) {
    const ListQuery q = unitGoodsQuery(unitId);
    QSqlQuery r = database().query(q.sql, q.params);
    while (r.next()) {
        addGoodsRow(r.value("wpid").toInt(),
                    {r.value("wp_no").toString(), r.value("wp_mc").toString(), r.value("wp_xh").toString(),
                     r.value("wp_gg").toString(), r.value("wp_jldw").toString()},
                    Decimal::fromVariant(r.value("wpdj")), Decimal::fromVariant(r.value("zjdj")),
                    r.value("djrq").toDate());
    }
}

// Shared by loadGoods and appendGoods. texts holds the five descriptive cells in enum order,
// GoodsNo (0) to GoodsUnit (4); a missing entry becomes an empty cell. Every column gets an item,
// and takeGoods relies on that when it uses items without a null check.
void Tfrm_khinfo1::addGoodsRow(int wpid, const QStringList& texts, const Decimal& price, const Decimal& lastPrice,
                               const QDate& registered) {
    const int row = m_goods->rowCount();
    m_goods->insertRow(row);
    auto fixed = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    };
    for (int c = GoodsNo; c <= GoodsUnit; ++c) m_goods->setItem(row, c, fixed(texts.value(c)));
    // The goods key is not shown in any column. It travels with the number cell, where takeGoods
    // picks it up for saving.
    m_goods->item(row, GoodsNo)->setData(Qt::UserRole, wpid);
    auto* priceItem = new QTableWidgetItem(price.toPlain());
    priceItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_goods->setItem(row, Price, priceItem);
    QTableWidgetItem* last = fixed(lastPrice.toPlain());
    last->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_goods->setItem(row, LastPrice, last);
    auto* date = new QTableWidgetItem;
    // Without a valid date the cell stays empty, and takeGoods returns an invalid QDate for it.
    if (registered.isValid()) date->setData(Qt::EditRole, registered);
    m_goods->setItem(row, Registered, date);
}

void Tfrm_khinfo1::appendGoods(const QList<int>& goodsKeys) {
    // Covers a picker that returned no goods, and avoids building a query for an empty key list.
    if (goodsKeys.isEmpty()) return;
    runFlow([&] {
        // Read once, so all rows added together carry the same date.
        const QDate today = currentSession().tool.ServerDate();
        const ListQuery q = goodsForUnitLinesQuery(goodsKeys);
        QSqlQuery r = database().query(q.sql, q.params);
        while (r.next()) {
            addGoodsRow(r.value("ID").toInt(),
                        {r.value("wp_no").toString(), r.value("wp_mc").toString(), r.value("wp_xh").toString(),
                         r.value("wp_gg").toString(), r.value("wp_jldw").toString()},
                        Decimal(), Decimal(), today);
        }
    });
}

// Only the grid changes here; the stored lines are untouched until writeRecord passes on the
// remaining rows. With no current cell the row is -1 and nothing happens.
void Tfrm_khinfo1::deleteGoodsLine() {
    if (isReadOnly()) return;
    const int row = m_goods->currentRow();
    if (row < 0 || row >= m_goods->rowCount()) return;
    m_goods->removeRow(row);
}

void Tfrm_khinfo1::pickGoods() {
    if (isReadOnly()) return;
    appendGoods(PickGoods(this, 0, QString()));
}

UnitValues Tfrm_khinfo1::takeValues() const {
    // Starting from the loaded copy keeps the columns that have no input here, such as dw_sjbm,
    // dw_bbfh and dw_gkf. Starting from an empty UnitValues would blank them on save.
    UnitValues v = m_values;
    auto text = [this](const char* column) {
        return static_cast<QLineEdit*>(fieldWidget(QString::fromLatin1(column)))->text();
    };
    v.dw_no = text("dw_no");
    v.dw_mc = text("dw_mc");
    v.dw_lxr = text("dw_lxr");
    v.dw_lxdh = text("dw_lxdh");
    v.dw_khdz = text("dw_khdz");
    v.dw_czhm = text("dw_czhm");
    v.dw_sjhm = text("dw_sjhm");
    v.dw_zjm = text("dw_zjm");
    const QString freight = text("dw_yf").trimmed();
    // Blank freight counts as 0, while text that does not parse stops the save. The check is
    // needed despite the validator, because a line edit can still hold incomplete input.
    const auto yf = freight.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(freight);
    if (!yf) Tbase::Fail(QStringLiteral("运费不是有效的数字"));
    v.dw_yf = *yf;
    v.dw_tyf = static_cast<QCheckBox*>(fieldWidget(QStringLiteral("dw_tyf")))->isChecked();
    v.dw_hsf = static_cast<QCheckBox*>(fieldWidget(QStringLiteral("dw_hsf")))->isChecked();
    v.dw_lx = m_type->currentIndex() < 0 ? QString() : m_type->currentData().toString();
    return v;
}

// Gives one line per grid row, in grid order. The same goods listed twice give two lines, as
// nothing is merged here.
QList<UnitGoodsLine> Tfrm_khinfo1::takeGoods() const {
    QList<UnitGoodsLine> lines;
    for (int row = 0; row < m_goods->rowCount(); ++row) {
        UnitGoodsLine g;
        g.wpid = m_goods->item(row, GoodsNo)->data(Qt::UserRole).toInt();
        const QString price = m_goods->item(row, Price)->text().trimmed();
        const auto wpdj = price.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(price);
        if (!wpdj) Tbase::Fail(QStringLiteral("定价不是有效的数字"));
        g.wpdj = *wpdj;
        // The user cannot edit this cell, so unreadable text falls back to 0 instead of refusing
        // the save as the agreed price does.
        g.zjdj = Decimal::parse(m_goods->item(row, LastPrice)->text()).value_or(Decimal());
        g.djrq = m_goods->item(row, Registered)->data(Qt::EditRole).toDate();
        lines << g;
    }
    return lines;
}

// The comparison is by text and order: changing a price from 5 to 5.0 counts as a change, while
// appending a row and deleting it again does not.
QStringList Tfrm_khinfo1::goodsShown() const {
    QStringList rows;
    for (int row = 0; row < m_goods->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < m_goods->columnCount(); ++c)
            cells << (m_goods->item(row, c) ? m_goods->item(row, c)->text() : QString());
        rows << cells.join(u'\t');
    }
    return rows;
}

void Tfrm_khinfo1::markUnmodified() {
    EditorDialog::markUnmodified();
    // Takes the snapshot that isModified compares with, so it has to be renewed whenever the base
    // class resets its own state.
    m_goodsLoaded = goodsShown();
}

bool Tfrm_khinfo1::isModified() const {
    // In read-only mode differences in the goods lines are ignored, leaving the answer to the base
    // class.
    return EditorDialog::isModified() || (!isReadOnly() && goodsShown() != m_goodsLoaded);
}

// Clearing the current cell makes the view commit and close an open editor; otherwise takeGoods
// would read the old value. It also leaves no current row, so after a refused save a line must be
// selected again before it can be deleted.
void Tfrm_khinfo1::writeRecord() {
    // A price or date still being typed is taken first.
    m_goods->setCurrentIndex(QModelIndex());
    // Fields and goods lines are both read before the database is touched, so an invalid freight
    // or price raises with nothing written.
    const UnitValues v = takeValues();
    const QList<UnitGoodsLine> goods = takeGoods();
    if (isNew()) {
        // A new unit has no key until addUnit returns one; an edited unit keeps the key it was
        // opened with.
        setSavedKey(addUnit(database(), v, goods));
    } else {
        editUnit(database(), key().toInt(), v, goods);
        setSavedKey(key());
    }
}

} // namespace qmx
