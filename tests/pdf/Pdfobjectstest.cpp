// The object layer and the file writer: pieces, numbering, page bodies, the
// cross-reference table.

#include "pdf/Pdfobjects.h"
#include "pdf/Pdfbuffer.h"

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::pdf::build;

namespace {

TEST(PdfArray, BuildsAndClosesOnce)
{
    QByteArray array = BeginArray();
    CloseArray(array);
    EXPECT_EQ(array, "[]");
    array = BeginArray();
    AppendInt(array, 0);
    AppendReal(array, 1.5);
    AppendName(array, "PDF");
    CloseArray(array);
    // A second close must leave the text alone. Entries are parted by single spaces, and a real
    // gets six decimals.
    CloseArray(array);
    EXPECT_EQ(array, "[0 1.500000 /PDF]");
}

TEST(PdfDictionaryPiece, ReopenAndNesting)
{
    PdfDictionary dictionary;
    dictionary.Reopen(); // still open: nothing changes
    ASSERT_TRUE(dictionary.AddName("Type", "Page"));
    ASSERT_TRUE(dictionary.Close());
    // Close ends the text with the >> line; Reopen takes it off again so that the next key lands
    // inside the dictionary.
    dictionary.Reopen();
    ASSERT_TRUE(dictionary.AddInt("Rotate", 180));
    ASSERT_TRUE(dictionary.Close());
    EXPECT_EQ(dictionary.Text(), "<<\r\n/Type /Page\r\n/Rotate 180\r\n>>\r\n");

    PdfDictionary page;
    auto resources = page.NewSubDictionary();
    auto fonts = resources->NewSubDictionary();
    ASSERT_TRUE(resources->AddArray("ProcSet", "[/PDF /Text /ImageB /ImageC /ImageI]"));
    // Inner dictionaries are closed before they are added, from the innermost out. Keys stand in
    // the order of the Add calls, so ProcSet comes before Font although the font dictionary was
    // created first.
    ASSERT_TRUE(fonts->Close());
    ASSERT_TRUE(resources->AddDictionary("Font", *fonts));
    ASSERT_TRUE(resources->Close());
    ASSERT_TRUE(page.AddDictionary("Resources", *resources));
    ASSERT_TRUE(page.Close());
    EXPECT_EQ(page.Text(), "<<\r\n/Resources <<\r\n  /ProcSet [/PDF /Text /ImageB /ImageC /ImageI]\r\n"
                           "  /Font <<\r\n    >>\r\n  >>\r\n>>\r\n");
    EXPECT_FALSE(page.AddRef("Missing", static_cast<const PdfObject*>(nullptr)));
}

TEST(PdfStreamPiece, LengthAndEndstream)
{
    PdfObject empty;
    auto stream = empty.NewStream();
    ASSERT_TRUE(stream);
    // Mode 0 writes no /Filter. The length goes into the dictionary that NewStream put in front of
    // the stream as piece 0.
    ASSERT_TRUE(stream->SetCompression(0));
    ASSERT_TRUE(empty.CloseAll());
    EXPECT_EQ(empty.Pieces().at(0)->Text(), "<<\r\n/Length 0\r\n>>\r\n");
    EXPECT_EQ(stream->Text(), "stream\r\nendstream\r\n");

    PdfObject compressed;
    auto deflated = compressed.NewStream();
    ASSERT_TRUE(deflated->WriteLine("0 0 m"));
    ASSERT_TRUE(deflated->SetCompression(2));
    ASSERT_TRUE(deflated->Close());
    // Read after Close, when /Length can count the compressed bytes instead of the text that was
    // written.
    const QByteArray dictionary = compressed.Pieces().at(0)->Text();
    const std::uint32_t length = deflated->Data().Size();
    EXPECT_EQ(dictionary, "<<\r\n/Filter /FlateDecode\r\n/Length " + QByteArray::number(length) + "\r\n>>\r\n");
    const QByteArray text = deflated->Text();
    EXPECT_EQ(text.size(), qsizetype(8 + length + 11));
    EXPECT_TRUE(text.endsWith(QByteArray(deflated->Data().Bytes() + "endstream\r\n")))
        << "no line end before endstream";

    PdfObject refused;
    EXPECT_THROW(refused.NewStream()->SetCompression(1), EPdfCompressionMode);
}

TEST(PdfObjectPieces, NewStreamReusesOnlyALoneDictionary)
{
    PdfObject object;
    auto dictionary = object.NewDictionary();
    // The lone dictionary becomes that of the stream, so there are two pieces and not three. Once
    // a stream exists, a further call gives null.
    auto stream = object.NewStream();
    ASSERT_TRUE(stream);
    EXPECT_EQ(object.Pieces().size(), 2u);
    EXPECT_EQ(object.Pieces().at(0), dictionary);
    EXPECT_FALSE(object.NewStream());
}

TEST(PdfDocumentNumbers, AssignOnceAndRunOut)
{
    PdfDocument document;
    EXPECT_EQ(document.Root()->Number(), 1u);
    EXPECT_EQ(document.Root()->Pages()->Number(), 2u);
    PdfObject object;
    ASSERT_TRUE(document.AssignNumber(&object));
    EXPECT_EQ(object.Number(), 3u);
    // An object that has a number is refused, and the refusal uses up none: the next object still
    // gets 4.
    EXPECT_FALSE(document.AssignNumber(&object));
    PdfObject next;
    ASSERT_TRUE(document.AssignNumber(&next));
    EXPECT_EQ(next.Number(), 4u);
    EXPECT_FALSE(document.AssignNumber(nullptr));
    // The highest 32-bit value is not handed out. The object keeps 0, which marks it as
    // unnumbered.
    document.SetNextNumberForTest(0xFFFFFFFFu);
    PdfObject last;
    EXPECT_FALSE(document.AssignNumber(&last));
    EXPECT_EQ(last.Number(), 0u);
}

TEST(PdfPageObject, MediaBoxAndRotation)
{
    PdfDocument document;
    auto page = document.Root()->Pages()->NewPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->SetMediaBox(595.2755905, 841.889764, 45));
    EXPECT_TRUE(page->SetMediaBox(100, 200, 180));
    // Both calls leave their box in the text, but only the accepted angle adds /Rotate. The
    // dictionary is still open here, so no >> follows.
    EXPECT_EQ(page->Dictionary()->Text(), "<<\r\n/Type /Page\r\n/Parent 2 0 R\r\n"
                                          "/MediaBox [0 0 595.275591 841.889764]\r\n"
                                          "/MediaBox [0 0 100.000000 200.000000]\r\n/Rotate 180\r\n");
}

