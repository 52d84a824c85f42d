// Lugeon tests, relative density and consistency, and the judgement tables
// and sections.

#include "Sectiontestutil.h"
#include "boringlog/Boringlog.h"
#include "exchange/Bedreadjudgement.h"
#include "exchange/Bedreadlugeon.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quarn;
using namespace pelorum::test;

namespace {

// Builds one ルジオン試験 record with twelve filled children. Each child takes the record's name as its
// prefix. The extra text goes in unescaped as the last children, so it must already be complete
// XML elements, as in the head loss test.
QString lugeon(const QString& number, const QString& extra = QString())
{
    const QString g = QStringLiteral("ルジオン試験");
    return xmlElement(g, xmlElement(g + "_試験番号", number) + xmlElement(g + "_上端深度", "10.00") +
                             xmlElement(g + "_下端深度", "15.00") + xmlElement(g + "_圧力管理方法コード", "1") +
                             xmlElement(g + "_圧力管理方法", "手動") + xmlElement(g + "_圧力最大スケール", "20") +
                             xmlElement(g + "_注入量最大スケール", "50") + xmlElement(g + "_圧力開始点", "0.1") +
                             xmlElement(g + "_注入量開始点", "1.5") + xmlElement(g + "_ルジオン値区分", "2") +
                             xmlElement(g + "_ルジオン値", "3.456") + xmlElement(g + "_限界圧力", "0.98") + extra);
}

} // namespace

TEST(LugeonSection, ReadsEveryFieldAndMapsItsCodes)
{
    TBoringLogRecords records;
    // The result and the message list are separate signals throughout these tests. A read gives
    // false when a record or row was dropped, while a missing optional part or an undefined
    // section adds a message and still gives true.
    ASSERT_TRUE(runSection(ReadLugeonSection, lugeon("7"), 300, records));
    ASSERT_EQ(records.Lugeons.size(), 1u);
    const TLugeon& test = records.Lugeons[0];
    EXPECT_EQ(test.TestNumber.GetRawValue(), 7);
    // Depths are held as whole numbers with five decimals: "10.00" becomes 10.00 x 100000 =
    // 1000000.
    EXPECT_EQ(test.TopDepth.GetRawValue(), 1000000);
    EXPECT_EQ(test.Depth.GetRawValue(), 1500000);
    EXPECT_EQ(test.PressureControlCode, 1);
    EXPECT_EQ(test.PressureControl, QStringLiteral("手動"));
    EXPECT_EQ(test.PressureScaleMax, 20);
    EXPECT_EQ(test.InjectionScaleMax, 50);
    // Pressures are held with three decimals and injection amounts with two, so "0.1" gives 100
    // here while "1.5" gives 150 on the next line. Mixing up the two scales would be wrong by a
    // factor of ten.
    EXPECT_EQ(test.PressureStart.GetRawValue(), 100);
    EXPECT_EQ(test.InjectionStart.GetRawValue(), 150);
    EXPECT_EQ(test.LugeonValueClass, 2);
    // The third decimal is rounded, not cut off: 3.456 becomes 345.6 and is held as 346. The
    // delivered digits can therefore be had back only from the text field checked below.
    EXPECT_EQ(test.LugeonValue.GetRawValue(), 346); // held with two decimals
    EXPECT_EQ(test.CriticalPressure.GetRawValue(), 980);
    // The texts keep what the two decimals and the three do not.
    EXPECT_EQ(test.LugeonValueText, QStringLiteral("3.456"));
    EXPECT_EQ(test.CriticalPressureText, QStringLiteral("0.98"));
    // The body has no head loss element, so the field must come out as no value and not as a zero
    // correction.
    EXPECT_TRUE(test.HeadLossPipe.IsNoValue());

    struct Code {
        int delivered;
        int pressure;
        int kind;
    };
    // The two mappings differ at 9, which passes as a pressure method but is unknown as a value
    // kind. Codes 1 and 2 pass in both, and 0 and 3 give -1 in both.
    for (const Code c : {Code{1, 1, 1}, Code{2, 2, 2}, Code{3, -1, -1}, Code{9, 9, -1}, Code{0, -1, -1}}) {
        SCOPED_TRACE(c.delivered);
        EXPECT_EQ(LugeonPressureMethodFromCode(c.delivered), c.pressure);
        EXPECT_EQ(LugeonValueKindFromCode(c.delivered), c.kind);
    }
    // An absent code must give the same -1 as an unknown one, so that the no-value marker does not
    // pass through as if it were a method.
    EXPECT_EQ(LugeonPressureMethodFromCode(NoValueInt), -1);
}

