#include "dataio/Xmlfile.h"

#include "Xmltestutil.h"
#include "common/Testsupport.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "platform/Codepage.h"
#include "platform/Inputlimits.h"
#include "platform/Messageservice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <iterator>
#include <sys/resource.h>
#include <vector>

using namespace quarn;
using pelorum::test::dumpDocument;
using pelorum::test::expectSameRead;
using pelorum::test::readResultOf;
using pelorum::test::TReadResult;

namespace {

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

QByteArray cp932(const QString& text)
{
    return platform::toCp932(text);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Loads bytes from an in-memory stream; messages shown go to *shown.
bool loadBytes(const QByteArray& bytes, TXmlData& document, int code, QStringList* shown = nullptr)
{
    auto& box = pelorum::test::messages();
    box.clear();
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const bool ok = LoadXmlFromStream(buffer, document, code);
    if (shown)
        *shown = box.messages();
    box.clear();
    return ok;
}

// ASCII filler that takes a document to an exact byte position.
QByteArray padTo(QByteArray bytes, qsizetype position)
{
    while (bytes.size() < position)
        bytes.append('x');
    return bytes;
}

// The text ReadTextWithEncoding gives for content read as UTF-8, and
// whether it succeeded.
bool readAsUtf8(const QByteArray& content, QString& text)
{
    QBuffer given;
    given.setData(content);
    given.open(QIODevice::ReadOnly);
    int code = XmlEncodingUtf8;
    return ReadTextWithEncoding(given, text, code);
}

const QByteArray ideographicSpaceUtf8 = QByteArray("\xE3\x80\x80"); // not valid Shift_JIS

} // namespace

TEST(XmlEncodingDetection, FirstBytesDecide)
{
    struct Case {
        const char* label;
        QByteArray content;
        int code;
    } cases[] = {
        {"empty", QByteArray(), 0},
        {"UTF-16LE mark", bytesOf({0xFF, 0xFE}), 1},
        {"UTF-16BE mark", bytesOf({0xFE, 0xFF, 0, '<'}), 2},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBF<r/>"), 3},
        {"broken UTF-8 mark", QByteArray("\xEF\x41<r/>"), 0},
        {"0xFF alone", bytesOf({0xFF, 0x41}), 0},
        {"UTF-16LE without mark", QByteArray("<\0r\0/\0>\0", 8), 1},
        {"UTF-16LE blank first", QByteArray(" \0<\0", 4), 1},
        {"UTF-16BE without mark", QByteArray("\0<\0r", 4), 2},
        {"UTF-16BE blank first", QByteArray("\0 \0<", 4), 2},
        {"zero then letter", QByteArray("\0x", 2), 0},
        {"UTF-7", QByteArray("+ADw-?xml"), 4},
        {"plus without A", QByteArray("+B"), 0},
        {"UTF-7 after blanks", QByteArray("   +ADw-r"), 4},
        {"blanks only", QByteArray(200, ' '), 0},
        {"blanks then ASCII declaration", QByteArray("  <?xml version=\"1.0\"?><r/>"), 5},
        {"line break first", QByteArray("\n<?xml version=\"1.0\"?><r/>"), 0},
        {"tab first", QByteArray("\t<r/>"), 0},
        {"letter first", QByteArray("r"), 0},
        {"ASCII, shift_jis declared in upper case", QByteArray("<?xml version='1.0' encoding='SHIFT_JIS'?><r/>"), 5},
        {"ASCII, no encoding attribute", QByteArray("<?xml version=\"1.0\"?><r/>"), 5},
        {"ASCII, no declaration", QByteArray("<r/>"), 5},
        {"ASCII, spaced utf-8", QByteArray("<?xml version='1.0' encoding = 'utf-8'?><r/>"), 3},
        {"ASCII, euc-jp", QByteArray("<?xml version='1.0' encoding='EUC-JP'?><r/>"), 7},
        {"ASCII, utf-16be", QByteArray("<?xml version='1.0' encoding='utf16be'?><r/>"), 2},
        {"ASCII, utf-7 is not an alias", QByteArray("<?xml version='1.0' encoding='utf-7'?><r/>"), 5},
        {"ASCII, euc_jp is not an alias", QByteArray("<?xml version='1.0' encoding='euc_jp'?><r/>"), 5},
        {"Shift_JIS bytes override a utf-8 declaration",
         QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><r>") + cp932(QStringLiteral("高橋　ｶﾅ")) + "</r>", 5},
        {"ISO-2022-JP escape overrides the declaration",
         QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\x1B$B0!\x1B(B</r>"), 6},
        {"EUC-JP pair that Shift_JIS refuses", QByteArray("<r>\xA4\xA2\xF0\xA1</r>"), 7},
        {"neither Shift_JIS, UTF-8 nor EUC-JP, declared utf-8",
         QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\x80\x80</r>"), 3},
        {"neither, no declaration", QByteArray("<r>\x80\x80</r>"), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectXmlEncoding(c.content), c.code) << c.label;
    }
}

// Deliveries re-encoded to UTF-8 keep their shift_jis declaration, and
// Japanese UTF-8 often passes the Shift_JIS test of the first 256 bytes.
// Content that is valid UTF-8 throughout is UTF-8.
TEST(XmlEncodingDetection, WholeContentValidUtf8IsUtf8)
{
    const QByteArray declaredSjis = "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n<r>";
    // "ああ" in UTF-8 is also valid Shift_JIS.
    const QByteArray looksSjis = declaredSjis + QStringLiteral("ああ").toUtf8() + "</r>";
    EXPECT_EQ(GuessXmlEncoding(MakeDetectionWindow(looksSjis)), XmlEncodingShiftJis);
    EXPECT_EQ(DetectXmlEncoding(looksSjis), XmlEncodingUtf8);

    // A three-byte character starting at position 254 is cut by the window.
    QByteArray cut = padTo(declaredSjis + ideographicSpaceUtf8, 254) + ideographicSpaceUtf8 + "</r>";
    EXPECT_EQ(GuessXmlEncoding(MakeDetectionWindow(cut)), XmlEncodingNone);
    EXPECT_EQ(DetectXmlEncoding(cut), XmlEncodingUtf8);
    // The window's rules stay for content that is not valid UTF-8 as a whole.
    EXPECT_EQ(DetectXmlEncoding(cut + "\xFF"), XmlEncodingShiftJis);
    QByteArray cutUtf8Declared = cut;
    cutUtf8Declared.replace("shift_jis", "utf-8\"   ");
    EXPECT_EQ(DetectXmlEncoding(cutUtf8Declared + "\xFF"), XmlEncodingUtf8);

    // Real Shift_JIS is not valid UTF-8, and ASCII holds no multi-byte sequence.
    EXPECT_FALSE(IsMultiByteUtf8(cp932(QStringLiteral("ボーリング情報"))));
    EXPECT_FALSE(IsMultiByteUtf8("<r/>"));
    EXPECT_TRUE(IsMultiByteUtf8(QStringLiteral("<r>髙\U0001F600</r>").toUtf8()));
    for (const char* bad :
         {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xE3\x80", "\x80"})
        EXPECT_FALSE(IsMultiByteUtf8(QByteArray("a") + bad)) << QByteArray(bad).toHex().constData();
}

TEST(XmlEncodingDetection, DeclarationScan)
{
    struct Case {
        const char* label;
        QByteArray head;
        int code;
    } cases[] = {
        {"double quotes", "<?xml version=\"1.0\" encoding=\"sjis\"?>", 5},
        {"leading text before <", "  <?xml encoding='utf_8'?>", 3},
        {"no blank after ?xml", "<?xmlencoding='utf-8'?>", 0},
        {"not a declaration", "<r encoding='utf-8'/>", 0},
        {"?> ends the scan", "<?xml version='1.0'?><r encoding='utf-8'/>", 0},
        {"encoding inside quotes is not the attribute", "<?xml v='encoding=\"utf-8\"'?>", 0},
        {"backslash keeps the quote open", "<?xml v='a\\' encoding='utf-8'?>", 0},
        {"no =", "<?xml encoding 'utf-8'?>", 0},
        {"unquoted", "<?xml encoding=utf-8?>", 0},
        {"unknown name", "<?xml encoding='latin1'?>", 0},
        {"iso-2022-jp", "<?xml encoding=\"ISO-2022-JP\"?>", 6},
        {"utf-16le", "<?xml encoding=\"UTF-16LE\"?>", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDeclaredXmlEncoding(MakeDetectionWindow(c.head)), c.code) << c.label;

    // The value may end at position 255, not later.
    QByteArray late = padTo("<?xml ", 250) + "encoding='sjis'?>";
    EXPECT_EQ(GetDeclaredXmlEncoding(MakeDetectionWindow(padTo("<?xml ", 241) + "encoding='sjis'")), 5);
    EXPECT_EQ(GetDeclaredXmlEncoding(MakeDetectionWindow(padTo("<?xml ", 242) + "encoding='sjis'")), 0);
    EXPECT_EQ(GetDeclaredXmlEncoding(MakeDetectionWindow(late)), 0);
}

TEST(XmlEncodingDetection, ByteGuessEdges)
{
    // A lead byte at 254 looks past the window's end into the zero byte.
    QByteArray utf8Cut = padTo("<r>", 254) + "\xC3\xA9";
    EXPECT_EQ(GuessXmlEncoding(MakeDetectionWindow(utf8Cut)), XmlEncodingShiftJis); // 0xC3 half-width
    QByteArray utf8Edge = padTo("<r>\xC3\xA0", 253) + "\xC3\xA0";
    EXPECT_EQ(GuessXmlEncoding(MakeDetectionWindow(utf8Edge)), XmlEncodingUtf8);
    EXPECT_TRUE(IsUtf8Tail(QByteArray("\xE3\x80\x80"), 0, 2));
    EXPECT_FALSE(IsUtf8Tail(QByteArray("\xE3\x80"), 0, 2));
    EXPECT_FALSE(IsUtf8Tail(QByteArray("\xE3\x80\x41"), 0, 2));
    EXPECT_EQ(GuessXmlEncoding(MakeDetectionWindow("<r/>")), 8);
    // Half-width katakana 0x8E pairs count as EUC-JP.
    EXPECT_EQ(GuessXmlEncoding(MakeDetectionWindow("<r>\x8E\xB1\xF0\xA1</r>")), XmlEncodingEucJp);
}

TEST(XmlJapaneseConversions, BytesAsExpected)
{
    unsigned char pair[2] = {0, 0};
    EXPECT_TRUE(JisPairToShiftJis(0x30, 0x21, pair));
    EXPECT_EQ(pair[0], 0x88);
    EXPECT_EQ(pair[1], 0x9F);
    EXPECT_TRUE(JisPairToShiftJis(0x21, 0x60, pair)); // odd first byte, second from 0x60 skips 0x7F
    EXPECT_EQ(pair[1], 0x80);
    EXPECT_TRUE(JisPairToShiftJis(0x5F, 0x21, pair));
    EXPECT_EQ(pair[0], 0xE0);
    EXPECT_FALSE(JisPairToShiftJis(0x20, 0x21, pair));
    EXPECT_FALSE(JisPairToShiftJis(0x21, 0x7F, pair));

    struct Case {
        const char* label;
        QByteArray in;
        QByteArray out;
    } iso[] = {
        {"example", bytesOf({0x1B, 0x24, 0x42, 0x30, 0x21, 0x1B, 0x28, 0x42, 0x41, 0x0A}),
         bytesOf({0x88, 0x9F, 0x41, 0x0D, 0x0A})},
        {"CR and CR LF", QByteArray("a\rb\r\nc"), QByteArray("a\r\nb\r\nc")},
        {"other escapes pass", bytesOf({0x1B, 0x24, 0x40, 0x1B, 0x28, 0x4A}),
         bytesOf({0x1B, 0x24, 0x40, 0x1B, 0x28, 0x4A})},
        {"bad pair", bytesOf({0x1B, 0x24, 0x42, 0x30, 0x7F}), bytesOf({0x81, 0xA1})},
        {"pair cut by the end", bytesOf({0x1B, 0x24, 0x42, 0x30}), bytesOf({0x81, 0xA1})},
        {"line end in two-byte mode", bytesOf({0x1B, 0x24, 0x42, 0x0A, 0x30, 0x21}), bytesOf({0x0D, 0x0A, 0x88, 0x9F})},
        {"escape cut by the end", bytesOf({0x41, 0x1B, 0x24}), bytesOf({0x41, 0x1B, 0x24})},
    };
    for (const Case& c : iso)
        EXPECT_EQ(Iso2022JpToShiftJis(c.in).toHex(' '), c.out.toHex(' ')) << c.label;

    Case euc[] = {
        {"pair", bytesOf({0xB0, 0xA1}), bytesOf({0x88, 0x9F})},
        {"half-width katakana", bytesOf({0x8E, 0xB1}), bytesOf({0xB1})},
        {"lead before LF", bytesOf({0xB0, 0x0A, 0x41}), bytesOf({0x81, 0xA1, 0x41})},
        {"0x8E before ASCII is dropped", bytesOf({0x8E, 0x41}), bytesOf({0x41})},
        {"line ends", QByteArray("a\nb\r"), QByteArray("a\r\nb\r\n")},
        {"0xFF copied", bytesOf({0xFF, 0x41}), bytesOf({0xFF, 0x41})},
        {"pair cut by the end", bytesOf({0x41, 0xB0}), bytesOf({0x41, 0x81, 0xA1})},
    };
    for (const Case& c : euc)
        EXPECT_EQ(EucJpToShiftJis(c.in).toHex(' '), c.out.toHex(' ')) << c.label;

    QByteArray content = bytesOf({0xB0, 0xA1});
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(1);
    EXPECT_TRUE(ConvertEucJpToShiftJis(buffer));
    EXPECT_EQ(buffer.pos(), 0);
    EXPECT_EQ(content, bytesOf({0x88, 0x9F}));
}

TEST(XmlLineEnds, EveryLineEndsWithCrLfOnce)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"", u""},
        {u"a", u"a\r\n"},
        {u"a\r\n", u"a\r\n"},
        {u"a\n\nb", u"a\r\n\r\nb\r\n"},
        {u"\r\r\n\n", u"\r\n\r\n\r\n"},
        {u"a\rb\n", u"a\r\nb\r\n"},
        {u"\n", u"\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinLinesCrLf(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toUtf8().toHex().constData();
    }
}

TEST(XmlLoad, OutcomesAndMessages)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        int code;
        bool ok;
        const char16_t* tree;
        const char16_t* message;
    } cases[] = {
        {"empty stream", QByteArray(), 0, false, u"", u""},
        {"mark only", bytesOf({0xFF, 0xFE}), 0, true, u"", u""},
        {"blank line first", QByteArray("\r\n<?xml version=\"1.0\"?><r/>"), 0, false, u"", u""},
        {"broken mark", QByteArray("\xEF\x41<r/>"), 0, false, u"", u""},
        {"code out of range", QByteArray("<r/>"), 8, false, u"", u""},
        {"negative code", QByteArray("<r/>"), -1, false, u"", u""},
        {"parse failure", QByteArray("<r>1 > 0</r>"), 0, false, u"r", u"XMLファイルの解析に失敗しました"},
        {"truncated file", QByteArray("<?xml version=\"1.0\"?>\r\n<r>\r\n  <a>1</a>\r\n  <a>"), 0, false,
         u"1:xml[version=\"1.0\"],r{a\"1\",a}", u"XMLファイルの解析に失敗しました"},
        {"UTF-8 mark skipped", QByteArray("\xEF\xBB\xBF<r>\xE9\xAB\x99</r>"), 0, true, u"r\"髙\"", u""},
        {"UTF-8 given, mark skipped", QByteArray("\xEF\xBB\xBF<r/>"), 3, true, u"r", u""},
        {"Shift_JIS", cp932(QStringLiteral("<r>ボーリング</r>")), 0, true, u"r\"ボーリング\"", u""},
        {"Shift_JIS read as UTF-8 still loads", cp932(QStringLiteral("<r>ボ</r>")), 3, true, u"r\"\uFFFD{\"", u""},
        {"UTF-16BE", QByteArray("\xFE\xFF\0<\0r\0/\0>", 10), 0, true, u"r", u""},
        {"odd UTF-16 length", QByteArray("\xFF\xFE<\0r\0/\0>\0\0", 11), 0, true, u"r", u""},
        {"line ends joined as CR LF", QByteArray("<r>a\nb\rc</r>"), 0, true, u"r\"a\r\nb\r\nc\"", u""},
        {"ISO-2022-JP", QByteArray("<r>\x1B$B0!\x1B(B</r>"), 0, true, u"r\"亜\"", u""},
        {"EUC-JP", QByteArray("<r>\xB0\xA1\x8E\xB1</r>"), 7, true, u"r\"亜ｱ\"", u""},
        {"EUC-JP bad pair", QByteArray("<r>\xB0\x41</r>"), 7, true, u"r\"■\"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClearErrorLists();
        TXmlData document;
        QStringList shown;
        EXPECT_EQ(loadBytes(c.bytes, document, c.code, &shown), c.ok);
        EXPECT_EQ(dumpDocument(document), QString::fromUtf16(c.tree));
        EXPECT_TRUE(document.GetRoot()->text.isEmpty()); // no mark reached the parser
        const QString message = QString::fromUtf16(c.message);
        EXPECT_EQ(shown, message.isEmpty() ? QStringList() : QStringList{message});
    }
    ClearErrorLists();
}

TEST(XmlLoad, ReadsTheWholeStreamAndKeepsTheCodeUsed)
{
    QByteArray content = QByteArray("<r>\x1B$B0!\x1B(B</r>");
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(5);
    TXmlData document;
    ASSERT_TRUE(LoadXmlFromStream(buffer, document, 0));
    EXPECT_EQ(document.GetEncoding(), XmlEncodingIso2022Jp);
    EXPECT_EQ(content, QByteArray("<r>\x88\x9F</r>")); // replaced by the Shift_JIS bytes
    EXPECT_EQ(buffer.pos(), 0);

    TXmlData missing;
    EXPECT_FALSE(LoadXmlFromFile(QStringLiteral("/nonexistent/folder/none.xml"), missing, 0));
}

TEST(XmlSave, BytesPerEncoding)
{
    TXmlData document(true);
    TXmlNode* r = document.GetRoot()->AddChild(QStringLiteral("r"));
    r->AddTextChild(QStringLiteral("名"), QStringLiteral("粘土\n砂"));
    r->AddChild(QStringLiteral("e"));
    // A LF of a text is written as a reference: every line end of the
    // file reads back as CR LF.
    const QString text = QStringLiteral("<?xml version=\"1.1\" encoding=\"utf-8\"?>\r\n<r>\r\n  <名>粘土&#10;砂</名>\r\n"
                                        "  <e />\r\n</r>\r\n");

    struct Case {
        int code;
        QByteArray expected;
    } cases[] = {
        {3, QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {5, cp932(text)},
        {1, QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(SaveXmlToStream(buffer, document, c.code));
        EXPECT_EQ(buffer.data(), c.expected) << c.code;
    }

    QBuffer be;
    be.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveXmlToStream(be, document, XmlEncodingUtf16Be));
    EXPECT_TRUE(be.data().startsWith(QByteArrayView("\xFE\xFF\0<", 4)));
    QBuffer utf7;
    utf7.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveXmlToStream(utf7, document, XmlEncodingUtf7));
    EXPECT_TRUE(utf7.data().startsWith("+ADw-?xml version+AD0AIg-1.1+ACI- encoding"));

    // Written at the stream's position: after what it already holds.
    QBuffer appended;
    appended.open(QIODevice::WriteOnly);
    appended.write("head");
    ASSERT_TRUE(SaveXmlToStream(appended, document, XmlEncodingUtf8));
    EXPECT_TRUE(appended.data().startsWith("head\xEF\xBB\xBF"));

    // Code 0 is the document's code (3 here).
    QBuffer own;
    own.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveXmlToStream(own, document, 0));
    EXPECT_EQ(own.data(), cases[0].expected);

    TXmlData empty;
    QBuffer emptyStream;
    emptyStream.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveXmlToStream(emptyStream, empty, XmlEncodingUtf8));
    EXPECT_EQ(emptyStream.data(), QByteArray("\xEF\xBB\xBF"));
}

// The save checks the written text for line ends several characters at a
// time: a lone CR or LF at any place of a line, and a control character that
// is none, must come out as they would one character at a time.
TEST(XmlSave, LoneLineEndsAnywhereInALongTextAreJoined)
{
    // Texts of every length modulo four: the last few characters are checked
    // one at a time.
    for (const QString& line : {QStringLiteral("abcdefgh粘土ijklmnop"), QStringLiteral("abcdefgh粘土ijklmnopq"),
                               QStringLiteral("abcdefgh粘土ijklmnopqr"), QStringLiteral("abcdefgh粘土ijklmnopqrs")}) {
        for (const char16_t inserted : {u'\r', u'\n', u'\t', u'\x0b', u'\x0e'}) {
            for (qsizetype at = 0; at <= line.size(); ++at) {
                TXmlData document;
                QString value = line;
                value.insert(at, QChar(inserted));
                document.GetRoot()->AddChild(QStringLiteral("r"))->AddTextChild(QStringLiteral("v"), value);
                QString raw;
                ASSERT_TRUE(document.Serialize(raw, QStringLiteral("  "), true));
                int code = XmlEncodingUtf16Le;
                QString text;
                ASSERT_TRUE(SerializeXmlToText(text, document, code, true));
                EXPECT_EQ(text, JoinLinesCrLf(raw)) << int(inserted) << " at " << at;
            }
        }
    }
}

TEST(XmlSave, RoundTripInEveryWritableEncoding)
{
    TXmlData document(true);
    TXmlNode* doctype = document.GetRoot()->AddChild(QStringLiteral("DOCTYPE"));
    doctype->kind = XmlKindDeclaration;
    doctype->attributes.SetText(QStringLiteral("ボーリング情報 SYSTEM \"BED0400.DTD\""));
    TXmlNode* boring = document.GetRoot()->AddChild(QStringLiteral("ボーリング情報"));
    boring->attributes.SetValue(QStringLiteral("expand"), QStringLiteral("true"));
    boring->AddTextChild(QStringLiteral("調査名"), QStringLiteral("県道＋橋梁 + 改良 <A&B> ～ ①"));
    boring->AddTextChild(QStringLiteral("深度"), QStringLiteral("12.50"));
    boring->AddChild(QStringLiteral("空"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int code : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(code);
        const QString path = dir.filePath(QStringLiteral("rt%1.xml").arg(code));
        ASSERT_TRUE(SaveXmlToFile(path, document, code));
        for (const int readCode : {0, code}) {
            TXmlData back;
            ASSERT_TRUE(LoadXmlFromFile(path, back, readCode));
            EXPECT_EQ(back.GetEncoding(), code);
            EXPECT_EQ(dumpDocument(back), dumpDocument(document));
            EXPECT_EQ(back.GetDoctypeName(), QStringLiteral("ボーリング情報"));
        }
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        ASSERT_TRUE(SaveXmlToStream(stream, document, code));
        TXmlData back;
        ASSERT_TRUE(LoadXmlFromStream(stream, back, 0));
        EXPECT_EQ(dumpDocument(back), dumpDocument(document));
        EXPECT_EQ(stream.data(), fileBytes(path));
    }
}

// A line end of an attribute value is written as a reference: as it stands
// the read would make every one CR LF. A delivered file's own line ends in
// an attribute still read as they always did.
TEST(XmlSave, LineEndsOfAnAttributeReadBackAsTheyWere)
{
    const QString values[] = {
        QStringLiteral("a\nb"),       QStringLiteral("a\rb"),    QStringLiteral("a\r\nb"),
        QStringLiteral("\n  a  b\r"), QStringLiteral("\r\n\n\r"), QStringLiteral("粘土\n&\"砂\"\r\n"),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        TXmlData document(true);
        TXmlNode* r = document.GetRoot()->AddChild(QStringLiteral("r"));
        r->attributes.SetValue(QStringLiteral("note"), value);
        r->attributes.SetValue(QStringLiteral("next"), QStringLiteral("1"));
        for (const int code : {XmlEncodingUtf8, XmlEncodingUtf16Le, XmlEncodingShiftJis}) {
            SCOPED_TRACE(code);
            QBuffer stream;
            stream.open(QIODevice::ReadWrite);
            ASSERT_TRUE(SaveXmlToStream(stream, document, code));
            // Two lines, the declaration and r: no line end inside the quotes.
            EXPECT_EQ(stream.data().count('\n'), 2);
            EXPECT_EQ(stream.data().count('\r'), 2);
            TXmlData back;
            ASSERT_TRUE(LoadXmlFromStream(stream, back, 0));
            const TXmlNode* read = back.GetRoot()->FindChild(QStringLiteral("r"));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->attributes.GetValue(QStringLiteral("note")), value);
            EXPECT_EQ(read->attributes.GetValue(QStringLiteral("next")), QStringLiteral("1"));
        }
    }
    // As delivered: a LF alone and a CR alone inside the quotes.
    for (const QByteArray& delivered : {QByteArray("<r note=\"a\nb\"/>"), QByteArray("<r note=\"a\rb\"/>"),
                                        QByteArray("<r note=\"a\r\nb\"/>")}) {
        TXmlData back;
        ASSERT_TRUE(loadBytes(delivered, back, XmlEncodingUtf8));
        const TXmlNode* read = back.GetRoot()->FindChild(QStringLiteral("r"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->attributes.GetValue(QStringLiteral("note")), QStringLiteral("a\r\nb"));
    }
}

TEST(XmlSave, ShiftJisKeepsCharactersTheCodePageLacks)
{
    // "𠮷" and "✓" are not in code page 932; "髙" is. A text that already
    // looks like a reference must still read back as typed.
    TXmlData document;
    document.SetDeclaration(1, 0, XmlEncodingShiftJis);
    TXmlNode* r = document.GetRoot()->AddChild(QStringLiteral("r"));
    r->attributes.SetValue(QStringLiteral("名"), QStringLiteral("𠮷✓"));
    r->AddTextChild(QStringLiteral("調査名"), QStringLiteral("𠮷野 髙橋 ✓ &#x41;"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sjis.xml"));
    ASSERT_TRUE(SaveXmlToFile(path, document, XmlEncodingShiftJis));
    const QByteArray bytes = fileBytes(path);
    EXPECT_EQ(bytes.count('?'), 2) << bytes.constData(); // the declaration's own
    EXPECT_TRUE(bytes.contains("&#x20BB7;"));
    EXPECT_TRUE(bytes.contains(cp932(QStringLiteral("髙橋"))));
    TXmlData back;
    ASSERT_TRUE(LoadXmlFromFile(path, back, 0));
    EXPECT_EQ(back.GetEncoding(), XmlEncodingShiftJis);
    // Attribute texts stay as written until their value is asked for.
    const TXmlNode* backRoot = back.GetRoot()->GetChild(back.GetRoot()->GetCount() - 1);
    EXPECT_EQ(backRoot->attributes.GetValue(QStringLiteral("名")), QStringLiteral("𠮷✓"));
    r->attributes.SetText(backRoot->attributes.GetText());
    EXPECT_EQ(dumpDocument(back).toStdString(), dumpDocument(document).toStdString());
}

TEST(XmlSave, RefusedCodesAndFailedWritesLeaveThePreviousFile)
{
    auto& box = pelorum::test::messages();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("table.xml"));
    const QByteArray previous = "<previous/>\r\n";
    ASSERT_TRUE(writeBytes(path, previous));

    ClearErrorLists();
    TXmlData euc;
    ASSERT_TRUE(loadBytes(QByteArray("<r>\xB0\xA1</r>"), euc, XmlEncodingEucJp));
    ASSERT_EQ(euc.GetEncoding(), XmlEncodingEucJp);
    for (const int code : {0, 6, 7, 8, -1}) {
        box.clear();
        EXPECT_FALSE(SaveXmlToFile(path, euc, code)) << code;
        EXPECT_EQ(box.messages(), QStringList{QStringLiteral("未対応のエンコード方式を選択しています")}) << code;
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        EXPECT_FALSE(SaveXmlToStream(stream, euc, code));
        EXPECT_TRUE(stream.data().isEmpty());
        EXPECT_EQ(box.messages().size(), 1);
    }
    box.clear();
    EXPECT_EQ(fileBytes(path), previous);

    // A document whose own code is 0: a file save refuses silently, a stream
    // save writes UTF-16LE.
    TXmlData none;
    ASSERT_TRUE(none.Parse(QStringLiteral("<r/>"), 0));
    EXPECT_FALSE(SaveXmlToFile(path, none, 0));
    EXPECT_TRUE(box.messages().isEmpty());
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    EXPECT_TRUE(SaveXmlToStream(stream, none, 0));
    EXPECT_TRUE(stream.data().startsWith(QByteArrayView("\xFF\xFE<\0", 4)));
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(SaveXmlToStream(readOnly, none, 3));
    EXPECT_EQ(fileBytes(path), previous);

    // The disk fills up in the middle of the save: the write fails and the
    // previous file stays whole, with no temporary file left beside it.
    TXmlData big(true);
    TXmlNode* r = big.GetRoot()->AddChild(QStringLiteral("r"));
    for (int i = 0; i < 2000; ++i)
        r->AddTextChild(QStringLiteral("row"), QStringLiteral("値%1").arg(i));
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved4k = SaveXmlToFile(path, big, XmlEncodingUtf8);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved4k);
    EXPECT_EQ(fileBytes(path), previous);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("table.xml")});
    EXPECT_TRUE(box.messages().isEmpty());

    // And when the write succeeds the file is replaced.
    ASSERT_TRUE(SaveXmlToFile(path, big, XmlEncodingUtf8));
    TXmlData back;
    ASSERT_TRUE(LoadXmlFromFile(path, back, 0));
    EXPECT_EQ(back.GetRoot()->GetChild(1)->GetCount(), 2000);
    EXPECT_FALSE(SaveXmlToFile(dir.filePath(QStringLiteral("missing/folder/x.xml")), big, XmlEncodingUtf8));
}

// UTF-8 is read by a decoder of its own with fast runs of ASCII and of
// three-byte characters; it must give what the general decoder and the line
// join give, and the detection what DetectXmlEncoding gives, for every form
// of sequence wherever it falls: valid, overlong, surrogate, cut short or
// broken, between the line end forms.
TEST(XmlLoad, Utf8ReadAsTheGeneralDecoderReadsIt)
{
    const QByteArray pieces[] = {
        QStringLiteral("ボーリング情報").toUtf8(),
        QStringLiteral("調査基本情報_岩石土区分").toUtf8(),
        QByteArray("\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF\xE1\x80\x80"),
        QByteArray("\xE0\x80\x80"),     // overlong
        QByteArray("\xED\xA0\x80"),     // surrogate
        QByteArray("\xE3\x80"),         // cut short
        QByteArray("\xE3\x80\x41\xE3"), // broken
        QByteArray("\xE3\xC0\x80"),
        QByteArray("\xC2\x80\xDF\xBF\xF0\x9F\x98\x80"),
        QByteArray("\x80\xFF"),
        QByteArray("\r\n\t\t<a>1</a>\r"),
        QByteArray("\n\n\r\r\n"),
        QByteArray("0123456789abcdefghij"),
    };
    for (int pad = 0; pad < 18; ++pad) {
        for (const QByteArray& first : pieces) {
            for (const QByteArray& second : pieces) {
                for (const bool bom : {false, true}) {
                    QByteArray bytes = QByteArray(bom ? "\xEF\xBB\xBF" : "") + "<r>" + QByteArray(pad, 'x') + first +
                                       second + QStringLiteral("髙").toUtf8();
                    for (const QByteArray& content : {bytes, bytes.left(bytes.size() - 1)}) {
                        SCOPED_TRACE(content.toHex().constData());
                        const QString general = JoinLinesCrLf(DecodeXmlBytes(content, XmlEncodingUtf8));
                        QString text;
                        ASSERT_TRUE(readAsUtf8(content, text));
                        ASSERT_EQ(text, general);

                        QBuffer detected;
                        detected.setData(content);
                        detected.open(QIODevice::ReadOnly);
                        int code = XmlEncodingNone;
                        const bool ok = ReadTextWithEncoding(detected, text, code);
                        ASSERT_EQ(code, DetectXmlEncoding(content));
                        if (ok && code == XmlEncodingUtf8) {
                            ASSERT_EQ(text, general);
                        }
                    }
                }
            }
        }
    }
}

// Texts where nearly every byte gives more than one unit (lone line ends,
// four-byte characters), and CR LF pairs wherever they fall against the
// UTF-8 reader's blocks of sixteen bytes, come out as the general decoder
// gives them.
TEST(XmlLoad, Utf8TextsDenseInLineEndsAndPairsReadWhole)
{
    const QByteArray units[] = {"\n", "\r", "\r\n", "\n\r", "\xF0\x9F\x98\x80", "a", "\xE3\x81\x82", "\xC3\xA9"};
    uint32_t state = 7;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    std::vector<QByteArray> contents;
    for (const QByteArray& unit : units) {
        for (int count = 1; count < 40; ++count)
            contents.push_back(unit.repeated(count));
    }
    for (int i = 0; i < 300; ++i) {
        QByteArray mixed;
        const uint32_t length = next() % 60;
        for (uint32_t k = 0; k < length; ++k)
            mixed += units[next() % std::size(units)];
        contents.push_back(mixed);
    }
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.toHex().constData());
        QString text;
        ASSERT_TRUE(readAsUtf8(content, text));
        ASSERT_EQ(text, JoinLinesCrLf(DecodeXmlBytes(content, XmlEncodingUtf8)));
    }
}

