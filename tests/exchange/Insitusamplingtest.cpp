// In-situ tests, sampling, ground classification, geological age and strata.

#include "Sectiontestutil.h"
#include "boringlog/Boringlog.h"
#include "exchange/Bedreadinsitu.h"
#include "exchange/Bedreadsampling.h"

#include <gtest/gtest.h>

using namespace quarn;
using namespace pelorum::test;

namespace {

// Builds one loading test group named g. Every child carries the group name as prefix, so the same
// text serves both spellings of the group. The method is written as given, and extra goes inside
// the group after the fixed children, which lets a caller add children that exist only in some
// versions.
QString loading(const QString& g, const QString& method, const QString& extra = QString())
{
    return xmlElement(g, xmlElement(g + "_試験深度", "4.50") + xmlElement(g + "_試験方法コード", method) +
                             xmlElement(g + "_試験方法", "LLT") + xmlElement(g + "_初期圧", "12.34") +
                             xmlElement(g + "_降伏圧", "56.7") + xmlElement(g + "_変形係数", "1.23E+04") + extra);
}

} // namespace

// The reader keeps a method code only if the version knows it and otherwise stores -1. The record
// itself stays, so an unknown code costs the code and not the test: version 300 given "13" still
// yields one record.
TEST(PoreLoadingSection, MethodCodesAndGroupNameByVersion)
{
    const QString oldName = QStringLiteral("孔内水平載荷試験");
    const QString newName = QStringLiteral("孔内載荷試験");
    struct Case {
        int version;
        const char* code;
        int expected;
    };
    // Codes 1 to 4 are refused in 400, while 1 and 3 pass in 300. Code 13 goes the other way:
    // accepted in 400, -1 in 110 and 300.
    const Case cases[] = {
        {110, "13", -1}, {300, "13", -1}, {400, "13", 13}, {300, "1", 1},  {300, "3", 3},
        {400, "1", -1},  {400, "2", -1},  {400, "3", -1},  {400, "4", -1}, {200, "99", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + c.code);
        // The group name has to follow the version. With the wrong one the section finds no group,
        // and the size assertion fails before any code is compared.
        const QString g = c.version < 400 ? oldName : newName;
        TBoringLogRecords records;
        runSection(ReadPoreLoadingSection, loading(g, c.code), c.version, records);
        ASSERT_EQ(records.PoreLoadings.size(), 1u);
        EXPECT_EQ(records.PoreLoadings[0].MethodCode, c.expected);
    }
    // 400 reads only "孔内載荷試験", the versions before only "孔内水平載荷試験".
    TBoringLogRecords v400;
    runSection(ReadPoreLoadingSection, loading(oldName, "11"), 400, v400);
    EXPECT_TRUE(v400.PoreLoadings.empty());
    TBoringLogRecords v300;
    runSection(ReadPoreLoadingSection, loading(newName, "11"), 300, v300);
    EXPECT_TRUE(v300.PoreLoadings.empty());
}

