/*
 * Builds data sheets and list documents as text, reads them into a TTestDataIndex and checks the
 * fields, the required elements and the messages. Position text feeds both document builders, so
 * one replacement in it can be tried against the sheet form and the list form. The parsed-document
 * helpers run the XML parser first and the summary reader after it, while the file tests write to
 * a temporary directory and go through the loaders. The message service and the error list are
 * shared state, so the tests that compare their contents clear them first.
 */
#include "exchange/Testdatasummary.h"

#include "Exchangetestutil.h"
#include "common/Testsupport.h"

#include "boringlog/Groundtestindex.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "platform/Messageservice.h"
#include "values/Numtext.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn;
using namespace pelorum::test;

namespace {

// The angle form with degrees, minutes and seconds as separate children. It is the default for
// position, and the version test swaps in decimal numbers instead.
const QString kAngles =
    QStringLiteral("<経度><経度_度>135</経度_度><経度_分>44</経度_分><経度_秒>23.8800</経度_秒></経度>"
                   "<緯度><緯度_度>35</緯度_度><緯度_分>29</緯度_分><緯度_秒>55.6700</緯度_秒></緯度>");

// A position with each optional part filled in. Other tests cut or change single elements by exact
// text replacement, so altering a value or tag here also means altering their search strings.
QString position(const QString& angles = kAngles)
{
    return QStringLiteral("<位置情報><地点名>No.1</地点名><フォルダ名>BRG0001</フォルダ名>") + angles +
           QStringLiteral("<経緯度取得方法><経緯度取得方法_コード>02</経緯度取得方法_コード>"
                          "<経緯度取得方法_説明> GPS </経緯度取得方法_説明></経緯度取得方法>"
                          "<経緯度読取精度>2</経緯度読取精度><測地系>1</測地系><標高>1.82</標高>"
                          "<ローカル座標><座標定義>X</座標定義><座標>10</座標></ローカル座標>"
                          "<試料番号>T1</試料番号><試料連番>3</試料連番><試料採取情報>1</試料採取情報>"
                          "<上端深度>1.00</上端深度><下端深度>1.80</下端深度></位置情報>");
}

// The title and the root each carry a DTD_version of their own, with different uses: the root's is
// needed to find the root, the title's decides how the angles are read. Both attribute texts need
// their leading space.
QString sheet(const QString& titleAttributes = QStringLiteral(" DTD_version=\"03\""), const QString& pos = position(),
              const QString& rootAttributes = QStringLiteral(" DTD_version=\"03\""))
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "<!DOCTYPE 土の含水比試験データシート情報 SYSTEM \"A1203_03.DTD\">\r\n"
               "<土の含水比試験データシート情報%1><標題情報%2>"
               "<試験コード>A1203</試験コード><試験名称>土の含水比試験</試験名称><規格番号>JIS A 1203</規格番号>"
               "<調査件名>調査</調査件名><試験開始年月日>2013-09-10</試験開始年月日>"
               "<試験終了年月日>2013-09-11</試験終了年月日><試験者>粟生</試験者>"
               "<調査業者名>修成</調査業者名><発注機関名称>福井県</発注機関名称>%3</標題情報>"
               "</土の含水比試験データシート情報>\r\n")
        .arg(rootAttributes, titleAttributes, pos);
}

// The list form has 調査名 where the sheet has 調査件名, and no test code. These differences are what
// make each reader refuse the other form.
QString list(const QString& pos = position())
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SOILTESTLIST DTD_version=\"3.00\"><標題情報>"
               "<調査名>一覧</調査名><調査業者名>修成</調査業者名><発注機関名称>福井県</発注機関名称>%1</標題情報>"
               "</SOILTESTLIST>\r\n")
        .arg(pos);
}

// The reader runs only if parsing succeeded, so false can mean either failure. The document ends
// with this function while the summary is used afterwards.
bool readSheet(const QString& text, TTestDataIndex& summary)
{
    TXmlData document;
    return parseXml(text, document) && ReadTestDataSummary(document, summary);
}

bool readList(const QString& text, TTestDataIndex& summary)
{
    TXmlData document;
    return parseXml(text, document) && ReadTestDataListSummary(document, summary);
}

} // namespace

