// Content types, the workbook part and the application properties, through
// open and save of packages built here.

#include "dataio/Zipfileio.h"
#include "sheet/Excelfile.h"
#include "sheet/Excelpackages.h"
#include "sheet/Excelsheet.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn::excel;

namespace {

// Shared ground for the workbook tests: write() turns an entry list into a file, the test opens it
// with TExcelFile, and saveAndRead() saves it again and reads the result through the independent
// zip reader. The helpers return values, so they can only use EXPECT checks, as ASSERT needs a
// void function; after a failed step the test therefore runs on.
class Workbooks : public ::testing::Test {
protected:
    QString write(const exceltest::Entries& entries)
    {
        // Input and output files draw on the same counter, so a test that opens and saves in a
        // loop gets t1.xlsx, out2.xlsx, t3.xlsx and so on, and a save cannot land on a package
        // still in use.
        const QString path = dir.filePath(QStringLiteral("t%1.xlsx").arg(++count));
        EXPECT_TRUE(exceltest::writePackage(path, entries));
        return path;
    }
    exceltest::Entries saveAndRead(TExcelFile& package)
    {
        // The path is new for each call, so this covers a save to a fresh file; the test of a
        // failed save builds its own path to have an existing file in the way.
        const QString out = dir.filePath(QStringLiteral("out%1.xlsx").arg(++count));
        EXPECT_TRUE(package.Save(out));
        bool ok = false;
        auto entries = exceltest::readPackage(out, &ok);
        EXPECT_TRUE(ok);
        return entries;
    }
    QByteArray entry(const exceltest::Entries& entries, const char* name)
    {
        const QByteArray* found = exceltest::findEntry(entries, QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        // A missing entry is reported with its name and comes back as empty bytes. The content
        // checks of the caller then fail as well, rather than reading through a null pointer.
        return found ? *found : QByteArray();
    }
    // Google Test builds a new fixture for each test, so the folder and the counter start afresh,
    // and QTemporaryDir removes the files when the test ends.
    QTemporaryDir dir;
    int count = 0;
};

// The children of the Types element as "Default" or the Override's part
// names, in order.
QStringList typeList(const QByteArray& contentTypes)
{
    // The list keeps document order, which lets a test compare it directly with the order it
    // expects. A Default is reduced to the bare word, so its extension and content type are not
    // covered by such a comparison.
    QStringList list;
    const QString text = QString::fromUtf8(contentTypes);
    // Only self-closing elements match. The slashes inside a content type do no harm, as the match
    // has to end in "/>", and the Types element itself fits neither name.
    static const QRegularExpression element(QStringLiteral("<(Default|Override)([^>]*)/>"));
    static const QRegularExpression part(QStringLiteral("PartName=\"([^\"]*)\""));
    for (auto it = element.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) == QLatin1String("Default"))
            list << QStringLiteral("Default");
        else
            list << part.match(m.captured(2)).captured(1);
    }
    return list;
}

// Wraps the fragments in a workbook root that declares the main namespace and the r prefix, so
// callers can write r:id without declaring anything. The view goes in front of the sheets;
// sheetsAndNames may go on with definedNames after the closing sheets tag.
QByteArray withWorkbook(const char* sheetsAndNames, const char* view = "<bookViews><workbookView/></bookViews>")
{
    const QByteArray text =
        QByteArray("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">") +
        view + sheetsAndNames + "</workbook>";
    return exceltest::xmlPart(text.constData());
}

} // namespace

