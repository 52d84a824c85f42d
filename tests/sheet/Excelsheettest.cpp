// The worksheet part: the table writer against hand-written fixtures, and the
// loading of a sheet's relationships.

#include "sheet/Excelsheet.h"
#include "common/Testsupport.h"
#include "dataio/Xmlfile.h"
#include "sheet/Excelfile.h"
#include "sheet/Excelsupport.h"
#include "sheet/Quarnsheet.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn::excel;

namespace {

// The file is opened without the text flag, so line ends count in the byte comparison. A file that
// fails to open marks the test as failed and then yields an empty array.
QByteArray fixture(const char* name)
{
    QFile file(QDir(pelorum::test::testDataDir()).filePath(QStringLiteral("sheet/") + QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Gives the sheet's XML as bytes, both for comparison with a fixture and for before-and-after
// checks that a refused WriteTable left the sheet alone.
QByteArray serialised(TSheet& sheet)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(quarn::SaveXmlToStream(buffer, sheet.xml, quarn::XmlEncodingUtf8, true));
    return bytes;
}

// Columns come first, as in GetCell. Both counts are cast to unsigned, so a negative one would
// turn into a huge size.
quarn::TSheetTable table(int columns, int rows)
{
    quarn::TSheetTable t;
    t.SetColumnCount(unsigned(columns));
    t.SetRowCount(unsigned(rows));
    return t;
}

const QString SheetRels = QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels");

// Takes raw markup, so a test can pass malformed ids, a Type without a slash or no element at all.
QByteArray relsPart(const char* relationships)
{
    const QByteArray text =
        QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
        relationships + "</Relationships>";
    return exceltest::xmlPart(text.constData());
}

} // namespace

// Each test gets its own fixture object and a freshly opened template, so what one test writes
// never reaches the next.
class ExcelSheetWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // sheet without checking it.
        ASSERT_TRUE(package.Open(exceltest::templatePath()));
        sheet = package.workbook.sheets.GetSheet(0);
        ASSERT_NE(sheet, nullptr);
    }
    TExcelFile package;
    TSheet* sheet = nullptr;
};

// GetCell takes column, then row. Cell (1, 1), which is B2, is left without text, so the fixture
// also pins how a gap within a row is written.
TEST_F(ExcelSheetWrite, ThreeByTwoWithoutWidths)
{
    auto t = table(3, 2);
    t.GetCell(0, 0).text = QStringLiteral("a");
    t.GetCell(1, 0).text = QStringLiteral("b");
    t.GetCell(2, 0).text = QStringLiteral("c");
    t.GetCell(0, 1).text = QStringLiteral("1");
    t.GetCell(2, 1).text = QStringLiteral("3");
    ASSERT_TRUE(sheet->WriteTable(t, nullptr));
    EXPECT_EQ(serialised(*sheet), fixture("table3x2.xml"));
    // A second call rebuilds from scratch.
    ASSERT_TRUE(sheet->WriteTable(t, nullptr));
    EXPECT_EQ(serialised(*sheet), fixture("table3x2.xml"));
}

TEST_F(ExcelSheetWrite, MergeWidthsAndCoveredCells)
{
    auto t = table(3, 3);
    t.GetCell(0, 0).text = QStringLiteral("top");
    t.GetCell(1, 0).text = QStringLiteral("base");
    t.GetCell(2, 0).text = QStringLiteral("covered");
    t.GetCell(0, 1).text = QStringLiteral("x");
    t.GetCell(1, 1).text = QStringLiteral("hidden");
    // The arguments are first column, first row, column count and row count: columns 1 to 2 and
    // rows 0 to 2, or B1:C3. The texts "covered" in C1 and "hidden" in B2 therefore lie under the
    // merge, whose top left cell holds "base".
    t.MergeCells(1, 0, 2, 3);
    const std::vector<int> widths{1234, 1000}; // the third column counts as 1000
    ASSERT_TRUE(sheet->WriteTable(t, &widths));
    EXPECT_EQ(serialised(*sheet), fixture("merge3x3.xml"));

    // Without merges the mergeCells element goes again.
    auto plain = table(3, 3);
    // The same sheet is written again, so a mergeCells element left over from the first call would
    // show up here.
    ASSERT_TRUE(sheet->WriteTable(plain, &widths));
    EXPECT_EQ(sheet->xml.GetRoot()->FindChild(QStringLiteral("worksheet"))->FindChild(QStringLiteral("mergeCells")),
              nullptr);
}

