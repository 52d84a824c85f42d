/*
 * Builds bore log documents as text, reads them through the plain XML and zlib container entry
 * points, and checks the resulting TBoringLog and the message boxes raised. The smaller tests go
 * through readText, which parses the text itself; the file tests write into a temporary directory,
 * so that the file name takes part in the decision. All of them share the process-wide message
 * store, which has to be emptied before a read if its contents are to be compared afterwards. A
 * log is normally created afresh for each read, and where a field must be shown as untouched or
 * overwritten, it is given a marker value first.
 */
#include "exchange/Beddocument.h"

#include "Bdftestutil.h"
#include "Exchangetestutil.h"
#include "common/Testsupport.h"

#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn;
using namespace pelorum::test;

namespace {

// This text and the two below are compared with the raised boxes in full, so a change of wording
// in the reader has to be repeated here.
const QString kNotReadable = QStringLiteral("現在読み込み可能なバージョンではありません");
const QString kMoaVersion = QStringLiteral("農林水産省のDTDバージョンとしては異常です");
const QString kNoCorePhoto = QStringLiteral("関連付けされたコア写真データファイルが見つかりませんでした");

// Two child elements, one carrying text and one an attribute. Tests therefore expect a node count
// of 2 when the add-ons are stored and 0 when they are passed over.
const QString kAddOns = QStringLiteral("<AddOns><メモ>x</メモ><印刷 頁=\"2\"/></AddOns>");

struct ReadResult {
    bool ok = false;
    QStringList boxes;
};

// Parses text and reads it into log. If parsing fails, the reader is not called and ok stays
// false. The message store is emptied first so that boxes holds just this read's messages, and
// again at the end so that nothing leaks into the next test.
ReadResult readText(const QString& text, TBoringLog& log, bool expanded = false, bool headerOnly = false)
{
    messages().clear();
    TXmlData document;
    ReadResult result;
    if (parseXml(text, document))
        result.ok = ReadBedDocument(log, document, expanded, headerOnly);
    // Must be copied out before the clear below, which empties the shared store.
    result.boxes = messages().messages();
    messages().clear();
    return result;
}

// Title settings with just the version set; callers switch on expanded or moa themselves.
TitleForm form(int version)
{
    TitleForm s;
    s.version = version;
    return s;
}

// Packs xml as the single entry of a container. Setting content and leaving compressed empty makes
// buildBdf do the compression.
QByteArray containerBytes(const QString& xml)
{
    BdfEntryParts entry;
    entry.content = xml.toUtf8();
    return buildBdf({entry});
}

} // namespace