TEST_F(Workbooks, TemplateSavedUnchangedKeepsItsContentTypesInOrder)
{
    TExcelFile package;
    ASSERT_TRUE(package.Open(exceltest::templatePath()));
    const auto saved = saveAndRead(package);
    // The two Default elements come first and the Overrides follow in the order a save must
    // produce. The Overrides do not follow the order of the archive entries checked at the end:
    // core.xml leads here but is second to last there.
    const QStringList expected{QStringLiteral("Default"),
                               QStringLiteral("Default"),
                               QStringLiteral("/docProps/core.xml"),
                               QStringLiteral("/xl/workbook.xml"),
                               QStringLiteral("/xl/worksheets/sheet1.xml"),
                               QStringLiteral("/xl/styles.xml"),
                               QStringLiteral("/xl/theme/theme1.xml"),
                               QStringLiteral("/docProps/app.xml")};
    const QByteArray types = entry(saved, "[Content_Types].xml");
    EXPECT_EQ(typeList(types), expected);
    // The template's content types, not made-up ones.
    const auto original = exceltest::templateEntries();
    const QByteArray originalTypes = *exceltest::findEntry(original, QStringLiteral("[Content_Types].xml"));
    // typeList() drops the content types, so they are collected separately from the saved part and
    // from the template.
    static const QRegularExpression contentType(QStringLiteral("ContentType=\"([^\"]*)\""));
    QStringList a;
    QStringList b;
    for (auto it = contentType.globalMatch(QString::fromUtf8(types)); it.hasNext();)
        a << it.next().captured(1);
    for (auto it = contentType.globalMatch(QString::fromUtf8(originalTypes)); it.hasNext();)
        b << it.next().captured(1);
    // Sorted on both sides, so this compares which types occur and how often, whatever their
    // order; the order of the elements was settled by the comparison with the expected list.
    a.sort();
    b.sort();
    EXPECT_EQ(a, b);

    // Same parts; those the editor does not rewrite byte for byte.
    QStringList savedNames;
    for (const auto& e : saved)
        savedNames << e.first;
    QStringList originalNames;
    for (const auto& e : original)
        originalNames << e.first;
    // The archive order of the template may differ from that of a save, so the names are compared
    // sorted. This catches a part that was lost, added or written twice.
    savedNames.sort();
    originalNames.sort();
    EXPECT_EQ(savedNames, originalNames);
    // These four parts have to pass through a save as raw bytes. Parsing and writing them again
    // could change spacing or quoting, which a byte comparison would show. The workbook part, its
    // relationships, the sheet, app.xml and the content types are left out, as the editor writes
    // those itself.
    for (const char* same : {"_rels/.rels", "docProps/core.xml", "xl/styles.xml", "xl/theme/theme1.xml"})
        EXPECT_EQ(entry(saved, same), *exceltest::findEntry(original, QString::fromLatin1(same))) << same;
    // The entries in the order of a save.
    QStringList order;
    for (const auto& e : saved)
        order << e.first;
    // The content types close the archive, after the parts they describe. core.xml stands right
    // before them, behind the parts that belong to the workbook.
    EXPECT_EQ(order, (QStringList{QStringLiteral("_rels/.rels"), QStringLiteral("docProps/app.xml"),
                                  QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/_rels/workbook.xml.rels"),
                                  QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/theme/theme1.xml"),
                                  QStringLiteral("xl/styles.xml"), QStringLiteral("docProps/core.xml"),
                                  QStringLiteral("[Content_Types].xml")}));
}