// The first cell holds a control character that XML 1.0 forbids even as a reference, so it needs
// the _x0007_ form. The second holds text that already looks like such an escape, followed by
// characters that XML markup itself reserves.
TEST_F(ExcelSheetWrite, CharactersXmlCannotCarryAreEscaped)
{
    auto t = table(1, 2);
    t.GetCell(0, 0).text = QStringLiteral("bell") + QChar(0x07) + QStringLiteral("end");
    t.GetCell(0, 1).text = QStringLiteral("_x0041_ <&\"");
    ASSERT_TRUE(sheet->WriteTable(t, nullptr));
    EXPECT_EQ(serialised(*sheet), fixture("escapes1x2.xml"));
}

TEST_F(ExcelSheetWrite, TableWithoutRowsGivesDimensionA1)
{
    // Two columns but no rows: there is no last cell to derive a range from. The default-built
    // table below goes through the same path without any size having been set.
    ASSERT_TRUE(sheet->WriteTable(table(2, 0), nullptr));
    EXPECT_EQ(serialised(*sheet), fixture("norows.xml"));
    quarn::TSheetTable empty;
    ASSERT_TRUE(sheet->WriteTable(empty, nullptr));
    auto* worksheet = sheet->xml.GetRoot()->FindChild(QStringLiteral("worksheet"));
    EXPECT_EQ(worksheet->FindChild(QStringLiteral("dimension"))->attributes.GetValue(QStringLiteral("ref")),
              QStringLiteral("A1"));
    // No empty "cols" element, which the format does not allow.
    EXPECT_EQ(worksheet->FindChild(QStringLiteral("cols")), nullptr);
}

TEST_F(ExcelSheetWrite, OneCellMergeAndPastTheSheetLimits)
{
    auto t = table(2, 2);
    // Indexes count from 0, so column 1, row 1 is B2. A merge of one cell is still written, as a
    // range with equal ends.
    t.MergeCells(1, 1, 1, 1);
    ASSERT_TRUE(sheet->WriteTable(t, nullptr));
    auto* merges =
        sheet->xml.GetRoot()->FindChild(QStringLiteral("worksheet"))->FindChild(QStringLiteral("mergeCells"));
    ASSERT_NE(merges, nullptr);
    ASSERT_EQ(merges->GetCount(), 1);
    EXPECT_EQ(merges->GetChild(0)->attributes.GetValue(QStringLiteral("ref")), QStringLiteral("B2:B2"));

    // The snapshot holds the table and merge written above, so the comparisons prove that a
    // refused call keeps earlier content and does not clear it first.
    const QByteArray before = serialised(*sheet);
    EXPECT_FALSE(sheet->WriteTable(table(MaxSheetColumns + 1, 1), nullptr));
    EXPECT_EQ(serialised(*sheet), before);
    // One column by one row more than the limit, so the row count alone must cause the refusal.
    quarn::TSheetTable tall;
    tall.SetColumnCount(1);
    tall.SetRowCount(unsigned(MaxSheetRows) + 1);
    EXPECT_FALSE(sheet->WriteTable(tall, nullptr));
    EXPECT_EQ(serialised(*sheet), before);
}

