// Arbitrary bytes as a boring-log exchange XML file, read the way the take-in
// reads one: the document reader, the title and every log-section reader of
// the log-body master. The same document is then read once more as the
// program's extended form, whose sections and merges differ, and for its
// header only. A core-photo link in the document is resolved as for a
// container lying in a delivery's DATA folder. None of it may crash, hang or
// leak.

#include "Fuzzsupport.h"

#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "exchange/Beddocument.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pelorum::fuzz::installSilentMessages();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    {
        quarn::TBoringLog log;
        (void)quarn::LoadBedDocument(bytes, log, false);
    }

    QByteArray content = bytes;
    QBuffer stream(&content);
    stream.open(QIODevice::ReadOnly);
    quarn::TXmlData document;
    if (quarn::LoadXmlFromStream(stream, document, quarn::XmlEncodingNone)) {
        quarn::TBoringLog expanded;
        (void)quarn::ReadBedDocument(expanded, document, true);
        quarn::TBoringLog header;
        (void)quarn::ReadBedDocument(header, document, false, true);
        quarn::TXmlNode* root = document.GetRoot()->FindChild(QStringLiteral("ボーリング情報"));
        const quarn::TXmlNode* link = root ? root->FindChild(QStringLiteral("core_data_file")) : nullptr;
        if (link) {
            static const QString container = [] {
                QDir(pelorum::fuzz::scratchFolder()).mkpath(QStringLiteral("DATA"));
                return pelorum::fuzz::scratchFolder() + QStringLiteral("/DATA/BED0001.BDF");
            }();
            (void)quarn::ResolveCorePhotoLink(container, link->text);
        }
    }
    quarn::ClearErrorLists();
    return 0;
}
