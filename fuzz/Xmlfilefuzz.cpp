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
#include <utility>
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

// The same kinds, names, texts and attributes throughout.
bool sameTree(const quarn::TXmlNode& a, const quarn::TXmlNode& b)
{
    std::vector<std::pair<const quarn::TXmlNode*, const quarn::TXmlNode*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->kind != y->kind || x->name != y->name || x->text != y->text ||
            x->attributes.GetText() != y->attributes.GetText() || x->GetCount() != y->GetCount())
            return false;
        for (int i = 0; i < x->GetCount(); ++i)
            pending.emplace_back(x->GetChild(i), y->GetChild(i));
    }
    return true;
}

QStringList xmlMessages()
{
    QStringList out;
    for (const quarn::TErrorObject& record : quarn::XmlErrorList())
        out << record.message;
    return out;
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

    // Loaded (UTF-8 parsed as its bytes), the content gives what its text
    // decoded whole and parsed gives.
    for (const int code : {int(quarn::XmlEncodingNone), int(quarn::XmlEncodingUtf8)}) {
        QByteArray content = bytes;
        QBuffer stream(&content);
        stream.open(QIODevice::ReadOnly);
        quarn::TXmlData loaded;
        const bool ok = quarn::LoadXmlFromStream(stream, loaded, code);
        const QStringList messages = xmlMessages();
        quarn::ClearErrorLists();
        QBuffer again;
        again.setData(bytes);
        again.open(QIODevice::ReadOnly);
        QString text;
        int used = code;
        quarn::TXmlData decoded;
        const bool read = quarn::ReadTextWithEncoding(again, text, used);
        const bool parsed = read && decoded.Parse(text, used);
        if (ok != parsed || (read && loaded.GetEncoding() != decoded.GetEncoding()) ||
            !sameTree(*loaded.GetRoot(), *decoded.GetRoot()) || xmlMessages() != messages)
            std::abort();
        quarn::ClearErrorLists();
    }

    // Read a part at a time, as a large UTF-8 entry is, the content gives
    // what it gives read whole.
    QByteArray content = bytes;
    QBuffer stream(&content);
    stream.open(QIODevice::ReadOnly);
    quarn::TXmlData whole;
    const bool wholeLoaded = quarn::LoadXmlFromStream(stream, whole, quarn::XmlEncodingUtf8);
    const QStringList wholeMessages = xmlMessages();
    quarn::ClearErrorLists();
    quarn::TXmlData inParts;
    const qsizetype partBytes = size > 0 ? 1 + data[size - 1] % 64 : 1;
    if (quarn::LoadUtf8XmlInPieces(bytes, inParts, partBytes) != wholeLoaded ||
        !sameTree(*whole.GetRoot(), *inParts.GetRoot()) || xmlMessages() != wholeMessages)
        std::abort();
    quarn::ClearErrorLists();
    return 0;
}
