#include "dataio/Xmlwriter.h"

#include "Xmltestutil.h"
#include "dataio/Xmlfile.h"

#include "dataio/Errorlist.h"

#include <QBuffer>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

using namespace quarn;
using pelorum::test::dumpDocument;
using pelorum::test::messagesOf;

TEST(XmlWriter, WritesTheExactLayout)
{
    TXmlData document(true);
    TXmlNode* a = document.GetRoot()->AddChild(QStringLiteral("a"));
    TXmlNode* b = a->AddChild(QStringLiteral("b"));
    b->AddTextChild(QStringLiteral("c"), QStringLiteral("12"));
    b->AddChild(QStringLiteral("d"));
    document.GetRoot()->text = QStringLiteral("never written");

    QString text;
    ASSERT_TRUE(document.Serialize(text, QStringLiteral("  "), true));
    EXPECT_EQ(text, QStringLiteral("<?xml version=\"1.1\" encoding=\"utf-8\"?>\r\n"
                                   "<a>\r\n"
                                   "  <b>\r\n"
                                   "    <c>12</c>\r\n"
                                   "    <d />\r\n"
                                   "  </b>\r\n"
                                   "</a>\r\n"));
    EXPECT_EQ(document.GetIndentUnit(), QStringLiteral("  "));
    EXPECT_TRUE(document.GetShortEmptyElements());

    ASSERT_TRUE(document.Serialize(text, QStringLiteral("\t"), false));
    EXPECT_TRUE(text.contains(u"\r\n\t\t<d></d>\r\n"));
    EXPECT_FALSE(document.GetShortEmptyElements());
}

