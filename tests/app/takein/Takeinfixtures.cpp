// The delivered files of the take-in tests as bytes: boring logs of format
// 4.00, "BORING.XML" and "GRNDTST.XML" indexes and data sheets, made from the
// element names of the exchange formats. Apart from the rest of the take-in
// support, so that the window tests can write deliveries too.

#include "Takeintestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace takeintest {

namespace {

// Survey and boring name are the two values a caller can vary; the rest is fixed, so a log's
// place, period and total length are the same whatever the test passes. The markup is appended
// piece by piece and 標題情報, opened in the second piece, is closed by the last one, so the order of
// the pieces matters and none can be dropped without a look at its open and close tags.
QString title400(const QString& survey, const QString& boring)
{
    QString out = QStringLiteral("<基礎情報><適用規格>JIS A 0205-2008</適用規格>"
                                 "<公開フラグ><公開フラグ_コード>1</公開フラグ_コード></公開フラグ></基礎情報>");
    out += QStringLiteral("<標題情報><調査基本情報><事業工事名>工事</事業工事名>") + element(QStringLiteral("調査名"), survey) +
           QStringLiteral("<調査目的>3</調査目的><調査対象>1</調査対象>") + element(QStringLiteral("ボーリング名"), boring) +
           QStringLiteral("<ボーリング総数>1</ボーリング総数><ボーリング連番>1</ボーリング連番></調査基本情報>");
    // The position in degrees, minutes and seconds: 135 + 30/60 + 15.5/3600 is about 135.5043
    // degrees east, and the latitude is exactly 35 degrees. A test that compares coordinates
    // depends on these numbers.
    out += QStringLiteral("<経度緯度情報><経度_度>135</経度_度><経度_分>30</経度_分><経度_秒>15.5</経度_秒>"
                          "<緯度_度>35</緯度_度><緯度_分>0</緯度_分><緯度_秒>0</緯度_秒>"
                          "<取得方法コード>1</取得方法コード><読取精度コード>2</読取精度コード><測地系>1</測地系>"
                          "</経度緯度情報>");
    out += QStringLiteral("<調査位置><調査位置住所>福井県</調査位置住所><コード1次>5335</コード1次>"
                          "<コード2次>13</コード2次><コード3次>88</コード3次></調査位置>");
    out += QStringLiteral(
        "<発注機関><発注機関名称>福井県</発注機関名称><テクリスコード>21801169</テクリスコード></発注機関>");
    out += QStringLiteral("<調査期間><調査期間_開始年月日>2013-01-29</調査期間_開始年月日>"
                          "<調査期間_終了年月日>2013-02-01</調査期間_終了年月日></調査期間>");
    out += QStringLiteral("<調査会社><調査会社_名称>株式会社</調査会社_名称><調査会社_TEL>0778</調査会社_TEL>");
    // Each role gives both the element name and its text, so 主任技師 becomes 調査会社_主任技師_氏名 holding
    // 主任技師氏. As the four texts differ, a name read into the wrong role shows up.
    for (const char16_t* role : {u"主任技師", u"現場代理人", u"コア鑑定者", u"ボーリング責任者"})
        out += element(QStringLiteral("調査会社_") + QString::fromUtf16(role) + QStringLiteral("_氏名"),
                       QString::fromUtf16(role) + QStringLiteral("氏"));
    out += QStringLiteral("</調査会社>");
    out += QStringLiteral("<ボーリング基本情報><孔口標高>146.78</孔口標高><総削孔長>26.00</総削孔長>"
                          "<柱状図様式>12</柱状図様式><地盤勾配>20.00</地盤勾配></ボーリング基本情報>");
    out += QStringLiteral(
        "<試錐機><試錐機_名称>YBM</試錐機_名称></試錐機><エンジン><エンジン_名称>GX</エンジン_名称></エンジン>"
        "<ハンマー落下用具><ハンマー落下用具_コード>2</ハンマー落下用具_コード>"
        "<ハンマー落下用具_名称>半自動</ハンマー落下用具_名称></ハンマー落下用具>"
        "<N値記録用具><N値記録用具_コード>2</N値記録用具_コード>"
        "<N値記録用具_名称>野帳</N値記録用具_名称></N値記録用具>"
        "<ポンプ><ポンプ_名称>MS</ポンプ_名称></ポンプ></標題情報>");
    return out;
}

} // namespace

// Both values go through one two-argument arg() call, which fills the places in a single pass, so
// a "%1" inside the text stays as it is. The text is not escaped: group() relies on that to nest
// finished markup, and a caller with a literal "<" or "&" must escape it first. Empty text still
// gives an open and a close tag.
QString element(const QString& name, const QString& text)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, text);
}

