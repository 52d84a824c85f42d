// Part streams, names and relationships of the workbook editor.

#include "sheet/Quarnexcel.h"
#include "dataio/Zipfileio.h"
#include "sheet/Excelcontainer.h"
#include "sheet/Excelsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn::excel;

namespace {

// An archive opened for reading on a package of the given entries.
struct OpenedPackage {
    // Declared first and so destroyed last: the wrapper and the archive are gone before
    // QTemporaryDir deletes the file they read from.
    QTemporaryDir dir;
    std::shared_ptr<quarn::TZipFileIo> archive = std::make_shared<quarn::TZipFileIo>();
    TQZipFile zip;

    // A constructor cannot hold ASSERT checks, as they return a value-less result from the
    // function, so a failure here is recorded and the test goes on to fail at its first read.
    explicit OpenedPackage(const exceltest::Entries& entries)
    {
        const QString path = dir.filePath(QStringLiteral("p.xlsx"));
        EXPECT_TRUE(exceltest::writePackage(path, entries));
        EXPECT_TRUE(archive->Open(path, 1));
        // Keeps the file open between reads; the wrapper test below relies on this when it asks
        // IsArchiveOpen().
        archive->HoldArchiveOpen(true);
        zip = TQZipFile(archive);
    }
};

} // namespace

