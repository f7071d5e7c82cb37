// Field settings window: one row per stored column of the operator's screen.
#include "framework/frm_sfields.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmx {

// Lets an operator edit the title, width and visibility of a screen's columns. The constructor
// loads the settings into m_rows and shows each as a table row; edits live only in the table until
// save() reads them back and hands them to UpdateFieldSettings. Table row r stands for m_rows[r],
// so the row order must not change while the window is open.
Tfrm_sfields::Tfrm_sfields(Tdm& db, const QString& screen, const QString& operatorName, QWidget* parent)
    : QDialog(parent), m_db(db), m_rows(LoadFieldSettings(db, operatorName, screen)) {
    setWindowTitle(QStringLiteral("设置字段"));
    m_table = new QTableWidget(int(m_rows.size()), 3, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("字段名称"), QStringLiteral("长度"), QStringLiteral("显示否")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 160);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < m_rows.size(); ++r) {
        const FieldSetting& s = m_rows[r];
        m_table->setItem(r, 0, new QTableWidgetItem(s.title));
        auto* width = new QTableWidgetItem;
        // Stored as an int, not as text, so the cell opens a number editor.
        width->setData(Qt::EditRole, s.width);
        m_table->setItem(r, 1, width);
        auto* shown = new QTableWidgetItem;
        // Without the editable flag the cell can be ticked but not typed into.
        shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        shown->setCheckState(s.visible ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(r, 2, shown);
    }
    m_save = new QPushButton(QStringLiteral("保存"));
    m_close = new QPushButton(QStringLiteral("关闭"));
    // Otherwise Enter pressed in the table could trigger one of the buttons.
    m_save->setAutoDefault(false);
    m_close->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &Tfrm_sfields::save);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    resize(420, 480);
}

bool Tfrm_sfields::save() {
    // Leaving the current cell commits a value still open in its editor.
    m_table->setCurrentIndex(QModelIndex());
    QList<FieldSetting> edited = m_rows;
    for (int r = 0; r < edited.size(); ++r) {
        edited[r].title = m_table->item(r, 0)->text();
        edited[r].width = qMax(0, m_table->item(r, 1)->data(Qt::EditRole).toInt());
        edited[r].visible = m_table->item(r, 2)->checkState() == Qt::Checked;
    }
    if (!runFlow([&] {
        UpdateFieldSettings(m_db, edited);
    }))
        return false;
    m_rows = edited;
    accept();
    return true;
}

} // namespace qmx
