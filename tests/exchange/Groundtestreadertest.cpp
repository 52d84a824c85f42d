/*
 * Tests the reader of ground test index files, from the document type name that selects version
 * and agency to the sites, their positions and their test records. Most tests compose an index
 * from small XML pieces and read it from memory; those about neighbouring files, unreadable paths
 * or broken files work in a temporary folder. The pieces are joined as text, and some tests cut
 * parts out again by exact match, so a change to a piece has to be carried over to the tests that
 * search in it.
 */
#include "exchange/Groundtestreader.h"

#include "Exchangetestutil.h"
#include "common/Testsupport.h"

#include "boringlog/Groundtestindex.h"
#include "platform/Messageservice.h"
#include "values/Numtext.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn;
using namespace pelorum::test;

namespace {

// Both values go into one arg call, so a percent sign inside content is not taken for a
// placeholder.
QString indexXml(const QString& systemId, const QString& content)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE GRNDTEST SYSTEM \"%1\">\r\n"
                          "<GRNDTEST>%2</GRNDTEST>\r\n")
        .arg(systemId, content);
}

// Needed by the newer versions: the first test shows GTST0120.DTD refused without it, while
// GTST0110.DTD is read without it.
const QString kBasics = QStringLiteral("<基礎情報><適用要領基準>土木200812-01</適用要領基準></基礎情報>");

// Angles as degree, minute and second children, the form used from version 110 on. Version 100
// indexes need decimal text in the angle elements instead.
QString childrenAngles()
{
    return QStringLiteral("<経度><経度_度>136</経度_度><経度_分>5</経度_分><経度_秒>55.806</経度_秒></経度>"
                          "<緯度><緯度_度>36</緯度_度><緯度_分>9</緯度_分><緯度_秒>21.392</緯度_秒></緯度>");
}

// Each site gets the same name and boring file, so tests tell sites apart by folder or by index.
// extra follows the position inside the site element, where the test records belong.
QString site(const QString& folder, const QString& position, const QString& extra = QString())
{
    return QStringLiteral(
               "<試験情報><地点名>BV-1</地点名><フォルダ名>%1</フォルダ名>%2<位置情報>%3</位置情報>%4</試験情報>")
        .arg(folder, QStringLiteral("<ボーリング交換用データファイル名>BED0001.XML</ボーリング交換用データファイル名>"),
             position, extra);
}

bool readText(const QString& text, TGroundTestData& data)
{
    QBuffer buffer;
    // Set before opening, since an open QBuffer refuses new data.
    buffer.setData(text.toUtf8());
    buffer.open(QIODevice::ReadWrite);
    return ReadGroundTestIndex(buffer, data);
}

} // namespace

TEST(GroundTestIndex, VersionsAndAgencies)
{
    const QString position = QStringLiteral("<測地系>2</測地系>") + childrenAngles();
    struct Case {
        const char* systemId;
        bool basics;
        bool ok;
        int agency;
    };
    // The agency follows from the version and an optional N: 0110 gives 2, 0110N gives 3, 0120
    // gives 1. The suffix is not accepted everywhere, as 0200N shows. Unknown numbers, a letter
    // among the digits and a name too short to hold a version are refused. The agency in refused
    // rows is a filler and is not compared.
    const Case cases[] = {
        {"GTST0200.DTD", true, true, 2},   {"GTST0110N.DTD", false, true, 3}, {"GTST0110.DTD", false, true, 2},
        {"GTST0120.DTD", true, true, 1},   {"GTST0120.DTD", false, false, 0}, {"GTST0130.DTD", true, false, 0},
        {"GTST0200N.DTD", true, false, 0}, {"GTST02a0.DTD", true, false, 0},  {"G.DTD", true, false, 0},
    };
    for (const Case& c : cases) {
        // Names the document type in a failure message. GTST0120.DTD occurs twice, so there the
        // expected result tells the rows apart.
        SCOPED_TRACE(c.systemId);
        TGroundTestData data;
        const bool ok = readText(indexXml(QString::fromLatin1(c.systemId),
                                          (c.basics ? kBasics : QString()) + site(QStringLiteral("BRG0001"), position)),
                                 data);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(data.agency, c.agency);
            // Stops here on a wrong count, because GetSite(0) below needs a site to exist.
            ASSERT_EQ(data.GetSiteCount(), 1);
            EXPECT_EQ(data.GetSite(0).position.geodetic_system, 2);
            EXPECT_EQ(data.GetSite(0).position.longitude.degree_text, QStringLiteral("136"));
        }
    }
}