QByteArray writeDocument(PdfDocument& document)
{
    TBuffer output(1024);
    EXPECT_TRUE(document.Write(output, 17, 2));
    return output.Bytes();
}

TEST(PdfFileWriter, OnePageOneContentNoFont)
{
    PdfDocument document;
    auto page = document.Root()->Pages()->NewPage();
    page->SetMediaBox(100, 100, 0);
    auto content = page->NewGraphicContent();
    auto stream = content->NewStream();
    stream->WriteLine("0 0 m");
    stream->SetCompression(0);
    stream->Close();
    const QByteArray file = writeDocument(document);
    EXPECT_TRUE(file.contains("\r\n/Contents 4 0 R\r\n"));
    EXPECT_TRUE(file.contains("  /Font <<\r\n    >>\r\n"));
    // Catalog, page tree, page, content and info take numbers 1 to 5. The free entry 0 counts too,
    // which makes the size 6.
    EXPECT_TRUE(file.contains("\r\nxref\r\n0 6\r\n0000000000 65535 f\r\n0000000017 00000 n\r\n"));
    EXPECT_TRUE(file.contains("trailer\r\n<<\r\n/Root 1 0 R\r\n/Info 5 0 R\r\n/Size 6\r\n>>\r\nstartxref\r\n"));
    EXPECT_TRUE(file.endsWith("%%EOF\r\n"));
}

TEST(PdfFileWriter, TwoContentsAreAnArray)
{
    PdfDocument document;
    auto page = document.Root()->Pages()->NewPage();
    page->SetMediaBox(100, 100, 0);
    for (int i = 0; i < 2; ++i) {
        auto stream = page->NewGraphicContent()->NewStream();
        stream->WriteLine("S");
        stream->SetCompression(0);
    }
    // A single content is written as a plain reference; from two on the references need brackets.
    EXPECT_TRUE(writeDocument(document).contains("\r\n/Contents [4 0 R 5 0 R]\r\n"));
}

TEST(PdfFileWriter, CrossReferenceOffsetsHitTheirObjects)
{
    PdfDocument document;
    for (int p = 0; p < 3; ++p) {
        auto page = document.Root()->Pages()->NewPage();
        page->SetMediaBox(100, 100, 0);
        auto stream = page->NewGraphicContent()->NewStream();
        stream->WriteLine("1 0 0 rg");
        stream->SetCompression(2);
    }
    document.SetInfo(QStringLiteral("題"), QString(), QString(), QStringLiteral("k"));
    const QByteArray file = writeDocument(document);
    // The leading line end keeps the search from hitting startxref, and + 2 steps over it to the
    // table itself. The 11 below is the length of the startxref line.
    const qsizetype xref = file.lastIndexOf("\r\nxref\r\n") + 2;
    const qsizetype startxref = file.lastIndexOf("startxref\r\n");
    EXPECT_EQ(file.mid(startxref + 11).split('\r').at(0).toLongLong(), xref);
    const QList<QByteArray> lines = file.mid(xref).split('\n');
    const int count = lines.at(1).trimmed().split(' ').at(1).toInt();
    ASSERT_EQ(count, 10); // the free entry, catalog, tree, 3 x (page, content), info
    for (int n = 1; n < count; ++n) {
        // After the split, item 0 is the xref line, item 1 the count and item 2 the free entry, so
        // object n stands at 2 + n. The split also removes the LF, which leaves 19 characters.
        const qsizetype offset = lines.at(2 + n).left(10).toLongLong();
        EXPECT_TRUE(file.mid(offset).startsWith(QByteArray(QByteArray::number(n) + " 0 obj\r\n"))) << n;
        EXPECT_EQ(lines.at(2 + n).size(), 19) << "20 bytes with CR LF";
    }
    // The title is UTF-16BE behind a byte order mark: U+984C becomes 98 4C. Empty values write no
    // key at all.
    EXPECT_TRUE(file.contains("/Title (\xFE\xFF\x98\x4C)\r\n"));
    EXPECT_TRUE(file.contains("/Keywords ("));
    EXPECT_FALSE(file.contains("/Author"));
}

TEST(PdfFileWriter, OffsetOverflowFailsTheWrite)
{
    TBuffer output(64);
    // 0xFFFFFFF0 + 32 does not fit in 32 bits. A refused write must change neither the offset nor
    // the buffer, or later offsets would point to the wrong bytes.
    std::uint32_t offset = 0xFFFFFFF0u;
    EXPECT_FALSE(WriteCounted(output, offset, QByteArray(32, 'x')));
    EXPECT_EQ(offset, 0xFFFFFFF0u);
    EXPECT_EQ(output.Size(), 0u);
    offset = 0xFFFFFFFAu;
    PdfDictionary dictionary; // "<<" and ">>" lines: 8 bytes
    EXPECT_FALSE(dictionary.WriteTo(output, offset));
    EXPECT_EQ(output.Size(), 0u);
}

} // namespace
