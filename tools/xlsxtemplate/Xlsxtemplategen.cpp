// Writes the shipped workbook template "src.xlsx": one empty worksheet
// "Sheet1", a minimal style part (IPAPGothic 11 pt, Japanese charset), a
// minimal theme, and the package parts around them, written from the Office
// Open XML format.
//
//   xlsxtemplategen <folder>          writes <folder>/src.xlsx
//   xlsxtemplategen --check <folder>  exit status 0 when <folder>/src.xlsx
//                                     holds exactly these entries with exactly
//                                     these contents, 1 otherwise
//
// The comparison is by entry names and contents, not by the zip bytes, which
// carry time stamps.
//
// The workbook editor parses some of these parts and writes them again: its
// parser folds runs of blanks inside texts, so no text here has blanks that
// matter.

#include "dataio/Zipfileio.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Every part gets this prefix in templateEntries(), so the part bodies below start at their root
// element. The check compares bytes, so the CRLF at the end counts as content too.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// The two Default lines type parts by file extension, and an Override types one part by its full
// name. The .rels parts rely on the Default for "rels". A part added to templateEntries() without
// an Override would be typed as plain application/xml. PartName starts with a slash, while the
// entry names in templateEntries() do not: "/xl/styles.xml" here is the entry "xl/styles.xml".
const char* const kContentTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/theme/theme1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "<Override PartName=\"/docProps/app.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
    "</Types>";

// Readers start here and follow the officeDocument relationship to the workbook. Targets are
// relative to the package root because this part lies in the top-level _rels folder.
const char* const kPackageRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
    "Target=\"docProps/core.xml\"/>"
    "<Relationship Id=\"rId3\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" "
    "Target=\"docProps/app.xml\"/>"
    "</Relationships>";

// HeadingPairs holds pairs of a heading and a number, so its vector size of 2 means one pair: the
// heading for worksheets and the count 1. That count says how many of the TitlesOfParts belong to
// the heading. The title repeats the sheet name in kWorkbook, so a renamed or added sheet has to
// be changed in both places.
const char* const kApp =
    "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
    "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
    "<Application>Pelorum</Application>"
    "<DocSecurity>0</DocSecurity>"
    "<ScaleCrop>false</ScaleCrop>"
    "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\">"
    "<vt:variant><vt:lpstr>ワークシート</vt:lpstr></vt:variant>"
    "<vt:variant><vt:i4>1</vt:i4></vt:variant>"
    "</vt:vector></HeadingPairs>"
    "<TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>Sheet1</vt:lpstr></vt:vector></TitlesOfParts>"
    "<LinksUpToDate>false</LinksUpToDate>"
    "<SharedDoc>false</SharedDoc>"
    "<HyperlinksChanged>false</HyperlinksChanged>"
    "</Properties>";

// The two times are fixed text, not the clock, so each run produces the same bytes and --check can
// compare this part exactly.
const char* const kCore =
    "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
    "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
    "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2026-01-01T00:00:00Z</dcterms:created>"
    "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2026-01-01T00:00:00Z</dcterms:modified>"
    "</cp:coreProperties>";

// The sheet element has no path of its own: r:id "rId1" is looked up in kWorkbookRels, which leads
// to worksheets/sheet1.xml. activeTab counts sheets from zero, so 0 selects Sheet1.
const char* const kWorkbook = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                              "<bookViews><workbookView xWindow=\"0\" yWindow=\"0\" windowWidth=\"20000\" "
                              "windowHeight=\"10000\" activeTab=\"0\"/>"
                              "</bookViews>"
                              "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                              "</workbook>";

// Targets here are relative to the xl folder, where the workbook lies: "theme/theme1.xml" means
// the entry "xl/theme/theme1.xml". Only rId1 is named in kWorkbook; readers find the theme and the
// styles by relationship type.
const char* const kWorkbookRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" Target=\"theme/theme1.xml\"/>"
    "<Relationship Id=\"rId3\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";

