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
