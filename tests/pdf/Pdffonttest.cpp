// Standard and Japanese CID font sets: dictionaries, flags, names, CMaps,
// widths arrays and measurement.

#include "pdf/Pdfbuffer.h"
#include "pdf/Pdfcidfont.h"
#include "pdf/Pdfcidmetrics.h"
#include "pdf/Pdfobjects.h"
#include "pdf/Pdfstandardfont.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quarn;
using namespace quarn::pdf;
using namespace quarn::pdf::build;

namespace {

// The font objects one set writes: the Type0 (or Type1) object, then its own.
QByteArray fontObjects(const std::shared_ptr<TBasicFontSet>& set)
{
    // A new document has already given numbers 1 and 2 to its catalog and page tree, so the font
    // written here starts at object 3. The literal object numbers in the tests below rely on this
    // fresh document.
    PdfDocument document;
    auto font = document.Fonts().GetFont(set);
    EXPECT_TRUE(font);
    EXPECT_TRUE(font->Prepare(2));
    TBuffer output(1024);
    std::vector<PdfXrefEntry> entries;
    std::uint32_t offset = 0;
    EXPECT_TRUE(font->Write(output, entries, offset));
    return output.Bytes();
}

struct FaceCase {
    int id;
    int vertical;
    bool bold, italic;
    int flags;
    const char* baseFont;
    const char* cmap;
};

TEST(PdfCidFont, FacesFlagsNamesAndCMaps)
{
    // The flags add up from the PDF descriptor bits: fixed pitch 1, serif 2, symbolic 4, italic 64
    // and force bold 262144. MS-Mincho is 1 + 2 + 4 = 7, its italic 7 + 64 = 71, and the bold
    // italic MS-PMincho 2 + 4 + 64 + 262144 = 262214.
    const FaceCase cases[] = {
        {21, 0, false, false, 7, "MS-Mincho", "90ms-RKSJ-H"},
        {22, 1, false, false, 5, "MS-Gothic", "90ms-RKSJ-V"},
        {23, 0, false, false, 6, "MS-PMincho", "90msp-RKSJ-H"},
        {24, 1, false, false, 4, "MS-PGothic", "90msp-RKSJ-V"},
        {22, 0, true, false, 262149, "MS-Gothic,Bold", "90ms-RKSJ-H"},
        {21, 0, false, true, 71, "MS-Mincho,Italic", "90ms-RKSJ-H"},
        {23, 0, true, true, 262214, "MS-PMincho,BoldItalic", "90msp-RKSJ-H"},
        {21, 2, false, false, 7, "MS-Mincho", "90ms-RKSJ-H"}, // only 1 is vertical
    };
    for (const FaceCase& c : cases) {
        auto set = std::make_shared<TCidFontSet>(c.id, c.vertical, c.bold, c.italic, 5);
        EXPECT_EQ(set->Flags(), c.flags) << c.baseFont;
        EXPECT_EQ(set->BaseFontName(), c.baseFont);
        EXPECT_EQ(set->CMapName(), c.cmap) << c.baseFont;
        const QByteArray objects = fontObjects(set);
        // The line end belongs to the search text: without it the plain name MS-Gothic would also
        // be found in MS-Gothic,Bold.
        EXPECT_TRUE(objects.contains(QByteArray(QByteArray("/BaseFont /") + c.baseFont + "\r\n")));
        EXPECT_TRUE(objects.contains(QByteArray(QByteArray("/FontName /") + c.baseFont + "\r\n")));
        EXPECT_TRUE(objects.contains(QByteArray("/Flags " + QByteArray::number(c.flags) + "\r\n")));
        EXPECT_TRUE(objects.contains("/ItalicAngle 0\r\n"));
        // Comparing two booleans checks absence as well: a horizontal set, and the case with
        // vertical 2, must not write /WMode 1.
        EXPECT_EQ(objects.contains("/WMode 1"), c.vertical == 1) << c.baseFont;
    }
    // The last argument picks the encoding: 2 gives UTF-16, while 9, -3 and 0 give UTF-8. The
    // value 5 gave the Shift-JIS CMaps above.
    EXPECT_EQ(TCidFontSet(21, 0, false, false, 2).CMapName(), "UniJIS-UTF16-H");
    EXPECT_EQ(TCidFontSet(21, 0, false, false, 9).CMapName(), "UniJIS-UTF8-H");
    EXPECT_EQ(TCidFontSet(21, 1, false, false, -3).CMapName(), "UniJIS-UTF8-V");
    EXPECT_EQ(TCidFontSet(21, 0, false, false, 0).CMapName(), "UniJIS-UTF8-H");
}

TEST(PdfCidFont, WritesType0DescendantThenDescriptor)
{
    const QByteArray objects = fontObjects(std::make_shared<TCidFontSet>(22, 1, false, false, 5));
    // Font 3, descendant 4, descriptor 5: the descendant is numbered first.
    EXPECT_TRUE(objects.startsWith("3 0 obj\r\n<<\r\n/Type /Font\r\n/BaseFont /MS-Gothic\r\n/Subtype /Type0\r\n"
                                   "/Encoding /90ms-RKSJ-V\r\n/DescendantFonts [4 0 R]\r\n>>\r\nendobj\r\n"));
    const qsizetype descendant = objects.indexOf("4 0 obj\r\n");
    const qsizetype descriptor = objects.indexOf("5 0 obj\r\n");
    // indexOf gives -1 for a missing object, so these assertions must stop the test before mid()
    // cuts at a bad position.
    ASSERT_GT(descendant, 0);
    ASSERT_GT(descriptor, descendant);
    const QByteArray d = objects.mid(descendant, descriptor - descendant);
    EXPECT_TRUE(d.contains("/Type /Font\r\n/Subtype /CIDFontType0\r\n/BaseFont /MS-Gothic\r\n/CIDSystemInfo <<\r\n"
                           "  /Registry (Adobe)\r\n  /Ordering (Japan1)\r\n  /Supplement 2\r\n  >>\r\n"
                           "/FontDescriptor 5 0 R\r\n/WMode 1\r\n/DW 1000\r\n/W [1 95 500"));
    // By default a glyph moves down a full em (-1000); CIDs 8720 to 8820 move down half an em
    // (-500).
    EXPECT_TRUE(d.contains(" ]\r\n/DW2 [880 -1000]\r\n/W2 [8720 8820 -500 500 1000]\r\n>>\r\n"));
    EXPECT_TRUE(objects.mid(descriptor)
                    .startsWith("5 0 obj\r\n<<\r\n/Type /FontDescriptor\r\n/Ascent 859\r\n/CapHeight 769\r\n/Descent "
                                "-140\r\n/Flags 5\r\n"
                                "/FontBBox [0 -136 1000 859]\r\n/FontName /MS-Gothic\r\n/ItalicAngle 0\r\n/StemV 78\r\n"
                                "/MissingWidth 500\r\n>>\r\nendobj\r\n"));
    const QByteArray horizontal = fontObjects(std::make_shared<TCidFontSet>(21, 0, false, false, 5));
    EXPECT_FALSE(horizontal.contains("DW2"));
    EXPECT_FALSE(horizontal.contains("W2"));
}

TEST(PdfCidFont, WidthsArraysBeginAndEndAsSpecifiedAndHoldTheSingleByteCids)
{
    // A widths array mixes two forms: "1 95 500" gives CIDs 1 to 95 one width, and "7 [597 208]"
    // lists widths from CID 7 on, so 597 for 7 and 208 for 8.
    const QByteArray fixed = kFixedWidths;
    EXPECT_TRUE(fixed.startsWith("[1 95 500 97 [500] 107 [500] 117 [500] 123 [500] 157 158 500"));
    EXPECT_TRUE(fixed.endsWith("21054 21065 500 21068 21070 500 ]"));
    const QByteArray proportional = kProportionalWidths;
    EXPECT_TRUE(proportional.startsWith("[1 [507 223 1000 223] 7 [597 208] 11 12 507 13 [208 507 208]"));
    EXPECT_TRUE(proportional.endsWith("21056 [253 462 328 238 507 343 507 641 477 552] ]"));
    // 90ms-RKSJ-H: bytes 20-7D give CIDs 231-324, 7E gives 631, A0-DF 326-389.
    for (const QByteArray& widths : {fixed, proportional}) {
        // The spaces at both ends keep 231 from matching inside a longer number. 20-7D is 94
        // bytes, hence 231 + 93 = 324; A0-DF is 64 bytes, hence 326 + 63 = 389.
        EXPECT_TRUE(widths.contains(" 231 324 500 326 389 500 631 [500] "));
    }
}

TEST(PdfCidFont, MeasuresFromTheTables)
{
    // Results are in hundredths of a millimetre, with a point taken as 35.278 rather than the
    // exact 2540/72. A 10 point em is thus 352.78, and the tolerance of 1e-9 would catch a change
    // of that factor.
    const TCidFontSet mincho(21, 0, false, false, 5);
    EXPECT_NEAR(mincho.CharWidth(10, 100, u'A'), 176.39, 1e-9);
    EXPECT_NEAR(mincho.CharWidth(10, 100, u'\u5CA1'), 352.78, 1e-9);
    EXPECT_NEAR(mincho.CharHeight(10, 100, u'A'), 352.78, 1e-9);
    EXPECT_NEAR(mincho.CharWidth(10, 50, u'\u5CA1'), 176.39, 1e-9);
    EXPECT_NEAR(mincho.CharHeight(10, 50, u'\u5CA1'), 352.78, 1e-9);
    // Offset and descent are both 0.14 of the em: 12 * 35.278 * 0.14 = 59.26704.
    EXPECT_NEAR(mincho.BaselineOffset(12), 59.26704, 1e-9);
    EXPECT_NEAR(mincho.Descent(10), 49.3892, 1e-9);

    const TCidFontSet gothicVertical(22, 1, false, false, 5);
    // In vertical setting the ratio acts along the column: the width stays a full em, and the
    // height halves to 176.39.
    EXPECT_NEAR(gothicVertical.CharWidth(10, 50, u'x'), 352.78, 1e-9);
    EXPECT_NEAR(gothicVertical.CharHeight(10, 50, u'\u5CA1'), 176.39, 1e-9);
    EXPECT_EQ(gothicVertical.BaselineOffset(12), 0.0);

    const TCidFontSet pgothic(24, 0, false, false, 5);
    EXPECT_NEAR(pgothic.TextWidth(10, 100, QStringLiteral("AB")), 448.0306, 1e-9);

    std::vector<TTextRun> runs;
    const TCidFontSet minchoVertical(21, 1, false, false, 5);
    // A vertical set splits the text where upright (v) and rotated (h) characters meet. The digit
    // counts with its horizontal advance of half an em, and the result is the sum 352.78 + 176.39
    // + 352.78.
    const double total = minchoVertical.SplitRuns(10, 100, QStringLiteral("第1章"), runs);
    ASSERT_EQ(runs.size(), 3u);
    const char kinds[] = {'v', 'h', 'v'};
    const double advances[] = {352.78, 176.39, 352.78};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(runs[i].kind, kinds[i]);
        EXPECT_NEAR(runs[i].advance, advances[i], 1e-9);
        EXPECT_EQ(runs[i].first, i);
        EXPECT_EQ(runs[i].count, 1);
    }
    EXPECT_NEAR(total, 881.95, 1e-9);

