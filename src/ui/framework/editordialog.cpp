// Editor dialog base: form, buttons, Enter moving on, and the save with its messages.
#include "framework/editordialog.h"
#include "app/startup.h"
#include "framework/unsavedchanges.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include <QAbstractSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QPushButton>
#include <QToolButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qmx {

// Returns one widget to hand to addField: the box, with edit stretched and the button at its
// natural width. Laying edit out makes the box its parent. The button comes back through the
// pointer, which must not be null, so that the caller can connect its click.
QWidget* withPickButton(QLineEdit* edit, QToolButton** button) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(edit, 1);
    *button = new QToolButton;
    (*button)->setText(QStringLiteral("..."));
    l->addWidget(*button);
    // The field takes the focus as its box does (the first field of a new row, Tab order).
    w->setFocusPolicy(edit->focusPolicy());
    w->setFocusProxy(edit);
    return w;
}

// The NoFocus policy is also the mark setReadOnly looks for: a box with it stays read-only when
// the rest of the dialog becomes editable again.
QLineEdit* shownOnly() {
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

EditorDialog::EditorDialog(const QVariant& key, const QString& caption, QWidget* parent)
    : QDialog(parent), m_key(key) {
    setWindowTitle(caption);
    m_form = new QFormLayout;
    m_save = new QPushButton(QStringLiteral("保存"));
    m_cancel = new QPushButton(QStringLiteral("取消"));
    // No default button: Enter in a field moves on, Enter on a focused button presses it
    // (eventFilter).
    m_save->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_save->installEventFilter(this);
    m_cancel->installEventFilter(this);
    m_save->setShortcut(QKeySequence::Save); // Ctrl+S from any field (not while saving is off)
    m_save->setToolTip(QStringLiteral("保存 (Ctrl+S)"));
    connect(m_save, &QPushButton::clicked, this, &EditorDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

Tdm& EditorDialog::database() const { return currentSession().db; }

// The position in m_fields matters: markUnmodified and isModified pair each field with its stored
// value by index. An empty label gives the widget the whole row, as check boxes carry their own
// text.
void EditorDialog::addField(const QString& column, const QString& label, QWidget* widget) {
    if (label.isEmpty()) m_form->addRow(widget);
    else m_form->addRow(label, widget);
    widget->installEventFilter(this);
    // Tab order: the fields as added, then "保存" and "取消" (the buttons exist before the fields).
    if (!m_fields.empty()) setTabOrder(m_fields.back().second, widget);
    // Repeated for each field so that the buttons stay last: after A and then B the chain is A, B,
    // "保存", "取消".
    setTabOrder(widget, m_save);
    setTabOrder(m_save, m_cancel);
    m_fields.emplace_back(column, widget);
}

void EditorDialog::focusFirstField() {
    for (const auto& [name, w] : m_fields) {
        // isVisibleTo(this) asks whether the field would show once the dialog does, so the test
        // does not depend on the dialog being on screen yet.
        if (!w->isEnabled() || !w->isVisibleTo(this) || !(w->focusPolicy() & Qt::TabFocus)) continue;
        // Read-only boxes can still hold the focus, so they have to be passed over by hand.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly()) continue;
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w); s && s->isReadOnly()) continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void EditorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // What the window shows when it opens is what closing it would lose nothing of.
    if (!m_shownOnce) markUnmodified();
    m_shownOnce = true;
    // A spontaneous event comes from the window system, for instance on restoring a minimised
    // window; the focus then stays where the clerk left it.
    if (!event->spontaneous()) focusFirstField();
}

namespace {
// The value a field edits: its user property (text, checked, date, current text, ...).
QVariant fieldValue(const QWidget* w) {
    // A widget without a user property gives an invalid QVariant each time, so it does not count
    // as changed.
    const QMetaProperty p = w->metaObject()->userProperty();
    QVariant v = p.isValid() ? p.read(w) : QVariant();
    // The user property of a combo box is its text. The index is added so that moving between two
    // items with the same text still counts as a change.
    if (auto* c = qobject_cast<const QComboBox*>(w)) v = QVariantList{v, c->currentIndex()};
    return v;
}
} // namespace

void EditorDialog::markUnmodified() {
    m_loaded.clear();
    for (const auto& [name, w] : m_fields) m_loaded << fieldValue(w);
}

bool EditorDialog::isModified() const {
    // Before the first markUnmodified the sizes differ, and with nothing to compare against the
    // dialog counts as unchanged.
    if (m_readOnly || m_loaded.size() != qsizetype(m_fields.size())) return false;
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (fieldValue(m_fields[i].second) != m_loaded[qsizetype(i)]) return true;
    return false;
}

void EditorDialog::reject() {
    if (CloseAfterAsking(this, isModified(), [this] { return save(); })) QDialog::reject();
}

QWidget* EditorDialog::fieldWidget(const QString& column) const {
    for (const auto& [name, w] : m_fields)
        if (name.compare(column, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

void EditorDialog::setReadOnly(bool on) {
    m_readOnly = on;
    m_save->setEnabled(!on);
    for (const auto& [name, w] : m_fields) {
        // Text and spin boxes (date boxes too) stay enabled, so their content can still be
        // selected and copied. Other widgets are disabled as a whole, a box from withPickButton
        // together with its button.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(on || e->focusPolicy() == Qt::NoFocus);
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->setReadOnly(on);
        else w->setEnabled(!on);
    }
}

bool EditorDialog::save() {
    // The disabled button covers the click and Ctrl+S; this covers direct callers.
    if (m_readOnly) return false;
    try {
        writeRecord();
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    } catch (const std::exception& e) {
        prompter().error(QString::fromUtf8(e.what()));
        return false;
    }
    prompter().message(m_savedMessage, QStringLiteral("提示"));
    accept();
    return true;
}

// Sees the keys of the two buttons and of each widget passed to addField. Returning true ends the
// key here, before the widget or QDialog can act on it.
bool EditorDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (watched == m_save || watched == m_cancel)) {
            auto* button = static_cast<QPushButton*>(watched);
            if (button->isEnabled()) button->click();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* combo = qobject_cast<QComboBox*>(watched);
            // While the list of a combo box is open, Enter has to reach it to choose the item.
            if (!(combo && combo->view() && combo->view()->isVisible())) {
                // Follows the Tab order, so Enter in the last field lands on "保存" and a second
                // Enter saves.
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qmx
