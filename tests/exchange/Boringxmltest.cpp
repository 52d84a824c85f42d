/*
 * Builds small boring index documents in memory, writes them to a temporary folder and reads them
 * back through LoadBoringXml. Text goes through indexXml and entry to become a document, then
 * through load or loadText to become a Loaded result plus a filled TBedManagerSubData, and the
 * tests compare both. Message boxes are gathered in a service shared by the whole program, so they
 * are emptied around a load to keep one case out of the next. The same content is often read under
 * several DTD names or file extensions, because these decide which elements count.
 */
#include "exchange/Boringxml.h"

#include "Bdftestutil.h"
#include "Exchangetestutil.h"
#include "common/Testsupport.h"

#include "boringlog/Bedmanagerdata.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn;
using namespace pelorum::test;

namespace {

// Puts the system identifier and root attributes into the template and joins the content on
// afterwards, outside arg(), so a percent sign in the content cannot be taken for a place marker.
// With attributes expand="true" the root becomes <BORING expand="true">; with none, the separating
// blank is left out as well and it stays <BORING>. beforeDoctype lands between the XML declaration
// and the DOCTYPE.
QString indexXml(const QString& systemId, const QString& content, const QString& rootAttributes = QString(),
                 const QString& beforeDoctype = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + beforeDoctype +
           QStringLiteral("<!DOCTYPE BORING SYSTEM \"%1\">\r\n<BORING%2%3>")
               .arg(systemId, rootAttributes.isEmpty() ? QString() : QStringLiteral(" "), rootAttributes) +
           content + QStringLiteral("</BORING>\r\n");
}

// Empty children still give an element, and the reader counts that as a boring with blank fields.
// Tests that only look at the index header therefore pass an empty string.
QString entry(const QString& children)
{
    return QStringLiteral("<ボーリング情報>") + children + QStringLiteral("</ボーリング情報>");
}

// Angles as separate degree, minute and second elements. The decimal cases further down put one
// number straight into the same outer elements, so the two forms differ only in what the element
// holds.
const QString kAngles =
    QStringLiteral("<経度><経度_度>137</経度_度><経度_分>39</経度_分><経度_秒>58.4819</経度_秒></経度>"
                   "<緯度><緯度_度>35</緯度_度><緯度_分>14</緯度_分><緯度_秒>17.2934</緯度_秒></緯度>");

// What one load left behind: the return value, the boxes shown and the file's path. The path is
// needed because a refusal quotes it, and being plain text it can still be compared after the
// temporary folder is gone.
struct Loaded {
    bool ok = false;
    QStringList boxes;
    QString path;
    // The one box of a refusal: the file named, then the reader's reason.
    QStringList refusal(const QString& reason) const
    {
        // The path is shown with the platform's own separators, so the expected text is converted
        // the same way; comparing with the raw path would break where the separator is a
        // backslash.
        return {
            QStringLiteral("ファイルの内容が正しくないため読み込めません(%1)\n").arg(QDir::toNativeSeparators(path)) +
            reason};
    }
    // The same headed by the form not read (the version declared, or its
    // absence) in place of the content.
    QStringList formRefusal(const QString& heading, const QString& reason) const
    {
        return {heading + QStringLiteral("(%1)\n").arg(QDir::toNativeSeparators(path)) + reason};
    }
};

// Empties the message service just before the read, so boxes from earlier work are not counted,
// and again after copying them, so none reach the next case. The index is the caller's object;
// pass a fresh one for each load unless leftovers are wanted.
Loaded load(const QString& dir, const QString& name, const QByteArray& bytes, TBedManagerSubData& index)
{
    const QString path = writeFile(dir, name, bytes);
    messages().clear();
    Loaded r;
    r.path = path;
    r.ok = LoadBoringXml(path, index);
    r.boxes = messages().messages();
    messages().clear();
    return r;
}

// The temporary folder is removed when this returns, and the index file with it. Use it only when
// the expectations do not depend on files on disk; tests of linked log files keep their own folder
// and call load directly.
Loaded loadText(const QString& text, TBedManagerSubData& index, const QString& name = QStringLiteral("BORING.XML"))
{
    QTemporaryDir dir;
    return load(dir.path(), name, text.toUtf8(), index);
}

} // namespace

