// Grid printing with Qt Print Support.
#include "framework/printgrid.h"
#include "framework/screenhooks.h"
#include "app/kortool.h"
#include "framework/datagrid.h"
#include "framework/exportgrid.h"
#include "framework/pdfoutput.h"
#include "framework/windowgeometry.h"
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

// Printed text of a cell: a tick box (a model answering CheckStateRole) prints "√" when ticked
// and nothing otherwise; every other cell its shown text.
QString cellText(const QAbstractItemModel* model, const QModelIndex& index) {
    const QVariant check = model->data(index, Qt::CheckStateRole);
    if (check.isValid()) return check.toInt() == Qt::Checked ? QStringLiteral("√") : QString();
    return model->data(index, Qt::DisplayRole).toString();
}

QDate printDate() { return windowServerDate(); }

// Type of the table at first; no smaller than kMinPt to fit the columns, past it text columns wrap.
constexpr double kBasePt = 10.0;
constexpr double kMinPt = 6.0;

QFont printFont(double pt, bool bold = false) {
    QFont f(PrintFontFamily());
    f.setPointSizeF(pt);
    f.setBold(bold);
    // Unshaped runs keep the digits the text layer can map back.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// The texts of the printed table: headings, rows and the footer's sums, as the screen shows them.
struct GridTexts {
    QVector<ShownColumn> cols;
    QStringList titles; // under a group heading its caption's own words ("数量" of "本期入库数量")
    QStringList groups; // group heading of each column, empty for none
    QList<QStringList> rows;
    QList<QVector<Qt::Alignment>> align;
    QStringList footer; // empty: no sums row
    QVector<Qt::Alignment> footerAlign;
};

GridTexts gridTexts(QTableView* view) {
    GridTexts t;
    t.cols = VisibleGridColumns(view);
    const QAbstractItemModel* model = view->model();
    for (const ShownColumn& c : t.cols) {
        const bool under = !c.group.isEmpty() && c.title.startsWith(c.group) && c.title.size() > c.group.size();
        t.titles << (under ? c.title.mid(c.group.size()) : c.title);
        t.groups << c.group;
    }
    for (int row : VisibleGridRows(view)) {
        QStringList texts;
        QVector<Qt::Alignment> align;
        for (const ShownColumn& c : t.cols) {
            const QModelIndex index = model->index(row, c.column);
            texts << cellText(model, index);
            if (model->data(index, Qt::CheckStateRole).isValid()) {
                align << Qt::AlignHCenter;
                continue;
            }
            const QVariant a = model->data(index, Qt::TextAlignmentRole);
            align << (a.isValid() ? Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask
                                  : (c.numeric ? Qt::AlignRight : Qt::AlignLeft));
        }
        t.rows << texts;
        t.align << align;
    }
    // A list grid showing its footer prints the footer's sums after the last row: the sums
    // right-aligned, "合计" in the first column when it has none.
    const auto* dataGrid = qobject_cast<const DataGrid*>(view);
    if (dataGrid && dataGrid->footerVisible()) {
        for (int i = 0; i < t.cols.size(); ++i) {
            const QString sum = dataGrid->footerText(t.cols[i].column);
            t.footer << (sum.isEmpty() && i == 0 ? QStringLiteral("合计") : sum);
            t.footerAlign << (sum.isEmpty() ? Qt::AlignLeft : Qt::AlignRight);
        }
    }
    return t;
}

// A column is kept whole (never wrapped) when it holds numbers.
bool keptWhole(const GridTexts& t, int i) { return t.cols[i].numeric; }

// Widths (device pixels) the columns need at a type size: the widest of heading, cells and sum.
QVector<double> naturalWidths(const GridTexts& t, double pt, QPaintDevice* device) {
    const QFontMetricsF fm(printFont(pt), device);
    const QFontMetricsF bold(printFont(pt, true), device);
    const double pad = fm.averageCharWidth() * 1.2;
    QVector<double> w(t.cols.size(), 0);
    for (int i = 0; i < t.cols.size(); ++i) {
        w[i] = bold.horizontalAdvance(t.titles[i]);
        for (const QStringList& r : t.rows) w[i] = qMax(w[i], fm.horizontalAdvance(r[i]));
        if (!t.footer.isEmpty()) w[i] = qMax(w[i], fm.horizontalAdvance(t.footer[i]));
        w[i] = qMax(w[i] + pad, fm.averageCharWidth() * 3);
    }
    return w;
}

double sum(const QVector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s;
}

double paintWidth(QPrinter* printer, QPageLayout::Orientation o) {
    QPageLayout layout = printer->pageLayout();
    layout.setOrientation(o);
    return layout.paintRectPixels(printer->resolution()).width();
}

// Page orientation chosen before painting: landscape when the columns do not fit upright.
void chooseOrientation(const GridTexts& t, QPrinter* printer) {
    const double need = sum(naturalWidths(t, kBasePt, printer));
    printer->setPageOrientation(need > paintWidth(printer, QPageLayout::Portrait) ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
}

void setUpPrinter(QPrinter& printer, const GridTexts& t, const QString& title) {
    printer.setDocName(title);
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    chooseOrientation(t, &printer);
}

// The type size and column widths that fit `pageWidth`: the full size when the columns fit,
// else smaller type; at the smallest size numbers keep their width and text columns share
// what is left (their text wraps). Numbers never wrap: a number wider than its column is drawn
// smaller still.
struct Fit {
    double pt = kBasePt;
    QVector<double> widths;
};

Fit fitColumns(const GridTexts& t, double pageWidth, QPaintDevice* device) {
    Fit f;
    f.widths = naturalWidths(t, kBasePt, device);
    const double need = sum(f.widths);
    if (need <= pageWidth) return f;
    f.pt = qMax(kMinPt, kBasePt * pageWidth / need);
    for (;;) {
        f.widths = naturalWidths(t, f.pt, device);
        if (sum(f.widths) <= pageWidth || f.pt <= kMinPt) break;
        f.pt = qMax(kMinPt, f.pt - 0.5);
    }
    const double total = sum(f.widths);
    if (total <= pageWidth) return f;
    double numbers = 0, text = 0;
    for (int i = 0; i < f.widths.size(); ++i) (keptWhole(t, i) ? numbers : text) += f.widths[i];
    if (text > 0 && numbers < pageWidth) {
        const double k = (pageWidth - numbers) / text;
        for (int i = 0; i < f.widths.size(); ++i)
            if (!keptWhole(t, i)) f.widths[i] *= k;
    } else {
        for (double& w : f.widths) w *= pageWidth / total;
    }
    return f;
}

// Whether text fits a width on one line (a hair of slack for rounding: a column is as wide as
// its widest text).
bool fitsIn(const QFontMetricsF& fm, const QString& text, double width) { return fm.horizontalAdvance(text) <= width + 0.5; }

int wrapFlags(const QFontMetricsF& fm, double width, const QString& text) {
    // Word wrap first; a word longer than the width breaks anywhere.
    const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text);
    return r.width() > width + 0.5 ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
}

int renderGrid(const GridTexts& t, const QString& title, const QStringList& filters, const QDate& date,
               QPrinter* printer) {
    QPainter p;
    if (!p.begin(printer)) return 0;
    const QRectF page(QPointF(0, 0), printer->pageLayout().paintRectPixels(printer->resolution()).size());
    const Fit fit = fitColumns(t, page.width(), printer);
    const QFont font = printFont(fit.pt), bold = printFont(fit.pt, true);
    const QFont heading = printFont(kBasePt), small = printFont(8);
    const QFontMetricsF fm(font, printer), headingFm(heading, printer);
    const double lineH = headingFm.height();
    const double pad = fm.averageCharWidth() * 0.6;
    const double cellPad = fm.height() * 0.25;

    // Wrapped text makes a row as tall as its tallest cell.
    auto rowHeight = [&](const QStringList& texts, const QFont& f, bool headings) {
        const QFontMetricsF m(f, printer);
        double h = m.height();
        for (int i = 0; i < texts.size(); ++i) {
            if (keptWhole(t, i) && !headings) continue;
            const double w = qMax(1.0, fit.widths[i] - 2 * pad);
            if (fitsIn(m, texts[i], w)) continue;
            h = qMax(h, m.boundingRect(QRectF(0, 0, w, 1e9), wrapFlags(m, w, texts[i]), texts[i]).height());
        }
        return h + 2 * cellPad;
    };
    // A cell: text wraps in its box, except numbers, which are drawn smaller when too wide.
    auto drawCell = [&](const QRectF& cell, const QString& text, Qt::Alignment align, const QFont& f, bool whole) {
        p.drawRect(cell);
        const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
        QFont cf = f;
        QFontMetricsF m(cf, printer);
        int flags = int(align | Qt::AlignVCenter);
        if (whole) {
            while (!fitsIn(m, text, inner.width()) && cf.pointSizeF() > 2) {
                cf.setPointSizeF(cf.pointSizeF() - 0.25);
                m = QFontMetricsF(cf, printer);
            }
            flags |= Qt::TextSingleLine;
        } else if (!fitsIn(m, text, inner.width())) {
            flags |= wrapFlags(m, inner.width(), text);
        }
        p.setFont(cf);
        p.drawText(inner, flags, text);
    };
    auto drawRow = [&](double y, double h, const QStringList& texts, const QVector<Qt::Alignment>& align) {
        double x = 0;
        for (int i = 0; i < texts.size(); ++i) {
            drawCell(QRectF(x, y, fit.widths[i], h), texts[i], align.value(i, Qt::AlignLeft), font, keptWhole(t, i));
            x += fit.widths[i];
        }
    };
    // Runs of adjacent columns under one group heading; a column of no group is a run of its own.
    struct Span {
        int first, last;
        QString group;
        double width;
    };
    QList<Span> spans;
    for (int i = 0; i < t.cols.size(); ++i) {
        if (!spans.isEmpty() && !t.groups[i].isEmpty() && spans.last().group == t.groups[i]) {
            spans.last().last = i;
            spans.last().width += fit.widths[i];
        } else {
            spans.append({i, i, t.groups[i], fit.widths[i]});
        }
    }
    double groupsH = 0;
    for (const Span& sp : spans) {
        if (sp.group.isEmpty()) continue;
        const QFontMetricsF m(bold, printer);
        const double w = qMax(1.0, sp.width - 2 * pad);
        groupsH = qMax(groupsH, m.boundingRect(QRectF(0, 0, w, 1e9), wrapFlags(m, w, sp.group), sp.group).height()
                                    + 2 * cellPad);
    }
    // The headings: one row, or two where columns share a group (its heading over their own).
    auto drawHeadings = [&](double y, double titlesH) {
        double x = 0;
        for (const Span& sp : spans) {
            if (sp.group.isEmpty()) {
                drawCell(QRectF(x, y, sp.width, groupsH + titlesH), t.titles[sp.first], Qt::AlignHCenter, bold, false);
            } else {
                drawCell(QRectF(x, y, sp.width, groupsH), sp.group, Qt::AlignHCenter, bold, false);
                double cx = x;
                for (int i = sp.first; i <= sp.last; ++i) {
                    drawCell(QRectF(cx, y + groupsH, fit.widths[i], titlesH), t.titles[i], Qt::AlignHCenter, bold, false);
                    cx += fit.widths[i];
                }
            }
            x += sp.width;
        }
    };

    QStringList header{title};
    header << (filters.isEmpty() ? QString() : filters.join(QStringLiteral("  ")));
    header << date.toString(QStringLiteral("yyyy-MM-dd"));
    const double headerH = lineH * header.size() + lineH * 0.5;
    const double footerH = lineH * 1.5;
    const double titlesH = rowHeight(t.titles, bold, true);
    const double headingsH = groupsH + titlesH;

    // Rows per page, each as tall as its wrapped text; the sums row ends the last page.
    QList<QList<int>> pages{{}};
    double y = headerH + headingsH;
    const double bottom = page.height() - footerH;
    const int lines = int(t.rows.size()) + (t.footer.isEmpty() ? 0 : 1);
    QVector<double> heights(lines);
    for (int r = 0; r < lines; ++r) {
        heights[r] = rowHeight(r < t.rows.size() ? t.rows[r] : t.footer, font, false);
        if (y + heights[r] > bottom && !pages.last().isEmpty()) {
            pages.append(QList<int>());
            y = headerH + headingsH;
        }
        pages.last().append(r);
        y += heights[r];
    }

    QPen pen(Qt::black);
    pen.setWidthF(printer->resolution() / 150.0);
    for (int pg = 0; pg < pages.size(); ++pg) {
        if (pg > 0) printer->newPage();
        p.setPen(pen);
        p.setFont(heading);
        y = 0;
        for (const QString& line : header) {
            // A line of many filters gets smaller type rather than running off the page.
            QFont f = heading;
            while (QFontMetricsF(f, printer).horizontalAdvance(line) > page.width() && f.pointSizeF() > kMinPt)
                f.setPointSizeF(f.pointSizeF() - 0.5);
            p.setFont(f);
            p.drawText(QRectF(0, y, page.width(), lineH), Qt::AlignHCenter | Qt::AlignVCenter, line);
            y += lineH;
        }
        y += lineH * 0.5;
        drawHeadings(y, titlesH);
        y += headingsH;
        p.setFont(font);
        for (int r : pages[pg]) {
            if (r < t.rows.size()) drawRow(y, heights[r], t.rows[r], t.align[r]);
            else drawRow(y, heights[r], t.footer, t.footerAlign);
            y += heights[r];
        }
        p.setFont(small);
        p.drawText(QRectF(0, page.height() - lineH, page.width(), lineH), Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("第 %1 页，共 %2 页").arg(pg + 1).arg(pages.size()));
    }
    p.end();
    return int(pages.size());
}

} // namespace

