// Print template (打印模板): JSON reading with validation, and writing.
#include "print/printtemplate.h"
#include "platform/errors.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <utility>

namespace qmx {

namespace {

// Turns template JSON into a PrintTemplate and back. Reading goes from readTemplate through the
// bands to readItem; the small typed readers stop at the first bad value by throwing Fault, which
// fromJson turns into the one Error its callers see. Writing walks the same tree from toJson to
// writeItem. The tables of kinds and aggregates serve both directions, so the spelling accepted is
// the spelling written.
const std::array<std::pair<PrintItem::Kind, const char*>, 8> kItemKinds{{
    {PrintItem::Kind::Text, "text"},
    {PrintItem::Kind::Field, "field"},
    {PrintItem::Kind::Variable, "variable"},
    {PrintItem::Kind::AmountInWords, "amountInWords"},
    {PrintItem::Kind::PageNumber, "pageNumber"},
    {PrintItem::Kind::Line, "line"},
    {PrintItem::Kind::Box, "box"},
    {PrintItem::Kind::Image, "image"},
}};

const std::array<std::pair<PrintBand::Kind, const char*>, 7> kBandKinds{{
    {PrintBand::Kind::Title, "title"},
    {PrintBand::Kind::PageHeader, "pageHeader"},
    {PrintBand::Kind::DocumentHeader, "documentHeader"},
    {PrintBand::Kind::ColumnHeader, "columnHeader"},
    {PrintBand::Kind::Detail, "detail"},
    {PrintBand::Kind::Summary, "summary"},
    {PrintBand::Kind::PageFooter, "pageFooter"},
}};

// None is spelled as the empty string: text() returns that for a missing key, which therefore
// reads as None, and put() in writeItem drops it again.
const std::array<std::pair<PrintItem::Aggregate, const char*>, 3> kAggregates{{
    {PrintItem::Aggregate::None, ""},
    {PrintItem::Aggregate::Sum, "sum"},
    {PrintItem::Aggregate::Count, "count"},
}};

// Raised inside the reader; fromJson adds the template's name.
struct Fault {
    QString text;
};

// Marked noreturn because enumOf ends in this call without returning a value.
[[noreturn]] void fault(const QString& text) { throw Fault{text}; }

// Compares case-sensitively. A missing key arrives as an empty name, which is a fault for the item
// and band kinds but a valid entry in kAggregates.
template <typename E, size_t N>
E enumOf(const std::array<std::pair<E, const char*>, N>& table, const QString& name, const QString& where) {
    for (const auto& [value, text] : table)
        if (name == QLatin1String(text)) return value;
    fault(QStringLiteral("%1 的类型“%2”未知").arg(where, name));
}

// A new enum value needs its table row: without one this returns an empty name, and the file
// written from it would be rejected by enumOf on the next reading.
template <typename E, size_t N>
QString nameOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (const auto& [v, text] : table)
        if (v == value) return QString::fromLatin1(text);
    return {};
}

// Only a missing key takes the fallback; an explicit null is a fault here, unlike in text(). A
// given zero passes unless positive is set, so fontSize 0 is valid for an item but size 0 is not
// for the template's font.
double number(const QJsonObject& o, const char* key, double fallback, const QString& where, bool positive = false) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return fallback;
    if (!v.isDouble()) fault(QStringLiteral("%1 的 %2 应为数字").arg(where, QLatin1String(key)));
    const double d = v.toDouble();
    if (d < 0 || (positive && d <= 0))
        fault(QStringLiteral("%1 的 %2 应大于零").arg(where, QLatin1String(key)));
    return d;
}

// Missing and null both give an empty string, so callers test isEmpty() where a value is required.
// A number or boolean is a fault, not converted.
QString text(const QJsonObject& o, const char* key, const QString& where) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return {};
    if (!v.isString()) fault(QStringLiteral("%1 的 %2 应为文字").arg(where, QLatin1String(key)));
    return v.toString();
}

// The result holds one horizontal and one vertical flag. Empty names mean left and middle, the
// same as PrintItem's default, which is why writeItem can leave those two out.
Qt::Alignment alignOf(const QString& h, const QString& v, const QString& where) {
    Qt::Alignment a;
    if (h.isEmpty() || h == u"left") a = Qt::AlignLeft;
    else if (h == u"center") a = Qt::AlignHCenter;
    else if (h == u"right") a = Qt::AlignRight;
    else fault(QStringLiteral("%1 的对齐方式“%2”未知").arg(where, h));
    if (v.isEmpty() || v == u"middle") a |= Qt::AlignVCenter;
    else if (v == u"top") a |= Qt::AlignTop;
    else if (v == u"bottom") a |= Qt::AlignBottom;
    else fault(QStringLiteral("%1 的对齐方式“%2”未知").arg(where, v));
    return a;
}