// The four digits and the optional N of the DTD name give the agency and the log version. For
// example, BRG0130.DTD gives agency 2 and BRG0130N.DTD agency 3, both with logs of version 200.
TEST(BoringXml, AgencyAndLogVersionFromTheDeclaration)
{
    // The applied standard matters as well as the DTD: 200812 raises a 0150 index from log version
    // 210 to 300. The later replace() turns it into 201610, which leaves 0150 at 210.
    const QString standard = QStringLiteral("<基礎情報><適用要領基準>土木200812-01</適用要領基準></基礎情報>");
    struct Case {
        const char* systemId;
        QString content;
        bool ok;
        int agency;
        int logVersion;
        QString box;
        QString heading = {}; // a form not read, heading the box
    };
    // The place marker takes the version as the user sees it, so the digits 0150N appear as 1.50N
    // and 0160 as 1.60.
    const QString unreadIndex = QStringLiteral("ボーリング索引ファイル(BORING.XML)の形式(DTD %1)は読み込めません");
    // Three refusals stand among the accepted names. 0150N and 0160 have readable versions that
    // are not accepted, so the heading names the version; B.DTD has no four digits, so its heading
    // says that no version could be read. All three expect agency -1 and log version 0.
    const Case cases[] = {
        {"BRG0120.DTD", {}, true, 1, 110, {}},
        {"BRG0130.DTD", {}, true, 2, 200, {}},
        {"BRG0130N.DTD", {}, true, 3, 200, {}},
        {"BRG0140N.DTD", {}, true, 3, 201, {}},
        {"BRG0150.DTD", {}, true, 1, 210, {}},
        {"BRG0150.DTD", standard, true, 1, 300, {}},
        {"BRG0150.DTD",
         QString(standard).replace(QStringLiteral("200812"), QStringLiteral("201610")),
         true,
         1,
         210,
         {}},
        {"BRG0150N.DTD",
         {},
         false,
         -1,
         0,
         QStringLiteral("農林水産省のDTDバージョンとしては異常です"),
         unreadIndex.arg(QStringLiteral("1.50N"))},
        {"BRG0200.DTD", standard, true, 2, 400, {}},
        {"BRG0160.DTD",
         {},
         false,
         -1,
         0,
         QStringLiteral("現在読み込み可能なバージョンではありません"),
         unreadIndex.arg(QStringLiteral("1.60"))},
        {"B.DTD",
         {},
         false,
         -1,
         0,
         QStringLiteral("現在読み込み可能なバージョンではありません"),
         QStringLiteral(
             "ボーリング索引ファイル(BORING.XML)の文書型宣言(DOCTYPE)からDTDの版が読み取れないため読み込めません")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systemId);
        TBedManagerSubData index;
        // One empty boring follows the case's own content, so the rows differ only in the DTD name
        // and the standard.
        const Loaded r = loadText(indexXml(QString::fromLatin1(c.systemId), c.content + entry(QString())), index);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(index.Agency, c.agency);
        EXPECT_EQ(index.LogVersion, c.logVersion);
        EXPECT_EQ(r.boxes, c.box.isEmpty()       ? QStringList()
                           : c.heading.isEmpty() ? r.refusal(c.box)
                                                 : r.formRefusal(c.heading, c.box));
    }

    // This document lacks both the BORING root and a DOCTYPE. The single box names the root, so
    // the missing root is what gets reported when both are absent.
    TBedManagerSubData noRoot;
    const Loaded r = loadText(QStringLiteral("<?xml version=\"1.0\"?><ボーリング情報/>"), noRoot);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.boxes, r.refusal(QStringLiteral("'BORING'がありません")));

    // A stylesheet instruction between the XML declaration and the DOCTYPE must not hide the
    // version: 0200 still gives 400.
    TBedManagerSubData styled;
    EXPECT_TRUE(loadText(indexXml(QStringLiteral("BRG0200.DTD"), entry(QString()), QString(),
                                  QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"BRG.XSL\"?>\r\n")),
                         styled)
                    .ok);
    EXPECT_EQ(styled.LogVersion, 400);
}

