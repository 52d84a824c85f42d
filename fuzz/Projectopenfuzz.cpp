// Arbitrary bytes as a project file opened by the user on top of an open
// project: a truncated copy, a bad sector or another program's edit must give
// either a clean failure that leaves the open project untouched or a project
// that can be saved and read back. Nothing may crash, hang or leak.

#include "Projectfuzzsupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    projectfuzz::setUpProcess(argc, argv);
    const QString seeds = projectfuzz::seedFolder();
    if (!seeds.isEmpty()) {
        QDir().mkpath(seeds);
        // Written here first: a save keeps a backup beside its file.
        const QString seed = projectfuzz::workPath("seed.gxr");
        const bool ok = projectfuzz::writeSeedProject(seed) &&
                        projectfuzz::writeFile(seeds + QStringLiteral("/project.gxr"), projectfuzz::fileBytes(seed)) &&
                        projectfuzz::storeEntries(seed) &&
                        projectfuzz::writeFile(seeds + QStringLiteral("/stored.gxr"), projectfuzz::fileBytes(seed));
        std::fprintf(stderr, "seeds %s in %s\n", ok ? "written" : "NOT written", qPrintable(seeds));
        std::exit(ok ? 0 : 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = projectfuzz::workPath("input.gxr");
    if (!projectfuzz::writeFile(input, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        std::abort();
    projectfuzz::openAndCheck(input);
    return 0;
}
