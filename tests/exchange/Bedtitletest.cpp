/*
 * Checks how ReadBedDocument turns the title of a BED document into the Information and Version of
 * a TBoringLog, across versions 110 to 400, the agriculture ministry's variants and expanded
 * reading. A test picks a form with at(), and readTitle builds the title XML, swaps one piece of
 * text, wraps it with a matching system id, parses it and reads it. What comes back is the result
 * flag plus two separate channels: message boxes and the error list. Both the box store and the
 * error list are shared by the whole process, so readTitle clears the boxes before and after a
 * read. Most cases change a single element of an otherwise complete title, so a difference in the
 * record can be traced to that element.
 */
#include "exchange/Bedtitle.h"

#include "Exchangetestutil.h"
#include "common/Testsupport.h"

#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "exchange/Beddocument.h"
#include "platform/Messageservice.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace quarn;
using namespace pelorum::test;

namespace {

// The version is padded to four digits and the ministry's variant adds an N, so 400 gives
// BED0400.DTD and 200 with moa gives BED0200N.DTD.
QString systemIdFor(int version, bool moa)
{
    return QStringLiteral("BED%1%2.DTD").arg(version, 4, 10, QChar(u'0')).arg(moa ? QStringLiteral("N") : QString());
}

// Outcome of one read. The flag and the errors are independent: many cases expect ok to be true
// together with a non-empty error list.
struct Read {
    bool ok = false;
    QStringList boxes;
    QStringList errors;
};

// Reads a document of the form's version whose title had `from` replaced by
// `to` (all occurrences).
Read readTitle(TBoringLog& log, const TitleForm& form, const QString& from = QString(), const QString& to = QString(),
               const QString& rootAttributes = QString())
{
    // The swap is done on the title text before it is wrapped, so it can't touch the root element
    // or the log body.
    QString title = titleXml(form);
    // An empty search text means the title is used as it is. Without this test, replace() would
    // insert the new text between all the characters.
    if (!from.isEmpty()) {
        // A search text that is not in the title would leave it unchanged and let a case pass
        // without testing anything, so that counts as a failure.
        EXPECT_TRUE(title.contains(from)) << from.toStdString();
        title.replace(from, to);
    }
    messages().clear();
    TXmlData document;
    Read r;
    // When parsing does not succeed, ok keeps its false and the log is not touched, so a malformed
    // replacement shows up as a refused title.
    if (parseXml(bedXml(systemIdFor(form.version, form.moa), rootAttributes, title), document))
        r.ok = ReadBedDocument(log, document, form.expanded);
    r.boxes = messages().messages();
    // The empty log body adds its layer section's message; only the title's
    // messages are checked here.
    static const QStringList layerMessages = {QStringLiteral("地質区分がありません"),
                                              QStringLiteral("土質岩種区分がありません"),
                                              QStringLiteral("工学的地質区分名現場土質名がありません")};
    // Errors keep their order and their duplicates, since several tests compare the whole list for
    // equality.
    for (const TErrorObject& e : ErrorList()) {
        if (!layerMessages.contains(e.message))
            r.errors << e.message;
    }
    // The boxes have been copied into the result by now. Emptying the shared store keeps them out
    // of the next read.
    messages().clear();
    return r;
}

// The arguments are positional: at(200, true) is the agriculture ministry's 200, and at(400,
// false, true) an expanded 400. Fields not set here keep the defaults of TitleForm.
TitleForm at(int version, bool moa = false, bool expanded = false)
{
    TitleForm s;
    s.version = version;
    s.moa = moa;
    s.expanded = expanded;
    return s;
}

// Used as a search text as well as a replacement, so it has to match the group written by titleXml
// character for character, including the order of the children.
const QString kLatLong = QStringLiteral(
    "<経度緯度情報><経度_度>135</経度_度><経度_分>30</経度_分><経度_秒>15.5</経度_秒>"
    "<緯度_度>35</緯度_度><緯度_分>0</緯度_分><緯度_秒>0</緯度_秒>"
    "<取得方法コード>1</取得方法コード><読取精度コード>2</読取精度コード><測地系>1</測地系></経度緯度情報>");

} // namespace

