// Casing pipes, measuring instruments, remarks and groundwater logging.

#include "Sectiontestutil.h"
#include "boringlog/Boringlog.h"
#include "exchange/Bedreadcasing.h"
#include "exchange/Bedreadgroundwater.h"

#include <gtest/gtest.h>

using namespace quarn;
using namespace pelorum::test;

// Checks which kind codes of a protection tube are kept. Anything else is held as -1, and the tube
// itself is still recorded.
TEST(CasingPipeSection, KindCodes)
{
    // 1, 4 and 9 are kept. 5 lies between two valid codes and is still refused, so the check is
    // not a plain range from 1 to 9.
    const std::pair<const char*, int> kinds[] = {{"1", 1},  {"4", 4},   {"9", 9}, {"5", -1},
                                                 {"0", -1}, {"-1", -1}, {"", -1}, {"x", -1}};
    for (const auto& [delivered, held] : kinds) {
        SCOPED_TRACE(delivered);
        TBoringLogRecords records;
        // The code is delivered twice, the second time as a valid 1. Since "5" must be held as -1
        // and not as 1, the first element decides even when its value is unusable.
        ASSERT_TRUE(runSection(
            ReadCasingPipeSection,
            group(QStringLiteral("保孔管"), {{"_下端深度", "20.00"}, {"_種別コード", delivered}, {"_種別コード", "1"}}),
            300, records));
        ASSERT_EQ(records.ProtectionTubes.size(), 1u);
        EXPECT_EQ(records.ProtectionTubes[0].KindCode, held);
        EXPECT_TRUE(records.ProtectionTubes[0].Remark.isEmpty());
    }
}

// Records are delivered out of order and must come back by ascending bottom depth. The same body
// is then read as version 110, where neither kind of record exists.
TEST(CasingPipeSection, InstrumentsAndRemarksAreSortedByTheirBottomDepth)
{
    // The bottoms are 9.00 and 2.00 for the instruments, and 7.00, 3.00 and 2.00 for the remarks.
    // Remark t2 has no content element, so it is dropped with an error, which leaves t3 before t1.
    // An instrument kind that is present but empty is accepted.
    const QString body =
        group(QStringLiteral("計測機器"),
              {{"_上端深度", "5.00"}, {"_下端深度", "9.00"}, {"_機器種別", ""}, {"_備考", "b"}}) +
        group(QStringLiteral("計測機器"), {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}, {"_機器種別", "水位計"}}) +
        group(QStringLiteral("備考"),
              {{"_タイトル", "t1"}, {"_上端深度", "x"}, {"_下端深度", "7.00"}, {"_備考内容", "c1"}}) +
        group(QStringLiteral("備考"), {{"_タイトル", "t2"}, {"_上端深度", "1.00"}, {"_下端深度", "3.00"}}) +
        group(QStringLiteral("備考"),
              {{"_タイトル", "t3"}, {"_上端深度", "1.00"}, {"_下端深度", "2.00"}, {"_備考内容", "c3"}});
    TBoringLogRecords records;
    readLogBody(body, 200, records);
    ASSERT_EQ(records.MeasuringEquipments.size(), 2u);
    EXPECT_EQ(records.MeasuringEquipments[0].EquipmentKind, QStringLiteral("水位計"));
    EXPECT_TRUE(records.MeasuringEquipments[1].EquipmentKind.isEmpty());
    EXPECT_EQ(records.MeasuringEquipments[1].Remark, QStringLiteral("b"));
    ASSERT_EQ(records.Remarks.size(), 2u);
    EXPECT_EQ(records.Remarks[0].title, QStringLiteral("t3"));
    EXPECT_EQ(records.Remarks[1].title, QStringLiteral("t1"));
    // A top depth of "x" costs only that value. The remark stays, because its bottom depth and
    // content are usable.
    EXPECT_TRUE(records.Remarks[1].TopDepth.IsNoValue());
    EXPECT_EQ(records.Remarks[1].content, QStringLiteral("c1"));
    EXPECT_TRUE(errorTexts().contains(QStringLiteral("備考_備考内容は必須です")));

    TBoringLogRecords v110;
    readLogBody(body, 110, v110);
    EXPECT_TRUE(v110.MeasuringEquipments.empty());
    EXPECT_TRUE(v110.Remarks.empty());
}