    // The vector still holds three runs from the call above, so a size of 1 shows that SplitRuns
    // replaces its contents. Empty text also leaves one run, with kind ' ' and count 0.
    mincho.SplitRuns(10, 100, QStringLiteral("AB"), runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].kind, 'h');
    EXPECT_EQ(runs[0].count, 2);
    EXPECT_EQ(mincho.SplitRuns(10, 100, QString(), runs), 0.0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].kind, ' ');
    EXPECT_EQ(runs[0].count, 0);
}

TEST(PdfCidFont, TellingTableRowsAndClasses)
{
    const TCidFontSet fixed(21, 0, false, false, 5);
    const TCidFontSet proportional(23, 0, false, false, 5);
    // Advances count in 200ths of an em: the 100 of the letter A is the half em measured above. A
    // horizontal value of -1 is not checked either.
    struct Row {
        const TCidFontSet* set;
        char16_t c;
        int horizontal;
        int vertical; // -1: not pinned
    };
    const Row rows[] = {
        {&fixed, 0x0041, 100, 200},        {&fixed, 0x00A6, 100, -1},         {&fixed, 0x00A1, 100, 144},
        {&fixed, 0x0391, 200, -1},         {&fixed, 0x0451, 200, -1},         {&fixed, 0x3000, 200, -1},
        {&fixed, 0x3099, 100, -1},         {&fixed, 0x5CA1, 200, -1},         {&fixed, 0xA7B5, 100, -1},
        {&fixed, 0xFF01, 200, -1},         {&fixed, 0xFF61, 100, -1},         {&fixed, 0x0240, 55, -1},
        {&fixed, 0x2329, 45, -1},          {&fixed, 0x2FFF, 185, -1},         {&fixed, 0x2002, -1, 200},
        {&fixed, 0x2013, -1, 200},         {&fixed, 0x25A8, -1, 200},         {&fixed, 0xFFF0, -1, 200},
        {&proportional, 0x0020, 61, -1},   {&proportional, 0x0021, 44, -1},   {&proportional, 0x0035, 100, -1},
        {&proportional, 0x0049, 49, -1},   {&proportional, 0x004D, 148, -1},  {&proportional, 0x0057, 148, -1},
        {&proportional, 0x0061, 95, -1},   {&proportional, 0x0069, 42, -1},   {&proportional, 0x006D, 147, -1},
        {&proportional, 0x4E9C, 200, -1},  {&proportional, 0x3042, 188, -1},  {&proportional, 0x30A2, 180, 184},
        {&proportional, 0x30FC, 192, 200}, {&proportional, 0xFF21, 143, 161}, {&proportional, 0xFF61, 88, -1},
        {&proportional, 0x2014, -1, 200},
    };
    for (const Row& row : rows) {
        if (row.horizontal >= 0) {
            EXPECT_EQ(row.set->HorizontalAdvance(row.c), row.horizontal) << std::hex << int(row.c);
        }
        if (row.vertical >= 0) {
            EXPECT_EQ(row.set->VerticalAdvance(row.c), row.vertical) << std::hex << int(row.c);
        }
    }
    // U+FF5E is rotated in the fixed faces and upright in the proportional ones.
    std::vector<TTextRun> runs;
    TCidFontSet(21, 1, false, false, 5).SplitRuns(10, 100, QStringLiteral("～"), runs);
    EXPECT_EQ(runs.at(0).kind, 'h');
    TCidFontSet(23, 1, false, false, 5).SplitRuns(10, 100, QStringLiteral("～"), runs);
    EXPECT_EQ(runs.at(0).kind, 'v');
}