TEST(BedTitle, FillsTheBoringInformationOfAVersion400Title)
{
    TBoringLog log;
    const Read r = readTitle(log, at(400));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(u'|').toStdString();
    const TBoringInfo& info = log.Information;
    EXPECT_EQ(info.publish_code, 1);
    EXPECT_EQ(info.works_name, QStringLiteral("工事"));
    EXPECT_EQ(info.survey_name, QStringLiteral("調査"));
    EXPECT_EQ(info.purpose_code.GetRawValue(), 3);
    EXPECT_EQ(info.target_code.GetRawValue(), 1);
    EXPECT_EQ(info.name, QStringLiteral("B-1"));
    EXPECT_EQ(info.boring_total.GetRawValue(), 2);
    EXPECT_EQ(info.serial.GetRawValue(), 1);
    // Asserted rather than expected, because the next line takes the first element and would read
    // past the end of an empty vector.
    ASSERT_EQ(info.lat_longs.size(), 1u);
    const TLatLong& pair = info.lat_longs[0];
    // Angles are held in units of 1/10000 second: 135° 30' 15.5" is 486000 + 1800 + 15.5 =
    // 487815.5 seconds, hence 4878155000. That is more than 32 bits can hold, which is why the
    // latitude below is computed with LL.
    EXPECT_EQ(pair.longitude.value, 4878155000);
    EXPECT_EQ(pair.latitude.value, 35LL * 3600 * 10000);
    EXPECT_EQ(pair.method_code, 1);
    EXPECT_EQ(pair.precision_code, 2);
    EXPECT_EQ(pair.geodetic_system, 1);
    // Version times 10000 plus the agency: 400 * 10000 + 2.
    EXPECT_EQ(pair.format_version, 4000002);
    EXPECT_EQ(info.address, QStringLiteral("福井県"));
    EXPECT_EQ(info.location_code1, 5335);
    EXPECT_EQ(info.location_code3, 88);
    EXPECT_EQ(info.orderer_name, QStringLiteral("福井県"));
    EXPECT_EQ(info.tecris_code.GetRawValue(), 21801169);
    EXPECT_EQ(info.start_date, QStringLiteral("2013-01-29"));
    EXPECT_EQ(info.end_date, QStringLiteral("2013-02-01"));
    EXPECT_EQ(info.chief_engineer, QStringLiteral("主任技師氏"));
    EXPECT_EQ(info.boring_manager, QStringLiteral("ボーリング責任者氏"));
    EXPECT_EQ(info.collar_elevation.GetRawValue(), 14678000);
    EXPECT_EQ(info.drilled_length.GetRawValue(), 2600000);
    EXPECT_FALSE(info.auto_length);
    EXPECT_EQ(info.log_kind, 82);
    // The slope is kept in hundredths, so 20.00 in the title becomes 2000.
    EXPECT_EQ(info.ground_slope.GetRawValue(), 2000);
    EXPECT_EQ(info.machine_name, QStringLiteral("YBM"));
    // A code of -1 stands for "not given" here and in the tower code below, as these elements are
    // not in the default title.
    EXPECT_EQ(info.machine_method, -1);
    EXPECT_EQ(info.engine_name, QStringLiteral("GX"));
    // A plain 400 title does not read the hammer and recorder groups.
    EXPECT_EQ(info.hammer_code, -1);
    EXPECT_TRUE(info.hammer_name.isEmpty());
    EXPECT_EQ(info.recorder_code, -1);
    EXPECT_EQ(info.pump_name, QStringLiteral("MS"));
    EXPECT_EQ(info.tower_code, -1);
}

TEST(BedTitle, BasicInformationAndPublishFlag)
{
    TBoringLog without400;
    const QString flag = QStringLiteral("<公開フラグ><公開フラグ_コード>1</公開フラグ_コード></公開フラグ>");
    // From the plain 400 title the flag group is required: leaving it out refuses the title, and
    // so does a group that has only a remark and no code, as the next case shows.
    EXPECT_FALSE(readTitle(without400, at(400), flag, QString()).ok);

    TBoringLog codeMissing;
    EXPECT_FALSE(readTitle(codeMissing, at(400), flag,
                           QStringLiteral("<公開フラグ><公開フラグ_備考>x</公開フラグ_備考></公開フラグ>"))
                     .ok);

    TBoringLog remark;
    EXPECT_TRUE(readTitle(remark, at(400), flag,
                          QStringLiteral("<公開フラグ><公開フラグ_コード>0</公開フラグ_コード>"
                                         "<公開フラグ_備考>非公開</公開フラグ_備考></公開フラグ>"))
                    .ok);
    EXPECT_EQ(remark.Information.publish_code, 0);
    EXPECT_EQ(remark.Information.publish_remark, QStringLiteral("非公開"));

    // A plain 300 title does not read the flag, even when it is there.
    TBoringLog plain300;
    const QString basics = QStringLiteral("<適用規格>JIS A 0205-2008</適用規格>");
    // The added flag has code 0 while the expected value is 1, so a reader that did take it would
    // be noticed.
    EXPECT_TRUE(readTitle(plain300, at(300), basics,
                          basics + QStringLiteral("<公開フラグ><公開フラグ_コード>0</公開フラグ_コード></公開フラグ>"))
                    .ok);
    EXPECT_EQ(plain300.Information.publish_code, 1);

    TBoringLog noStandard;
    // The dummy element keeps the group from being empty, so the refusal comes from the absent
    // standard and not from a group without data.
    EXPECT_FALSE(readTitle(noStandard, at(300), basics, QStringLiteral("<x/>")).ok);

    // From 300 on the title follows "基礎情報"; without it the title is refused.
    TBoringLog noBasics;
    const QString whole = QStringLiteral("<基礎情報>") + basics + QStringLiteral("</基礎情報>");
    const Read r = readTitle(noBasics, at(300), whole, QString());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("基礎情報がありません")));
}