// Checks how delivered text becomes scaled integers, and which children a version reads, reports
// or passes over. The same group is read as 300, 110, 200 and 201, and the messages seen after a
// run are those of that run alone.
TEST(PoreLoadingSection, ValuesAndVersionMessages)
{
    const QString g = QStringLiteral("孔内水平載荷試験");
    const QString moduli = xmlElement(g + "_割線弾性係数", "2.5E+03") + xmlElement(g + "_接線弾性係数", "3.5E+03");
    TBoringLogRecords v300;
    runSection(ReadPoreLoadingSection, loading(g, "11", xmlElement(g + "_載荷パターン", "1サイクル") + moduli), 300,
               v300);
    ASSERT_EQ(v300.PoreLoadings.size(), 1u);
    const TPoreLoading& test = v300.PoreLoadings[0];
    // Depths are held as integers with five decimals, so "4.50" is 450000. Pressures have one
    // decimal: "12.34" becomes 123 and loses its last digit, "56.7" becomes 567.
    EXPECT_EQ(test.Depth.GetRawValue(), 450000);
    EXPECT_EQ(test.InitialPressure.GetRawValue(), 123);
    EXPECT_EQ(test.YieldPressure.GetRawValue(), 567);
    // A value with exponent is split in two: "1.23E+04" gives the digits 123, two decimals
    // implied, and the exponent 4.
    EXPECT_EQ(test.DeformationModulus.GetRawValue(), 123);
    EXPECT_EQ(test.DeformationModulus.GetExponent(), 4);
    EXPECT_EQ(test.SecantModulus.GetExponent(), 3);
    EXPECT_EQ(test.LoadingPattern, QStringLiteral("1サイクル"));
    EXPECT_TRUE(errorTexts().isEmpty());

    TBoringLogRecords v110;
    runSection(ReadPoreLoadingSection, loading(g, "11", xmlElement(g + "_載荷パターン", "x") + moduli), 110, v110);
    ASSERT_EQ(v110.PoreLoadings.size(), 1u);
    EXPECT_TRUE(v110.PoreLoadings[0].LoadingPattern.isEmpty());
    EXPECT_TRUE(v110.PoreLoadings[0].SecantModulus.IsNoValue());
    // Version 110 knows neither the loading pattern nor the two moduli, but reports only the
    // pattern. The secant modulus above is left without value and no message says so.
    EXPECT_EQ(errorTexts(),
              QStringList{QStringLiteral("このバージョンにおいて孔内水平載荷試験_載荷パターンは定義されていません")});

    // The missing loading pattern is reported in 200 and accepted without a word from 201 on, so
    // the limit lies between these two neighbouring versions.
    TBoringLogRecords v200;
    runSection(ReadPoreLoadingSection, loading(g, "11"), 200, v200);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("孔内水平載荷試験_載荷パターンは必須です")});
    TBoringLogRecords v201;
    runSection(ReadPoreLoadingSection, loading(g, "11"), 201, v201);
    EXPECT_TRUE(errorTexts().isEmpty());
}

// Up to version 300 the coefficient is divided by 100 on reading, and version 400 takes it as
// delivered. The test also covers zero, where the division must not show, and an empty
// coefficient.
TEST(PermeabilitySection, UnitConversionAndTestCodes)
{
    auto permeability = [](const char* code, const char* coefficient) -> QString {
        return group(QStringLiteral("透水試験"), {{"_上端深度", "3.00"},
                                                  {"_下端深度", "4.00"},
                                                  {"_試験コード", code},
                                                  {"_試験方法", "単孔式"},
                                                  {"_透水係数", coefficient}});
    };
    for (int version : {110, 200, 201, 210, 300, 400}) {
        SCOPED_TRACE(version);
        TBoringLogRecords records;
        ASSERT_TRUE(runSection(ReadPermeabilitySection, permeability("30", "2.0E-04"), version, records));
        ASSERT_EQ(records.Permeabilities.size(), 1u);
        const TPermeability& test = records.Permeabilities[0];
        EXPECT_EQ(test.Coefficient.GetRawValue(), 200);
        // The conversion changes only the exponent: "2.0E-04" becomes 2.00E-06 up to version 300
        // and stays 2.00E-04 in 400. The digits are 200 in both cases, so no precision is lost.
        EXPECT_EQ(test.Coefficient.GetExponent(), version <= 300 ? -6 : -4);
        // Version 110 takes no test code, so the delivered "30" ends as -1 there and is kept from
        // 200 on.
        EXPECT_EQ(test.TestCode, version == 110 ? -1 : 30);
        EXPECT_EQ(test.TestMethod, QStringLiteral("単孔式"));
    }
    // A zero is zero in both units: its exponent is the delivered one, not
    // two below it (0.00E-02).
    const struct {
        const char* delivered;
        // The text has two decimals whatever was delivered, and the exponent is kept even for
        // zero: "0.000E-05" reads as 0.00E-05.
        const char* text;
    } zeros[] = {{"0", "0.00E+00"}, {"0.0", "0.00E+00"}, {"0.00E+00", "0.00E+00"}, {"0.000E-05", "0.00E-05"}};
    // Versions 200 and 300 convert the unit and 400 does not. One expected text for all three
    // shows that zero skips the conversion.
    for (int version : {200, 300, 400}) {
        for (const auto& zero : zeros) {
            SCOPED_TRACE(std::to_string(version) + " " + zero.delivered);
            TBoringLogRecords records;
            ASSERT_TRUE(runSection(ReadPermeabilitySection, permeability("1", zero.delivered), version, records));
            ASSERT_EQ(records.Permeabilities.size(), 1u);
            EXPECT_EQ(records.Permeabilities[0].Coefficient.GetRawValue(), 0);
            EXPECT_EQ(records.Permeabilities[0].Coefficient.GetText(), QString::fromLatin1(zero.text));
        }
    }
    TBoringLogRecords empty;
    // An empty coefficient still makes a record, only without a value. The code "4" is not
    // accepted in version 300 and becomes -1, whereas "30" above was kept in that version.
    runSection(ReadPermeabilitySection, permeability("4", ""), 300, empty);
    ASSERT_EQ(empty.Permeabilities.size(), 1u);
    EXPECT_TRUE(empty.Permeabilities[0].Coefficient.IsNoValue());
    EXPECT_EQ(empty.Permeabilities[0].TestCode, -1);
}