TEST(TestDataSummary, FullFormFillsTitleSiteAndSample)
{
    TTestDataIndex s;
    ASSERT_TRUE(readSheet(sheet(), s));
    // The version is compared as a number, so the leading zero of 03 is gone.
    EXPECT_EQ(s.dtd_version, 3);
    EXPECT_EQ(s.test_code, QStringLiteral("A1203"));
    EXPECT_EQ(s.standard_number, QStringLiteral("JIS A 1203"));
    EXPECT_TRUE(s.criterion_number.isEmpty());
    EXPECT_EQ(s.survey_name, QStringLiteral("調査"));
    EXPECT_EQ(s.start_date, TextToDate(QStringLiteral("2013-09-10")));
    EXPECT_EQ(s.contractor, QStringLiteral("修成"));
    EXPECT_EQ(s.orderer, QStringLiteral("福井県"));
    EXPECT_EQ(s.site_name, QStringLiteral("No.1"));
    EXPECT_EQ(s.folder_name, QStringLiteral("BRG0001"));
    // The seconds are kept as delivered text, including the trailing zeros.
    EXPECT_EQ(s.position.longitude.second_text, QStringLiteral("23.8800"));
    EXPECT_FALSE(s.position.latitude.IsNoValue());
    EXPECT_EQ(s.position.method_code, 2);
    // The blanks around GPS in the source are trimmed away.
    EXPECT_EQ(s.position.method_text, QStringLiteral("GPS"));
    EXPECT_EQ(s.position.precision_code, 2);
    EXPECT_EQ(s.position.geodetic_system, 1);
    EXPECT_EQ(s.position.format_version, 0);
    // Stored in units of 1/100000 m: 1.82 m is 182000.
    EXPECT_EQ(s.elevation.GetRawValue(), 182000);
    ASSERT_EQ(s.local_coordinates.size(), 1u);
    // The pair holds the definition X first and the coordinate second.
    EXPECT_EQ(s.local_coordinates[0].second, QStringLiteral("10"));
    EXPECT_EQ(s.sample_number, QStringLiteral("T1"));
    EXPECT_EQ(s.sample_serial, 3);
    EXPECT_EQ(s.sampling_flag, 1);
    EXPECT_EQ(s.top_depth.GetRawValue(), 100000);
    EXPECT_EQ(s.bottom_depth.GetRawValue(), 180000);
}

TEST(TestDataSummary, RootAndVersionOfTheTitle)
{
    // The title's own version decides the angle form: 100 means decimals.
    const QString decimal = QStringLiteral("<経度>139.7453</経度><緯度>35.5</緯度>");
    TTestDataIndex v100;
    ASSERT_TRUE(readSheet(sheet(QStringLiteral(" DTD_version=\"100\""), position(decimal)), v100));
    EXPECT_EQ(v100.dtd_version, 100);
    // The fraction of 139.7453 degrees is turned into minutes: 0.7453 * 60 = 44.718, so the minute
    // text is 44.
    EXPECT_EQ(v100.position.longitude.minute_text, QStringLiteral("44"));

    TTestDataIndex none;
    // A title without a version counts as 400, which expects the angles as children, so the
    // decimal text is refused. The version is set even though the reading fails.
    EXPECT_FALSE(readSheet(sheet(QString(), position(decimal)), none)) << "without a version the children form";
    EXPECT_EQ(none.dtd_version, 400);
    TTestDataIndex children;
    EXPECT_TRUE(readSheet(sheet(QString()), children));
    EXPECT_EQ(children.dtd_version, 400);
    // A version that is no number is treated like a missing one and falls back to 400.
    TTestDataIndex invalid;
    EXPECT_TRUE(readSheet(sheet(QStringLiteral(" DTD_version=\"x\"")), invalid));
    EXPECT_EQ(invalid.dtd_version, 400);

    // The root is found by a non-empty "DTD_version" only.
    TTestDataIndex noRoot;
    // The title still has its version here, so the refusal comes from the root alone.
    EXPECT_FALSE(readSheet(sheet(QStringLiteral(" DTD_version=\"03\""), position(), QString()), noRoot));
    TTestDataIndex emptyRoot;
    EXPECT_FALSE(readSheet(
        sheet(QStringLiteral(" DTD_version=\"03\""), position(), QStringLiteral(" DTD_version=\"\"")), emptyRoot));
}

