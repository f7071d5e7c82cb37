// Print settings per workstation (打印设置) in sysfile.ini.
#include "print/printsettings.h"
#include "app/kortool.h"
#include "platform/inifile.h"

namespace qmx {

namespace {

// Keeps the print format and printer chosen for two screens in one ini section; reading and
// writing build file, section and key in the same way, so what one stores the other finds.
const QString kSection = QStringLiteral("xsgl");

// The caller appends 1 for the format or 2 for the printer, giving xsdd_pri2 for the sales order's
// printer.
QString prefix(PrintSettingsScreen screen) {
    return screen == PrintSettingsScreen::SalesOrder ? QStringLiteral("xsdd_pri") : QStringLiteral("xsd_pri");
}

QString fileOr(const QString& path) { return path.isEmpty() ? SysFile() : path; }

} // namespace

QStringList PrintFormatNames() {
    return {QStringLiteral("打印格式一"), QStringLiteral("打印格式二"), QStringLiteral("打印格式三")};
}

PrintSettings ReadPrintSettings(PrintSettingsScreen screen, const QString& path) {
    const QString file = fileOr(path);
    return {IniRead(kSection, prefix(screen) + u'1', file), IniRead(kSection, prefix(screen) + u'2', file)};
}

void WritePrintSettings(PrintSettingsScreen screen, const PrintSettings& s, const QString& path) {
    const QString file = fileOr(path);
    IniWrite(kSection, prefix(screen) + u'1', s.format, file);
    IniWrite(kSection, prefix(screen) + u'2', s.printer, file);
}

} // namespace qmx
