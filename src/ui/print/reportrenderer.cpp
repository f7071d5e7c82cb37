// Report renderer: page layout of the bands, text fitting, items, and the three outputs.
#include "print/reportrenderer.h"
#include "app/kortool.h"
#include "framework/pdfoutput.h"
#include "framework/windowgeometry.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "print/templatestore.h"
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qmx {

namespace {

// Text never gets smaller than this when shrinking to fit.
constexpr double kMinFontPt = 4.0;

// The size is the first positive one of pt, the item's and the template's. With pt 0, an item size
// of 0 and a template size of 10 the result is 10; an item size of 14 gives 14.
QFont itemFont(const PrintTemplate& t, const PrintItem& it, double pt) {
    QFont f(t.fontFamily);
    f.setPointSizeF(pt > 0 ? pt : (it.fontSize > 0 ? it.fontSize : t.fontSize));
    f.setBold(it.bold);
    // Shaping Latin runs with the CJK face picks digit variants that the PDF's text layer
    // cannot map back; unshaped text copies and searches correctly.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Only the kinds without text are listed, so a newly added kind counts as text until it is listed
// here.
bool isText(const PrintItem& it) {
    switch (it.kind) {
    case PrintItem::Kind::Line: case PrintItem::Kind::Box: case PrintItem::Kind::Image:
        return false;
    default:
        return true;
    }
}

int wrapFlags(const QFontMetricsF& fm, double width, const QString& text) {
    // Word wrap first; a word longer than the width breaks anywhere.
    const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text);
    // The measuring rectangle is practically endless downwards, so only the width can overflow. In
    // a width of 100, a single word 140 wide exceeds 100.5 and switches to breaking anywhere; the
    // 0.5 absorbs rounding.
    return r.width() > width + 0.5 ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
}

// Draws text inside rect: as is when it fits, otherwise shrunk, and wrapped when the item wraps
// or when even the smallest size is too wide on one line. Never clipped.
void drawFitted(QPainter& p, const QRectF& rect, const QString& text, QFont font, Qt::Alignment align, bool wrap) {
    if (text.isEmpty()) return;
    QPaintDevice* dev = p.device();
    const double basePt = font.pointSizeF();
    // The first round respects the item's wrap setting, the second forces wrapping and starts
    // again at the full size. Text too wide for one line at 4 pt may therefore end up wrapped at a
    // larger size. With wrap already set, the first round always draws and returns.
    for (bool wrapping : {wrap, true}) {
        // From 5.2 pt the sizes tried are 5.2, 4.7, 4.2 and 4.0. The step is held at the minimum,
        // so both exits below must test for it or the loop would not end. A base size under 4 pt
        // is tried once as it is.
        for (double pt = basePt;; pt = std::max(kMinFontPt, pt - 0.5)) {
            font.setPointSizeF(pt);
            const QFontMetricsF fm(font, dev);
            int flags = int(align);
            QRectF need;
            if (wrapping) {
                flags |= wrapFlags(fm, rect.width(), text);
                need = fm.boundingRect(QRectF(0, 0, rect.width(), 1e9), flags, text);
            } else {
                flags |= Qt::TextSingleLine;
                need = QRectF(0, 0, fm.horizontalAdvance(text), fm.height());
            }
            const bool fits = need.width() <= rect.width() + 0.5 && need.height() <= rect.height() + 0.5;
            if (fits || (wrapping && pt <= kMinFontPt)) {
                p.setFont(font);
                // Text taller than its box even at the smallest size still shows in full.
                QRectF r = rect;
                if (need.height() > r.height()) r.setHeight(need.height());
                p.drawText(r, flags, text);
                return;
            }
            if (pt <= kMinFontPt) break; // too wide on one line even at the smallest size: wrap
        }
    }
}

// The sign is written separately: -12.5 becomes 负 followed by the words for 12.5. If the
// conversion throws, the figure keeps its own sign and two decimals.
QString amountWords(Decimal amount) {
    try {
        if (amount < Decimal(0)) return QStringLiteral("负") + AmountInWords(-amount);
        return AmountInWords(amount);
    } catch (const Error&) {
        return amount.toString(2); // beyond the capitals' range: the figure itself
    }
}

} // namespace

// Page breaks depend on the font metrics of the device, so a renderer's pages fit only the device
// it was built for. The callers below build it on the same printer they print to. layout() needs
// m_device and m_dpi already set, because rowHeight measures with them.
ReportRenderer::ReportRenderer(const PrintTemplate& t, const PrintData& data, QPaintDevice* device)
    : m_t(t), m_data(data), m_device(device), m_dpi(device->logicalDpiY()) {
    layout();
}

// Gives the row's height in millimetres: the band's height plus the largest overflow among its
// wrapping texts. Items that do not wrap never enlarge the row; drawFitted shrinks them instead.
double ReportRenderer::rowHeight(const PrintBand& band, int row) const {
    double grow = 0;
    for (const PrintItem& it : band.items) {
        if (!it.wrap || !isText(it)) continue;
        const QString s = itemText(it, band, row, 0);
        if (s.isEmpty()) continue;
        // Measured at the item's unshrunk size, so a long text makes the row taller rather than
        // the print smaller.
        const QFontMetricsF fm(itemFont(m_t, it, 0), m_device);
        const double w = px(it.width);
        const double h = fm.boundingRect(QRectF(0, 0, w, 1e9), wrapFlags(fm, w, s), s).height();
        // At 300 dpi a text 120 pixels high is 120 * 25.4 / 300 = 10.16 mm; in an item 5 mm high
        // it adds 5.16, turning a 6 mm band into a row of 11.16. Texts that fit give a negative
        // value, which the starting 0 discards.
        grow = std::max(grow, h * 25.4 / m_dpi - it.height);
    }
    return band.height + grow;
}

// Positions are millimetres from the top of the area inside the margins; print() adds the margins.
// Bands are placed from top to bottom, and only detail rows and the summary can open a further
// page.
void ReportRenderer::layout() {
    const QSizeF page = PrintPageSizeMm(m_t);
    const double contentH = page.height() - m_t.marginTop - m_t.marginBottom;
    const PrintBand* title = m_t.band(PrintBand::Kind::Title);
    const PrintBand* pageHeader = m_t.band(PrintBand::Kind::PageHeader);
    const PrintBand* docHeader = m_t.band(PrintBand::Kind::DocumentHeader);
    const PrintBand* columns = m_t.band(PrintBand::Kind::ColumnHeader);
    const PrintBand* detail = m_t.band(PrintBand::Kind::Detail);
    const PrintBand* summary = m_t.band(PrintBand::Kind::Summary);
    const PrintBand* footer = m_t.band(PrintBand::Kind::PageFooter);
    // The footer's space is reserved on each page from the start. A page 297 high with margins of
    // 10 and 10 leaves 277, and a footer of 12 puts bottom at 265.
    const double bottom = contentH - (footer ? footer->height : 0);

    double y = 0;
    bool rowsOnPage = false; // a page holding detail rows or the summary takes no more than fits
    // Appends to the last page, so a page must exist first. Row -1 marks a band that belongs to no
    // detail row.
    auto place = [&](const PrintBand* b, double h, int row) {
        m_pages.last().append({b, y, h, row});
        y += h;
    };
    auto newPage = [&] {
        m_pages.append(QList<Placed>());
        y = 0;
        rowsOnPage = false;
        // The page was appended just above, so a size of 1 means the first page: title and
        // document header appear there only, the page header on each page.
        if (m_pages.size() == 1 && title) place(title, title->height, -1);
        if (pageHeader) place(pageHeader, pageHeader->height, -1);
        if (m_pages.size() == 1 && docHeader) place(docHeader, docHeader->height, -1);
    };
    newPage();
    // Without a detail band the column header is not placed at all, since both places that add it
    // are inside this block.
    if (detail) {
        const int rows = m_data.rowCount(detail->dataSet);
        bool headerOnPage = false;
        for (int r = 0; r < rows; ++r) {
            // A row taller than a whole page still prints, alone on its page.
            const double h = rowHeight(*detail, r);
            const double need = h + (headerOnPage || !columns ? 0 : columns->height);
            // With bottom at 265, a row of 8 starting at 258 would end at 266 and moves to a new
            // page. Requiring rowsOnPage stops an oversized row from leaving a page with headers
            // only. The 1e-6 keeps rounding in the summed heights from forcing a break when a row
            // fits exactly.
            if (y + need > bottom + 1e-6 && rowsOnPage) {
                newPage();
                // Makes the next line repeat the column header above the first row of the new
                // page.
                headerOnPage = false;
            }
            if (!headerOnPage && columns) place(columns, columns->height, -1);
            headerOnPage = true;
            place(detail, h, r);
            rowsOnPage = true;
        }
        // An empty data set still shows its column header, so the table prints without rows.
        if (rows == 0 && columns) place(columns, columns->height, -1);
    }
    if (summary) {
        // A page opened here gets the page header but no column header, as no row follows. Without
        // rows before it, the summary stays on the current page even when it does not fit.
        if (y + summary->height > bottom + 1e-6 && rowsOnPage) newPage();
        place(summary, summary->height, -1);
    }
    // Added last, when the number of pages is settled, and at the fixed position bottom rather
    // than below the last band.
    if (footer)
        for (auto& p : m_pages) p.append({footer, bottom, footer->height, -1});
}

QString ReportRenderer::itemText(const PrintItem& it, const PrintBand& band, int row, int page) const {
    // A field of the band's own data set follows the detail row; other sets give their first row.
    auto rowFor = [&](const QString& set) {
        // Bands outside the detail carry row -1; turning that into 0 gives them the set's first
        // row. The sets are compared as dataSet() returns them, not by the names written in the
        // template.
        return band.kind == PrintBand::Kind::Detail && m_data.dataSet(set) == m_data.dataSet(band.dataSet) ? row : 0;
    };
    switch (it.kind) {
    case PrintItem::Kind::Text:
        return it.text;
    case PrintItem::Kind::Field:
        // The sum takes no row or page, so it covers the whole column and is the same wherever the
        // item stands. Aggregates are tested before the plain field lookup.
        if (it.aggregate == PrintItem::Aggregate::Sum)
            return FormatPrintValue(QVariant::fromValue(m_data.sum(it.dataSet, it.column)), it.format);
        // The count is written as a plain integer; the item's format is not applied.
        if (it.aggregate == PrintItem::Aggregate::Count) return QString::number(m_data.rowCount(it.dataSet));
        return FormatPrintValue(m_data.field(it.dataSet, it.column, rowFor(it.dataSet)), it.format);
    case PrintItem::Kind::Variable:
        return FormatPrintValue(m_data.variable(it.variable), it.format);
    case PrintItem::Kind::AmountInWords: {
        Decimal amount;
        // A named variable wins over the aggregate, and the aggregate over the single field.
        if (!it.variable.isEmpty()) amount = PrintDecimal(m_data.variable(it.variable));
        else if (it.aggregate == PrintItem::Aggregate::Sum) amount = m_data.sum(it.dataSet, it.column);
        else amount = PrintDecimal(m_data.field(it.dataSet, it.column, rowFor(it.dataSet)));
        return amountWords(amount);
    }
    case PrintItem::Kind::PageNumber: {
        const QString pattern = it.text.isEmpty() ? QStringLiteral("第 %1 页 共 %2 页") : it.text;
        // page counts from 0, so page 1 of 3 pages prints as "第 2 页 共 3 页". A pattern may leave
        // out either marker, as replace() then changes nothing.
        return QString(pattern).replace(QLatin1String("%1"), QString::number(page + 1))
            .replace(QLatin1String("%2"), QString::number(pageCount()));
    }
    default:
        return {};
    }
}

// Draws relative to the painter's current origin, which print() has moved to the margins. A page
// outside the range draws nothing, and the painter's state is restored at the end.
void ReportRenderer::paintPage(QPainter& p, int page) const {
    if (page < 0 || page >= pageCount()) return;
    p.save();
    p.setPen(Qt::black);
    for (const Placed& pl : m_pages[page]) {
        // Only rows stretched by rowHeight have growth; other bands are placed at their own
        // height. In a 6 mm band placed at 11.16, a wrapping item of 5 mm gets 10.16, while the
        // others keep their size. Lines, boxes and images with wrap set stretch too, which lets a
        // frame follow its row.
        const double grow = pl.height - pl.band->height;
        for (const PrintItem& it : pl.band->items) {
            const double h = it.height + (it.wrap ? grow : 0);
            const QRectF r(px(it.x), px(pl.y + it.y), px(it.width), px(h));
            switch (it.kind) {
            case PrintItem::Kind::Line:
            case PrintItem::Kind::Box: {
                QPen pen(Qt::black);
                // Keeps thin lines at least one device pixel wide.
                pen.setWidthF(std::max(1.0, px(it.penWidth)));
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                // A line is the diagonal of its rectangle: height 0 makes it horizontal, width 0
                // vertical.
                if (it.kind == PrintItem::Kind::Line) p.drawLine(r.topLeft(), r.bottomRight());
                else p.drawRect(r);
                p.setPen(Qt::black);
                break;
            }
            case PrintItem::Kind::Image: {
                const QString path = QFileInfo(it.file).isAbsolute() ? it.file : ProgramDir() + it.file;
                const QImage img(path);
                // An image that cannot be loaded leaves its place empty and the rest of the page
                // still prints.
                if (img.isNull()) break;
                // Scales to fit without distortion, anchored at the top left: a 400 x 200 image in
                // a 100 x 100 box is drawn 100 x 50.
                const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(r.topLeft(), s), img);
                break;
            }
            default:
                drawFitted(p, r, itemText(it, *pl.band, pl.row, page), itemFont(m_t, it, 0), it.align, it.wrap);
            }
        }
    }
    p.restore();
}

