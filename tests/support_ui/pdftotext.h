// Text of a PDF file as a reader copies it (pdftotext), for the print tests.
#pragma once
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace qmx::test {

// The text of pages first..last (all when 0), laid out as printed (`layout`) or in reading
// order; a null string when pdftotext is not installed. The characters are exactly what the
// file's text layer gives: no normalisation, so a radical standing for an ideograph shows.
inline QString pdfText(const QString& path, int first = 0, int last = 0, bool layout = true) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return QString();
    QStringList args;
    if (first > 0) args << "-f" << QString::number(first) << "-l" << QString::number(last);
    if (layout) args << "-layout";
    args << path << "-";
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace qmx::test