namespace {

// Builds one logging group in the form of the given version. Above 300 the outer name changes, and
// so do the suffixes for number, drilling depth and method. The measuring times come ready-made
// and must be built for a version on the same side of 300, or their element names will not match
// the group.
QString logging(int version, const QString& times)
{
    const bool tracer = version > 300;
    const QString g = tracer ? QStringLiteral("トレーサーによる地下水流動層検層") : QStringLiteral("地下水検層試験");
    return xmlElement(g, times + xmlElement(g + (tracer ? "_検層番号" : "_試験番号"), "1") +
                             xmlElement(g + "_上端深度", "10.00") + xmlElement(g + "_下端深度", "20.00") +
                             xmlElement(g + (tracer ? "_削孔深度" : "_掘削深度"), "25.00") +
                             xmlElement(g + "_孔内水位", "3.00") +
                             xmlElement(g + (tracer ? "_検層方法コード" : "_試験方法コード"), "3") +
                             xmlElement(g + "_電解質溶液濃度", "2.55"));
}

// One element for each text. An empty list gives no element at all, while a list holding one empty
// text gives an empty element; the cases below rely on that difference.
QString times(int version, const QStringList& texts)
{
    const QString name = version > 300 ? QStringLiteral("トレーサーによる地下水流動層検層_測定時間")
                                       : QStringLiteral("地下水検層試験_測定時間");
    QString out;
    for (const QString& t : texts)
        out += xmlElement(name, t);
    return out;
}

} // namespace

// Measuring times are one comma list at 201 and repeated elements from 210 on. Only at 201 is the
// element required.
TEST(GroundwaterLogging, MeasuringTimesByVersion)
{
    struct Case {
        const char* name;
        int version;
        QStringList texts;
        std::vector<int32_t> held;
        size_t records;
    };
    // Unusable parts keep their place: "10,20,,x" gives 10, 20 and two NoValueInt. At 201 an empty
    // element gives a record without times, but a missing one loses the record. At 210 commas are
    // not split, so "10,20" is a single unreadable number.
    const Case cases[] = {
        {"201 comma list", 201, {QStringLiteral("10,20,,x")}, {10, 20, NoValueInt, NoValueInt}, 1},
        {"201 empty text", 201, {QString()}, {}, 1},
        {"201 missing", 201, {}, {}, 0},
        {"210 repeated", 210, {"5", "10", "15"}, {5, 10, 15}, 1},
        {"210 single comma list", 210, {QStringLiteral("10,20")}, {NoValueInt}, 1},
        {"210 none", 210, {}, {}, 1},
        {"400 repeated", 400, {"30", "60"}, {30, 60}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBoringLogRecords records;
        runSection(ReadGroundwaterLoggingSection, logging(c.version, times(c.version, c.texts)), c.version, records);
        ASSERT_EQ(records.GroundwaterFlows.size(), c.records);
        // No record exists to look into here, so the loop moves on once the error text is checked.
        if (c.records == 0) {
            EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("地下水検層試験_測定時間は必須です")});
            continue;
        }
        const TGroundwaterFlow& flow = records.GroundwaterFlows[0];
        EXPECT_EQ(flow.measuring_times, c.held);
        EXPECT_EQ(flow.number.GetRawValue(), 1);
        // Depths are held in hundred-thousandths, so 25.00 becomes 2500000.
        EXPECT_EQ(flow.drilling_depth.GetRawValue(), 2500000);
        EXPECT_EQ(flow.water_level.GetRawValue(), 300000);
        EXPECT_EQ(flow.method_code, -1);
        // Concentration is held in tenths, and 2.55 is rounded to 26, not cut to 25. Method code
        // 3, checked just above, is not accepted and gives -1.
        EXPECT_EQ(flow.electrolyte_concentration.GetRawValue(), 26);
    }
    EXPECT_EQ(LoggingMethodFromCode(9), 9);
    EXPECT_EQ(LoggingMethodFromCode(2), 2);
}

