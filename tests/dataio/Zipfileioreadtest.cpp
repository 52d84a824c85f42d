// Reads of stored entries against libzip's own streamed read of the same
// file: every sound, damaged or lying entry must give the same result and the
// same bytes, on its first read and on the reads after it (which may be
// served from the content kept from an unchanged file), and a file changed on
// disk must never be answered from what was kept of it.

#include "dataio/Zipfileio.h"

#include "Zipcheck.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <thread>

#include <zip.h>
#include <zlib.h>

using pelorum::test::readFileBytes;
using pelorum::test::writeFileBytes;
using quarn::TZipFileIo;

namespace {

QByteArray randomText(qsizetype size, quint32 seed)
{
    // Compressible like the delivered XML files, not uniform noise.
    static const char* words[] = {"<柱状図>", "<標尺>", "1.25", "</標尺>", "\r\n", "N値", "砂質土", "  "};
    QRandomGenerator generator(seed);
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += words[generator.bounded(8)];
    bytes.truncate(size);
    return bytes;
}

// What libzip's streamed read makes of the entry: its bytes, checked for
// exactly the listed size, or false.
bool libzipRead(const QString& path, const QByteArray& name, QByteArray& out)
{
    out.clear();
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    bool ok = zip_stat(archive, name.constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    zip_file_t* file = ok ? zip_fopen(archive, name.constData(), 0) : nullptr;
    QByteArray content;
    if (file) {
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0)
                ok = false;
            if (n <= 0)
                break;
            content.append(buffer, qsizetype(n));
            if (zip_uint64_t(content.size()) > st.size) {
                ok = false;
                break;
            }
        }
        if (zip_fclose(file) != 0)
            ok = false;
    }
    ok = ok && file && zip_uint64_t(content.size()) == st.size;
    zip_discard(archive);
    if (ok)
        out = content;
    return ok;
}

quint32 le32At(const QByteArray& bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16 |
           quint32(quint8(bytes[at + 3])) << 24;
}

void setLe16(QByteArray& bytes, qsizetype at, quint32 value)
{
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char((value >> 8) & 0xff);
}

void setLe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    setLe16(bytes, at, value & 0xffff);
    setLe16(bytes, at + 2, value >> 16);
}

// The header fields of one entry, in its local and its central header; the
// same change is made to both, so that the two agree.
struct TEntryHeaders {
    qsizetype local = -1;
    qsizetype central = -1;
    qsizetype data = -1; // first byte of the stored data
};

TEntryHeaders headersOf(const QByteArray& bytes, const QByteArray& name)
{
    TEntryHeaders found;
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0; at = bytes.indexOf("PK\x03\x04", at + 4)) {
        const int nameLength = quint8(bytes[at + 26]) | quint8(bytes[at + 27]) << 8;
        const int extraLength = quint8(bytes[at + 28]) | quint8(bytes[at + 29]) << 8;
        if (bytes.mid(at + 30, nameLength) == name) {
            found.local = at;
            found.data = at + 30 + nameLength + extraLength;
            break;
        }
    }
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        const int nameLength = quint8(bytes[at + 28]) | quint8(bytes[at + 29]) << 8;
        if (bytes.mid(at + 46, nameLength) == name) {
            found.central = at;
            break;
        }
    }
    return found;
}

// Offsets of the fields from the start of the local (first) and the central
// (second) header.
enum class Field { Flags, Method, Crc, CompressedSize, Size };

void setField(QByteArray& bytes, const TEntryHeaders& at, Field field, quint32 value)
{
    auto offsets = [](Field f) -> std::pair<int, int> {
        switch (f) {
        case Field::Flags:
            return {6, 8};
        case Field::Method:
            return {8, 10};
        case Field::Crc:
            return {14, 16};
        case Field::CompressedSize:
            return {18, 20};
        case Field::Size:
            return {22, 24};
        }
        return {0, 0};
    };
    const auto [local, central] = offsets(field);
    if (field == Field::Flags || field == Field::Method) {
        setLe16(bytes, at.local + local, value);
        setLe16(bytes, at.central + central, value);
    } else {
        setLe32(bytes, at.local + local, value);
        setLe32(bytes, at.central + central, value);
    }
}