TEST(ExcelNames, ColumnAndCellNames)
{
    // Columns count from 0 and the letters have no zero digit. The 26 single letters and 676 pairs
    // fill 0 to 701, so 701 is ZZ and 702 starts the triples with AAA. 16383 is the last column of
    // a sheet; values on either side of the range give an empty name, not an error.
    const struct {
        int column;
        const char* name;
    } cases[] = {{0, "A"},    {25, "Z"},    {26, "AA"},     {51, "AZ"}, {52, "BA"},
                 {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}, {-1, ""},   {16384, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ColumnName(c.column), QString::fromLatin1(c.name)) << c.column;
    EXPECT_EQ(CellName(0, 0), QStringLiteral("A1"));
    // The column comes first and the row second, both counted from 0: column 27 is AB and row 9 is
    // written as 10.
    EXPECT_EQ(CellName(27, 9), QStringLiteral("AB10"));
    EXPECT_EQ(CellName(16383, 1048575), QStringLiteral("XFD1048576"));
}

TEST(ExcelNames, RenumberReplacesTheTrailingDigitsOfTheFirstSegment)
{
    // The number goes before the first dot of the file name. Digits already there are dropped as a
    // whole, so sheet10 with 11 becomes sheet11 and not sheet111; a name without digits, such as
    // styles, simply gets the number appended. A path that ends in a slash has no file name and
    // stays as it is.
    const struct {
        const char* path;
        int number;
        const char* expected;
    } cases[] = {
        {"xl/worksheets/sheet1.xml", 4, "xl/worksheets/sheet4.xml"},
        {"xl/charts/chart12.xml", 3, "xl/charts/chart3.xml"},
        {"xl/printerSettings/printerSettings1.bin", 2, "xl/printerSettings/printerSettings2.bin"},
        {"xl/styles.xml", 2, "xl/styles2.xml"},
        {"xl/worksheets/sheet10.xml", 11, "xl/worksheets/sheet11.xml"},
        {"xl/1.xml", 5, "xl/5.xml"},       // the first character is never taken for a digit to drop
        {"noslash.xml", 3, "noslash.xml"}, // without a folder nothing is renumbered
        {"xl/media/", 3, "xl/media/"},
    };
    for (const auto& c : cases) {
        TInnerFile part;
        part.entryName = QString::fromLatin1(c.path);
        part.Renumber(c.number);
        EXPECT_EQ(part.entryName, QString::fromLatin1(c.expected)) << c.path;
    }
}

TEST(ExcelNames, SplitPartPath)
{
    // Both start with a text, so the empty results further down can only come from the function
    // clearing them.
    QString file = QStringLiteral("x");
    QString folder = QStringLiteral("y");
    SplitPartPath(QStringLiteral("xl/drawings/drawing1.xml"), file, folder);
    EXPECT_EQ(folder, QStringLiteral("xl/drawings/"));
    EXPECT_EQ(file, QStringLiteral("drawing1.xml"));
    // Without a slash both results are empty, the file name too, so a caller cannot take the file
    // name of a part in the root from here. With a slash the folder keeps it at its end, and
    // folder and file joined give the path again.
    SplitPartPath(QStringLiteral("drawing1.xml"), file, folder);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_TRUE(folder.isEmpty());
    SplitPartPath(QStringLiteral("xl/media/"), file, folder);
    EXPECT_EQ(folder, QStringLiteral("xl/media/"));
    EXPECT_TRUE(file.isEmpty());
}

TEST(ExcelStreams, ReadFromZipNeedsTheExactNameAndKeepsThePartOtherwise)
{
    OpenedPackage package(exceltest::templateEntries());
    TInnerFile part;
    // The part is filled beforehand to show that a failed read touches neither its name nor its
    // bytes. The second attempt differs from a real entry only in the case of its folder.
    part.entryName = QStringLiteral("kept");
    part.stream = "old";
    EXPECT_FALSE(part.ReadFromZip(QStringLiteral("xl/missing.xml"), package.zip));
    EXPECT_FALSE(part.ReadFromZip(QStringLiteral("XL/workbook.xml"), package.zip));
    EXPECT_EQ(part.entryName, QStringLiteral("kept"));
    EXPECT_EQ(part.stream, QByteArray("old"));

    // Load() reads as above and then parses, so the name, the loaded state and the document are
    // all set afterwards.
    ASSERT_TRUE(part.Load(QStringLiteral("xl/workbook.xml"), package.zip));
    EXPECT_EQ(part.entryName, QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(part.IsLoaded());
    EXPECT_NE(part.xml.GetRoot()->FindChild(QStringLiteral("workbook")), nullptr);
}

TEST(ExcelStreams, FailedParseKeepsThePreviousDocument)
{
    auto entries = exceltest::templateEntries();
    exceltest::setEntry(entries, QStringLiteral("bad.xml"), "<a><b></a>");
    OpenedPackage package(entries);
    TInnerFile part;
    // The same part object is loaded twice. The second file is found but closes its tags in the
    // wrong order, so the failure comes from the parser, and the document of the first load has to
    // survive it.
    ASSERT_TRUE(part.Load(QStringLiteral("xl/workbook.xml"), package.zip));
    EXPECT_FALSE(part.Load(QStringLiteral("bad.xml"), package.zip));
    EXPECT_NE(part.xml.GetRoot()->FindChild(QStringLiteral("workbook")), nullptr);
}

TEST(ExcelStreams, EmptyDocumentWritesNoEntryAndCopiesRenumber)
{
    auto written = std::make_shared<quarn::TZipFileIo>();
    TQZipFile zip(written);
    TInnerFile empty;
    // The part has bytes but no document. Save() writes the document and not the stream, so there
    // is nothing to write; it still reports success, and a caller need not sort out empty parts
    // first.
    empty.stream = "bytes";
    EXPECT_TRUE(empty.Save(QStringLiteral("xl/empty.xml"), zip));
    EXPECT_TRUE(written->Entries().empty());

    TInnerFile source;
    source.entryName = QStringLiteral("xl/charts/chart1.xml");
    source.stream = "chart bytes";
    source.relationshipType = QStringLiteral("http://x/chart");
    TInnerFile copy;
    // The copy takes over bytes and relationship type, and its name is renumbered from chart1 to
    // chart3, so source and copy can stand in one archive.
    ASSERT_TRUE(copy.CopyFile(source, 3));
    EXPECT_EQ(copy.entryName, QStringLiteral("xl/charts/chart3.xml"));
    EXPECT_EQ(copy.stream, QByteArray("chart bytes"));
    EXPECT_EQ(copy.relationshipType, QStringLiteral("http://x/chart"));

    // Written once; a second entry of one name is refused.
    EXPECT_TRUE(copy.WriteToZip(copy.entryName, zip));
    EXPECT_FALSE(copy.WriteToZip(copy.entryName, zip));
}

TEST(ExcelStreams, WrapperAssignedToItselfStaysOpen)
{
    // Assigning a wrapper closes the archive it held. Were that done here as well, the wrapper
    // would close the archive it is about to take over, and the part could no longer be found.
    OpenedPackage package(exceltest::templateEntries());
    TQZipFile& same = package.zip;
    package.zip = same;
    EXPECT_TRUE(package.archive->IsArchiveOpen());
    EXPECT_TRUE(package.zip.Contains(QStringLiteral("xl/workbook.xml")));

    // Assigning another wrapper closes the one held.
    TQZipFile other;
    // holder and package.zip share one archive. Giving holder another wrapper therefore closes it
    // for package.zip too, so a wrapper must not be reassigned while a copy of it is still needed
    // for reading.
    TQZipFile holder = package.zip;
    holder = other;
    EXPECT_FALSE(package.archive->IsArchiveOpen());
}

TEST(ExcelRelationships, RelsPathOf)
{
    // The relationships of a part lie in a _rels folder beside it, under its full file name with
    // .rels added. A part in the root gets _rels without a leading slash, and an empty name
    // throws, as it has no such place.
    EXPECT_EQ(RelsPathOf(QStringLiteral("xl/workbook.xml")), QStringLiteral("xl/_rels/workbook.xml.rels"));
    EXPECT_EQ(RelsPathOf(QStringLiteral("xl/drawings/drawing1.xml")),
              QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"));
    EXPECT_EQ(RelsPathOf(QStringLiteral("a.xml")), QStringLiteral("_rels/a.xml.rels"));
    EXPECT_THROW(RelsPathOf(QString()), EPackageFailure);
}

TEST(ExcelRelationships, ResolveAndMakeRelativePaths)
{
    // The base is read as a folder, whatever its last segment looks like: from xl/workbook one
    // ".." leads to xl. Surplus steps up stop at the root, so three of them from a base of two
    // segments still give a/b.xml. A target with a leading slash ignores the base, and a slash at
    // the end of the base makes no difference.
    const struct {
        const char* target;
        const char* base;
        const char* expected;
    } resolve[] = {
        {"../charts/chart1.xml", "xl/workbook", "xl/charts/chart1.xml"},
        {"../media/image1.png", "xl/workbook", "xl/media/image1.png"},
        {"worksheets/sheet1.xml", "xl", "xl/worksheets/sheet1.xml"},
        {"../../../a/b.xml", "xl/workbook", "a/b.xml"},
        {"./worksheets/./sheet1.xml", "xl", "xl/worksheets/sheet1.xml"},
        {"/xl/styles.xml", "xl/workbook", "xl/styles.xml"},
        {"styles.xml", "xl/", "xl/styles.xml"},
    };
    for (const auto& c : resolve)
        EXPECT_EQ(ResolvePath(QString::fromLatin1(c.target), QString::fromLatin1(c.base)),
                  QString::fromLatin1(c.expected))
            << c.target;

    // The reverse way: shared leading folders are dropped and each folder left in the base becomes
    // one "../". For xl/charts/chart1.xml seen from xl/drawings, xl is shared and drawings is
    // left, which gives ../charts/chart1.xml. Equal paths give an empty text.
    const struct {
        const char* path;
        const char* base;
        const char* expected;
    } relative[] = {
        {"xl/charts/chart1.xml", "xl/drawings", "../charts/chart1.xml"},
        {"xl/drawings/drawing2.xml", "xl/worksheets", "../drawings/drawing2.xml"},
        {"xl/worksheets/sheet1.xml", "xl", "worksheets/sheet1.xml"},
        {"xl", "xl", ""},
    };
    for (const auto& c : relative)
        EXPECT_EQ(MakeRelativePath(QString::fromLatin1(c.path), QString::fromLatin1(c.base)),
                  QString::fromLatin1(c.expected))
            << c.path;
}

TEST(ExcelRelationships, ReadRelationship)
{
    // An id that is not "rId" with a positive number is no failure: the result is true with id 0
    // and no kind. A good id without a usable type is one, yet by then id and maxId have been set,
    // so rId9 still raises the maximum to 9.
    const struct {
        const char* attributes;
        bool result;
        int id;
        int maxAfter;
        const char* kind;
    } cases[] = {
        {R"(Id="rId7" Type="http://x/y/chart" Target="a")", true, 7, 7, "chart"},
        {R"(Id="rId2" Type="http://x/y/drawing")", true, 2, 5, "drawing"}, // maxId stays when higher
        {R"(Id="rid7" Type="http://x/chart")", true, 0, 5, ""},
        {R"(Id="rIdX" Type="http://x/chart")", true, 0, 5, ""},
        {R"(Id="rId0" Type="http://x/chart")", true, 0, 5, ""},
        {R"(Id="rId9" Type="chart")", false, 9, 9, ""},
        {R"(Id="rId9")", false, 9, 9, ""},
    };
    for (const auto& c : cases) {
        quarn::TXmlNode element;
        element.name = QStringLiteral("Relationship");
        element.attributes.SetText(QString::fromLatin1(c.attributes));
        // Starts at a value no case expects, so an id left unset would be noticed. maxId starts at
        // 5, which rId2 must not lower and rId7 must raise.
        int id = -5;
        int maxId = 5;
        QString type;
        QString kind;
        EXPECT_EQ(TRelFile::ReadRelationship(&element, id, type, kind, maxId), c.result) << c.attributes;
        EXPECT_EQ(id, c.id) << c.attributes;
        EXPECT_EQ(maxId, std::max(5, c.maxAfter)) << c.attributes;
        EXPECT_EQ(kind, QString::fromLatin1(c.kind)) << c.attributes;
    }
    int id = 3;
    int maxId = 0;
    QString type;
    QString kind;
    // A null element counts as an entry without an id: true, and the 3 is reset to 0.
    EXPECT_TRUE(TRelFile::ReadRelationship(nullptr, id, type, kind, maxId));
    EXPECT_EQ(id, 0);
}

TEST(ExcelRelationships, AddRelationshipWritesIdTypeTargetInOrder)
{
    TInnerFileContainer container;
    auto part = std::make_shared<TInnerFile>();
    part->entryName = QStringLiteral("xl/charts/chart1.xml");
    part->relationshipType =
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart");
    ASSERT_EQ(container.Add(part), 0);
    quarn::TXmlNode relationships;
    relationships.name = QStringLiteral("Relationships");
    TRelFile rels;
    // Only the first item leads to an entry. The others have id 0, an index past the end of the
    // container, and index -1; each is passed over with a result of true, so unused items do not
    // stop the writing of a list.
    EXPECT_TRUE(AddRelationship(&relationships, TRelItem(4, 0, &rels), container, QStringLiteral("xl/drawings")));
    EXPECT_TRUE(AddRelationship(&relationships, TRelItem(0, 0, &rels), container, QStringLiteral("xl/drawings")));
    EXPECT_TRUE(AddRelationship(&relationships, TRelItem(5, 1, &rels), container, QStringLiteral("xl/drawings")));
    EXPECT_TRUE(AddRelationship(&relationships, TRelItem(6, -1, &rels), container, QStringLiteral("xl/drawings")));
    ASSERT_EQ(relationships.GetCount(), 1);
    EXPECT_EQ(relationships.GetChild(0)->name, QStringLiteral("Relationship"));
    // The target is made relative to the folder passed in, so the chart seen from xl/drawings
    // becomes ../charts/chart1.xml. The text is compared as a whole, which fixes the order of the
    // attributes too.
    EXPECT_EQ(
        relationships.GetChild(0)->attributes.GetText(),
        QStringLiteral(
            R"(Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart" Target="../charts/chart1.xml")"));
}

TEST(ExcelRelationships, NeverLoadedPartSavesNothing)
{
    auto written = std::make_shared<quarn::TZipFileIo>();
    TQZipFile zip(written);
    // Without a Load() there is no document, and Save() reports success without an entry, the same
    // as for an empty TInnerFile.
    TRelFile rels;
    EXPECT_TRUE(rels.Save(QStringLiteral("xl/_rels/workbook.xml.rels"), zip));
    EXPECT_TRUE(written->Entries().empty());
}

TEST(ExcelSharedStrings, WrittenByteForByteAndNeedAnSstRoot)
{
    auto entries = exceltest::templateEntries();
    // Odd spacing that a second serialisation would change.
    const QByteArray sst = exceltest::xmlPart(
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" uniqueCount="1"><si><t xml:space="preserve">  a   b  </t></si></sst>)");
    exceltest::setEntry(entries, QStringLiteral("xl/sharedStrings.xml"), sst);
    exceltest::setEntry(entries, QStringLiteral("xl/notsst.xml"), exceltest::xmlPart("<table/>"));
    OpenedPackage package(entries);

    TSharedStrings strings;
    ASSERT_TRUE(strings.Load(QStringLiteral("xl/sharedStrings.xml"), package.zip));
    EXPECT_NE(strings.sst, nullptr);
    // The tree is altered after loading, so the comparison below can only succeed if Save() writes
    // the bytes that were read and takes no notice of the tree.
    strings.xml.GetRoot()->ClearChildren();
    strings.xml.GetRoot()->AddChild(QStringLiteral("changed"));
    auto written = std::make_shared<quarn::TZipFileIo>();
    TQZipFile out(written);
    ASSERT_TRUE(strings.Save(QStringLiteral("xl/sharedStrings.xml"), out));
    QByteArray bytes;
    ASSERT_TRUE(written->ReadEntry(QStringLiteral("xl/sharedStrings.xml"), bytes, true));
    EXPECT_EQ(bytes, sst);

    // Clear() drops the document and with it the pointer to the sst element, but keeps the bytes.
    strings.Clear();
    EXPECT_EQ(strings.sst, nullptr);
    EXPECT_EQ(strings.stream, sst);

    TSharedStrings other;
    // The part is present and well-formed, so it is the root element, table in place of sst, that
    // makes the load fail. Open() of a whole package fails for the same reason.
    EXPECT_FALSE(other.Load(QStringLiteral("xl/notsst.xml"), package.zip));
}
