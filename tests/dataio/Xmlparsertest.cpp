#include "dataio/Xmlparser.h"

#include "Xmltestutil.h"
#include "dataio/Errorlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

using namespace quarn;
using pelorum::test::dumpDocument;
using pelorum::test::dumpNode;
using pelorum::test::expectSameRead;
using pelorum::test::messagesOf;
using pelorum::test::readResultOf;
using pelorum::test::TReadResult;
using namespace std::literals;

namespace {

struct ParseCase {
    const char* label;
    std::u16string_view input;
    bool ok;
    std::u16string_view tree; // dumpDocument of the result
    const char16_t* message;  // the one XML error expected, or empty
};

QString fromView(std::u16string_view view)
{
    return QString::fromUtf16(view.data(), static_cast<qsizetype>(view.size()));
}

const std::vector<ParseCase>& parseTable()
{
    static const std::vector<ParseCase> cases = {
        {"declaration", u"<?xml version='1.0' encoding='Shift_JIS'?><r/>", true,
         u"1:xml[version='1.0' encoding='Shift_JIS'],r", u""},
        {"declaration without attributes", u"<?xml?><r/>", true, u"1:xml,r", u""},
        {"empty element", u"<a/>", true, u"a", u""},
        {"empty element with blank", u"<a />", true, u"a", u""},
        {"empty element with attribute", u"<a x=\"1\"/>", true, u"a[x=\"1\"]", u""},
        {"text around a child", u"<a>x<b/>y</a>", true, u"a\"xy\"{b}", u""},
        {"blanks reduced", u"<a>  x   y  </a>", true, u"a\"x y\"", u""},
        {"tabs reduced", u"<a>x\t\t y</a>", true, u"a\"x\ty\"", u""},
        {"whitespace only", u"<a>\n  </a>", true, u"a", u""},
        {"line break kept inside text", u"<a>x\r\ny</a>", true, u"a\"x\r\ny\"", u""},
        {"named references", u"<a>&lt;b&gt; &amp;amp;</a>", true, u"a\"<b> &amp;\"", u""},
        {"numeric references", u"<a>&#26178;&#x9AD9;&amp;#10;</a>", true, u"a\"時髙&#10;\"", u""},
        {"stray > in text", u"<a>1 > 0</a>", false, u"a", u"予期しない位置に>が存在します"},
        {"> inside a quoted attribute", u"<a title=\"1 > 0\"></a>", true, u"a[title=\"1 > 0\"]", u""},
        {"mismatched closing tag", u"<a></b>", false, u"a", u"終了タグが一致しません(b)"},
        {"closing tag at top level", u"</a>", false, u"", u"終了タグが一致しません(a)"},
        {"inner element left open", u"<a><b></a>", false, u"a{b}", u"終了タグが一致しません(a)"},
        {"unclosed tag", u"<a", false, u"", u"タグが閉じていません"},
        {"unclosed quote", u"<a x='1>", false, u"", u"タグが閉じていません"},
        {"empty closing tag at top level", u"</>", false, u"", u"XMLのネスト構造が異常です"},
        {"comment dropped", u"<!-- x --><r/>", true, u"r", u""},
        {"comment with hyphens only", u"<!----><r/>", true, u"r", u""},
        {"comment with quote", u"<r><!-- it's --></r>", true, u"r", u""},
        {"comment with > outside quotes", u"<!-- a > b -->", false, u"", u"予期しない位置に>が存在します"},
        {"doctype", u"<!DOCTYPE ボーリング情報 SYSTEM \"BED0400.DTD\"><ボーリング情報/>", true,
         u"2:DOCTYPE[ボーリング情報 SYSTEM \"BED0400.DTD\"],ボーリング情報", u""},
        {"doctype with entity subset", u"<!DOCTYPE r [<!ENTITY e \"x\">]><r/>", false,
         u"2:DOCTYPE[r [<!ENTITY e \"x\"]", u"予期しない位置に>が存在します"},
        {"cdata is a declaration node", u"<r><![CDATA[x]]></r>", true, u"r{2:[CDATA[x]]}", u""},
        {"text after the last tag dropped", u"<r/>tail", true, u"r", u""},
        {"empty text", u"", true, u"", u""},
        {"text without markup", u"just text", true, u"", u""},
        {"empty names", u"<r><></></r>", true, u"r{}", u""},
        // Elements still open at the end: a truncated file must not load as if whole.
        {"open elements at the end", u"<a><b>", false, u"a{b}", u"終了タグがありません(b)"},
        {"truncated after text", u"<r><a>1</a><a>", false, u"r{a\"1\",a}", u"終了タグがありません(a)"},
        // A line break after the name ends the name, as a blank does.
        {"tag broken over lines", u"<a\r\n  x=\"1\"\r\n  y='2'>t</a>", true, u"a[x=\"1\"\r\n  y='2']\"t\"", u""},
        {"empty element broken over lines", u"<a\nx=\"1\"\n/>", true, u"a[x=\"1\"]", u""},
        {"NUL in text", u"<a>x\0y</a>"sv, true, u"a\"x\0y\""sv, u""},
    };
    return cases;
}

} // namespace