// The table is written into an existing sheetData element, and this worksheet has only a
// dimension. The unchanged bytes show that the dimension is not updated before the failure is
// noticed.
TEST(ExcelSheet, WithoutSheetDataWriteTableFailsAndChangesNothing)
{
    TSheet sheet(nullptr);
    ASSERT_TRUE(
        sheet.xml.Parse(QStringLiteral("<worksheet><dimension ref=\"A1\"/></worksheet>"), quarn::XmlEncodingUtf8));
    const QByteArray before = serialised(sheet);
    EXPECT_FALSE(sheet.WriteTable(table(2, 2), nullptr));
    EXPECT_EQ(serialised(sheet), before);
    // Nothing was ever parsed into this sheet, so WriteTable has to return false without relying
    // on a worksheet element.
    TSheet none(nullptr);
    EXPECT_FALSE(none.WriteTable(table(1, 1), nullptr));
}

TEST(ExcelSheet, EscapeCellText)
{
    // A character XML cannot carry becomes _xHHHH_ with four uppercase hex digits, while tab, line
    // feed and carriage return stay. A surrogate is escaped only when it stands alone; the pair
    // for U+1F600 passes through. Text that already reads as an escape gets its first underscore
    // escaped, so "_x00e9_" turns into "_x005F_x00e9_" and decodes to the original. "_x00g9_" has
    // a non-hex digit, "_x123_" has only three and "_x" breaks off, so they are left alone.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("plain 粘性土"), QStringLiteral("plain 粘性土")},
        {QString(QChar(0)), QStringLiteral("_x0000_")},
        {QStringLiteral("a") + QChar(0x1F) + QChar(0x0B), QStringLiteral("a_x001F__x000B_")},
        {QStringLiteral("tab\tlf\ncr\r"), QStringLiteral("tab\tlf\ncr\r")},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF), QStringLiteral("_xFFFE__xFFFF_")},
        {QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("_xD800_x")},
        {QStringLiteral("x") + QChar(0xDC00), QStringLiteral("x_xDC00_")},
        {QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U0001F600")},
        {QStringLiteral("_x00e9_"), QStringLiteral("_x005F_x00e9_")},
        {QStringLiteral("_x00g9_ _x123_ _x"), QStringLiteral("_x00g9_ _x123_ _x")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeCellText(c.in), c.out) << c.in.toStdString();
}

class ExcelSheetLoad : public ::testing::Test {
protected:
    QString write(const exceltest::Entries& entries)
    {
        // The counter gives t1.xlsx, t2.xlsx and so on, so several packages in one test do not
        // overwrite each other. They vanish with the temporary directory.
        const QString path = dir.filePath(QStringLiteral("t%1.xlsx").arg(++count));
        EXPECT_TRUE(exceltest::writePackage(path, entries));
        return path;
    }
    QTemporaryDir dir;
    int count = 0;
};