TEST(GroundTestIndex, Version100ReadsDecimalAnglesAndNoDatum)
{
    TGroundTestData data;
    ASSERT_TRUE(readText(
        indexXml(QStringLiteral("GTST0100.DTD"),
                 site(QStringLiteral("BRG0001"),
                      QStringLiteral("<測地系>2</測地系><経度>139.7453</経度><緯度>35.5</緯度><標高>7.18</標高>"))),
        data));
    EXPECT_EQ(data.version, 100);
    const TGroundTestPosition& p = data.GetSite(0).position;
    // The index says 2, but version 100 ignores the element and reports 1.
    EXPECT_EQ(p.geodetic_system, 1);
    // The decimal degrees are split step by step: 139.7453 leaves 0.7453, times 60 is 44.718
    // minutes, and the remaining 0.718 times 60 is 43.08 seconds, written with four decimals.
    EXPECT_EQ(p.longitude.degree_text, QStringLiteral("139"));
    EXPECT_EQ(p.longitude.minute_text, QStringLiteral("44"));
    EXPECT_EQ(p.longitude.second_text, QStringLiteral("43.0800"));
    EXPECT_FALSE(p.longitude.IsNoValue());
    // The raw value counts in steps of 0.00001, so 7.18 becomes 718000.
    EXPECT_EQ(p.elevation.GetRawValue(), 718000);

    // Version 110 wants the children form instead.
    TGroundTestData v110;
    EXPECT_FALSE(
        readText(indexXml(QStringLiteral("GTST0110.DTD"),
                          site(QStringLiteral("BRG0001"), QStringLiteral("<経度>139.7453</経度><緯度>35.5</緯度>"))),
                 v110));
}

TEST(GroundTestIndex, DatumCodes)
{
    struct Case {
        const char* text;
        int system;
    };
    // An unusable code does not make the read fail: 5, an empty element and a letter all fall back
    // to 1. Zero is kept as a code of its own, and spaces around the digit are dropped.
    for (const Case& c : {Case{"5", 1}, Case{"0", 0}, Case{" 2 ", 2}, Case{"", 1}, Case{"x", 1}}) {
        TGroundTestData data;
        ASSERT_TRUE(
            readText(indexXml(QStringLiteral("GTST0200.DTD"),
                              kBasics + site(QStringLiteral("BRG0001"),
                                             QStringLiteral("<測地系>%1</測地系>").arg(QString::fromLatin1(c.text)) +
                                                 childrenAngles())),
                     data));
        EXPECT_EQ(data.GetSite(0).position.geodetic_system, c.system) << c.text;
    }
}