TEST(XmlParse, TreesAndMessagesOfTheParseTable)
{
    for (const ParseCase& c : parseTable()) {
        SCOPED_TRACE(c.label);
        ClearErrorLists();
        TXmlData document;
        EXPECT_EQ(document.Parse(fromView(c.input), 5), c.ok);
        EXPECT_EQ(document.GetEncoding(), 5);
        EXPECT_EQ(dumpDocument(document), fromView(c.tree));
        const QString message = QString::fromUtf16(c.message);
        EXPECT_EQ(messagesOf(XmlErrorList()), message.isEmpty() ? QStringList() : QStringList{message});
        EXPECT_TRUE(ErrorList().empty());
    }
    ClearErrorLists();
}

namespace {

// A text given in parts cut at the positions given, with the least length
// claimed.
class TCutText : public TXmlTextPieces {
public:
    TCutText(QString text, std::vector<qsizetype> cuts, qsizetype least)
        : text_(std::move(text)), cuts_(std::move(cuts)), least_(least)
    {
        cuts_.push_back(text_.size());
    }
    bool AppendNext(QString& text, bool& last) override
    {
        const qsizetype end = std::min(cuts_[next_++], text_.size());
        text += QStringView(text_).mid(from_, end - from_);
        from_ = end;
        last = next_ == cuts_.size();
        return true;
    }
    qsizetype LeastLength() const override { return least_; }

private:
    QString text_;
    std::vector<qsizetype> cuts_;
    qsizetype least_;
    size_t next_ = 0;
    qsizetype from_ = 0;
};

// The outcome as ParseInPieces reports it: 0 parsed, 1 failed, 2 abandoned.
TReadResult parsedWhole(const QString& text)
{
    ClearErrorLists();
    TXmlData document;
    const bool ok = document.Parse(text, 3);
    return readResultOf(ok ? 0 : 1, document);
}

TReadResult parsedInPieces(const QString& text, const std::vector<qsizetype>& cuts, qsizetype least)
{
    ClearErrorLists();
    TXmlData document;
    TCutText pieces(text, cuts, least);
    const XmlPieceParse outcome = document.ParseInPieces(pieces, 3);
    EXPECT_EQ(document.GetEncoding(), 3);
    return readResultOf(static_cast<int>(outcome), document);
}

} // namespace

// A text cut anywhere, into two parts or into one part per character, parses
// to the tree and messages of the whole: no text segment, tag, comment or
// closing tag is read in two halves.
TEST(XmlParse, InPiecesCutAnywhereGivesTheWholeTextsTreeAndMessages)
{
    std::vector<QString> texts;
    for (const ParseCase& c : parseTable())
        texts.push_back(fromView(c.input));
    texts.push_back(QStringLiteral("<r a=\"x>y\" b='</r>'>  one  two &amp; <!-- c > <d> --> three<e/>\r\n</r>tail"));
    texts.push_back(QStringLiteral("<r><a>1</a><a>2</a></r>"));
    texts.push_back(QStringLiteral("<r><!-- x --></r><r2><![CDATA[a]]></r2>"));
    texts.push_back(QStringLiteral("<?xml version=\"1.1\"?>\r\n<r>\r\n  <a>日本 語</a>\r\n  <b x='1'/>\r\n</r>\r\n"));
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const TReadResult whole = parsedWhole(text);
        for (qsizetype cut = 0; cut <= text.size(); ++cut)
            expectSameRead(parsedInPieces(text, {cut}, 0), whole);
        std::vector<qsizetype> everyCharacter;
        for (qsizetype cut = 1; cut < text.size(); ++cut)
            everyCharacter.push_back(cut);
        expectSameRead(parsedInPieces(text, everyCharacter, 0), whole);
    }
    ClearErrorLists();
}