TEST(XmlWriter, LeafFormsAndEscaping)
{
    struct Case {
        const char* label;
        int kind;
        const char16_t* name;
        const char16_t* attributes;
        const char16_t* text;
        bool shortEmpty;
        const char16_t* line;
    } cases[] = {
        {"short empty", 0, u"a", u"x=\"1\"", u"", true, u"<a x=\"1\" />\r\n"},
        {"long empty", 0, u"a", u"x=\"1\"", u"", false, u"<a x=\"1\"></a>\r\n"},
        {"text escaped", 0, u"t", u"", u"a<b & 'c'", true, u"<t>a&lt;b &amp; &apos;c&apos;</t>\r\n"},
        {"attributes as stored", 0, u"t", u"v='a &amp; b'  w=\"2\"", u"x", true,
         u"<t v='a &amp; b'  w=\"2\">x</t>\r\n"},
        {"instruction", 1, u"pi", u"", u"", true, u"<?pi?>\r\n"},
        {"instruction with text", 1, u"xml", u"version=\"1.0\"", u"ignored", true, u"<?xml version=\"1.0\"?>\r\n"},
        {"doctype", 2, u"DOCTYPE", u"ボーリング情報 SYSTEM \"BED0400.DTD\"", u"", true,
         u"<!DOCTYPE ボーリング情報 SYSTEM \"BED0400.DTD\">\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TXmlData document;
        TXmlNode* node = document.GetRoot()->AddTextChild(QString::fromUtf16(c.name), QString::fromUtf16(c.text));
        node->kind = c.kind;
        node->attributes.SetText(QString::fromUtf16(c.attributes));
        QString text;
        ASSERT_TRUE(document.Serialize(text, QStringLiteral("  "), c.shortEmpty));
        EXPECT_EQ(text, QString::fromUtf16(c.line));
        EXPECT_EQ(document.WriteNode(*node, QStringLiteral("  ")), u"  " + QString::fromUtf16(c.line));
    }
}

TEST(XmlWriter, TextBeforeChildrenOnItsOwnLine)
{
    TXmlData document;
    TXmlNode* a = document.GetRoot()->AddTextChild(QStringLiteral("a"), QStringLiteral("x & y"));
    a->AddChild(QStringLiteral("b"));
    QString text;
    ASSERT_TRUE(document.Serialize(text, QStringLiteral("  "), true));
    EXPECT_EQ(text, QStringLiteral("<a>\r\n  x &amp; y\r\n  <b />\r\n</a>\r\n"));
}

TEST(XmlWriter, ParsingTheOutputGivesTheSameTree)
{
    TXmlData document(true);
    TXmlNode* doctype = document.GetRoot()->AddChild(QStringLiteral("DOCTYPE"));
    doctype->kind = XmlKindDeclaration;
    doctype->attributes.SetText(QStringLiteral("r SYSTEM \"r.dtd\""));
    TXmlNode* r = document.GetRoot()->AddChild(QStringLiteral("r"));
    r->attributes.SetValue(QStringLiteral("expand"), QStringLiteral("true & \"quoted\""));
    r->text = QStringLiteral("head text");
    r->AddTextChild(QStringLiteral("深度"), QStringLiteral("12.50"));
    r->AddTextChild(QStringLiteral("名"), QStringLiteral("<粘土> & 'シルト' &#10;"));
    r->AddChild(QStringLiteral("empty"))->attributes.SetValue(QStringLiteral("k"), QStringLiteral("v"));
    TXmlNode* nested = r->AddChild(QStringLiteral("n"));
    nested->AddChild(QStringLiteral("m"))->AddTextChild(QStringLiteral("o"), QStringLiteral("髙\U0001F600"));

    for (const bool shortEmpty : {true, false}) {
        QString text;
        ASSERT_TRUE(document.Serialize(text, QStringLiteral("  "), shortEmpty));
        TXmlData back;
        ASSERT_TRUE(back.Parse(text, 3)) << text.toStdString();
        EXPECT_EQ(dumpDocument(back), dumpDocument(document));
        EXPECT_EQ(back.GetRoot()->GetChild(2)->attributes.GetValue(QStringLiteral("expand")),
                  QStringLiteral("true & \"quoted\""));
    }
}

TEST(XmlWriter, ReleasingTheTreeOnceWrittenWritesTheSameText)
{
    const auto build = [](TXmlData& document) {
        TXmlNode* r = document.GetRoot()->AddChild(QStringLiteral("r"));
        r->text = QStringLiteral("head");
        for (int i = 0; i < 300; ++i) {
            TXmlNode* row = r->AddChild(QStringLiteral("row"));
            row->attributes.SetValue(QStringLiteral("modify"), QStringLiteral("false"));
            row->AddTextChild(QStringLiteral("id"), QString::number(i));
            TXmlNode* datas = row->AddChild(QStringLiteral("datas"));
            datas->AddChild(QStringLiteral("v"))->AddTextChild(QStringLiteral("data"), QStringLiteral("a & b"));
            datas->AddChild(QStringLiteral("empty"));
        }
    };
    TXmlData plain(true);
    build(plain);
    QString expected;
    ASSERT_TRUE(plain.Serialize(expected, QStringLiteral("  "), true));

    TXmlData released(true);
    build(released);
    released.ReleaseTreeOnceWritten();
    QString text;
    ASSERT_TRUE(released.Serialize(text, QStringLiteral("  "), true));
    EXPECT_EQ(text, expected);
    EXPECT_EQ(released.GetRoot()->GetCount(), 0);

    // Only that one write: a tree built again is kept.
    build(released);
    ASSERT_TRUE(released.Serialize(text, QStringLiteral("  "), true));
    EXPECT_EQ(text, expected.mid(expected.indexOf(u"<r>")));
    EXPECT_EQ(released.GetRoot()->GetCount(), 1);
    EXPECT_EQ(released.GetRoot()->GetChild(0)->GetCount(), 300);
}

namespace {

// What a save in UTF-8 writes, made the long way: the document's text, its
// line ends joined, then encoded.
QByteArray utf8TheLongWay(TXmlData& document, bool shortEmpty)
{
    QString text;
    int code = XmlEncodingUtf8;
    if (!SerializeXmlToText(text, document, code, shortEmpty))
        return QByteArray("failed");
    bool ok = false;
    const QByteArray bytes = EncodeXmlText(text, XmlEncodingUtf8, ok);
    return ok ? bytes : QByteArray("failed");
}

// One document that puts the text everywhere the writer copies stored text:
// a leaf's text, a text before children, an attribute text and a name.
void buildWithText(TXmlData& document, const QString& text)
{
    TXmlNode* r = document.GetRoot()->AddChild(QStringLiteral("r"));
    r->text = text;
    r->AddTextChild(QStringLiteral("leaf"), text);
    r->AddTextChild(QStringLiteral("escaped"), text + QStringLiteral("<&>") + text);
    r->AddChild(QStringLiteral("empty"))->attributes.SetText(QStringLiteral("k=\"") + text + u'"');
    TXmlNode* named = r->AddChild(QStringLiteral("n") + text);
    named->AddTextChild(QStringLiteral("inner"), text);
    named->AddChild(QStringLiteral("e"));
}

} // namespace

TEST(XmlWriter, Utf8BytesAreTheTextJoinedAndEncoded)
{
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));
    const QString cases[] = {
        QString(),
        QStringLiteral("plain 12.50"),
        QStringLiteral("a\nb"),
        QStringLiteral("a\rb"),
        QStringLiteral("a\r\nb"),
        QStringLiteral("a\r\r\nb\n\rc"),
        QStringLiteral("\nstarts"),
        QStringLiteral("ends\r"),
        QStringLiteral("ends\n"),
        QStringLiteral("\r"),
        QStringLiteral("\n\n"),
        QStringLiteral("粘土 シルト 髙"),
        QStringLiteral("é ß \u07FF \u0800 \uFFFD \uFFFF"),
        QStringLiteral("\U0001F600 \U0010FFFF"),
        QString(high),
        QString(low),
        QString(low) + high,
        QString(high) + high + low,
        QStringLiteral("x") + high,
        QString(low) + QStringLiteral("x"),
        QString(QChar(u'\0')) + QStringLiteral("nul"),
        QStringLiteral("'quoted' \"text\" & <tags>"),
    };
    for (const QString& text : cases) {
        for (const bool shortEmpty : {true, false}) {
            TXmlData reference(true);
            buildWithText(reference, text);
            const QByteArray expected = utf8TheLongWay(reference, shortEmpty);

            TXmlData direct(true);
            buildWithText(direct, text);
            QByteArray bytes;
            ASSERT_TRUE(SaveXmlToBytes(bytes, direct, XmlEncodingUtf8, shortEmpty));
            EXPECT_EQ(bytes.toHex(' '), expected.toHex(' ')) << text.toStdString();

            // Released as it is written: the same bytes, an empty document.
            TXmlData released(true);
            buildWithText(released, text);
            released.ReleaseTreeOnceWritten();
            ASSERT_TRUE(SaveXmlToBytes(bytes, released, XmlEncodingUtf8, shortEmpty));
            EXPECT_EQ(bytes, expected) << text.toStdString();
            EXPECT_EQ(released.GetRoot()->GetCount(), 0);
        }
    }
}