PrintItem readItem(const QJsonValue& value, const QString& where) {
    if (!value.isObject()) fault(where + QStringLiteral(" 应为对象"));
    const QJsonObject o = value.toObject();
    PrintItem it;
    it.kind = enumOf(kItemKinds, text(o, "kind", where), where);
    const QJsonValue rect = o.value(QLatin1String("rect"));
    const QJsonArray r = rect.toArray();
    if (!rect.isArray() || r.size() != 4 || !r[0].isDouble() || !r[1].isDouble() || !r[2].isDouble() || !r[3].isDouble())
        fault(where + QStringLiteral(" 的 rect 应为 [x, y, 宽, 高]"));
    it.x = r[0].toDouble();
    it.y = r[1].toDouble();
    it.width = r[2].toDouble();
    it.height = r[3].toDouble();
    const bool isLine = it.kind == PrintItem::Kind::Line;
    // A line's width and height are offsets to its end point, so they may be zero or negative: [0,
    // 5, 180, 0] is a level line but a fault for a box.
    if (it.x < 0 || it.y < 0 || (!isLine && (it.width <= 0 || it.height <= 0)))
        fault(where + QStringLiteral(" 的位置或大小无效"));
    it.text = text(o, "text", where);
    it.dataSet = text(o, "dataSet", where);
    it.column = text(o, "column", where);
    it.variable = text(o, "variable", where);
    it.format = text(o, "format", where);
    it.file = text(o, "file", where);
    it.aggregate = enumOf(kAggregates, text(o, "aggregate", where), where);
    it.align = alignOf(text(o, "align", where), text(o, "valign", where), where);
    it.fontSize = number(o, "fontSize", 0, where);
    it.penWidth = number(o, "penWidth", 0.2, where);
    // bold and wrap are read leniently: toBool gives false for anything that is not a JSON
    // boolean, without a fault.
    it.bold = o.value(QLatin1String("bold")).toBool(false);
    it.wrap = o.value(QLatin1String("wrap")).toBool(false);
    // What an item must have depends on its kind. Text, page number, line and box need nothing
    // beyond their rect, so an empty text is accepted.
    switch (it.kind) {
    case PrintItem::Kind::Field:
        if (it.dataSet.isEmpty() || it.column.isEmpty()) fault(where + QStringLiteral(" 缺少数据集或字段"));
        break;
    case PrintItem::Kind::Variable:
        if (it.variable.isEmpty()) fault(where + QStringLiteral(" 缺少变量名"));
        break;
    case PrintItem::Kind::AmountInWords:
        if (it.variable.isEmpty() && (it.dataSet.isEmpty() || it.column.isEmpty()))
            fault(where + QStringLiteral(" 缺少金额来源（变量或数据集字段）"));
        break;
    case PrintItem::Kind::Image:
        if (it.file.isEmpty()) fault(where + QStringLiteral(" 缺少图片文件"));
        break;
    default:
        break;
    }
    return it;
}

void writeRect(QJsonObject& o, double x, double y, double w, double h) {
    o.insert(QStringLiteral("rect"), QJsonArray{x, y, w, h});
}

QJsonObject writeItem(const PrintItem& it) {
    // A default item to compare with: fontSize and penWidth are written only where they differ
    // from it. Its values (0 and 0.2) must stay equal to the fallbacks in readItem, or a value
    // left out here would come back changed.
    const PrintItem d;
    QJsonObject o;
    o.insert(QStringLiteral("kind"), printItemKindName(it.kind));
    writeRect(o, it.x, it.y, it.width, it.height);
    auto put = [&](const char* key, const QString& v) {
        if (!v.isEmpty()) o.insert(QLatin1String(key), v);
    };
    put("text", it.text);
    put("dataSet", it.dataSet);
    put("column", it.column);
    put("aggregate", nameOf(kAggregates, it.aggregate));
    put("variable", it.variable);
    put("format", it.format);
    put("file", it.file);
    if (it.align & Qt::AlignHCenter) put("align", QStringLiteral("center"));
    else if (it.align & Qt::AlignRight) put("align", QStringLiteral("right"));
    if (it.align & Qt::AlignTop) put("valign", QStringLiteral("top"));
    else if (it.align & Qt::AlignBottom) put("valign", QStringLiteral("bottom"));
    if (it.fontSize != d.fontSize) o.insert(QStringLiteral("fontSize"), it.fontSize);
    if (it.bold) o.insert(QStringLiteral("bold"), true);
    if (it.wrap) o.insert(QStringLiteral("wrap"), true);
    if (it.penWidth != d.penWidth) o.insert(QStringLiteral("penWidth"), it.penWidth);
    return o;
}

