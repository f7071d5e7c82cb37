/*
 * Reads the first sheet of a workbook or comma-separated file into rows of text. readFirstSheet
 * loads the whole file, chooses a format from its content or, for plain text, its suffix, and
 * takes one of three routes: liborcus' .ods filter feeding a Collector, liborcus' CSV parser
 * feeding CsvCells, or the package reader on ZipArchive and QXmlStreamReader for .xlsx. Each route
 * fills a Cells map that holds only non-empty texts, keyed by row and column counted from 0, and
 * rowsOf turns the map into rows. The .xlsx helpers raise Error with the bare reason, and
 * readFirstSheet adds the file's name.
 */
#include "io/sheetreader.h"
#include "io/ziparchive.h"
#include "platform/errors.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>
#include <map>
#include <memory>
#include <orcus/format_detection.hpp>
#include <orcus/csv_parser.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <vector>

namespace qmx {

namespace ss = orcus::spreadsheet;

namespace {

// Cell text as typed. Text that is not UTF-8 (a comma-separated file saved by a Chinese
// spreadsheet program) is read as GB18030.
QString decodeText(std::string_view s) {
    // Stateless makes a character cut off at the end count as an error instead of being held back
    // for a next call, so such text also goes on to the GB18030 attempt.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(s.data(), qsizetype(s.size())));
    if (!utf8.hasError()) return text;
    QStringDecoder gb("GB18030");
    // Not every Qt build has this codec; the decoder is then invalid and the UTF-8 reading is
    // used.
    if (gb.isValid()) {
        QString t = gb(QByteArrayView(s.data(), qsizetype(s.size())));
        if (!gb.hasError()) return t;
    }
    // Neither encoding fits: the UTF-8 reading is returned, with replacement characters for the
    // bytes it could not decode.
    return text;
}

// Gives the shortest text that reads back as the same double: 0.1 stays "0.1" and 12.0 becomes
// "12".
QString numberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

using Cells = std::map<std::pair<int, int>, QString>;

// String pool of an .ods import. Cells name a string by its position, so entries are only added at
// the end and never removed or reordered.
class SharedStrings : public ss::iface::import_shared_strings {
public:
    std::vector<QString> strings;
    size_t append(std::string_view s) override {
        strings.push_back(decodeText(s));
        // The position of the new entry: the first string gets 0.
        return strings.size() - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    // Runs of a formatted string are gathered here until commit_segments stores them as one entry.
    // Their fonts and colours are dropped.
    void append_segment(std::string_view s) override { m_segments += decodeText(s); }
    size_t commit_segments() override {
        strings.push_back(m_segments);
        // Without this the next formatted string would begin with the text of this one.
        m_segments.clear();
        return strings.size() - 1;
    }
    // An unknown position yields empty text, which Sheet::put treats as a blank cell.
    QString at(size_t i) const { return i < strings.size() ? strings[i] : QString(); }

private:
    QString m_segments;
};

// A formula cell contributes its stored result.
class FormulaResult : public ss::iface::import_formula {
public:
    explicit FormulaResult(Cells& cells) : m_cells(cells) {}
    void set_position(ss::row_t row, ss::col_t col) override {
        m_row = row;
        m_col = col;
        // One object serves all formulas of a sheet, so the last result is cleared here; otherwise
        // a formula without a result would take over the value of the one before.
        m_value.clear();
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override { m_value = decodeText(value); }
    void set_result_value(double value) override { m_value = numberText(value); }
    void set_result_bool(bool value) override { m_value = value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
    void set_result_empty() override { m_value.clear(); }
    void commit() override {
        // A formula without a stored result leaves no entry, in keeping with the rule that Cells
        // holds no empty text.
        if (!m_value.isEmpty()) m_cells[{m_row, m_col}] = m_value;
    }

private:
    Cells& m_cells;
    int m_row = 0, m_col = 0;
    QString m_value;
};

class Sheet : public ss::iface::import_sheet {
public:
    // m_formula keeps a reference to cells, which is declared first and so exists by then. The
    // reference also means a Sheet must not be copied or moved, hence the unique_ptr in Collector.
    explicit Sheet(const SharedStrings& strings) : m_strings(strings), m_formula(cells) {}
    Cells cells;
    ss::iface::import_formula* get_formula() override { return &m_formula; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { put(row, col, decodeText(s)); }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override {
        put(row, col, m_strings.at(sindex));
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override { put(row, col, numberText(value)); }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override {
        put(row, col, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override {
        // Zero-padded year, month and day: 5 March 2024 gives "2024-03-05".
        QString text = QStringLiteral("%1-%2-%3")
                           .arg(year, 4, 10, QLatin1Char('0'))
                           .arg(month, 2, 10, QLatin1Char('0'))
                           .arg(day, 2, 10, QLatin1Char('0'));
        // Midnight counts as a plain date and gets no time. Fractions of a second are cut off, not
        // rounded: 14:07:09.8 adds " 14:07:09".
        if (hour || minute || second > 0)
            text += QStringLiteral(" %1:%2:%3")
                        .arg(hour, 2, 10, QLatin1Char('0'))
                        .arg(minute, 2, 10, QLatin1Char('0'))
                        .arg(int(second), 2, 10, QLatin1Char('0'));
        put(row, col, text);
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
        // count is the number of cells below the source: row 2 with count 3 fills rows 3, 4 and 5.
        // A blank source fills nothing. The iterator stays valid in the loop because inserting
        // into a std::map does not invalidate it.
        const auto it = cells.find({row, col});
        if (it == cells.end()) return;
        for (ss::row_t r = row + 1; r <= row + count; ++r) cells[{r, col}] = it->second;
    }
    // Rows, then columns; cellPosition applies the same limits to .xlsx references.
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    // Blank text removes the entry, so a cell that is set again to nothing does not keep its
    // earlier text.
    void put(int row, int col, const QString& text) {
        if (text.isEmpty()) cells.erase({row, col});
        else cells[{row, col}] = text;
    }
    const SharedStrings& m_strings;
    FormulaResult m_formula;
};

// "A1", "$B$7" or "Sheet1!C3" (a range: "A1:B2") as row and column counted from 0; the
// reader only needs the cells a formula's result or a shared range names.
class A1References : public ss::iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view a) override {
        // The sheet name is dropped, and the sheet index in the result stays 0.
        if (const size_t bang = a.rfind('!'); bang != std::string_view::npos) a.remove_prefix(bang + 1);
        ss::src_address_t r{0, 0, 0};
        int col = 0, row = 0;
        for (char ch : a) {
            if (ch == '$') continue;
            // Letters count in base 26 with A as 1: "AA10" gives 1, then 1 * 26 + 1 = 27, and so
            // column 26 and row 9 once counted from 0.
            if (ch >= 'A' && ch <= 'Z') col = col * 26 + (ch - 'A' + 1);
            else if (ch >= 'a' && ch <= 'z') col = col * 26 + (ch - 'a' + 1);
            else if (ch >= '0' && ch <= '9') row = row * 10 + (ch - '0');
            else throw std::runtime_error("bad cell reference");
        }
        // A reference that lacks its letters or its digits gets 0 for that part: "B" alone is
        // column 1, row 0.
        r.column = col > 0 ? col - 1 : 0;
        r.row = row > 0 ? row - 1 : 0;
        return r;
    }
    ss::src_range_t resolve_range(std::string_view range) override {
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            // A single cell is a range that starts and ends on itself.
            const ss::src_address_t a = resolve_address(range);
            return {a, a};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

// Receives the whole .ods document from liborcus. It owns the sheets and the string pool they
// refer to, so their cells must be read while it exists.
class Collector : public ss::iface::import_factory {
public:
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
        return &m_references;
    }
    std::vector<std::unique_ptr<Sheet>> sheets;
    ss::iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
        (void)index;
        // Held by pointer so that the address returned to liborcus stays good when the vector
        // grows with further sheets.
        sheets.push_back(std::make_unique<Sheet>(m_strings));
        m_names.push_back(std::string(name));
        return sheets.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        // m_names and sheets are filled together in append_sheet, so one position serves both.
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name) return sheets[i].get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        return index >= 0 && size_t(index) < sheets.size() ? sheets[size_t(index)].get() : nullptr;
    }
    void finalize() override {}

private:
    SharedStrings m_strings;
    A1References m_references;
    std::vector<std::string> m_names;
};

// Comma-separated text through liborcus' parser, which raises on malformed text (its
// spreadsheet filter only prints the error and keeps what it read). Line ends are made "\n"
// first, as the parser expects, and a byte-order mark is dropped.
class CsvCells {
public:
    Cells cells;
    void begin_parse() {}
    void end_parse() {}
    void begin_row() { m_col = 0; }
    void end_row() { ++m_row; }
    void cell(const char* p, size_t n, bool) {
        const QString text = decodeText(std::string_view(p, n));
        if (!text.isEmpty()) cells[{m_row, m_col}] = text;
        // Counts empty fields too, so that later ones keep their column: "a,,c" fills columns 0
        // and 2.
        ++m_col;
    }

private:
    int m_row = 0, m_col = 0;
};

Cells readCsv(QByteArray bytes) {
    // Left in place, the mark would become part of the first cell's text.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // The pair has to be replaced before the lone "\r"; in the other order each "\r\n" would
    // become two line ends and add a blank row.
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    CsvCells handler;
    orcus::csv::parser_config config;
    config.delimiters.push_back(',');
    // A comma or line end inside double quotes belongs to the field.
    config.text_qualifier = '"';
    orcus::csv_parser<CsvCells> parser(bytes.constData(), size_t(bytes.size()), handler, config);
    parser.parse();
    return handler.cells;
}

// --- .xlsx, read from its package (liborcus finds no sheet in a workbook whose parts are named
// by absolute paths, as openpyxl writes them, and says nothing). Errors say what is wrong; the
// caller adds the file's name.

QByteArray xlsxPart(const ZipArchive& zip, const QString& part) {
    // For parts the workbook cannot do without. relationshipsOf calls zip.read itself, because a
    // missing .rels part is allowed there.
    if (std::optional<QByteArray> bytes = zip.read(part)) return *bytes;
    throw Error(QStringLiteral("缺少“%1”").arg(part));
}

// The part a relationship points to: an absolute name from the package root, a relative one from
// the folder of the part owning the relationship.
QString resolvePart(const QString& owner, const QString& target) {
    // Targets are URIs, so an encoded character such as %20 has to be decoded before the name can
    // match one in the package.
    const QString t = QUrl::fromPercentEncoding(target.toUtf8());
    if (t.startsWith(QLatin1Char('/'))) return QDir::cleanPath(t.mid(1));
    const qsizetype slash = owner.lastIndexOf(QLatin1Char('/'));
    // From owner "xl/workbook.xml", the target "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml", and "../a.xml" becomes "a.xml".
    return QDir::cleanPath(slash < 0 ? t : owner.left(slash + 1) + t);
}

struct Relationship {
    QString type;
    QString part;
};

// The relationships of a part by their Id, from "<folder>/_rels/<name>.rels" (the package's own
// for owner ""); none when that part is missing.
QHash<QString, Relationship> relationshipsOf(const ZipArchive& zip, const QString& owner) {
    const qsizetype slash = owner.lastIndexOf(QLatin1Char('/'));
    // For "xl/workbook.xml" this gives "xl/_rels/workbook.xml.rels". For owner "" slash is -1, so
    // both pieces are empty and the name is "_rels/.rels".
    const QString rels = owner.left(slash + 1) + QStringLiteral("_rels/") + owner.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, Relationship> out;
    const std::optional<QByteArray> bytes = zip.read(rels);
    if (!bytes) return out;
    QXmlStreamReader x(*bytes);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != u"Relationship") continue;
        const auto a = x.attributes();
        // An external target lies outside the package and names no part to read.
        if (a.value(QLatin1String("TargetMode")) == u"External") continue;
        out.insert(a.value(QLatin1String("Id")).toString(),
                   {a.value(QLatin1String("Type")).toString(), resolvePart(owner, a.value(QLatin1String("Target")).toString())});
    }
    if (x.hasError()) throw Error(QStringLiteral("“%1”无法解析：%2").arg(rels, x.errorString()));
    return out;
}

// Compares only the last segment of the type, since the transitional and strict forms of the
// format put different prefixes before it. The slash keeps a longer name with the same ending from
// matching.
bool isOfType(const Relationship& r, QStringView kind) { return r.type.endsWith(QLatin1Char('/') + kind.toString()); }

// The text of a string item (<si> or <is>): plain <t>, or the <t> of every rich-text run, without
// phonetic guides (<rPh>). The reader stands on the item's start and ends on its end.
QString stringItem(QXmlStreamReader& x) {
    QString text;
    // Counts the open elements, with the item itself as 1, so the loop ends exactly on the item's
    // own end tag.
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++depth;
            if (x.name() == u"rPh") phonetic = true;
            else if (x.name() == u"t" && !phonetic) {
                text += x.readElementText();
                // readElementText has already consumed the end tag of <t>, so the loop will not
                // see it and the level is taken back here.
                --depth;
            }
        } else if (x.isEndElement()) {
            --depth;
            if (x.name() == u"rPh") phonetic = false;
        }
    }
    return text;
}

std::vector<QString> sharedStrings(const QByteArray& xml) {
    std::vector<QString> out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        // Blank items are kept as well, because cells refer to these strings by position.
        if (x.isStartElement() && x.name() == u"si") out.push_back(stringItem(x));
    }
    if (x.hasError()) throw Error(QStringLiteral("共享字符串无法解析：%1").arg(x.errorString()));
    return out;
}

// "B7" as row 6, column 1; false when it is not a cell reference inside the sheet's limits.
bool cellPosition(QStringView ref, int& row, int& col) {
    int c = 0, r = 0;
    qsizetype i = 0;
    // Three letters are enough for the last column: XFD is 24, then 24 * 26 + 6 = 630, then 630 *
    // 26 + 4 = 16384.
    for (; i < ref.size() && i < 3; ++i) {
        const char16_t ch = QChar::toUpper(ref[i].unicode());
        if (ch < u'A' || ch > u'Z') break;
        c = c * 26 + (ch - u'A' + 1);
    }
    const qsizetype letters = i;
    // At most seven digits are read, which keeps r far from overflowing. An eighth stays unread,
    // and the i != ref.size() test below then refuses the reference.
    for (; i < ref.size() && i < letters + 7 && ref[i] >= u'0' && ref[i] <= u'9'; ++i) r = r * 10 + (ref[i].unicode() - u'0');
    if (letters == 0 || i == letters || i != ref.size() || c > 16384 || r < 1 || r > 1048576) return false;
    // The outputs are written only for a valid reference; on failure the caller's values are
    // untouched.
    row = r - 1;
    col = c - 1;
    return true;
}

// A cell's text by its type: shared string, inline string, formula text, boolean, error,
// ISO date, or a number (the default).
QString xlsxCellText(QXmlStreamReader& x, const QString& type, const std::vector<QString>& shared) {
    QString value, inlineText;
    bool hasInline = false;
    while (!x.atEnd()) {
        x.readNext();
        // Child elements are consumed whole below, so an end tag named c met here is the cell's
        // own.
        if (x.isEndElement() && x.name() == u"c") break;
        if (!x.isStartElement()) continue;
        if (x.name() == u"v") value = x.readElementText();
        else if (x.name() == u"is") {
            inlineText = stringItem(x);
            hasInline = true;
        } else {
            x.skipCurrentElement(); // the formula itself, extensions
        }
    }
    // Falls back to <v> when the cell is marked inline but has no <is>.
    if (type == u"inlineStr") return hasInline ? inlineText : value;
    if (type == u"s") {
        bool ok = false;
        const qsizetype i = value.trimmed().toLongLong(&ok);
        // A position outside the table raises instead of giving a blank, so a damaged workbook is
        // not imported with values missing.
        if (!ok || i < 0 || size_t(i) >= shared.size())
            throw Error(QStringLiteral("单元格引用了不存在的共享字符串 %1").arg(value));
        return shared[size_t(i)];
    }
    if (type == u"str" || type == u"e") return value;
    if (type == u"b") return value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == u"d") {
        QString t = value.trimmed().replace(QLatin1Char('T'), QLatin1Char(' '));
        // The time part " 00:00:00" is nine characters long: "2024-03-05T00:00:00" ends as
        // "2024-03-05", the form Sheet::set_date_time gives for .ods.
        if (t.endsWith(QStringLiteral(" 00:00:00"))) t.chop(9);
        return t;
    }
    // A cell that carries only formatting has no value and counts as blank.
    if (value.trimmed().isEmpty()) return {};
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    // Passing through a double tidies the stored digits: "0.10000000000000001" becomes "0.1". Text
    // that is not a number is kept as it stands.
    return ok ? numberText(number) : value;
}