namespace {

TReadResult loadedWhole(const QByteArray& content)
{
    ClearErrorLists();
    TXmlData document;
    QStringList shown;
    const bool ok = loadBytes(content, document, XmlEncodingUtf8, &shown);
    return readResultOf(ok, document, shown);
}

TReadResult loadedInPieces(const QByteArray& content, qsizetype pieceBytes)
{
    ClearErrorLists();
    auto& box = pelorum::test::messages();
    box.clear();
    TXmlData document;
    const bool ok = LoadUtf8XmlInPieces(content, document, pieceBytes);
    const QStringList shown = box.messages();
    box.clear();
    return readResultOf(ok, document, shown);
}

} // namespace

// UTF-8 read a part at a time, each part ending after a line feed, gives what
// the content read whole gives: line ends of every form, byte-order mark,
// characters of two to four bytes, a last line with or without its end,
// broken sequences in a late part (read whole, as the general decoder reads
// them) and parse errors anywhere.
TEST(XmlLoad, Utf8InPartsReadsAsTheWholeContent)
{
    const QByteArray lines[] = {
        "<r>\n",
        "  <a x=\"1\r\n2\">one\r\ntwo</a>\r\n",
        "  <b>\xE9\xAB\x99\xE6\x9D\x91 \xF0\x9F\x98\x80 \xC3\xA9</b>\r",
        "  <!-- a\n comment -->\n",
        "  <c\n  y='3'\n  />\n",
        "  <d>  spaced   out  &amp; &#26178;\n  on two lines </d>\n",
        "\n\r\n\r",
    };
    const QByteArray endings[] = {"</r>",     "</r>\r\n",     "</r>\n\ntail", "</x>\n",
                                  "<open>\n", "</r>\n\xFF\n", "1 > 0\n</r>"};
    std::vector<QByteArray> contents;
    for (const bool bom : {false, true}) {
        for (const QByteArray& ending : endings) {
            // Text before the first element is the root's.
            QByteArray content = bom ? QByteArray("\xEF\xBB\xBFlead\n") : QByteArray();
            for (const QByteArray& line : lines)
                content += line;
            contents.push_back(content + ending);
            // The same lines once more, with a broken sequence inside a late
            // element's text.
            QByteArray doubled = content;
            for (const QByteArray& line : lines)
                doubled += line;
            contents.push_back(doubled + "<e>\xE3\x80 cut</e>\n" + ending);
        }
    }
    contents.push_back(QByteArray());
    contents.push_back("\xEF\xBB\xBF");
    contents.push_back("\n\n\n");
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.toHex().constData());
        const TReadResult whole = loadedWhole(content);
        for (const qsizetype pieceBytes : {1, 2, 5, 16, 4096})
            expectSameRead(loadedInPieces(content, pieceBytes), whole);
    }
    ClearErrorLists();
}