quint32 fieldOf(const QByteArray& bytes, const TEntryHeaders& at, Field field)
{
    switch (field) {
    case Field::Crc:
        return le32At(bytes, at.central + 16);
    case Field::CompressedSize:
        return le32At(bytes, at.central + 20);
    case Field::Size:
        return le32At(bytes, at.central + 24);
    default:
        return quint32(quint8(bytes[at.central + 10])) | quint32(quint8(bytes[at.central + 11])) << 8;
    }
}

// Long enough past a file's last change for its content to be kept.
void letTheFileSettle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

class ZipFileIoRead : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

const QByteArray kTarget("original/_1_/DATA/BED0001.XML");
const QByteArray kTail("original/_1_/DATA/BED0002.XML");

// A project of three entries as a save writes it: the one under test in the
// middle, one after it (so that lying sizes reach into real bytes), and one
// last whose data run up to the central directory.
QByteArray soundArchive(const QString& at, const QByteArray& target)
{
    TZipFileIo zip;
    EXPECT_TRUE(zip.WriteEntry(QStringLiteral("options.xml"), QByteArray("<options />"), false));
    EXPECT_TRUE(zip.WriteEntry(QString::fromUtf8(kTarget), target, false));
    EXPECT_TRUE(zip.WriteEntry(QString::fromUtf8(kTail), randomText(30000, 9), false));
    EXPECT_TRUE(zip.Save(at, false));
    return readFileBytes(at);
}

// The same entry stored without compression, written by libzip itself.
QByteArray storedArchive(const QString& at, const QByteArray& target)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(at).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    zip_source_t* source = zip_source_buffer(archive, target.constData(), zip_uint64_t(target.size()), 0);
    const zip_int64_t index = zip_file_add(archive, kTarget.constData(), source, ZIP_FL_ENC_UTF_8);
    EXPECT_GE(index, 0);
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    EXPECT_EQ(zip_close(archive), 0);
    return readFileBytes(at);
}

} // namespace

