// Grid export to .xlsx with libxlsxwriter.
#include "framework/exportgrid.h"
#include "framework/datagrid.h"
#include "framework/reportscreen.h"
#include "platform/prompter.h"
#include <QAbstractProxyModel>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QSqlField>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryFile>
#include <xlsxwriter.h>

namespace qmx {

namespace {

// Booleans, and decimals that arrive as text, are not numbers here; a column of that kind needs
// the NumericColumnRole flag to be treated as numeric.
bool isNumberType(int typeId) {
    switch (typeId) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Excel column width (in characters of the default font) for a width in screen pixels.
double excelWidth(int pixels) { return pixels <= 0 ? 8.43 : qMax(1.0, (pixels - 5) / 7.0); }

// Limits of the .xlsx format. Text, names, rows and columns are cut to them before writing, since
// libxlsxwriter refuses what lies beyond. kMaxRows counts every sheet row, so filter lines,
// headings and sums use it up too.
constexpr int kMaxCellText = 32767;
constexpr int kMaxSheetName = 31;
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

} // namespace

// Decides in two steps: a flag set on the header wins, also when it says false; without one, the
// field type in the query behind the model decides. A model that does not end in a QSqlQueryModel
// gives false.
bool IsNumericColumn(const QAbstractItemModel* model, int column) {
    if (!model || column < 0) return false;
    const QVariant flag = model->headerData(column, Qt::Horizontal, NumericColumnRole);
    if (flag.isValid()) return flag.toBool();
    // Through proxies down to the query model, keeping the column where no row maps it.
    const QAbstractItemModel* m = model;
    int col = column;
    while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(m)) {
        // A proxy maps cells, not columns, so row 0 serves as the probe. If a proxy shows source
        // column 2 as its column 0, col goes from 0 to 2 before the next model down is asked.
        if (proxy->rowCount() > 0) {
            const QModelIndex src = proxy->mapToSource(proxy->index(0, col));
            if (!src.isValid()) return false;
            col = src.column();
        }
        m = proxy->sourceModel();
        if (!m) return false;
    }
    if (auto* sql = qobject_cast<const QSqlQueryModel*>(m)) {
        const QSqlRecord rec = sql->record();
        if (col < rec.count()) return isNumberType(rec.field(col).metaType().id());
    }
    return false;
}

// Starts at the view itself, so its own title comes before that of the window around it. Both the
// sheet name and the proposed file name are built from this.
QString GridTitle(const QWidget* view) {
    for (const QWidget* w = view; w; w = w->parentWidget()) {
        const QString title = w->windowTitle().trimmed();
        if (!title.isEmpty()) return title;
    }
    return {};
}

// Taken from the nearest ReportScreen around the grid. A grid outside a report gives an empty
// list, and its sheet then starts with the headings.
QStringList GridFilters(const QWidget* view) {
    for (const QWidget* w = view; w; w = w->parentWidget())
        if (const auto* report = qobject_cast<const ReportScreen*>(w)) return report->filterTexts();
    return {};
}

// Turns a title into a name Excel accepts: "'2024/05'" becomes "2024_05", the slash replaced and
// the quotes trimmed. The result can be empty, which WriteGridXlsx handles by letting the library
// name the sheet.
QString SheetName(const QString& title) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString name;
    for (const QChar c : title) name += forbidden.contains(c) || c.unicode() < 32 ? u'_' : c;
    // Excel refuses a sheet name that starts or ends with an apostrophe.
    auto trimEnds = [](QString& s) {
        while (!s.isEmpty() && (s.front() == u'\'' || s.front().isSpace())) s.remove(0, 1);
        while (!s.isEmpty() && (s.back() == u'\'' || s.back().isSpace())) s.chop(1);
    };
    trimEnds(name);
    if (name.size() > kMaxSheetName) {
        name.truncate(kMaxSheetName);
        if (name.back().isHighSurrogate()) name.chop(1); // never half a character
        // Needed a second time, as the cut can leave a space or an apostrophe at the new end.
        trimEnds(name);
    }
    // Excel keeps "History" for itself.
    if (name.compare(QStringLiteral("History"), Qt::CaseInsensitive) == 0) name += u'_';
    return name;
}

