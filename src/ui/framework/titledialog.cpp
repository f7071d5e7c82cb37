// Title dialog: the filter runs in the grid's model, never as SQL text.
#include "framework/titledialog.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qmx {

// Builds the widgets only; nothing reaches the grid until applyTo(). The radio buttons exclude one
// another per parent widget, so each group needs its own group box: with a shared parent, choosing
// "升序" would clear "过滤".
TitleDialog::TitleDialog(const QString& fieldTitle, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("对话框"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("当前字段：") + fieldTitle));

    auto* findBox = new QGroupBox(QStringLiteral("过滤或定位"));
    auto* findLayout = new QVBoxLayout(findBox);
    m_text = new QLineEdit;
    findLayout->addWidget(m_text);
    auto* findChoices = new QHBoxLayout;
    m_filter = new QRadioButton(QStringLiteral("过滤"));
    m_locate = new QRadioButton(QStringLiteral("定位"));
    m_filter->setChecked(true);
    findChoices->addWidget(m_filter);
    findChoices->addWidget(m_locate);
    findLayout->addLayout(findChoices);
    layout->addWidget(findBox);

    auto* sortBox = new QGroupBox(QStringLiteral("排序"));
    auto* sortLayout = new QHBoxLayout(sortBox);
    m_asc = new QRadioButton(QStringLiteral("升序"));
    m_desc = new QRadioButton(QStringLiteral("降序"));
    m_none = new QRadioButton(QStringLiteral("不排序"));
    m_none->setChecked(true);
    sortLayout->addWidget(m_asc);
    sortLayout->addWidget(m_desc);
    sortLayout->addWidget(m_none);
    layout->addWidget(sortBox);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_text->setFocus();
}

// Reads the choices from the widgets, so it can run after the dialog has closed. The text is
// trimmed first: "  ab " filters by "ab", and a text of blanks counts as empty.
void TitleDialog::applyTo(DataGrid* grid, const QString& field) const {
    const QString text = m_text->text().trimmed();
    // An empty text is still passed to setFilter(), because that is how a filter is removed;
    // locating is skipped without a text.
    if (m_filter->isChecked()) grid->setFilter(field, text);
    else if (!text.isEmpty()) grid->locate(field, text);
    // "不排序" matches neither test, so no sort call is made here.
    if (m_asc->isChecked()) grid->sortBy(field, Qt::AscendingOrder);
    else if (m_desc->isChecked()) grid->sortBy(field, Qt::DescendingOrder);
}

// The dialog lives on the stack, so its widgets still exist for applyTo() after execModal()
// returns. On cancel the grid is not touched.
bool GridTitleDialog(DataGrid* grid, const QString& field, const QString& fieldTitle) {
    TitleDialog dialog(fieldTitle, grid);
    if (execModal(&dialog) != QDialog::Accepted) return false;
    dialog.applyTo(grid, field);
    return true;
}

} // namespace qmx