// The body goes unchanged inside コア情報, so it has to be finished markup, such as the joined results
// of sptGroup(), lugeonGroup() and unitGroup(). An empty body leaves a log with its title alone.
QByteArray bedXml(const QString& survey, const QString& boring, const QString& body)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                        "<!DOCTYPE ボーリング情報 SYSTEM \"BED0400.DTD\">\r\n<ボーリング情報>") +
                         title400(survey, boring) + QStringLiteral("<コア情報>") + body +
                         QStringLiteral("</コア情報></ボーリング情報>\r\n");
    // The bytes have to be UTF-8, as the XML declaration above says; another encoding would garble
    // the Japanese element names for a reader.
    return text.toUtf8();
}

// Child names are given without the group's name, which is put before each with an underscore:
// group 標準貫入試験 with child 開始深度 and text 1.15 gives 標準貫入試験_開始深度 holding 1.15, inside 標準貫入試験. The
// children are a vector of pairs, not a map, so their order and any repeats reach the file as
// given.
QString group(const QString& name, const std::vector<std::pair<QString, QString>>& children)
{
    QString inner;
    for (const auto& [suffix, text] : children)
        inner += element(name + u'_' + suffix, text);
    return element(name, inner);
}

// The depth comes as text so that a test decides its exact spelling, "1.150" or "1.15"; the two
// counts are written as plain decimal integers.
QString sptGroup(const QString& top, int blows, int penetration)
{
    return group(QStringLiteral("標準貫入試験"),
                 {{QStringLiteral("開始深度"), top},
                  {QStringLiteral("合計打撃回数"), QString::number(blows)},
                  {QStringLiteral("合計貫入量"), QString::number(penetration)}});
}

// Only the two depths vary. Two of these groups in one body therefore share test number 1 and the
// value 3.25, and differ by depth alone.
QString lugeonGroup(const QString& top, const QString& bottom)
{
    return group(QStringLiteral("ルジオン試験"), {{QStringLiteral("試験番号"), QStringLiteral("1")},
                                                 {QStringLiteral("上端深度"), top},
                                                 {QStringLiteral("下端深度"), bottom},
                                                 {QStringLiteral("圧力管理方法コード"), QStringLiteral("3")},
                                                 {QStringLiteral("圧力最大スケール"), QStringLiteral("2")},
                                                 {QStringLiteral("注入量最大スケール"), QStringLiteral("30")},
                                                 {QStringLiteral("圧力開始点"), QStringLiteral("0.050")},
                                                 {QStringLiteral("注入量開始点"), QStringLiteral("0.50")},
                                                 {QStringLiteral("ルジオン値区分"), QStringLiteral("2")},
                                                 {QStringLiteral("ルジオン値"), QStringLiteral("3.25")},
                                                 {QStringLiteral("限界圧力"), QStringLiteral("0.98")}});
}

// Depths are not compared with each other or with neighbouring units, so a test can also write
// gaps, overlaps or a reversed pair.
QString unitGroup(const QString& top, const QString& bottom, const QString& name)
{
    return group(QStringLiteral("地層岩体区分"), {{QStringLiteral("上端深度"), top},
                                                 {QStringLiteral("下端深度"), bottom},
                                                 {QStringLiteral("地層岩体名"), name}});
}

// An empty list still gives a well-formed index, with its basic information and no boring. An
// entry's empty file name is written as an empty element, not left out.
QByteArray boringIndexXml(const std::vector<IndexEntry>& entries)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<!DOCTYPE BORING SYSTEM \"BRG0150.DTD\">\r\n<BORING DTD_version=\"1.50\">"
                                  "<基礎情報><適用要領基準>土木200812-01</適用要領基準></基礎情報>");
    // Counted up before use, so the first entry is 1 and the numbers follow the list order, even
    // where two entries have the same name.
    int serial = 0;
    for (const IndexEntry& entry : entries) {
        text += QStringLiteral("<ボーリング情報>") + element(QStringLiteral("ボーリング名"), entry.name) +
                element(QStringLiteral("ボーリング連番"), QString::number(++serial)) +
                QStringLiteral("<孔口標高>10.00</孔口標高><掘進長>10.00</掘進長><柱状図区分>土質</柱状図区分>") +
                QStringLiteral("<ボーリング交換用データ>") +
                element(QStringLiteral("ボーリング交換用データファイル名"), entry.exchange) +
                QStringLiteral("</ボーリング交換用データ><電子柱状図>") +
                element(QStringLiteral("電子柱状図ファイル名"), entry.pdf) +
                QStringLiteral("</電子柱状図></ボーリング情報>");
    }
    text += QStringLiteral("</BORING>\r\n");
    return text.toUtf8();
}