TEST(TestDataSummary, PositionCodes)
{
    struct Case {
        const char* what;
        QString from;
        QString to;
        int method;
        int precision;
        int system;
    };
    // Each row changes one element of the standard sheet, whose codes are 2, 2 and 1, so the other
    // two columns must keep those values. An unknown or empty method or datum becomes -1, an empty
    // precision becomes NoValueInt, and 99 is accepted as a datum.
    const Case cases[] = {
        {"method 4", QStringLiteral(">02</経緯度取得方法_コード>"), QStringLiteral(">4</経緯度取得方法_コード>"), -1, 2,
         1},
        {"method empty", QStringLiteral(">02</経緯度取得方法_コード>"), QStringLiteral("></経緯度取得方法_コード>"), -1,
         2, 1},
        {"datum 99", QStringLiteral("<測地系>1<"), QStringLiteral("<測地系>99<"), 2, 2, 99},
        {"datum 3", QStringLiteral("<測地系>1<"), QStringLiteral("<測地系>3<"), 2, 2, -1},
        {"datum empty", QStringLiteral("<測地系>1<"), QStringLiteral("<測地系><"), 2, 2, -1},
        {"precision empty", QStringLiteral("<経緯度読取精度>2<"), QStringLiteral("<経緯度読取精度><"), 2, NoValueInt,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTestDataIndex s;
        // The reading must succeed in each row: a code that is not recognised does not make the
        // sheet unreadable.
        ASSERT_TRUE(readSheet(sheet().replace(c.from, c.to), s));
        EXPECT_EQ(s.position.method_code, c.method);
        EXPECT_EQ(s.position.precision_code, c.precision);
        EXPECT_EQ(s.position.geodetic_system, c.system);
    }
}

TEST(TestDataSummary, RequiredElementsOfEachForm)
{
    struct Case {
        const char* what;
        QString from;
        QString to;
        bool full;
        bool list;
    };
    // The local coordinate group is optional as a whole, but once present it must be complete. The
    // top depth belongs to the sample, which the list form does not read, so its absence fails the
    // sheet alone. The sample number may be absent in both.
    const Case cases[] = {
        {"local coordinate without its coordinate", QStringLiteral("<座標>10</座標>"), QString(), false, false},
        {"no local coordinate", QStringLiteral("<ローカル座標><座標定義>X</座標定義><座標>10</座標></ローカル座標>"),
         QString(), true, true},
        {"no top depth", QStringLiteral("<上端深度>1.00</上端深度>"), QString(), false, true},
        {"no sample number", QStringLiteral("<試料番号>T1</試料番号>"), QString(), true, true},
        {"no elevation", QStringLiteral("<標高>1.82</標高>"), QString(), false, false},
        {"no method group", QStringLiteral("<経緯度取得方法>"), QStringLiteral("<経緯度取得方法x>"), false, false},
        {"no site name", QStringLiteral("<地点名>No.1</地点名>"), QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString pos = position();
        // Without this check a search string that no longer matches would leave the position
        // complete and the row would test nothing.
        ASSERT_TRUE(pos.contains(c.from));
        pos.replace(c.from, c.to);
        // Only the row that renames the method group has an x in its replacement. Its closing tag
        // must be renamed too, or the text would fail as malformed XML and not for the missing
        // group.
        if (c.to.contains(u'x'))
            pos.replace(QStringLiteral("</経緯度取得方法>"), QStringLiteral("</経緯度取得方法x>"));
        TTestDataIndex full;
        EXPECT_EQ(readSheet(sheet(QStringLiteral(" DTD_version=\"03\""), pos), full), c.full);
        TTestDataIndex listed;
        EXPECT_EQ(readList(list(pos), listed), c.list);
    }

    // The list form reads its own title rows and no sample.
    TTestDataIndex listed;
    ASSERT_TRUE(readList(list(), listed));
    EXPECT_EQ(listed.survey_name, QStringLiteral("一覧"));
    // The position in the list does contain sample T1 and a top depth of 1.00; the list reader
    // leaves both alone.
    EXPECT_TRUE(listed.sample_number.isEmpty());
    EXPECT_TRUE(listed.top_depth.IsNoValue());
    TTestDataIndex sheetAsList;
    EXPECT_FALSE(readList(sheet(), sheetAsList)) << "a data sheet has no \"調査名\"";
}

TEST(TestDataSummary, FilesAreLoadedAndUnreadableOnesRefused)
{
    QTemporaryDir dir;
    TTestDataIndex s;
    EXPECT_TRUE(LoadTestDataSummary(writeFile(dir.path(), QStringLiteral("TS001.XML"), sheet().toUtf8()), s));
    EXPECT_EQ(s.test_code, QStringLiteral("A1203"));

    TXmlData document;
    TTestDataIndex l;
    EXPECT_TRUE(
        LoadTestDataSummaryXml(writeFile(dir.path(), QStringLiteral("STB0001.XML"), list().toUtf8()), l, document));
    // The list loader fills the document passed in, so its nodes can still be searched after the
    // call.
    EXPECT_NE(document.GetRoot()->FindChild(QStringLiteral("SOILTESTLIST")), nullptr)
        << "the caller keeps the document";

    TTestDataIndex missing;
    EXPECT_FALSE(LoadTestDataSummary(dir.filePath(QStringLiteral("NONE.XML")), missing));
    // A path that exists but is a directory is refused like a missing file.
    EXPECT_FALSE(LoadTestDataSummary(dir.path(), missing));
    TXmlData other;
    EXPECT_FALSE(LoadTestDataSummaryXml(dir.filePath(QStringLiteral("NONE.XML")), missing, other));
}

// A file refused for a required element names the element in its one box;
// reading a parsed document (the take-in's classification) records nothing.
TEST(TestDataSummary, ARefusedFileNamesTheMissingElement)
{
    QTemporaryDir dir;
    QString attributes;
    // The attributes are numbered because XML does not allow the same attribute name twice in one
    // element.
    for (int i = 0; i < 100'000; ++i)
        attributes += QStringLiteral(" a%1=\"1\"").arg(i);
    QString withoutAngleSecond = position();
    withoutAngleSecond.replace(QStringLiteral("<経度_秒>23.8800</経度_秒>"), QString());
    QString withoutBottom = position();
    withoutBottom.replace(QStringLiteral("<下端深度>1.80</下端深度>"), QString());
    QString listOfManyAttributes = list();
    listOfManyAttributes.replace(QStringLiteral("<SOILTESTLIST DTD_version=\"3.00\">"),
                                 QStringLiteral("<SOILTESTLIST DTD_version=\"3.00\"%1>").arg(attributes));
    struct Case {
        const char* what;
        QString text;
        // Chooses the loader: the list loader, which also takes a document, or the sheet loader.
        bool asList;
        QString reason;
    };
    // Each reason names the first element the chosen reader could not get. An angle without its
    // seconds shares one message with an angle that is absent.
    const Case cases[] = {
        {"a list read as a data sheet", list(), false, QStringLiteral("'試験コード'がありません")},
        {"a list of 100,000 attributes read as a data sheet", listOfManyAttributes, false,
         QStringLiteral("'試験コード'がありません")},
        {"a data sheet read as a list", sheet(), true, QStringLiteral("'調査名'がありません")},
        {"no bottom depth", sheet(QStringLiteral(" DTD_version=\"03\""), withoutBottom), false,
         QStringLiteral("'下端深度'がありません")},
        {"a longitude without its seconds", list(withoutAngleSecond), true,
         QStringLiteral("'経度'がないか、度・分・秒が揃っていません")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(dir.path(), QStringLiteral("T.XML"), c.text.toUtf8());
        // Cleared in each round, because the comparison below expects exactly one message, that of
        // the current file.
        messages().clear();
        TTestDataIndex summary;
        TXmlData document;
        EXPECT_FALSE(c.asList ? LoadTestDataSummaryXml(path, summary, document) : LoadTestDataSummary(path, summary));
        EXPECT_EQ(messages().messages(),
                  QStringList{QStringLiteral("ファイルの内容が正しくないため読み込めません(%1)\n%2")
                                  .arg(QDir::toNativeSeparators(path), c.reason)});
    }

    // Empties what the loads above may have left, so that the check below speaks for this one
    // reading.
    ClearErrorLists();
    TTestDataIndex summary;
    EXPECT_FALSE(readSheet(list(), summary));
    EXPECT_TRUE(ErrorList().empty()) << "a parsed document read as a data sheet records nothing";
}
