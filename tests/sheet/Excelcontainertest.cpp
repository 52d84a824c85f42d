// Part containers, sheet copies and drawings, on packages built here.

#include "dataio/Zipfileio.h"
#include "sheet/Exceldrawing.h"
#include "sheet/Excelfile.h"
#include "sheet/Excelpackages.h"
#include "sheet/Excelsheet.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn::excel;

namespace {

// The bytes spell out the name the part was made with, so a copy that gets a new entry name can
// still be traced to its source: part("xl/media/image1.png") holds "bytes of xl/media/image1.png".
std::shared_ptr<TInnerFile> part(const char* name)
{
    auto p = std::make_shared<TInnerFile>();
    p->entryName = QString::fromLatin1(name);
    p->stream = QByteArray("bytes of ") + name;
    return p;
}

// GoogleTest builds a new fixture object for each test, so the folder and the counter start afresh
// and the files vanish with the test. write() makes the input of a test, saveAndRead() the output
// that it inspects.
class Packages : public ::testing::Test {
protected:
    // The counter is raised before use, so the first file is t1.xlsx, and after the call it still
    // holds the number of the file just written. TwoDrawingsReachingOneChartShareIt relies on that
    // to open the same file again.
    QString write(const exceltest::Entries& entries)
    {
        const QString path = dir.filePath(QStringLiteral("t%1.xlsx").arg(++count));
        EXPECT_TRUE(exceltest::writePackage(path, entries));
        return path;
    }
    // Saves under a name of its own and not over the package's source, from which parts may still
    // have to be read. After one write() the result is out2.xlsx, because both methods draw on one
    // counter. A failed save or read fails the test here, but the entries are still returned.
    exceltest::Entries saveAndRead(TExcelFile& package)
    {
        const QString out = dir.filePath(QStringLiteral("out%1.xlsx").arg(++count));
        EXPECT_TRUE(package.Save(out));
        bool ok = false;
        auto entries = exceltest::readPackage(out, &ok);
        EXPECT_TRUE(ok);
        return entries;
    }
    QTemporaryDir dir;
    int count = 0;
};

} // namespace

TEST(ExcelContainer, AddDuplicateAndCopyFrom)
{
    TInnerFileContainer container;
    // The answers of Add are indexes: the place of the new part, the place of the part already
    // held under that name, or -1 for a null pointer, which leaves the container empty.
    EXPECT_EQ(container.Add(nullptr), -1);
    EXPECT_EQ(container.Add(part("xl/media/image1.png")), 0);
    EXPECT_EQ(container.Add(part("xl/media/image2.png")), 1);
    // This is a new object with a name already held. Parts are told apart by entry name and not by
    // pointer, so the answer is the old index 0 and the count stays at 2.
    EXPECT_EQ(container.Add(part("xl/media/image1.png")), 0);
    EXPECT_EQ(container.Count(), 2);

    // Two parts are held, so 2 is the first index past the end and -1 lies below the range;
    // neither call may add anything.
    EXPECT_EQ(container.Duplicate(2), -1);
    EXPECT_EQ(container.Duplicate(-1), -1);
    // The copy goes to the end at index 2 and takes the next number in its name: with image1 and
    // image2 held it becomes image3, while its bytes remain those of image1.
    EXPECT_EQ(container.Duplicate(0), 2);
    EXPECT_EQ(container.GetFile(2)->entryName, QStringLiteral("xl/media/image3.png"));
    EXPECT_EQ(container.GetFile(2)->stream, QByteArray("bytes of xl/media/image1.png"));

    // A copy whose new name is held (parts not numbered without gaps) is
    // refused rather than written twice.
    TInnerFileContainer gaps;
    // With one part held the next number is 2, but the single part is already called image2, so
    // the copy has no free name.
    gaps.Add(part("xl/media/image2.png"));
    EXPECT_EQ(gaps.Duplicate(0), -1);
    EXPECT_EQ(gaps.Count(), 1);

    TInnerFileContainer other;
    // A part copied from another container is numbered by the one that receives it: image2 arrives
    // in an empty container and becomes image1, with the bytes of image2 as proof of the source.
    EXPECT_EQ(other.CopyFrom(container, 1), 0);
    EXPECT_EQ(other.GetFile(0)->entryName, QStringLiteral("xl/media/image1.png"));
    EXPECT_EQ(other.GetFile(0)->stream, QByteArray("bytes of xl/media/image2.png"));
    // The source has three parts since the Duplicate above, so index 3 is just past its end.
    EXPECT_EQ(other.CopyFrom(container, 3), -1);
}