// Checks how the version number and agency are chosen: from the DOCTYPE identifier for ordinary
// documents, and from the root attributes when expand is exactly "true".
TEST(BedDocument, VersionAndAgencyFromTheDeclarationOrTheRoot)
{
    TitleForm expanded300 = form(300);
    expanded300.expanded = true;
    expanded300.purposeAttributes = QStringLiteral("区分=\"1\"");
    TitleForm expanded400 = form(400);
    expanded400.expanded = true;
    TitleForm moa201 = form(201);
    moa201.moa = true;

    struct Case {
        const char* what;
        QString systemId;
        QString rootAttributes;
        TitleForm title;
        bool ok;
        int number;
        int agency;
        QString box;
        bool addOnsStored;
        QString beforeDoctype;
    };
    // Refused documents are expected to leave number 0 and agency -1 in the fresh log. The
    // expanded rows show the root winning over the DOCTYPE: BED0400.DTD with version="300" gives
    // 300, and BED0110.DTD without a version attribute gives 400, not 110. With expand="TRUE" the
    // version="300" beside it is ignored and the identifier's 400 stands.
    const Case cases[] = {
        {"0400.DTD", QStringLiteral("BED0400.DTD"), {}, form(400), true, 400, 2, {}, false, {}},
        {"0110.dtd", QStringLiteral("BED0110.dtd"), {}, form(110), true, 110, 1, {}, false, {}},
        {"0300.dtd: extension not looked at",
         QStringLiteral("BED0300.dtd"),
         {},
         form(300),
         true,
         300,
         2,
         {},
         false,
         {}},
        {"0201N.DTD", QStringLiteral("BED0201N.DTD"), {}, moa201, true, 201, 3, {}, false, {}},
        {"0210N.DTD", QStringLiteral("BED0210N.DTD"), {}, form(210), false, 0, -1, kMoaVersion, false, {}},
        {"0500.DTD", QStringLiteral("BED0500.DTD"), {}, form(400), false, 0, -1, kNotReadable, false, {}},
        // No agency attribute: the purpose code without attributes sets it.
        {"0500.DTD expanded",
         QStringLiteral("BED0500.DTD"),
         QStringLiteral("expand=\"true\""),
         expanded400,
         true,
         400,
         2,
         {},
         true,
         {}},
        {"expanded 300 Program",
         QStringLiteral("BED0400.DTD"),
         QStringLiteral("expand=\"true\" version=\"300\" agency=\"Program\""),
         expanded300,
         true,
         300,
         9998,
         {},
         true,
         {}},
        {"expand TRUE is not expanded",
         QStringLiteral("BED0400.DTD"),
         QStringLiteral("expand=\"TRUE\" version=\"300\""),
         form(400),
         true,
         400,
         2,
         {},
         false,
         {}},
        {"expanded without version",
         QStringLiteral("BED0110.DTD"),
         QStringLiteral("expand=\"true\" agency=\"MoA\""),
         expanded400,
         true,
         400,
         3,
         {},
         true,
         {}},
        {"no DOCTYPE", QString(), {}, form(400), false, 0, -1, kNotReadable, false, {}},
        {"identifier A.DTD", QStringLiteral("A.DTD"), {}, form(400), false, 0, -1, kNotReadable, false, {}},
        {"digits no number", QStringLiteral("BED04a0.DTD"), {}, form(400), false, 0, -1, kNotReadable, false, {}},
        {"stylesheet before the DOCTYPE",
         QStringLiteral("BED0400.DTD"),
         {},
         form(400),
         true,
         400,
         2,
         {},
         false,
         QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"BED.XSL\"?>\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh log for each case, because a refused read is judged by the values it leaves
        // alone.
        TBoringLog log;
        const ReadResult r =
            readText(bedXml(c.systemId, c.rootAttributes, titleXml(c.title), kAddOns, c.beforeDoctype), log);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(log.Version.number, c.number);
        EXPECT_EQ(log.Version.agency, c.agency);
        // An empty box means no message at all. Wrapping it in a list unconditionally would expect
        // one message with empty text instead.
        EXPECT_EQ(r.boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
        EXPECT_EQ(log.AdditionalData.Node.GetCount(), c.addOnsStored ? 2 : 0);
    }
}

// A well-formed document with the wrong root element is refused with a box naming the element that
// was looked for.
TEST(BedDocument, RefusesADocumentWithoutItsRootAndClearsTheErrorLists)
{
    // Seeds the error list before the read. readText empties the message boxes but not this list
    // itself, so the final check shows that an earlier read's errors do not survive even a refused
    // one.
    AddErrorMessage(QStringLiteral("earlier read"));
    TBoringLog log;
    const ReadResult r = readText(QStringLiteral("<?xml version=\"1.0\"?><BORING/>"), log);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.boxes, QStringList{QStringLiteral("'ボーリング情報'がありません")});
    EXPECT_TRUE(ErrorList().empty());
}

// The root here has no expand attribute, so the add-ons can be stored only because the caller
// passes expanded as true.
TEST(BedDocument, ExpandedFlagFromTheCallerStoresAddOns)
{
    TitleForm s = form(400);
    s.expanded = true;
    TBoringLog log;
    EXPECT_TRUE(readText(bedXml(QStringLiteral("BED0400.DTD"), {}, titleXml(s), kAddOns), log, true).ok);
    ASSERT_EQ(log.AdditionalData.Node.GetCount(), 2);
    EXPECT_EQ(log.AdditionalData.Node.GetChild(0)->name, QStringLiteral("メモ"));
    EXPECT_EQ(log.AdditionalData.Node.GetChild(1)->attributes.GetValue(QStringLiteral("頁")), QStringLiteral("2"));
}

// Reads the same text twice. The full read picks up the free information, which proves the text
// contains it; the header-only read leaves the records empty but still fills in the title data.
TEST(BedDocument, HeaderOnlyReadsNoSections)
{
    const QString text = bedXml(QStringLiteral("BED0400.DTD"), {}, titleXml(form(400)),
                                QStringLiteral("<コア情報><フリー情報>a</フリー情報></コア情報>"));
    TBoringLog full;
    EXPECT_TRUE(readText(text, full).ok);
    EXPECT_EQ(full.Records.FreeInformation, QStringList{QStringLiteral("a")});
    TBoringLog header;
    EXPECT_TRUE(readText(text, header, false, true).ok);
    EXPECT_TRUE(header.Records.FreeInformation.isEmpty());
    EXPECT_EQ(header.Information.name, QStringLiteral("B-1"));
}

// The extension decides how the bytes are read, not their content. The .XML and .bdfdbg names are
// read as plain XML whatever their case, while .BDF and the unknown .dat are opened as containers.
TEST(BedDocument, LoadsByFileKind)
{
    QTemporaryDir dir;
    const QString xml = bedXml(QStringLiteral("BED0400.DTD"), {}, titleXml(form(400)), kAddOns);
    TitleForm expanded = form(400);
    expanded.expanded = true;
    const QString expandedXml = bedXml(QStringLiteral("BED0400.DTD"), {}, titleXml(expanded), kAddOns);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool ok;
        bool addOns;
    };
    // The last two rows pair a name with the other kind of content, and both must fail rather than
    // fall back to the other reader. Containers store the add-ons though their root has no expand
    // attribute; the plain files do not.
    const Case cases[] = {
        {"BED0001.XML", xml.toUtf8(), true, false},
        {"bed0002.xml", xml.toUtf8(), true, false},
        {"BED0003.bdfdbg", xml.toUtf8(), true, false},
        {"BED0004.BDF", containerBytes(expandedXml), true, true},
        {"BED0005.dat", containerBytes(expandedXml), true, true},
        {"BED0006.BDF", xml.toUtf8(), false, false},
        {"BED0007.XML", containerBytes(expandedXml), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir.path(), QString::fromLatin1(c.name), c.bytes);
        messages().clear();
        TBoringLog log;
        EXPECT_EQ(LoadBedFile(path, log), c.ok);
        EXPECT_EQ(log.AdditionalData.Node.GetCount(), c.addOns ? 2 : 0);
    }

    // A file that does not exist fails quietly under either extension: false is returned and no
    // box is raised.
    messages().clear();
    TBoringLog missing;
    EXPECT_FALSE(LoadBedFile(dir.filePath(QStringLiteral("NONE.BDF")), missing));
    EXPECT_FALSE(LoadBedFile(dir.filePath(QStringLiteral("NONE.XML")), missing));
    EXPECT_TRUE(messages().messages().isEmpty());
}

