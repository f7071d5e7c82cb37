// Distribution table window (分布表).
#include "framework/crosstabwindow.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmx {

// Shows a finished distribution table in a read-only grid with a title and an export button, and
// gathers the data for it. CrossTabOfGrid() collects keys and values from a grid's rows, one
// overload of CrossTab() gets them from a model through CrossTabFromModel(), and the other shows
// ready data modally. The constructor copies every text into table items, so the window does not
// need the data afterwards.
Tfrm_tjb::Tfrm_tjb(const QString& title, const CrossTabData& data, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_tjb"));
    setWindowTitle(QStringLiteral("分布表"));
    resize(860, 520);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont f = m_title->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    m_title->setFont(f);

    // The first column holds the row keys and the column titles the column keys, so the grid
    // exports as the same picture.
    const QStringList rowKeys = data.rowKeys();
    const QStringList colKeys = data.columnKeys();
    // One column more than there are column keys: three keys give four columns, and key c stands
    // in column c + 1.
    m_grid = new QTableWidget(int(rowKeys.size()), int(colKeys.size()) + 1, this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // Without an item of its own the header would show the number 1 here.
    auto* corner = new QTableWidgetItem(QString());
    m_grid->setHorizontalHeaderItem(0, corner);
    for (int c = 0; c < colKeys.size(); ++c) {
        auto* h = new QTableWidgetItem(colKeys[c]);
        // The cells hold plain text, so the title carries the mark that the column is numeric.
        h->setData(NumericColumnRole, true);
        m_grid->setHorizontalHeaderItem(c + 1, h);
    }
    for (int r = 0; r < rowKeys.size(); ++r) {
        auto* key = new QTableWidgetItem(rowKeys[r]);
        key->setBackground(palette().button());
        m_grid->setItem(r, 0, key);
        for (int c = 0; c < colKeys.size(); ++c) {
            auto* cell = new QTableWidgetItem(data.text(r, c));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c + 1, cell);
        }
    }
    // Widths are measured from the contents, so this has to follow the filling of the cells.
    m_grid->resizeColumnsToContents();

    m_export = new QPushButton(QStringLiteral("导出EXCEL"), this);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    connect(m_export, &QPushButton::clicked, this, &Tfrm_tjb::exportExcel);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_export);
    buttons->addWidget(m_close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_title);
    lay->addWidget(m_grid, 1);
    lay->addLayout(buttons);
}

void Tfrm_tjb::exportExcel() { ExportGridXls(m_grid, this, m_chooser); }

CrossTabData CrossTabOfGrid(const DataGrid* grid, const CrossTabFields& f) {
    CrossTabData data;
    const QueryModel* m = grid->queryModel();
    const auto text = [m](int row, const QString& field) { return m->value(row, field).toString(); };
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->isTotalRow(r)) continue;
        // Each value is rounded before it is summed: three rows of 0.00004 add up to 0, not to
        // 0.0001.
        data.add(text(r, f.across1), text(r, f.across2), text(r, f.down1), text(r, f.down2),
                 Decimal::fromVariant(m->value(r, f.value)).rounded(4));
    }
    return data;
}

void CrossTab(const QString& title, const CrossTabData& data, QWidget* parent) {
    Tfrm_tjb w(title, data, parent);
    execModal(&w);
}

void CrossTab(const QString& title, QAbstractItemModel* model, const QString& colField1,
              const QString& colField2, const QString& rowField1, const QString& rowField2,
              const QString& valueField, QWidget* parent) {
    CrossTabData data;
    // The data is declared outside the flow, so the window opens only after building it has
    // succeeded and runFlow() has ended.
    if (!runFlow([&] {
        data = CrossTabFromModel(model, colField1, colField2, rowField1, rowField2, valueField);
    }))
        return;
    CrossTab(title, data, parent);
}

} // namespace qmx
