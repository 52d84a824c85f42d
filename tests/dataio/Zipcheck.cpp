/*
 * Reads a ZIP archive held in memory, verifies its structure, and hands back the unpacked entries
 * or the reason for the first failure. The end record leads to the central directory, whose
 * headers lead to the local headers and their data. Each entry is unpacked and compared with its
 * recorded size and CRC before it joins the result. Separate helpers read and write whole files
 * and list a folder's files by prefix.
 */
#include "Zipcheck.h"

#include <QDir>
#include <QFile>
#include <zlib.h>


namespace pelorum::test {

namespace {

// Little-endian, so bytes 50 4B give 0x4B50. The quint8 casts stop a byte such as 0x80 from being
// sign-extended to 0xFFFFFF80. The caller must keep at + 1 inside the array.
quint32 u16(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}

// The buffer is exactly the expected size, so a longer stream cannot reach Z_STREAM_END and a
// shorter one fails the total_out comparison.
bool inflateRaw(const QByteArray& in, qsizetype expected, QByteArray& out)
{
    // Negative window bits select raw deflate, as ZIP entries carry no zlib header or checksum.
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return false;
    out.resize(expected);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(expected);
    const int rc = inflate(&zs, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && qsizetype(zs.total_out) == expected;
    inflateEnd(&zs);
    return ok;
}

} // namespace

ZipCheckResult checkZip(const QByteArray& bytes)
{
    ZipCheckResult result;
    auto fail = [&](const QString& why) {
        result.ok = false;
        result.error = why;
        return result;
    };
    if (bytes.size() < 22)
        return fail(QStringLiteral("shorter than an end record"));
    qsizetype eocd = -1;
    // Searched from the back because an archive comment may follow the end record. Starting 22
    // bytes before the end keeps its fixed fields in range.
    for (qsizetype at = bytes.size() - 22; at >= 0; --at) {
        if (u32(bytes, at) == 0x06054b50u) {
            eocd = at;
            break;
        }
    }
    if (eocd < 0)
        return fail(QStringLiteral("no end record"));
    const quint32 count = u16(bytes, eocd + 10);
    const quint32 cdSize = u32(bytes, eocd + 12);
    const quint32 cdOffset = u32(bytes, eocd + 16);
    // Added as qsizetype so that two large 32-bit values don't wrap.
    if (qsizetype(cdOffset) + qsizetype(cdSize) != eocd)
        return fail(QStringLiteral("central directory does not end at the end record"));
    qsizetype at = cdOffset;
    for (quint32 i = 0; i < count; ++i) {
        if (at + 46 > eocd || u32(bytes, at) != 0x02014b50u)
            return fail(QStringLiteral("bad central header %1").arg(i));
        ZipCheckEntry entry;
        const quint32 flags = u16(bytes, at + 8);
        entry.method = int(u16(bytes, at + 10));
        entry.utf8Flag = (flags & 0x0800u) != 0;
        const quint32 crc = u32(bytes, at + 16);
        const quint32 packed = u32(bytes, at + 20);
        const quint32 size = u32(bytes, at + 24);
        const quint32 nameLength = u16(bytes, at + 28);
        const quint32 extraLength = u16(bytes, at + 30);
        const quint32 commentLength = u16(bytes, at + 32);
        const quint32 local = u32(bytes, at + 42);
        const QByteArray rawName = bytes.mid(at + 46, nameLength);
        // Decoded as UTF-8 whatever the flag says; the raw bytes are kept for the comparison with
        // the local name.
        entry.name = QString::fromUtf8(rawName);
        at += 46 + nameLength + extraLength + commentLength;
        if (qsizetype(local) + 30 > cdOffset || u32(bytes, local) != 0x04034b50u)
            return fail(QStringLiteral("bad local header of %1").arg(entry.name));
        if (bytes.mid(local + 30, u16(bytes, local + 26)) != rawName)
            return fail(QStringLiteral("local name differs for %1").arg(entry.name));
        // The local extra field can differ in length from the central one, so its own length is
        // used: header at 0, 5-byte name, no extra gives 35.
        const qsizetype dataAt = local + 30 + u16(bytes, local + 26) + u16(bytes, local + 28);
        if (dataAt + qsizetype(packed) > cdOffset)
            return fail(QStringLiteral("data of %1 runs past the directory").arg(entry.name));
        const QByteArray stored = bytes.mid(dataAt, packed);
        if (entry.method == 0) {
            entry.content = stored;
        } else if (entry.method == 8) {
            if (!inflateRaw(stored, qsizetype(size), entry.content))
                return fail(QStringLiteral("inflate failed for %1").arg(entry.name));
        } else {
            return fail(QStringLiteral("method %1 for %2").arg(entry.method).arg(entry.name));
        }
        if (qsizetype(size) != entry.content.size())
            return fail(QStringLiteral("size differs for %1").arg(entry.name));
        const uLong actual =
            crc32(0L, reinterpret_cast<const Bytef*>(entry.content.constData()), uInt(entry.content.size()));
        if (actual != crc)
            return fail(QStringLiteral("CRC differs for %1").arg(entry.name));
        // Reached only after every check, so a failed result still lists the entries before the
        // bad one.
        result.entries.push_back(std::move(entry));
    }
    result.ok = true;
    return result;
}

ZipCheckResult checkZipFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ZipCheckResult result;
        result.error = QStringLiteral("cannot open ") + path;
        return result;
    }
    return checkZip(file.readAll());
}

// An unopenable file and an empty one both give an empty array.
QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

QStringList filesStartingWith(const QString& folder, const QString& prefix)
{
    QStringList found;
    // Hidden and System are needed to list names that a plain file listing leaves out, such as dot
    // files.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.startsWith(prefix))
            found << name;
    }
    return found;
}


} // namespace pelorum::test
