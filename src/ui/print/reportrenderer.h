// Report renderer: draws a print template with its data through QPainter onto printers, the
// preview and PDF files, breaking long documents into pages.
#pragma once
#include "framework/printgrid.h"
#include "print/printdata.h"
#include "print/printtemplate.h"
#include <QList>

class QPainter;
class QPaintDevice;
class QPrinter;
class QWidget;

namespace qmx {

class TemplateStore;

class ReportRenderer {
public:
    // Layout measures text on `device` (the printer or PDF writer the pages go to).
    ReportRenderer(const PrintTemplate& t, const PrintData& data, QPaintDevice* device);

    int pageCount() const { return int(m_pages.size()); }
    // Paints page `page` (0-based); the painter's origin is the top left of the margins.
    void paintPage(QPainter& painter, int page) const;
    // Paints every page onto a printer set up with SetUpPrinter; returns the pages printed
    // (0 when the printer could not be started).
    int print(QPrinter* printer) const;

private:
    struct Placed {
        const PrintBand* band;
        double y;      // mm from the top of the content area
        double height; // mm; detail rows grow for wrapped text
        int row;       // detail row, or -1
    };
    void layout();
    double rowHeight(const PrintBand& band, int row) const;
    QString itemText(const PrintItem& item, const PrintBand& band, int row, int page) const;
    double px(double mm) const { return mm * m_dpi / 25.4; }

    const PrintTemplate& m_t;
    const PrintData& m_data;
    QPaintDevice* m_device;
    double m_dpi;
    QList<QList<Placed>> m_pages;
};

// Page size, orientation and margins of the template onto the printer.
void SetUpPrinter(QPrinter& printer, const PrintTemplate& t);

// Renders onto a PDF file; returns the page count, 0 when the file could not be written.
int RenderReportPdf(const PrintTemplate& t, const PrintData& data, const QString& path);

// Prints a template: to the preview window, a printer by name without a dialog (empty: the
// default printer), or a PDF file. Errors are shown through the prompter; a printer that no
// longer exists is named and the preview offered instead. Returns whether it printed.
bool PrintReport(const PrintTemplate& t, const PrintData& data, const PrintOutput& output, QWidget* parent = nullptr);
// Resolves the template by name first (user copy, else shipped default). When neither exists
// the prompter shows "找不到打印模板“X”" and nothing prints: never an earlier template.
bool PrintReport(const QString& templateName, const PrintData& data, const PrintOutput& output,
                 QWidget* parent = nullptr);
bool PrintReport(const TemplateStore& store, const QString& templateName, const PrintData& data,
                 const PrintOutput& output, QWidget* parent = nullptr);

} // namespace qmx
