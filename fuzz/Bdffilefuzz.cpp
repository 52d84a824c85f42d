// Arbitrary bytes as a .BDF container: the header and index, the newest entry
// and its inflation, and the readers behind it (a boring log and an extended
// BORING index, both as the take-in opens them by path). Offsets, lengths and
// sizes in the index are outside input; nothing may crash, hang, read past
// the bytes or inflate without bound.

#include "Fuzzsupport.h"

#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "exchange/Bdffile.h"
#include "exchange/Beddocument.h"
#include "exchange/Boringxml.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void readEntry(const quarn::TBdfFile& container, int index)
{
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    const bool read = container.ReadEntry(index, out);
    if (out.size() > quarn::TBdfFile::kMaxInflatedBytes + 1024 * 1024)
        std::abort(); // inflation must stop soon after the limit
    if (read && (index < 0 || index >= container.entry_count))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pelorum::fuzz::installSilentMessages();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    quarn::TBdfFile container;
    if (container.OpenStream(bytes)) {
        if (container.entry_count != static_cast<int32_t>(container.entries.size()))
            std::abort();
        if (container.newest < -1 || container.newest >= container.entry_count)
            std::abort();
        readEntry(container, container.newest);
        if (container.newest != 0)
            readEntry(container, 0);
        readEntry(container, container.entry_count);
    }

    {
        quarn::TBoringLog log;
        (void)quarn::LoadBedDocument(bytes, log, true);
    }
    {
        const QString path = pelorum::fuzz::writeScratchFile(QStringLiteral("BED0001.BDF"), bytes);
        quarn::TBoringLog log;
        (void)quarn::LoadBedFile(path, log);
        quarn::TBedManagerSubData index;
        (void)quarn::LoadBoringXml(path, index);
    }
    quarn::ClearErrorLists();
    return 0;
}