// The x14ac prefix is declared and ignorable: the rows the writer adds carry
// an attribute of that namespace, which readers then pass over.
const char* const kSheet =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" mc:Ignorable=\"x14ac\">"
    "<dimension ref=\"A1\"/>"
    "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
    "<sheetFormatPr defaultRowHeight=\"13.5\"/>"
    "<sheetData/>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
    "</worksheet>";

// The parts of a style refer to each other by position, counted from zero: a cell without a style
// uses cellXfs 0, whose fontId 0 is the IPAPGothic font and whose xfId 0 is the Normal style's
// format. Inserting an element ahead of another shifts these indexes, and each count attribute has
// to follow its list. Spreadsheet programs reserve the first two fills for none and gray125, so a
// fill of one's own belongs after them.
const char* const kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"IPAPGothic\"/><family val=\"3\"/><charset "
    "val=\"128\"/></font>"
    "</fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
    "patternType=\"gray125\"/></fill>"
    "</fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "<dxfs count=\"0\"/>"
    "<tableStyles count=\"0\"/>"
    "</styleSheet>";

// Builds one colour slot of the theme: "dk2" with "203040" gives <a:dk2><a:srgbClr
// val="203040"/></a:dk2>. The colour is six hex digits without a leading #. Both arguments go into
// the XML unescaped, so they have to be plain names and digits.
QByteArray themeColour(const char* name, const char* rgb)
{
    return QByteArray("<a:") + name + "><a:srgbClr val=\"" + rgb + "\"/></a:" + name + ">";
}

// The colour slots have to stay in the order dk1, lt1, dk2, lt2, accent1 to accent6, hlink,
// folHlink, because the schema defines them as a sequence.
QByteArray theme()
{
    // phClr is a placeholder: the object that uses the style supplies the actual colour.
    QByteArray fill = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    // Line widths are in EMU, 12700 to the point, so 9525 is 0.75 pt.
    QByteArray line = "<a:ln w=\"9525\">" + fill + "</a:ln>";
    QByteArray effect = "<a:effectStyle><a:effectLst/></a:effectStyle>";
    QByteArray fonts = "<a:latin typeface=\"IPAPGothic\"/><a:ea typeface=\"IPAPGothic\"/><a:cs typeface=\"\"/>";
    // The format scheme needs at least three fills, lines, effects and background fills, one per
    // style strength, which is why the same element is repeated three times in each list. The
    // leading QByteArray makes the + operators join byte arrays, as two plain C strings cannot be
    // added.
    return QByteArray("<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Pelorum\">"
                      "<a:themeElements>"
                      "<a:clrScheme name=\"Pelorum\">"
                      "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
                      "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>") +
           themeColour("dk2", "203040") + themeColour("lt2", "F0F0F0") + themeColour("accent1", "3366CC") +
           themeColour("accent2", "CC3333") + themeColour("accent3", "339933") + themeColour("accent4", "9933CC") +
           themeColour("accent5", "33AACC") + themeColour("accent6", "FF9900") + themeColour("hlink", "0000FF") +
           themeColour("folHlink", "800080") +
           "</a:clrScheme>"
           "<a:fontScheme name=\"Pelorum\"><a:majorFont>" +
           fonts + "</a:majorFont><a:minorFont>" + fonts +
           "</a:minorFont></a:fontScheme>"
           "<a:fmtScheme name=\"Pelorum\">"
           "<a:fillStyleLst>" +
           fill + fill + fill + "</a:fillStyleLst><a:lnStyleLst>" + line + line + line +
           "</a:lnStyleLst><a:effectStyleLst>" + effect + effect + effect + "</a:effectStyleLst><a:bgFillStyleLst>" +
           fill + fill + fill +
           "</a:bgFillStyleLst>"
           "</a:fmtScheme>"
           "</a:themeElements>"
           "</a:theme>";
}