// Puts the older and the tracer form into one body. Reading it at 300 and at 400 must each time
// pick up only the form of that version.
TEST(GroundwaterLogging, DetailsAndJudgementsInBothForms)
{
    // The number element has a different suffix in each form, so it is passed in; the other
    // element names are shared.
    auto detail = [](const QString& g, const char* number, const QStringList& values) -> QString {
        QString content = xmlElement(g + number, "1") + xmlElement(g + "_測定深度", "12.00");
        for (const QString& v : values)
            content += xmlElement(g + "_比抵抗値", v);
        return xmlElement(g, content);
    };
    const QString older = QStringLiteral("地下水検層試験詳細データ");
    const QString tracer = QStringLiteral("トレーサーによる地下水流動層検層詳細データ");
    const QString body = detail(older, "_試験番号", {"12", "12.5"}) + detail(tracer, "_検層番号", {"12.5", "x", "3"});
    TBoringLogRecords v300;
    readLogBody(body, 300, v300);
    ASSERT_EQ(v300.GroundwaterFlowDetails.size(), 1u);
    // Resistivity is a whole number in the older form, so 12.5 is unreadable and becomes
    // NoValueInt while its place in the list is kept.
    EXPECT_EQ(v300.GroundwaterFlowDetails[0].resistivities, (std::vector<int32_t>{12, NoValueInt}));
    TBoringLogRecords v400;
    readLogBody(body, 400, v400);
    ASSERT_EQ(v400.GroundwaterFlowDetails.size(), 1u);
    // The tracer form holds hundredths: 12.5 becomes 1250 and 3 becomes 300.
    EXPECT_EQ(v400.GroundwaterFlowDetails[0].resistivities, (std::vector<int32_t>{1250, NoValueInt, 300}));
    EXPECT_EQ(v400.GroundwaterFlowDetails[0].Depth.GetRawValue(), 1200000);

    const QString judgementOld = QStringLiteral("地下水検層試験判定結果");
    const QString judgementNew = QStringLiteral("トレーサーによる地下水流動層検層判定結果");
    // The middle group has the tracer name but the older result element. At 400 it is dropped with
    // an error for the missing result, so only the third group is left.
    const QString judgements =
        group(judgementOld, {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}, {"_地下水検層結果", "流動層"}}) +
        group(judgementNew, {{"_上端深度", "3.00"}, {"_下端深度", "4.00"}, {"_地下水検層結果", "旧名"}}) +
        group(judgementNew, {{"_上端深度", "5.00"}, {"_下端深度", "6.00"}, {"_地下水流動層検層結果", "新名"}});
    TBoringLogRecords j300;
    readLogBody(judgements, 300, j300);
    ASSERT_EQ(j300.GroundwaterFlowResults.size(), 1u);
    EXPECT_EQ(j300.GroundwaterFlowResults[0].Text, QStringLiteral("流動層"));
    TBoringLogRecords j400;
    readLogBody(judgements, 400, j400);
    ASSERT_EQ(j400.GroundwaterFlowResults.size(), 1u);
    EXPECT_EQ(j400.GroundwaterFlowResults[0].Text, QStringLiteral("新名"));
    EXPECT_TRUE(errorTexts().contains(
        QStringLiteral("トレーサーによる地下水流動層検層判定結果_地下水流動層検層結果は必須です")));
}

// Here each body holds only the form that its version does not use.
TEST(GroundwaterLogging, TheOtherVersionsFormIsNotRead)
{
    const QString tracer = QStringLiteral("トレーサーによる地下水流動層検層");
    const QString tracerOnly =
        logging(400, QString()) +
        group(tracer + "詳細データ", {{"_検層番号", "1"}, {"_測定深度", "4.00"}, {"_比抵抗値", "12.5"}}) +
        group(tracer + "判定結果", {{"_上端深度", "4.00"}, {"_下端深度", "5.00"}, {"_地下水流動層検層結果", "x"}});
    const QString older = QStringLiteral("地下水検層試験");
    const QString olderOnly =
        logging(300, QString()) +
        group(older + "詳細データ", {{"_試験番号", "1"}, {"_測定深度", "4.00"}, {"_比抵抗値", "12"}}) +
        group(older + "判定結果", {{"_上端深度", "4.00"}, {"_下端深度", "5.00"}, {"_地下水検層結果", "x"}});
    // The pairs are crossed on purpose: the tracer body is read at 300 and the older one at 400.
    for (const auto& [body, version] : {std::pair{tracerOnly, 300}, std::pair{olderOnly, 400}}) {
        SCOPED_TRACE(version);
        TBoringLogRecords records;
        readLogBody(body, version, records);
        EXPECT_TRUE(records.GroundwaterFlows.empty());
        EXPECT_TRUE(records.GroundwaterFlowDetails.empty());
        EXPECT_TRUE(records.GroundwaterFlowResults.empty());
        // The other form must be passed over silently, without even an error about a required
        // element. Messages on other subjects are allowed.
        for (const QString& message : errorTexts())
            EXPECT_FALSE(message.contains(QStringLiteral("検層"))) << message.toStdString();
    }
}
