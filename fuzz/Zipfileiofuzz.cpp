// Arbitrary bytes as a project file: open, read every entry, save what could
// be read to a new archive and check that it reads back the same. Nothing may
// crash, leak or read out of bounds, and no disk path built from an entry name
// may leave its folder.

#include "dataio/Zipfileio.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <zip.h>

namespace {

const QString& workFolder()
{
    static const QString folder = [] {
        QString path = QDir::tempPath() + QStringLiteral("/pelorum-zipfuzz-") + QString::number(::getpid());
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

// The entry as libzip's own streamed read gives it (sizes, method, CRC
// checked, exactly the listed size, within the archive's ceiling), or false:
// every read of the archive class must agree with it, result and bytes.
bool streamedRead(const QString& path, const QString& name, QByteArray& out)
{
    out.clear();
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    const QByteArray key = name.toUtf8();
    const zip_int64_t index = zip_name_locate(archive, key.constData(), ZIP_FL_ENC_GUESS);
    zip_stat_t st;
    zip_stat_init(&st);
    bool ok = index >= 0 && zip_stat_index(archive, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
              st.size <= zip_uint64_t(quarn::TZipFileIo::MaxEntrySize);
    zip_file_t* file = ok ? zip_fopen_index(archive, zip_uint64_t(index), 0) : nullptr;
    QByteArray content;
    if (file) {
        char buffer[16384];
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = workFolder() + QStringLiteral("/input.gxr");
    const QString output = workFolder() + QStringLiteral("/output.gxr");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QFile::remove(output);
    QFile::remove(workFolder() + QStringLiteral("/output.bak"));

    quarn::TZipFileIo zip;
    if (!zip.Open(input, 0))
        return 0;
    zip.Close(false);
    // Each entry read twice through the held archive: the first read and
    // the one after it (which may come from what was kept) both as libzip
    // reads it.
    {
        quarn::TZipFileIo twice(zip);
        twice.HoldArchiveOpen(true);
        for (const auto& entry : zip.Entries()) {
            QByteArray expected;
            const bool readable = streamedRead(input, entry->name, expected);
            for (int i = 0; i < 2; ++i) {
                QByteArray content;
                if (twice.ReadEntry(entry->name, content, true) != readable || content != expected)
                    std::abort();
            }
        }
        twice.Close(false);
    }
    const QString base = QStringLiteral("/base/folder");
    std::vector<std::pair<QString, QByteArray>> readable;
    QStringList names;
    for (const auto& entry : zip.Entries())
        names << entry->name;
    for (const QString& name : names) {
        const QString path = quarn::ArchiveEntryDiskPath(base, name);
        if (!path.isEmpty() && !path.startsWith(base + QStringLiteral("/")))
            std::abort();
        QByteArray content;
        if (zip.ReadEntry(name, content, false))
            readable.emplace_back(name, content);
        else
            zip.DeleteEntry(name);
    }
    // Every entry left is held, so the save needs nothing from the input.
    if (!zip.Save(output, true))
        return 0;
    quarn::TZipFileIo back;
    if (!back.Open(output, 0))
        std::abort();
    back.Close(false);
    if (back.Entries().size() != readable.size())
        std::abort();
    for (size_t i = 0; i < readable.size(); ++i) {
        QByteArray content;
        if (back.Entries()[i]->name != readable[i].first || !back.ReadEntry(readable[i].first, content, true) ||
            content != readable[i].second)
            std::abort();
    }
    return 0;
}