TEST(GroundTestIndex, SitesTestsAndComments)
{
    // A fully filled record. It mixes an ISO date with a Japanese era date and has one padded and
    // one empty comment, so that date conversion, trimming and the dropping of empty comments are
    // all exercised.
    const QString test = QStringLiteral(
        "<各種試験情報><電子データシートファイル名>TS001.PDF</電子データシートファイル名>"
        "<データシート交換用データファイル名>TS001.XML</データシート交換用データファイル名>"
        "<試験コード>A1202</試験コード><試験名称>含水比</試験名称><試料番号>T1</試料番号>"
        "<試料採取情報>1</試料採取情報><試験上端深度>1.00</試験上端深度><試験下端深度>1.80</試験下端深度>"
        "<試験開始年月日>2013-09-10</試験開始年月日><試験終了年月日>平成25年9月11日</試験終了年月日>"
        "<試験者>粟生</試験者>"
        "<試料供試体写真情報><デジタル試料供試体写真ファイル名>P1.JPG</デジタル試料供試体写真ファイル名>"
        "<写真内容>供試体</写真内容></試料供試体写真情報>"
        "<各種試験コメント> a </各種試験コメント><各種試験コメント></各種試験コメント></各種試験情報>");
    // Holds a sampling code other than 1 and an empty depth, for the fallbacks checked on the
    // second record.
    const QString second =
        QStringLiteral("<各種試験情報><試料採取情報>2</試料採取情報><試験上端深度></試験上端深度></各種試験情報>");
    const QString position = childrenAngles() + QStringLiteral("<位置情報コメント> 位置 </位置情報コメント>");
    // The second site is written out by hand because site() would give it a boring file name, and
    // here that element has to be empty.
    const QString content =
        kBasics + site(QStringLiteral("BRG0001"), position, test + second) +
        QStringLiteral("<試験情報><地点名>S</地点名><フォルダ名>SIT0001</フォルダ名>"
                       "<ボーリング交換用データファイル名></ボーリング交換用データファイル名>"
                       "<電子土質試験結果一覧表ファイル名>STS0001.XML</電子土質試験結果一覧表ファイル名>"
                       "<位置情報>") +
        childrenAngles() +
        QStringLiteral("</位置情報></試験情報><コメント> x "
                       "</コメント><コメント></コメント><ソフトメーカ用TAG>T</ソフトメーカ用TAG>");
    TGroundTestData data;
    ASSERT_TRUE(readText(indexXml(QStringLiteral("GTST0200.DTD"), content), data));
    ASSERT_EQ(data.GetSiteCount(), 2);
    TGroundTestSite& first = data.GetSite(0);
    // The flag is derived from the boring file name: 0 for this site, which names one, and 1 for
    // the second site, whose element is empty.
    EXPECT_EQ(first.no_boring_file, 0);
    EXPECT_EQ(first.boring_file_name, QStringLiteral("BED0001.XML"));
    EXPECT_EQ(*first.position.comments, QStringList{QStringLiteral("位置")});
    ASSERT_EQ(first.GetTestCount(), 2);
    const TGroundTestRecord& t = first.GetTest(0);
    EXPECT_EQ(t.datasheet_file_name, QStringLiteral("TS001.PDF"));
    EXPECT_EQ(t.exchange_file_name, QStringLiteral("TS001.XML"));
    EXPECT_EQ(t.test_code, QStringLiteral("A1202"));
    EXPECT_EQ(t.sampling_flag, 1);
    EXPECT_EQ(t.top_depth.GetRawValue(), 100000);
    EXPECT_EQ(t.start_date, TextToDate(QStringLiteral("2013-09-10")));
    // Heisei 25 is 2013, as the era's first year was 1989, so the era date must equal the ISO form
    // of the same day.
    EXPECT_EQ(t.end_date, TextToDate(QStringLiteral("2013-09-11")));
    // Guards the comparison above, which would also hold if both conversions had given 0.
    EXPECT_NE(t.end_date, 0);
    ASSERT_EQ(t.photos.size(), 1u);
    EXPECT_EQ(t.photos[0].second, QStringLiteral("供試体"));
    EXPECT_EQ(*t.comments, QStringList{QStringLiteral("a")});
    // The file says 2, yet the flag is 0; only the record with code 1 has it set.
    EXPECT_EQ(first.GetTest(1).sampling_flag, 0);
    // An empty depth must stay without a value and not turn into a depth of zero.
    EXPECT_TRUE(first.GetTest(1).top_depth.IsNoValue());

    const TGroundTestSite& other = data.GetSite(1);
    EXPECT_EQ(other.no_boring_file, 1);
    EXPECT_EQ(other.result_list_file_name, QStringLiteral("STS0001.XML"));
    EXPECT_EQ(*data.comments, QStringList{QStringLiteral("x")});
    EXPECT_EQ(*data.maker_tags, QStringList{QStringLiteral("T")});

    // Version 100 reads neither the test code nor the photos.
    TGroundTestData v100;
    // The same full record goes into a version 100 index, with decimal angles and without kBasics,
    // so a missing field comes from the version and not from the input.
    ASSERT_TRUE(
        readText(indexXml(QStringLiteral("GTST0100.DTD"),
                          site(QStringLiteral("BRG0001"), QStringLiteral("<経度>136.1</経度><緯度>36.1</緯度>"), test)),
                 v100));
    EXPECT_TRUE(v100.GetSite(0).GetTest(0).test_code.isEmpty());
    EXPECT_TRUE(v100.GetSite(0).GetTest(0).photos.empty());
    // Shows that the record itself was read, so the two empty results above are not just those of
    // a blank record.
    EXPECT_EQ(v100.GetSite(0).GetTest(0).sample_number, QStringLiteral("T1"));
}