TEST_F(Workbooks, ThreeSheetsFromOneGiveThreeWorksheetOverrides)
{
    TExcelFile package;
    ASSERT_TRUE(package.Open(exceltest::templatePath()));
    TWorkbook& wb = package.workbook;
    for (int i = 0; i < 2; ++i) {
        const int index = wb.sheets.Duplicate(0);
        // A copy is appended behind the existing sheets and its index returned: with one sheet in
        // the template the two calls give 1 and 2.
        ASSERT_EQ(index, i + 1);
        // Duplicate() alone does not connect the copy; the test adds a relationship item that ties
        // a new id to the sheet's index. The loop counter keeps the ids apart: with a lastId of 3
        // the copies get 4 and 5.
        wb.sheetRels.emplace_back(wb.rels.lastId + 1 + i, index, &wb.rels);
    }
    const auto saved = saveAndRead(package);
    const QStringList types = typeList(entry(saved, "[Content_Types].xml"));
    // filter() matches substrings, so every part name in the worksheets folder counts, whatever
    // its number. Together with sheet3.xml below this shows that the copies got part names of
    // their own.
    EXPECT_EQ(types.filter(QStringLiteral("/xl/worksheets/")).size(), 3);
    EXPECT_TRUE(types.contains(QStringLiteral("/xl/worksheets/sheet3.xml")));
    const QByteArray ct = entry(saved, "[Content_Types].xml");
    // Counts the content type itself, since three Overrides with the right names could still carry
    // a wrong type.
    EXPECT_EQ(ct.count("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"), 3);
    const QByteArray app = entry(saved, "docProps/app.xml");
    EXPECT_TRUE(app.contains("<vt:i4>3</vt:i4>"));
    // The name comes from the second call of Duplicate(0): copies are numbered in brackets after
    // the name of their source, so the third sheet is "Sheet1 (3)".
    EXPECT_TRUE(app.contains("<vt:lpstr>Sheet1 (3)</vt:lpstr>"));
}

TEST_F(Workbooks, FailedCopyOfATemplatePartFailsTheSave)
{
    // An Override whose part is not in the archive cannot be carried over.
    auto entries = exceltest::templateEntries();
    // Only the part goes; its Override stays in the content types. Open() accepts that, and the
    // gap shows up when the save tries to carry core.xml over.
    exceltest::removeEntry(entries, QStringLiteral("docProps/core.xml"));
    TExcelFile package;
    ASSERT_TRUE(package.Open(write(entries)));
    const QString out = dir.filePath(QStringLiteral("kept.xlsx"));
    // Puts an earlier file at the target path, so the test can tell a save that fails from one
    // that destroys what was there. Its single entry holds the word "previous".
    ASSERT_TRUE(exceltest::writePackage(out, {{QStringLiteral("old"), QByteArray("previous")}}));
    const QByteArray before = exceltest::readPackage(out).front().second;
    EXPECT_FALSE(package.Save(out));
    // The target must still be a readable archive with the old entry. Checking the result of
    // Save() alone would not show whether the file had already been replaced or cut short.
    EXPECT_EQ(exceltest::readPackage(out).front().second, before);
    // No backup copy may stay behind either once the save has failed.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("kept.bak"))));
}

TEST_F(Workbooks, ActiveTab)
{
    // The loaded value is the attribute as read, or -1 where it is absent, with no check against
    // the number of sheets. Only the save brings it into range: with three sheets the last index
    // is 2, so both 5 and -1 are written as 2, while 1 and 2 stay.
    const struct {
        const char* view;
        int loaded;
        const char* written;
    } cases[] = {
        {"<bookViews><workbookView activeTab=\"2\"/></bookViews>", 2, "activeTab=\"2\""},
        {"<bookViews><workbookView/></bookViews>", -1, "activeTab=\"2\""},
        {"<bookViews><workbookView activeTab=\"5\"/></bookViews>", 5, "activeTab=\"2\""},
        {"<bookViews><workbookView activeTab=\"1\"/></bookViews>", 1, "activeTab=\"1\""},
    };
    for (const auto& c : cases) {
        auto entries = exceltest::threeSheets();
        exceltest::setEntry(entries, QStringLiteral("xl/workbook.xml"),
                            withWorkbook("<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
                                         "<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId2\"/>"
                                         "<sheet name=\"Sheet3\" sheetId=\"3\" r:id=\"rId3\"/></sheets>",
                                         c.view));
        TExcelFile package;
        ASSERT_TRUE(package.Open(write(entries))) << c.view;
        // Checked before the save, so the raw value is seen and not one that writing might have
        // adjusted.
        EXPECT_EQ(package.workbook.activeTab, c.loaded) << c.view;
        EXPECT_TRUE(entry(saveAndRead(package), "xl/workbook.xml").contains(c.written)) << c.view;
    }
}

