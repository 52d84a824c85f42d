// Byte level: number texts, text encoders, literal strings, the byte buffer
// and compression.

#include "Pdfcheck.h"
#include "pdf/Pdfbuffer.h"
#include "pdf/Pdfglue.h"
#include "pdf/Pdfnumber.h"
#include "pdf/Pdfobjects.h"
#include "pdf/Pdfstringencoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace quarn;
using namespace quarn::pdf;

namespace {

// One row of the FormatNumber table; the name appears only in the failure message, so a failed row
// can be identified.
struct NumberCase {
    const char* name;
    double value;
    const char* text;
};

TEST(PdfFormatNumber, WritesFiveDecimalsTrimmed)
{
    // Covers rounding, trimming and values a PDF cannot hold. 13 * 72 / 2540 is 0.368503..., which
    // rounds to 0.36850 and loses its last zero. A value that rounds to nothing must also lose its
    // sign, and NaN or an infinity becomes 0. The huge value must be written out in full, because
    // PDF numbers have no exponent form.
    const NumberCase cases[] = {
        {"half", 1.5, "1.5"},
        {"whole", 2.0, "2"},
        {"hundred", 100, "100"},
        {"negative", -2.5, "-2.5"},
        {"rounded", 123.456789, "123.45679"},
        {"below half a unit", 0.000004, "0"},
        {"half a unit up", 0.000005, "0.00001"},
        {"tiny negative", -0.000001, "0"},
        {"negative zero", -0.0, "0"},
        {"line width", 13 * 72.0 / 2540, "0.3685"},
        {"colour", 128 / 255.0, "0.50196"},
        {"nan", std::numeric_limits<double>::quiet_NaN(), "0"},
        {"infinity", std::numeric_limits<double>::infinity(), "0"},
        {"minus infinity", -std::numeric_limits<double>::infinity(), "0"},
        {"huge", 1e40, "10000000000000000303786028427003666890752"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(FormatNumber(c.value), QByteArray(c.text)) << c.name;
}

TEST(PdfFormatNumber, RealsAndIntegers)
{
    // FormatReal keeps six decimals and trims nothing, as 1e20 shows; NaN is the exception and
    // comes out as a bare 0.
    EXPECT_EQ(FormatReal(595.2755905), "595.275591");
    EXPECT_EQ(FormatReal(1e20), "100000000000000000000.000000");
    EXPECT_EQ(FormatReal(std::nan("")), "0");
    EXPECT_EQ(FormatInt(-140), "-140");
    // The largest 32-bit unsigned value would print as -1 if it passed through a signed int.
    EXPECT_EQ(FormatUInt(4294967295u), "4294967295");
    // Ten digits with leading zeros, the fixed width of an offset in a cross-reference entry.
    EXPECT_EQ(FormatOffset(17), "0000000017");
}

struct HexCase {
    const char* name;
    int encoding;
    QString text;
    const char* hex;
};

TEST(PdfStringEncoder, EncodesHexByEncodingNumber)
{
    // Encoding 0 gives UTF-8, 2 gives UTF-16BE, and 5 and 6 give Shift-JIS. A supported encoding
    // turns empty text into the pair of brackets, while 1, 3 and 4 give no bytes at all, so a
    // caller can tell the two apart. A character the code page lacks becomes one 3F even when it
    // takes two UTF-16 units. Wave dash and fullwidth tilde are different code points that must
    // share 8160.
    const HexCase cases[] = {
        {"latin", 5, QStringLiteral("A"), "<41>"},
        {"hiragana", 5, QStringLiteral("あ"), "<82A0>"},
        {"kanji with 5C low byte", 5, QStringLiteral("山"), "<8E52>"},
        {"two kanji", 5, QStringLiteral("地盤"), "<926E94D5>"},
        {"outside the code page", 5, QStringLiteral("𠮷"), "<3F>"},
        {"missing kept apart", 5, QStringLiteral("地𠮷盤"), "<926E3F94D5>"},
        {"JIS wave dash", 5, QStringLiteral("〜"), "<8160>"},
        {"fullwidth tilde", 5, QStringLiteral("～"), "<8160>"},
        {"JIS minus", 5, QStringLiteral("−"), "<817C>"},
        {"JIS double bar", 5, QString(QChar(0x2016)), "<8161>"},
        {"JIS cent pound not", 5, QString(QChar(0xA2)) + QChar(0xA3) + QChar(0xAC), "<8191819281CA>"},
        {"option 6 too", 6, QStringLiteral("あ"), "<82A0>"},
        {"utf16 leaves the mark out", 2, QStringLiteral("A"), "<0041>"},
        {"utf8", 0, QStringLiteral("あ"), "<E38182>"},
        {"empty utf8", 0, QString(), "<>"},
        {"empty utf16", 2, QString(), "<>"},
        {"empty sjis", 5, QString(), "<>"},
        {"empty sjis 6", 6, QString(), "<>"},
        {"no converter 1", 1, QStringLiteral("A"), ""},
        {"no converter 3", 3, QStringLiteral("A"), ""},
        {"no converter 4", 4, QString(), ""},
        {"no converter 1 empty", 1, QString(), ""},
        {"no converter 3 empty", 3, QString(), ""},
    };
    for (const HexCase& c : cases) {
        TStringEncoder encoder(c.encoding, -1);
        EXPECT_EQ(encoder.EncodeHex(c.text), QByteArray(c.hex)) << c.name;
        // EncodeHex leaves no encoded bytes behind, so the length cannot be read after it.
        EXPECT_EQ(encoder.EncodedLength(), 0) << c.name << ": bytes emptied";
    }
}

TEST(PdfStringEncoder, Utf16DataKeepsTheByteOrderMark)
{
    TStringEncoder encoder(2, 2);
    ASSERT_TRUE(encoder.Encode(QStringLiteral("山")));
    // Data holds four bytes, but EncodedLength counts only the two after the byte order mark.
    EXPECT_EQ(encoder.Data(), QByteArray("\xFE\xFF\x5C\x71", 4));
    EXPECT_EQ(encoder.EncodedLength(), 2);
    // Empty text succeeds and clears the earlier bytes without leaving a lone mark, unlike
    // EncodeUtf16BE in the next test.
    ASSERT_TRUE(encoder.Encode(QString()));
    EXPECT_TRUE(encoder.Data().isEmpty());
}

TEST(PdfGlue, ConvertersReplaceTheOutput)
{
    QByteArray out = "previous contents";
    ASSERT_TRUE(EncodeUtf16BE(out, QStringLiteral("Ab")));
    // The length is given because the third byte is zero; without it the expected value would end
    // after FE FF.
    EXPECT_EQ(out, QByteArray("\xFE\xFF\x00\x41\x00\x62", 6));
    ASSERT_TRUE(EncodeUtf16BE(out, QString()));
    EXPECT_EQ(out, QByteArray("\xFE\xFF", 2));
    ASSERT_TRUE(EncodeShiftJis(out, QStringLiteral("あ")));
    EXPECT_EQ(out, QByteArray("\x82\xA0"));
    ASSERT_TRUE(EncodeUtf8(out, QStringLiteral("あ")));
    EXPECT_EQ(out, QByteArray("\xE3\x81\x82"));
    ASSERT_TRUE(EncodeShiftJis(out, QString()));
    EXPECT_TRUE(out.isEmpty());
    // A lone surrogate is one missing character.
    ASSERT_TRUE(EncodeShiftJis(out, QString(QChar(0xD800)) + QLatin1Char('A')));
    // The unpaired high surrogate must not swallow the A that follows it.
    EXPECT_EQ(out, "?A");
}

TEST(PdfGlue, StringHelperCountsCodeUnits)
{
    const QString text = QStringLiteral("a𠮷");
    auto view = CreateStringHelper(text);
    // One unit for the letter and two for the surrogate pair.
    EXPECT_EQ(view->Length(), 3);
    EXPECT_EQ(view->Text()[0], u'a');
    const QString empty;
    // Even empty text must give a readable terminating zero.
    EXPECT_EQ(CreateStringHelper(empty)->Text()[0], 0);
}

TEST(PdfGlue, ColourComponents)
{
    double r, g, b;
    // Red sits in the lowest byte and blue in the third: 255 is 0x0000FF, 16711680 is 0xFF0000,
    // and 32768 is 0x008000, which gives green 0x80, or 128 / 255.
    ColorToRgb(255, r, g, b);
    EXPECT_EQ(r, 1.0);
    EXPECT_EQ(g, 0.0);
    EXPECT_EQ(b, 0.0);
    ColorToRgb(16711680, r, g, b);
    EXPECT_EQ(b, 1.0);
    EXPECT_EQ(r + g, 0.0);
    ColorToRgb(32768, r, g, b);
    EXPECT_DOUBLE_EQ(g, 128 / 255.0);
}

TEST(PdfLiteralString, EscapesDelimitersAndCarriageReturn)
{
    // "山" in UTF-16BE: FE FF 5C 71; the 5C byte is escaped.
    EXPECT_EQ(build::LiteralText(QByteArray("\xFE\xFF\x5C\x71", 4)), QByteArray("(\xFE\xFF\x5C\x5C\x71)", 7));
    // "」" U+300D: a bare CR would be read back as LF, giving U+300A.
    EXPECT_EQ(build::LiteralText(QByteArray("\x30\x0D", 2)), QByteArray("(\x30\\r)", 5));
    EXPECT_EQ(build::LiteralText("a(b)c\\"), "(a\\(b\\)c\\\\)");
    build::PdfDictionary dictionary;
    ASSERT_TRUE(dictionary.AddText("Title", QStringLiteral("山")));
    // Sixteen bytes: eight up to the opening bracket, five for the escaped text, the closing
    // bracket and CR LF.
    EXPECT_TRUE(dictionary.Text().endsWith(QByteArray("/Title (\xFE\xFF\x5C\x5C\x71)\r\n", 16)));
    // Empty text is reported as not added.
    EXPECT_FALSE(dictionary.AddText("Author", QString()));
}

TEST(PdfBuffer, GrowsByTheRule)
{
    TBuffer buffer(1024);
    const QByteArray bytes(1100, 'x');
    EXPECT_EQ(buffer.Write(bytes), 1100u);
    // The new capacity is the 1100 bytes needed plus the old 1024.
    EXPECT_EQ(buffer.Capacity(), 2124u);
    EXPECT_EQ(buffer.Size(), 1100u);
    EXPECT_EQ(buffer.Position(), 1100u);

    TBuffer big(33554432);
    // Fills the buffer to its capacity, so that the next single byte forces it to grow.
    big.SetSize(33554432);
    EXPECT_EQ(big.Write("z", 1), 1u);
    // Here only half the old capacity is added: 33554433 bytes needed plus 16777216.
    EXPECT_EQ(big.Capacity(), 50331649u);
}

TEST(PdfBuffer, WritesSeeksAndRefuses)
{
    TBuffer buffer(16);
    EXPECT_EQ(buffer.Write("", 0), 0u);
    EXPECT_EQ(buffer.WriteLine("abc"), 5u);
    EXPECT_EQ(buffer.Bytes(), "abc\r\n");
    buffer.Clear();
    buffer.Write("abcdef");
    buffer.Seek(2);
    // ToString ends at the position, whereas Bytes runs to the size.
    EXPECT_EQ(buffer.ToString(), "ab");
    buffer.Write("XY");
    // Writing inside the data overwrites it; the size changes only when a write passes the end.
    EXPECT_EQ(buffer.Bytes(), "abXYef");
    EXPECT_EQ(buffer.Size(), 6u);
    EXPECT_EQ(buffer.Position(), 4u);
    // A seek beyond the end stops at the size, which also sets up the sum below.
    EXPECT_EQ(buffer.Seek(10), 6u);

    // Position + count reaching 2^32 - 1 is refused before any byte is read.
    const std::uint32_t capacity = buffer.Capacity();
    // 6 + 4294967289 is exactly 4294967295. The source holds a single character, so copying first
    // would read far outside it.
    EXPECT_EQ(buffer.Write("q", 0xFFFFFFFFu - 6), 0u);
    EXPECT_EQ(buffer.Size(), 6u);
    EXPECT_EQ(buffer.Capacity(), capacity);

    TBuffer zero(8);
    zero.Write(QByteArray("abc\0def", 7));
    // ToString also stops at the first zero byte, although seven bytes were written.
    EXPECT_EQ(zero.ToString(), "abc");
}

TEST(PdfBuffer, MoveAndAppendTakeEveryByteUpToTheSize)
{
    TBuffer source(8), target(8);
    // Moving from an empty buffer reports false.
    EXPECT_FALSE(source.MoveTo(target));
    source.Write("abcdef");
    // A position in the middle must not shorten what Append and MoveTo take.
    source.Seek(1);
    target.Append(source);
    EXPECT_EQ(target.Bytes(), "abcdef");
    EXPECT_TRUE(source.MoveTo(target));
    EXPECT_EQ(target.Bytes(), "abcdefabcdef");
    // MoveTo leaves the source empty but usable, while Append left its contents in place.
    EXPECT_EQ(source.Size(), 0u);
    EXPECT_EQ(source.Position(), 0u);
    source.Write("g");
    EXPECT_EQ(source.Bytes(), "g");
}

TEST(PdfCompress, RoundTripsThroughInflate)
{
    std::vector<QByteArray> inputs = {QByteArray(), QByteArray("0.3685 w\r\nS\r\n"), QByteArray(100000, 'a')};
    QByteArray noise;
    // 7919 is odd, so every run of 256 steps yields each byte value once.
    for (int i = 0; i < 5000; ++i)
        noise.append(char((i * 7919) & 0xFF));
    inputs.push_back(noise);
    for (const QByteArray& input : inputs) {
        TBuffer buffer(1024);
        buffer.Write(input.constData(), std::uint32_t(input.size()));
        // Compression must cover all bytes up to the size, even with the position at 0.
        buffer.Seek(0);
        ASSERT_TRUE(CompressBuffer(buffer));
        // The position ends behind the compressed data, so a later write would append to it.
        EXPECT_EQ(buffer.Position(), buffer.Size());
        const QByteArray compressed = buffer.Bytes();
        // Two header bytes and a four-byte checksum are the least a zlib stream can have.
        ASSERT_GE(compressed.size(), 6);
        EXPECT_EQ(quint8(compressed.at(0)), 0x78) << "zlib header";
        const QByteArray back = pelorum::test::inflateZlib(compressed);
        // inflateZlib also returns empty bytes on failure, so for the empty input the size and
        // header checks above carry the proof.
        EXPECT_EQ(back, input);
        if (input.isEmpty()) {
            EXPECT_FALSE(compressed.isEmpty());
        }
    }
}

} // namespace