TEST(XmlWriter, Utf8BytesOfMixedTextsAreTheTextJoinedAndEncoded)
{
    // Texts drawn from the units where the encoding or the line ends take
    // another branch, in every neighbourhood: a fixed seed, so a failure
    // comes back the same.
    const char16_t units[] = {u'a',   u'1',   u' ',   u'\r',  u'\n',  u'<',   u'&',   0x00E9,
                              0x3042, 0x9AD9, 0xD83D, 0xDE00, 0xDBFF, 0xDFFF, 0xFFFF, 0x0000};
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    TXmlData reference(true);
    TXmlData direct(true);
    for (TXmlData* document : {&reference, &direct})
        document->GetRoot()->AddChild(QStringLiteral("r"));
    for (int i = 0; i < 400; ++i) {
        QString text;
        const uint32_t length = next() % 12;
        for (uint32_t k = 0; k < length; ++k)
            text += QChar(units[next() % std::size(units)]);
        for (TXmlData* document : {&reference, &direct}) {
            TXmlNode* row = document->GetRoot()->GetChild(0)->AddChild(QStringLiteral("v"));
            row->text = text;
            if (i % 3 == 0)
                row->AddTextChild(QStringLiteral("t"), text);
        }
    }
    QByteArray bytes;
    ASSERT_TRUE(SaveXmlToBytes(bytes, direct, XmlEncodingUtf8, true));
    EXPECT_EQ(bytes, utf8TheLongWay(reference, true));
    // The stream form writes the same bytes.
    QBuffer stream;
    ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
    ASSERT_TRUE(SaveXmlToStream(stream, direct, XmlEncodingUtf8, true));
    EXPECT_EQ(stream.data(), bytes);
}