Cells xlsxSheetCells(const QByteArray& xml, const std::vector<QString>& shared) {
    Cells cells;
    QXmlStreamReader x(xml);
    // Both start one before the first position, so a first row or cell without a reference lands
    // on 0.
    int row = -1, col = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == u"row") {
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            // A row's own number counts from 1, so r="5" gives 4. Without a usable number the row
            // follows the one before it.
            row = ok && r > 0 ? r - 1 : row + 1;
            col = -1;
        } else if (x.name() == u"c") {
            // A cell without a reference follows the one before it.
            const auto a = x.attributes();
            int r = row, c = col + 1;
            if (a.hasAttribute(QLatin1String("r")) && !cellPosition(a.value(QLatin1String("r")), r, c))
                throw Error(QStringLiteral("单元格位置“%1”无效").arg(a.value(QLatin1String("r")).toString()));
            // Keeps row at the furthest row met, so that a later row without a number comes after
            // it.
            row = std::max(row, r);
            col = c;
            // Has to be called even for a cell that turns out blank, as it moves the reader past
            // the cell's content.
            const QString text = xlsxCellText(x, a.value(QLatin1String("t")).toString(), shared);
            if (!text.isEmpty()) cells[{r, c}] = text;
        }
    }
    // atEnd() is also true after a parse error, so this check tells a broken sheet from a finished
    // one; without it the cells read so far would pass for the whole sheet.
    if (x.hasError()) throw Error(QStringLiteral("工作表无法解析：%1").arg(x.errorString()));
    return cells;
}