// The page is read before the bands because the height check at the end needs the final paper size
// and margins.
PrintTemplate readTemplate(const QByteArray& json, const QString& name) {
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        fault(QStringLiteral("第 %1 个字符处不是有效的 JSON（%2）").arg(err.offset + 1).arg(err.errorString()));
    if (!doc.isObject()) fault(QStringLiteral("内容应为一个 JSON 对象"));
    const QJsonObject root = doc.object();
    // A missing key yields an empty string here and 0 for the version, so files without these
    // marks are rejected too.
    if (root.value(QLatin1String("format")).toString() != QLatin1String("qmx-print-template"))
        fault(QStringLiteral("不是打印模板文件"));
    if (root.value(QLatin1String("version")).toInt() != 1) fault(QStringLiteral("模板版本不受支持"));

    PrintTemplate t;
    t.name = name;
    // The page object is optional: toObject() gives an empty object when it is missing or of
    // another type, and the defaults of PrintTemplate then stay. The font object below works
    // alike.
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    const QString where = QStringLiteral("page");
    const QString size = text(page, "size", where);
    if (!size.isEmpty()) t.pageSize = size;
    t.pageWidth = number(page, "width", 0, where);
    t.pageHeight = number(page, "height", 0, where);
    const QString orientation = text(page, "orientation", where);
    if (orientation == u"landscape") t.landscape = true;
    else if (!orientation.isEmpty() && orientation != u"portrait")
        fault(QStringLiteral("纸张方向“%1”未知").arg(orientation));
    const QJsonValue m = page.value(QLatin1String("margins"));
    // Without margins the default of 10 mm stays on each side; once given, all four numbers are
    // required.
    if (!m.isUndefined()) {
        const QJsonArray a = m.toArray();
        if (!m.isArray() || a.size() != 4) fault(QStringLiteral("page 的 margins 应为 [左, 上, 右, 下]"));
        for (const QJsonValue& v : a)
            if (!v.isDouble() || v.toDouble() < 0) fault(QStringLiteral("page 的 margins 应为非负数字"));
        t.marginLeft = a[0].toDouble();
        t.marginTop = a[1].toDouble();
        t.marginRight = a[2].toDouble();
        t.marginBottom = a[3].toDouble();
    }
    // Needs size, width, height and orientation, so it comes after all four are read. The result
    // is also empty for a custom page that lacks a width or a height.
    const QSizeF mm = PrintPageSizeMm(t);
    if (mm.isEmpty()) fault(QStringLiteral("纸张“%1”未知").arg(t.pageSize));
    // Some printable area must remain: on upright A4, left and right margins of 105 mm add up to
    // the full 210 and are a fault.
    if (t.marginLeft + t.marginRight >= mm.width() || t.marginTop + t.marginBottom >= mm.height())
        fault(QStringLiteral("页边距超出纸张"));

    const QJsonObject font = root.value(QLatin1String("font")).toObject();
    const QString family = text(font, "family", QStringLiteral("font"));
    if (!family.isEmpty()) t.fontFamily = family;
    t.fontSize = number(font, "size", 10, QStringLiteral("font"), true);

    const QJsonValue bands = root.value(QLatin1String("bands"));
    if (!bands.isArray()) fault(QStringLiteral("缺少 bands 列表"));
    // Band kinds already read. band() returns the first match, so it would never find a second
    // band of the same kind.
    QSet<int> seen;
    double perPage = 0; // what every page with detail rows must hold
    const QJsonArray list = bands.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString bw = QStringLiteral("第 %1 个区域").arg(i + 1);
        if (!list[i].isObject()) fault(bw + QStringLiteral(" 应为对象"));
        const QJsonObject bo = list[i].toObject();
        PrintBand b;
        b.kind = enumOf(kBandKinds, text(bo, "kind", bw), bw);
        if (seen.contains(int(b.kind))) fault(bw + QStringLiteral(" 重复：每种区域只能有一个"));
        seen.insert(int(b.kind));
        b.height = number(bo, "height", 0, bw, true);
        b.dataSet = text(bo, "dataSet", bw);
        // Other band kinds keep an empty data set. The name filled in here is later written by
        // toJson like one that was given.
        if (b.kind == PrintBand::Kind::Detail && b.dataSet.isEmpty()) b.dataSet = QStringLiteral("lines");
        const QJsonArray items = bo.value(QLatin1String("items")).toArray();
        for (qsizetype j = 0; j < items.size(); ++j)
            b.items.append(readItem(items[j], bw + QStringLiteral("第 %1 项").arg(j + 1)));
        // Title, document header and summary are left out of the sum because they do not come on
        // every page.
        if (b.kind == PrintBand::Kind::PageHeader || b.kind == PrintBand::Kind::PageFooter ||
            b.kind == PrintBand::Kind::ColumnHeader || b.kind == PrintBand::Kind::Detail)
            perPage += b.height;
        t.bands.append(b);
    }
    // The 241x140 form with default margins leaves 140 - 10 - 10 = 120 mm: bands adding up to
    // exactly 120 pass, 121 is a fault.
    if (perPage > mm.height() - t.marginTop - t.marginBottom)
        fault(QStringLiteral("页眉、页脚、栏目标题与一行明细的高度之和超出页面"));
    return t;
}

} // namespace

