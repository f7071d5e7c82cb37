// Zip archive members.
#include "io/ziparchive.h"
#include "platform/errors.h"
#include <QtEndian>
#include <zlib.h>

namespace qmx {

namespace {

// Parses a zip archive held in memory. The constructor searches backward for the end record,
// follows it to the central directory and indexes the entries by name without unpacking anything.
// read() then uses an entry's offset and sizes to find the packed bytes, unpacks them and checks
// the result against the directory's checksum. Both work on the same byte buffer, with multi-byte
// fields read as little-endian.
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;

Error damaged(const QString& what) { return Error(QStringLiteral("压缩内容已损坏（%1）").arg(what)); }

} // namespace

ZipArchive::ZipArchive(QByteArray bytes) : m_bytes(std::move(bytes)) {
    const qint64 size = m_bytes.size();
    // Offsets and lengths come from fields of at most 32 bits, so at + n cannot overflow in 64
    // bits.
    auto fits = [size](qint64 at, qint64 n) { return at >= 0 && n >= 0 && at + n <= size; };
    auto u16 = [this](qint64 at) { return qint64(qFromLittleEndian<quint16>(m_bytes.constData() + at)); };
    auto u32 = [this](qint64 at) { return qFromLittleEndian<quint32>(m_bytes.constData() + at); };

    // The end record sits in the last 22 bytes plus a comment of up to 64 KB.
    qint64 end = -1;
    // Starting 22 bytes before the end keeps the whole fixed record readable; input under 22 bytes
    // skips the loop and is refused below.
    for (qint64 at = size - 22; at >= 0 && at >= size - 22 - 0xFFFF; --at)
        if (u32(at) == kEndOfDirectory) {
            end = at;
            break;
        }
    if (end < 0) throw Error(QStringLiteral("不是 zip 压缩文件"));
    const qint64 count = u16(end + 10);
    qint64 at = u32(end + 16);
    // These all-ones values are the ZIP64 markers for fields stored elsewhere, so they must not be
    // used as a real offset or count.
    if (u32(end + 16) == 0xFFFFFFFFu || count == 0xFFFF) throw damaged(QStringLiteral("ZIP64"));
    for (qint64 i = 0; i < count; ++i) {
        if (!fits(at, 46) || u32(at) != kDirectoryEntry) throw damaged(QStringLiteral("目录"));
        Entry e;
        e.method = int(u16(at + 10));
        e.crc = u32(at + 16);
        e.packedSize = u32(at + 20);
        e.size = u32(at + 24);
        const qint64 nameLength = u16(at + 28), extraLength = u16(at + 30), commentLength = u16(at + 32);
        e.localHeader = u32(at + 42);
        if (!fits(at + 46, nameLength)) throw damaged(QStringLiteral("目录"));
        const QString name = QString::fromUtf8(m_bytes.constData() + at + 46, nameLength);
        // A 15-byte name with no extra field or comment advances 61 bytes. A skip past the end is
        // caught by the next round's fits().
        at += 46 + nameLength + extraLength + commentLength;
        // A repeated name is listed once, but its later entry replaces the earlier one.
        if (!m_entries.contains(name)) m_names.append(name);
        m_entries.insert(name, e);
    }
}

std::optional<QByteArray> ZipArchive::read(const QString& name) const {
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd()) return std::nullopt;
    const Entry& e = *it;
    const qint64 size = m_bytes.size();
    const qint64 local = e.localHeader;
    if (local < 0 || local + 30 > size || qFromLittleEndian<quint32>(m_bytes.constData() + local) != kLocalHeader)
        throw damaged(name);
    // The local header's own lengths are used because its extra field may differ from the
    // directory's.
    const qint64 data = local + 30 + qFromLittleEndian<quint16>(m_bytes.constData() + local + 26) +
                        qFromLittleEndian<quint16>(m_bytes.constData() + local + 28);
    if (data + e.packedSize > size) throw damaged(name);
    const char* packed = m_bytes.constData() + data;

    QByteArray out;
    if (e.method == 0) {
        out = QByteArray(packed, e.packedSize);
    } else if (e.method == 8) {
        out = QByteArray(e.size, Qt::Uninitialized);
        z_stream z{};
        // Negative window bits select raw deflate, since zip members carry no zlib header.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw damaged(name);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed));
        z.avail_in = uInt(e.packedSize);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int rc = inflate(&z, Z_FINISH);
        const qint64 written = qint64(z.total_out);
        // Released before the check so that a throw does not leak the inflate state.
        inflateEnd(&z);
        if (rc != Z_STREAM_END || written != e.size) throw damaged(name);
    } else {
        throw Error(QStringLiteral("不支持的压缩方式 %1（%2）").arg(e.method).arg(name));
    }
    const auto crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())));
    if (crc != e.crc) throw damaged(name);
    return out;
}

} // namespace qmx
