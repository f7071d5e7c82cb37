// Grid layout files: safe file names and the INI form of a layout.
#include "app/gridlayout.h"
#include "app/kortool.h"
#include "platform/inifile.h"

namespace qmx {

namespace {
// Stores a grid's layout as one INI section and reads it back. GridLayoutFile builds the path from
// the screen and operator names, and the caller passes that path with a section name to
// WriteGridLayout or ReadGridLayout. Both sides share the key names below, so changing one makes
// layouts already on disk unreadable in that part.
const QString kColumnPrefix = QStringLiteral("col.");
const QString kSortKey = QStringLiteral("sort");
const QString kRowHeightKey = QStringLiteral("rowheight");
} // namespace

QString SafeFileNamePart(const QString& text) {
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    QString out;
    out.reserve(text.size());
    // Each refused character gives one "_". With the steps below, "a/b..c" becomes "a_b_c" and
    // "..." becomes first "_." and then "__".
    for (QChar c : text) out += (c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c)) ? u'_' : c;
    while (out.contains(QStringLiteral(".."))) out.replace(QStringLiteral(".."), QStringLiteral("_"));
    // A leading dot would hide the file; trailing dots and blanks are dropped by some systems.
    if (out.startsWith(u'.')) out[0] = u'_';
    // Walks back from the end and stops at the first other character, so dots and blanks inside
    // the name stay.
    for (qsizetype i = out.size() - 1; i >= 0 && (out[i] == u'.' || out[i] == u' '); --i) out[i] = u'_';
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString GridLayoutFile(const QString& screen, const QString& operatorName) {
    // FormBaseName cuts a numbered suffix, so screens that differ only in it share one file.
    return ProgramDir() + SafeFileNamePart(FormBaseName(screen)) + u'_' + SafeFileNamePart(operatorName);
}

void WriteGridLayout(const QString& path, const QString& section, const GridLayout& layout) {
    // Without the erase, columns no longer in the layout, or an old sort or row height, would come
    // back on the next read.
    IniEraseSection(section, path);
    for (const GridLayout::Column& c : layout.columns)
        IniWrite(section, kColumnPrefix + c.field,
                 QStringLiteral("%1,%2,%3").arg(c.position).arg(c.width).arg(c.visible ? 1 : 0), path);
    if (!layout.sortField.isEmpty())
        IniWrite(section, kSortKey,
                 layout.sortField + (layout.sortDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")), path);
    if (layout.rowHeight > 0) IniWrite(section, kRowHeightKey, QString::number(layout.rowHeight), path);
}

GridLayout ReadGridLayout(const QString& path, const QString& section) {
    GridLayout layout;
    for (const QString& key : IniKeys(section, path)) {
        const QString value = IniRead(section, key, path);
        if (key.startsWith(kColumnPrefix, Qt::CaseInsensitive)) {
            const QStringList parts = value.split(u',');
            bool okPos = false, okWidth = false;
            GridLayout::Column c;
            c.field = key.mid(kColumnPrefix.size());
            if (parts.size() != 3 || c.field.isEmpty()) continue;
            c.position = parts[0].toInt(&okPos);
            c.width = parts[1].toInt(&okWidth);
            // Only "0" hides a column; any other third part shows it.
            c.visible = parts[2].trimmed() != QStringLiteral("0");
            if (okPos && okWidth) layout.columns << c;
        } else if (key.compare(kSortKey, Qt::CaseInsensitive) == 0) {
            // Split at the last blank, so a field name may hold blanks itself: "unit price DESC"
            // gives "unit price", descending. No blank, or nothing before it, skips the entry.
            const int blank = value.lastIndexOf(u' ');
            if (blank <= 0) continue;
            layout.sortField = value.left(blank);
            layout.sortDescending = value.mid(blank + 1).compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0;
        } else if (key.compare(kRowHeightKey, Qt::CaseInsensitive) == 0) {
            // Text that is not a number gives 0, which means not stored.
            layout.rowHeight = value.toInt();
        }
    }
    return layout;
}

} // namespace qmx