TEST_F(ZipFileIoRead, EveryEntryReadsAsLibzipReadsIt)
{
    const QByteArray content = randomText(200000, 1);
    struct TCase {
        const char* what;
        std::function<QByteArray(const QString&)> make;
        QByteArray name = kTarget;
    };
    const TCase cases[] = {
        {"deflated", [&](const QString& at) { return soundArchive(at, content); }},
        {"deflated, empty", [&](const QString& at) { return soundArchive(at, QByteArray()); }},
        {"deflated, one byte", [&](const QString& at) { return soundArchive(at, QByteArray("x")); }},
        {"stored", [&](const QString& at) { return storedArchive(at, content); }},
        {"damaged CRC",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             const TEntryHeaders h = headersOf(bytes, kTarget);
             setField(bytes, h, Field::Crc, fieldOf(bytes, h, Field::Crc) ^ 0x00010000u);
             return bytes;
         }},
        {"damaged data",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             const TEntryHeaders h = headersOf(bytes, kTarget);
             bytes[h.data + 40] = char(bytes[h.data + 40] ^ 0x5a);
             return bytes;
         }},
        {"declared size one byte short",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             const TEntryHeaders h = headersOf(bytes, kTarget);
             setField(bytes, h, Field::Size, fieldOf(bytes, h, Field::Size) - 1);
             return bytes;
         }},
        {"declared size one byte long",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             const TEntryHeaders h = headersOf(bytes, kTarget);
             setField(bytes, h, Field::Size, fieldOf(bytes, h, Field::Size) + 1);
             return bytes;
         }},
        {"declared size far too large",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             const TEntryHeaders h = headersOf(bytes, kTarget);
             setField(bytes, h, Field::Size, 60u << 20);
             return bytes;
         }},
        {"declared size tiny",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             setField(bytes, headersOf(bytes, kTarget), Field::Size, 3);
             return bytes;
         }},
        {"compressed size short: the stream is cut",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             const TEntryHeaders h = headersOf(bytes, kTarget);
             setField(bytes, h, Field::CompressedSize, fieldOf(bytes, h, Field::CompressedSize) - 7);
             return bytes;
         }},
        {"compressed size long: bytes after the stream",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             const TEntryHeaders h = headersOf(bytes, kTarget);
             setField(bytes, h, Field::CompressedSize, fieldOf(bytes, h, Field::CompressedSize) + 16);
             return bytes;
         }},
        {"compressed size past the end of the file",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             setField(bytes, headersOf(bytes, kTarget), Field::CompressedSize, quint32(bytes.size()) * 4);
             return bytes;
         }},
        {"truncated data of the last entry",
         [&](const QString& at) {
             // The last entry's data cut by 100 bytes, the directory behind
             // it moved up with its offset, as a file cut and mended would be.
             QByteArray bytes = soundArchive(at, content);
             const TEntryHeaders h = headersOf(bytes, kTail);
             const qsizetype end = bytes.lastIndexOf("PK\x05\x06");
             const qsizetype central = qsizetype(le32At(bytes, end + 16));
             bytes.remove(central - 100, 100);
             setLe32(bytes, end - 100 + 16, quint32(central - 100));
             Q_UNUSED(h);
             return bytes;
         },
         kTail},
        {"stored method claimed for deflated data",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             setField(bytes, headersOf(bytes, kTarget), Field::Method, 0);
             return bytes;
         }},
        {"unknown method",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             setField(bytes, headersOf(bytes, kTarget), Field::Method, 99);
             return bytes;
         }},
        {"encrypted",
         [&](const QString& at) {
             QByteArray bytes = soundArchive(at, content);
             const TEntryHeaders h = headersOf(bytes, kTarget);
             setField(bytes, h, Field::Flags, (quint32(quint8(bytes[h.central + 8])) | 0x0800u) | 1u);
             return bytes;
         }},
    };
    // Every file is written first and left to settle, so that the reads after
    // the first may be served from kept content as well.
    std::vector<QString> files;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString at = path(QStringLiteral("case%1.gxr").arg(i));
        const QByteArray bytes = cases[i].make(at);
        ASSERT_TRUE(writeFileBytes(at, bytes)) << cases[i].what;
        files.push_back(at);
    }
    letTheFileSettle();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        QByteArray expected;
        const bool readable = libzipRead(files[i], cases[i].name, expected);
        TZipFileIo zip;
        if (!zip.Open(files[i], 0)) {
            EXPECT_FALSE(readable);
            continue;
        }
        zip.HoldArchiveOpen(true);
        for (int read = 0; read < 3; ++read) {
            SCOPED_TRACE(read);
            QByteArray out;
            EXPECT_EQ(zip.ReadEntry(QString::fromUtf8(cases[i].name), out, true), readable);
            EXPECT_EQ(out, expected);
            // The archive closed between reads (as between two take-ins).
            if (read == 1)
                zip.Close(false);
        }
    }
    // The sound entries are what they were written as.
    QByteArray out;
    ASSERT_TRUE(libzipRead(files[0], kTarget, out));
    EXPECT_EQ(out, content);
    ASSERT_TRUE(libzipRead(files[3], kTarget, out));
    EXPECT_EQ(out, content);
}