TEST(ExcelContainer, RenameSheetRewritesParsedChartReferences)
{
    TChartFileContainer charts;
    auto chart = std::make_shared<TInnerFile>();
    chart->entryName = QStringLiteral("xl/charts/chart1.xml");
    // The four texts differ in one respect each: a plain reference, the bare sheet name without
    // "!", a longer name that begins with the old one, and a reference in the middle of a formula.
    // Just the first is to be rewritten.
    ASSERT_TRUE(chart->xml.Parse(QStringLiteral("<c:chartSpace><c:f>Sheet1!$A$1</c:f><c:v>Sheet1</c:v>"
                                                "<c:t>Sheet1A!$A$1</c:t><c:g>SUM(Sheet1!$A$1)</c:g></c:chartSpace>"),
                                 quarn::XmlEncodingUtf8));
    charts.Add(chart);
    // The pointer leads into the chart's own tree, so the checks below see a rename only if the
    // container edits the parsed XML of the shared part in place.
    auto* space = chart->xml.GetRoot()->FindChild(QStringLiteral("c:chartSpace"));
    ASSERT_NE(space, nullptr);

    // The new name comes first and the old one second. "Sheet 1" holds a space, so the reference
    // must gain apostrophes around the name.
    charts.RenameSheet(QStringLiteral("Sheet 1"), QStringLiteral("Sheet1"));
    EXPECT_EQ(space->GetChild(0)->text, QStringLiteral("'Sheet 1'!$A$1"));
    EXPECT_EQ(space->GetChild(1)->text, QStringLiteral("Sheet1"));
    EXPECT_EQ(space->GetChild(2)->text, QStringLiteral("Sheet1A!$A$1"));
    // A reference that doesn't stand at the start of the text is left alone, so a sheet name
    // inside a function call keeps its old form.
    EXPECT_EQ(space->GetChild(3)->text, QStringLiteral("SUM(Sheet1!$A$1)"));
    // The old name is passed without apostrophes though the text now holds it quoted. The rename
    // has to look for the quoted form, and it writes "Sheet1" back bare because that name needs no
    // quotes.
    charts.RenameSheet(QStringLiteral("Sheet1"), QStringLiteral("Sheet 1"));
    EXPECT_EQ(space->GetChild(0)->text, QStringLiteral("Sheet1!$A$1"));

    // Apostrophes inside a quoted name are doubled.
    charts.RenameSheet(QStringLiteral("O'Neil sheet"), QStringLiteral("Sheet1"));
    EXPECT_EQ(space->GetChild(0)->text, QStringLiteral("'O''Neil sheet'!$A$1"));
}

