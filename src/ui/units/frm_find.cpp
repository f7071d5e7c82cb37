// Find dialog: the filter and the locate run in the grid's model, never as SQL text.
#include "units/frm_find.h"
#include "app/startup.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qmx {

// Asks for a field, a text and a mode, and applies the answer to a grid that is already loaded.
// The field list comes from the dictionary or from the caller's fallback; each entry shows the
// caption and carries the column name, which field() returns. FindInGrid runs the dialog and then
// calls applyTo, which filters or locates without a new query.
Tfrm_find::Tfrm_find(const QString& table, const QList<TableField>& fallback, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_find"));
    setWindowTitle(QStringLiteral("查找"));
    m_field = new QComboBox;
    m_text = new QLineEdit;
    m_filter = new QRadioButton(QStringLiteral("过滤"));
    m_locate = new QRadioButton(QStringLiteral("定位"));
    m_filter->setChecked(true);

    QList<TableField> fields;
    // With no database, or after an error, the list stays empty and the fallback below takes over,
    // so the dialog still opens.
    runFlow([&] {
        if (hasDm()) fields = tableFields(currentSession().db, table);
    });
    if (fields.isEmpty()) fields = fallback;
    for (const TableField& f : fields) m_field->addItem(f.caption, f.field);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("字段："), m_field);
    form->addRow(QStringLiteral("内容："), m_text);
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_filter);
    modes->addWidget(m_locate);
    modes->addStretch();
    form->addRow(modes);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true); // Enter in the text finds
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_text->setFocus();
}

QString Tfrm_find::field() const { return m_field->currentData().toString(); }

QString Tfrm_find::text() const { return m_text->text(); }

bool Tfrm_find::filters() const { return m_filter->isChecked(); }

bool Tfrm_find::applyTo(DataGrid* grid) const {
    const QString f = field();
    // The dictionary may name columns that the grid's query does not deliver, so the field is
    // checked against the model first.
    if (f.isEmpty() || grid->queryModel()->fieldIndex(f) < 0) return false;
    if (filters()) {
        grid->setFilter(f, text().trimmed());
        return true;
    }
    // An empty text moves nowhere but still counts as applied. The result of locate is not used
    // either: true means that the field was usable, not that a row was found.
    if (!text().isEmpty()) grid->locate(f, text());
    return true;
}

bool FindInGrid(DataGrid* grid, const QString& table, const QList<TableField>& fallback, QWidget* parent) {
    Tfrm_find dialog(table, fallback, parent);
    // False covers both a cancelled dialog and a field that the grid lacks.
    if (execModal(&dialog) != QDialog::Accepted) return false;
    return dialog.applyTo(grid);
}

} // namespace qmx
