// Print template (打印模板): page set-up, bands and items, read from and written to our JSON format.
#pragma once
#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

namespace qmx {

// One thing drawn inside a band. Positions and sizes are millimetres from the band's top left.
struct PrintItem {
    enum class Kind { Text, Field, Variable, AmountInWords, PageNumber, Line, Box, Image };
    enum class Aggregate { None, Sum, Count };

    Kind kind = Kind::Text;
    double x = 0, y = 0, width = 0, height = 0;
    // Text: the text itself. PageNumber: the pattern, %1 = page, %2 = pages.
    QString text;
    // Field and AmountInWords: the data set and its column; Aggregate sums or counts its rows.
    QString dataSet;
    QString column;
    Aggregate aggregate = Aggregate::None;
    // Variable and AmountInWords (when set, the variable is used instead of a column).
    QString variable;
    // Numbers: "0.00" or "#,##0.00" (decimals as written, "," groups thousands). Dates: a
    // QDate pattern such as "yyyy-MM-dd".
    QString format;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    double fontSize = 0; // points; 0 takes the template's size
    bool bold = false;
    // Over-long text wraps onto more lines (detail rows grow to fit); otherwise it shrinks.
    bool wrap = false;
    // Line: drawn from (x, y) to (x + width, y + height). Box: a frame. Millimetres.
    double penWidth = 0.2;
    // Image: a file path, relative paths from the program folder.
    QString file;

    bool operator==(const PrintItem&) const = default;
};

// A horizontal strip of the page. Detail is repeated for each row of its data set; ColumnHeader
// is drawn above the detail rows on every page; PageHeader and PageFooter on every page; Title
// and DocumentHeader on the first page; Summary once after the last detail row.
struct PrintBand {
    enum class Kind { Title, PageHeader, DocumentHeader, ColumnHeader, Detail, Summary, PageFooter };
    Kind kind = Kind::Detail;
    double height = 10; // millimetres
    QString dataSet;    // Detail: the data set repeated (default "lines")
    QList<PrintItem> items;

    bool operator==(const PrintBand&) const = default;
};

struct PrintTemplate {
    QString name;
    // QPageSize names: "A4", "A5", "B5", "Letter"; or "custom" with pageWidth/pageHeight in mm.
    QString pageSize = QStringLiteral("A4");
    double pageWidth = 0, pageHeight = 0;
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString fontFamily = defaultFontFamily();
    double fontSize = 10;
    QList<PrintBand> bands;

    static QString defaultFontFamily() { return QStringLiteral("Noto Sans CJK SC"); }
    // The first band of the kind, or nullptr.
    const PrintBand* band(PrintBand::Kind kind) const;

    // Reads the JSON text; anything malformed raises qmx::Error with one message naming the
    // template and the fault ("打印模板“X”有误：...").
    static PrintTemplate fromJson(const QByteArray& json, const QString& name);
    QByteArray toJson() const;

    bool operator==(const PrintTemplate&) const = default;
};

// The page in millimetres, orientation applied; empty for an unknown size.
QSizeF PrintPageSizeMm(const PrintTemplate& t);

// JSON spellings of the enums, shared with the designer's lists.
QString printItemKindName(PrintItem::Kind kind);
QString printBandKindName(PrintBand::Kind kind);

} // namespace qmx