// Reading the purpose can change two things: the code itself and the agency in log.Version. In the
// ministry's 200, 3 is stored as 53 while 99 is left alone. Elsewhere the code is stored as
// written, but code and attributes together may move the agency, as with 60 in version 210, which
// gives agency 3 without attributes and 1 with one.
TEST(BedTitle, PurposeCodeAndAgency)
{
    struct Case {
        const char* what;
        TitleForm form;
        QString purpose;
        QString attributes;
        int purposeCode;
        int agency;
    };
    const Case cases[] = {
        {"agriculture 200, 3 becomes 53", at(200, true), QStringLiteral("3"), {}, 53, 3},
        {"agriculture 200, 99 stays", at(200, true), QStringLiteral("99"), {}, 99, 3},
        {"agriculture 201, empty stays empty", at(201, true), QString(), {}, NoValueInt, 3},
        {"210, 60 without attributes moves to 3", at(210), QStringLiteral("60"), {}, 60, 3},
        {"210, 60 with an attribute stays", at(210), QStringLiteral("60"), QStringLiteral("a=\"1\""), 60, 1},
        {"200, 3 without attributes gives 2", at(200), QStringLiteral("3"), {}, 3, 2},
        {"110 keeps its agency", at(110), QStringLiteral("60"), {}, 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TitleForm s = c.form;
        s.purpose = c.purpose;
        s.purposeAttributes = c.attributes;
        TBoringLog log;
        ASSERT_TRUE(readTitle(log, s).ok);
        EXPECT_EQ(log.Information.purpose_code.GetRawValue(), c.purposeCode);
        EXPECT_EQ(log.Version.agency, c.agency);
        // The pair keeps the version as it stands after the purpose was read.
        EXPECT_EQ(log.Information.lat_longs[0].format_version, log.Version.number * 10000 + c.agency);
    }
}

TEST(BedTitle, LatitudeLongitudeGroups)
{
    // Expanded: every group is read and the last complete one kept.
    TitleForm expanded = at(400, false, true);
    TBoringLog two;
    // The constant is copied first because replace() changes the string in place. Only the degrees
    // differ, so the 136 below tells which of the two groups was kept.
    const QString second = QString(kLatLong).replace(QStringLiteral("<経度_度>135"), QStringLiteral("<経度_度>136"));
    ASSERT_TRUE(readTitle(two, expanded, kLatLong, kLatLong + second).ok);
    ASSERT_EQ(two.Information.lat_longs.size(), 1u);
    EXPECT_EQ(two.Information.lat_longs[0].longitude.degree_text, QStringLiteral("136"));

    // A group that lacks a required child leaves the default pair.
    TBoringLog incomplete;
    // The group still has its degrees and codes, but without the datum none of it is taken over:
    // format_version is 0 and the datum -1, as in a pair that was never read. The title itself is
    // still accepted.
    ASSERT_TRUE(readTitle(incomplete, at(400), QStringLiteral("<測地系>1</測地系>"), QString()).ok);
    ASSERT_EQ(incomplete.Information.lat_longs.size(), 1u);
    EXPECT_EQ(incomplete.Information.lat_longs[0].format_version, 0);
    EXPECT_EQ(incomplete.Information.lat_longs[0].geodetic_system, -1);

    struct Code {
        const char* what;
        QString from;
        QString to;
        int method;
        int system;
    };
    // The search texts run from the closing bracket of the start tag to the opening bracket of the
    // end tag, so the whole value is swapped and not one digit of a longer number. Codes are
    // compared as numbers, so 09 gives 9, and one outside the list gives -1 without affecting the
    // other code.
    const Code codes[] = {
        {"method 5 not listed", QStringLiteral("<取得方法コード>1<"), QStringLiteral("<取得方法コード>5<"), -1, 1},
        {"method 09", QStringLiteral("<取得方法コード>1<"), QStringLiteral("<取得方法コード>09<"), 9, 1},
        {"datum 99", QStringLiteral("<測地系>1<"), QStringLiteral("<測地系>99<"), 1, 99},
        {"datum 3 not listed", QStringLiteral("<測地系>1<"), QStringLiteral("<測地系>3<"), 1, -1},
        {"datum empty", QStringLiteral("<測地系>1<"), QStringLiteral("<測地系><"), 1, -1},
    };
    for (const Code& c : codes) {
        SCOPED_TRACE(c.what);
        TBoringLog log;
        ASSERT_TRUE(readTitle(log, at(400), c.from, c.to).ok);
        EXPECT_EQ(log.Information.lat_longs[0].method_code, c.method);
        EXPECT_EQ(log.Information.lat_longs[0].geodetic_system, c.system);
    }

    // The method description is defined from 210 on.
    const QString withText = QStringLiteral("<取得方法コード>1</取得方法コード><取得方法説明>GPS</取得方法説明>");
    TBoringLog at210;
    const Read r210 = readTitle(at210, at(210), QStringLiteral("<取得方法コード>1</取得方法コード>"), withText);
    EXPECT_EQ(at210.Information.lat_longs[0].method_text, QStringLiteral("GPS"));
    EXPECT_TRUE(r210.errors.isEmpty());
    TBoringLog at201;
    const Read r201 = readTitle(at201, at(201), QStringLiteral("<取得方法コード>1</取得方法コード>"), withText);
    // Where the description is not defined it is reported and dropped, but the rest of the pair is
    // still read.
    EXPECT_TRUE(at201.Information.lat_longs[0].method_text.isEmpty());
    EXPECT_EQ(r201.errors, QStringList{QStringLiteral("このバージョンにおいて取得方法説明は定義されていません")});
}

// The shape of the list depends on the version. Version 210 adds one pair per group. Version 201
// gives three pairs, one per axis, from the first group, with empty texts for what is absent.
// Version 200 adds an axis only when both its definition and its value are there, and stops at the
// first gap, so a Y definition without a Y value leaves just the X pair.
TEST(BedTitle, LocalCoordinatesByVersion)
{
    // The closing bracket matters: without it the text would also match the start of 調査位置住所, and
    // the groups would be inserted twice.
    const QString anchor = QStringLiteral("<調査位置>");
    struct Case {
        const char* what;
        int version;
        QString groups;
        std::vector<std::pair<QString, QString>> pairs;
    };
    const Case cases[] = {
        {"201 with only the Y coordinate",
         201,
         QStringLiteral("<ローカル座標><Y座標>12.5</Y座標></ローカル座標>"),
         {{QString(), QString()}, {QStringLiteral("Y座標"), QStringLiteral("12.5")}, {QString(), QString()}}},
        {"200 stops at a missing child, keeping the axes before",
         200,
         QStringLiteral(
             "<ローカル座標><X座標定義>x</X座標定義><X座標>1</X座標><Y座標定義>y</Y座標定義></ローカル座標>"),
         {{QStringLiteral("x"), QStringLiteral("1")}}},
        {"210 reads every group",
         210,
         QStringLiteral("<ローカル座標><座標定義>a</座標定義><座標>1</座標></ローカル座標>"
                        "<ローカル座標><座標定義>b</座標定義><座標>2</座標></ローカル座標>"),
         {{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}}},
        {"201 reads only the first group",
         201,
         QStringLiteral(
             "<ローカル座標><X座標定義>a</X座標定義></ローカル座標><ローカル座標><X座標>9</X座標></ローカル座標>"),
         {{QStringLiteral("a"), QString()}, {QString(), QString()}, {QString(), QString()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBoringLog log;
        ASSERT_TRUE(readTitle(log, at(c.version), anchor, c.groups + anchor).ok);
        const std::vector<TTextPair>& list = log.Information.local_coordinates;
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(list.size(), c.pairs.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].first, c.pairs[i].first) << i;
            EXPECT_EQ(list[i].second, c.pairs[i].second) << i;
        }
    }
}

TEST(BedTitle, PeriodCompanyAndBoringBasicsByVersion)
{
    TBoringLog v110;
    ASSERT_TRUE(readTitle(v110, at(110)).ok);
    // The dates of 110 come out without padding, as 2005-3-10, unlike the 2013-01-29 of the 400
    // title.
    EXPECT_EQ(v110.Information.start_date, QStringLiteral("2005-3-10"));
    EXPECT_EQ(v110.Information.end_date, QStringLiteral("2005-4-1"));
    EXPECT_EQ(v110.Information.log_kind, 50);

    struct AutoLength {
        QString text;
        bool expected;
    };
    // Only the exact lower-case word switches the automatic length on; TRUE and 1 both leave it
    // off.
    for (const AutoLength& c : {AutoLength{QStringLiteral("true"), true}, AutoLength{QStringLiteral("TRUE"), false},
                                AutoLength{QStringLiteral("1"), false}}) {
        TBoringLog log;
        ASSERT_TRUE(readTitle(log, at(400), QStringLiteral("<地盤勾配>"),
                              QStringLiteral("<削孔長の自動計算>%1</削孔長の自動計算><地盤勾配>").arg(c.text))
                        .ok);
        EXPECT_EQ(log.Information.auto_length, c.expected) << c.text.toStdString();
    }

    struct Kind {
        const char* what;
        int version;
        bool expanded;
        QString code;
        int kind;
    };
    // The same style code can mean different kinds, depending on version and expansion. Code 1 is
    // 50 in an expanded 400 but 0 in a plain one, and 11 is known to an expanded 300 only. Codes
    // that are not known give 0, whereas 99 in 400 and 9 in 200 both give 2048.
    const Kind kinds[] = {
        {"1 in a plain 400", 400, false, QStringLiteral("1"), 0},
        {"1 in an expanded 400", 400, true, QStringLiteral("1"), 50},
        {"11 in a plain 300", 300, false, QStringLiteral("11"), 0},
        {"11 in an expanded 300", 300, true, QStringLiteral("11"), 74},
        {"2 in 210", 210, false, QStringLiteral("2"), 41},
        {"99 in 400", 400, false, QStringLiteral("99"), 2048},
        {"9 in 200", 200, false, QStringLiteral("9"), 2048},
        {"31 in 400", 400, false, QStringLiteral("31"), 76},
        {"7 anywhere", 400, true, QStringLiteral("7"), 0},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        TitleForm s = at(k.version, false, k.expanded);
        // The default title has style 12 above version 300 and style 1 up to it. The search text
        // has to follow this, or readTitle reports that it was not found.
        const QString current = k.version > 300 ? QStringLiteral("<柱状図様式>12<") : QStringLiteral("<柱状図様式>1<");
        TBoringLog log;
        ASSERT_TRUE(readTitle(log, s, current, QStringLiteral("<柱状図様式>%1<").arg(k.code),
                              k.expanded
                                  ? QStringLiteral("expand=\"true\" version=\"%1\" agency=\"Mlit\"").arg(k.version)
                                  : QString())
                        .ok);
        EXPECT_EQ(log.Information.log_kind, k.kind);
    }

    // 200 and below require the ground slope; reading goes on without it.
    TBoringLog noSlope;
    const Read r = readTitle(noSlope, at(200), QStringLiteral("<地盤勾配>20.00</地盤勾配>"), QString());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("地盤勾配は必須です")});
    TBoringLog noSlope300;
    EXPECT_TRUE(
        readTitle(noSlope300, at(300), QStringLiteral("<地盤勾配>20.00</地盤勾配>"), QString()).errors.isEmpty());

    // Version 400 names: "角度" and "方位"; 300: "掘進角度" and "掘進方向".
    TBoringLog angles400;
    // Both spellings of the angle are present with different values, so the result shows which was
    // read: 90.5 gives 9050, while the 300 name would have given 100.
    ASSERT_TRUE(readTitle(angles400, at(400), QStringLiteral("<地盤勾配>"),
                          QStringLiteral("<角度>90.5</角度><方位>12</方位><掘進角度>1</掘進角度><地盤勾配>"))
                    .ok);
    EXPECT_EQ(angles400.Information.angle.GetRawValue(), 9050);
    EXPECT_EQ(angles400.Information.azimuth.GetRawValue(), 1200);
    TBoringLog angles300;
    ASSERT_TRUE(readTitle(angles300, at(300), QStringLiteral("<地盤勾配>"),
                          QStringLiteral("<角度>90.5</角度><掘進角度>45</掘進角度><掘進方向>N30E</掘進方向><地盤勾配>"))
                    .ok);
    EXPECT_EQ(angles300.Information.angle.GetRawValue(), 4500);
    // N30E is not a number, so the azimuth stays without a value and the title is still accepted.
    EXPECT_TRUE(angles300.Information.azimuth.IsNoValue());
}