TEST(LugeonSection, HeadLossIsTakenUpTo201AndReportedUndefinedFrom210)
{
    const QString body = lugeon("1", xmlElement(QStringLiteral("ルジオン試験_損失水頭補正値_注水管"), "1.25E-02") +
                                         xmlElement(QStringLiteral("ルジオン試験_損失水頭補正値_パッカー"), "2.5E+01"));
    TBoringLogRecords v201;
    runSection(ReadLugeonSection, body, 201, v201);
    ASSERT_EQ(v201.Lugeons.size(), 1u);
    // The number is split into a mantissa with two decimals and a power of ten: "1.25E-02" is held
    // as 125 with exponent -2, which stands for 1.25 x 10^-2.
    EXPECT_EQ(v201.Lugeons[0].HeadLossPipe.GetRawValue(), 125);
    EXPECT_EQ(v201.Lugeons[0].HeadLossPipe.GetExponent(), -2);
    EXPECT_EQ(v201.Lugeons[0].HeadLossPacker.GetExponent(), 1);
    EXPECT_TRUE(errorTexts().isEmpty());

    TBoringLogRecords v400;
    runSection(ReadLugeonSection, body, 400, v400);
    ASSERT_EQ(v400.Lugeons.size(), 1u);
    // At this version the elements are present in the body but their values are discarded, and
    // each element gets its own message. The test record itself is still kept.
    EXPECT_TRUE(v400.Lugeons[0].HeadLossPipe.IsNoValue());
    EXPECT_TRUE(v400.Lugeons[0].HeadLossPacker.IsNoValue());
    EXPECT_EQ(errorTexts(),
              (QStringList{
                  QStringLiteral("このバージョンにおいてルジオン試験_損失水頭補正値_注水管は定義されていません"),
                  QStringLiteral("このバージョンにおいてルジオン試験_損失水頭補正値_パッカーは定義されていません")}));
}

TEST(LugeonSection, Version110KeepsItsTestsWithOneMessage)
{
    TBoringLogRecords records;
    // A whole section that the version does not define is handled more mildly than an undefined
    // child: both tests are read, the result stays true, and the message comes once for the
    // section, not once for each record.
    EXPECT_TRUE(runSection(ReadLugeonSection, lugeon("1") + lugeon("2"), 110, records));
    EXPECT_EQ(records.Lugeons.size(), 2u);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("このバージョンにおいてルジオン試験は定義されていません")});

    // A test that lacks a required child is dropped alone.
    const QString broken =
        xmlElement(QStringLiteral("ルジオン試験"), xmlElement(QStringLiteral("ルジオン試験_試験番号"), "3"));
    TBoringLogRecords mended;
    // The broken test stands between two good ones to show that reading goes on after a dropped
    // record. It has nothing but its number, yet just the missing top depth is reported.
    EXPECT_FALSE(runSection(ReadLugeonSection, lugeon("1") + broken + lugeon("2"), 300, mended));
    EXPECT_EQ(mended.Lugeons.size(), 2u);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("ルジオン試験_上端深度は必須です")});
}

TEST(LugeonDetailSection, PressureNameFollowsTheVersion)
{
    // This step carries its pressure as 注入圧力. The same body is read at three versions, so any
    // difference in the outcome comes from the version alone.
    const QString oldStep =
        group(QStringLiteral("ルジオン試験詳細データ"), {{QStringLiteral("_試験番号"), QStringLiteral("1")},
                                                         {QStringLiteral("_注入圧力"), QStringLiteral("0.500")},
                                                         {QStringLiteral("_注入量"), QStringLiteral("12.34")}});
    TBoringLogRecords v200;
    ASSERT_TRUE(runSection(ReadLugeonDetailSection, oldStep, 200, v200));
    ASSERT_EQ(v200.LugeonDetails.size(), 1u);
    EXPECT_EQ(v200.LugeonDetails[0].TestNumber, 1);
    EXPECT_EQ(v200.LugeonDetails[0].Pressure.GetRawValue(), 500);
    EXPECT_EQ(v200.LugeonDetails[0].Injection.GetRawValue(), 1234);
    EXPECT_TRUE(errorTexts().isEmpty());

    TBoringLogRecords v300;
    // From the old name the reader takes nothing here: it requires 有効圧力, so the step is dropped
    // and the message names the element that was looked for, not the one that was found.
    EXPECT_FALSE(runSection(ReadLugeonDetailSection, oldStep, 300, v300));
    EXPECT_TRUE(v300.LugeonDetails.empty());
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("ルジオン試験詳細データ_有効圧力は必須です")});

    TBoringLogRecords v110;
    // Both steps survive and the one message concerns the section, which shows that 注入圧力 is still
    // the accepted pressure name at 110.
    runSection(ReadLugeonDetailSection, oldStep + oldStep, 110, v110);
    EXPECT_EQ(v110.LugeonDetails.size(), 2u);
    EXPECT_EQ(errorTexts(),
              QStringList{QStringLiteral("このバージョンにおいてルジオン試験詳細データは定義されていません")});
}