// What is kept of a file serves only that file as it was: a file replaced,
// rewritten (to the same size) or damaged on disk is read anew, and a save,
// a reset and another file drop it, while the close between two take-ins and
// a document copy that goes keep it.
TEST_F(ZipFileIoRead, KeptContentNeverOutlivesTheFileItCameFrom)
{
    const QString project = path(QStringLiteral("p.gxr"));
    const QByteArray first = randomText(100000, 1);
    soundArchive(project, first);
    letTheFileSettle();
    const QString target = QString::fromUtf8(kTarget);
    auto readTarget = [&](TZipFileIo& zip, QByteArray& out) { return zip.ReadEntry(target, out, true); };

    TZipFileIo zip;
    ASSERT_TRUE(zip.Open(project, 0));
    zip.HoldArchiveOpen(true);
    QByteArray out;
    ASSERT_TRUE(readTarget(zip, out));
    ASSERT_TRUE(readTarget(zip, out));
    EXPECT_EQ(out, first);
    const qint64 kept = zip.KeptContentBytes();
    EXPECT_EQ(kept, first.size());
    {
        // A copy (a take-in's document) shares what is kept, and its end
        // leaves it to the archive that stays.
        TZipFileIo copy(zip);
        copy.HoldArchiveOpen(true);
        ASSERT_TRUE(readTarget(copy, out));
        EXPECT_EQ(out, first);
    }
    zip.Close(false);
    EXPECT_EQ(zip.KeptContentBytes(), kept);
    zip.HoldArchiveOpen(true);
    ASSERT_TRUE(readTarget(zip, out));
    EXPECT_EQ(out, first);

    // Rewritten in place to the same size, the entry's content changed and
    // its CRC with it (a stored entry, so that the size cannot move).
    const QByteArray stored = storedArchive(project, first);
    QByteArray second = stored;
    const TEntryHeaders h = headersOf(stored, kTarget);
    second[h.data + 500] = char(second[h.data + 500] ^ 0x20);
    const QByteArray secondContent = second.mid(h.data, first.size());
    setField(second, h, Field::Crc,
             quint32(crc32(0L, reinterpret_cast<const Bytef*>(secondContent.constData()), uInt(secondContent.size()))));
    letTheFileSettle();
    auto rewriteInPlace = [&](const QByteArray& with) {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.size(), with.size());
        ASSERT_EQ(file.write(with), with.size());
    };
    ASSERT_TRUE(zip.Open(project, 0));
    zip.HoldArchiveOpen(true);
    ASSERT_TRUE(readTarget(zip, out));
    ASSERT_TRUE(readTarget(zip, out));
    EXPECT_EQ(out, first);
    ASSERT_EQ(zip.KeptContentBytes(), first.size());
    rewriteInPlace(second);
    ASSERT_TRUE(readTarget(zip, out));
    EXPECT_EQ(out, secondContent);

    // Damaged in place, size unchanged, while its content is kept: the read
    // fails as a first read of it does.
    letTheFileSettle();
    ASSERT_TRUE(readTarget(zip, out));
    ASSERT_TRUE(readTarget(zip, out));
    ASSERT_EQ(zip.KeptContentBytes(), first.size());
    QByteArray damaged = second;
    damaged[h.data + 40] = char(damaged[h.data + 40] ^ 0x5a);
    rewriteInPlace(damaged);
    EXPECT_FALSE(readTarget(zip, out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(zip.KeptContentBytes(), 0);
    EXPECT_FALSE(readTarget(zip, out));

    // Replaced by another file under its name, as a save of another copy of
    // the program does: the new file's content, also after the close.
    const QByteArray third = randomText(80000, 3);
    soundArchive(path(QStringLiteral("third.gxr")), third);
    soundArchive(project, first);
    letTheFileSettle();
    ASSERT_TRUE(zip.Open(project, 0));
    zip.HoldArchiveOpen(true);
    ASSERT_TRUE(readTarget(zip, out));
    ASSERT_TRUE(readTarget(zip, out));
    ASSERT_GT(zip.KeptContentBytes(), 0);
    zip.Close(false);
    ASSERT_EQ(::rename(QFile::encodeName(path(QStringLiteral("third.gxr"))).constData(),
                       QFile::encodeName(project).constData()),
              0);
    zip.HoldArchiveOpen(true);
    ASSERT_TRUE(readTarget(zip, out));
    EXPECT_EQ(out, third);

    // A save drops it; so do a reset and the open of another file.
    auto keepAgain = [&](TZipFileIo& archive) {
        archive.HoldArchiveOpen(true);
        QByteArray bytesRead;
        EXPECT_TRUE(readTarget(archive, bytesRead));
        EXPECT_TRUE(readTarget(archive, bytesRead));
    };
    letTheFileSettle();
    keepAgain(zip);
    ASSERT_GT(zip.KeptContentBytes(), 0);
    ASSERT_TRUE(zip.Save(path(QStringLiteral("saved.gxr")), false));
    EXPECT_EQ(zip.KeptContentBytes(), 0);
    ASSERT_TRUE(zip.Open(project, 0));
    keepAgain(zip);
    ASSERT_GT(zip.KeptContentBytes(), 0);
    zip.Reset();
    EXPECT_EQ(zip.KeptContentBytes(), 0);
    ASSERT_TRUE(zip.Open(project, 0));
    keepAgain(zip);
    ASSERT_GT(zip.KeptContentBytes(), 0);
    ASSERT_TRUE(zip.Open(path(QStringLiteral("saved.gxr")), 0));
    EXPECT_EQ(zip.KeptContentBytes(), 0);
    ASSERT_TRUE(readTarget(zip, out));
    EXPECT_EQ(out, third);
}