// Reads a whole log body instead of one section, so that P and S groups standing in one document
// have to find their own tables.
TEST(PSWaveSections, ReadEachWaveIntoItsTable)
{
    auto wave = [](const QString& g, const char* velocity) -> QString {
        return group(g, {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}, {"_起振方式", "板たたき"}, {"_速度", velocity}});
    };
    const QString withoutVelocity = group(QStringLiteral("P波試験"), {{"_上端深度", "2.00"}, {"_下端深度", "3.00"}});
    // Three P groups go in and two records come out. The group without a velocity child causes the
    // "必須" message; "1500.5" is no whole number and causes none.
    const QString body = wave(QStringLiteral("P波試験"), "1500") + withoutVelocity +
                         wave(QStringLiteral("P波試験"), "1500.5") + wave(QStringLiteral("S波試験"), "300");
    TBoringLogRecords records;
    readLogBody(body, 300, records);
    ASSERT_EQ(records.PWaves.size(), 2u);
    EXPECT_EQ(records.PWaves[0].Velocity.GetRawValue(), 1500);
    EXPECT_EQ(records.PWaves[0].ExcitationMethod, QStringLiteral("板たたき"));
    EXPECT_TRUE(records.PWaves[1].Velocity.IsNoValue());
    ASSERT_EQ(records.SWaves.size(), 1u);
    EXPECT_EQ(records.SWaves[0].Velocity.GetRawValue(), 300);
    // The body holds no layers, and the whole-log read reports that too. Its message stands before
    // the one about the velocity, so the order of the list matters here.
    EXPECT_EQ(errorTexts(),
              (QStringList{QStringLiteral("土質岩種区分がありません"), QStringLiteral("P波試験_速度は必須です")}));

    // This group has no excitation method. Version 200 reports that; the group without velocity
    // above lacks the same child in version 300 and got no message for it.
    const QString bare =
        group(QStringLiteral("S波試験"), {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}, {"_速度", "1"}});
    TBoringLogRecords v200;
    runSection(ReadSWaveSection, bare, 200, v200);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("S波試験_起振方式は必須です")});
}

TEST(SiteTestSection, NameChildByVersion)
{
    auto test = [](const char* nameSuffix) -> QString {
        return group(QStringLiteral("その他原位置試験"),
                     {{nameSuffix, "孔内水平"}, {"_上端深度", "1.00"}, {"_下端深度", "2.00"}, {"_試験結果", "良好"}});
    };
    TBoringLogRecords v110;
    // Version 110 gets one group for each spelling of the name child and must keep exactly one.
    // Both groups carry the same text, so it is the count that shows that only one spelling is
    // read.
    runSection(ReadSiteTestSection, test("_試験方法") + test("_試験名"), 110, v110);
    ASSERT_EQ(v110.SiteTests.size(), 1u);
    EXPECT_EQ(v110.SiteTests[0].TestName, QStringLiteral("孔内水平"));
    EXPECT_EQ(v110.SiteTests[0].Result, QStringLiteral("良好"));
    TBoringLogRecords v400;
    runSection(ReadSiteTestSection, test("_試験名"), 400, v400);
    EXPECT_EQ(v400.SiteTests.size(), 1u);
}

