// Reading and writing INI files (sysfile.ini, grid layout files) in UTF-8.
#pragma once
#include <QString>
#include <QStringList>

namespace qmx {

// Value of key in section; empty text when the file, section or key is missing.
QString IniRead(const QString& section, const QString& key, const QString& path);
// Writes the value, creating the file and the section when needed. Raises qmx::Error when
// the file cannot be written.
void IniWrite(const QString& section, const QString& key, const QString& value, const QString& path);
// Removes a whole section (nothing happens when it is missing).
void IniEraseSection(const QString& section, const QString& path);
// Keys of a section in file order.
QStringList IniKeys(const QString& section, const QString& path);

} // namespace qmx
