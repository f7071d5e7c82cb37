// Mending the ToUnicode maps of written PDF files.
#include "print/pdftext.h"
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace qmx {

namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Rewrites one UTF-16BE hex string <XXXX> at [open, close] when it is one mapped BMP character.
int mendTarget(QByteArray& pdf, qsizetype open, qsizetype close, const CodePointMap& map) {
    if (close - open != 5) return 0; // one BMP unit; longer strings are pairs or several characters
    bool ok = false;
    const char32_t c = QByteArray(pdf.constData() + open + 1, 4).toUInt(&ok, 16);
    if (!ok) return 0;
    const auto it = map.constFind(c);
    if (it == map.constEnd() || it.value() > 0xFFFF || (it.value() >= 0xD800 && it.value() < 0xE000)) return 0;
    const QByteArray hex = QByteArray::number(uint(it.value()), 16).toUpper().rightJustified(4, '0');
    for (int i = 0; i < 4; ++i) pdf[open + 1 + i] = hex[i];
    return 1;
}

// The hex strings of one line of a CMap section, as [open, close] positions.
QList<std::pair<qsizetype, qsizetype>> hexStrings(const QByteArray& pdf, qsizetype from, qsizetype to,
                                                 bool* array) {
    QList<std::pair<qsizetype, qsizetype>> out;
    *array = false;
    for (qsizetype i = from; i < to; ++i) {
        if (pdf[i] == '[') *array = true;
        if (pdf[i] != '<') continue;
        qsizetype j = i + 1;
        while (j < to && isHex(pdf[j])) ++j;
        if (j < to && pdf[j] == '>') out.append({i, j});
        i = j;
    }
    return out;
}

// Mends the targets of the bfchar and bfrange sections inside [from, to).
int mendCMap(QByteArray& pdf, qsizetype from, qsizetype to, const CodePointMap& map) {
    int changed = 0;
    for (const bool range : {false, true}) {
        const QByteArray begin = range ? "beginbfrange" : "beginbfchar";
        const QByteArray end = range ? "endbfrange" : "endbfchar";
        for (qsizetype at = pdf.indexOf(begin, from); at >= 0 && at < to; at = pdf.indexOf(begin, at + 1)) {
            const qsizetype stop = pdf.indexOf(end, at);
            if (stop < 0 || stop > to) break;
            qsizetype line = pdf.indexOf('\n', at);
            while (line >= 0 && line < stop) {
                qsizetype next = pdf.indexOf('\n', line + 1);
                if (next < 0 || next > stop) next = stop;
                bool array = false;
                const auto hex = hexStrings(pdf, line + 1, next, &array);
                if (!range && hex.size() == 2) {
                    changed += mendTarget(pdf, hex[1].first, hex[1].second, map);
                } else if (range && hex.size() >= 3) {
                    if (array) {
                        for (qsizetype k = 2; k < hex.size(); ++k) changed += mendTarget(pdf, hex[k].first, hex[k].second, map);
                    } else if (hex.size() == 3 && pdf.mid(hex[0].first, hex[0].second - hex[0].first)
                                                      == pdf.mid(hex[1].first, hex[1].second - hex[1].first)) {
                        // A range of one code; a longer range counts up from its target and stays.
                        changed += mendTarget(pdf, hex[2].first, hex[2].second, map);
                    }
                }
                line = next;
            }
        }
    }
    return changed;
}

} // namespace

const CodePointMap& RadicalIdeographs() {
    static const CodePointMap map = [] {
        CodePointMap m;
        for (char32_t c = 0x2E80; c <= 0x2FDF; ++c) {
            const QChar ch{char16_t(c)};
            if (ch.decompositionTag() == QChar::NoDecomposition) continue;
            const QString d = ch.decomposition();
            if (d.size() == 1) m.insert(c, d[0].unicode());
        }
        return m;
    }();
    return map;
}

QByteArray RepairPdfTextMaps(const QByteArray& input, const CodePointMap& map, int* changed) {
    QByteArray pdf = input;
    int count = 0;
    // Only the streams fonts name as their ToUnicode map are touched.
    static const QRegularExpression ref(QStringLiteral(R"(/ToUnicode\s+(\d+)\s+(\d+)\s+R)"));
    const QString text = QString::fromLatin1(input);
    QSet<QString> done;
    for (auto it = ref.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString key = m.captured(1) + u' ' + m.captured(2);
        if (done.contains(key)) continue;
        done.insert(key);
        const QByteArray head = '\n' + key.toLatin1() + " obj";
        const qsizetype obj = pdf.indexOf(head);
        if (obj < 0) continue;
        const qsizetype stream = pdf.indexOf("stream", obj);
        const qsizetype endObj = pdf.indexOf("endobj", obj);
        if (stream < 0 || endObj < 0 || stream > endObj) continue;
        // Compressed maps are not ours to rewrite in place.
        if (pdf.mid(obj, stream - obj).contains("/Filter")) continue;
        const qsizetype endStream = pdf.indexOf("endstream", stream);
        if (endStream < 0 || endStream > endObj) continue;
        count += mendCMap(pdf, stream, endStream, map);
    }
    if (changed) *changed = count;
    return pdf;
}

bool RepairPdfTextFile(const QString& path, const CodePointMap& map) {
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadWrite)) return false;
    const QByteArray pdf = f.readAll();
    int changed = 0;
    const QByteArray mended = RepairPdfTextMaps(pdf, map, &changed);
    if (changed == 0) return true;
    // The same length: written over in place.
    return f.seek(0) && f.write(mended) == mended.size() && f.flush();
}

} // namespace qmx