// The first sheet of the workbook the package names as its main document.
Cells readXlsx(const QByteArray& bytes) {
    const ZipArchive zip(bytes);
    QString workbook;
    // The package's own relationships, those of owner "", say which part is the main document.
    for (const Relationship& r : relationshipsOf(zip, QStringLiteral("")))
        if (isOfType(r, u"officeDocument")) workbook = r.part;
    // Falls back to the customary part name when no relationship names the workbook.
    if (workbook.isEmpty() && zip.contains(QStringLiteral("xl/workbook.xml"))) workbook = QStringLiteral("xl/workbook.xml");
    if (workbook.isEmpty()) throw Error(QStringLiteral("不是 Excel 工作簿"));

    const QHash<QString, Relationship> rels = relationshipsOf(zip, workbook);
    QString firstSheetId;
    {
        QXmlStreamReader x(xlsxPart(zip, workbook));
        // Stops at the first sheet that has a relationship id, so the rest of the workbook part is
        // not parsed.
        while (!x.atEnd() && firstSheetId.isEmpty()) {
            x.readNext();
            if (!x.isStartElement() || x.name() != u"sheet") continue;
            // The wanted attribute is the namespaced one, usually written r:id. Any namespace is
            // accepted, as its address differs between the forms of the format.
            for (const QXmlStreamAttribute& a : x.attributes())
                if (a.name() == u"id" && !a.namespaceUri().isEmpty()) firstSheetId = a.value().toString();
        }
        if (x.hasError()) throw Error(QStringLiteral("“%1”无法解析：%2").arg(workbook, x.errorString()));
    }
    if (firstSheetId.isEmpty()) throw Error(QStringLiteral("工作簿中没有工作表"));
    const auto sheet = rels.constFind(firstSheetId);
    if (sheet == rels.constEnd()) throw Error(QStringLiteral("找不到第一个工作表（%1）").arg(firstSheetId));
    if (!zip.contains(sheet->part)) throw Error(QStringLiteral("找不到第一个工作表“%1”").arg(sheet->part));

    // Filled before the sheet is read, because cells of type "s" index into it. It stays empty for
    // a workbook without shared strings.
    std::vector<QString> shared;
    for (const Relationship& r : rels)
        if (isOfType(r, u"sharedStrings")) shared = sharedStrings(xlsxPart(zip, r.part));
    return xlsxSheetCells(xlsxPart(zip, sheet->part), shared);
}

