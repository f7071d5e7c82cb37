// Reading the members of a zip archive in memory (the package of an .xlsx workbook).
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace qmx {

// The archive's central directory is read once; a member is inflated when asked for. Stored and
// deflated members are read; each one's checksum is verified.
class ZipArchive {
public:
    // Raises qmx::Error with `why` text (no file name) when the bytes are not a zip archive.
    explicit ZipArchive(QByteArray bytes);

    // Member names as stored ("xl/workbook.xml"), in the archive's order.
    const QStringList& names() const { return m_names; }
    bool contains(const QString& name) const { return m_entries.contains(name); }
    // The member's content; nullopt when there is none of that name. A damaged member, or one
    // packed in a way this reader does not know, raises qmx::Error.
    std::optional<QByteArray> read(const QString& name) const;

private:
    struct Entry {
        int method = 0;
        quint32 crc = 0;
        qint64 packedSize = 0;
        qint64 size = 0;
        qint64 localHeader = 0;
    };
    QByteArray m_bytes;
    QStringList m_names;
    QHash<QString, Entry> m_entries;
};

} // namespace qmx