// An index is extended when its root carries expand="true" or when it comes from a container. The
// first half checks how the root attributes set agency and log version, the second what a
// container adds compared with a plain file of the same content.
TEST(BoringXml, ExtendedIndexesFromTheRootOrAContainer)
{
    struct Case {
        const char* what;
        const char* systemId;
        QString attributes;
        int agency;
        int logVersion;
    };
    // The first three rows share BRG0310.DTD yet end with log versions 400, 0 and 200, so the
    // version attribute decides and not the DOCTYPE. The match on "true" is case-sensitive: with
    // "TRUE" the version 130 is ignored and BRG0200.DTD gives agency 2 and version 400, as in a
    // plain index.
    const Case cases[] = {
        {"no version", "BRG0310.DTD", QStringLiteral("expand=\"true\" agency=\"Maff\""), 3, 400},
        {"version 210", "BRG0310.DTD", QStringLiteral("expand=\"true\" version=\"210\" agency=\"MlitAndMaff\""), 1, 0},
        {"version 130", "BRG0310.DTD", QStringLiteral("expand=\"true\" version=\"130\" agency=\"Program\""), 9998, 200},
        {"TRUE is not extended", "BRG0200.DTD", QStringLiteral("expand=\"TRUE\" version=\"130\""), 2, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBedManagerSubData index;
        // The load must succeed in each row, even for version 210, where the log version ends as
        // 0.
        EXPECT_TRUE(loadText(indexXml(QString::fromLatin1(c.systemId), entry(QString()), c.attributes), index).ok);
        EXPECT_EQ(index.Agency, c.agency);
        EXPECT_EQ(index.LogVersion, c.logVersion);
    }

    // A variant mark is refused in extended indexes too.
    TBedManagerSubData variant;
    EXPECT_FALSE(
        loadText(indexXml(QStringLiteral("BRG0200N.DTD"), entry(QString()), QStringLiteral("expand=\"true\"")), variant)
            .ok);

    // Any extension but ".XML" is a container, which makes the index extended:
    // its "公開フラグ" is read and its entries' log files are checked.
    QTemporaryDir dir;
    // The link is written with a backslash and in capitals, while the file created below is
    // log/bed0001.xml. Finding it needs both the separator and the letter case to be bridged.
    const QString content =
        QStringLiteral("<基礎情報><公開フラグ><公開フラグ_コード>0</公開フラグ_コード></公開フラグ></基礎情報>") +
        entry(QStringLiteral("<調査基本情報><ファイル>LOG\\BED0001.XML</ファイル></調査基本情報>"));
    writeFile(dir.path(), QStringLiteral("log/bed0001.xml"), "<x/>");
    // The root has no expand attribute here, so the container alone is what makes this index
    // extended.
    BdfEntryParts form;
    form.content = indexXml(QStringLiteral("BRG0200.DTD"), content).toUtf8();
    TBedManagerSubData fromContainer;
    const Loaded r = load(dir.path(), QStringLiteral("BORING.BDF"), buildBdf({form}), fromContainer);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.boxes.isEmpty());
    EXPECT_FALSE(fromContainer.Published);
    // Stops the test if the entry is absent, since the next check reads entry 0.
    ASSERT_EQ(fromContainer.GetBoringCount(), 1);
    EXPECT_EQ(fromContainer.GetBoring(0).FileName,
              QDir(dir.path()).absoluteFilePath(QStringLiteral("log/bed0001.xml")));

    // Same content and same folder, so the log file is still there; an empty FileName can only
    // mean that the group was not read. The lower-case extension shows that ".xml" counts as plain
    // just like ".XML".
    TBedManagerSubData lowerCase;
    EXPECT_TRUE(load(dir.path(), QStringLiteral("boring.xml"),
                     indexXml(QStringLiteral("BRG0200.DTD"), content).toUtf8(), lowerCase)
                    .ok);
    EXPECT_TRUE(lowerCase.Published) << "a plain index reads no publish flag";
    EXPECT_TRUE(lowerCase.GetBoring(0).FileName.isEmpty()) << "nor the entries' extended groups";
}