// A stream of a megabyte and more of UTF-8 gives the same tree as its text
// parsed whole, and the same failure for a file cut short; content with a
// broken sequence after its first megabytes reads as the general decoder
// reads it.
TEST(XmlLoad, LargeUtf8StreamReadsAsItsWholeText)
{
    QByteArray content("\xEF\xBB\xBF<?xml version=\"1.1\" encoding=\"utf-8\"?>\r\n<test>\r\n  <data>\r\n");
    for (int i = 0; content.size() < (qsizetype(3) << 20); ++i)
        content += "    <row>\r\n      <id>" + QByteArray::number(i) +
                   "</id>\r\n      <name>\xE8\xA9\xA6\xE6\x96\x99 " + QByteArray::number(i % 97) +
                   "</name>\r\n      <note a=\"&lt;" + QByteArray::number(i % 7) +
                   "\">x\r\n y</note>\r\n    </row>\r\n";
    const QByteArray whole = content + "  </data>\r\n</test>\r\n";
    const QByteArray cut = content.left(content.size() - 9);
    const QByteArray broken = content + "  <e>\xE3\x80 cut</e>\r\n  </data>\r\n</test>\r\n";
    for (const QByteArray& bytes : {whole, cut, broken}) {
        ClearErrorLists();
        TXmlData expected;
        const bool expectedOk = expected.Parse(JoinLinesCrLf(DecodeXmlBytes(bytes, XmlEncodingUtf8)), XmlEncodingUtf8);
        const QStringList expectedMessages = pelorum::test::messagesOf(XmlErrorList());
        ClearErrorLists();
        TXmlData document;
        QStringList shown;
        EXPECT_EQ(loadBytes(bytes, document, XmlEncodingUtf8, &shown), expectedOk);
        EXPECT_EQ(pelorum::test::messagesOf(XmlErrorList()), expectedMessages);
        EXPECT_EQ(shown.isEmpty(), expectedOk);
        EXPECT_EQ(dumpDocument(document), dumpDocument(expected));
    }
    ClearErrorLists();
}

