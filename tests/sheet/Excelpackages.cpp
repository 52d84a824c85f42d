/*
 * Builds xlsx packages in memory by taking the template's entry list and replacing or adding
 * parts. threeSheets lays the base, and sheetsWithDrawing edits its result, so a changed name or
 * id in the first carries over into the second. The parts point at one another by path and by
 * relationship id, so an entry name, its content type, the relationship that targets it and the
 * r:id that uses it have to change together. Nothing is written to disk here.
 */
#include "sheet/Excelpackages.h"

namespace exceltest {

namespace {

const char* const ContentTypesHead = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";

// part takes the absolute form with a leading slash, unlike entry names: "/xl/styles.xml" here is
// "xl/styles.xml" in setEntry. Both strings go in unescaped. The name is legal because override is
// a keyword only in certain positions.
QByteArray override(const char* part, const char* type)
{
    return QByteArray("<Override PartName=\"") + part + "\" ContentType=\"" + type + "\"/>";
}

} // namespace

QByteArray relationships(const QByteArray& children)
{
    const QByteArray text = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                            children + "</Relationships>";
    return xmlPart(text.constData());
}

QByteArray relationship(const char* id, const char* kind, const char* target)
{
    const QByteArray k(kind);
    // "theme" becomes RelNs followed by "theme", while a full URL holds a slash and stays as
    // given. An empty kind yields Type="", not the bare namespace.
    const QByteArray type = (k.isEmpty() || k.contains('/')) ? k : QByteArray(RelNs) + k;
    return QByteArray("<Relationship Id=\"") + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

Entries threeSheets()
{
    Entries entries = templateEntries();
    // This is a copy because findEntry returns a pointer into entries, which the appending
    // setEntry calls below may invalidate. The template has to hold this part.
    const QByteArray sheet = *findEntry(entries, QStringLiteral("xl/worksheets/sheet1.xml"));
    setEntry(entries, QStringLiteral("xl/worksheets/sheet2.xml"), sheet);
    setEntry(entries, QStringLiteral("xl/worksheets/sheet3.xml"), sheet);
    // Each r:id here must match an Id in the workbook's relationships part below, which is what
    // ties a sheet name to its file.
    setEntry(entries, QStringLiteral("xl/workbook.xml"),
             xmlPart("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                     "<bookViews><workbookView activeTab=\"0\"/></bookViews>"
                     "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
                     "<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId2\"/>"
                     "<sheet name=\"Sheet3\" sheetId=\"3\" r:id=\"rId3\"/></sheets>"
                     "<definedNames/>"
                     "</workbook>"));
    // Targets are relative to the workbook's folder, so "worksheets/sheet2.xml" means
    // xl/worksheets/sheet2.xml. The workbook XML names only rId1 to rId3; theme and styles are
    // found by their type.
    setEntry(entries, QStringLiteral("xl/_rels/workbook.xml.rels"),
             relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                           relationship("rId2", "worksheet", "worksheets/sheet2.xml") +
                           relationship("rId3", "worksheet", "worksheets/sheet3.xml") +
                           relationship("rId4", "theme", "theme/theme1.xml") +
                           relationship("rId5", "styles", "styles.xml")));
    const char* ws = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
    // This replaces the template's whole list. The png and vml defaults match nothing added here,
    // but sheetsWithDrawing relies on them: its picture and VML drawing get no Override of their
    // own.
    QByteArray types =
        QByteArray(ContentTypesHead) +
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"vml\" ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>" +
        override("/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml") +
        override("/xl/worksheets/sheet1.xml", ws) + override("/xl/worksheets/sheet2.xml", ws) +
        override("/xl/worksheets/sheet3.xml", ws) +
        override("/xl/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml") +
        override("/xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml") +
        override("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml") +
        override("/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    types += "</Types>";
    setEntry(entries, QStringLiteral("[Content_Types].xml"), xmlPart(types.constData()));
    return entries;
}

Entries sheetsWithDrawing()
{
    Entries entries = threeSheets();
    QByteArray types = *findEntry(entries, QStringLiteral("[Content_Types].xml"));
    // The closing tag is swapped for the new overrides plus the tag itself, which inserts them at
    // the end. Without an exact "</Types>" in the text, nothing would be added and no error
    // raised.
    types.replace(
        QByteArray("</Types>"),
        QByteArray(
            override("/xl/drawings/drawing1.xml", "application/vnd.openxmlformats-officedocument.drawing+xml") +
            override("/xl/charts/chart1.xml", "application/vnd.openxmlformats-officedocument.drawingml.chart+xml") +
            override("/xl/charts/chart2.xml", "application/vnd.openxmlformats-officedocument.drawingml.chart+xml") +
            override("/xl/comments1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml") +
            "</Types>"));
    setEntry(entries, QStringLiteral("[Content_Types].xml"), types);
    QByteArray sheet = *findEntry(entries, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Only sheet 1 changes, since sheets 2 and 3 are separate copies. The r prefix must be
    // declared in the template's worksheet element. The comments part, rId2, is not mentioned here
    // because a worksheet has no element for it; it is found through the relationship type.
    sheet.replace("</worksheet>", "<drawing r:id=\"rId1\"/><legacyDrawing r:id=\"rId3\"/></worksheet>");
    setEntry(entries, QStringLiteral("xl/worksheets/sheet1.xml"), sheet);
    // These targets start from xl/worksheets, so "../drawings/drawing1.xml" resolves to
    // xl/drawings/drawing1.xml.
    setEntry(entries, QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"),
             relationships(relationship("rId1", "drawing", "../drawings/drawing1.xml") +
                           relationship("rId2", "comments", "../comments1.xml") +
                           relationship("rId3", "vmlDrawing", "../drawings/vmlDrawing1.vml")));
    // The drawing has no anchors, so its charts and picture are tied to it by the relationships
    // part alone.
    setEntry(entries, QStringLiteral("xl/drawings/drawing1.xml"),
             xmlPart("<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\"/>"));
    setEntry(entries, QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"),
             relationships(relationship("rId1", "chart", "../charts/chart1.xml") +
                           relationship("rId2", "image", "../media/image1.png") +
                           relationship("rId3", "chart", "../charts/chart2.xml")));
    // The two charts differ only in the cell they refer to, A1 or B1, which lets their contents be
    // told apart after a round trip.
    setEntry(entries, QStringLiteral("xl/charts/chart1.xml"),
             xmlPart("<c:chartSpace xmlns:c=\"urn:c\"><c:f>Sheet1!$A$1</c:f></c:chartSpace>"));
    setEntry(entries, QStringLiteral("xl/charts/chart2.xml"),
             xmlPart("<c:chartSpace xmlns:c=\"urn:c\"><c:f>Sheet1!$B$1</c:f></c:chartSpace>"));
    // These eight bytes are just the PNG signature, with no image data behind it.
    setEntry(entries, QStringLiteral("xl/media/image1.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    setEntry(
        entries, QStringLiteral("xl/comments1.xml"),
        xmlPart(
            "<comments "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><authors><author>a</author></authors>"
            "<commentList/></comments>"));
    setEntry(entries, QStringLiteral("xl/drawings/vmlDrawing1.vml"), QByteArray("<xml></xml>"));
    return entries;
}

} // namespace exceltest
