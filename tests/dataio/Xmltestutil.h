#pragma once
// Compact text forms of XML trees and error lists, so that tests compare a
// whole tree or list in one assertion.

#include "common/Testsupport.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "platform/Messageservice.h"

#include <QBuffer>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace pelorum::test {

// kind:name[attributes]"text"{children}; only the parts that are set appear
// (kind only when not 0). Children are separated by ",".
inline QString dumpNode(const quarn::TXmlNode& node)
{
    QString out;
    if (node.kind != 0)
        out += QString::number(node.kind) + u':';
    out += node.name;
    if (!node.attributes.IsEmpty())
        out += u'[' + node.attributes.GetText() + u']';
    if (!node.text.isEmpty())
        out += u'"' + node.text + u'"';
    if (node.GetCount() > 0) {
        out += u'{';
        for (int i = 0; i < node.GetCount(); ++i) {
            if (i > 0)
                out += u',';
            out += dumpNode(*node.GetChild(i));
        }
        out += u'}';
    }
    return out;
}

// The root's children only (the document node itself has no name).
inline QString dumpDocument(const quarn::TXmlData& document)
{
    const quarn::TXmlNode& root = *document.GetRoot();
    QStringList parts;
    for (int i = 0; i < root.GetCount(); ++i)
        parts << dumpNode(*root.GetChild(i));
    return parts.join(u',');
}

inline QStringList messagesOf(const std::vector<quarn::TErrorObject>& list)
{
    QStringList out;
    for (const quarn::TErrorObject& record : list)
        out << record.message;
    return out;
}

// What reading a text left, to compare two ways of reading one text: the
// outcome (as the way reports it), the tree, the root's own text, the XML
// error list and the messages shown.
struct TReadResult {
    int outcome;
    QString tree;
    QString topText;
    QStringList messages;
    QStringList shown;
};

inline TReadResult readResultOf(int outcome, const quarn::TXmlData& document, const QStringList& shown = {})
{
    return {outcome, dumpDocument(document), document.GetRoot()->text, messagesOf(quarn::XmlErrorList()), shown};
}

inline void expectSameRead(const TReadResult& a, const TReadResult& b)
{
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.tree, b.tree);
    EXPECT_EQ(a.topText, b.topText);
    EXPECT_EQ(a.messages, b.messages);
    EXPECT_EQ(a.shown, b.shown);
}

// Two loads of the same bytes: LoadXmlFromStream, and the same content
// decoded whole first and parsed as text (ReadTextWithEncoding, then
// Parse), which is how every encoding is read. Each gives what it read
// and the encoding code the document ended with.
struct TLoadPair {
    TReadResult loaded;
    TReadResult decoded;
    int loadedCode;
    int decodedCode;
};

inline TLoadPair loadBothWays(const QByteArray& bytes, int code)
{
    auto& box = messages();
    TLoadPair pair{};
    {
        quarn::ClearErrorLists();
        box.clear();
        QByteArray copy = bytes;
        QBuffer stream(&copy);
        stream.open(QIODevice::ReadOnly);
        quarn::TXmlData document;
        const bool ok = quarn::LoadXmlFromStream(stream, document, code);
        pair.loaded = readResultOf(ok, document, box.messages());
        pair.loadedCode = document.GetEncoding();
    }
    {
        quarn::ClearErrorLists();
        box.clear();
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadOnly);
        QString text;
        int used = code;
        quarn::TXmlData document;
        bool ok = quarn::ReadTextWithEncoding(stream, text, used);
        if (ok && !document.Parse(text, used))
            ok = quarn::ShowErrorMessage(QStringLiteral("XMLファイルの解析に失敗しました"));
        pair.decoded = readResultOf(ok, document, box.messages());
        pair.decodedCode = document.GetEncoding();
    }
    quarn::ClearErrorLists();
    box.clear();
    return pair;
}

inline void expectSameBothWays(const QByteArray& bytes, int code)
{
    const TLoadPair pair = loadBothWays(bytes, code);
    expectSameRead(pair.loaded, pair.decoded);
    EXPECT_EQ(pair.loadedCode, pair.decodedCode);
}

} // namespace pelorum::test