TEST(BedTitle, LogStyleMissingOrUnderTheOtherVersionsName)
{
    // Deliveries of version 3.00 leave the log style out or give it its 1.10
    // name; the angle, azimuth and slope after it are read all the same.
    struct Case {
        const char* what;
        int version;
        QString from;
        QString to;
        int32_t angle;
        int32_t azimuth;
        int32_t slope;
        int logKind;
        QStringList errors;
    };
    const QString style300 = QStringLiteral("<柱状図様式>1</柱状図様式>");
    const QString style110 = QStringLiteral("<地質柱状図様式>1</地質柱状図様式>");
    // Angle, azimuth and slope are in hundredths: 30.5 is 3050 and -.5 is -50. NoValueInt marks a
    // field that must stay unset, which is different from 0: the slope written as .00 must give a
    // real zero. When both style names occur, the version's own wins even if it comes second, so
    // the 300 case gives 50 for code 1 and not 41 for code 2.
    const Case cases[] = {
        {"300 without a style", 300, style300, QStringLiteral("<掘進角度>0.00</掘進角度><掘進方向>00</掘進方向>"), 0, 0,
         2000, 0, {QStringLiteral("柱状図様式は必須です")}},
        {"110 without a style", 110, style110, QStringLiteral("<掘進角度>15.00</掘進角度><掘進方位>30.5</掘進方位>"),
         1500, 3050, 2000, 0, {QStringLiteral("地質柱状図様式は必須です")}},
        {"300 with the 110 name", 300, style300,
         QStringLiteral("<地質柱状図様式>2</地質柱状図様式><掘進角度>90</掘進角度>"), 9000, NoValueInt, 2000, 41, {}},
        {"110 with the later name", 110, style110, QStringLiteral("<柱状図様式>2</柱状図様式>"), NoValueInt,
         NoValueInt, 2000, 41, {}},
        {"400 with the 110 name", 400, QStringLiteral("<柱状図様式>12</柱状図様式>"),
         QStringLiteral("<地質柱状図様式>12</地質柱状図様式><角度>45</角度>"), 4500, NoValueInt, 2000, 82, {}},
        {"both names, the version's own first", 300, style300,
         QStringLiteral("<地質柱状図様式>2</地質柱状図様式><柱状図様式>1</柱状図様式>"), NoValueInt, NoValueInt, 2000,
         50, {}},
        {"slope of zero written from its point", 300, QStringLiteral("<地盤勾配>20.00</地盤勾配>"),
         QStringLiteral("<地盤勾配>.00</地盤勾配>"), NoValueInt, NoValueInt, 0, 50, {}},
        {"200 without style and slope: one message each", 200,
         style300 + QStringLiteral("<地盤勾配>20.00</地盤勾配>"), QStringLiteral("<掘進方向>-.5</掘進方向>"),
         NoValueInt, -50, NoValueInt, 0,
         {QStringLiteral("柱状図様式は必須です"), QStringLiteral("地盤勾配は必須です")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBoringLog log;
        log.Information.log_kind = 7; // the reader must set it, also when the style is missing
        const Read r = readTitle(log, at(c.version), c.from, c.to);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.errors, c.errors);
        const TBoringInfo& info = log.Information;
        // An unset value is mapped to NoValueInt so that one integer per case can express both
        // "not read" and "read as zero".
        EXPECT_EQ(info.angle.IsNoValue() ? NoValueInt : info.angle.GetRawValue(), c.angle);
        EXPECT_EQ(info.azimuth.IsNoValue() ? NoValueInt : info.azimuth.GetRawValue(), c.azimuth);
        EXPECT_EQ(info.ground_slope.IsNoValue() ? NoValueInt : info.ground_slope.GetRawValue(), c.slope);
        EXPECT_EQ(info.log_kind, c.logKind);
        // The groups after the basics are read as before.
        EXPECT_EQ(info.machine_name, QStringLiteral("YBM"));
        EXPECT_EQ(info.pump_name, QStringLiteral("MS"));
    }
}

TEST(BedTitle, HammerAndRecorderGroups)
{
    const QString hammer = QStringLiteral(
        "<ハンマー落下用具><ハンマー落下用具_コード>2</ハンマー落下用具_コード><ハンマー落下用具_名称>半自動</"
        "ハンマー落下用具_名称></ハンマー落下用具>");
    const QString recorder =
        QStringLiteral("<N値記録用具><N値記録用具_コード>2</N値記録用具_コード><N値記録用具_名称>野帳</"
                       "N値記録用具_名称></N値記録用具>");

    TBoringLog noHammer201;
    // A missing hammer group refuses the title in 201, and a missing recorder group does so in
    // 200. In 210 the hammer group may be left out, and its code is then -1.
    Read r = readTitle(noHammer201, at(201), hammer, QString());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("標題情報でハンマー落下用具が存在しません")));

    TBoringLog noRecorder200;
    r = readTitle(noRecorder200, at(200), recorder, QString());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("標題情報でN値記録用具が存在しません")));

    TBoringLog noHammer210;
    EXPECT_TRUE(readTitle(noHammer210, at(210), hammer, QString()).ok);
    EXPECT_EQ(noHammer210.Information.hammer_code, -1);

    // The other spelling is read under its own name, in any version.
    const QString shortName = QString(hammer).replace(QStringLiteral("ハンマー"), QStringLiteral("ハンマ"));
    for (int version : {300, 200}) {
        SCOPED_TRACE(version);
        TBoringLog spelled;
        r = readTitle(spelled, at(version), hammer, shortName);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(spelled.Information.hammer_code, 2);
        EXPECT_EQ(spelled.Information.hammer_name, QStringLiteral("半自動"));
        EXPECT_FALSE(r.errors.contains(QStringLiteral("ハンマー落下用具がありません")));
    }

    // A plain 400 reads neither group, an expanded one both.
    TBoringLog at400Plain;
    ASSERT_TRUE(readTitle(at400Plain, at(400)).ok);
    EXPECT_EQ(at400Plain.Information.hammer_code, -1);
    EXPECT_EQ(at400Plain.Information.recorder_code, -1);
    TBoringLog at400Expanded;
    ASSERT_TRUE(readTitle(at400Expanded, at(400, false, true)).ok);
    EXPECT_EQ(at400Expanded.Information.hammer_code, 2);
    EXPECT_EQ(at400Expanded.Information.recorder_code, 2);

    struct Code {
        QString text;
        int code;
    };
    // Code 9 is accepted, while 5 and an empty text both give -1. None of the three refuses the
    // title.
    for (const Code& c : {Code{QStringLiteral("9"), 9}, Code{QStringLiteral("5"), -1}, Code{QString(), -1}}) {
        TBoringLog log;
        ASSERT_TRUE(readTitle(log, at(300), QStringLiteral("<ハンマー落下用具_コード>2<"),
                              QStringLiteral("<ハンマー落下用具_コード>%1<").arg(c.text))
                        .ok);
        EXPECT_EQ(log.Information.hammer_code, c.code) << c.text.toStdString();
    }

    // 200 and below require the names.
    TBoringLog noName;
    r = readTitle(noName, at(200), QStringLiteral("<N値記録用具_名称>野帳</N値記録用具_名称>"), QString());
    // A missing name is less serious than a missing group: it adds one message and reading goes
    // on.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("N値記録用具_名称は必須です")});
}

