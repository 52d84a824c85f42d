// Borehole water levels and drilling progress.

#include "Sectiontestutil.h"
#include "boringlog/Boringlog.h"
#include "exchange/Bedreadwaterlevel.h"

#include <gtest/gtest.h>

using namespace quarn;
using namespace pelorum::test;

namespace {

// Builds one complete version 400 level. The replace puts extra in front of the closing tag, so an
// added element becomes the last child. The tag must match what group() writes, because a replace
// that finds nothing would silently drop extra.
QString level400(const QString& remark, const QString& extra = QString())
{
    return group(QStringLiteral("孔内水位"), {{"_測定年月日", "2020-04-01"},
                                              {"_削孔状況コード", "2"},
                                              {"_削孔状況", "作業終了時"},
                                              {"_孔内水位", "3.20"},
                                              {"_水位種別備考", remark}})
        .replace(QStringLiteral("</孔内水位>"), extra + QStringLiteral("</孔内水位>"));
}

} // namespace

TEST(WaterLevelSection, KindCodeFromAVersion400Remark)
{
    struct Case {
        QString remark;
        int code;
        QString rest;
    };
    // The remark splits into a two digit code and a rest. Here 清水 gives the tens digit 1, 泥水 2 and
    // neither 9; 水位無し or 水位なし gives the units digit 1, 被圧 3, 自噴 5 and none of them 9. So 泥水 被圧 is
    // 23. Recognised words are cut out without trimming, which leaves two spaces before the x.
    // Where 清水 and 泥水 both occur, 清水 counts and 泥水 stays in the rest.
    const Case cases[] = {
        {QStringLiteral("泥水 被圧"), 23, QStringLiteral(" ")},
        {QStringLiteral("被圧"), 93, QString()},
        {QString(), 99, QString()},
        {QStringLiteral("清水 水位無し x"), 11, QStringLiteral("  x")},
        {QStringLiteral("清水泥水自噴"), 15, QStringLiteral("泥水")},
        {QStringLiteral("宙水 水位なし"), 91, QStringLiteral("宙水 ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remark.toStdString());
        TBoringLogRecords records;
        ASSERT_TRUE(runSection(ReadWaterLevelSection, level400(c.remark), 400, records));
        ASSERT_EQ(records.WaterLevels.size(), 1u);
        EXPECT_EQ(records.WaterLevels[0].KindCode.GetRawValue(), c.code);
        EXPECT_EQ(records.WaterLevels[0].KindRemark, c.rest);
    }
}

TEST(WaterLevelSection, Version400KindCodeElementIsUndefinedUnlessExpanded)
{
    // The remark stands for 12 and the extra element says 23, so the resulting code shows which of
    // the two was used.
    const QString body =
        level400(QStringLiteral("清水 不圧"), xmlElement(QStringLiteral("孔内水位_水位種別コード"), "23"));
    TBoringLogRecords plain;
    runSection(ReadWaterLevelSection, body, 400, plain);
    ASSERT_EQ(plain.WaterLevels.size(), 1u);
    EXPECT_EQ(plain.WaterLevels[0].KindCode.GetRawValue(), 12);
    EXPECT_EQ(plain.WaterLevels[0].DrillingStateCode, 3);
    EXPECT_EQ(plain.WaterLevels[0].DrillingState, QStringLiteral("作業終了時"));
    // Raw values count hundred-thousandths, so 3.20 becomes 320000.
    EXPECT_EQ(plain.WaterLevels[0].WaterLevel.GetRawValue(), 320000);
    // The texts are read before the next run, so that they belong to this run alone.
    EXPECT_EQ(errorTexts(),
              QStringList{QStringLiteral("このバージョンにおいて孔内水位_水位種別コードは定義されていません")});

    TBoringLogRecords expanded;
    // The last argument turns on the expanded reading. The element's 23 then wins over the
    // remark's 12, and the remark stays whole because no words are taken out of it.
    runSection(ReadWaterLevelSection, body, 400, expanded, true);
    ASSERT_EQ(expanded.WaterLevels.size(), 1u);
    EXPECT_EQ(expanded.WaterLevels[0].KindCode.GetRawValue(), 23);
    EXPECT_EQ(expanded.WaterLevels[0].KindRemark, QStringLiteral("清水 不圧"));
    EXPECT_TRUE(errorTexts().isEmpty());
}

TEST(WaterLevelSection, DrillingStatesAndVersionNames)
{
    auto level300 = [](const char* state, const char* kind) -> QString {
        return group(QStringLiteral("孔内水位"), {{"_測定年月日", "2020-04-01"},
                                                  {"_掘削状況コード", state},
                                                  {"_孔内水位", "1.00"},
                                                  {"_水位種別コード", kind}});
    };
    // Delivered codes 0 and 3 are held one higher, 9 stays 9, and an unknown or empty code becomes
    // -1 without losing the level.
    const std::pair<const char*, int> states[] = {{"0", 1}, {"3", 4}, {"9", 9}, {"5", -1}, {"", -1}};
    for (const auto& [delivered, held] : states) {
        SCOPED_TRACE(delivered);
        TBoringLogRecords records;
        runSection(ReadWaterLevelSection, level300(delivered, "21"), 300, records);
        ASSERT_EQ(records.WaterLevels.size(), 1u);
        EXPECT_EQ(records.WaterLevels[0].DrillingStateCode, held);
        EXPECT_EQ(records.WaterLevels[0].KindCode.GetRawValue(), 21);
        EXPECT_TRUE(records.WaterLevels[0].Draw);
    }
    // Version 400 names the drilling state "削孔状況".
    TBoringLogRecords v400;
    // The group that version 300 accepts lacks the required code under its version 400 name, so
    // the level is dropped and the run returns false.
    EXPECT_FALSE(runSection(ReadWaterLevelSection, level300("0", "21"), 400, v400));
    EXPECT_TRUE(v400.WaterLevels.empty());
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("孔内水位_削孔状況コードは必須です")});

    // The kind code is required in version 200 and optional in 210, where it reads as no value.
    // The malformed date x adds no error text in either run.
    const QString withoutKind =
        group(QStringLiteral("孔内水位"), {{"_測定年月日", "x"}, {"_掘削状況コード", "1"}, {"_孔内水位", "1.00"}});
    TBoringLogRecords v200;
    runSection(ReadWaterLevelSection, withoutKind, 200, v200);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("孔内水位_水位種別コードは必須です")});
    TBoringLogRecords v210;
    runSection(ReadWaterLevelSection, withoutKind, 210, v210);
    EXPECT_TRUE(errorTexts().isEmpty());
    EXPECT_TRUE(v210.WaterLevels[0].KindCode.IsNoValue());
}