TEST(DensityConsistencySection, MissingPartsAreReportedUpTo200InTheirOrder)
{
    // Child names that start with an underscore get the record's name in front, and the others
    // stand as written. This is needed because 相対密度 and 相対稠度 children carry prefixes of their own
    // inside the 相対密度稠度 record.
    const QString body =
        group(QStringLiteral("相対密度稠度"), {{QStringLiteral("_下端深度"), QStringLiteral("2.50")},
                                               {QStringLiteral("相対稠度_コード"), QStringLiteral("3")}});
    TBoringLogRecords v200;
    ASSERT_TRUE(runSection(ReadDensityConsistencySection, body, 200, v200));
    ASSERT_EQ(v200.DensityConsistencies.size(), 1u);
    EXPECT_EQ(v200.DensityConsistencies[0].Depth.GetRawValue(), 250000);
    EXPECT_EQ(v200.DensityConsistencies[0].ConsistencyCode.GetRawValue(), 3);
    EXPECT_TRUE(v200.DensityConsistencies[0].DensityCode.IsNoValue());
    // The consistency code was delivered, so three of the four optional children are missing. They
    // are reported in the fixed order density code, density state, consistency state, and the
    // record is kept.
    EXPECT_EQ(errorTexts(),
              (QStringList{QStringLiteral("相対密度_コードは必須です"), QStringLiteral("相対密度_状態は必須です"),
                           QStringLiteral("相対稠度_状態は必須です")}));
    TBoringLogRecords v201;
    runSection(ReadDensityConsistencySection, body, 201, v201);
    EXPECT_EQ(v201.DensityConsistencies.size(), 1u);
    EXPECT_TRUE(errorTexts().isEmpty());
}