// The sheet is a title with an empty 試験情報, so it carries no measured values. The test name stays
// 含水比試験 whatever code is given, which means code and name can disagree.
QByteArray dataSheetXml(const SheetFields& sheet)
{
    QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<!DOCTYPE 含水比試験データシート情報 SYSTEM \"A1203_03.DTD\">\r\n"
                       "<含水比試験データシート情報 DTD_version=\"03\"><標題情報 DTD_version=\"03\">") +
        element(QStringLiteral("試験コード"), sheet.code) + QStringLiteral("<試験名称>含水比試験</試験名称>") +
        element(QStringLiteral("調査件名"), sheet.survey) +
        QStringLiteral("<試験開始年月日>2016-04-06</試験開始年月日><試験終了年月日>2016-04-06</試験終了年月日>"
                       "<試験者>試験者</試験者><調査業者名>業者</調査業者名><発注機関名称>発注者</発注機関名称>"
                       "<位置情報>") +
        element(QStringLiteral("地点名"), sheet.site) + element(QStringLiteral("フォルダ名"), sheet.folder) +
        QStringLiteral("<経度><経度_度>136</経度_度><経度_分>28</経度_分><経度_秒>49.4000</経度_秒></経度>"
                       "<緯度><緯度_度>35</緯度_度><緯度_分>59</緯度_分><緯度_秒>12.2000</緯度_秒></緯度>"
                       "<経緯度取得方法><経緯度取得方法_コード>02</経緯度取得方法_コード>"
                       "<経緯度取得方法_説明></経緯度取得方法_説明></経緯度取得方法>"
                       "<経緯度読取精度>1</経緯度読取精度><測地系>1</測地系><標高>10.00</標高>"
                       "<ローカル座標><座標定義></座標定義><座標></座標></ローカル座標>");
    // With no number the element is missing altogether, which a reader may treat differently from
    // an empty one.
    if (!sheet.number.isEmpty())
        text += element(QStringLiteral("試料番号"), sheet.number);
    text += element(QStringLiteral("上端深度"), sheet.top) + element(QStringLiteral("下端深度"), sheet.bottom) +
            QStringLiteral("</位置情報></標題情報><試験情報></試験情報></含水比試験データシート情報>\r\n");
    return text.toUtf8();
}

QByteArray groundTestXml(const std::vector<GroundTestSite>& sites)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<!DOCTYPE GRNDTEST SYSTEM \"GTST0200.DTD\">\r\n<GRNDTEST DTD_version=\"2.00\">"
                                  "<基礎情報><適用要領基準>土木200812-01</適用要領基準></基礎情報>");
    for (const GroundTestSite& site : sites) {
        text += QStringLiteral("<試験情報>") + element(QStringLiteral("地点名"), site.name) +
                element(QStringLiteral("フォルダ名"), site.folder);
        if (!site.exchange.isEmpty())
            text += element(QStringLiteral("ボーリング交換用データファイル名"), site.exchange);
        text += element(QStringLiteral("電子土質試験結果一覧表ファイル名"), site.resultPdf) +
                element(QStringLiteral("土質試験結果一覧表データファイル名"), site.resultXml) +
                QStringLiteral("<位置情報><経度><経度_度>136</経度_度><経度_分>28</経度_分><経度_秒>49.4</経度_秒>"
                               "</経度><緯度><緯度_度>35</緯度_度><緯度_分>59</緯度_分><緯度_秒>12.2</緯度_秒>"
                               "</緯度><測地系>1</測地系><標高>10.00</標高></位置情報>");
        // Test i is paired with sheet file i by position. value() gives an empty name past the
        // end, so two tests with one file name leave the second with an empty file element, and
        // surplus names are ignored.
        for (size_t i = 0; i < site.tests.size(); ++i) {
            const SheetFields& test = site.tests[i];
            // Unlike in the sheet itself, the sample number is written here even when empty.
            text += QStringLiteral("<各種試験情報>") +
                    element(QStringLiteral("データシート交換用データファイル名"), site.sheetFiles.value(int(i))) +
                    element(QStringLiteral("試験コード"), test.code) +
                    QStringLiteral("<試験名称>含水比試験</試験名称>") + element(QStringLiteral("試料番号"), test.number) +
                    element(QStringLiteral("試験上端深度"), test.top) +
                    element(QStringLiteral("試験下端深度"), test.bottom) + QStringLiteral("</各種試験情報>");
        }
        text += QStringLiteral("</試験情報>");
    }
    text += QStringLiteral("</GRNDTEST>\r\n");
    return text.toUtf8();
}

// A failed ASSERT leaves this function alone: the test is marked failed, but the caller runs on
// unless it checks for a fatal failure.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // The file cannot be opened in a missing folder, so the whole parent path is made first; an
    // existing one is fine.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    // The file is closed as it goes out of scope, so the bytes can be read back once the function
    // returns.
    file.write(bytes);
}

} // namespace takeintest
