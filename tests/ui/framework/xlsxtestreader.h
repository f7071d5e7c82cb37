// Minimal .xlsx reader for tests: unzips the parts with zlib and reads the first sheet's cells,
// the shared strings, the fonts and the column widths.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <QtEndian>
#include <zlib.h>

namespace qmx::test::gridtools {

// The stored parts of a zip archive by name (stored or deflated entries).
inline QMap<QString, QByteArray> unzipAll(const QByteArray& zip) {
    QMap<QString, QByteArray> parts;
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    const qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0 || eocd + 22 > zip.size()) return parts;
    const int entries = u16(eocd + 10);
    qsizetype at = u32(eocd + 16);
    for (int e = 0; e < entries && at + 46 <= zip.size(); ++e) {
        if (u32(at) != 0x02014b50) break;
        const int method = u16(at + 10);
        const quint32 csize = u32(at + 20), usize = u32(at + 24);
        const int nameLen = u16(at + 28), extraLen = u16(at + 30), commentLen = u16(at + 32);
        const quint32 local = u32(at + 42);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLen));
        at += 46 + nameLen + extraLen + commentLen;
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        const QByteArray packed = zip.mid(data, csize);
        if (method == 0) {
            parts.insert(name, packed);
        } else if (method == 8) {
            QByteArray out(qsizetype(usize), '\0');
            z_stream z{};
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK) continue;
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
            z.avail_in = uInt(packed.size());
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            const int rc = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            if (rc == Z_STREAM_END) parts.insert(name, out);
        }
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
    bool ok = false;
    QMap<QString, XlsxCell> cells; // by reference, "A1"
    QStringList fonts;             // "name size" of each font in the styles
    QMap<int, double> widths;      // column (1-based) -> width
    QStringList sheetNames;        // in the workbook's order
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
