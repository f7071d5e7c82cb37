#include "framework/sheetimport.h"
#include "framework/screenhooks.h"
#include "io/sheetreader.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include <QBrush>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace qmx {

namespace {
const QString kCaption = QStringLiteral("提示");
const int kListedRefusals = 20; // the summary names at most this many rows
} // namespace

SheetImportWindow::SheetImportWindow(const QString& caption, const QString& hint, const QString& success,
                                     bool mayImport, ImportFlow flow, QWidget* parent)
    : QDialog(parent), m_success(success), m_mayImport(mayImport), m_flow(std::move(flow)) {
    setWindowTitle(caption);
    auto* top = new QHBoxLayout;
    m_open = new QPushButton(QStringLiteral("打开(&O)"));
    m_import = new QPushButton(QStringLiteral("导入(&I)"));
    auto* close = new QPushButton(QStringLiteral("关闭"));
    m_import->setEnabled(false);
    top->addWidget(m_open);
    top->addWidget(m_import);
    top->addWidget(close);
    top->addStretch();
    auto* hintLabel = new QLabel(QStringLiteral("列的顺序：") + hint);
    m_file = new QLabel;
    m_model = new QStandardItemModel(this);
    m_grid = new QTableView;
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(hintLabel);
    layout->addWidget(m_file);
    layout->addWidget(m_grid, 1);
    resize(820, 520);
    connect(m_open, &QPushButton::clicked, this, &SheetImportWindow::chooseFile);
    connect(m_import, &QPushButton::clicked, this, &SheetImportWindow::importRows);
    // After a partly refused import some rows are already in, so closing then still reports
    // acceptance; otherwise it counts as a cancel.
    connect(close, &QPushButton::clicked, this, [this] { m_imported > 0 ? accept() : reject(); });
}

void SheetImportWindow::chooseFile() {
    const QString filter = QStringLiteral("电子表格 (*.xlsx *.ods *.csv);;所有文件 (*)");
    // m_choose, when set, takes the place of the file dialog; an empty path from either means
    // nothing was chosen.
    const QString path = m_choose ? m_choose(this, filter)
                                  : QFileDialog::getOpenFileName(
                                        this, QStringLiteral("打开"),
                                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter);
    if (!path.isEmpty()) openFile(path);
}

bool SheetImportWindow::openFile(const QString& path) {
    QList<QStringList> rows;
    if (!runFlow([&] {
        rows = readFirstSheet(path);
    }))
        return false;
    m_titles = rows.value(0);
    m_rows = rows.mid(1);
    m_sheetRows.clear();
    for (int i = 0; i < m_rows.size(); ++i) m_sheetRows << i + 2;
    m_file->setText(QFileInfo(path).fileName());
    showRows(m_rows, m_sheetRows);
    m_import->setEnabled(!m_rows.isEmpty());
    m_grid->setFocus();
    return true;
}

void SheetImportWindow::showRows(const QList<QStringList>& rows, const QList<int>& sheetRows) {
    int columns = m_titles.size();
    // Rows may differ in length, so the widest one sets the column count. Missing cells show
    // empty, and a column without a title shows its number.
    for (const QStringList& r : rows) columns = qMax(columns, int(r.size()));
    m_model->clear();
    m_model->setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        m_model->setHorizontalHeaderItem(c, new QStandardItem(m_titles.value(c, QString::number(c + 1))));
    for (int i = 0; i < rows.size(); ++i) {
        QList<QStandardItem*> items;
        for (int c = 0; c < columns; ++c) items << new QStandardItem(rows[i].value(c));
        m_model->appendRow(items);
        m_model->setVerticalHeaderItem(i, new QStandardItem(QString::number(sheetRows[i])));
    }
}

void SheetImportWindow::importRows() {
    // The right is tested on import only, so a user without it can still open and view a file.
    if (!m_mayImport) {
        prompter().message(QStringLiteral("无此权限"), kCaption);
        return;
    }
    if (m_rows.isEmpty()) {
        prompter().message(QStringLiteral("空记录不能导入"), kCaption);
        return;
    }
    QList<RowFailure> failures;
    try {
        failures = m_flow(m_rows);
    } catch (const Error& e) { // e.g. the connection was lost: nothing more is known
        // Returning here leaves the rows and the imported count as they were.
        prompter().error(e.message());
        return;
    }
    // RowFailure::row is an index into the list just passed to the flow, not a sheet row number.
    // If a row is named twice, the last message wins.
    QHash<int, QString> refused;
    for (const RowFailure& f : failures) refused.insert(f.row, f.message);
    int done = 0;
    QList<QStringList> keep;
    QList<int> keepRows;
    QStringList reasons;
    QStringList lines;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (refused.contains(i)) {
            keep << m_rows[i];
            keepRows << m_sheetRows[i];
            reasons << refused.value(i);
            if (lines.size() < kListedRefusals)
                lines << QStringLiteral("第 %1 行：%2").arg(m_sheetRows[i]).arg(refused.value(i));
        } else {
            bool blank = true;
            // Blank rows that were not refused leave the list without being counted: of 10 rows
            // with 2 refused and 1 blank, done is 7.
            for (const QString& cell : m_rows[i]) blank = blank && cell.trimmed().isEmpty();
            if (!blank) ++done;
        }
    }
    // Adds up over repeated imports in this window, since the close button asks whether any row
    // got in.
    m_imported += done;
    m_rows = keep;
    m_sheetRows = keepRows;
    showRows(m_rows, m_sheetRows);
    // Refused rows stay with their reason, so the clerk sees what to mend.
    for (int i = 0; i < m_rows.size(); ++i) {
        // Colouring must follow showRows(), which clears the model and creates new items. It fills
        // every column, so item() is not null here, and reasons has the same order as the kept
        // rows.
        for (int c = 0; c < m_model->columnCount(); ++c) {
            QStandardItem* item = m_model->item(i, c);
            item->setBackground(QBrush(QColor(255, 220, 220)));
            item->setToolTip(reasons[i]);
        }
    }
    m_import->setEnabled(!m_rows.isEmpty());
    if (failures.isEmpty()) {
        prompter().message(m_success, kCaption);
        accept();
        return;
    }
    QString text = QStringLiteral("导入 %1 行，拒绝 %2 行：\n").arg(done).arg(failures.size()) + lines.join('\n');
    // The text lists at most 20 rows: with 27 refusals it names 20 and mentions 7 more, while the
    // grid marks them all.
    if (failures.size() > kListedRefusals)
        text += QStringLiteral("\n……另有 %1 行，见表格中标红的行").arg(failures.size() - kListedRefusals);
    prompter().error(text);
}

} // namespace qmx
