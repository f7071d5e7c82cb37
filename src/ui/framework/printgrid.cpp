// Grid printing with Qt Print Support.
#include "framework/printgrid.h"
#include "app/kortool.h"
#include "framework/datagrid.h"
#include "framework/exportgrid.h"
#include "framework/pdfoutput.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include <QAbstractItemModel>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTableView>
#include <functional>

namespace qmx {

namespace {

constexpr double kScreenDpi = 96.0;

// Printed text of a cell: a tick box (a model answering CheckStateRole) prints "√" when ticked
// and nothing otherwise; every other cell its shown text.
QString cellText(const QAbstractItemModel* model, const QModelIndex& index) {
    const QVariant check = model->data(index, Qt::CheckStateRole);
    if (check.isValid()) return check.toInt() == Qt::Checked ? QStringLiteral("√") : QString();
    return model->data(index, Qt::DisplayRole).toString();
}

QDate printDate() {
    if (hasGTool()) {
        try {
            const QDate d = g_tool().ServerDate();
            if (d.isValid()) return d;
        } catch (const Error&) {
            // no usable connection: the workstation's date will do
        }
    }
    return QDate::currentDate();
}

// Page orientation chosen before painting: landscape when the columns do not fit upright.
void chooseOrientation(QTableView* view, QPrinter* printer) {
    double widthPt = 0;
    for (const ShownColumn& c : VisibleGridColumns(view)) widthPt += c.width * 72.0 / kScreenDpi;
    QPageLayout layout = printer->pageLayout();
    layout.setOrientation(QPageLayout::Portrait);
    const double portraitPt = layout.paintRect(QPageLayout::Point).width();
    printer->setPageOrientation(widthPt > portraitPt ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void setUpPrinter(QPrinter& printer, QTableView* view, const QString& title) {
    printer.setDocName(title);
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    chooseOrientation(view, &printer);
}

} // namespace

QString PrintFontFamily() {
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"宋体", "SimSun", "Noto Serif CJK SC", "Noto Sans CJK SC"}) {
        const QString f = QString::fromUtf8(name);
        if (families.contains(f, Qt::CaseInsensitive)) return f;
    }
    return QStringLiteral("Noto Sans CJK SC");
}

int RenderGrid(QTableView* view, const QString& title, const QDate& date, QPrinter* printer) {
    const QVector<ShownColumn> cols = VisibleGridColumns(view);
    const QVector<int> rows = VisibleGridRows(view);
    const QAbstractItemModel* model = view->model();

    QPainter p;
    if (!p.begin(printer)) return 0;
    const QRectF page(QPointF(0, 0), printer->pageLayout().paintRectPixels(printer->resolution()).size());

    QFont font(PrintFontFamily());
    font.setPointSizeF(10);
    QFont bold = font;
    bold.setBold(true);
    QFont small = font;
    small.setPointSizeF(8);
    const QFontMetricsF fm(font, printer);
    const double lineH = fm.height();
    const double rowH = lineH * 1.5;
    const double pad = fm.averageCharWidth() * 0.6;

    // Column widths follow the screen, scaled down when the grid is wider than the page.
    const double dpi = printer->resolution();
    QVector<double> widths;
    double total = 0;
    for (const ShownColumn& c : cols) {
        widths << qMax(4.0, c.width * dpi / kScreenDpi);
        total += widths.back();
    }
    if (total > page.width())
        for (double& w : widths) w *= page.width() / total;
    total = 0;
    for (double w : widths) total += w;

    const QStringList header{title, QString(), date.toString(QStringLiteral("yyyy-MM-dd"))};
    const double headerH = lineH * header.size() + lineH * 0.5;
    const double footerH = lineH * 1.5;
    const int perPage = qMax(1, int((page.height() - headerH - rowH - footerH) / rowH));
    // A list grid showing its footer prints the footer's sums after the last row.
    const auto* dataGrid = qobject_cast<const DataGrid*>(view);
    const bool sums = dataGrid && dataGrid->footerVisible();
    const int lines = int(rows.size()) + (sums ? 1 : 0);
    const int pages = qMax(1, (lines + perPage - 1) / perPage);

    auto alignmentOf = [&](int row, int i) {
        const QModelIndex index = model->index(row, cols[i].column);
        if (model->data(index, Qt::CheckStateRole).isValid()) return Qt::AlignHCenter | Qt::AlignVCenter;
        const QVariant a = model->data(index, Qt::TextAlignmentRole);
        const Qt::Alignment h = a.isValid() ? Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask
                                            : (cols[i].numeric ? Qt::AlignRight : Qt::AlignLeft);
        return h | Qt::AlignVCenter;
    };
    auto drawRow = [&](double y, const std::function<QString(int)>& text,
                       const std::function<Qt::Alignment(int)>& align) {
        double x = 0;
        for (int i = 0; i < cols.size(); ++i) {
            const QRectF cell(x, y, widths[i], rowH);
            p.drawRect(cell);
            const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
            p.drawText(inner, int(align(i)), p.fontMetrics().elidedText(text(i), Qt::ElideRight, int(inner.width())));
            x += widths[i];
        }
    };

    QPen pen(Qt::black);
    pen.setWidthF(dpi / 150.0);
    for (int pg = 0; pg < pages; ++pg) {
        if (pg > 0) printer->newPage();
        p.setPen(pen);
        p.setFont(font);
        double y = 0;
        for (const QString& line : header) {
            p.drawText(QRectF(0, y, page.width(), lineH), Qt::AlignHCenter | Qt::AlignVCenter, line);
            y += lineH;
        }
        y += lineH * 0.5;
        p.setFont(bold);
        drawRow(y, [&](int i) { return cols[i].title; }, [](int) { return Qt::AlignHCenter | Qt::AlignVCenter; });
        y += rowH;
        p.setFont(font);
        const int first = pg * perPage;
        const int last = qMin(int(rows.size()), first + perPage);
        for (int r = first; r < last; ++r) {
            const int row = rows[r];
            drawRow(y, [&](int i) { return cellText(model, model->index(row, cols[i].column)); },
                    [&](int i) { return alignmentOf(row, i); });
            y += rowH;
        }
        if (sums && pg == pages - 1) {
            // As on the screen: the sums right-aligned, "合计" in the first column when it has none.
            auto footer = [&](int i) {
                const QString sum = dataGrid->footerText(cols[i].column);
                return sum.isEmpty() && i == 0 ? QStringLiteral("合计") : sum;
            };
            drawRow(y, footer, [&](int i) {
                return (dataGrid->footerText(cols[i].column).isEmpty() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            });
        }
        p.setFont(small);
        p.drawText(QRectF(0, page.height() - lineH, page.width(), lineH), Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("第 %1 页，共 %2 页").arg(pg + 1).arg(pages));
    }
    p.end();
    return pages;
}

bool PrintGrid(QTableView* view, const QString& title, const PrintOutput& output, QWidget* parent) {
    const QVector<int> rows = VisibleGridRows(view);
    if (rows.isEmpty()) {
        prompter().message(QStringLiteral("没有要打印的记录"), QStringLiteral("提示"));
        return false;
    }
    const QDate date = printDate();
    switch (output.kind) {
    case PrintOutput::Pdf: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output.target);
        printer.setPageSize(QPageSize(QPageSize::A4));
        setUpPrinter(printer, view, title);
        if (RenderGrid(view, title, date, &printer) > 0 && FinishPdfFile(output.target)) return true;
        prompter().message(QStringLiteral("无法写入文件：") + output.target, QStringLiteral("提示"));
        return false;
    }
    case PrintOutput::Printer: {
        const QPrinterInfo info = output.target.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                          : QPrinterInfo::printerInfo(output.target);
        if (info.isNull()) {
            prompter().message(QStringLiteral("找不到打印机：") + output.target, QStringLiteral("提示"));
            return false;
        }
        QPrinter printer(info, QPrinter::HighResolution);
        setUpPrinter(printer, view, title);
        if (RenderGrid(view, title, date, &printer) > 0) return true;
        prompter().message(QStringLiteral("打印失败：") + info.printerName(), QStringLiteral("提示"));
        return false;
    }
    case PrintOutput::Preview: {
        QPrinter printer(QPrinter::HighResolution);
        setUpPrinter(printer, view, title);
        QPrintPreviewDialog dlg(&printer, parent);
        dlg.setWindowTitle(QStringLiteral("打印预览"));
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested,
                         [&](QPrinter* pr) { RenderGrid(view, title, date, pr); });
        dlg.exec();
        FinishPrinterPdf(printer);
        return true;
    }
    }
    return false;
}

} // namespace qmx