// Covers the values whose source or form depends on the DTD version: the boring's name, its angles
// and its log kind.
TEST(BoringXml, EntryNamesCoordinatesAndKinds)
{
    // Both elements are given so that the choice shows: 0120 takes the name from ボーリング番号, 0130
    // from ボーリング名. In 0130 the number does not spill into SerialNumber either, which stays at
    // NoValueInt.
    const QString both = QStringLiteral("<ボーリング名>名</ボーリング名><ボーリング番号>番号</ボーリング番号>");
    TBedManagerSubData v120;
    ASSERT_TRUE(loadText(indexXml(QStringLiteral("BRG0120.DTD"), entry(both)), v120).ok);
    EXPECT_EQ(v120.GetBoring(0).Name, QStringLiteral("番号"));
    TBedManagerSubData v130;
    ASSERT_TRUE(loadText(indexXml(QStringLiteral("BRG0130.DTD"), entry(both)), v130).ok);
    EXPECT_EQ(v130.GetBoring(0).Name, QStringLiteral("名"));
    EXPECT_EQ(v130.GetBoring(0).SerialNumber, NoValueInt);

    struct Decimal {
        const char* text;
        const char* degrees;
        const char* minutes;
        const char* seconds;
    };
    // The fraction is multiplied by 60 twice: 35.25125 leaves 0.25125, or 15.075 minutes, and
    // 0.075 leaves 4.5 seconds. 139.7 has no exact binary form, so cutting off digits too early
    // can give 41 minutes and 60.0000 seconds instead of 42 and 0.0000. The sign stays on the
    // degrees alone. Empty text, text that is no number and 181, beyond the range of a longitude,
    // leave all three parts empty.
    const Decimal decimals[] = {
        {"139.7", "139", "42", "0.0000"},
        {"135.5", "135", "30", "0.0000"},
        {"35.25125", "35", "15", "4.5000"},
        {"-135.5", "-135", "30", "0.0000"},
        {"", "", "", ""},
        {"東経", "", "", ""},
        {"181", "", "", ""},
    };
    for (const Decimal& d : decimals) {
        SCOPED_TRACE(d.text);
        TBedManagerSubData index;
        ASSERT_TRUE(
            loadText(indexXml(QStringLiteral("BRG0130.DTD"),
                              entry(QStringLiteral("<経度>%1</経度><緯度>35.5</緯度>").arg(QString::fromUtf8(d.text)))),
                     index)
                .ok);
        const TBedManagerData& b = index.GetBoring(0);
        EXPECT_EQ(b.LongitudeDegrees, QString::fromLatin1(d.degrees));
        EXPECT_EQ(b.LongitudeMinutes, QString::fromLatin1(d.minutes));
        EXPECT_EQ(b.LongitudeSeconds, QString::fromLatin1(d.seconds));
        // The latitude is 35.5 in every row, so it must come out as 30 minutes even where the
        // longitude is rejected.
        EXPECT_EQ(b.LatitudeMinutes, QStringLiteral("30"));
    }

    // At 0140 the parts are taken over as delivered, with no conversion: 58.4819 seconds stays the
    // same text.
    TBedManagerSubData v140;
    ASSERT_TRUE(loadText(indexXml(QStringLiteral("BRG0140.DTD"), entry(kAngles)), v140).ok);
    EXPECT_EQ(v140.GetBoring(0).LongitudeSeconds, QStringLiteral("58.4819"));
    EXPECT_EQ(v140.GetBoring(0).LatitudeDegrees, QStringLiteral("35"));

    struct Kind {
        const char* systemId;
        const char* text;
        int kind;
    };
    // Full-width and half-width brackets must give the same kind, 82. An unknown name such as 礫
    // gives 0, which is also the value of 土質, so 0 alone does not tell the two apart.
    const Kind kinds[] = {
        {"BRG0200.DTD", "土質", 0},
        {"BRG0200.DTD", "土質（標準貫入試験用）", 82},
        {"BRG0200.DTD", "土質(標準貫入試験用)", 82},
        {"BRG0200.DTD", "地すべり（オールコア用）", 76},
        {"BRG0150.DTD", "岩盤", 41},
        {"BRG0150.DTD", "その他", 2048},
        {"BRG0150.DTD", "礫", 0},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.text);
        TBedManagerSubData index;
        ASSERT_TRUE(
            loadText(indexXml(QString::fromLatin1(k.systemId),
                              entry(QStringLiteral("<柱状図区分>%1</柱状図区分>").arg(QString::fromUtf8(k.text)))),
                     index)
                .ok);
        EXPECT_EQ(index.GetBoring(0).LogKind, k.kind);
    }
}