// Calls the code mapping directly, without a document. A code the version does not have gives -1,
// and so does NoValueInt, so a caller never gets the no-value marker back as a code.
TEST(SamplingSection, MethodCodesPerVersion)
{
    struct Case {
        int code;
        int v110, v200, v201, v210, v300, v400;
    };
    // Codes 500 and 999 change places between 201 and 210. Up to 201 a 500 is turned into 999 and
    // a 999 is refused; from 210 on 999 is kept and 500 is refused. Code 450 exists only in 400,
    // 505 in every version but 400, and 150 in none.
    const Case cases[] = {
        {500, 999, 999, 999, -1, -1, -1},     {999, -1, -1, -1, 999, 999, 999}, {450, -1, -1, -1, -1, -1, 450},
        {505, 505, 505, 505, 505, 505, -1},   {150, -1, -1, -1, -1, -1, -1},    {100, 100, 100, 100, 100, 100, 100},
        {NoValueInt, -1, -1, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const int expected[] = {c.v110, c.v200, c.v201, c.v210, c.v300, c.v400};
        const int versions[] = {110, 200, 201, 210, 300, 400};
        // The arrays expected and versions are matched by index. A further version needs an entry
        // in both, a column in the table and a higher loop bound.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(SamplingMethodForVersion(c.code, versions[i]), expected[i]) << versions[i];
    }
}

TEST(SamplingSection, GroupsTestNamesAndTheVersion110Name)
{
    // The first test name is written ahead of the depths and the further names after all other
    // children, so the names of one sample are not next to each other in the document.
    auto sample = [](const QString& g, const QString& testNames) -> QString {
        return xmlElement(g, xmlElement(g + "_試験名", "含水比") + xmlElement(g + "_上端深度", "1.00") +
                                 xmlElement(g + "_下端深度", "1.50") + xmlElement(g + "_試料番号", "T-1") +
                                 xmlElement(g + "_採取方法コード", "200") +
                                 xmlElement(g + "_採取方法", "固定ピストン") + testNames);
    };
    const QString g = QStringLiteral("試料採取");
    TBoringLogRecords records;
    runSection(ReadSamplingSection,
               sample(g, xmlElement(g + "_試験名", "粒度") + xmlElement(g + "_試験名", "一軸")) +
                   xmlElement(g, xmlElement(g + "_上端深度", "2.00") + xmlElement(g + "_下端深度", "2.50") +
                                     xmlElement(g + "_試料番号", "T-2") + xmlElement(g + "_採取方法コード", "100")),
               300, records);
    ASSERT_EQ(records.Samplings.size(), 2u);
    const TSampling& first = records.Samplings[0];
    EXPECT_EQ(first.SampleNumber, QStringLiteral("T-1"));
    EXPECT_EQ(first.MethodCode, 200);
    EXPECT_EQ(first.Method, QStringLiteral("固定ピストン"));
    // Repeated name children are collected in document order, also when other children stand
    // between them. A sample without any, like the second one, gets an empty list and is still
    // kept.
    EXPECT_EQ(first.TestNames, (QStringList{"含水比", "粒度", "一軸"}));
    EXPECT_TRUE(records.Samplings[1].TestNames.isEmpty());

    TBoringLogRecords v110;
    // Both group names are delivered with the same content, and version 110 reads only one of
    // them, "採取試料". If it took both, there would be two records.
    runSection(ReadSamplingSection, sample(QStringLiteral("採取試料"), QString()) + sample(g, QString()), 110, v110);
    ASSERT_EQ(v110.Samplings.size(), 1u);
    EXPECT_EQ(v110.Samplings[0].TestNames, QStringList{"含水比"});
}

// Two sections whose names and required children change with the version. The versions at which a
// child stops being required differ: the symbol of a ground class after 200, the name of a stratum
// after 201.
TEST(GroundClassAndStrata, NamesAndRequiredReports)
{
    const QString newGroup = QStringLiteral("地盤材料の工学的分類");
    const QString good =
        xmlElement(newGroup, xmlElement("地盤分類_下端深度", "3.00") + xmlElement("地盤分類_工学的分類記号", "(SF)"));
    // The group was renamed but its children were not: they keep the prefix "地盤分類". A depth under
    // the group's own name therefore counts as missing, and the group is dropped with a message
    // naming the old prefix.
    const QString ownPrefix = xmlElement(newGroup, xmlElement(newGroup + "_下端深度", "4.00"));
    const QString withoutSymbol = xmlElement(newGroup, xmlElement("地盤分類_下端深度", "5.00"));
    TBoringLogRecords v400;
    EXPECT_FALSE(runSection(ReadGroundClassSection, good + ownPrefix, 400, v400));
    ASSERT_EQ(v400.GroundClasses.size(), 1u);
    EXPECT_EQ(v400.GroundClasses[0].Text, QStringLiteral("(SF)"));
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("地盤分類_下端深度は必須です")});
    TBoringLogRecords v200;
    runSection(ReadGroundClassSection, withoutSymbol, 200, v200);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("地盤分類_工学的分類記号は必須です")});
    TBoringLogRecords v201;
    runSection(ReadGroundClassSection, withoutSymbol, 201, v201);
    EXPECT_TRUE(errorTexts().isEmpty());
    TBoringLogRecords v110;
    runSection(ReadGroundClassSection, good + xmlElement("地盤分類", xmlElement("地盤分類_下端深度", "6.00")), 110,
               v110);
    // Version 110 reads the group "地盤分類" and passes over the newer name. The depth 6.00, stored as
    // 600000, shows which of the two was taken, since the other group has 3.00.
    ASSERT_EQ(v110.GroundClasses.size(), 1u);
    EXPECT_EQ(v110.GroundClasses[0].Depth.GetRawValue(), 600000);

    const QString stratum = group(QStringLiteral("地層岩体区分"), {{"_上端深度", "0.00"}, {"_下端深度", "5.00"}});
    TBoringLogRecords s201;
    runSection(ReadStratumSection, stratum, 201, s201);
    // A "必須" message does not always mean a lost record: the stratum without its name is reported
    // in 201 and kept all the same.
    EXPECT_EQ(s201.StrataUnits.size(), 1u);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("地層岩体区分_地層岩体名は必須です")});
    TBoringLogRecords s210;
    runSection(ReadStratumSection, stratum, 210, s210);
    EXPECT_TRUE(errorTexts().isEmpty());
    TBoringLogRecords s110;
    runSection(
        ReadStratumSection,
        group(QStringLiteral("地層区分"), {{"_上端深度", "0.00"}, {"_下端深度", "5.00"}, {"_地層名", "沖積層"}}) +
            stratum,
        110, s110);
    ASSERT_EQ(s110.StrataUnits.size(), 1u);
    EXPECT_EQ(s110.StrataUnits[0].Text, QStringLiteral("沖積層"));
}