// UTF-8 is parsed as its bytes; every read must give what decoding the
// whole first and parsing the text gives: tree, texts, messages, outcome
// and code, for well-formed and broken UTF-8, every kind of line end, and
// every cut of each fixture (truncated files end mid-tag, mid-character).
TEST(XmlLoad, Utf8ReadAsBytesReadsAsTheDecodedText)
{
    const QByteArray fixtures[] = {
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ボーリング情報 SYSTEM \"BED0300.DTD\">\n"
            "<ボーリング情報 DTD_version=\"3.00\">\n\t<標題情報>\n\t\t<調査名>令和2年度  業務\t 第15号</調査名>\n"
            "\t\t<色調_色調名>灰</色調_色調名>\n\t</標題情報>\n</ボーリング情報>\n")
            .toUtf8(),
        // Line ends of every kind inside texts, attributes and a declaration.
        QByteArray("<r a=\"x\ny\r\nz\rw\">t1\nt2\r\rt3 &amp; \xE9\xAB\x99\n</r>\r\n<!DOCTYPE d [\r\n x\n]>"),
        QByteArray("<?pi a='1'\n b=\"\xE9\xAB\x99\"?><a/><b />\n<c x='1'\n/><d\n>\xE3\x81\x82</d>"),
        // The last character before "?>" is dropped unit by unit.
        QByteArray("<?xml a\xF0\x9F\x98\x80?><?q \xE9\xAB\x99?><?e?><r/>"),
        // Comments, quotes holding ">", the closing tag of a name with a quote.
        QByteArray("<r><!-- \xE9\xAB\x99 > --><a t=\"1 > 0\">\xE9\xAB\x99</a><q\"x>1</q\"x></r>"),
        QByteArray("<r><!--\xE9\xAB\x99--><!---->x<!--a\"b-->y</r>"),
        // Mismatched, misplaced and unclosed tags with Japanese names.
        QByteArray("<\xE8\xA6\xAA><\xE5\xAD\x90></\xE8\xA6\xAA>"),
        QByteArray("</\xE8\xA6\xAA>"),
        QByteArray("</>"),
        QByteArray("<r>1 > 0</r>"),
        QByteArray("<r>\xE9\xAB\x99<a"),
        QByteArray("<r>  \xE9\xAB\x99  \t x  </r>trailing"),
        // A shift_jis claim over UTF-8 bytes, a mark, plain ASCII.
        QByteArray("<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n<r>\xE9\xAB\x99</r>\r\n"),
        QByteArray("\xEF\xBB\xBF<r>\n\xE9\xAB\x99\n</r>"),
        QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><r>a\nb</r>"),
        QByteArray("<r>a\nb</r>"),
        // U+FEFF inside the file is a character, not a mark.
        QByteArray("<r>\xE9\xAB\x99<\xEF\xBB\xBF\xEF\xBB\xBF" "a x='\xEF\xBB\xBF'>\xEF\xBB\xBFt</\xEF\xBB\xBF\xEF\xBB\xBF" "a></r>"),
        // Not well-formed: decoded with replacements.
        QByteArray("<r>\xE9\xAB</r>\n"),
        QByteArray("<r a=\"\xED\xA0\x80\">\xC0\xAF</r>"),
        QByteArray(""),
    };
    // Characters well-formed and not, at every offset against the blocks
    // the survey of the bytes reads.
    const QByteArray pieces[] = {
        QStringLiteral("調査基本情報_岩石土区分").toUtf8(),
        QByteArray("\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF\xE1\x80\x80"),
        QByteArray("\xE0\x80\x80"), // overlong
        QByteArray("\xED\xA0\x80"), // surrogate
        QByteArray("\xE3\x80"),     // cut short
        QByteArray("\xE3\x80\x41\xE3"),
        QByteArray("\xC2\x80\xDF\xBF\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"),
        QByteArray("\xF4\x90\x80\x80\xF0\x8F\xBF\xBF"),
        QByteArray("\x80\xC1\xBF\xF5\xFF"),
        QByteArray("\r\n\t<a>1</a>\r"),
        QByteArray("\n\n\r\r\n"),
    };
    for (int pad = 0; pad < 18; ++pad) {
        for (const QByteArray& first : pieces) {
            for (const QByteArray& second : pieces) {
                const QByteArray bytes = "<r>" + QByteArray(pad, 'x') + first + second + "</r>";
                SCOPED_TRACE(bytes.toHex().toStdString());
                pelorum::test::expectSameBothWays(bytes, XmlEncodingNone);
                pelorum::test::expectSameBothWays(bytes, XmlEncodingUtf8);
            }
        }
    }
    auto lineEndsAs = [](QByteArray bytes, const char* end) {
        return bytes.replace("\r\n", "\n").replace('\r', '\n').replace("\n", end);
    };
    for (const QByteArray& fixture : fixtures) {
        for (const QByteArray& variant : {fixture, lineEndsAs(fixture, "\r\n"), lineEndsAs(fixture, "\r")}) {
            for (qsizetype cut = 0; cut <= variant.size(); ++cut) {
                for (const int code : {XmlEncodingNone, XmlEncodingUtf8}) {
                    SCOPED_TRACE(variant.left(cut).toHex().toStdString() + " code " + std::to_string(code));
                    pelorum::test::expectSameBothWays(variant.left(cut), code);
                }
            }
        }
    }
}