TEST(BedTitle, MissingAndEmptyGroupsDoNotStopTheTitle)
{
    TBoringLog missing;
    Read r = readTitle(
        missing, at(400),
        QStringLiteral("<調査位置><調査位置住所>福井県</調査位置住所>"
                       "<コード1次>5335</コード1次><コード2次>13</コード2次><コード3次>88</コード3次></調査位置>"),
        QString());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.errors, QStringList{QStringLiteral("調査位置がありません")});
    // The pump comes after the removed position group, so its name proves that reading went on
    // past the gap.
    EXPECT_EQ(missing.Information.pump_name, QStringLiteral("MS"));

    TBoringLog empty;
    r = readTitle(empty, at(400), QStringLiteral("<ポンプ><ポンプ_名称>MS</ポンプ_名称></ポンプ>"),
                  QStringLiteral("<ポンプ/><櫓種類/>"));
    EXPECT_TRUE(r.ok);
    // A group that is present but empty is told by a message box, not through the error list, and
    // the boxes come in document order. A group that is absent goes to the error list instead, as
    // in the case above.
    EXPECT_EQ(r.boxes, (QStringList{QStringLiteral("ポンプ中にデータが存在しません"),
                                    QStringLiteral("櫓種類中にデータが存在しません")}));

    // A group stopped by a missing required child keeps what it read.
    TBoringLog partial;
    // The boring name stands between the two fields checked next: the survey name before it is
    // kept, and the total after it is never reached, so it has no value.
    ASSERT_TRUE(readTitle(partial, at(400), QStringLiteral("<ボーリング名>B-1</ボーリング名>"), QString()).ok);
    EXPECT_EQ(partial.Information.survey_name, QStringLiteral("調査"));
    EXPECT_TRUE(partial.Information.boring_total.IsNoValue());

    // An empty title refuses the document.
    TBoringLog log;
    // readTitle can only swap text inside a complete title, so the parts are put together by hand
    // here. The shared boxes must therefore be cleared by hand too, before and after the read.
    messages().clear();
    TXmlData document;
    ASSERT_TRUE(parseXml(bedXml(QStringLiteral("BED0200.DTD"), {}, QStringLiteral("<標題情報/>")), document));
    EXPECT_FALSE(ReadBedDocument(log, document, false));
    messages().clear();
}