QString PrintFontFamily() {
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"宋体", "SimSun", "Noto Serif CJK SC", "Noto Sans CJK SC"}) {
        const QString f = QString::fromUtf8(name);
        if (families.contains(f, Qt::CaseInsensitive)) return f;
    }
    // Returned even when not installed; Qt then substitutes a font.
    return QStringLiteral("Noto Sans CJK SC");
}

int RenderGrid(QTableView* view, const QString& title, const QDate& date, QPrinter* printer,
               const QStringList& filters) {
    return renderGrid(gridTexts(view), title, filters, date, printer);
}

bool PrintGrid(QTableView* view, const QString& title, const PrintOutput& output, QWidget* parent) {
    const QVector<int> rows = VisibleGridRows(view);
    if (rows.isEmpty()) {
        prompter().message(QStringLiteral("没有要打印的记录"), QStringLiteral("提示"));
        return false;
    }
    const QDate date = printDate();
    const GridTexts texts = gridTexts(view);
    const QStringList filters = GridFilters(view);
    switch (output.kind) {
    case PrintOutput::Pdf: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output.target);
        printer.setPageSize(QPageSize(QPageSize::A4));
        setUpPrinter(printer, texts, title);
        if (renderGrid(texts, title, filters, date, &printer) > 0 && FinishPdfFile(output.target)) return true;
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
        setUpPrinter(printer, texts, title);
        if (renderGrid(texts, title, filters, date, &printer) > 0) return true;
        prompter().message(QStringLiteral("打印失败：") + info.printerName(), QStringLiteral("提示"));
        return false;
    }
    case PrintOutput::Preview: {
        QPrinter printer(QPrinter::HighResolution);
        setUpPrinter(printer, texts, title);
        QPrintPreviewDialog dlg(&printer, parent);
        dlg.setWindowTitle(QStringLiteral("打印预览"));
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested,
                         [&](QPrinter* pr) { renderGrid(texts, title, filters, date, pr); });
        ExecRemembered(&dlg, QStringLiteral("preview"));
        FinishPrinterPdf(printer);
        return true;
    }
    }
    return false;
}

} // namespace qmx
