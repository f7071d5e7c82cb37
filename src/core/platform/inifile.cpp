// A small INI reader/writer that keeps the file's order, comments and other sections intact.
// Section and key names compare without regard to case, as INI files traditionally do.
#include "platform/inifile.h"
#include "platform/errors.h"
#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

namespace qmx {

namespace {

// Each call works on the file as it stands on disk: readLines turns it into a list of lines, the
// Ini functions scan that list with isSection and splitKey, and writers hand the whole list to
// writeLines. Nothing is cached between calls. A file that cannot be opened reads as no lines, so
// lookups come back empty and IniWrite starts from an empty list.
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // Text ending in a newline splits into one extra empty item; kept, it would add a blank line
    // at each rewrite.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// QSaveFile replaces the target only in commit(), which also reports an earlier failed write, so a
// failure leaves the old file whole. Lines end in \n even if they were read with \r\n.
void writeLines(const QString& path, const QStringList& lines) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("无法写入文件 %1: %2").arg(path, f.errorString()));
    QByteArray data;
    for (const QString& l : lines) data += l.toUtf8() + '\n';
    f.write(data);
    if (!f.commit()) throw Error(QStringLiteral("无法写入文件 %1: %2").arg(path, f.errorString()));
}

bool isSection(const QString& line, QString* name) {
    QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']')) return false;
    if (name) *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". Comment lines and lines
// without '=' are not keys.
bool splitKey(const QString& line, QString* key, QString* value) {
    QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#')) return false;
    int eq = t.indexOf(u'=');
    if (eq < 0) return false;
    *key = t.left(eq).trimmed();
    if (value) *value = t.mid(eq + 1).trimmed();
    return true;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

QString IniRead(const QString& section, const QString& key, const QString& path) {
    bool inSection = false;
    for (const QString& line : readLines(path)) {
        QString name, k, v;
        if (isSection(line, &name)) { inSection = same(name, section); continue; }
        if (inSection && splitKey(line, &k, &v) && same(k, key)) return v;
    }
    return {};
}

QStringList IniKeys(const QString& section, const QString& path) {
    QStringList keys;
    bool inSection = false;
    for (const QString& line : readLines(path)) {
        QString name, k;
        if (isSection(line, &name)) { inSection = same(name, section); continue; }
        if (inSection && splitKey(line, &k, nullptr)) keys << k;
    }
    return keys;
}

// Replaces the key's line in the first matching section, or else adds one after that section's
// last non-blank line. With "[a]", "x=1", "", "[b]", a new key goes in at index 2, so the blank
// line still separates the sections.
void IniWrite(const QString& section, const QString& key, const QString& value, const QString& path) {
    QStringList lines = readLines(path);
    const QString entry = key + u'=' + value;
    int sectionStart = -1, insertAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name, k;
        if (isSection(lines[i], &name)) {
            if (sectionStart >= 0) break;
            if (same(name, section)) { sectionStart = i; insertAt = i + 1; }
            continue;
        }
        if (sectionStart < 0) continue;
        if (splitKey(lines[i], &k, nullptr) && same(k, key)) {
            lines[i] = entry;
            writeLines(path, lines);
            return;
        }
        if (!lines[i].trimmed().isEmpty()) insertAt = i + 1;
    }
    if (sectionStart < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << u'[' + section + u']' << entry;
    } else {
        lines.insert(insertAt, entry);
    }
    writeLines(path, lines);
}

// Drops everything from a matching header to the next header, comments included, and does so for
// repeated sections of that name too.
void IniEraseSection(const QString& section, const QString& path) {
    QStringList lines = readLines(path);
    QStringList out;
    bool skipping = false, changed = false;
    for (const QString& line : lines) {
        QString name;
        if (isSection(line, &name)) skipping = same(name, section);
        if (skipping) { changed = true; continue; }
        out << line;
    }
    if (changed) writeLines(path, out);
}

} // namespace qmx