namespace {

// A tree built by a fixed sequence of random steps, as a save builds one: a
// child is added to a node of the open path (the last child at each level,
// from the top element down), which ends the path below that node. Each node
// gets its text and attribute text when it is made. With asBuilt, the
// document is written as it is built, and the open path's nodes are told at
// random that their children so far are complete.
void buildAtRandom(TXmlData& document, uint32_t seed, bool asBuilt, bool shortEmpty)
{
    if (asBuilt)
        BeginSaveXmlToBytes(document, XmlEncodingUtf8, shortEmpty);
    uint32_t state = seed;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    const QString texts[] = {QString(), QStringLiteral("12.50"), QStringLiteral("a\r\nb\nc"),
                             QStringLiteral("粘土 & <シルト>"), QStringLiteral("\U0001F600")};
    std::vector<TXmlNode*> path{document.GetRoot()->AddChild(QStringLiteral("top"))};
    for (int step = 0; step < 600; ++step) {
        const size_t at = next() % path.size();
        // Both builds take the same steps, and make the same tree.
        if (next() % 4 == 0) {
            // Its children are complete: the path ends there.
            if (asBuilt)
                path[at]->WriteOutChildren();
            path.resize(at + 1);
            continue;
        }
        // Nodes with children keep their text from before their first child.
        path.resize(at + 1);
        TXmlNode* child = path[at]->AddChild(QStringLiteral("n%1").arg(next() % 5));
        child->text = texts[next() % std::size(texts)];
        if (next() % 3 == 0)
            child->attributes.SetText(QStringLiteral("k=\"%1\"").arg(step));
        if (path.size() < 6)
            path.push_back(child);
    }
}

} // namespace

TEST(XmlWriter, WritingAsBuiltWritesTheSameBytes)
{
    for (const uint32_t seed : {1u, 7u, 2024u, 99991u}) {
        for (const bool shortEmpty : {true, false}) {
            TXmlData whole(true);
            buildAtRandom(whole, seed, false, shortEmpty);
            QByteArray expected;
            ASSERT_TRUE(SaveXmlToBytes(expected, whole, XmlEncodingUtf8, shortEmpty));

            TXmlData asBuilt(true);
            buildAtRandom(asBuilt, seed, true, shortEmpty);
            QByteArray bytes;
            ASSERT_TRUE(SaveXmlToBytes(bytes, asBuilt, XmlEncodingUtf8, shortEmpty));
            EXPECT_EQ(bytes, expected) << seed;
            EXPECT_EQ(asBuilt.GetRoot()->GetCount(), 0);
        }
    }
}