// The pointer leads into the bands list and holds only as long as that list is not changed.
const PrintBand* PrintTemplate::band(PrintBand::Kind kind) const {
    for (const PrintBand& b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

// The name comes from the caller and is not looked for in the JSON; toJson does not write it
// either.
PrintTemplate PrintTemplate::fromJson(const QByteArray& json, const QString& name) {
    try {
        return readTemplate(json, name);
    } catch (const Fault& f) {
        throw Error(QStringLiteral("打印模板“%1”有误：%2").arg(name, f.text));
    }
}

QByteArray PrintTemplate::toJson() const {
    QJsonObject root;
    root.insert(QStringLiteral("format"), QStringLiteral("qmx-print-template"));
    root.insert(QStringLiteral("version"), 1);
    QJsonObject page;
    page.insert(QStringLiteral("size"), pageSize);
    // Zero stands for "not given": the key is left out, and reading a missing key gives zero
    // again.
    if (pageWidth > 0) page.insert(QStringLiteral("width"), pageWidth);
    if (pageHeight > 0) page.insert(QStringLiteral("height"), pageHeight);
    page.insert(QStringLiteral("orientation"), landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    page.insert(QStringLiteral("margins"), QJsonArray{marginLeft, marginTop, marginRight, marginBottom});
    root.insert(QStringLiteral("page"), page);
    root.insert(QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), fontFamily}, {QStringLiteral("size"), fontSize}});
    QJsonArray list;
    for (const PrintBand& b : bands) {
        QJsonObject bo;
        bo.insert(QStringLiteral("kind"), printBandKindName(b.kind));
        bo.insert(QStringLiteral("height"), b.height);
        if (!b.dataSet.isEmpty()) bo.insert(QStringLiteral("dataSet"), b.dataSet);
        QJsonArray items;
        for (const PrintItem& it : b.items) items.append(writeItem(it));
        bo.insert(QStringLiteral("items"), items);
        list.append(bo);
    }
    root.insert(QStringLiteral("bands"), list);
    // Number lists ([x, y, w, h], margins) stay on one line (text values never hold a raw line break) so a diff shows one changed item per line.
    QString json = QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // Matches a bracketed list made up only of numbers, one per line as the indented output prints
    // them; lists of objects do not fit the pattern. Four lines holding 10 become [10, 10, 10,
    // 10].
    static const QRegularExpression numbers(QStringLiteral(R"(\[\n\s*(-?[\d.e+-]+(?:,\n\s*-?[\d.e+-]+)*)\n\s*\])"));
    static const QRegularExpression space(QStringLiteral(R"(,\n\s*)"));
    // The result is built apart from json, because shortening json in place would shift the
    // positions of later matches.
    QString out;
    qsizetype last = 0;
    for (auto it = numbers.globalMatch(json); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(json).mid(last, m.capturedStart() - last);
        out += u'[' + m.captured(1).replace(space, QStringLiteral(", ")) + u']';
        last = m.capturedEnd();
    }
    // The rest after the last match, or the whole text when nothing matched.
    out += QStringView(json).mid(last);
    return out.toUtf8();
}

QSizeF PrintPageSizeMm(const PrintTemplate& t) {
    // Sizes before orientation is applied. The 241x140 form is already wider than tall, so
    // landscape turns it into 140 x 241.
    static const std::array<std::pair<const char*, QSizeF>, 7> sizes{{
        {"A3", {297, 420}}, {"A4", {210, 297}}, {"A5", {148, 210}}, {"B5", {176, 250}},
        {"Letter", {215.9, 279.4}}, {"Legal", {215.9, 355.6}},
        // The continuous three-part form of Chinese dot-matrix printers (241 mm x 1/2 of 11 in).
        {"241x140", {241, 140}},
    }};
    // A default QSizeF counts as empty, so an unknown name falls through to the empty return.
    QSizeF s;
    if (t.pageSize == u"custom") s = QSizeF(t.pageWidth, t.pageHeight);
    for (const auto& [n, mm] : sizes)
        if (t.pageSize == QLatin1String(n)) s = mm;
    if (s.isEmpty()) return {};
    return t.landscape ? s.transposed() : s;
}

QString printItemKindName(PrintItem::Kind kind) { return nameOf(kItemKinds, kind); }
QString printBandKindName(PrintBand::Kind kind) { return nameOf(kBandKinds, kind); }

} // namespace qmx