// The byte parse sifts many bytes at once for the end of a name, for text
// that is only line ends and indentation, and compares closing tags a word
// at a time: names of every length made of bytes that pass the first sift
// and are then told apart, blank runs with a character at every place
// against the blocks, and closing names that differ in any one byte must
// read as the decoded text reads.
TEST(XmlLoad, Utf8ReadAsBytesFindsNamesBlanksAndClosingTagsAtEveryLength)
{
    const QByteArray nameBytes[] = {"a", "!", "#", "&", "%", "\x01", "\x1F", "-", "\xE5\xB2\xA9"};
    const QByteArray tagEnds[] = {">", " x='1'>", "\t/>", "\r\n>", "\n y=\"2\"/>", "/>"};
    for (const QByteArray& unit : nameBytes) {
        for (int length = 1; length <= 34; ++length) {
            const QByteArray name = unit.repeated(length);
            for (const QByteArray& end : tagEnds) {
                SCOPED_TRACE(QByteArray(name + end).toHex().toStdString());
                pelorum::test::expectSameBothWays("<r><" + name + end + "t</" + name + "></r>", XmlEncodingUtf8);
            }
        }
    }
    const QByteArray name = QStringLiteral("調査基本情報_ab").toUtf8();
    for (int length = 1; length <= name.size(); ++length) {
        for (int at = 0; at < length; ++at) {
            QByteArray other = name.left(length);
            other[at] = char(other[at] ^ 0x01);
            SCOPED_TRACE(other.toHex().toStdString());
            pelorum::test::expectSameBothWays("<r><" + name.left(length) + ">t</" + other + "></r>", XmlEncodingUtf8);
        }
    }
    const QByteArray blanks = " \t\r\n\x01\x1F  \t\t\t\t\r\n\t\t\t\t\t\r\n";
    for (int length = 0; length <= blanks.size(); ++length) {
        for (int at = -1; at < length; ++at) {
            QByteArray run = blanks.left(length);
            if (at >= 0)
                run[at] = at % 2 ? '!' : 'x';
            SCOPED_TRACE(run.toHex().toStdString());
            pelorum::test::expectSameBothWays("<r><a>" + run + "</a>" + run + "<b/>" + run + "</r>", XmlEncodingUtf8);
            pelorum::test::expectSameBothWays("<r>" + run + "<a/>" + run, XmlEncodingUtf8);
        }
    }
}

