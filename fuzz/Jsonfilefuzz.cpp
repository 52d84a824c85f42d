// Arbitrary bytes as a JSON settings file: loading never crashes, and a tree
// once loaded survives saving and loading again unchanged (the second save
// gives the same bytes as the first).

#include "dataio/Jsonfile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    quarn::TJsonParse first;
    if (!first.LoadFromBytes(bytes))
        return 0;
    const QByteArray saved = first.SaveToBytes();
    quarn::TJsonParse second;
    if (!second.LoadFromBytes(saved))
        std::abort();
    if (second.SaveToBytes() != saved)
        std::abort();
    // Walk the header the way the hatch-set reader does.
    (void)second.CheckFileType(QStringLiteral("x"));
    (void)second.GetFileVersion();
    return 0;
}