TEST(WaterLevelSection, MissingDrillingStateCodeKeepsTheLevelOnlyInVersion300)
{
    // Version 300 deliveries leave the code out of real levels: the level
    // stays, without a state, and the missing child is still reported once.
    auto level = [](const char* date, const char* depth) -> QString {
        return group(QStringLiteral("孔内水位"),
                     {{"_測定年月日", date}, {"_掘削状況", "掘進中"}, {"_孔内水位", depth}});
    };
    const QString two = level("2002-02-09", "30.40") + level("2002-02-10", "29.10");
    TBoringLogRecords v300;
    EXPECT_TRUE(runSection(ReadWaterLevelSection, two, 300, v300));
    ASSERT_EQ(v300.WaterLevels.size(), 2u);
    EXPECT_EQ(v300.WaterLevels[0].MeasuredDate, QStringLiteral("2002-02-09"));
    EXPECT_EQ(v300.WaterLevels[0].WaterLevel.GetRawValue(), 3040000);
    EXPECT_EQ(v300.WaterLevels[0].DrillingStateCode, -1);
    EXPECT_EQ(v300.WaterLevels[0].DrillingState, QStringLiteral("掘進中"));
    EXPECT_EQ(v300.WaterLevels[1].WaterLevel.GetRawValue(), 2910000);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("孔内水位_掘削状況コードは必須です")});

    // The other versions still drop it, and the other required children
    // still drop it in version 300.
    TBoringLogRecords v200;
    EXPECT_FALSE(runSection(ReadWaterLevelSection, two, 200, v200));
    EXPECT_TRUE(v200.WaterLevels.empty());
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("孔内水位_掘削状況コードは必須です")});
    const QString withoutDepth =
        group(QStringLiteral("孔内水位"), {{"_測定年月日", "2002-02-09"}, {"_掘削状況", "掘進中"}});
    TBoringLogRecords noDepth;
    EXPECT_FALSE(runSection(ReadWaterLevelSection, withoutDepth, 300, noDepth));
    EXPECT_TRUE(noDepth.WaterLevels.empty());
    // Both missing children are listed, so the missing state code does not stop the later check of
    // the depth.
    EXPECT_EQ(errorTexts(), (QStringList{QStringLiteral("孔内水位_掘削状況コードは必須です"),
                                         QStringLiteral("孔内水位_孔内水位は必須です")}));
}