TEST(PdfStandardFont, MeasuresByFractionsOfTheEm)
{
    const TBaseFontSet horizontal(5, 0, false, false, 5);
    const TBaseFontSet vertical(5, 1, false, false, 5);
    EXPECT_NEAR(horizontal.CharWidth(10, 100, u'W'), 176.39, 1e-9);
    EXPECT_NEAR(horizontal.CharHeight(10, 100, u'W'), 352.78, 1e-9);
    EXPECT_NEAR(horizontal.CharWidth(10, 50, u'W'), 88.195, 1e-9);
    EXPECT_NEAR(horizontal.TextWidth(12, 100, QStringLiteral("abc")), 635.004, 1e-9);
    // TextWidth of the vertical set counts a full em per character, 3 * 423.336 = 1270.008.
    // SplitRuns puts the same letters in one rotated run and measures half an em each, hence
    // 635.004.
    EXPECT_NEAR(vertical.TextWidth(12, 100, QStringLiteral("abc")), 1270.008, 1e-9);
    std::vector<TTextRun> runs;
    EXPECT_NEAR(vertical.SplitRuns(12, 100, QStringLiteral("abc"), runs), 635.004, 1e-9);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].kind, 'h');
    EXPECT_EQ(runs[0].count, 3);
    EXPECT_NEAR(horizontal.BaselineOffset(10), 49.3892, 1e-9);
    EXPECT_EQ(vertical.BaselineOffset(10), 0.0);
    EXPECT_NEAR(vertical.Descent(10), 49.3892, 1e-9);
}