TEST(DensityConsistencySection, ChildrenInAnyOrderRepeatedOrForeignCountAtTheirFirstOccurrence)
{
    // Each case: the children of one record at version 200 (which reports a
    // missing optional child), what it reads to, and the messages in order.
    struct Case {
        const char* what;
        std::vector<Child> children;
        // Expected both as the result of the read and as the presence of the record. When it is
        // false the value members below it are not looked at, so such a case can fill them with
        // zeros and null pointers.
        bool kept;
        int32_t depth;
        int32_t densityCode;
        const char16_t* densityState;
        int32_t consistencyCode;
        const char16_t* consistencyState;
        QStringList messages;
    };
    const QString d = QStringLiteral("相対密度稠度");
    const std::vector<Case> cases = {
        {"reversed",
         {{"相対稠度_状態", "軟"}, {"相対稠度_コード", "2"}, {"相対密度_状態", "密"}, {"相対密度_コード", "4"},
          {"_下端深度", "1.50"}},
         true, 150000, 4, u"密", 2, u"軟", {}},
        {"repeated children: the first counts",
         {{"_下端深度", "1.50"}, {"_下端深度", "9.00"}, {"相対密度_コード", "4"}, {"相対密度_コード", "5"},
          {"相対密度_状態", "密"}, {"相対密度_状態", "緩"}, {"相対稠度_コード", "2"}, {"相対稠度_状態", "軟"},
          {"相対稠度_状態", "硬"}},
         true, 150000, 4, u"密", 2, u"軟", {}},
        {"an empty first occurrence still counts",
         {{"_下端深度", ""}, {"_下端深度", "2.00"}, {"相対密度_コード", ""}, {"相対密度_コード", "3"},
          {"相対密度_状態", ""}, {"相対密度_状態", "密"}, {"相対稠度_コード", "1"}, {"相対稠度_状態", "軟"}},
         true, NoValueInt, NoValueInt, u"", 1, u"軟", {}},
        {"foreign children between; the missing reported in their order",
         {{"その他", "x"}, {"相対稠度_状態", "軟"}, {"相対密度稠度_下端深度X", "7"}, {"_下端深度", "1.50"},
          {"相対密度_コード_", "4"}},
         true, 150000, NoValueInt, u"", NoValueInt, u"軟",
         {QStringLiteral("相対密度_コードは必須です"), QStringLiteral("相対密度_状態は必須です"),
          QStringLiteral("相対稠度_コードは必須です")}},
        {"no depth: dropped for it alone",
         {{"相対密度_コード", "4"}, {"相対稠度_状態", "軟"}},
         false, 0, 0, nullptr, 0, nullptr, {QStringLiteral("相対密度稠度_下端深度は必須です")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString body;
        // Puts the children together in exactly the order of the case, using the prefix rule by
        // hand. Names that merely resemble a known one, such as 相対密度_コード_ with its trailing
        // underscore, must count as foreign, so the real child is still reported missing.
        for (const Child& child : c.children)
            body += xmlElement(child.first.startsWith(u'_') ? d + child.first : child.first, child.second);
        TBoringLogRecords records;
        EXPECT_EQ(runSection(ReadDensityConsistencySection, xmlElement(d, body), 200, records), c.kept);
        EXPECT_EQ(errorTexts(), c.messages);
        // A missing depth ends the record before its optional children are reported. That case
        // also lacks the density state and the consistency code, but its message list holds the
        // depth alone.
        if (!c.kept) {
            EXPECT_TRUE(records.DensityConsistencies.empty());
            continue;
        }
        // A fatal check, because the next line takes element 0 and would read outside an empty
        // vector. A failure here ends the whole test, so later cases do not run.
        ASSERT_EQ(records.DensityConsistencies.size(), 1u);
        const TDensityConsistency& r = records.DensityConsistencies[0];
        // A depth that is present but empty satisfies the requirement: it reads as NoValueInt, the
        // record is kept, and a second depth of "2.00" does not replace it.
        EXPECT_EQ(r.Depth.GetRawValue(), c.depth);
        EXPECT_EQ(r.DensityCode.GetRawValue(), c.densityCode);
        EXPECT_EQ(r.DensityState, QString::fromUtf16(c.densityState));
        EXPECT_EQ(r.ConsistencyCode.GetRawValue(), c.consistencyCode);
        EXPECT_EQ(r.ConsistencyState, QString::fromUtf16(c.consistencyState));
    }
}

TEST(JudgementTables, CodeRowsReportTheirOptionalPartsUpTo201)
{
    const QString withoutDivision =
        group(QStringLiteral("風化区分判定表"), {{QStringLiteral("_コード"), QStringLiteral("1")},
                                                 {QStringLiteral("_記号"), QStringLiteral("α")},
                                                 {QStringLiteral("_説明"), QStringLiteral("新鮮")}});
    const QString withoutSymbol =
        group(QStringLiteral("風化区分判定表"), {{QStringLiteral("_コード"), QStringLiteral("2")}});
    TBoringLogRecords v201;
    // The row without a symbol is dropped, which makes the result false, while the rows without a
    // division are kept with an empty class. Placing the bad row in the middle shows that the row
    // after it is still read.
    EXPECT_FALSE(runSection(ReadWeatheringTableSection, withoutDivision + withoutSymbol + withoutDivision, 201, v201));
    ASSERT_EQ(v201.WeatheringCodes.size(), 2u);
    EXPECT_EQ(v201.WeatheringCodes[0].Code, 1);
    EXPECT_EQ(v201.WeatheringCodes[0].Symbol, QStringLiteral("α"));
    EXPECT_TRUE(v201.WeatheringCodes[0].Class.isEmpty());
    EXPECT_EQ(v201.WeatheringCodes[0].Description, QStringLiteral("新鮮"));
    // Missing parts are reported for each row, so the division message appears twice. The dropped
    // row adds its symbol message but none for the division it also lacks.
    EXPECT_EQ(errorTexts(), (QStringList{QStringLiteral("風化区分判定表_区分は必須です"),
                                         QStringLiteral("風化区分判定表_記号は必須です"),
                                         QStringLiteral("風化区分判定表_区分は必須です")}));
    TBoringLogRecords v210;
    runSection(ReadWeatheringTableSection, withoutDivision, 210, v210);
    EXPECT_TRUE(errorTexts().isEmpty());
}

TEST(JudgementTables, CrushingTableNestsItemNamesRowsAndDescriptions)
{
    const QString g = QStringLiteral("破砕度判定表");
    auto row = [&](const QString& code, const QString& symbol, const QStringList& descriptions) -> QString {
        QString content = xmlElement(g + "_コード", code) + xmlElement(g + "_記号", symbol);
        for (const QString& d : descriptions)
            content += xmlElement(g + "_説明", d);
        return xmlElement(g + "_判定", content);
    };
    const QString withoutSymbol = xmlElement(g + "_判定", xmlElement(g + "_コード", "9"));
    // Item names and rows are interleaved on purpose: the reader must gather them into two
    // separate lists, each in document order, whatever stands between them.
    const QString table =
        xmlElement(g, xmlElement(g + "_項目名", "形状") + row("1", "C1", {"a"}) + xmlElement(g + "_項目名", "硬さ") +
                          withoutSymbol + row("2", "C2", {"b", "c"}) + row("3", "C3", {}));
    TBoringLogRecords records;
    // One bad row makes the result false, but the table itself is kept with its other rows.
    EXPECT_FALSE(runSection(ReadCrushingTableSection, table, 400, records));
    ASSERT_EQ(records.FractureDegreeJudgements.size(), 1u);
    const TJudgementTable& judged = records.FractureDegreeJudgements[0];
    EXPECT_EQ(judged.ItemNames, (QStringList{"形状", "硬さ"}));
    ASSERT_EQ(judged.Rows.size(), 3u);
    // Of four delivered rows three remain, and the dropped one leaves no gap: code 2 was third in
    // the table and is now at index 1.
    EXPECT_EQ(judged.Rows[1].Code, 2);
    EXPECT_EQ(judged.Rows[1].Symbol, QStringLiteral("C2"));
    EXPECT_EQ(judged.Rows[1].Descriptions, (QStringList{"b", "c"}));
    EXPECT_TRUE(judged.Rows[2].Descriptions.isEmpty());
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("破砕度判定表_記号は必須です")});
}