TEST(XmlWriter, WritingAsBuiltEndsAndFailsCleanly)
{
    const auto rows = [](TXmlData& document, int count) {
        TXmlNode* data = document.GetRoot()->AddChild(QStringLiteral("t"))->AddChild(QStringLiteral("data"));
        for (int i = 0; i < count; ++i) {
            data->AddChild(QStringLiteral("row"))->AddTextChild(QStringLiteral("v"), QString::number(i));
            data->WriteOutChildren();
        }
        return data;
    };
    TXmlData whole(true);
    rows(whole, 3);
    QByteArray expected;
    ASSERT_TRUE(SaveXmlToBytes(expected, whole, XmlEncodingUtf8));

    // Written out: only the UTF-8 save with the same form can write the rest.
    TXmlData document(true);
    BeginSaveXmlToBytes(document, XmlEncodingUtf8);
    TXmlNode* data = rows(document, 3);
    // The rows written out are released; the one-shot tree keeps them.
    ASSERT_EQ(data->GetCount(), 3);
    EXPECT_EQ(data->GetChild(0)->GetCount(), 0);
    EXPECT_EQ(data->GetChild(2)->GetCount(), 0);
    EXPECT_EQ(whole.GetRoot()->GetChild(1)->GetChild(0)->GetChild(0)->GetCount(), 1);
    QString text;
    EXPECT_FALSE(document.Serialize(text, QStringLiteral("  "), true));
    QByteArray bytes("kept");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(document.SerializeUtf8(bytes, QStringLiteral("\t"), true));
        EXPECT_EQ(bytes, QByteArray("kept"));
        EXPECT_FALSE(document.SerializeUtf8(bytes, QStringLiteral("  "), false));
        EXPECT_EQ(bytes, QByteArray("kept"));
    }
    EXPECT_FALSE(document.Serialize(text, QStringLiteral("  "), true));
    // The form it was begun with still writes all of it.
    ASSERT_TRUE(document.SerializeUtf8(bytes, QStringLiteral("  "), true));
    EXPECT_EQ(bytes.mid(4), expected.mid(3));

    // A parse ends it: the next save writes the parsed tree whole.
    TXmlData parsed(true);
    BeginSaveXmlToBytes(parsed, XmlEncodingUtf8);
    rows(parsed, 2);
    ASSERT_TRUE(parsed.Parse(
        QStringLiteral("<t><data><row><v>0</v></row><row><v>1</v></row><row><v>2</v></row></data></t>"), 3));
    parsed.SetDeclaration(1, 1, XmlEncodingUtf8);
    ASSERT_TRUE(SaveXmlToBytes(bytes, parsed, XmlEncodingUtf8));
    EXPECT_EQ(bytes, expected);

    // Other encodings are written at the save, as before.
    TXmlData sixteen(true);
    BeginSaveXmlToBytes(sixteen, XmlEncodingUtf16Le);
    rows(sixteen, 3);
    ASSERT_TRUE(sixteen.Serialize(text, QStringLiteral("  "), true));
    EXPECT_TRUE(text.contains(u"<v>2</v>"));

    // A node on its own has no document to tell.
    TXmlNode alone;
    alone.AddChild(QStringLiteral("a"));
    alone.WriteOutChildren();
    EXPECT_EQ(alone.GetCount(), 1);
}