TEST(PdfStandardFont, WritesAType1Dictionary)
{
    struct Case {
        int id;
        const char* name;
        bool winAnsi;
    };
    // Symbol and ZapfDingbats have encodings of their own, so their dictionaries must carry no
    // /Encoding.
    const Case cases[] = {{1, "Courier", true},           {5, "Helvetica", true}, {9, "Times-Roman", true},
                          {12, "Times-BoldItalic", true}, {13, "Symbol", false},  {14, "ZapfDingbats", false}};
    for (const Case& c : cases) {
        const QByteArray objects = fontObjects(std::make_shared<TBaseFontSet>(c.id, 0, false, false, 5));
        QByteArray expected =
            QByteArray("3 0 obj\r\n<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/BaseFont /") + c.name + "\r\n";
        if (c.winAnsi)
            expected += "/Encoding /WinAnsiEncoding\r\n";
        expected += ">>\r\nendobj\r\n";
        // Comparing the whole output also rules out extra keys and objects: these fonts write
        // neither widths nor a descriptor.
        EXPECT_EQ(objects, expected);
    }
}

TEST(PdfFontList, SameSetGivesTheSameFont)
{
    PdfDocument document;
    auto set = std::make_shared<TCidFontSet>(21, 0, false, false, 5);
    // The list goes by the identity of the set and not by its values: an equal set in another
    // object gets its own font and resource name.
    auto first = document.Fonts().GetFont(set);
    auto second = document.Fonts().GetFont(set);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->ResourceName(), "F1");
    auto other = document.Fonts().GetFont(std::make_shared<TCidFontSet>(21, 0, false, false, 5));
    EXPECT_EQ(other->ResourceName(), "F2");
    // GetFont takes one number per font. The second font follows the first directly, so the
    // descendant and descriptor of the first have no numbers yet.
    EXPECT_EQ(other->Number(), first->Number() + 1);
}

} // namespace