// Here the last argument says whether the bytes are a container. The same XML gives no add-ons
// when read plain and two when it comes out of a container, so the container itself switches on
// the expanded reading.
TEST(BedDocument, LoadsFromBytesPlainOrContainer)
{
    TitleForm expanded = form(400);
    expanded.expanded = true;
    const QString xml = bedXml(QStringLiteral("BED0400.DTD"), {}, titleXml(expanded), kAddOns);
    TBoringLog plain;
    EXPECT_TRUE(LoadBedDocument(xml.toUtf8(), plain, false));
    EXPECT_EQ(plain.AdditionalData.Node.GetCount(), 0);
    TBoringLog fromContainer;
    EXPECT_TRUE(LoadBedDocument(containerBytes(xml), fromContainer, true));
    EXPECT_EQ(fromContainer.AdditionalData.Node.GetCount(), 2);
    // Neither plain XML announced as a container nor an empty array may load.
    TBoringLog broken;
    EXPECT_FALSE(LoadBedDocument(xml.toUtf8(), broken, true));
    EXPECT_FALSE(LoadBedDocument(QByteArray(), broken, false));
}

// A state of version 100 can overrule the extension. The file is named .BDF but holds plain XML,
// so it loads only when the state asks for XML.
TEST(BedDocument, StateVersion100ReadsAnyNameAsXml)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir.path(), QStringLiteral("LOG.BDF"),
                                   bedXml(QStringLiteral("BED0400.DTD"), {}, titleXml(form(400))).toUtf8());
    TBoringLog log;
    // Without a state the extension counts, and XML text is not a valid container.
    EXPECT_FALSE(LinkCorePhotoFile(path, log, false, nullptr));
    const TBedState100 asXml(true);
    EXPECT_TRUE(LinkCorePhotoFile(path, log, false, &asXml));
    EXPECT_EQ(log.Version.number, 400);
    const TBedState100 asContainer(false);
    TBoringLog second;
    EXPECT_FALSE(LinkCorePhotoFile(path, second, false, &asContainer));
    // A state with another version number does not bring the XML reading into play, so the result
    // is the same as without a state.
    const TBasicBedState otherVersion(101);
    EXPECT_FALSE(LinkCorePhotoFile(path, second, false, &otherVersion));
}