TEST_F(Workbooks, SheetIdsRenumberedAndRelationshipIds)
{
    auto entries = exceltest::threeSheets();
    // Sheets rId1 and rId3; shared strings among the workbook parts.
    exceltest::setEntry(entries, QStringLiteral("xl/workbook.xml"),
                        withWorkbook("<sheets><sheet name=\"A\" sheetId=\"3\" r:id=\"rId1\"/>"
                                     "<sheet name=\"B\" sheetId=\"7\" r:id=\"rId3\"/></sheets>"));
    exceltest::setEntry(
        entries, QStringLiteral("xl/_rels/workbook.xml.rels"),
        exceltest::relationships(exceltest::relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                 exceltest::relationship("rId2", "theme", "theme/theme1.xml") +
                                 exceltest::relationship("rId3", "worksheet", "worksheets/sheet2.xml") +
                                 exceltest::relationship("rId4", "styles", "styles.xml") +
                                 exceltest::relationship("rId5", "sharedStrings", "sharedStrings.xml")));
    exceltest::setEntry(entries, QStringLiteral("xl/sharedStrings.xml"),
                        exceltest::xmlPart("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                           "count=\"0\" uniqueCount=\"0\"/>"));
    QByteArray types = *exceltest::findEntry(entries, QStringLiteral("[Content_Types].xml"));
    // Adds the Override in front of the closing tag, so the shared strings are declared as a part
    // like the others and the saved content types can be checked for them.
    types.replace(
        QByteArray("</Types>"),
        QByteArray(
            "<Override PartName=\"/xl/sharedStrings.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>"));
    exceltest::setEntry(entries, QStringLiteral("[Content_Types].xml"), types);
    TExcelFile package;
    ASSERT_TRUE(package.Open(write(entries)));
    ASSERT_NE(package.workbook.sharedStrings, nullptr);
    const auto saved = saveAndRead(package);
    const QByteArray workbook = entry(saved, "xl/workbook.xml");
    // sheetId is rewritten as position plus one, so 3 and 7 become 1 and 2, while r:id keeps the
    // number it was read with. The space before "/>" belongs to the written form and is part of
    // the match.
    EXPECT_TRUE(workbook.contains("<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\" />"));
    EXPECT_TRUE(workbook.contains("<sheet name=\"B\" sheetId=\"2\" r:id=\"rId3\" />"));
    const QString rels = QString::fromUtf8(entry(saved, "xl/_rels/workbook.xml.rels"));
    // Captures the id, the last segment of the type and the target. It depends on the attributes
    // being written in the order Id, Type, Target.
    static const QRegularExpression rel(QStringLiteral("Id=\"(rId\\d+)\" Type=\"[^\"]*/(\\w+)\" Target=\"([^\"]*)\""));
    QStringList found;
    for (auto it = rel.globalMatch(rels); it.hasNext();) {
        const auto m = it.next();
        found << m.captured(1) + QLatin1Char(' ') + m.captured(2) + QLatin1Char(' ') + m.captured(3);
    }
    // Sheets keep their ids, rId1 and rId3, and come first. The other parts are numbered on from
    // the highest sheet id: theme moves from rId2 to rId4, styles from rId4 to rId5 and shared
    // strings from rId5 to rId6. The free rId2 is not filled, and the highest number read, 5, is
    // not the starting point.
    EXPECT_EQ(found,
              (QStringList{QStringLiteral("rId1 worksheet worksheets/sheet1.xml"),
                           QStringLiteral("rId3 worksheet worksheets/sheet2.xml"),
                           QStringLiteral("rId4 theme theme/theme1.xml"), QStringLiteral("rId5 styles styles.xml"),
                           QStringLiteral("rId6 sharedStrings sharedStrings.xml")}));
    // The shared strings leave the save with the bytes they came in with.
    EXPECT_EQ(entry(saved, "xl/sharedStrings.xml"),
              *exceltest::findEntry(entries, QStringLiteral("xl/sharedStrings.xml")));
    EXPECT_TRUE(typeList(entry(saved, "[Content_Types].xml")).contains(QStringLiteral("/xl/sharedStrings.xml")));

    // The template's own numbering comes back as read.
    TExcelFile plain;
    ASSERT_TRUE(plain.Open(exceltest::templatePath()));
    // With one sheet at rId1 the same numbering gives theme rId2 and styles rId3. Each search text
    // runs from the id into the type, so a position stands for a number and a kind together.
    const QByteArray templateRels = entry(saveAndRead(plain), "xl/_rels/workbook.xml.rels");
    EXPECT_LT(templateRels.indexOf(
                  "rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"),
              templateRels.indexOf(
                  "rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme"));
    EXPECT_LT(
        templateRels.indexOf("rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme"),
        templateRels.indexOf(
            "rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"));
}