// The single source for both modes: main() writes these entries in this order, and check()
// compares them by position. Reordering the list therefore makes an archive written earlier fail
// the check, even with the same contents.
std::vector<std::pair<QString, QByteArray>> templateEntries()
{
    // The stated return type forces a finished QByteArray, even if Qt is built to make + yield a
    // lazy builder that refers to its operands.
    auto part = [](const QByteArray& body) -> QByteArray { return QByteArray(kDeclaration) + body; };
    return {
        {QStringLiteral("[Content_Types].xml"), part(kContentTypes)},
        {QStringLiteral("_rels/.rels"), part(kPackageRels)},
        {QStringLiteral("docProps/app.xml"), part(QByteArray(kApp))},
        {QStringLiteral("docProps/core.xml"), part(kCore)},
        {QStringLiteral("xl/workbook.xml"), part(kWorkbook)},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), part(kWorkbookRels)},
        {QStringLiteral("xl/worksheets/sheet1.xml"), part(kSheet)},
        {QStringLiteral("xl/theme/theme1.xml"), part(theme())},
        {QStringLiteral("xl/styles.xml"), part(kStyles)},
    };
}

// Reports each difference it finds on stderr instead of stopping at the first, and returns 0 only
// if there was none. An archive that cannot be opened counts as a mismatch and also gives 1.
int check(const QString& path)
{
    const auto expected = templateEntries();
    quarn::TZipFileIo archive;
    if (!archive.Open(path, 1)) {
        std::fprintf(stderr, "%s cannot be opened as a zip archive\n", qPrintable(path));
        return 1;
    }
    archive.HoldArchiveOpen(true);
    int rc = 0;
    const auto& entries = archive.Entries();
    // A differing count fails the check by itself, but the entries both sides have are still
    // compared below.
    if (entries.size() != expected.size()) {
        std::fprintf(stderr, "%s holds %zu entries, the generator writes %zu\n", qPrintable(path), entries.size(),
                     expected.size());
        rc = 1;
    }
    // Stops at the shorter list, so surplus entries show up only in the count message above.
    // Entries are paired by index: if docProps/app.xml were missing, eight entries would remain
    // and positions 2 to 7 would each report a wrong name.
    for (size_t i = 0; i < expected.size() && i < entries.size(); ++i) {
        QByteArray content;
        // Contents are read only once the names agree. A failed read is reported the same way as
        // differing bytes.
        if (entries[i]->name != expected[i].first) {
            std::fprintf(stderr, "entry %zu is %s, the generator writes %s\n", i, qPrintable(entries[i]->name),
                         qPrintable(expected[i].first));
            rc = 1;
        } else if (!archive.ReadEntry(expected[i].first, content, true) || content != expected[i].second) {
            std::fprintf(stderr, "%s differs from what the generator writes\n", qPrintable(expected[i].first));
            rc = 1;
        }
    }
    archive.Close(true);
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    // arguments() below needs the application object to exist; no event loop is started.
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // The switch counts only as the first argument. With "<folder> --check" two arguments are left
    // over, and with "--check" alone none, so both end in the usage message.
    const bool checking = !args.isEmpty() && args.first() == QStringLiteral("--check");
    if (checking)
        args.removeFirst();
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: xlsxtemplategen [--check] <folder>\n");
        // Status 2 stands for wrong usage or a failed write, which keeps it apart from the 1 of a
        // failed comparison.
        return 2;
    }
    // filePath() only joins the names; it neither creates the folder nor tests that it exists.
    const QString path = QDir(args.first()).filePath(QStringLiteral("src.xlsx"));
    if (checking)
        return check(path);
    quarn::TZipFileIo archive;
    // An entry that cannot be added ends the run before Save() is reached, so Save() is called
    // only with the full set.
    for (const auto& [name, content] : templateEntries()) {
        if (!archive.WriteEntry(name, content, false)) {
            std::fprintf(stderr, "cannot add %s\n", qPrintable(name));
            return 2;
        }
    }
    if (!archive.Save(path, false)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 2;
    }
    return 0;
}