TEST(BedTitle, TowerGroupAndMakerExtension)
{
    const QString pump = QStringLiteral("</ポンプ>");
    const QString tower =
        QStringLiteral("<櫓種類><櫓種類コード>3</櫓種類コード><櫓種類名称>三脚</櫓種類名称></櫓種類>");
    const QString maker = QStringLiteral("<クオーン拡張><整理番号>R-7</整理番号></クオーン拡張>");

    TBoringLog at210;
    // The new groups go directly behind the end of the pump group, because the reader expects them
    // after it.
    ASSERT_TRUE(readTitle(at210, at(210), pump, pump + tower + maker).ok);
    EXPECT_EQ(at210.Information.tower_code, 3);
    EXPECT_EQ(at210.Information.tower_name, QStringLiteral("三脚"));
    EXPECT_EQ(at210.Information.reference_number, QStringLiteral("R-7"));

    // Up to 201 the group is "港湾局指定コード" with its port fields, required
    // up to 200.
    TBoringLog at200;
    const Read r = readTitle(
        at200, at(200), pump,
        pump + QStringLiteral("<港湾局指定コード><櫓種類コード>7</櫓種類コード><港名>敦賀</港名></港湾局指定コード>"));
    ASSERT_TRUE(r.ok);
    // The code 7 is not taken over and leaves -1, but the port name beside it is kept. The three
    // other port fields are absent and give one message each, in a fixed order, without refusing
    // the title.
    EXPECT_EQ(at200.Information.tower_code, -1);
    EXPECT_EQ(at200.Information.port_name, QStringLiteral("敦賀"));
    EXPECT_EQ(r.errors, (QStringList{QStringLiteral("建設局は必須です"), QStringLiteral("都道府県は必須です"),
                                     QStringLiteral("調査者は必須です")}));

    // The agriculture ministry's 200 does not define it: a box, and the title
    // ends there, read.
    TBoringLog moa;
    const Read m =
        readTitle(moa, at(200, true), pump,
                  pump + QStringLiteral("<港湾局指定コード><櫓種類コード>1</櫓種類コード></港湾局指定コード>") + maker);
    EXPECT_TRUE(m.ok);
    EXPECT_EQ(m.boxes,
              QStringList{QStringLiteral("読み込みしたバージョンにおいて港湾局指定コードは定義されていません")});
    // The maker extension stands after the undefined group, so its empty reference number shows
    // that reading stopped there, although the result is still true.
    EXPECT_TRUE(moa.Information.reference_number.isEmpty());
    EXPECT_EQ(moa.Version.agency, 3);

    // The agriculture ministry's names of the orderer and the machine method.
    TBoringLog moaMachine;
    const Read mm = readTitle(moaMachine, at(200, true), QStringLiteral("<試錐機_名称>YBM</試錐機_名称>"),
                              QStringLiteral("<試錐機_名称>YBM</試錐機_名称><試錐機_方法>1</試錐機_方法>"));
    EXPECT_TRUE(mm.ok);
    EXPECT_EQ(moaMachine.Information.tecris_code.GetRawValue(), 21801169);
    // Unlike the undefined port group above, an undefined machine method goes to the error list
    // and its value is dropped.
    EXPECT_EQ(moaMachine.Information.machine_method, -1);
    EXPECT_EQ(mm.errors, QStringList{QStringLiteral("このバージョンにおいて試錐機_方法は定義されていません")});
}