QList<QStringList> rowsOf(const Cells& cells) {
    QList<QStringList> rows;
    // The map runs by row and then by column, so rows are only ever appended. Gaps are padded to
    // keep positions: texts at (0,1) and (2,0) give a first row of "" and the text, an empty
    // second row and a third row of one text. Rows end at their last filled cell, so their lengths
    // differ.
    for (const auto& [pos, text] : cells) {
        const auto [row, col] = pos;
        while (rows.size() <= row) rows.append(QStringList());
        QStringList& r = rows[row];
        while (r.size() <= col) r.append(QString());
        r[col] = text;
    }
    return rows;
}

} // namespace

QList<QStringList> readFirstSheet(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法打开文件“%1”：%2").arg(name, file.errorString()));
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    // An .ods file is a zip archive too, so it has to be recognised before the zip signature is
    // taken to mean .xlsx.
    const bool ods = orcus::detect(data, size_t(bytes.size())) == orcus::format_t::ods;
    // Other zip archives also come this way, and readXlsx refuses them when it finds no workbook.
    const bool xlsx = !ods && bytes.startsWith("PK\x03\x04");
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Comma-separated text has no signature to recognise, so here the suffix decides.
    if (!ods && !xlsx && suffix != QLatin1String("csv") && suffix != QLatin1String("txt"))
        throw Error(QStringLiteral("无法读取文件“%1”：不是 Excel (.xlsx)、OpenDocument (.ods) 或 CSV 文件").arg(name));
    try {
        if (xlsx) return rowsOf(readXlsx(bytes));
        if (!ods) return rowsOf(readCsv(bytes));
        Collector collector;
        orcus::orcus_ods(&collector).read_stream(std::string_view(bytes.constData(), size_t(bytes.size())));
        if (collector.sheets.empty()) throw Error(QStringLiteral("文件中没有工作表"));
        // liborcus fills all the sheets; only the first one appended is returned.
        return rowsOf(collector.sheets.front()->cells);
    } catch (const Error& e) {
        throw Error(QStringLiteral("无法读取文件“%1”：%2").arg(name, e.message()));
    } catch (const std::exception& e) {
        // Takes in exceptions raised by liborcus' parsers and the bad cell reference from
        // A1References.
        throw Error(QStringLiteral("无法读取文件“%1”：文件已损坏或格式不对（%2）")
                        .arg(name, QString::fromLocal8Bit(e.what())));
    }
}

} // namespace qmx
