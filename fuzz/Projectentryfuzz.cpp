// One entry of a sound project file replaced by arbitrary bytes, so that the
// registries' readers see damaged XML past the zip layer. The first input
// byte chooses the entry (in the order of the project file, modulo their
// number), the rest is its new content. The project is written by the
// document itself at start. The checks are those of every open (see
// Projectfuzzsupport.h).

#include "Projectfuzzsupport.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<QString, QByteArray>>& entries()
{
    static std::vector<std::pair<QString, QByteArray>> list;
    return list;
}

bool loadEntries(const QString& path)
{
    quarn::TZipFileIo zip;
    if (!zip.Open(path, 0))
        return false;
    QStringList names;
    for (const auto& entry : zip.Entries())
        names << entry->name;
    for (const QString& name : names) {
        QByteArray bytes;
        if (!zip.ReadEntry(name, bytes, true))
            return false;
        entries().emplace_back(name, bytes);
    }
    zip.Close(true);
    return !entries().empty();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    projectfuzz::setUpProcess(argc, argv);
    const QString seed = projectfuzz::workPath("seed.gxr");
    if (!projectfuzz::writeSeedProject(seed) || !loadEntries(seed)) {
        std::fprintf(stderr, "the seed project could not be written\n");
        std::exit(1);
    }
    const QString seeds = projectfuzz::seedFolder();
    if (!seeds.isEmpty()) {
        QDir().mkpath(seeds);
        bool ok = true;
        for (size_t i = 0; i < entries().size(); ++i) {
            QString name = entries()[i].first;
            name.replace(u'/', u'_');
            const QByteArray bytes = QByteArray(1, char(i)) + entries()[i].second;
            ok = projectfuzz::writeFile(seeds + QStringLiteral("/%1-%2").arg(i, 2, 10, QChar(u'0')).arg(name), bytes) &&
                 ok;
        }
        std::fprintf(stderr, "seeds %s in %s\n", ok ? "written" : "NOT written", qPrintable(seeds));
        std::exit(ok ? 0 : 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t chosen = data[0] % entries().size();
    quarn::TZipFileIo zip;
    for (size_t i = 0; i < entries().size(); ++i) {
        const QByteArray content = i == chosen
                                       ? QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))
                                       : entries()[i].second;
        if (!zip.WriteEntry(entries()[i].first, content, false))
            std::abort();
    }
    const QString input = projectfuzz::workPath("input.gxr");
    QFile::remove(input);
    if (!zip.Save(input, false))
        std::abort();
    projectfuzz::openAndCheck(input);
    return 0;
}