// A writer that must stay readable counts the nodes of what it wrote as the
// parser counts them: a document whose ceiling is that count reads, one node
// less refuses it with the figure. Escaped marks in texts and attributes,
// declarations, instructions and a text long enough to be read in parts
// (above 1 MiB) must all count alike.
TEST(XmlWriter, TheMeasureOfWrittenBytesIsTheNodeCountOfTheirParse)
{
    struct Case {
        const char* label;
        std::function<void(TXmlNode*)> build;
    };
    const Case cases[] = {
        {"empty elements and texts",
         [](TXmlNode* root) {
             TXmlNode* r = root->AddChild(QStringLiteral("r"));
             r->AddChild(QStringLiteral("a"));
             r->AddTextChild(QStringLiteral("深度"), QStringLiteral("12.50"));
         }},
        {"marks escaped in texts and attributes",
         [](TXmlNode* root) {
             TXmlNode* r = root->AddChild(QStringLiteral("r"));
             r->attributes.SetValue(QStringLiteral("k"), QStringLiteral("<a/> </b> <!-- x -->"));
             r->AddTextChild(QStringLiteral("t"), QStringLiteral("<粘土/> </t> <!-- & -->"));
             r->text = QStringLiteral("<<<");
         }},
        {"a declaration and an instruction",
         [](TXmlNode* root) {
             TXmlNode* doctype = root->AddChild(QStringLiteral("DOCTYPE"));
             doctype->kind = XmlKindDeclaration;
             doctype->attributes.SetText(QStringLiteral("r SYSTEM \"r.dtd\""));
             root->AddChild(QStringLiteral("pi"))->kind = XmlKindInstruction;
             root->AddChild(QStringLiteral("r"))->AddTextChild(QStringLiteral("a"), QStringLiteral("1"));
         }},
        {"rows above a mebibyte, read in parts",
         [](TXmlNode* root) {
             TXmlNode* data = root->AddChild(QStringLiteral("data"));
             for (int i = 0; i < 12'000; ++i) {
                 TXmlNode* row = data->AddChild(QStringLiteral("row"));
                 row->AddTextChild(QStringLiteral("site"), QStringLiteral("ボーリング%1").arg(i));
                 row->AddTextChild(QStringLiteral("depth"), QString::number(i * 0.25));
                 row->AddChild(QStringLiteral("comment"));
                 row->AddTextChild(QStringLiteral("note"), QStringLiteral("%1 < %2 & 'x'").arg(i).arg(i + 1));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TXmlData document(true);
        c.build(document.GetRoot());
        QByteArray bytes;
        ASSERT_TRUE(SaveXmlToBytes(bytes, document, XmlEncodingUtf8, true));
        const TXmlMeasure measure = MeasureWrittenXml(bytes);
        ASSERT_GT(measure.nodes, 1);
        for (const qint64 ceiling : {measure.nodes, measure.nodes - 1}) {
            ClearErrorLists();
            TXmlData back;
            back.SetNodeCeiling(ceiling);
            QBuffer stream(&bytes);
            ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
            const bool read = LoadXmlFromStream(stream, back, XmlEncodingUtf8);
            EXPECT_EQ(read, ceiling == measure.nodes) << "ceiling " << ceiling;
            if (!read)
                EXPECT_TRUE(messagesOf(XmlErrorList())
                                .contains(QStringLiteral("XMLファイルの要素が多すぎます(読み込めるのは %1 個までです)")
                                              .arg(QLocale(QLocale::English).toString(ceiling))));
        }
    }
    ClearErrorLists();
}

namespace {

// The texts a user types that the parse would fold, written as they are in
// each place a text goes: a leaf's, and a text before children.
void buildWithTypedText(TXmlData& document, const QString& text)
{
    TXmlNode* r = document.GetRoot()->AddChild(QStringLiteral("r"));
    r->text = text;
    r->AddTextChild(QStringLiteral("remark"), text);
    r->AddChild(QStringLiteral("n"))->AddTextChild(QStringLiteral("name"), text);
}

} // namespace

// A remark or name reads back as it was typed after a save and a reopening:
// its blanks at either end, its runs of blanks and tabs, and each line end
// as it was (a LF stays a LF, a CR a CR).
TEST(XmlWriter, TypedTextReadsBackAsTyped)
{
    const struct {
        const char* label;
        const char16_t* text;
    } cases[] = {
        {"remark with blanks and a line feed", u"  a  b\n"},
        {"CR LF inside", u"a\r\nb"},
        {"CR LF at the end", u"a\r\n"},
        {"lone CR inside", u"a\rb"},
        {"lone LF inside", u"a\nb"},
        {"CR LF, CR and LF mixed", u"\r\na\r\r\nb\n\rc\n"},
        {"tabs at the ends", u"\ta\t"},
        {"run of tabs", u"a\t\tb"},
        {"blank, tab, blank", u"a \t b"},
        {"blanks around a line end", u"a  \r\n  b"},
        {"only blanks", u"   "},
        {"only a line feed", u"\n"},
        {"a control character at an end", u"\x01x\x1F"},
        {"Japanese with wide and narrow blanks", u" 粘土　 シルト  "},
        {"marks with blanks", u" <a> & 'b' "},
        {"a reference typed as text", u" &#32; "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString text = QString::fromUtf16(c.text);
        // UTF-8 is read as its bytes, Shift_JIS through the decoded text:
        // both ways of the parse.
        for (const int encoding : {XmlEncodingUtf8, XmlEncodingShiftJis}) {
            SCOPED_TRACE(encoding);
            TXmlData document(true);
            buildWithTypedText(document, text);
            QByteArray bytes;
            ASSERT_TRUE(SaveXmlToBytes(bytes, document, encoding, true));
            TXmlData back;
            QBuffer stream(&bytes);
            ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
            ASSERT_TRUE(LoadXmlFromStream(stream, back, encoding)) << bytes.toStdString();
            TXmlNode* r = back.GetRoot()->FindChild(QStringLiteral("r"));
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->text, text);
            EXPECT_EQ(r->FindChild(QStringLiteral("remark"))->text, text);
            EXPECT_EQ(r->FindChild(QStringLiteral("n"))->FindChild(QStringLiteral("name"))->text, text);
        }
    }
}

// References only where the parse would fold: an ordinary text is written as
// before, so stored files and the bytes tests compare stay as they were.
TEST(XmlWriter, TypedTextIsWrittenWithReferencesOnlyWhereTheParseWouldFold)
{
    const struct {
        const char16_t* text;
        const char16_t* written;
    } cases[] = {
        {u"12.50", u"12.50"},
        {u"a b\tc", u"a b\tc"},
        {u"粘土 シルト", u"粘土 シルト"},
        {u"a\r\nb", u"a\r\nb"},
        {u"a & <b>", u"a &amp; &lt;b&gt;"},
        {u"  a  b\n", u"&#32;&#32;a &#32;b&#10;"},
        {u"a\rb\nc", u"a&#13;b&#10;c"},
        {u"\ta \t\t b\r\n", u"&#9;a &#9;&#9;&#32;b&#13;&#10;"},
        {u"a\r\n\r\n", u"a&#13;&#10;&#13;&#10;"},
        {u" ", u"&#32;"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(EscapeXmlText(text), QString::fromUtf16(c.written));
        TXmlData document;
        document.GetRoot()->AddTextChild(QStringLiteral("t"), text);
        QString written;
        ASSERT_TRUE(document.Serialize(written, QStringLiteral("  "), true));
        EXPECT_EQ(written, u"<t>" + QString::fromUtf16(c.written) + u"</t>\r\n");
    }
}

// The parse of delivered files keeps its rule: blanks at the ends go and a
// run of them is one; a reference is never folded.
TEST(XmlWriter, DeliveredTextsAreFoldedAsBeforeButReferencesAreNot)
{
    const struct {
        const char* source;
        const char16_t* text;
    } cases[] = {
        {"<t>  a   b \r\n</t>", u"a b"},
        {"<t>\r\n  a\tb\r\n</t>", u"a\tb"},
        {"<t>&#32;a&#32;&#32;b&#10;</t>", u" a  b\n"},
        {"<t> &#9; a</t>", u"\t a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        QByteArray bytes(c.source);
        TXmlData back;
        QBuffer stream(&bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        ASSERT_TRUE(LoadXmlFromStream(stream, back, 0));
        EXPECT_EQ(back.GetRoot()->FindChild(QStringLiteral("t"))->text, QString::fromUtf16(c.text));
    }
}
