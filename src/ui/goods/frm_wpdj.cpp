// Goods window.
#include "goods/frm_wpdj.h"
#include "framework/screenhooks.h"
#include "framework/unsavedchanges.h"
#include "app/dblink.h"
#include "app/startup.h"
#include "framework/fieldvalidator.h"
#include "masterdata/frm_jbxx.h"
#include "masterdata/jc_dwinfo.h"
#include "masterdata/refdata.h"
#include "masterdata/dwinfo.h"
#include "units/pickunit.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "records/saverecord.h"
#include "stock/jc_wpinfo.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qmx {

namespace {

// The default supplier "...": the supplier picker.
int pickSupplier(QWidget* parent) { return PickUnit(parent, kUnitSupplier); }

// The picker sits in a function-local static: all goods windows share it, and it is set up on
// first use, whatever the order in which other static objects are built.
Tfrm_wpdj::SupplierPicker& supplierPicker() {
    static Tfrm_wpdj::SupplierPicker picker = &pickSupplier;
    return picker;
}

// The value-list kind behind each "..." column other than the supplier.
QString valueKindOf(const QString& column) {
    // These comparisons are case-sensitive, unlike field(), so the names must be spelled as in the
    // constructor's addRow calls. An unlisted column gives an empty kind, on which pick() does
    // nothing.
    if (column == QLatin1String("WP_JLDW")) return QStringLiteral("计量单位");
    if (column == QLatin1String("wp_qy")) return QStringLiteral("区域");
    if (column == QLatin1String("wp_cgy")) return QStringLiteral("采购员");
    return {};
}

} // namespace

void Tfrm_wpdj::setSupplierPicker(SupplierPicker picker) {
    // Calling an empty std::function throws, so an empty argument is swapped for the default and
    // the stored picker stays callable.
    supplierPicker() = picker ? std::move(picker) : &pickSupplier;
}