TEST(BedTitle, AnyElementMissingGivesAResultInEveryVersion)
{
    // Each leaf element of the title removed in turn, and each group emptied:
    // every read ends with a result and leaves the record in a sane state.
    const QRegularExpression leaf(QStringLiteral("<([^/<>]+)>[^<]*</\\1>"));
    // Matches an element made up of one or more text elements, such as a group with a code and a
    // name. The name is captured so that the group can be put back as an empty tag.
    const QRegularExpression group(QStringLiteral("<([^/<> ]+)>(<[^/][^<]*<[^<]*>)+</\\1>"));
    for (const TitleForm& form :
         {at(110), at(200), at(200, true), at(201), at(201, true), at(210), at(300), at(400), at(400, false, true)}) {
        SCOPED_TRACE(form.version);
        const QString title = titleXml(form);
        for (const QRegularExpression* pattern : {&leaf, &group}) {
            QRegularExpressionMatchIterator it = pattern->globalMatch(title);
            // Without a match the loop below would not run and the test would pass without having
            // read anything.
            EXPECT_TRUE(it.hasNext());
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                // A new log for each removal, so nothing left by an earlier read can hide a gap.
                TBoringLog log;
                // The result is ignored on purpose: some removals refuse the title and others
                // don't. What counts is that the read comes to an end. A leaf is cut out entirely,
                // while a group is replaced by its empty tag, which takes the path for groups
                // without data.
                readTitle(log, form, m.captured(0),
                          pattern == &leaf ? QString() : QStringLiteral("<%1/>").arg(m.captured(1)));
                // There must be exactly one pair, even when the title was refused or the position
                // group emptied, since other code here takes lat_longs[0] without checking the
                // size.
                EXPECT_EQ(log.Information.lat_longs.size(), 1u) << m.captured(0).toStdString();
            }
        }
    }
}