// Falls back to the home folder when there is no documents folder on disk. The forbidden
// characters differ from those of SheetName, as these are the ones file systems refuse.
QString ExportFileProposal(const QWidget* view) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name;
    for (const QChar c : GridTitle(view)) name += forbidden.contains(c) || c.unicode() < 32 ? u'_' : c;
    name = name.trimmed();
    while (name.startsWith(u'.')) name.remove(0, 1); // no hidden file
    // Without a usable title only the folder is proposed, and the user types the name.
    if (name.isEmpty()) return QDir(folder).absolutePath();
    return QDir(folder).filePath(name + QStringLiteral(".xlsx"));
}

// Walks the header in screen order, so columns the user has dragged are exported where they are
// seen. ShownColumn keeps the logical index, which is what the model and the footer are asked
// with: a column 3 dragged to the front comes first but is still read as 3.
QVector<ShownColumn> VisibleGridColumns(const QTableView* view) {
    QVector<ShownColumn> cols;
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model) return cols;
    const QHeaderView* header = view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int c = header->logicalIndex(visual);
        if (c < 0 || view->isColumnHidden(c)) continue;
        cols.append({c, model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), view->columnWidth(c),
                     IsNumericColumn(model, c), model->headerData(c, Qt::Horizontal, ColumnGroupRole).toString()});
    }
    return cols;
}

// Returns model row numbers, not sheet rows. All batches are fetched before counting, because a
// query model reports only the rows loaded so far.
QVector<int> VisibleGridRows(QTableView* view) {
    QVector<int> rows;
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model) return rows;
    while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
    const int n = model->rowCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r)
        if (!view->isRowHidden(r)) rows.append(r);
    return rows;
}

