// Arbitrary bytes as a delivered XML file: encoding detection, the Japanese
// conversions, decoding and the parser must never crash, hang or leak. What
// loads is then walked the way readers walk it, copied, written in every
// writable encoding and read back.

#include "Fuzzsupport.h"

#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "dataio/Xmlfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void getAll(const quarn::TXmlElementReader& reader)
{
    (void)reader.GetText();
    (void)reader.GetInt(0);
    (void)reader.GetTInt(0);
    (void)reader.GetFloat(0.0);
    (void)reader.GetDepth();
    (void)reader.GetMeter();
    (void)reader.GetFixFloat(3);
    (void)reader.GetExponential();
    (void)reader.GetBool();
}

void walk(quarn::TXmlNode* top)
{
    std::vector<quarn::TXmlNode*> pending{top};
    while (!pending.empty()) {
        quarn::TXmlNode* node = pending.back();
        pending.pop_back();
        QStringList tokens;
        node->attributes.Split(tokens);
        for (const QString& token : tokens)
            (void)node->attributes.GetValue(token.section(u'=', 0, 0));
        quarn::TXmlElementReader reader(node);
        if (reader.Open(node->name)) {
            while (reader.NextChild())
                getAll(reader);
            for (int i = 0; i < node->GetCount(); ++i) {
                const QString name = node->GetChild(i)->name;
                if (!reader.ReadChild(name))
                    std::abort(); // the child is there under that name
                while (reader.FindChild(name))
                    getAll(reader);
            }
        }
        reader.Close();
        for (int i = 0; i < node->GetCount(); ++i)
            pending.push_back(node->GetChild(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pelorum::fuzz::installSilentMessages();

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const int detected = quarn::DetectXmlEncoding(bytes);
    if (detected < 0 || detected > 7)
        std::abort();
    (void)quarn::Iso2022JpToShiftJis(bytes);
    (void)quarn::EucJpToShiftJis(bytes);

    // Detection, then a code chosen by the input itself.
    const int forced = size > 0 ? 1 + data[0] % 7 : 1;
    for (const int code : {0, forced}) {
        QByteArray content = bytes;
        QBuffer stream(&content);
        stream.open(QIODevice::ReadOnly);
        quarn::TXmlData document;
        const bool loaded = quarn::LoadXmlFromStream(stream, document, code);
        if (loaded && code == 0 && document.GetEncoding() != detected)
            std::abort();
        (void)document.GetDoctypeName();
        (void)document.GetRoot()->FindDescendant(QStringLiteral("ボーリング情報"));
        walk(document.GetRoot());

        quarn::TXmlData copy;
        copy.Assign(document);
        for (const int target : {1, 2, 3, 4, 5}) {
            QBuffer out;
            out.open(QIODevice::ReadWrite);
            if (!quarn::SaveXmlToStream(out, copy, target))
                std::abort(); // every writable code writes
            quarn::TXmlData back;
            (void)quarn::LoadXmlFromStream(out, back, target);
        }
        quarn::ClearErrorLists();
    }
    return 0;
}
