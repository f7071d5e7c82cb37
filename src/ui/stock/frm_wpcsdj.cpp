// Opening quantity entry dialog.
#include "stock/frm_wpcsdj.h"
#include "framework/screenhooks.h"
#include "app/startup.h"
#include "framework/unsavedchanges.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "records/tbase.h"
#include "stock/openingstock.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qmx {

namespace {
// Lets the clerk enter the opening quantity and unit cost of one goods item in one warehouse. The
// constructor loads the stored line and remembers the texts it shows; the amount is recalculated
// on every keystroke, and the remembered texts later tell whether anything was changed. Enter is
// steered by an event filter from quantity to price to saving. Saving parses both fields again,
// and closes the dialog only when the store succeeds. A blank field counts as 0, while text that
// is no number gives an empty result.
std::optional<Decimal> number(const QLineEdit* e) {
    const QString t = e->text().trimmed();
    return t.isEmpty() ? std::optional<Decimal>(Decimal(0)) : Decimal::parse(t);
}
} // namespace

Tfrm_wpcsdj::Tfrm_wpcsdj(int warehouse, int goods, QWidget* parent)
    : QDialog(parent), m_warehouse(warehouse), m_goods(goods) {
    setObjectName(QStringLiteral("frm_wpcsdj"));
    setWindowTitle(QStringLiteral("初始数量登记"));
    m_qty = new QLineEdit;
    m_qty->setObjectName(QStringLiteral("sub_wpsl"));
    m_price = new QLineEdit;
    m_price->setObjectName(QStringLiteral("sub_wpdj"));
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("sub_wpje"));
    // Filled only by updateAmount; save does not read it and passes quantity and price alone.
    m_amount->setReadOnly(true); // price x quantity
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("库存数量"), m_qty);
    form->addRow(QStringLiteral("单价"), m_price);
    form->addRow(QStringLiteral("金额"), m_amount);
    m_ok = new QPushButton(QStringLiteral("确定"));
    auto* cancel = m_cancel = new QPushButton(QStringLiteral("取消"));
    // No default button: Enter in the quantity moves on to the price instead of saving a cost
    // not yet typed; Enter in the price saves, Enter on a focused button presses it.
    for (QPushButton* b : {m_ok, cancel}) {
        b->setAutoDefault(false);
        // The filter sits on the buttons as well because, with autoDefault off, Enter on a focused
        // button would not press it.
        b->installEventFilter(this);
    }
    m_qty->installEventFilter(this);
    m_price->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &Tfrm_wpcsdj::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_qty, &QLineEdit::textChanged, this, &Tfrm_wpcsdj::updateAmount);
    connect(m_price, &QLineEdit::textChanged, this, &Tfrm_wpcsdj::updateAmount);

    runFlow([&] {
        const OpeningLine l = LoadOpeningLine(currentSession().db, warehouse, goods);
        // Without a stored line both fields stay blank, which marks the entry as new to the clerk
        // instead of showing zeros.
        if (l.autoid > 0) {
            m_qty->setText(l.qty.toPlain());
            m_price->setText(l.price.toPlain());
        }
    });
    // Taken after loading, so the values just filled in do not count as a change.
    m_shownQty = m_qty->text();
    m_shownPrice = m_price->text();
    // Needed for the blank case: no text was set, so no textChanged signal has filled the amount
    // yet.
    updateAmount();
}

// Compares texts, not numbers: changing 2 to 2.0 counts as a change, and typing the old text back
// undoes it.
bool Tfrm_wpcsdj::isModified() const { return m_qty->text() != m_shownQty || m_price->text() != m_shownPrice; }

void Tfrm_wpcsdj::reject() {
    if (CloseAfterAsking(this, isModified(), [this] { return save(); })) QDialog::reject();
}

bool Tfrm_wpcsdj::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_qty) {
                m_price->setFocus(Qt::TabFocusReason);
                m_price->selectAll();
            } else if (watched == m_price) {
                save();
            } else if (auto* b = qobject_cast<QPushButton*>(watched); b && b->isEnabled()) {
                b->click();
            } else {
                return QDialog::eventFilter(watched, event);
            }
            // The key is consumed here, so the dialog does not handle the same Enter a second
            // time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_wpcsdj::updateAmount() {
    const auto q = number(m_qty);
    const auto p = number(m_price);
    // Quantity 12 at price 2.5 shows 30; with a blank price it shows 0. While either field is
    // unreadable the amount is cleared, so no stale product stays visible.
    m_amount->setText(q && p ? (*q * *p).toPlain() : QString());
}

bool Tfrm_wpcsdj::save() {
    const auto q = number(m_qty);
    const auto p = number(m_price);
    try {
        // Raised inside the try so that bad input is reported the same way as a refused save. The
        // dereferences on the next line rely on Fail throwing.
        if (!q || !p) Tbase::Fail(QStringLiteral("数量或单价不是有效的数字"));
        SaveOpeningStock(currentSession(), m_warehouse, m_goods, *q, *p);
    } catch (const Error& e) {
        prompter().error(e.message());
        // Back to what needs correcting: an unreadable quantity, else the price (a refused
        // zero price is the usual case).
        QLineEdit* fix = !q ? m_qty : m_price;
        fix->setFocus(Qt::OtherFocusReason);
        fix->selectAll();
        return false;
    }
    // The saved texts become the new baseline, so isModified is false from here on.
    m_shownQty = m_qty->text();
    m_shownPrice = m_price->text();
    accept();
    return true;
}

} // namespace qmx