// More nodes than the least length allows, before the last part: abandoned
// without a word, for the whole text to decide. With the last part given the
// whole length decides, as for Parse.
TEST(XmlParse, InPiecesBeyondTheLeastLengthsNodesIsAbandoned)
{
    // Text before the elements is the root's.
    QString many = QStringLiteral("lead");
    for (int i = 0; i < 5000; ++i)
        many += QStringLiteral("<a/>");
    QString tooMany;
    for (int i = 0; i < 13000; ++i)
        tooMany += QStringLiteral("<a/>");
    const TReadResult manyWhole = parsedWhole(many);
    ASSERT_EQ(manyWhole.outcome, 0);
    const TReadResult tooManyWhole = parsedWhole(tooMany);
    ASSERT_EQ(tooManyWhole.outcome, 1);
    ASSERT_EQ(
        tooManyWhole.messages,
        QStringList{QStringLiteral("XMLファイルの要素が多すぎます(この長さのXMLで読み込めるのは 12,762 個までです)")});

    const TReadResult abandoned = parsedInPieces(many, {many.size() - 4}, 0);
    EXPECT_EQ(abandoned.outcome, 2);
    EXPECT_TRUE(abandoned.messages.isEmpty());
    // The root's text is left as it was, for the parse of the whole to add to.
    EXPECT_TRUE(abandoned.topText.isEmpty());
    expectSameRead(parsedInPieces(many, {many.size() - 4}, many.size()), manyWhole);
    expectSameRead(parsedInPieces(many, {}, 0), manyWhole);
    expectSameRead(parsedInPieces(tooMany, {}, 0), tooManyWhole);
    expectSameRead(parsedInPieces(tooMany, {4000}, tooMany.size()), tooManyWhole);
    ClearErrorLists();
}

TEST(XmlParse, BoringFileDoctypeNameAndAttributes)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                        "<!DOCTYPE ボーリング情報 SYSTEM \"BED0400.DTD\">\r\n"
                                        "<ボーリング情報 DTD_version=\"4.00\" expand='true'>\r\n"
                                        "  <標題情報>\r\n"
                                        "    <調査名>県道 &amp; 橋梁</調査名>\r\n"
                                        "  </標題情報>\r\n"
                                        "</ボーリング情報>\r\n");
    TXmlData document;
    ASSERT_TRUE(document.Parse(text, 0));
    EXPECT_EQ(document.GetDoctypeName(), QStringLiteral("ボーリング情報"));
    TXmlNode* boring = document.GetRoot()->FindChild(QStringLiteral("ボーリング情報"));
    ASSERT_NE(boring, nullptr);
    EXPECT_EQ(boring->attributes.GetValue(QStringLiteral("expand")), QStringLiteral("true"));
    EXPECT_EQ(boring->attributes.GetValue(QStringLiteral("DTD_version")), QStringLiteral("4.00"));
    EXPECT_EQ(boring->FindDescendant(QStringLiteral("調査名"))->text, QStringLiteral("県道 & 橋梁"));
    EXPECT_EQ(boring->FindChild(QStringLiteral("標題情報"))->GetParent(), boring);
}

TEST(XmlParse, ParsingReplacesChildrenButAppendsTopLevelText)
{
    TXmlData document;
    ASSERT_TRUE(document.Parse(QStringLiteral("top<a/>"), 3));
    ASSERT_TRUE(document.Parse(QStringLiteral("again<b/>"), 1));
    EXPECT_EQ(dumpDocument(document), QStringLiteral("b"));
    EXPECT_EQ(document.GetRoot()->text, QStringLiteral("topagain"));
    EXPECT_EQ(document.GetEncoding(), 1);
}