TEST(GroundTestIndex, IncompleteIndexesAreRefused)
{
    struct Case {
        const char* what;
        QString content;
    };
    // Pieces are removed by exact text. If childrenAngles() or site() changes its wording, replace
    // finds nothing, the index stays complete and the refusal expected here no longer happens. The
    // section call keeps what precedes the latitude element, which leaves the longitude alone.
    const Case cases[] = {
        {"no site", kBasics},
        {"site without name", kBasics + QString(site(QStringLiteral("B"), childrenAngles()))
                                            .replace(QStringLiteral("<地点名>BV-1</地点名>"), QString())},
        {"site without position",
         kBasics + QStringLiteral("<試験情報><地点名>a</地点名><フォルダ名>b</フォルダ名></試験情報>")},
        {"position without latitude",
         kBasics + site(QStringLiteral("B"), childrenAngles().section(QStringLiteral("<緯度>"), 0, 0))},
        {"second minute missing",
         kBasics + site(QStringLiteral("B"),
                        QString(childrenAngles()).replace(QStringLiteral("<緯度_分>9</緯度_分>"), QString()))},
    };
    for (const Case& c : cases) {
        TGroundTestData data;
        EXPECT_FALSE(readText(indexXml(QStringLiteral("GTST0200.DTD"), c.content), data)) << c.what;
    }
    // Well-formed XML with a different root element is refused as well.
    TGroundTestData noRoot;
    EXPECT_FALSE(readText(QStringLiteral("<?xml version=\"1.0\"?><BORING/>"), noRoot));
}

