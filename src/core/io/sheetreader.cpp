/*
 * Turns the bytes of a spreadsheet file into rows of text by way of a sparse map from (row,
 * column) to cell text. For .xlsx and .ods a liborcus filter parses the bytes and calls back into
 * Collector, which supplies the string pool, the reference resolver and a Sheet for each appended
 * sheet; comma-separated text goes through CsvCells instead. Both paths end in rowsOf, which pads
 * the map out into lists. A Sheet refers to the string pool inside its Collector, so it must not
 * be used after the Collector is gone.
 */
#include "io/sheetreader.h"
#include "platform/errors.h"
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <map>
#include <memory>
#include <orcus/format_detection.hpp>
#include <orcus/csv_parser.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <vector>

namespace qmx {

namespace ss = orcus::spreadsheet;

namespace {

// Cell text as typed. Text that is not UTF-8 (a comma-separated file saved by a Chinese
// spreadsheet program) is read as GB18030.
QString decodeText(std::string_view s) {
    // Stateless makes a sequence cut off at the end of the text count as an error instead of being
    // held back for a next call. The choice of encoding is made for each text separately; plain
    // ASCII reads the same either way.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(s.data(), qsizetype(s.size())));
    if (!utf8.hasError()) return text;
    QStringDecoder gb("GB18030");
    // Qt may have been built without this codec, in which case the decoder is invalid and the
    // UTF-8 result below is used.
    if (gb.isValid()) {
        QString t = gb(QByteArrayView(s.data(), qsizetype(s.size())));
        if (!gb.hasError()) return t;
    }
    // Neither encoding fits, so the text is kept with replacement characters rather than refusing
    // the file.
    return text;
}

// Gives the fewest digits that read back as the same double, so 0.1 stays "0.1" without a tail of
// rounding digits.
QString numberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

using Cells = std::map<std::pair<int, int>, QString>;

// Cells refer to these strings by index, so a string's position must equal the index returned when
// it was added. Duplicates are therefore appended again, not merged.
class SharedStrings : public ss::iface::import_shared_strings {
public:
    std::vector<QString> strings;
    size_t append(std::string_view s) override {
        strings.push_back(decodeText(s));
        return strings.size() - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    // A string with mixed formatting arrives in pieces; their text is joined here until
    // commit_segments stores it as one entry.
    void append_segment(std::string_view s) override { m_segments += decodeText(s); }
    size_t commit_segments() override {
        strings.push_back(m_segments);
        // Without this the next formatted string would begin with the text of this one.
        m_segments.clear();
        return strings.size() - 1;
    }
    // An index outside the pool gives an empty string, which Sheet::put treats as no cell.
    QString at(size_t i) const { return i < strings.size() ? strings[i] : QString(); }

private:
    QString m_segments;
};

// A formula cell contributes its stored result.
class FormulaResult : public ss::iface::import_formula {
public:
    // Writes straight into the owning sheet's map, in the order set_position, a result, commit.
    explicit FormulaResult(Cells& cells) : m_cells(cells) {}
    void set_position(ss::row_t row, ss::col_t col) override {
        m_row = row;
        m_col = col;
        // One object serves all formula cells of a sheet, so the previous result has to go;
        // otherwise a formula without a stored result would repeat it.
        m_value.clear();
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override { m_value = decodeText(value); }
    void set_result_value(double value) override { m_value = numberText(value); }
    void set_result_bool(bool value) override { m_value = value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
    void set_result_empty() override { m_value.clear(); }
    void commit() override {
        if (!m_value.isEmpty()) m_cells[{m_row, m_col}] = m_value;
    }

private:
    Cells& m_cells;
    int m_row = 0, m_col = 0;
    QString m_value;
};

class Sheet : public ss::iface::import_sheet {
public:
    // m_formula keeps a reference to this object's own cells, so a Sheet must stay at its address
    // once it is built.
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
        QString text = QStringLiteral("%1-%2-%3")
                           .arg(year, 4, 10, QLatin1Char('0'))
                           .arg(month, 2, 10, QLatin1Char('0'))
                           .arg(day, 2, 10, QLatin1Char('0'));
        // Midnight counts as a date without a time: "2024-03-05". With a time the fraction of a
        // second is cut off, so 13:05:09.7 gives "2024-03-05 13:05:09".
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
        const auto it = cells.find({row, col});
        if (it == cells.end()) return;
        // Copies into the count cells below the source: row 2 with count 3 fills rows 3, 4 and 5.
        // Inserting into a std::map leaves the iterator valid, so it can be read throughout the
        // loop.
        for (ss::row_t r = row + 1; r <= row + count; ++r) cells[{r, col}] = it->second;
    }
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    // Keeps the map free of empty texts. Writing an empty text removes an earlier value, so rowsOf
    // does not stretch a row for a cell that holds nothing.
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
        // The sheet name is dropped and the address keeps sheet 0. The last '!' is the one
        // searched for, as a quoted sheet name may contain one itself.
        if (const size_t bang = a.rfind('!'); bang != std::string_view::npos) a.remove_prefix(bang + 1);
        ss::src_address_t r{0, 0, 0};
        int col = 0, row = 0;
        for (char ch : a) {
            if (ch == '$') continue;
            // Column letters are digits 1 to 26 in base 26. For "AB7", A gives 1, B gives 1 * 26 +
            // 2 = 28, and the step to counting from 0 makes column 27, row 6.
            if (ch >= 'A' && ch <= 'Z') col = col * 26 + (ch - 'A' + 1);
            else if (ch >= 'a' && ch <= 'z') col = col * 26 + (ch - 'a' + 1);
            else if (ch >= '0' && ch <= '9') row = row * 10 + (ch - '0');
            else throw std::runtime_error("bad cell reference");
        }
        // A reference that lacks its letters or its digits falls back to index 0 for that part.
        r.column = col > 0 ? col - 1 : 0;
        r.row = row > 0 ? row - 1 : 0;
        return r;
    }
    ss::src_range_t resolve_range(std::string_view range) override {
        const size_t colon = range.find(':');
        // A single cell counts as a range that starts and ends on itself.
        if (colon == std::string_view::npos) {
            const ss::src_address_t a = resolve_address(range);
            return {a, a};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

class Collector : public ss::iface::import_factory {
public:
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
        return &m_references;
    }
    // Held by pointer because liborcus is given the addresses of the sheets, which must not change
    // when the vector grows.
    std::vector<std::unique_ptr<Sheet>> sheets;
    ss::iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
        (void)index;
        // Sheets are kept in the order they are appended, which is what makes the front one the
        // first sheet. The name goes in at the same position, and get_sheet by name relies on
        // that.
        sheets.push_back(std::make_unique<Sheet>(m_strings));
        m_names.push_back(std::string(name));
        return sheets.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name) return sheets[i].get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned one.
        return index >= 0 && size_t(index) < sheets.size() ? sheets[size_t(index)].get() : nullptr;
    }
    // Nothing is left to do, as cells reach their maps while the filter is reading.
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
        // An empty cell is not stored but still advances the column, so "a,,c" fills columns 0 and
        // 2.
        if (!text.isEmpty()) cells[{m_row, m_col}] = text;
        ++m_col;
    }

private:
    int m_row = 0, m_col = 0;
};

Cells readCsv(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Pairs go first; replacing '\r' alone beforehand would turn each "\r\n" into two line ends
    // and add a blank line.
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    CsvCells handler;
    orcus::csv::parser_config config;
    config.delimiters.push_back(',');
    config.text_qualifier = '"';
    // The parser reads directly from this buffer, so bytes must stay alive and unchanged until
    // parse() returns.
    orcus::csv_parser<CsvCells> parser(bytes.constData(), size_t(bytes.size()), handler, config);
    parser.parse();
    return handler.cells;
}

// Fills the gaps of the sparse map. Cells (0,0) "a" and (2,1) "b" become three rows: one with "a",
// an empty one, and one with an empty cell followed by "b".
QList<QStringList> rowsOf(const Cells& cells) {
    QList<QStringList> rows;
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
    Collector collector;
    try {
        std::unique_ptr<orcus::iface::import_filter> filter;
        // The content decides, not the name: an .xlsx file renamed to .csv is still read as .xlsx.
        // The suffix counts only for content that is detected as neither .xlsx nor .ods.
        switch (orcus::detect(data, size_t(bytes.size()))) {
        case orcus::format_t::xlsx: filter = std::make_unique<orcus::orcus_xlsx>(&collector); break;
        case orcus::format_t::ods: filter = std::make_unique<orcus::orcus_ods>(&collector); break;
        default:
            const QString suffix = QFileInfo(path).suffix().toLower();
            // Parsing happens inside the try block, so malformed comma-separated text is reported
            // by the same handler as a damaged workbook.
            if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) return rowsOf(readCsv(bytes));
            throw Error(QStringLiteral("无法读取文件“%1”：不是 Excel (.xlsx)、OpenDocument (.ods) 或 CSV 文件")
                            .arg(name));
        }
        filter->read_stream(std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const Error&) {
        // This error already carries its full message and must not be wrapped by the handler
        // below.
        throw;
    } catch (const std::exception& e) {
        throw Error(QStringLiteral("无法读取文件“%1”：文件已损坏或格式不对（%2）")
                        .arg(name, QString::fromLocal8Bit(e.what())));
    }
    // A workbook that delivered no sheet gives no rows and is not an error.
    if (collector.sheets.empty()) return {};
    return rowsOf(collector.sheets.front()->cells);
}

} // namespace qmx
