// Report screen base: a row of filters above the grid.
#include "framework/reportscreen.h"
#include "framework/screenhooks.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qmx {

ReportScreen::ReportScreen(const QString& screenName, const QString& caption, QWidget* parent)
    : GridScreen(screenName, caption, parent) {
    m_actions[Search] = addToolAction(QStringLiteral("查找"), [this] { search(); }, QKeySequence(Qt::Key_F5));
    m_actions[Print] = addToolAction(QStringLiteral("打印"), [this] { printGrid(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    m_actions[Export] = addToolAction(QStringLiteral("导出"), [this] { exportGrid(); });
    m_actions[Close] = addToolAction(QStringLiteral("关闭"), [this] { reject(); });
    // The hooks are looked at once, here, so they must be set before the screen is built; a button
    // whose hook is empty at this point stays disabled.
    m_actions[Print]->setEnabled(bool(screenHooks().printGrid));
    m_actions[Export]->setEnabled(bool(screenHooks().exportGrid));
    setWaitText(QStringLiteral("正在统计"));
    m_filters = new QHBoxLayout;
    // This stretch has to remain the last item of the row, because addLabelled() finds its insert
    // position by counting back from it.
    m_filters->addStretch();
    topArea()->addLayout(m_filters);
}

namespace {
// With two labelled filters the row holds five items, so the next label goes in at 4 and its field
// at 5, pushing the stretch to 6.
void addLabelled(QHBoxLayout* row, const QString& label, QWidget* w) {
    const int at = row->count() - 1; // before the closing stretch
    if (!label.isEmpty()) {
        auto* l = new QLabel(label);
        // The buddy lets a mnemonic in the label move the focus to the field.
        l->setBuddy(w);
        row->insertWidget(at, l);
        row->insertWidget(at + 1, w);
    } else {
        row->insertWidget(at, w);
    }
}
} // namespace

QWidget* ReportScreen::addFilter(const QString& label, QWidget* w) {
    addLabelled(m_filters, label, w);
    // The cursor starts in the first filter (the text box of a box with its picker button).
    if (m_filterFields.isEmpty()) {
        QWidget* first = w;
        if (!w->focusPolicy())
            if (auto* edit = w->findChild<QLineEdit*>()) first = edit;
        first->setFocus(Qt::OtherFocusReason);
    }
    m_filterFields.append({label, w});
    return w;
}

QStringList ReportScreen::filterTexts() const {
    QStringList out;
    for (const auto& [label, field] : m_filterFields) {
        const QWidget* w = field;
        if (!qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QDateEdit*>(w) && !qobject_cast<const QComboBox*>(w) &&
            !qobject_cast<const QCheckBox*>(w))
            if (const auto* inner = w->findChild<const QLineEdit*>()) w = inner;
        QString value;
        if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
            if (box->isChecked()) out << box->text();
            continue;
        }
        if (const auto* date = qobject_cast<const QDateEdit*>(w)) value = date->date().toString(QStringLiteral("yyyy-MM-dd"));
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) value = edit->text().trimmed();
        else if (const auto* choice = qobject_cast<const QComboBox*>(w)) value = choice->currentText().trimmed();
        if (value.isEmpty()) continue;
        const bool colon = label.endsWith(u'：') || label.endsWith(u':');
        out << (label.isEmpty() ? value : colon ? label + value : label + u' ' + value);
    }
    return out;
}

QLineEdit* ReportScreen::addTextFilter(const QString& label, const QString& initial) {
    auto* w = new QLineEdit(initial);
    connect(w, &QLineEdit::returnPressed, this, [this] { search(); });
    addFilter(label, w);
    return w;
}

QDateEdit* ReportScreen::addDateFilter(const QString& label, const QDate& initial) {
    auto* w = new QDateEdit(initial);
    w->setCalendarPopup(true);
    w->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    addFilter(label, w);
    return w;
}

QComboBox* ReportScreen::addChoiceFilter(const QString& label, const QStringList& items) {
    auto* w = new QComboBox;
    w->addItems(items);
    addFilter(label, w);
    return w;
}

QCheckBox* ReportScreen::addCheckFilter(const QString& text, bool checked) {
    auto* w = new QCheckBox(text);
    w->setChecked(checked);
    addFilter(QString(), w);
    return w;
}

} // namespace qmx