TEST(JudgementSections, CodeDefaultsAndVersionMessages)
{
    const QString withoutCode =
        group(QStringLiteral("硬軟区分"), {{QStringLiteral("_下端深度"), QStringLiteral("1.00")}});
    const QString emptyCode = group(QStringLiteral("硬軟区分"), {{QStringLiteral("_下端深度"), QStringLiteral("2.00")},
                                                                 {QStringLiteral("_硬軟区分"), QString()}});
    TBoringLogRecords v210;
    ASSERT_TRUE(runSection(ReadHardnessSection, withoutCode + emptyCode, 210, v210));
    ASSERT_EQ(v210.Hardnesses.size(), 2u);
    // An absent code element and an empty one are told apart: absent gives 0 with a message at
    // this version, empty gives NoValueInt without one. Code that tests for a missing value must
    // not treat the two as equal.
    EXPECT_EQ(v210.Hardnesses[0].Value, 0);
    EXPECT_EQ(v210.Hardnesses[1].Value, NoValueInt);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("硬軟区分_硬軟区分は必須です")});
    TBoringLogRecords v300;
    runSection(ReadHardnessSection, withoutCode, 300, v300);
    EXPECT_EQ(v300.Hardnesses.size(), 1u);
    EXPECT_TRUE(errorTexts().isEmpty());

    const QString crushing = group(QStringLiteral("破砕度"), {{QStringLiteral("_上端深度"), QStringLiteral("1.00")},
                                                              {QStringLiteral("_下端深度"), QStringLiteral("2.00")},
                                                              {QStringLiteral("_破砕度"), QStringLiteral("4")}});
    TBoringLogRecords old;
    // Crushing is not defined at 300, yet both records are read in full, and the section is
    // reported once.
    EXPECT_TRUE(runSection(ReadCrushingSection, crushing + crushing, 300, old));
    ASSERT_EQ(old.FractureDegrees.size(), 2u);
    EXPECT_EQ(old.FractureDegrees[0].Value, 4);
    EXPECT_EQ(old.FractureDegrees[0].TopDepth.GetRawValue(), 100000);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("このバージョンにおいて破砕度は定義されていません")});
    TBoringLogRecords current;
    runSection(ReadCrushingSection, crushing, 400, current);
    EXPECT_TRUE(errorTexts().isEmpty());
}