// Returns the number of pages, or 0 when starting, changing pages or finishing fails. layout()
// always creates at least one page, so 0 can only mean failure.
int ReportRenderer::print(QPrinter* printer) const {
    QPainter p;
    if (!p.begin(printer)) return 0;
    if (printer->fullPage()) p.translate(px(m_t.marginLeft), px(m_t.marginTop));
    for (int i = 0; i < pageCount(); ++i) {
        // The printer starts on its first page, so newPage() is called only between pages; calling
        // it earlier would put out a blank sheet.
        if (i > 0 && !printer->newPage()) return 0;
        paintPage(p, i);
    }
    return p.end() ? pageCount() : 0;
}

void SetUpPrinter(QPrinter& printer, const PrintTemplate& t) {
    QSizeF mm = PrintPageSizeMm(t);
    // The size comes as the page is read, while QPageSize expects the upright sheet and the
    // orientation does the turning. A landscape page of 297 x 210 is handed over as 210 x 297;
    // otherwise it would be turned twice.
    if (t.landscape) mm.transpose();
    const QPageSize size(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    const QPageLayout layout(size, t.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(t.marginLeft, t.marginTop, t.marginRight, t.marginBottom),
                             QPageLayout::Millimeter);
    // Drawing starts at the paper's corner and the template's margins are kept by the renderer,
    // so a printer whose hardware margins refuse the layout's still gets the same pages.
    printer.setFullPage(true);
    // When the whole layout is refused, size and orientation are set one by one and the margins
    // are left out.
    if (!printer.setPageLayout(layout)) {
        printer.setPageSize(size);
        printer.setPageOrientation(layout.orientation());
    }
    printer.setDocName(t.name);
}

int RenderReportPdf(const PrintTemplate& t, const PrintData& data, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    SetUpPrinter(printer, t);
    const int pages = ReportRenderer(t, data, &printer).print(&printer);
    // The file is finished only after print() has ended the painter and written pages. A failure
    // in that step also counts as 0 pages.
    return pages > 0 && FinishPdfFile(path, {t.fontFamily}) ? pages : 0;
}

bool PrintReport(const PrintTemplate& t, const PrintData& data, const PrintOutput& output, QWidget* parent) {
    switch (output.kind) {
    case PrintOutput::Pdf:
        if (RenderReportPdf(t, data, output.target) > 0) return true;
        prompter().message(QStringLiteral("无法写入文件：") + output.target, QStringLiteral("提示"));
        return false;
    case PrintOutput::Printer: {
        const QPrinterInfo info = output.target.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                          : QPrinterInfo::printerInfo(output.target);
        if (info.isNull()) {
            // A printer removed since it was set up: say so and offer the preview instead.
            const QString name = output.target.isEmpty() ? QStringLiteral("系统默认打印机") : output.target;
            // The second call cannot come back to this question, because the preview branch looks
            // up no printer.
            if (prompter().confirm(QStringLiteral("找不到打印机“%1”，改为打印预览吗？").arg(name), QStringLiteral("提示")))
                return PrintReport(t, data, PrintOutput::preview(), parent);
            return false;
        }
        QPrinter printer(info, QPrinter::HighResolution);
        SetUpPrinter(printer, t);
        if (ReportRenderer(t, data, &printer).print(&printer) > 0) return true;
        prompter().message(QStringLiteral("打印失败：") + info.printerName(), QStringLiteral("提示"));
        return false;
    }
    case PrintOutput::Preview: {
        QPrinter printer(QPrinter::HighResolution);
        SetUpPrinter(printer, t);
        QPrintPreviewDialog dlg(&printer, parent);
        dlg.setWindowTitle(QStringLiteral("打印预览"));
        // The signal can come several times, for instance after the page setup changes in the
        // dialog, so the pages are laid out anew for the printer passed in. Capturing by reference
        // is enough because dlg is destroyed before this function returns.
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested,
                         [&](QPrinter* pr) { ReportRenderer(t, data, pr).print(pr); });
        ExecRemembered(&dlg, QStringLiteral("preview"));
        FinishPrinterPdf(printer, {t.fontFamily});
        // True means the preview was shown, whether or not the user printed from it.
        return true;
    }
    }
    return false;
}

bool PrintReport(const TemplateStore& store, const QString& templateName, const PrintData& data,
                 const PrintOutput& output, QWidget* parent) {
    PrintTemplate t;
    try {
        // A template that cannot be loaded ends here with the store's message, before a printer or
        // dialog is touched.
        t = store.load(templateName);
    } catch (const Error& e) {
        prompter().message(e.message(), QStringLiteral("提示"));
        return false;
    }
    return PrintReport(t, data, output, parent);
}

bool PrintReport(const QString& templateName, const PrintData& data, const PrintOutput& output, QWidget* parent) {
    return PrintReport(TemplateStore(), templateName, data, output, parent);
}

} // namespace qmx