TEST_F(ExcelSheetLoad, WithoutRelationshipsLoadsAndSavesNone)
{
    TExcelFile package;
    ASSERT_TRUE(package.Open(exceltest::templatePath()));
    // With no relationships part, the highest id stays 0, and saving must not invent an empty
    // part.
    EXPECT_EQ(package.workbook.sheets.GetSheet(0)->rels.lastId, 0);
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    ASSERT_TRUE(package.Save(out));
    bool ok = false;
    const auto saved = exceltest::readPackage(out, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(exceltest::findEntry(saved, SheetRels), nullptr);
}

TEST_F(ExcelSheetLoad, RelationshipIdsTypesAndMissingTargets)
{
    auto base = exceltest::templateEntries();
    // The target part exists in every package below, so a failed load comes from the relationships
    // part and not from a missing file.
    exceltest::setEntry(base, QStringLiteral("xl/printerSettings/printerSettings1.bin"), QByteArray("\x01\x02", 2));

    // rId0 and a non-number fail the load at once.
    for (const char* id : {"rId0", "rIdX", "rId-2"}) {
        // Starting from a copy of base keeps the id as the only difference between rounds.
        auto entries = base;
        exceltest::setEntry(
            entries, SheetRels,
            relsPart(
                QByteArray(
                    QByteArray("<Relationship Id=\"") + id +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/printerSettings\" "
                    "Target=\"../printerSettings/printerSettings1.bin\"/>")
                    .constData()));
        TExcelFile package;
        EXPECT_FALSE(package.Open(write(entries))) << id;
    }

    // A relationships part without any Relationship fails the load.
    {
        auto entries = base;
        exceltest::setEntry(entries, SheetRels, relsPart(""));
        TExcelFile package;
        EXPECT_FALSE(package.Open(write(entries)));
    }

    // A Type without "/" is skipped but its number counts; a missing target
    // is dropped; the printer settings survive with their id.
    auto entries = base;
    // The highest number comes first and belongs to the skipped entry, which separates "highest id
    // seen" from "last id read" and from "highest id kept".
    exceltest::setEntry(
        entries, SheetRels,
        relsPart(
            "<Relationship Id=\"rId9\" Type=\"printerSettings\" Target=\"../printerSettings/printerSettings1.bin\"/>"
            "<Relationship Id=\"rId2\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
            "Target=\"../missing/link.xml\"/>"
            "<Relationship Id=\"rId3\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/printerSettings\" "
            "Target=\"../printerSettings/printerSettings1.bin\"/>"));
    TExcelFile package;
    ASSERT_TRUE(package.Open(write(entries)));
    TSheet* sheet = package.workbook.sheets.GetSheet(0);
    // The ids are read as 9, 2, 3. A result of 3 would mean that the last one won or that the
    // skipped entry was not counted.
    EXPECT_EQ(sheet->rels.lastId, 9);
    EXPECT_EQ(sheet->printerSettingsItem.id, 3);
    EXPECT_EQ(sheet->printerSettingsItem.index, 0);
    // The hyperlink with the missing target must not linger as an unrecognised item either.
    EXPECT_TRUE(sheet->otherItems.empty());

    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    ASSERT_TRUE(package.Save(out));
    bool ok = false;
    const auto saved = exceltest::readPackage(out, &ok);
    ASSERT_TRUE(ok);
    const QByteArray* rels = exceltest::findEntry(saved, SheetRels);
    ASSERT_NE(rels, nullptr);
    // The match spans three attributes, so it also depends on the writer's order of Id, Type and
    // Target.
    EXPECT_TRUE(rels->contains(
        "Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/printerSettings\" "
        "Target=\"../printerSettings/printerSettings1.bin\""));
    EXPECT_FALSE(rels->contains("missing"));
    // rId9 raised the highest id but was never kept as an item, so it must not come back on
    // saving.
    EXPECT_FALSE(rels->contains("rId9"));
    const QByteArray* bin = exceltest::findEntry(saved, QStringLiteral("xl/printerSettings/printerSettings1.bin"));
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(*bin, QByteArray("\x01\x02", 2));
}

TEST_F(ExcelSheetWrite, OuterBlanksAreKeptForReaders)
{
    // One row with three cases: leading blanks, a blank inside the text and a trailing line feed.
    // Only the outer ones need protection, since a reader may trim them.
    auto t = table(3, 1);
    t.GetCell(0, 0).text = QStringLiteral("  lead");
    t.GetCell(1, 0).text = QStringLiteral("in side");
    t.GetCell(2, 0).text = QStringLiteral("line\n");
    ASSERT_TRUE(sheet->WriteTable(t, nullptr));
    const QByteArray text = serialised(*sheet);
    // Blanks and line ends at the ends are written as references, which
    // every XML reader (and ours) reads as the characters themselves.
    EXPECT_TRUE(text.contains("<v xml:space=\"preserve\">&#32;&#32;lead</v>")) << text.toStdString();
    // An inner blank brings neither the xml:space attribute nor a reference.
    EXPECT_TRUE(text.contains("<v>in side</v>"));
    EXPECT_TRUE(text.contains("<v xml:space=\"preserve\">line&#10;</v>")) << text.toStdString();
}
