// Minimal .xlsx reader for tests: unzips the parts and reads the first sheet's cells, the shared
// strings, the fonts and the column widths, as a check of what the export wrote.
#pragma once
#include "io/ziparchive.h"
#include "platform/errors.h"
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace qmx::test::gridtools {

// Every member of a zip archive by name; empty when the bytes are no archive or a member is
// damaged.
inline QMap<QString, QByteArray> unzipAll(const QByteArray& zip) {
    QMap<QString, QByteArray> parts;
    try {
        const ZipArchive archive(zip);
        for (const QString& name : archive.names()) parts.insert(name, archive.read(name).value_or(QByteArray()));
    } catch (const Error&) {
        return {};
    }
    return parts;
}

struct XlsxCell {
    bool number = false;
    QString text;   // shared or inline string, or the number's text
    double value = 0;
    QString format; // the number format of its style ("yyyy-mm-dd", "0.00"), empty for General
    bool bold = false;
};

struct XlsxSheet {
    // Stays false if the file cannot be opened or has no sheet1.xml.
    bool ok = false;
    QMap<QString, XlsxCell> cells; // by reference, "A1"
    QStringList fonts;             // "name size" of each font in the styles
    QMap<int, double> widths;      // column (1-based) -> width
    QStringList sheetNames;        // in the workbook's order
    // An unknown reference gives an empty default cell, so a missing cell looks like an empty
    // text.
    const XlsxCell cell(const QString& ref) const { return cells.value(ref); }
};

inline XlsxSheet readXlsx(const QString& path) {
    XlsxSheet sheet;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return sheet;
    const auto parts = unzipAll(f.readAll());
    if (!parts.contains("xl/worksheets/sheet1.xml")) return sheet;

    {
        QXmlStreamReader x(parts.value("xl/workbook.xml"));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"sheet") sheet.sheetNames << x.attributes().value("name").toString();
        }
    }
    QStringList shared;
    {
        QXmlStreamReader x(parts.value("xl/sharedStrings.xml"));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") { inSi = true; current.clear(); }
            else if (x.isStartElement() && x.name() == u"t" && inSi) current += x.readElementText();
            else if (x.isEndElement() && x.name() == u"si") { inSi = false; shared << current; }
        }
    }
    QMap<int, QString> numFmts;     // custom number formats by id
    QList<std::pair<int, int>> xfs; // cell styles: number format id, font index
    QList<bool> boldFonts;
    {
        QXmlStreamReader x(parts.value("xl/styles.xml"));
        QString size;
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"font") { size.clear(); boldFonts << false; }
            else if (x.isStartElement() && x.name() == u"b" && !boldFonts.isEmpty()) boldFonts.last() = true;
            else if (x.isStartElement() && x.name() == u"sz") size = x.attributes().value("val").toString();
            else if (x.isStartElement() && x.name() == u"name")
                sheet.fonts << x.attributes().value("val").toString() + " " + size;
            else if (x.isStartElement() && x.name() == u"numFmt")
                numFmts.insert(x.attributes().value("numFmtId").toInt(), x.attributes().value("formatCode").toString());
            else if (x.isStartElement() && x.name() == u"cellXfs") inCellXfs = true;
            else if (x.isEndElement() && x.name() == u"cellXfs") inCellXfs = false;
            else if (x.isStartElement() && x.name() == u"xf" && inCellXfs)
                xfs.append({x.attributes().value("numFmtId").toInt(), x.attributes().value("fontId").toInt()});
        }
    }
    auto styled = [&](XlsxCell c, int style) {
        const auto xf = xfs.value(style, {0, 0});
        static const QMap<int, QString> builtIn{{2, "0.00"}, {4, "#,##0.00"}, {14, "m/d/yy"}, {22, "m/d/yy h:mm"}};
        c.format = numFmts.value(xf.first, builtIn.value(xf.first));
        c.bold = boldFonts.value(xf.second, false);
        return c;
    };
    QXmlStreamReader x(parts.value("xl/worksheets/sheet1.xml"));
    QString ref, type;
    int style = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == u"col") {
            const int min = x.attributes().value("min").toInt(), max = x.attributes().value("max").toInt();
            for (int c = min; c <= max; ++c) sheet.widths[c] = x.attributes().value("width").toDouble();
        } else if (x.name() == u"c") {
            ref = x.attributes().value("r").toString();
            type = x.attributes().value("t").toString();
            style = x.attributes().value("s").toInt();
        } else if (x.name() == u"v") {
            const QString v = x.readElementText();
            XlsxCell c;
            if (type == "s") c.text = shared.value(v.toInt());
            else if (type == "str") c.text = v;
            else { c.number = true; c.value = v.toDouble(); c.text = v; }
            sheet.cells.insert(ref, styled(c, style));
        } else if (x.name() == u"t" && type == "inlineStr") {
            XlsxCell c;
            c.text = x.readElementText();
            sheet.cells.insert(ref, styled(c, style));
        }
    }
    sheet.ok = !x.hasError();
    return sheet;
}

} // namespace qmx::test::gridtools
