// Print settings per workstation (打印设置): default print format and printer of the sales order
// and sales slip screens, kept in sysfile.ini.
#pragma once
#include <QString>
#include <QStringList>

namespace qmx {

enum class PrintSettingsScreen {
    SalesOrder, // keys xsdd_pri1 (format), xsdd_pri2 (printer)
    SalesSlip,  // keys xsd_pri1, xsd_pri2
};

struct PrintSettings {
    QString format;  // one of PrintFormatNames(), or empty
    QString printer; // as the system lists it; empty: the system's default printer
};

// "打印格式一", "打印格式二", "打印格式三".
QStringList PrintFormatNames();

// Section "xsgl" of the file (default: SysFile()).
PrintSettings ReadPrintSettings(PrintSettingsScreen screen, const QString& path = QString());
// Raises qmx::Error when the file cannot be written.
void WritePrintSettings(PrintSettingsScreen screen, const PrintSettings& s, const QString& path = QString());

} // namespace qmx