// Builds the widgets first, then fills them from the stored row (Edit) or from empty values under
// the parent code (New). A stored row that is gone raises from here, so the caller never gets a
// half-filled window. In New mode the id passed in is ignored and kept as 0.
Tfrm_wpdj::Tfrm_wpdj(Mode mode, int id, const QString& parentCode, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_id(mode == Edit ? id : 0),
      m_parentCode(parentCode.isEmpty() ? TJC_WPINFO::rootCode() : parentCode) {
    setObjectName(QStringLiteral("frm_wpdj"));
    setWindowTitle(QStringLiteral("物品资料"));
    const Session s = currentSession();
    m_level = s.level(Level::Goods);

    // Serves only for the column widths and precisions; the stored row is read into a separate
    // object further down.
    TJC_WPINFO widths(currentSession().db);
    m_form = new QWidget;
    new QFormLayout(m_form);
    // The order in which fields are appended from here on is also the Tab order set below, so
    // moving a row in the form means moving its append as well.
    m_fields.clear();
    auto line = [&](const QString& column, const FieldBase& f) { return addLine(column, f.width()); };
    addRow(QStringLiteral("物品编号："), line("WP_NO", widths.WP_NO));
    addRow(QStringLiteral("物品名称："), line("WP_MC", widths.WP_MC));
    addRow(QStringLiteral("型号："), line("WP_XH", widths.WP_XH));
    addRow(QStringLiteral("规格："), line("WP_GG", widths.WP_GG));
    addRow(QStringLiteral("产品描述："), line("WP_BZ", widths.WP_BZ));
    addRow(QStringLiteral("计量单位："), line("WP_JLDW", widths.WP_JLDW), QStringLiteral("WP_JLDW"));
    addRow(QStringLiteral("助记码："), line("wp_zjm", widths.wp_zjm));
    // Width 0 means no width validator: this line only shows the supplier's name, while the key
    // that gets saved is kept in m_dwid.
    auto* supplier = addLine(QStringLiteral("dw_mc"), 0);
    supplier->setReadOnly(true);
    addRow(QStringLiteral("默认供货商："), supplier, QStringLiteral("dw_mc"));
    addRow(QStringLiteral("区域："), line("wp_qy", widths.wp_qy), QStringLiteral("wp_qy"));
    addRow(QStringLiteral("采购员："), line("wp_cgy", widths.wp_cgy), QStringLiteral("wp_cgy"));
    auto* kind = new QComboBox;
    kind->setEditable(true);
    kind->lineEdit()->setValidator(new TextWidthValidator(widths.wp_wllb.width(), kind));
    runFlow([&] {
        QSqlQuery q = currentSession().db.query(QStringLiteral("SELECT SVALUE FROM JC_QTLX WHERE ZDLX = ? ORDER BY SVALUE DESC"),
                                 {QStringLiteral("物料类别")});
        while (q.next()) kind->addItem(q.value(0).toString());
    });
    m_fields.append({QStringLiteral("wp_wllb"), kind});
    addRow(QStringLiteral("物料类别："), kind);
    auto amount = [&](const QString& column, const FieldBase& f) {
        auto* w = new QLineEdit;
        w->setObjectName(column);
        w->setAlignment(Qt::AlignRight);
        w->setValidator(new DecimalValidator(f.keptPrecision(), f.scale(), w));
        m_fields.append({column, w});
        return w;
    };
    addRow(QStringLiteral("售价："), amount(QStringLiteral("WP_LSJG"), widths.WP_LSJG));
    // Losses are valued at it.
    addRow(QStringLiteral("成本价："), amount(QStringLiteral("WP_CBJG"), widths.WP_CBJG));
    addRow(QStringLiteral("条码："), line("wp_tm", widths.wp_tm));
    auto* stopped = new QCheckBox(QStringLiteral("是否停用"));
    m_fields.append({QStringLiteral("WP_TYF"), stopped});
    addRow(QString(), stopped);
    auto* product = new QCheckBox(QStringLiteral("产品"));
    m_fields.append({QStringLiteral("WP_ISCPF"), product});
    // The box stays out of sight, but showValues() and values() carry the flag through it, so
    // saving a stored item leaves its flag as it was.
    product->setVisible(false);

    auto* memo = new QPlainTextEdit;
    memo->setObjectName(QStringLiteral("wp_cpzy"));
    m_fields.append({QStringLiteral("wp_cpzy"), memo});

    m_pages = new QTabWidget;
    m_pages->addTab(m_form, QStringLiteral("物品资料"));
    m_pages->addTab(memo, QStringLiteral("备注"));

    m_save = new QPushButton(QStringLiteral("保存"));
    m_close = new QPushButton(QStringLiteral("关闭"));
    for (QPushButton* b : {m_save, m_close}) {
        // Without this, Enter in a field could press a button as the dialog's default; Enter on
        // the buttons themselves is handled in eventFilter().
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    m_save->setShortcut(QKeySequence::Save); // Ctrl+S from any field
    m_save->setToolTip(QStringLiteral("保存 (Ctrl+S)"));
    connect(m_save, &QPushButton::clicked, this, &Tfrm_wpdj::save);
    connect(m_close, &QPushButton::clicked, this, &Tfrm_wpdj::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_pages, 1);
    box->addLayout(buttons);

    // Tab and Enter go through the fields in order, then "保存" and "关闭".
    QWidget* previous = nullptr;
    for (const auto& [column, w] : m_fields) {
        // One of these is hidden and the other is on the second page, so neither belongs in the
        // first page's Tab chain.
        if (column == QLatin1String("WP_ISCPF") || column == QLatin1String("wp_cpzy")) continue;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
    setTabOrder(previous, m_save);
    setTabOrder(m_save, m_close);

    if (m_mode == Edit) {
        TJC_WPINFO r(currentSession().db);
        r.Load(m_id);
        if (!r.found()) Tbase::Fail(rowGoneText());
        m_values = goodsValues(r);
        // Edit callers may pass an empty parent code, which the initialiser turned into the root
        // code; the row's own parent replaces it.
        m_parentCode = r.WP_SJBM;
    } else {
        m_values.WP_SJBM = m_parentCode;
    }
    showValues(m_values);
    // Passing true changes no flag; the call is made so that the button is enabled or disabled by
    // the user's level.
    setSaveAllowed(true);
    resize(460, 560);
}

// Creates the line and registers it under its column, but does not place it: addRow() does that.
// Callers that need no length limit pass 0.
QLineEdit* Tfrm_wpdj::addLine(const QString& column, int width) {
    auto* w = new QLineEdit;
    w->setObjectName(column);
    if (width > 0) w->setValidator(new TextWidthValidator(width, w));
    m_fields.append({column, w});
    return w;
}

// Places a widget in the form and routes its keys through eventFilter(). With a pick column it
// also adds the "..." button and registers it, which is what makes F4 work for that field.
void Tfrm_wpdj::addRow(const QString& label, QWidget* w, const QString& pickColumn) {
    auto* form = static_cast<QFormLayout*>(m_form->layout());
    w->installEventFilter(this);
    // In an editable box the inner line edit receives the typing, so it needs the filter too. The
    // box must be editable before it comes here, because lineEdit() is null otherwise.
    if (auto* combo = qobject_cast<QComboBox*>(w)) combo->lineEdit()->installEventFilter(this);
    if (pickColumn.isEmpty()) {
        if (label.isEmpty()) form->addRow(w);
        else form->addRow(label, w);
        return;
    }
    auto* button = new QPushButton(QStringLiteral("..."));
    // The button takes no focus, so Tab skips it and a click leaves the keyboard in the field; F4
    // is the keyboard's way to the picker.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(28);
    connect(button, &QPushButton::clicked, this, [this, pickColumn] { pick(pickColumn); });
    m_pickButtons.append({pickColumn, button});
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(w, 1);
    row->addWidget(button);
    form->addRow(label, row);
}

QWidget* Tfrm_wpdj::field(const QString& column) const {
    for (const auto& [c, w] : m_fields)
        if (c.compare(column, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

QPushButton* Tfrm_wpdj::pickButton(const QString& column) const {
    for (const auto& [c, b] : m_pickButtons)
        if (c.compare(column, Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}

// Writes the values into the widgets and takes them as the new unmodified state. The casts rely on
// the constructor having registered each column with exactly this widget type; a column missing
// there would give a null pointer here.
void Tfrm_wpdj::showValues(const GoodsValues& v) {
    auto text = [this](const char* column, const QString& value) {
        static_cast<QLineEdit*>(field(QLatin1String(column)))->setText(value);
    };
    text("WP_NO", v.WP_NO);
    text("WP_MC", v.WP_MC);
    text("WP_XH", v.WP_XH);
    text("WP_GG", v.WP_GG);
    text("WP_BZ", v.WP_BZ);
    text("WP_JLDW", v.WP_JLDW);
    text("wp_zjm", v.wp_zjm);
    text("wp_qy", v.wp_qy);
    text("wp_cgy", v.wp_cgy);
    text("wp_tm", v.wp_tm);
    text("WP_LSJG", v.WP_LSJG.toPlain());
    text("WP_CBJG", v.WP_CBJG.toPlain());
    static_cast<QComboBox*>(field(QStringLiteral("wp_wllb")))->setCurrentText(v.wp_wllb);
    static_cast<QCheckBox*>(field(QStringLiteral("WP_TYF")))->setChecked(v.WP_TYF);
    static_cast<QCheckBox*>(field(QStringLiteral("WP_ISCPF")))->setChecked(v.WP_ISCPF);
    static_cast<QPlainTextEdit*>(field(QStringLiteral("wp_cpzy")))->setPlainText(v.wp_cpzy);
    setSupplier(v.wp_dwid);
    // The snapshot is read back from the widgets instead of copied from v, so text that a widget
    // changes on the way in does not count as the clerk's edit. The supplier must be set before
    // it, since values() reads m_dwid.
    m_shown = values();
}

// Starts from m_values and overwrites what has a widget, so columns without one, such as wp_ckid,
// pass through a save unchanged.
GoodsValues Tfrm_wpdj::values() const {
    GoodsValues v = m_values;
    auto text = [this](const char* column) { return static_cast<QLineEdit*>(field(QLatin1String(column)))->text(); };
    v.WP_NO = text("WP_NO");
    v.WP_MC = text("WP_MC");
    v.WP_XH = text("WP_XH");
    v.WP_GG = text("WP_GG");
    v.WP_BZ = text("WP_BZ");
    v.WP_JLDW = text("WP_JLDW");
    v.wp_zjm = text("wp_zjm");
    v.wp_qy = text("wp_qy");
    v.wp_cgy = text("wp_cgy");
    v.wp_tm = text("wp_tm");
    auto amount = [&](const char* column) {
        const QString t = text(column).trimmed();
        // A blank or unreadable amount becomes a default Decimal instead of an error.
        return t.isEmpty() ? Decimal() : Decimal::parse(t).value_or(Decimal());
    };
    v.WP_LSJG = amount("WP_LSJG");
    v.WP_CBJG = amount("WP_CBJG");
    v.wp_wllb = static_cast<QComboBox*>(field(QStringLiteral("wp_wllb")))->currentText();
    v.WP_TYF = static_cast<QCheckBox*>(field(QStringLiteral("WP_TYF")))->isChecked();
    v.WP_ISCPF = static_cast<QCheckBox*>(field(QStringLiteral("WP_ISCPF")))->isChecked();
    v.wp_cpzy = static_cast<QPlainTextEdit*>(field(QStringLiteral("wp_cpzy")))->toPlainText();
    v.wp_dwid = m_dwid;
    if (m_mode == New) v.WP_SJBM = m_parentCode;
    return v;
}

// Goes through showValues(), which renews the snapshot: values prefilled by the caller do not
// bring up the save question when the window is closed untouched.
void Tfrm_wpdj::setValues(const GoodsValues& v) {
    m_values = v;
    if (m_mode == New) m_values.WP_SJBM = m_parentCode;
    showValues(m_values);
}

void Tfrm_wpdj::giveDefaultWarehouse(int warehouseKey) {
    // Key 0 stands for no warehouse; one already set is kept. With 0 stored and 3 given, both
    // copies become 3, so isModified() stays false, yet the next save writes 3.
    if (m_values.wp_ckid != 0) return;
    m_values.wp_ckid = warehouseKey;
    m_shown.wp_ckid = warehouseKey; // not typed by the clerk: no change to ask about
}

// Takes the key as given and looks up only the name. With key 0, or a unit that is not found, the
// name is blank; in the second case the key is still kept and saved.
void Tfrm_wpdj::setSupplier(int key) {
    m_dwid = key;
    QString name;
    if (key > 0) {
        runFlow([&] {
            TJC_DWINFO unit(currentSession().db);
            unit.Load(key);
            if (unit.found()) name = unit.dw_mc;
        });
    }
    static_cast<QLineEdit*>(field(QStringLiteral("dw_mc")))->setText(name);
}

void Tfrm_wpdj::setSaveAllowed(bool allowed) {
    // Works one way: once false has been passed, a later true cannot turn saving on again.
    m_saveAllowed = m_saveAllowed && allowed;
    m_save->setEnabled(m_saveAllowed && m_level >= 2);
}

void Tfrm_wpdj::pick(const QString& column) {
    if (column == QLatin1String("dw_mc")) {
        // 0 means the picker was left without a choice, so the present supplier stays.
        if (const int key = supplierPicker()(this)) setSupplier(key);
        return;
    }
    const QString kind = valueKindOf(column);
    if (kind.isEmpty()) return;
    auto* edit = static_cast<QLineEdit*>(field(column));
    // An empty result means nothing was chosen and leaves the text alone; the focus returns to the
    // field either way.
    if (const auto chosen = Tfrm_jbxx::pick(kind, QString(), this)) edit->setText(*chosen);
    edit->setFocus();
}

// Writes through addGoods or editGoods inside runFlow; on failure the window stays open with what
// was typed. After success a new-item window empties itself for the next item, while an edit
// window closes by accept(). reject() also calls this when the clerk answers Yes.
bool Tfrm_wpdj::save() {
    // The disabled button is not enough of a guard, because save() is public and can be called
    // directly.
    if (m_level < 2 || !m_saveAllowed) {
        prompter().message(QStringLiteral("无此权限"), QStringLiteral("提示"));
        return false;
    }
    const GoodsValues v = values();
    if (!runFlow([&] {
        if (m_mode == New) {
            m_savedId = addGoods(currentSession().db, v);
        } else {
            editGoods(currentSession().db, m_id, v);
            m_savedId = m_id;
        }
    }))
        return false;
    // done() reads this flag, so it must be set before anything that closes the window.
    m_savedAny = true;
    // The next item starts before the message shows: closing the message gives the keyboard
    // back to the field focused when it opened, which must be 物品编号.
    if (m_mode == New) startNew();
    prompter().message(QStringLiteral("保存成功"), QStringLiteral("提示"));
    // Hides the window, which is how CloseAfterAsking() learns that the save has already closed
    // it.
    if (m_mode == Edit) accept();
    return true;
}

// Clears everything but the parent code, supplier and remarks included. As showValues() renews the
// snapshot, closing the window straight afterwards asks nothing.
void Tfrm_wpdj::startNew() {
    GoodsValues next;
    next.WP_SJBM = m_parentCode;
    m_values = next;
    showValues(m_values);
    m_pages->setCurrentIndex(0);
    field(QStringLiteral("WP_NO"))->setFocus();
}

void Tfrm_wpdj::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; page and focus are then left where the clerk had them.
    if (!event->spontaneous()) {
        m_pages->setCurrentIndex(0);
        field(QStringLiteral("WP_NO"))->setFocus(Qt::OtherFocusReason);
    }
}

void Tfrm_wpdj::reject() {
    // Someone who may not save is not asked, since answering Yes would only be refused.
    const bool mayChange = m_saveAllowed && m_level >= 2;
    if (CloseAfterAsking(this, mayChange && isModified(), [this] { return save(); })) QDialog::reject();
}

void Tfrm_wpdj::done(int result) {
    // Closing a new-item window after a save reports OK, so the opener reads its list again.
    QDialog::done(m_mode == New && m_savedAny ? QDialog::Accepted : result);
}

// Gives Enter the role of Tab in the fields and of a click on the two buttons, and opens a field's
// picker on F4. Handled keys return true so that the widget does not act on them as well.
bool Tfrm_wpdj::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (watched == m_save || watched == m_close)) {
            auto* button = static_cast<QPushButton*>(watched);
            if (button->isEnabled()) button->click();
            return true;
        }
        QWidget* w = qobject_cast<QWidget*>(watched);
        // Steps from the inner line edit up to the box, because m_fields holds the box.
        if (w && qobject_cast<QComboBox*>(w->parentWidget())) w = w->parentWidget(); // an editable box's line
        if (enter) {
            auto* combo = qobject_cast<QComboBox*>(w);
            // While the drop-down list is open, Enter has to reach it to take the highlighted
            // entry.
            if (!(combo && combo->view() && combo->view()->isVisible())) {
                focusNextChild();
                return true;
            }
        }
        // A field without a "..." button, such as the type box, matches nothing here, and the key
        // goes on to Qt's own handling.
        if (key->key() == Qt::Key_F4 && w) {
            for (const auto& [c, f] : m_fields)
                if (f == w && pickButton(c)) {
                    pick(c);
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qmx