// The layout is BORING/DATA for the container, with the photo index in BORING/PIC or beside the
// container. A link is resolved from DATA, and the result must stay within the delivery.
TEST(BedDocument, CorePhotoLinkResolvesInsideTheDelivery)
{
    QTemporaryDir dir;
    const QString top = QDir(dir.path()).absolutePath();
    const QString boring = top + QStringLiteral("/BORING");
    const QString data = boring + QStringLiteral("/DATA");
    const QString picture = writeFile(boring, QStringLiteral("PIC/COREPIC.XML"), "<x/>");
    const QString beside = writeFile(data, QStringLiteral("Core0001.xml"), "<x/>");
    // This file lies above BORING, where "..\..\x.xml" leads from DATA. As it exists, the two
    // cases that point to it fail because of its place and not because it is absent.
    writeFile(top, QStringLiteral("x.xml"), "<x/>");
    writeFile(dir.path(), QStringLiteral("outside/x.xml"), "<x/>");
    TitleForm expanded = form(400);
    expanded.expanded = true;

    struct Case {
        const char* what;
        QString linkElement; // empty: no "core_data_file" child
        QString expected;
        bool box;
    };
    // The relative link needs both its backslashes converted and its case ignored to reach
    // PIC/COREPIC.XML. For the stale absolute path only the last part, CORE0001.XML, is of use,
    // and it matches Core0001.xml in DATA.
    const Case cases[] = {
        {"empty link", QStringLiteral("<core_data_file></core_data_file>"), QString(), false},
        {"relative with backslashes and another case",
         QStringLiteral("<core_data_file>..\\pic\\corepic.xml</core_data_file>"), picture, false},
        {"stale absolute path, file beside the container",
         QStringLiteral("<core_data_file>C:\\Work\\Old\\CORE0001.XML</core_data_file>"), beside, false},
        {"found nowhere", QStringLiteral("<core_data_file>PIC\\NONE.XML</core_data_file>"), QString(), true},
        {"climbs out of the delivery", QStringLiteral("<core_data_file>..\\..\\x.xml</core_data_file>"), QString(),
         true},
        {"absolute path to an existing file outside",
         QStringLiteral("<core_data_file>%1</core_data_file>").arg(top + QStringLiteral("/x.xml")), QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString xml = bedXml(QStringLiteral("BED0400.DTD"), {}, titleXml(expanded),
                                   QStringLiteral("<コア情報/>") + c.linkElement);
        const QString path = writeFile(data, QStringLiteral("BED0001.BDF"), containerBytes(xml));
        messages().clear();
        TBoringLog log;
        // The marker shows that a link element replaces the old value even when it is empty or
        // cannot be resolved.
        log.CorePhotoFile = QStringLiteral("before");
        // An unresolved photo link costs a message, not the read: the log still loads.
        EXPECT_TRUE(LoadBedFile(path, log));
        EXPECT_EQ(log.CorePhotoFile, c.expected);
        EXPECT_EQ(messages().messages(), c.box ? QStringList{kNoCorePhoto} : QStringList());
    }
    messages().clear();
}

// The link names a file that does not exist, so following it would raise a box and blank the
// marker. The plain XML and header-only reads must do neither.
TEST(BedDocument, CorePhotoLinkOnlyForFullContainerReads)
{
    QTemporaryDir dir;
    TitleForm expanded = form(400);
    expanded.expanded = true;
    const QString xml = bedXml(QStringLiteral("BED0400.DTD"), {}, titleXml(expanded),
                               QStringLiteral("<core_data_file>NONE.XML</core_data_file>"));
    messages().clear();

    const QString plain = writeFile(dir.path(), QStringLiteral("BED0001.XML"), xml.toUtf8());
    TBoringLog fromXml;
    fromXml.CorePhotoFile = QStringLiteral("kept");
    EXPECT_TRUE(LoadBedFile(plain, fromXml));
    EXPECT_EQ(fromXml.CorePhotoFile, QStringLiteral("kept"));

    const QString container = writeFile(dir.path(), QStringLiteral("BED0002.BDF"), containerBytes(xml));
    TBoringLog headerOnly;
    headerOnly.CorePhotoFile = QStringLiteral("kept");
    EXPECT_TRUE(LinkCorePhotoFile(container, headerOnly, true, nullptr));
    EXPECT_EQ(headerOnly.CorePhotoFile, QStringLiteral("kept"));

    // A container with no link element keeps the old value, unlike one with an empty element,
    // which clears it.
    TBoringLog noLink;
    noLink.CorePhotoFile = QStringLiteral("kept");
    const QString without = writeFile(dir.path(), QStringLiteral("BED0003.BDF"),
                                      containerBytes(bedXml(QStringLiteral("BED0400.DTD"), {}, titleXml(expanded))));
    EXPECT_TRUE(LoadBedFile(without, noLink));
    EXPECT_EQ(noLink.CorePhotoFile, QStringLiteral("kept"));
    // Covers all three reads above, since the store was last emptied before the first of them.
    EXPECT_TRUE(messages().messages().isEmpty());
}

// The extension is returned with its dot and in its own case, from the last dot of the file name.
// A dot in a directory name does not count, so "/a.b/BED0001" has none.
TEST(BedDocument, FileExtensions)
{
    EXPECT_EQ(BedFileExtension(QStringLiteral("/a.b/BED0001.XML")), QStringLiteral(".XML"));
    EXPECT_EQ(BedFileExtension(QStringLiteral("/a.b/BED0001")), QString());
    EXPECT_EQ(BedFileExtension(QStringLiteral("C:\\a.b\\x.tar.bdfdbg")), QStringLiteral(".bdfdbg"));
}