// Builds the workbook in a temporary file and then puts that in the place of path. The view must
// not be null. On failure it returns false, with the reason in *error if error is given.
bool WriteGridXlsx(QTableView* view, const QString& path, QString* error) {
    auto fail = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    const QVector<ShownColumn> cols = VisibleGridColumns(view);
    const QVector<int> rows = VisibleGridRows(view);
    const QAbstractItemModel* model = view->model();

    // Written beside the target first, so a failed export never leaves half a file in its place.
    const QFileInfo target(path);
    // In the target's own folder, so that the rename at the end stays within one file system.
    // QTemporaryFile deletes the file when tmp goes out of scope, which cleans up after the early
    // returns.
    QTemporaryFile tmp(target.absoluteDir().filePath(QStringLiteral(".export-XXXXXX.xlsx")));
    if (!tmp.open()) return fail(tmp.errorString());
    const QString tmpPath = tmp.fileName();
    // Only the name is needed from here on; libxlsxwriter opens the file itself.
    tmp.close();

    lxw_workbook* wb = workbook_new(QFile::encodeName(tmpPath).constData());
    if (!wb) return fail(QStringLiteral("无法创建文件"));
    const QByteArray sheetName = SheetName(GridTitle(view)).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.isEmpty() ? nullptr : sheetName.constData());
    if (!ws) {
        // Closing also frees the workbook, so this path has to call it too.
        workbook_close(wb);
        return fail(QStringLiteral("无法创建工作表"));
    }
    const QByteArray fontName = QStringLiteral("宋体").toUtf8();
    // Formats belong to the workbook and are freed with it. The library copies the name and
    // pattern, so passing a temporary string is fine.
    auto makeFormat = [&](bool bold, const char* numFormat) {
        lxw_format* f = workbook_add_format(wb);
        format_set_font_name(f, fontName.constData());
        format_set_font_size(f, 9);
        if (bold) format_set_bold(f);
        if (numFormat) format_set_num_format(f, numFormat);
        return f;
    };
    lxw_format* titleFmt = makeFormat(true, nullptr);
    lxw_format* cellFmt = makeFormat(false, nullptr);
    lxw_format* dateFmt = makeFormat(false, "yyyy-mm-dd");
    lxw_format* dateTimeFmt = makeFormat(false, "yyyy-mm-dd hh:mm:ss");

    // Number formats by the decimals the screen shows ("0.00", "#,##0.00"), made once each.
    QHash<QString, lxw_format*> numberFormats;
    // Reads the pattern off the shown text: "1,234.50" has a comma and two digits after the point,
    // giving "#,##0.00", while "7" gives "0". The key ends in b or n to keep the bold sums apart
    // from the plain cells.
    auto numberFormat = [&](const QString& shown, bool bold) {
        const qsizetype point = shown.indexOf(u'.');
        const int decimals = point < 0 ? 0 : int(shown.size() - point - 1);
        QString pattern = shown.contains(u',') ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (decimals > 0) pattern += u'.' + QString(decimals, u'0');
        const QString key = pattern + (bold ? u'b' : u'n');
        auto it = numberFormats.find(key);
        if (it == numberFormats.end()) it = numberFormats.insert(key, makeFormat(bold, pattern.toUtf8().constData()));
        return it.value();
    };
    auto shownNumber = [](const QString& shown, double* d) {
        bool ok = false;
        *d = QString(shown).remove(u',').trimmed().toDouble(&ok);
        return ok && !shown.trimmed().isEmpty();
    };
    auto writeText = [&](lxw_row_t r, lxw_col_t c, const QString& text, lxw_format* f) {
        worksheet_write_string(ws, r, c, text.left(kMaxCellText).toUtf8().constData(), f);
    };

    // What the rows cover first, one filter a row, then an empty row before the headings.
    const QStringList filters = GridFilters(view);
    lxw_row_t xr = 0;
    for (const QString& f : filters) writeText(xr++, 0, f, cellFmt);
    // Two filters take rows 0 and 1, row 2 stays empty and the headings go to row 3; without
    // filters the headings are in row 0.
    if (!filters.isEmpty()) ++xr;
    const lxw_row_t headingRow = xr;

    const int ncols = int(qMin<qsizetype>(cols.size(), kMaxColumns));
    for (int i = 0; i < ncols; ++i) {
        // The format given here applies to cells that are not written, such as those with empty
        // text.
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), excelWidth(cols[i].width), cellFmt);
        writeText(headingRow, lxw_col_t(i), cols[i].title, titleFmt);
    }
    const auto* dataGrid = qobject_cast<const DataGrid*>(view);
    const bool sums = dataGrid && dataGrid->footerVisible();
    // Rows left below the headings, with one kept for the sums: headings in row 3 and a footer
    // leave 1048576 - 3 - 1 - 1 = 1048571. Grid rows beyond that are not written.
    const int room = kMaxRows - int(headingRow) - 1 - (sums ? 1 : 0);
    const int nrows = int(qMin<qsizetype>(rows.size(), room));
    for (int r = 0; r < nrows; ++r) {
        // Counts written rows, so rows hidden in the grid leave no gaps in the sheet.
        xr = lxw_row_t(headingRow + 1 + r);
        for (int i = 0; i < ncols; ++i) {
            const lxw_col_t xc = lxw_col_t(i);
            const QModelIndex idx = model->index(rows[r], cols[i].column);
            // A tick box: 1 when ticked, 0 when not, whatever form the flag is stored in.
            const QVariant check = model->data(idx, Qt::CheckStateRole);
            if (check.isValid()) {
                worksheet_write_number(ws, xr, xc, check.toInt() == Qt::Checked ? 1 : 0, cellFmt);
                continue;
            }
            // The cell as the screen shows it: a type name rather than its code, a number in the
            // decimals shown (the stored value, so nothing is lost), a date as a date.
            const QString shown = model->data(idx, Qt::DisplayRole).toString();
            const QVariant v = model->data(idx, Qt::EditRole);
            if (shown.isEmpty()) continue;
            const int type = v.typeId();
            QDateTime dt;
            if (type == QMetaType::QDate) dt = v.toDate().startOfDay();
            else if (type == QMetaType::QDateTime) dt = v.toDateTime();
            else if (!cols[i].numeric && shown.size() >= 10 && shown[4] == u'-' && shown[7] == u'-') {
                // Dates kept as text are recognised by their dashes, as in "2024-05-01". Text that
                // only looks like a date gives an invalid dt and goes on to the number and text
                // cases below.
                dt = shown.size() == 10 ? QDate::fromString(shown, Qt::ISODate).startOfDay()
                                        : QDateTime::fromString(shown, Qt::ISODate);
                if (!dt.isValid()) dt = QDateTime::fromString(shown, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            }
            if (dt.isValid()) {
                // Midnight alone does not drop the time: "2024-05-01 00:00:00" is longer than ten
                // characters and keeps it.
                const bool withTime = dt.time() != QTime(0, 0) || shown.size() > 10;
                lxw_datetime x{dt.date().year(), dt.date().month(), dt.date().day(),
                               dt.time().hour(), dt.time().minute(), double(dt.time().second())};
                worksheet_write_datetime(ws, xr, xc, &x, withTime ? dateTimeFmt : dateFmt);
                continue;
            }
            double d = 0;
            // The shown text has to read as a number as well, so a numeric code displayed as a
            // name is written as that name.
            if ((cols[i].numeric || isNumberType(type)) && shownNumber(shown, &d)) {
                bool exact = false;
                // A stored 7.125 shown as "7.13" is written as 7.125 with the format "0.00". The
                // shown number is used only when the stored value does not read as one.
                const double stored = v.toString().trimmed().toDouble(&exact);
                worksheet_write_number(ws, xr, xc, exact ? stored : d, numberFormat(shown, false));
                continue;
            }
            writeText(xr, xc, shown, cellFmt);
        }
    }
    // The footer's sums as the last row, "合计" in the first column when it has none.
    if (sums) {
        // Directly below the last written row, in the place that room kept free.
        xr = lxw_row_t(headingRow + 1 + nrows);
        for (int i = 0; i < ncols; ++i) {
            const QString sum = dataGrid->footerText(cols[i].column);
            double d = 0;
            if (shownNumber(sum, &d)) worksheet_write_number(ws, xr, lxw_col_t(i), d, numberFormat(sum, true));
            else if (!sum.isEmpty()) writeText(xr, lxw_col_t(i), sum, titleFmt);
            else if (i == 0) writeText(xr, 0, QStringLiteral("合计"), titleFmt);
        }
    }
    // Keeps everything down to the headings in view while the rows scroll.
    worksheet_freeze_panes(ws, headingRow + 1, 0);
    // The file is written here, so errors such as a full disk show up now. The workbook is freed
    // too: wb, ws and the formats must not be used after this line.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) return fail(QString::fromUtf8(lxw_strerror(err)));

    // The temporary file is private to its owner; the export gets the usual permissions.
    const QFileDevice::Permissions perms = QFileInfo::exists(path)
        ? QFile::permissions(path)
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // QFile::rename does not replace an existing file, so the old one has to go first. Its
    // permissions were read above, while it was still there.
    if (QFileInfo::exists(path) && !QFile::remove(path)) return fail(QStringLiteral("无法覆盖文件"));
    if (!QFile::rename(tmpPath, path)) return fail(QStringLiteral("无法写入文件"));
    // The file now lives under its final name, so tmp has nothing left to delete.
    tmp.setAutoRemove(false);
    QFile::setPermissions(path, perms);
    return true;
}