// Reads one document under three DTD versions, so any difference in the result comes from the
// version. It holds both length elements, a repeated comment, a second datum and an entry with
// nothing in it.
TEST(BoringXml, EntryFieldsByVersion)
{
    const QString content =
        entry(QStringLiteral(
            "<ボーリング名>B-1</ボーリング名><ボーリング連番>1</ボーリング連番><測地系>02</測地系>"
            "<孔口標高>1083.46</孔口標高><総削孔長>6.07</総削孔長><掘進長>9.99</掘進長>"
            "<ボーリング交換用データ><ボーリング交換用データファイル名>BED0001.XML</ボーリング交換用データファイル名></"
            "ボーリング交換用データ>"
            "<電子柱状図><電子柱状図ファイル名>BRG0001.PDF</電子柱状図ファイル名></電子柱状図>"
            "<電子簡略柱状図><電子簡略柱状図ファイル名>BRG0001.P21</電子簡略柱状図ファイル名></電子簡略柱状図>"
            "<ボーリングコメント>一</ボーリングコメント><ボーリングコメント>二</ボーリングコメント>")) +
        entry(QStringLiteral("<ボーリング名>B-2</ボーリング名><測地系>0</測地系>")) + entry(QString()) +
        QStringLiteral("<コメント>c1</コメント><ソフトメーカー用TAG>x</ソフトメーカー用TAG><コメント>c2</コメント>");
    TBedManagerSubData v200;
    ASSERT_TRUE(loadText(indexXml(QStringLiteral("BRG0200.DTD"), content), v200).ok);
    ASSERT_EQ(v200.GetBoringCount(), 3);
    const TBedManagerData& b = v200.GetBoring(0);
    EXPECT_EQ(b.SerialNumber, 1);
    // Elevation and length are held in hundred-thousandths: 1083.46 becomes 108346000, and 6.07
    // becomes 607000. At 0200 the length comes from 総削孔長, not from the 9.99 beside it.
    EXPECT_EQ(b.CollarElevation.GetRawValue(), 108346000);
    EXPECT_EQ(b.DrilledLength.GetRawValue(), 607000);
    EXPECT_EQ(b.ExchangeFileName, QStringLiteral("BED0001.XML"));
    EXPECT_EQ(b.LogFileName, QStringLiteral("BRG0001.PDF"));
    EXPECT_EQ(b.SimpleLogFileName, QStringLiteral("BRG0001.P21"));
    EXPECT_EQ(b.Comments, (QStringList{QStringLiteral("一"), QStringLiteral("二")}));
    EXPECT_EQ(v200.GeodeticSystem, 2) << "the first boring's datum only";
    // The foreign element between the two comments must neither end the list nor be added to it.
    EXPECT_EQ(v200.Comments, (QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));
    EXPECT_EQ(v200.BoringCount, 3);
    EXPECT_TRUE(v200.GetBoring(2).Name.isEmpty()) << "an empty element still gives an entry";

    TBedManagerSubData v150;
    ASSERT_TRUE(loadText(indexXml(QStringLiteral("BRG0150.DTD"), content), v150).ok);
    EXPECT_EQ(v150.GetBoring(0).DrilledLength.GetRawValue(), 999000) << "up to 150 the length is 掘進長";

    TBedManagerSubData v130;
    ASSERT_TRUE(loadText(indexXml(QStringLiteral("BRG0130.DTD"), content), v130).ok);
    EXPECT_EQ(v130.GeodeticSystem, -1) << "130 has no datum";

    // Datum code 3 is not taken over and leaves -1, the same value as an index without a datum.
    TBedManagerSubData code3;
    ASSERT_TRUE(
        loadText(indexXml(QStringLiteral("BRG0200.DTD"), entry(QStringLiteral("<測地系>3</測地系>"))), code3).ok);
    EXPECT_EQ(code3.GeodeticSystem, -1);
}