TEST(XmlParse, StepsSplitTagsAndNormalizeText)
{
    struct SplitCase {
        const char16_t* tag;
        const char16_t* name;
        const char16_t* attributes;
    } splits[] = {
        {u"<a>", u"a", u""},
        {u"<a  x='1'  >", u"a", u"x='1'"},
        {u"</a>", u"a", u""},
        {u"<?xml v='1'?>", u"xml", u"v='1'?"},
        {u"<!DOCTYPE r>", u"DOCTYPE", u"r"},
        {u"<a/>", u"a/", u""},
        {u"<>", u"", u""},
        {u"</>", u"", u""},
    };
    for (const SplitCase& c : splits) {
        QString name;
        QString attributes;
        TXmlData::SplitTag(QString::fromUtf16(c.tag), name, attributes);
        EXPECT_EQ(name, QString::fromUtf16(c.name)) << QString::fromUtf16(c.tag).toStdString();
        EXPECT_EQ(attributes, QString::fromUtf16(c.attributes)) << QString::fromUtf16(c.tag).toStdString();
    }
    EXPECT_EQ(TXmlData::NormalizeText(u"  a \t b  "), QStringLiteral("a b"));
    EXPECT_EQ(TXmlData::NormalizeText(u"\t\ta"), QStringLiteral("a"));
    EXPECT_EQ(TXmlData::NormalizeText(u"\r\n  \r\n"), QString());

    ClearErrorLists();
    const QString text = QStringLiteral("<a b='>'>rest");
    qsizetype pos = 0;
    bool ok = false;
    EXPECT_EQ(TXmlData::ReadTag(text, pos, text.size(), ok), QStringLiteral("<a b='>'>"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(pos, 8);
    // A comment ends at "-->" even inside quotes.
    const QString comment = QStringLiteral("<!-- 'x --> y' -->");
    pos = 0;
    EXPECT_EQ(TXmlData::ReadTag(comment, pos, comment.size(), ok), QStringLiteral("<!-- 'x -->"));
    EXPECT_TRUE(XmlErrorList().empty());
}

// Nesting is refused past a fixed depth, with a message, so hostile files
// cannot drive readers that recurse over the tree off the stack.
TEST(XmlParse, RefusesNestingBeyondTheLimit)
{
    ClearErrorLists();
    QString within;
    for (int i = 0; i < XmlMaxNestingDepth; ++i)
        within += u"<d>";
    for (int i = 0; i < XmlMaxNestingDepth; ++i)
        within += u"</d>";
    TXmlData document;
    EXPECT_TRUE(document.Parse(within, 3));
    EXPECT_TRUE(XmlErrorList().empty());

    QString hostile;
    for (int i = 0; i < 100000; ++i)
        hostile += u"<d>";
    EXPECT_FALSE(document.Parse(hostile, 3));
    EXPECT_EQ(messagesOf(XmlErrorList()),
              QStringList{QStringLiteral("XMLのネストが深すぎます(読み込めるのは 1000 段までです)")});
    ClearErrorLists();
}

TEST(XmlParse, HugeAttributeAndUnclosedTextStayLinear)
{
    // One unclosed quote over a long text is read once and refused.
    QString text = QStringLiteral("<a x=\"");
    text += QString(2000000, u'y');
    ClearErrorLists();
    TXmlData document;
    EXPECT_FALSE(document.Parse(text, 3));
    EXPECT_EQ(messagesOf(XmlErrorList()), QStringList{QStringLiteral("タグが閉じていません")});
    text += u"\"/>";
    ClearErrorLists();
    EXPECT_TRUE(document.Parse(text, 3));
    EXPECT_EQ(document.GetRoot()->GetChild(0)->attributes.GetValue(QStringLiteral("x")).size(), 2000000);
    ClearErrorLists();
}

// Repeated short texts are read into one shared string; every node must
// still own its text as a value: a change to one leaves the others, and
// long texts, texts read after many distinct ones and texts of several
// segments come out as they stand.
TEST(XmlParse, RepeatedTextsStayTheTextsOfTheirOwnNodes)
{
    QString input = QStringLiteral("<r><a>true</a><a>true</a><a> true </a>"
                                   "<b>a text much longer than the shared ones</b>"
                                   "<b>a text much longer than the shared ones</b>"
                                   "<c>x<d>true</d>y</c>");
    for (int i = 0; i < 5000; ++i)
        input += u"<n>" + QString::number(i) + u"</n>";
    input += QStringLiteral("<n>4999</n><n>true</n><n>again</n><n>again</n></r>");
    TXmlData document;
    ASSERT_TRUE(document.Parse(input, XmlEncodingUtf8));
    TXmlNode* r = document.GetRoot()->GetChild(0);
    ASSERT_EQ(r->GetCount(), 6 + 5000 + 4);

    r->GetChild(0)->text += u'!';
    r->GetChild(1)->text[0] = u'T';
    EXPECT_EQ(r->GetChild(0)->text, QStringLiteral("true!"));
    EXPECT_EQ(r->GetChild(1)->text, QStringLiteral("True"));
    EXPECT_EQ(r->GetChild(2)->text, QStringLiteral("true"));
    r->GetChild(3)->text.chop(5);
    EXPECT_EQ(r->GetChild(3)->text, QStringLiteral("a text much longer than the shared"));
    EXPECT_EQ(r->GetChild(4)->text, QStringLiteral("a text much longer than the shared ones"));
    EXPECT_EQ(r->GetChild(5)->text, QStringLiteral("xy"));
    EXPECT_EQ(r->GetChild(5)->GetChild(0)->text, QStringLiteral("true"));
    for (int i = 0; i < 5000; i += 997)
        EXPECT_EQ(r->GetChild(6 + i)->text, QString::number(i));
    EXPECT_EQ(r->GetChild(6 + 5000)->text, QStringLiteral("4999"));
    EXPECT_EQ(r->GetChild(6 + 5001)->text, QStringLiteral("true"));
    // A text repeated once the distinct ones have filled the table.
    r->GetChild(6 + 5002)->text += u'!';
    EXPECT_EQ(r->GetChild(6 + 5002)->text, QStringLiteral("again!"));
    EXPECT_EQ(r->GetChild(6 + 5003)->text, QStringLiteral("again"));
}

// Names are read into one shared string each, through a table of bounded
// room: past its room and among names that differ only in their last
// character or their length, every element still gets its own name, and
// closing tags still match by the characters alone.
TEST(XmlParse, ManyDistinctNamesKeepTheirOwnNames)
{
    const int count = 70'000; // beyond the table's room
    QString input = QStringLiteral("<r>");
    auto nameOf = [](int i) -> QString { return u"名" + QString::number(i); };
    for (int i = 0; i < count; ++i)
        input += u'<' + nameOf(i) + u'>' + QString::number(i % 300) + u"</" + nameOf(i) + u'>';
    input += QStringLiteral("<ab/><a/><abc/><ab x='1'/><a\tb='2'/><ac/></r>");
    TXmlData document;
    ASSERT_TRUE(document.Parse(input, XmlEncodingUtf8));
    TXmlNode* r = document.GetRoot()->GetChild(0);
    ASSERT_EQ(r->GetCount(), count + 6);
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(r->GetChild(i)->name, nameOf(i)) << i;
        ASSERT_EQ(r->GetChild(i)->text, QString::number(i % 300)) << i;
    }
    const QStringList tail = {QStringLiteral("ab"), QStringLiteral("a"),  QStringLiteral("abc"),
                              QStringLiteral("ab"), QStringLiteral("a"),  QStringLiteral("ac")};
    for (int i = 0; i < tail.size(); ++i)
        EXPECT_EQ(r->GetChild(count + i)->name, tail[i]);
    r->GetChild(count)->name += u'!';
    EXPECT_EQ(r->GetChild(count + 3)->name, QStringLiteral("ab"));

    // Names longer than any real one are held on their own.
    const QString longName(300, u'長');
    for (int round = 0; round < 2; ++round) {
        TXmlData document;
        ASSERT_TRUE(document.Parse(u'<' + longName + u"><a/></" + longName + u'>', XmlEncodingUtf8));
        EXPECT_EQ(document.GetRoot()->GetChild(0)->name, longName);
        document.GetRoot()->GetChild(0)->name.chop(1);
    }

    ClearErrorLists();
    TXmlData mismatched;
    EXPECT_FALSE(mismatched.Parse(QStringLiteral("<r><名1></名2></r>"), XmlEncodingUtf8));
    EXPECT_EQ(messagesOf(XmlErrorList()), QStringList{QStringLiteral("終了タグが一致しません(名2)")});
    ClearErrorLists();
}

// Names are kept for good in a room of bounded size: a stream of long
// distinct names fills it, and the names after that, and the trees read
// before, still hold their own names.
TEST(XmlParse, NamesBeyondTheRoomForNamesAreStillTheirOwn)
{
    auto nameOf = [](int i) -> QString { return QString(200, u'n') + QString::number(i); };
    auto inputOf = [&](int first) -> QString {
        QString input = QStringLiteral("<r>");
        for (int i = first; i < first + 3000; ++i)
            input += u'<' + nameOf(i) + u"/>";
        return input + u"</r>";
    };
    std::vector<std::unique_ptr<TXmlData>> documents;
    for (int d = 0; d < 3; ++d) {
        documents.push_back(std::make_unique<TXmlData>());
        ASSERT_TRUE(documents.back()->Parse(inputOf(d * 3000), XmlEncodingUtf8));
    }
    for (int d = 0; d < 3; ++d) {
        const TXmlNode* r = documents[size_t(d)]->GetRoot()->GetChild(0);
        ASSERT_EQ(r->GetCount(), 3000);
        for (int i = 0; i < 3000; ++i)
            ASSERT_EQ(r->GetChild(i)->name, nameOf(d * 3000 + i)) << d;
    }
}

// The scans for "<", ">" and quotes go several characters at a time: each
// mark must be found wherever it falls against those steps, at the start,
// in the middle and at the very end of the text.
TEST(XmlParse, MarksFoundAtEveryOffset)
{
    for (int pad = 0; pad < 20; ++pad) {
        SCOPED_TRACE(pad);
        const QString fill(pad, u'x');
        const QString blanks(pad, u' ');
        struct Case {
            QString input;
            bool ok;
            QString tree;
            QString message;
        };
        const Case cases[] = {
            {u"<a>" + fill + u"</a>", true, pad ? u"a\"" + fill + u'"' : QStringLiteral("a"), QString()},
            {blanks + u"<a" + fill + u"/>", true, u'a' + fill, QString()},
            {u"<a t=\"" + fill + u">" + fill + u"\">" + fill + u"</a>", true,
             u"a[t=\"" + fill + u'>' + fill + u"\"]" + (pad ? u'"' + fill + u'"' : QString()), QString()},
            {u"<a t='" + fill + u"\"'" + blanks + u"/>", true, u"a[t='" + fill + u"\"']", QString()},
            {u"<a>" + fill + u'>' + u"</a>", false, QStringLiteral("a"),
             QStringLiteral("予期しない位置に>が存在します")},
            {u"<r><!--" + fill + u"--></r>", true, QStringLiteral("r"), QString()},
            {u"<r><!-- '" + fill + u"-->" + fill + u"</r>", true, pad ? u"r\"" + fill + u'"' : QStringLiteral("r"),
             QString()},
            {u"<r/><a t='" + fill, false, QStringLiteral("r"), QStringLiteral("タグが閉じていません")},
            {u"<r/>" + fill + u'>', false, QStringLiteral("r"), QStringLiteral("予期しない位置に>が存在します")},
            {u"<r/>" + fill + u'<', false, QStringLiteral("r"), QStringLiteral("タグが閉じていません")},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.input.toStdString());
            ClearErrorLists();
            TXmlData document;
            EXPECT_EQ(document.Parse(c.input, XmlEncodingUtf8), c.ok);
            EXPECT_EQ(dumpDocument(document), c.tree);
            EXPECT_EQ(messagesOf(XmlErrorList()), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        }
    }
    ClearErrorLists();
}

// The shared names and texts are kept from one parse to the next: documents
// read one after another, in several threads at once and past the room of
// the tables, each hold their own names and texts, and a change to one
// document's leaves the others'.
TEST(XmlParse, DocumentsReadInTurnKeepTheirOwnNamesAndTexts)
{
    auto inputOf = [](int document) -> QString {
        QString input = QStringLiteral("<r>");
        for (int i = 0; i < 6000; ++i) {
            const QString name = u'e' + QString::number((document * 6000 + i) % 20000);
            input += u'<' + name + u'>' + QString::number((document + i) % 5000) + u"</" + name + u'>';
        }
        return input + u"</r>";
    };
    auto check = [&](int document, TXmlNode* r) {
        ASSERT_EQ(r->GetCount(), 6000);
        for (int i = 0; i < 6000; ++i) {
            ASSERT_EQ(r->GetChild(i)->name, u'e' + QString::number((document * 6000 + i) % 20000)) << document;
            ASSERT_EQ(r->GetChild(i)->text, QString::number((document + i) % 5000)) << document;
        }
    };
    std::vector<std::unique_ptr<TXmlData>> documents;
    for (int d = 0; d < 8; ++d) {
        documents.push_back(std::make_unique<TXmlData>());
        ASSERT_TRUE(documents.back()->Parse(inputOf(d), XmlEncodingUtf8));
    }
    documents[0]->GetRoot()->GetChild(0)->GetChild(1)->name += u'!';
    documents[0]->GetRoot()->GetChild(0)->GetChild(1)->text += u'!';
    EXPECT_EQ(documents[0]->GetRoot()->GetChild(0)->GetChild(1)->name, QStringLiteral("e1!"));
    for (int d = 1; d < 8; ++d)
        check(d, documents[static_cast<size_t>(d)]->GetRoot()->GetChild(0));

    std::vector<std::thread> threads;
    std::vector<std::unique_ptr<TXmlData>> parallel(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                auto document = std::make_unique<TXmlData>();
                document->Parse(inputOf(t + round), XmlEncodingUtf8);
                parallel[static_cast<size_t>(t)] = std::move(document);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        check(t + 2, parallel[static_cast<size_t>(t)]->GetRoot()->GetChild(0));
}

// The closing tag spelled exactly as the open element's name is taken on a
// short way; every near miss must still come out as the general way has it.
TEST(XmlParse, ClosingTagsNearTheOpenName)
{
    const ParseCase cases[] = {
        {"exact", u"<ab><c>1</c></ab>", true, u"ab{c\"1\"}", u""},
        {"shorter name", u"<ab></a>", false, u"ab", u"終了タグが一致しません(a)"},
        {"longer name", u"<a></ab>", false, u"a", u"終了タグが一致しません(ab)"},
        {"blank before >", u"<a></a >", true, u"a", u""},
        {"line break before >", u"<a>x</a\r\n>", true, u"a\"x\"", u""},
        {"attribute text in a closing tag", u"<a></a x='>'>", true, u"a", u""},
        {"quoted name", u"<a'b'></a'b'>", true, u"a'b'", u""},
        {"quoted name with >", u"<a'>'></a'>'>", true, u"a'>'", u""},
        {"empty name", u"<r><></></r>", true, u"r{}", u""},
        {"name with < and /", u"<a<b/c></a<b/c>", true, u"a<b/c", u""},
        {"cut after the name", u"<a></a", false, u"a", u"タグが閉じていません"},
        {"closing tag at the top level", u"<a></a></a>", false, u"a", u"終了タグが一致しません(a)"},
        {"empty closing tag at the top level", u"<></></>", false, u"", u"XMLのネスト構造が異常です"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.label);
        ClearErrorLists();
        TXmlData document;
        EXPECT_EQ(document.Parse(fromView(c.input), XmlEncodingUtf8), c.ok);
        EXPECT_EQ(dumpDocument(document), fromView(c.tree));
        const QString message = QString::fromUtf16(c.message);
        EXPECT_EQ(messagesOf(XmlErrorList()), message.isEmpty() ? QStringList() : QStringList{message});
    }
    ClearErrorLists();
}

namespace {

// Takes the "row" elements of depth 2 as they are parsed, each as its dump,
// with the number of nodes below the top element at that moment.
class TRowTaker : public TXmlAsParsedReader {
public:
    explicit TRowTaker(TXmlData& document) : document_(document) {}
    int Depth() const override { return 2; }
    void Restart() override
    {
        taken.clear();
        ++restarts;
    }
    bool TakeElement(TXmlNode& element) noexcept override
    {
        if (element.name != u"row")
            return false;
        taken.append(dumpNode(element));
        mostHeld = std::max(mostHeld, nodesBelow(*document_.GetRoot()));
        return true;
    }

    QStringList taken;
    int restarts = 0;
    int mostHeld = 0;

private:
    static int nodesBelow(const TXmlNode& node)
    {
        int count = 0;
        for (int i = 0; i < node.GetCount(); ++i)
            count += 1 + nodesBelow(*node.GetChild(i));
        return count;
    }
    TXmlData& document_;
};

} // namespace

// Every way of parsing hands each row over complete, in order, and keeps only
// what the reader declined: the tree never holds more than the row at hand.
// A second parse starts the reader again.
TEST(XmlParse, ElementsReadAsParsedLeaveTheTreeAndKeepTheirOrder)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\"?>\r\n<r>\r\n<row><a>1</a><b x=\"2\">二</b></row>\r\n"
                                        "<keep>k</keep>\r\n<row/>\r\n<row><a>3</a></row>\r\n</r>\r\n");
    const QStringList rows = {QStringLiteral("row{a\"1\",b[x=\"2\"]\"二\"}"), QStringLiteral("row"),
                              QStringLiteral("row{a\"3\"}")};
    const QString left = QStringLiteral("1:xml[version=\"1.0\"],r{keep\"k\"}");
    const QByteArray bytes = text.toUtf8();
    const std::vector<std::pair<const char*, std::function<bool(TXmlData&)>>> ways = {
        {"text", [&](TXmlData& d) { return d.Parse(text, 3); }},
        {"UTF-8 bytes", [&](TXmlData& d) { return d.ParseUtf8(QByteArrayView(bytes), -1, 3); }},
        {"in pieces",
         [&](TXmlData& d) {
             std::vector<qsizetype> cuts;
             for (qsizetype cut = 1; cut < text.size(); ++cut)
                 cuts.push_back(cut);
             TCutText pieces(text, cuts, text.size());
             return d.ParseInPieces(pieces, 3) == XmlPieceParse::Parsed;
         }},
    };
    for (const auto& [label, parse] : ways) {
        SCOPED_TRACE(label);
        ClearErrorLists();
        TXmlData document;
        TRowTaker taker(document);
        document.ReadAsParsed(&taker);
        ASSERT_TRUE(parse(document));
        EXPECT_EQ(taker.taken, rows);
        EXPECT_EQ(dumpDocument(document), left);
        // The declaration, r and the row at hand (with keep once it stands):
        // never the nine nodes of the whole.
        EXPECT_EQ(taker.mostHeld, 5);
        ASSERT_TRUE(parse(document));
        EXPECT_EQ(taker.restarts, 2);
        EXPECT_EQ(taker.taken, rows);
        document.ReadAsParsed(nullptr);
        ASSERT_TRUE(parse(document));
        EXPECT_EQ(dumpDocument(document),
                  QStringLiteral("1:xml[version=\"1.0\"],r{row{a\"1\",b[x=\"2\"]\"二\"},keep\"k\",row,row{a\"3\"}}"));
    }
    ClearErrorLists();
}

// The node ceiling counts the rows handed over as well: an entry is refused
// at the size it was refused at before, however little of it is held.
TEST(XmlParse, RowsReadAsParsedStillCountTowardsTheNodeCeiling)
{
    QString text = QStringLiteral("<r>");
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("<row><a>1</a></row>");
    text += QStringLiteral("</r>");
    ClearErrorLists();
    TXmlData document;
    TRowTaker taker(document);
    document.ReadAsParsed(&taker);
    document.SetNodeCeiling(15);
    EXPECT_FALSE(document.Parse(text, 3));
    ASSERT_EQ(XmlErrorList().size(), 1u);
    EXPECT_TRUE(XmlErrorList().front().message.contains(QStringLiteral("15")));
    document.SetNodeCeiling(21);
    EXPECT_TRUE(document.Parse(text, 3));
    EXPECT_EQ(taker.taken.size(), 10);
    ClearErrorLists();
}