TEST(GroundTestIndex, FolderScanFindsResultListsOfDefaultNames)
{
    QTemporaryDir dir;
    // File names are chosen around the pattern of prefix and four digits. The three and five digit
    // files do exist, so sites BOR001 and BOR00001 would find a match if the digit count were not
    // checked.
    writeFile(dir.path(), QStringLiteral("stb0001.xml"), "<x/>");
    writeFile(dir.path(), QStringLiteral("STS0002.PDF"), "%PDF");
    writeFile(dir.path(), QStringLiteral("STB001.XML"), "<x/>");
    writeFile(dir.path(), QStringLiteral("STB00001.XML"), "<x/>");
    const QString position = childrenAngles();
    // Folder bor0001 leads to STB0001 and SIT0002 to STS0002. XYZ0001 has four digits but an
    // unknown prefix, so it must find nothing although stb0001.xml is there.
    const QString sites = site(QStringLiteral("bor0001"), position) + site(QStringLiteral("SIT0002"), position) +
                          site(QStringLiteral("BOR001"), position) + site(QStringLiteral("BOR00001"), position) +
                          site(QStringLiteral("XYZ0001"), position);
    const QString v110 =
        writeFile(dir.path(), QStringLiteral("GRNDTST.XML"), indexXml(QStringLiteral("GTST0110.DTD"), sites).toUtf8());
    TGroundTestData data;
    ASSERT_TRUE(LoadGroundTestIndex(v110, data));
    ASSERT_EQ(data.GetSiteCount(), 5);
    // The match ignores case, and the result keeps the spelling found on disk. XML goes to
    // result_list_file_name, while the PDF of the next site goes to result_list_data_file_name.
    EXPECT_EQ(data.GetSite(0).result_list_file_name, QStringLiteral("stb0001.xml"));
    EXPECT_TRUE(data.GetSite(0).result_list_data_file_name.isEmpty());
    EXPECT_TRUE(data.GetSite(1).result_list_file_name.isEmpty());
    EXPECT_EQ(data.GetSite(1).result_list_data_file_name, QStringLiteral("STS0002.PDF"));
    for (int i = 2; i < 5; ++i) {
        EXPECT_TRUE(data.GetSite(i).result_list_file_name.isEmpty()) << i;
        EXPECT_TRUE(data.GetSite(i).result_list_data_file_name.isEmpty()) << i;
    }

    // Same folder and a matching site folder, but version 200: the names are not guessed from the
    // disk, so the result stays empty even with stb0001.xml present.
    const QString v200 = writeFile(
        dir.path(), QStringLiteral("GRNDTST2.XML"),
        indexXml(QStringLiteral("GTST0200.DTD"), kBasics + site(QStringLiteral("BOR0001"), position)).toUtf8());
    TGroundTestData never;
    ASSERT_TRUE(LoadGroundTestIndex(v200, never));
    EXPECT_TRUE(never.GetSite(0).result_list_file_name.isEmpty());
}

TEST(GroundTestIndex, ChoosesOnlyPlainFileNamesInTheFolder)
{
    QTemporaryDir dir;
    writeFile(dir.path(), QStringLiteral("Given.XML"), "<x/>");
    writeFile(dir.path(), QStringLiteral("sub/STB0001.XML"), "<x/>");
    const QString folder = dir.path();
    // The first name wins if it exists in the folder, compared without case and returned as
    // spelled on disk. The second is tried only after that, as the next check shows.
    EXPECT_EQ(ChooseExistingFile(QStringLiteral("given.xml"), QStringLiteral("STB0001.XML"), folder),
              QStringLiteral("Given.XML"));
    EXPECT_EQ(ChooseExistingFile(QStringLiteral("none.xml"), QStringLiteral("given.XML"), folder),
              QStringLiteral("Given.XML"));
    // Names with a slash or backslash are refused whole and not shortened to their last part:
    // STB0001.XML does lie in the folder searched here, and Given.XML one level above it.
    EXPECT_TRUE(ChooseExistingFile(QStringLiteral("sub/STB0001.XML"), QStringLiteral("..\\Given.XML"),
                                   folder + QStringLiteral("/sub"))
                    .isEmpty());
    // Both names exist as directories, and only files count.
    EXPECT_TRUE(ChooseExistingFile(QStringLiteral("sub"), QStringLiteral(".."), folder).isEmpty());
    EXPECT_TRUE(ChooseExistingFile(QString(), QString(), folder).isEmpty());
}

TEST(GroundTestIndex, UnreadableFilesGiveFalse)
{
    QTemporaryDir dir;
    TGroundTestData data;
    // The index has not been written at this point, so the path leads to nothing; the next call
    // passes a directory instead of a file.
    EXPECT_FALSE(LoadGroundTestIndex(dir.filePath(QStringLiteral("GRNDTST.XML")), data));
    EXPECT_FALSE(LoadGroundTestIndex(dir.path(), data));
    messages().clear();
    // The inner element is not closed before the root ends, so the text is not well-formed XML.
    const QString garbage = writeFile(dir.path(), QStringLiteral("BAD.XML"), "<GRNDTEST><a></GRNDTEST>");
    EXPECT_FALSE(LoadGroundTestIndex(garbage, data));
    // Emptied again after the failed load so that nothing held there carries over into another
    // test.
    messages().clear();
}