namespace {

// One group of every judgement table and section, under the names of up to
// 300 or of 400.
QString allJudgements(bool version400Names)
{
    // Picks one of two spellings of the same table or section. Entries that pass the same text
    // twice keep their name in both versions.
    auto name = [&](const char* upTo300, const char* from400) -> QString {
        return QString::fromUtf8(version400Names ? from400 : upTo300);
    };
    QString body;
    const QString tables[] = {
        name("硬軟区分判定表", "硬軟区分判定表"), name("コア形状区分判定表", "ボーリングコアの形状区分判定表"),
        name("割れ目区分判定表", "割れ目の状態区分判定表"), name("風化区分判定表", "風化の程度区分判定表"),
        name("変質区分判定表", "熱水変質の程度区分判定表")};
    for (const QString& t : tables)
        body += group(t, {{"_コード", "1"}, {"_記号", "A"}, {"_区分", "x"}, {"_説明", "y"}});
    // These two tables nest their rows inside 判定 elements, so they cannot be built from the flat
    // groups used for the five above.
    for (const QString& t : {QStringLiteral("破砕度判定表"), QStringLiteral("岩級区分判定表")})
        body +=
            xmlElement(t, xmlElement(t + "_項目名", "i") +
                              xmlElement(t + "_判定", xmlElement(t + "_コード", "1") + xmlElement(t + "_記号", "A")));
    const QString sections[] = {
        name("硬軟区分", "硬軟区分"),           name("コア形状区分", "ボーリングコアの形状区分"),
        name("割れ目区分", "割れ目の状態区分"), name("風化区分", "風化の程度区分"),
        name("変質区分", "熱水変質の程度区分"), QStringLiteral("岩級区分")};
    // The value element repeats the section's own name after the prefix, for example 風化区分_風化区分, so
    // a renamed section renames its value element as well.
    for (const QString& s : sections)
        body += group(s, {{"_下端深度", "1.00"}, {"_" + s, "1"}});
    // Built apart from the other sections because it also carries a top depth. With this group and
    // the next the body holds 5 + 2 + 6 + 1 + 1 = 15 tables and sections.
    body += group(QStringLiteral("破砕度"), {{"_上端深度", "0.50"}, {"_下端深度", "1.00"}, {"_破砕度", "1"}});
    body += group(QStringLiteral("相対密度稠度"), {{"_下端深度", "1.00"},
                                                   {"相対密度_コード", "1"},
                                                   {"相対密度_状態", "a"},
                                                   {"相対稠度_コード", "2"},
                                                   {"相対稠度_状態", "b"}});
    return body;
}

std::vector<size_t> judgementSizes(const TBoringLogRecords& r)
{
    // The order is a contract with the expected lists below, which are compared by position.
    // Counting from 0, the renamed tables are at 2 to 5 and the renamed sections at 9 to 12.
    return {r.DensityConsistencies.size(),
            r.HardnessCodes.size(),
            r.CoreShapeCodes.size(),
            r.CrackStateCodes.size(),
            r.WeatheringCodes.size(),
            r.AlterationCodes.size(),
            r.FractureDegreeJudgements.size(),
            r.RockClassJudgements.size(),
            r.Hardnesses.size(),
            r.CoreShapes.size(),
            r.CrackStates.size(),
            r.Weatherings.size(),
            r.Alterations.size(),
            r.FractureDegrees.size(),
            r.RockClasses.size()};
}

} // namespace

TEST(JudgementSections, AllFifteenTablesFillUnderTheNamesOfTheirVersion)
{
    // The parentheses matter: they give fifteen ones, whereas braces would give a vector of the
    // two numbers 15 and 1.
    const std::vector<size_t> all(15, 1);
    TBoringLogRecords v200;
    readLogBody(allJudgements(false), 200, v200);
    EXPECT_EQ(judgementSizes(v200), all);
    TBoringLogRecords v400;
    readLogBody(allJudgements(true), 400, v400);
    EXPECT_EQ(judgementSizes(v400), all);

    // The renamed four are looked for only under their own version's names;
    // hardness, crushing and rock grade keep their names.
    TBoringLogRecords newNamesIn300;
    readLogBody(allJudgements(true), 300, newNamesIn300);
    // The zeros fall on the four renamed tables and their four sections. Everything else fills as
    // before, so an unknown name costs its own records and nothing around it.
    EXPECT_EQ(judgementSizes(newNamesIn300), (std::vector<size_t>{1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1}));
    TBoringLogRecords oldNamesIn400;
    readLogBody(allJudgements(false), 400, oldNamesIn400);
    // The same counts in the opposite direction: the reader does not fall back to the old names at
    // 400, just as it does not accept the new ones early at 300.
    EXPECT_EQ(judgementSizes(oldNamesIn400), (std::vector<size_t>{1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1}));
}