// Fills the groups that only extended indexes have, some on purpose without the element they
// depend on. A group short of its code or name must leave the fields at their empty values and not
// stop the rest from being read.
TEST(BoringXml, ExtendedContent)
{
    // Index version 130 of the agriculture ministry: logs of version 200.
    const QString ext = QStringLiteral("expand=\"true\" version=\"130\" agency=\"MoA\"");
    // Gaps are spread through the content: the hammer group has no code, the engine no name, the
    // slope is no number and the second hardness row has no code. Neither entry names a log file,
    // which leads to the box checked at the end.
    const QString content =
        QStringLiteral("<調査基本情報><事業工事名>事業</事業工事名><調査名>調査</調査名><ボーリング総数>0</"
                       "ボーリング総数></調査基本情報>"
                       "<発注機関><発注機関名称>県</発注機関名称><テクリスコード>123</テクリスコード></発注機関>"
                       "<調査会社><調査会社_名称>社</調査会社_名称><調査会社_TEL>0</調査会社_TEL></調査会社>"
                       "<ボーリング基本情報><基準標高>1.5</基準標高><基準標高名>TP</基準標高名></ボーリング基本情報>"
                       "<ローカル座標定義><座標定義>X</座標定義><座標定義>Y</座標定義></ローカル座標定義>") +
        entry(QStringLiteral(
            "<調査基本情報><電子柱状図>A.PDF</電子柱状図><コア写真管理>PIC</コア写真管理><調査目的>3</"
            "調査目的><調査対象>2</調査対象></調査基本情報>"
            "<調査期間><調査期間_開始年月日>2020-1-2</調査期間_開始年月日></調査期間>"
            "<経度緯度情報><取得方法コード>4</取得方法コード><読取精度コード>2</読取精度コード></経度緯度情報>"
            "<ボーリング基本情報><角度>90</角度><地盤勾配>x</地盤勾配></ボーリング基本情報>"
            "<調査会社><調査会社_主任技師_氏名>技師</調査会社_主任技師_氏名></調査会社>"
            "<ハンマー落下用具><ハンマー落下用具_名称>自動</ハンマー落下用具_名称></ハンマー落下用具>"
            "<N値記録用具><N値記録用具_コード>9</N値記録用具_コード><N値記録用具_名称>帳</N値記録用具_名称></"
            "N値記録用具>"
            "<エンジン><エンジン_能力>5</エンジン_能力></エンジン>"
            "<ポンプ><ポンプ_名称>P</ポンプ_名称><ポンプ_能力>30</ポンプ_能力></ポンプ>"
            "<櫓種類><櫓種類コード>4</櫓種類コード></櫓種類>"
            "<ローカル座標><座標>1</座標><座標>2</座標></ローカル座標>")) +
        entry(QStringLiteral("<調査基本情報><調査目的>99</調査目的></調査基本情報>")) +
        QStringLiteral("<コア情報>"
                       "<硬軟区分判定表><硬軟区分判定表_コード>1</硬軟区分判定表_コード><硬軟区分判定表_記号>A</"
                       "硬軟区分判定表_記号>"
                       "<硬軟区分判定表_区分>硬</硬軟区分判定表_区分></硬軟区分判定表>"
                       "<硬軟区分判定表><硬軟区分判定表_記号>B</硬軟区分判定表_記号></硬軟区分判定表>"
                       "<硬軟区分判定表><硬軟区分判定表_コード>3</硬軟区分判定表_コード><硬軟区分判定表_記号>C</"
                       "硬軟区分判定表_記号></硬軟区分判定表>"
                       "<岩級区分判定表><岩級区分判定表_項目名>色</岩級区分判定表_項目名><岩級区分判定表_項目名>硬さ</"
                       "岩級区分判定表_項目名>"
                       "<岩級区分判定表_判定><岩級区分判定表_コード>1</岩級区分判定表_コード><岩級区分判定表_記号>A</"
                       "岩級区分判定表_記号>"
                       "<岩級区分判定表_説明>新鮮</岩級区分判定表_説明><岩級区分判定表_説明>硬い</"
                       "岩級区分判定表_説明></岩級区分判定表_判定>"
                       "</岩級区分判定表></コア情報>");
    QTemporaryDir dir;
    TBedManagerSubData index;
    const Loaded r = load(dir.path(), QStringLiteral("BORING.XML"),
                          indexXml(QStringLiteral("BRG0200.DTD"), content, ext).toUtf8(), index);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(index.ProjectName, QStringLiteral("事業"));
    EXPECT_EQ(index.InvestigationName, QStringLiteral("調査"));
    EXPECT_EQ(index.BoringCount, 2) << "a total of 0 not set by the user is the number of borings";
    EXPECT_EQ(index.OrdererName, QStringLiteral("県"));
    EXPECT_EQ(index.TecrisCode.GetRawValue(), 123);
    EXPECT_EQ(index.CompanyPhone, QStringLiteral("0"));
    // Scales differ by field: 1.5 is held as 150000 here, the angle 90 as 9000 further down, and
    // the TECRIS code 123 unchanged.
    EXPECT_EQ(index.ReferenceElevation.GetRawValue(), 150000);
    EXPECT_EQ(index.CoordinateDefinitions, (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));

    const TBedManagerData& b = index.GetBoring(0);
    EXPECT_EQ(b.LogFileName, QStringLiteral("A.PDF"));
    EXPECT_EQ(b.CorePhotoManagement, QStringLiteral("PIC"));
    // The purpose code is translated and not copied: 3 becomes 53, while 99 in the second entry
    // stays 99.
    EXPECT_EQ(b.PurposeCode.GetRawValue(), 53);
    EXPECT_EQ(index.GetBoring(1).PurposeCode.GetRawValue(), 99);
    EXPECT_EQ(b.TargetCode.GetRawValue(), 2);
    EXPECT_EQ(b.StartDate, QStringLiteral("2020-1-2"));
    // Code 4 is not kept and becomes -1, yet the accuracy code beside it in the same group is
    // still read as 2.
    EXPECT_EQ(b.AcquisitionCode, -1);
    EXPECT_EQ(b.ReadingAccuracyCode, 2);
    EXPECT_EQ(b.Angle.GetRawValue(), 9000);
    EXPECT_TRUE(b.GroundSlope.IsNoValue());
    EXPECT_EQ(b.ChiefEngineerName, QStringLiteral("技師"));
    EXPECT_EQ(b.HammerDropCode, -1);
    EXPECT_TRUE(b.HammerDropName.isEmpty()) << "without its code the group is left";
    EXPECT_EQ(b.NValueRecorderCode, 9);
    EXPECT_EQ(b.EnginePower, NoValueInt) << "without its name the group is left";
    EXPECT_EQ(b.PumpCapacity, 30);
    EXPECT_EQ(b.TowerKindCode, 4);
    EXPECT_EQ(b.LocalCoordinates, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // The third row is complete in code and symbol but comes after the faulty one, so it is not
    // read either.
    ASSERT_EQ(index.HardnessCodes.size(), 1u) << "a row without its code ends the table";
    EXPECT_EQ(index.HardnessCodes[0].Class, QStringLiteral("硬"));
    // The size is asserted first because the checks below index into the judgement and its rows.
    ASSERT_EQ(index.RockClassJudgements.size(), 1u);
    EXPECT_EQ(index.RockClassJudgements[0].ItemNames, (QStringList{QStringLiteral("色"), QStringLiteral("硬さ")}));
    ASSERT_EQ(index.RockClassJudgements[0].Rows.size(), 1u);
    EXPECT_EQ(index.RockClassJudgements[0].Rows[0].Descriptions.size(), 2);

    // Both entries lack their log file: one box for both.
    EXPECT_EQ(r.boxes, QStringList{QStringLiteral("いくつかの関連付けられた柱状図ファイルが見つかりません。\n"
                                                  "ファイルの関連付けを見直ししてください")});
}

// Checks the total marked as set by the user, then how a link to a log file is resolved: by its
// name beside the index, by a relative path, or not at all when it leaves the folder.
TEST(BoringXml, UserSetTotalStaysAndLogFilesAreFoundBesideTheIndex)
{
    QTemporaryDir top;
    // Lies one level above the index folder, so the climbing link has a real file to reach.
    // Without it that case would pass merely because nothing was found.
    writeFile(top.path(), QStringLiteral("secret.xml"), "<x/>");
    const QString folder = top.path() + QStringLiteral("/BORING");
    // The names on disk differ from the links in letter case, and the first link also carries a
    // folder from another machine, C:\old. Only its last part, BED0001.XML, can match here.
    writeFile(folder, QStringLiteral("Bed0001.xml"), "<x/>");
    writeFile(folder, QStringLiteral("DATA/BED0002.XML"), "<x/>");
    const QString content =
        QStringLiteral("<調査基本情報><ボーリング総数>0</ボーリング総数><総数はユーザー設定>true</総数はユーザー設定></"
                       "調査基本情報>") +
        entry(QStringLiteral("<調査基本情報><ファイル>C:\\old\\BED0001.XML</ファイル></調査基本情報>")) +
        entry(QStringLiteral("<調査基本情報><ファイル>data/bed0002.xml</ファイル></調査基本情報>"));
    TBedManagerSubData index;
    const Loaded r =
        load(folder, QStringLiteral("BORING.XML"),
             indexXml(QStringLiteral("BRG0200.DTD"), content, QStringLiteral("expand=\"true\"")).toUtf8(), index);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.boxes.isEmpty()) << r.boxes.join(u'|').toStdString();
    // With the user flag the 0 stands, although two borings follow; without it the total would
    // become 2, as in the test of extended content.
    EXPECT_EQ(index.BoringCount, 0);
    EXPECT_TRUE(index.CountIsUserSet);
    // The result is an absolute path spelled as on disk, not as in the link, so it also opens on
    // file systems that tell letter case apart.
    EXPECT_EQ(index.GetBoring(0).FileName, QDir(folder).absoluteFilePath(QStringLiteral("Bed0001.xml")));
    EXPECT_EQ(index.GetBoring(1).FileName, QDir(folder).absoluteFilePath(QStringLiteral("DATA/BED0002.XML")));

    // A link that climbs out of the index's folder is not followed.
    TBedManagerSubData climbing;
    const Loaded c =
        load(folder, QStringLiteral("BORING.XML"),
             indexXml(QStringLiteral("BRG0200.DTD"),
                      entry(QStringLiteral("<調査基本情報><ファイル>..\\secret.xml</ファイル></調査基本情報>")),
                      QStringLiteral("expand=\"true\""))
                 .toUtf8(),
             climbing);
    ASSERT_TRUE(c.ok);
    // The link counts as not found: one box appears, the load still succeeds and the delivered
    // text is kept as it was.
    EXPECT_EQ(c.boxes.size(), 1);
    EXPECT_EQ(climbing.GetBoring(0).FileName, QStringLiteral("..\\secret.xml"));
}

// A missing index, a missing container and a folder given as the path each return false without a
// box, so telling the user is left to the caller. The messages are cleared once at the start, and
// the last check covers all three calls.
TEST(BoringXml, UnreadableFilesGiveFalse)
{
    QTemporaryDir dir;
    TBedManagerSubData index;
    messages().clear();
    EXPECT_FALSE(LoadBoringXml(dir.filePath(QStringLiteral("BORING.XML")), index));
    EXPECT_FALSE(LoadBoringXml(dir.filePath(QStringLiteral("BORING.BDF")), index));
    EXPECT_FALSE(LoadBoringXml(dir.path(), index));
    EXPECT_TRUE(messages().messages().isEmpty());
}