// Checks for rows, asks for a path, confirms overwriting and then writes. False means nothing to
// export, a cancelled choice or a failure; only the cancelled choice ends without a further
// message.
bool ExportGridXls(QTableView* view, QWidget* parent, const SaveFileChooser& choose) {
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (model) {
        while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
    }
    if (!model || model->rowCount() == 0) {
        prompter().message(QStringLiteral("空记录不能导入"), QStringLiteral("提示"));
        return false;
    }
    const QString filter = QStringLiteral("EXCEL文件 (*.xlsx)");
    // A chooser passed in replaces the file dialog. The dialog's own overwrite question is
    // switched off because the name may still change below.
    QString path = choose ? choose(parent, filter)
                          : QFileDialog::getSaveFileName(parent, QStringLiteral("导出EXCEL"), ExportFileProposal(view),
                                                         filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return false;
    // Has to come before the existence check: for a typed "list" it is "list.xlsx" that may be
    // overwritten.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
    if (QFileInfo::exists(path)
        && !prompter().confirm(QStringLiteral("此文件已经存在了,覆盖吗？"), QStringLiteral("提示")))
        return false;
    QString error;
    if (!WriteGridXlsx(view, path, &error)) {
        prompter().message(QStringLiteral("导出失败：") + error, QStringLiteral("提示"));
        return false;
    }
    return true;
}

} // namespace qmx