TEST(GeologicalAgeSection, CodesByVersion)
{
    // The child names are passed in full here, not as suffixes as with group(), because they go to
    // xmlElement unchanged.
    auto age = [](std::initializer_list<Child> extra) -> QString {
        QString content = xmlElement("地質時代_上端深度", "0.00") + xmlElement("地質時代_下端深度", "8.00");
        for (const Child& c : extra)
            content += xmlElement(c.first, c.second);
        return xmlElement(QStringLiteral("地質時代"), content);
    };
    struct Case {
        const char* name;
        int version;
        QString body;
        int upper;
        int lower;
    };
    // Versions 110 and 210 turn a single code into both limits: 1 in 110 and 11100 in 210 each
    // give 111010000 twice. An unknown or missing code gives 0, which is a value and not the
    // no-value state. Version 300 ignores the code and reads the two limits from their own
    // children.
    const Case cases[] = {
        {"110 Holocene", 110, age({{"地質時代_コード", "1"}, {"地質時代_時代名", "完新世"}}), 111010000, 111010000},
        {"110 Pleistocene", 110, age({{"地質時代_コード", "2"}}), 111020000, 111020000},
        {"110 other", 110, age({{"地質時代_コード", "999"}}), 0, 0},
        {"110 without code", 110, age({}), 0, 0},
        {"210 five digits", 210, age({{"地質時代_コード", "11100"}}), 111010000, 111010000},
        {"210 none", 210, age({{"地質時代_コード", "99999"}}), 0, 0},
        {"300 limits", 300,
         age({{"地質時代_コード", "11100"},
              {"地質時代_地質時代名", "x"},
              {"地質時代_形成年代上限", "111010000"},
              {"地質時代_形成年代下限", "111020000"}}),
         111010000, 111020000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBoringLogRecords records;
        ASSERT_TRUE(runSection(ReadGeologicalAgeSection, c.body, c.version, records));
        ASSERT_EQ(records.GeologicalAges.size(), 1u);
        EXPECT_EQ(records.GeologicalAges[0].FormationUpper.GetRawValue(), c.upper);
        EXPECT_EQ(records.GeologicalAges[0].FormationLower.GetRawValue(), c.lower);
    }
}

TEST(GeologicalAgeSection, VersionMessages)
{
    const QString withCode =
        xmlElement(QStringLiteral("地質時代"),
                   xmlElement("地質時代_上端深度", "0.00") + xmlElement("地質時代_下端深度", "8.00") +
                       xmlElement("地質時代_コード", "11100") + xmlElement("地質時代_変成年代上限", "130000000"));
    TBoringLogRecords v300;
    runSection(ReadGeologicalAgeSection, withCode, 300, v300);
    ASSERT_EQ(v300.GeologicalAges.size(), 1u);
    EXPECT_EQ(v300.GeologicalAges[0].LegacyCode.GetRawValue(), 0);
    // Without limit children version 300 leaves the formation age without value and does not fall
    // back on the code, although 11100 could be converted in 210.
    EXPECT_TRUE(v300.GeologicalAges[0].FormationUpper.IsNoValue());
    EXPECT_EQ(v300.GeologicalAges[0].MetamorphismUpper.GetRawValue(), 130000000);
    EXPECT_EQ(errorTexts(), (QStringList{QStringLiteral("このバージョンにおいて地質時代_コードは定義されていません"),
                                         QStringLiteral("地質時代_地質時代名は必須です")}));
    TBoringLogRecords v210;
    runSection(ReadGeologicalAgeSection, withCode, 210, v210);
    // The same group read as 210 is the mirror image: the code is stored, and the metamorphic
    // limit is skipped without a message.
    EXPECT_EQ(v210.GeologicalAges[0].LegacyCode.GetRawValue(), 11100);
    EXPECT_TRUE(v210.GeologicalAges[0].MetamorphismUpper.IsNoValue());
    EXPECT_TRUE(errorTexts().isEmpty());
}

TEST(SoilTestResults, Version110StepsOverThem)
{
    const QString results = xmlElement(QStringLiteral("土質試験結果"), xmlElement("土質試験結果_上端深度", "1.00"));
    const QString sample =
        group(QStringLiteral("採取試料"),
              {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}, {"_試料番号", "1"}, {"_採取方法コード", "100"}});
    TBoringLogRecords records;
    // The result groups stand before and after the sample, so the reader has to pass them in both
    // places and still find the sample. The only message is the one about the missing layers.
    readLogBody(results + sample + results, 110, records);
    EXPECT_EQ(records.Samplings.size(), 1u);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("地質区分がありません")});
}