// The survey of UTF-8 content decides whether it is read as its bytes and
// the node budget of what it holds: read in wide blocks or one character at
// a time, it must tell what the decoding tells, for characters and line ends
// that straddle the blocks at every offset, and for bytes broken at random.
TEST(XmlLoad, Utf8SurveyTellsWhatTheDecodingTells)
{
    auto expectSurvey = [](const QByteArray& bytes) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes);
        const bool valid = !decoder.hasError();
        bool multiByte = false;
        for (const char c : bytes)
            multiByte = multiByte || static_cast<unsigned char>(c) >= 0x80;
        for (const bool wide : {true, false}) {
            const TUtf8Survey survey = SurveyUtf8(bytes, wide);
            ASSERT_EQ(survey.wellFormed, valid) << "wide " << wide;
            if (!valid)
                continue;
            EXPECT_EQ(survey.multiByte, multiByte) << "wide " << wide;
            EXPECT_EQ(survey.units, JoinLinesCrLf(decoded).size()) << "wide " << wide;
            const TUtf8Survey uncounted = SurveyUtf8(bytes, wide, false);
            EXPECT_TRUE(uncounted.wellFormed && uncounted.multiByte == multiByte && uncounted.units == -1);
        }
        EXPECT_EQ(IsMultiByteUtf8(bytes), valid && multiByte);
    };
    const QByteArray pieces[] = {
        QStringLiteral("岩石土区分").toUtf8(),
        QByteArray("\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF\xE1\x80\x80"),
        QByteArray("\xC2\x80\xDF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80"),
        QByteArray("\xE0\x80\x80"),     // overlong
        QByteArray("\xE0\x9F\xBF"),     // overlong
        QByteArray("\xC0\xAF\xC1\xBF"), // overlong
        QByteArray("\xF0\x8F\xBF\xBF"), // overlong
        QByteArray("\xED\xA0\x80"),     // surrogate
        QByteArray("\xED\xBF\xBF"),     // surrogate
        QByteArray("\xF4\x90\x80\x80"), // above U+10FFFF
        QByteArray("\xF5\x80\x80\x80"),
        QByteArray("\xF8\x88\x80\x80\x80"),
        QByteArray("\xE3\x80"), // cut short
        QByteArray("\xE3\x80\x41"),
        QByteArray("\xF0\x9F\x98"),
        QByteArray("\x80"),
        QByteArray("\xBF\xBF"),
        QByteArray("\xE3\x81\x82\x80"), // one continuation too many
        QByteArray("\xFE\xFF"),
        QByteArray("\r\n"),
        QByteArray("\r"),
        QByteArray("\n\r\r\n\n"),
        QByteArray(""),
    };
    const QByteArray fillers[] = {QByteArray("x"), QStringLiteral("岩").toUtf8(), QByteArray("\r")};
    for (const QByteArray& filler : fillers) {
        for (int pad = 0; pad < 36; ++pad) {
            for (const QByteArray& first : pieces) {
                for (const QByteArray& second : pieces)
                    expectSurvey(filler.repeated(pad) + first + second + filler.repeated(40 - pad));
            }
        }
    }
    // A delivered text broken at random, byte by byte.
    const QByteArray text = QStringLiteral("<標題情報>\r\n\t<調査名>令和2年度 第15号 道路改良</調査名>\n"
                                           "<色調_色調名>灰</色調_色調名>\r<x a='\U0001F600'>y</x></標題情報>\r\n")
                                .toUtf8();
    uint32_t state = 20261227;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes = text.repeated(1 + int(next() % 3)).left(int(next() % (3 * text.size())));
        const int flips = int(next() % 3);
        for (int k = 0; k < flips && !bytes.isEmpty(); ++k)
            bytes[int(next() % bytes.size())] = char(next());
        expectSurvey(bytes);
    }
}