TEST(WaterLevelSection, Version110DateAndDrawFlag)
{
    // Version 110 delivers the date as three elements. They are joined with hyphens and not
    // padded, which gives 2020-4-1 and not 2020-04-01.
    auto level = [](const QString& attributes) -> QString {
        return QStringLiteral("<孔内水位%1>").arg(attributes) + xmlElement("孔内水位_測定年", "2020") +
               xmlElement("孔内水位_測定月", "4") + xmlElement("孔内水位_測定日", "1") +
               xmlElement("孔内水位_掘削深度", "5.00") + xmlElement("孔内水位_孔内水位", "2.10") +
               xmlElement("孔内水位_水位種別", "初期水位") + QStringLiteral("</孔内水位>");
    };
    // The value 0 hides the level, while false still counts as drawn, as does a missing attribute.
    // Entries pair by index with drawn, and the loop bound has to follow both arrays.
    const QString attributes[] = {QStringLiteral(" draw=\"0\""), QStringLiteral(" draw=\"1\""),
                                  QStringLiteral(" draw=\"false\""), QString()};
    const bool drawn[] = {false, true, true, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(attributes[i].toStdString());
        TBoringLogRecords records;
        ASSERT_TRUE(runSection(ReadWaterLevelSection, level(attributes[i]), 110, records));
        ASSERT_EQ(records.WaterLevels.size(), 1u);
        const TBoreholeWaterLevel& w = records.WaterLevels[0];
        EXPECT_EQ(w.Draw, drawn[i]);
        EXPECT_EQ(w.MeasuredDate, QStringLiteral("2020-4-1"));
        // The kind text goes to the remark whole, and no code is derived from it, unlike in
        // version 400.
        EXPECT_EQ(w.KindRemark, QStringLiteral("初期水位"));
        EXPECT_TRUE(w.KindCode.IsNoValue());
        EXPECT_EQ(w.DrillingStateCode, -1);
        EXPECT_EQ(w.WaterLevel.GetRawValue(), 210000);
    }
    // The hole depth is required although it is not kept.
    TBoringLogRecords withoutHoleDepth;
    QString body = level(QString());
    // The removal works by exact text, so name and depth must equal those in the lambda, or the
    // element would stay and the run would succeed.
    body.remove(xmlElement("孔内水位_掘削深度", "5.00"));
    EXPECT_FALSE(runSection(ReadWaterLevelSection, body, 110, withoutHoleDepth));
    EXPECT_TRUE(withoutHoleDepth.WaterLevels.empty());
}

TEST(DrillingProgressSection, NamesAndCasingByVersion)
{
    // Both groups go into one body, and each version picks the one under its own element name: 400
    // takes the 削孔工程 group, 200 the 掘削工程 group.
    const QString v400Group =
        group(QStringLiteral("削孔工程"),
              {{"_測定年月日", "2020-04-02"}, {"_削孔深度", "10.00"}, {"_ケーシング下端深度", "3.00"}});
    const QString oldGroup = group(QStringLiteral("掘削工程"), {{"_測定年月日", "2020-04-01"}, {"_掘進深度", "5.00"}});
    TBoringLogRecords v400;
    runSection(ReadDrillingProgressSection, v400Group + oldGroup, 400, v400);
    ASSERT_EQ(v400.DrillingProcesses.size(), 1u);
    EXPECT_EQ(v400.DrillingProcesses[0].Date, QStringLiteral("2020-04-02"));
    EXPECT_EQ(v400.DrillingProcesses[0].Depth.GetRawValue(), 1000000);
    ASSERT_EQ(v400.DrillingProcesses[0].Casings.size(), 1u);
    EXPECT_EQ(v400.DrillingProcesses[0].Casings[0].Depth.GetRawValue(), 300000);
    EXPECT_TRUE(v400.DrillingProcesses[0].Casings[0].Code.IsNoValue());

    TBoringLogRecords v200;
    runSection(ReadDrillingProgressSection, v400Group + oldGroup, 200, v200);
    ASSERT_EQ(v200.DrillingProcesses.size(), 1u);
    // The missing casing depth is reported as required, but unlike a level without its depth, the
    // progress entry is kept, with no casing.
    EXPECT_TRUE(v200.DrillingProcesses[0].Casings.empty());
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("掘削工程_ケーシング下端深度は必須です")});

    const QString v110Group = group(QStringLiteral("掘削工程"),
                                    {{"_測定年", "2005"}, {"_測定月", "3"}, {"_測定日", "10"}, {"_掘進深度", "4.00"}});
    TBoringLogRecords v110;
    runSection(ReadDrillingProgressSection, v110Group, 110, v110);
    ASSERT_EQ(v110.DrillingProcesses.size(), 1u);
    EXPECT_EQ(v110.DrillingProcesses[0].Date, QStringLiteral("2005-3-10"));
    // Version 110 yields one casing whose depth has no value, where version 200 leaves the list
    // empty, so the list size alone does not prove a casing depth.
    ASSERT_EQ(v110.DrillingProcesses[0].Casings.size(), 1u);
    EXPECT_TRUE(v110.DrillingProcesses[0].Casings[0].Depth.IsNoValue());
}