TEST_F(Workbooks, LoadFailures)
{
    // Each case damages one aspect of the valid template, and Open() has to refuse it. The text
    // names the case in the failure message, since the loop reports the same line for all of them.
    const struct {
        const char* what;
        std::function<void(exceltest::Entries&)> change;
    } cases[] = {
        {"no content types", [](auto& e) { exceltest::removeEntry(e, QStringLiteral("[Content_Types].xml")); }},
        {"no app part", [](auto& e) { exceltest::removeEntry(e, QStringLiteral("docProps/app.xml")); }},
        {"workbook only as a Default",
         [](auto& e) {
             QByteArray t = *exceltest::findEntry(e, QStringLiteral("[Content_Types].xml"));
             // The Override now names another part, so workbook.xml has no Override of its own. A
             // content type that applies through a Default is not enough for Open() to find the
             // workbook.
             t.replace("PartName=\"/xl/workbook.xml\"", "PartName=\"/xl/other.xml\"");
             exceltest::setEntry(e, QStringLiteral("[Content_Types].xml"), t);
         }},
        {"no workbook relationships",
         [](auto& e) { exceltest::removeEntry(e, QStringLiteral("xl/_rels/workbook.xml.rels")); }},
        {"missing sheet", [](auto& e) { exceltest::removeEntry(e, QStringLiteral("xl/worksheets/sheet1.xml")); }},
        {"missing workbook-level target", [](auto& e) { exceltest::removeEntry(e, QStringLiteral("xl/styles.xml")); }},
        {"shared strings not sst",
         [](auto& e) {
             // The list is cut down to the worksheet and the shared strings, so theme and styles
             // play no part in this case. The target exists and is well-formed XML; what Open()
             // refuses is its root element, table in place of sst.
             exceltest::setEntry(
                 e, QStringLiteral("xl/_rels/workbook.xml.rels"),
                 exceltest::relationships(exceltest::relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                          exceltest::relationship("rId2", "sharedStrings", "sharedStrings.xml")));
             exceltest::setEntry(e, QStringLiteral("xl/sharedStrings.xml"), exceltest::xmlPart("<table/>"));
         }},
        {"relationship rId0",
         [](auto& e) {
             // The number has to be positive. TRelFile::ReadRelationship gives 0 for this id, the
             // same value it gives for an id it cannot read.
             exceltest::setEntry(
                 e, QStringLiteral("xl/_rels/workbook.xml.rels"),
                 exceltest::relationships(exceltest::relationship("rId0", "worksheet", "worksheets/sheet1.xml")));
         }},
        {"no positive number anywhere",
         [](auto& e) {
             // Neither the sheet element nor the emptied relationship list yields a number, which
             // leaves nothing to number from.
             exceltest::setEntry(e, QStringLiteral("xl/workbook.xml"),
                                 withWorkbook("<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"x\"/></sheets>"));
             exceltest::setEntry(e, QStringLiteral("xl/_rels/workbook.xml.rels"), exceltest::relationships(""));
         }},
        {"not well-formed sheet",
         [](auto& e) {
             // The inner element is never closed, so this part exists and can be read from the
             // archive but does not parse.
             exceltest::setEntry(e, QStringLiteral("xl/worksheets/sheet1.xml"),
                                 QByteArray("<worksheet><a></worksheet>"));
         }},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, so that the damage done by one does not carry over into the
        // next.
        auto entries = exceltest::templateEntries();
        c.change(entries);
        TExcelFile package;
        EXPECT_FALSE(package.Open(write(entries))) << c.what;
    }
    // Types without "/" and a sheet element no relationship names are passed
    // over without failing.
    auto entries = exceltest::templateEntries();
    exceltest::setEntry(entries, QStringLiteral("xl/workbook.xml"),
                        withWorkbook("<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
                                     "<sheet name=\"Lost\" sheetId=\"2\" r:id=\"rId8\"/></sheets>"));
    QByteArray rels = *exceltest::findEntry(entries, QStringLiteral("xl/_rels/workbook.xml.rels"));
    // A type without a slash has no last segment to take a kind from. The entry is skipped before
    // its target is looked for: nothing.xml does not exist, and yet Open() succeeds.
    rels.replace("</Relationships>",
                 "<Relationship Id=\"rId7\" Type=\"custom\" Target=\"nothing.xml\"/></Relationships>");
    exceltest::setEntry(entries, QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
    TExcelFile package;
    ASSERT_TRUE(package.Open(write(entries)));
    // The highest relationship is rId7, but the second sheet element names rId8. Numbers used by
    // sheet elements count as well, so an id handed out as lastId + 1 cannot meet one already
    // written there.
    EXPECT_EQ(package.workbook.rels.lastId, 8);
    // The sheet with no matching relationship keeps its place in the list, so the indexes of the
    // sheets stay those of the workbook part; an empty entryName marks that no part was loaded for
    // it.
    EXPECT_TRUE(package.workbook.sheets.GetSheet(1)->entryName.isEmpty());
}

TEST_F(Workbooks, PrintAreasAndDefinedNames)
{
    auto entries = exceltest::threeSheets();
    // Four names for four outcomes: a hidden filter name that is kept, a print area in the
    // unquoted form, a print area in the quoted form, and a plain name without a sheet. The print
    // areas stand in reverse sheet order, so localSheetId and not the position has to pick the
    // sheet.
    exceltest::setEntry(
        entries, QStringLiteral("xl/workbook.xml"),
        withWorkbook(
            "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
            "<sheet name=\"集計\" sheetId=\"2\" r:id=\"rId2\"/>"
            "<sheet name=\"Sheet3\" sheetId=\"3\" r:id=\"rId3\"/></sheets>"
            "<definedNames>"
            "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" hidden=\"1\">Sheet1!$A$1:$B$9</definedName>"
            "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"2\">Sheet3!$A$1:$C$3</definedName>"
            "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"1\">'集計'!$A$1:$J$40</definedName>"
            "<definedName name=\"range\">Sheet1!$C$1</definedName>"
            "</definedNames>"));
    TExcelFile package;
    ASSERT_TRUE(package.Open(write(entries)));
    TWorkbook& wb = package.workbook;
    // The sheet takes the bare range; the quoted sheet name and the exclamation mark are cut off
    // on load and put back on save.
    EXPECT_EQ(wb.sheets.GetSheet(1)->printArea, QStringLiteral("$A$1:$J$40"));
    EXPECT_TRUE(wb.sheets.GetSheet(2)->printArea.isEmpty()); // the unquoted form is dropped
    // Both print areas leave the general list, including the one that was dropped. What remains is
    // the filter name and "range".
    EXPECT_EQ(wb.definedNames.size(), 2u);
    const QString workbook = QString::fromUtf8(entry(saveAndRead(package), "xl/workbook.xml"));
    // Print areas are written from the sheets and stand ahead of the general names, so the
    // expected order is area, filter, range, although the filter came first in the source. The
    // apostrophes around the sheet name are written as entities.
    const qsizetype area = workbook.indexOf(QStringLiteral(
        "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"1\">&apos;集計&apos;!$A$1:$J$40</definedName>"));
    const qsizetype filter = workbook.indexOf(QStringLiteral(
        "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" hidden=\"1\">Sheet1!$A$1:$B$9</definedName>"));
    const qsizetype range = workbook.indexOf(QStringLiteral("<definedName name=\"range\">Sheet1!$C$1</definedName>"));
    // indexOf() gives -1 for a text that is not there. As the area must be found at 0 or later and
    // each further name must lie behind the one before, the three checks together also prove that
    // all three names exist.
    EXPECT_GE(area, 0);
    EXPECT_GT(filter, area);
    EXPECT_GT(range, filter);
    // The dropped print area does not come back under another name or in the general list.
    EXPECT_FALSE(workbook.contains(QStringLiteral("Sheet3!$A$1:$C$3")));
}

TEST_F(Workbooks, ApplicationPropertiesFollowTheSheets)
{
    auto entries = exceltest::templateEntries();
    // Starts from one worksheet and one named range, with Japanese headings, since the counts are
    // found by the heading text. The extra attribute on the titles vector is there to show what
    // happens to attributes the editor does not write.
    exceltest::setEntry(
        entries, QStringLiteral("docProps/app.xml"),
        exceltest::xmlPart(
            "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
            "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
            "<HeadingPairs><vt:vector size=\"4\" baseType=\"variant\">"
            "<vt:variant><vt:lpstr>ワークシート</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant>"
            "<vt:variant><vt:lpstr>名前付き一覧</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant>"
            "</vt:vector></HeadingPairs>"
            "<TitlesOfParts><vt:vector size=\"2\" baseType=\"lpstr\" extra=\"x\">"
            "<vt:lpstr>Sheet1</vt:lpstr><vt:lpstr>Sheet1!Print_Area</vt:lpstr></vt:vector></TitlesOfParts>"
            "</Properties>"));
    TExcelFile package;
    ASSERT_TRUE(package.Open(write(entries)));
    TWorkbook& wb = package.workbook;
    const int index = wb.sheets.Duplicate(0);
    ASSERT_EQ(index, 1);
    wb.sheetRels.emplace_back(wb.rels.lastId + 1, index, &wb.rels);
    // Renamed after the copy, so the titles have to follow the present name. This name is written
    // in quotes in front of Print_Area, whereas Sheet1 stands without them.
    wb.sheets.GetSheet(1)->SetName(QStringLiteral("集計"));
    wb.sheets.GetSheet(1)->printArea = QStringLiteral("$A$1:$B$2");
    const QString app = QString::fromUtf8(entry(saveAndRead(package), "docProps/app.xml"));
    // The number after a heading is tied to that heading by matching the whole run of text, line
    // breaks and indentation included. Both counts go from 1 to 2: two worksheets, and two names
    // ending in Print_Area.
    EXPECT_TRUE(app.contains(QStringLiteral("<vt:variant>\r\n        <vt:lpstr>ワークシート</vt:lpstr>\r\n      "
                                            "</vt:variant>\r\n      <vt:variant>\r\n        <vt:i4>2</vt:i4>")));
    EXPECT_TRUE(app.contains(QStringLiteral("<vt:variant>\r\n        <vt:lpstr>名前付き一覧</vt:lpstr>\r\n      "
                                            "</vt:variant>\r\n      <vt:variant>\r\n        <vt:i4>2</vt:i4>")));
    EXPECT_TRUE(app.contains(QStringLiteral("<vt:vector size=\"4\" baseType=\"variant\">"))); // untouched
    // The titles are the two sheets in order, then the new print area, then the title that was
    // there before, which gives a size of 4. The vector is written with size and baseType only, so
    // the extra attribute is gone. The size of 4 in the headings is unrelated: it counts two
    // headings with their two numbers.
    EXPECT_TRUE(app.contains(QStringLiteral("<vt:vector size=\"4\" baseType=\"lpstr\">\r\n"
                                            "      <vt:lpstr>Sheet1</vt:lpstr>\r\n"
                                            "      <vt:lpstr>集計</vt:lpstr>\r\n"
                                            "      <vt:lpstr>&apos;集計&apos;!Print_Area</vt:lpstr>\r\n"
                                            "      <vt:lpstr>Sheet1!Print_Area</vt:lpstr>\r\n"
                                            "    </vt:vector>")))
        << app.toStdString();
    // The workbook has no chart sheet, and no heading for charts is added.
    EXPECT_FALSE(app.contains(QStringLiteral("グラフ")));
}

TEST_F(Workbooks, ChartSheetWithoutChartHeadingAndMissingWorksheetHeading)
{
    // A chartsheet counts among the titles; without a "グラフ" heading no
    // chart count is written.
    auto entries = exceltest::templateEntries();
    exceltest::setEntry(entries, QStringLiteral("xl/workbook.xml"),
                        withWorkbook("<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
                                     "<sheet name=\"Chart1\" sheetId=\"2\" r:id=\"rId4\"/></sheets>"));
    QByteArray rels = *exceltest::findEntry(entries, QStringLiteral("xl/_rels/workbook.xml.rels"));
    rels.replace(
        QByteArray("</Relationships>"),
        QByteArray(exceltest::relationship("rId4", "chartsheet", "chartsheets/sheet1.xml") + "</Relationships>"));
    exceltest::setEntry(entries, QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
    // The chart sheet is reachable through its relationship alone, as the content types get no
    // Override for it; Open() accepts the package all the same.
    exceltest::setEntry(
        entries, QStringLiteral("xl/chartsheets/sheet1.xml"),
        exceltest::xmlPart("<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>"));
    {
        TExcelFile package;
        ASSERT_TRUE(package.Open(write(entries)));
        EXPECT_EQ(package.workbook.sheets.GetSheet(1)->isChartsheet, 1);
        const QString app = QString::fromUtf8(entry(saveAndRead(package), "docProps/app.xml"));
        // The worksheet count stays at 1 although the workbook has two sheets, while the titles
        // below list both. A chart sheet adds a title but must not be counted as a worksheet.
        EXPECT_TRUE(app.contains(QStringLiteral("<vt:i4>1</vt:i4>")));
        EXPECT_TRUE(app.contains(QStringLiteral("<vt:lpstr>Sheet1</vt:lpstr>\r\n      <vt:lpstr>Chart1</vt:lpstr>")));
    }

    QByteArray app = *exceltest::findEntry(entries, QStringLiteral("docProps/app.xml"));
    // The worksheet count is found by its Japanese heading. With an English one there is no place
    // to write it, which Open() does not mind but the writing step does.
    app.replace("ワークシート", "Worksheets");
    exceltest::setEntry(entries, QStringLiteral("docProps/app.xml"), app);
    TExcelFile package;
    ASSERT_TRUE(package.Open(write(entries)));
    auto written = std::make_shared<quarn::TZipFileIo>();
    TQZipFile zip(written);
    // Called directly first, to show that this step is the one that fails and that it adds no
    // entry to the archive. The whole save then has to fail with it and leave no file at the
    // target.
    EXPECT_FALSE(package.app.WriteSheetTitles(QStringLiteral("docProps/app.xml"), zip, package.workbook));
    EXPECT_TRUE(written->Entries().empty());
    EXPECT_FALSE(package.Save(dir.filePath(QStringLiteral("never.xlsx"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("never.xlsx"))));
}
