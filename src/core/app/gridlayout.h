// Grid layout files (表格布局) beside the program: one file per screen and operator, one
// section per grid, holding column order, widths, visibility, the sort marker and row height.
#pragma once
#include <QList>
#include <QString>

namespace qmx {

struct GridLayout {
    struct Column {
        QString field;
        int position = 0; // visual position from 0
        int width = 0;
        bool visible = true;
    };
    QList<Column> columns;
    QString sortField;     // empty: not sorted
    bool sortDescending = false;
    int rowHeight = 0;     // 0: not stored
};

// Makes a text safe as part of a file name: path separators, "..", characters that file systems
// refuse (<>:"|?* and control characters) and leading dots become "_"; an empty text gives "_".
QString SafeFileNamePart(const QString& text);

// ProgramDir() + FormBaseName(screen) + "_" + operator, both parts made safe, no extension.
// The result always lies directly in the program folder.
QString GridLayoutFile(const QString& screen, const QString& operatorName);

// Replaces the section with the layout (the section is erased first). Raises qmx::Error when
// the file cannot be written.
void WriteGridLayout(const QString& path, const QString& section, const GridLayout& layout);
// The stored layout; no columns when the file or section is missing. Malformed entries are skipped.
GridLayout ReadGridLayout(const QString& path, const QString& section);

} // namespace qmx