TEST_F(Packages, DrawingFilesChartsAndOthersAndRebuildsItsRelationships)
{
    TExcelFile package;
    ASSERT_TRUE(package.Open(write(exceltest::sheetsWithDrawing())));
    TWorkbook& wb = package.workbook;
    ASSERT_EQ(wb.drawings.Count(), 1);
    TDrawing* drawing = wb.drawings.GetDrawing(0);
    ASSERT_NE(drawing, nullptr);
    // The drawing's relationships are filed in two lists, charts apart from the rest. The ids of
    // the source are kept, so rId1 and rId3 land in one list and rId2, the picture, in the other.
    ASSERT_EQ(drawing->chartRels.size(), 2u);
    ASSERT_EQ(drawing->otherRels.size(), 1u);
    EXPECT_EQ(drawing->chartRels[0].id, 1);
    EXPECT_EQ(drawing->chartRels[1].id, 3);
    EXPECT_EQ(drawing->otherRels[0].id, 2);
    EXPECT_EQ(wb.charts.Count(), 2);
    EXPECT_EQ(wb.charts.GetFile(0)->entryName, QStringLiteral("xl/charts/chart1.xml"));
    // Charts are carried as bytes, never parsed.
    EXPECT_FALSE(wb.charts.GetFile(0)->IsLoaded());
    const TSheet* sheet = wb.sheets.GetSheet(0);
    // The id is the number in the sheet's own relationships part (rId1 to rId3 here), while the
    // index of such an item, used further down, is a place in the workbook's container.
    EXPECT_EQ(sheet->drawingItem.id, 1);
    EXPECT_EQ(sheet->commentsItem.id, 2);
    EXPECT_EQ(sheet->vmlDrawingItem.id, 3);
    EXPECT_EQ(wb.comments.Count(), 1);
    EXPECT_EQ(wb.vmlDrawings.Count(), 1);

    const auto saved = saveAndRead(package);
    const QByteArray* rels = exceltest::findEntry(saved, QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"));
    ASSERT_NE(rels, nullptr);
    const QByteArray text = *rels;
    // Id, type and target are searched as one run of text, so the check also pins the order of the
    // attributes and ties each id to its target.
    const qsizetype chart1 =
        text.indexOf("Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart\" "
                     "Target=\"../charts/chart1.xml\"");
    const qsizetype chart2 =
        text.indexOf("Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart\" "
                     "Target=\"../charts/chart2.xml\"");
    const qsizetype image =
        text.indexOf("Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                     "Target=\"../media/image1.png\"");
    // indexOf answers -1 for a text that is not found. Once chart1 is known to be 0 or more, the
    // two comparisons after it prove both the order and the presence of the other texts.
    EXPECT_GE(chart1, 0);
    EXPECT_GT(chart2, chart1);
    EXPECT_GT(image, chart2); // charts first
    const QByteArray* png = exceltest::findEntry(saved, QStringLiteral("xl/media/image1.png"));
    ASSERT_NE(png, nullptr);
    // The picture in the test package is nothing but the eight-byte PNG signature, which is enough
    // because the bytes are carried through and not decoded.
    EXPECT_EQ(*png, QByteArray("\x89PNG\r\n\x1a\n", 8));
    const auto original = exceltest::sheetsWithDrawing();
    EXPECT_EQ(*exceltest::findEntry(saved, QStringLiteral("xl/charts/chart1.xml")),
              *exceltest::findEntry(original, QStringLiteral("xl/charts/chart1.xml")));
    const QByteArray* sheetRels = exceltest::findEntry(saved, QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"));
    ASSERT_NE(sheetRels, nullptr);
    // Targets are relative to the folder of the part that owns them. From xl/worksheets,
    // "../comments1.xml" leads to xl/comments1.xml.
    EXPECT_TRUE(sheetRels->contains("Target=\"../drawings/drawing1.xml\""));
    EXPECT_TRUE(sheetRels->contains("Target=\"../comments1.xml\""));
    EXPECT_TRUE(sheetRels->contains("Target=\"../drawings/vmlDrawing1.vml\""));
}

TEST_F(Packages, SheetCopyNumbersItsSheetDrawingAndCharts)
{
    TExcelFile package;
    ASSERT_TRUE(package.Open(write(exceltest::sheetsWithDrawing())));
    TWorkbook& wb = package.workbook;
    ASSERT_EQ(wb.sheets.Count(), 3);
    // The workbook has sheets 0 to 2, so 3 is refused. The next call must then still give index 3,
    // which shows that the refusal added nothing.
    EXPECT_EQ(wb.sheets.Duplicate(3), -1);
    const int index = wb.sheets.Duplicate(0);
    ASSERT_EQ(index, 3);
    TSheet* copy = wb.sheets.GetSheet(3);
    EXPECT_EQ(copy->entryName, QStringLiteral("xl/worksheets/sheet4.xml"));
    EXPECT_EQ(copy->name, QStringLiteral("Sheet1 (2)"));
    // The plain name and "(2)" are both taken after the copy, so the search goes on to "(3)". A
    // name that no sheet holds comes back unchanged.
    EXPECT_EQ(wb.UniqueSheetName(QStringLiteral("Sheet1")), QStringLiteral("Sheet1 (3)"));
    EXPECT_EQ(wb.UniqueSheetName(QStringLiteral("Other")), QStringLiteral("Other"));
    ASSERT_EQ(wb.drawings.Count(), 2);
    TDrawing* drawing = wb.drawings.GetDrawing(copy->drawingItem.index);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->entryName, QStringLiteral("xl/drawings/drawing2.xml"));
    // The copied drawing must point at the new sheet; a link left on the source sheet would tie
    // two drawings to one owner.
    EXPECT_EQ(drawing->sheet, copy);
    ASSERT_EQ(drawing->chartRels.size(), 2u);
    // The two charts of the source are copied as well and numbered on from chart2. Editing the
    // copy's charts must not change those of the first sheet, while the picture below is shared by
    // index.
    EXPECT_EQ(wb.charts.GetFile(drawing->chartRels[0].index)->entryName, QStringLiteral("xl/charts/chart3.xml"));
    EXPECT_EQ(wb.charts.GetFile(drawing->chartRels[1].index)->entryName, QStringLiteral("xl/charts/chart4.xml"));
    EXPECT_EQ(drawing->otherRels[0].index, wb.drawings.GetDrawing(0)->otherRels[0].index); // picture shared
    EXPECT_EQ(wb.comments.Count(), 2);

    // The caller relates the new sheet to the workbook.
    wb.sheetRels.emplace_back(wb.rels.lastId + 1, index, &wb.rels);
    const auto saved = saveAndRead(package);
    const auto original = exceltest::sheetsWithDrawing();
    const QByteArray* chart3 = exceltest::findEntry(saved, QStringLiteral("xl/charts/chart3.xml"));
    ASSERT_NE(chart3, nullptr);
    EXPECT_EQ(*chart3, *exceltest::findEntry(original, QStringLiteral("xl/charts/chart1.xml")));
    const QByteArray* rels = exceltest::findEntry(saved, QStringLiteral("xl/drawings/_rels/drawing2.xml.rels"));
    ASSERT_NE(rels, nullptr);
    // Within the copied drawing the ids stay rId1, rId2 and rId3, because the drawing's XML refers
    // to them by id. Just the chart targets move on to the new parts.
    EXPECT_TRUE(
        rels->contains("Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart\" "
                       "Target=\"../charts/chart3.xml\""));
    EXPECT_TRUE(
        rels->contains("Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart\" "
                       "Target=\"../charts/chart4.xml\""));
    EXPECT_TRUE(
        rels->contains("Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                       "Target=\"../media/image1.png\""));
    const QByteArray* sheetRels = exceltest::findEntry(saved, QStringLiteral("xl/worksheets/_rels/sheet4.xml.rels"));
    ASSERT_NE(sheetRels, nullptr);
    EXPECT_TRUE(sheetRels->contains("Target=\"../drawings/drawing2.xml\""));
    EXPECT_TRUE(sheetRels->contains("Target=\"../comments2.xml\""));
    const QByteArray types = *exceltest::findEntry(saved, QStringLiteral("[Content_Types].xml"));
    // A package reader finds the type of a part through [Content_Types].xml, so every part made by
    // the copy needs its own entry there.
    for (const char* name : {"/xl/worksheets/sheet4.xml", "/xl/drawings/drawing2.xml", "/xl/charts/chart3.xml",
                             "/xl/charts/chart4.xml", "/xl/comments2.xml"})
        EXPECT_TRUE(types.contains(QByteArray(QByteArray("PartName=\"") + name + "\""))) << name;
    const QByteArray workbook = *exceltest::findEntry(saved, QStringLiteral("xl/workbook.xml"));
    // The relationship id follows from the emplace_back above: lastId was 5, so the new sheet gets
    // rId6, and its sheet id is 4 as the fourth sheet.
    EXPECT_TRUE(workbook.contains("<sheet name=\"Sheet1 (2)\" sheetId=\"4\" r:id=\"rId6\" />"));
}

TEST_F(Packages, TwoDrawingsReachingOneChartShareIt)
{
    auto entries = exceltest::sheetsWithDrawing();
    // The second sheet gets a drawing whose one relationship leads to chart2, which drawing1
    // reaches too.
    exceltest::setEntry(
        entries, QStringLiteral("xl/worksheets/_rels/sheet2.xml.rels"),
        exceltest::relationships(exceltest::relationship("rId1", "drawing", "../drawings/drawing2.xml")));
    exceltest::setEntry(entries, QStringLiteral("xl/drawings/drawing2.xml"),
                        *exceltest::findEntry(entries, QStringLiteral("xl/drawings/drawing1.xml")));
    exceltest::setEntry(entries, QStringLiteral("xl/drawings/_rels/drawing2.xml.rels"),
                        exceltest::relationships(exceltest::relationship("rId1", "chart", "../charts/chart2.xml")));
    TExcelFile package;
    ASSERT_TRUE(package.Open(write(entries)));
    EXPECT_EQ(package.workbook.drawings.Count(), 2);
    // The count is 2 and not 3, since the chart is added once under its entry name. The second
    // drawing's relationship then refers to index 1, where chart2 already stands.
    EXPECT_EQ(package.workbook.charts.Count(), 2);
    EXPECT_EQ(package.workbook.drawings.GetDrawing(1)->chartRels[0].index, 1);

    // A drawing relationships part without a Relationship fails the load.
    exceltest::setEntry(entries, QStringLiteral("xl/drawings/_rels/drawing2.xml.rels"), exceltest::relationships(""));
    TExcelFile broken;
    ASSERT_TRUE(broken.Open(write(entries))); // the sheet drops the drawing it cannot load
    EXPECT_EQ(broken.workbook.drawings.Count(), 1);
    // An id of 0 marks a sheet without a drawing.
    EXPECT_EQ(broken.workbook.sheets.GetSheet(1)->drawingItem.id, 0);
    // Open hides the failure by dropping the drawing, so Load is called directly here, on drawings
    // that belong to no sheet, to see its answer.
    TDrawing lone(&broken, nullptr);
    TQZipFile zip;
    {
        auto archive = std::make_shared<quarn::TZipFileIo>();
        // The counter still holds the number of the package written last, so this opens t2.xlsx,
        // the one with the empty relationships part.
        ASSERT_TRUE(archive->Open(dir.filePath(QStringLiteral("t%1.xlsx").arg(count)), 1));
        archive->HoldArchiveOpen(true);
        zip = TQZipFile(archive);
    }
    EXPECT_FALSE(lone.Load(QStringLiteral("xl/drawings/drawing2.xml"), zip));
    TDrawing good(&broken, nullptr);
    // The counter-check: drawing1 loads from the same archive, so the refusal before it comes from
    // drawing2 and not from the way the archive was opened.
    EXPECT_TRUE(good.Load(QStringLiteral("xl/drawings/drawing1.xml"), zip));
}