// The node budget follows from the length of the decoded text, which is
// not the length of the bytes: at the edge, the bytes must be counted as
// the decoding counts them.
TEST(XmlLoad, Utf8ReadAsBytesKeepsTheNodeBudgetOfItsText)
{
    struct Repeat {
        QByteArray bytes; // of nodes nodes
        int nodes;
        int units; // of their text
    } repeats[] = {
        {QByteArray("<a/>"), 1, 4},
        {QByteArray("<\xE9\xAB\x99/>"), 1, 4},
        {QByteArray("<\xF0\x9F\x98\x80/>"), 1, 5},
        {QByteArray("\n<a/><b/>"), 2, 10},
    };
    for (const Repeat& r : repeats) {
        SCOPED_TRACE(r.bytes.toHex().toStdString());
        // Where the nodes made overtake the budget the text's length allows.
        const double perNode = double(r.units) / r.nodes;
        const int edge = int(double(limits::XmlNodeAllowance) / (1.0 - perNode / limits::XmlCharactersPerNode));
        bool loaded = false;
        bool refused = false;
        for (int count = edge / r.nodes - 4; count <= edge / r.nodes + 4; ++count) {
            const pelorum::test::TLoadPair pair =
                pelorum::test::loadBothWays("<r>" + r.bytes.repeated(count) + "</r>", XmlEncodingUtf8);
            pelorum::test::expectSameRead(pair.loaded, pair.decoded);
            (pair.decoded.outcome ? loaded : refused) = true;
        }
        EXPECT_TRUE(loaded && refused) << "the counts must straddle the edge";
    }
}
