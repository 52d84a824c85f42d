// A delivered -1 where a quantity cannot be negative is no value: what each
// sheet kind makes of it, key by key, against small sheets and against every
// laboratory sheet of the real deliveries. The consistency limits keep it as
// their non-plastic marker.

#include "Labotestsupport.h"

#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "organize/Basicdata.h"
#include "organize/Compactiontest.h"
#include "organize/Consolidationtest.h"
#include "organize/Deliveredvalue.h"
#include "organize/Particlesizetest.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"

#include <cmath>
#include <limits>
#include <vector>

namespace orgtest {
namespace {

using organize::TSimpleData;
using organize::TSimpleTest;

// A NaN is unequal to itself, so the tests ask std::isnan(e.value) and never compare with kEmpty
// by ==.
constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();

// The tables keep keys and sheet items as plain UTF-8 literals, some of them Japanese; fromLatin1
// would garble those, so it is used here just for codes and numbers.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Row() only stores a sheet. A test must then call TakeInFromOriginals() on the row's test before
// it looks at the values.
class DeliveredNoValueTest : public LaboTest {
protected:
    TSimpleTest* Test(const QString& code) { return dynamic_cast<TSimpleTest*>(organize()->GetOrCreateTest(code)); }
    // Makes one delivered row with a sample of its own and leaves the sheet unread. The counter is
    // raised first, so the first sample is "1" from 1.00 to 1.50 and the second "2" from 2.00 to
    // 2.50: names and depths never repeat within a test. The code must name a kind that is a
    // TSimpleTest, because the result of Test() is dereferenced unchecked.
    TSimpleData* Row(const QString& code, const QString& inner)
    {
        ++samples_;
        TSampleId* sample =
            AddSample(site, QString::number(samples_), QString::number(samples_) + QStringLiteral(".00"),
                      QString::number(samples_) + QStringLiteral(".50"));
        TSimpleData* row = AddDeliveredRow(*Test(code), sample, code);
        StoreSheet(row, code, Sheet(inner));
        return row;
    }

    // The site is made while the fixture is constructed, so it exists before the first Row() hangs
    // a sample on it.
    TSite* site = AddSite(QStringLiteral("B-1"));
    int samples_ = 0;
};

// A grain-size curve that passes 40 % at its finest point: D10 would come
// out of the extrapolation through the origin, 0.01875 mm.
const char* const kCurve =
    "<粒径加積曲線_ふるい分析><粒径加積曲線ふるい分析_粒径>0.075</"
    "粒径加積曲線ふるい分析_粒径><粒径加積曲線ふるい分析_通過百分率>40</"
    "粒径加積曲線ふるい分析_通過百分率></粒径加積曲線_ふるい分析><粒径加積曲線_ふるい分析><"
    "粒径加積曲線ふるい分析_粒径>2</粒径加積曲線ふるい分析_粒径><粒径加積曲線ふるい分析_通過百分率>"
    "100</粒径加積曲線ふるい分析_通過百分率></粒径加積曲線_ふるい分析>";

// Wraps the result items together with kCurve, so each grain-size case has a curve from which a
// missing diameter could be worked out. That is what gives an empty D10 its meaning: the curve
// would offer a number, and the row must not take it.
QString GrainSize(const QString& results)
{
    return QStringLiteral("<試験情報><粒径加積曲線>") + U(kCurve) + QStringLiteral("<粒径加積曲線_粒径情報>") +
           results + QStringLiteral("</粒径加積曲線_粒径情報></粒径加積曲線></試験情報>");
}

// One value of a row after taking in, looked up by its key in the row and not by the item name of
// the sheet.
struct TExpected {
    const char* key;
    double value; // kEmpty: no value
};

// One sheet and what its row must hold. Only the listed keys are checked, so a value that matters
// has to be listed even when it should be empty.
struct TSheetCase {
    const char* name;
    const char* code;
    QString inner;
    std::vector<TExpected> expected;
};

TEST_F(DeliveredNoValueTest, WhatEachSheetKindMakesOfMinusOne)
{
    // D50 in the first case is not delivered and comes from the curve: on the straight line from
    // 40 % at 0.075 to 100 % at 2, 50 % lies at 0.075 + 10/60 * 1.925 = 0.39583, held as 0.3958.
    // In the third case D50 is delivered as -2 and must stay empty although the same curve could
    // give it, while the delivered coefficient 8.5 stands without its diameters.
    const TSheetCase cases[] = {
        {"grain size: diameters and coefficients",
         "A1204",
         GrainSize(QStringLiteral("<粒径加積曲線_粒径10>-1</粒径加積曲線_粒径10><粒径加積曲線_粒径30>-1</"
                                  "粒径加積曲線_粒径30><粒径加積曲線_均等係数>-1</粒径加積曲線_均等係数>"
                                  "<粒径加積曲線_曲率係数>-1</粒径加積曲線_曲率係数>")),
         // D10 and D30 stay empty: not made up from the curve either.
         {{"D10", kEmpty}, {"D30", kEmpty}, {"uc", kEmpty}, {"uc_dash", kEmpty}, {"D50", 0.3958}}},
        {"grain size: no coefficient item and D10 of -1",
         "A1204",
         GrainSize(QStringLiteral("<粒径加積曲線_粒径60>1.2</粒径加積曲線_粒径60><粒径加積曲線_粒径10>-1</"
                                  "粒径加積曲線_粒径10>")),
         // The coefficients would be computed from the D10 that is not.
         {{"D60", 1.2}, {"D10", kEmpty}, {"uc", kEmpty}, {"uc_dash", kEmpty}}},
        {"grain size: -1.0 and below, the maximum size",
         "A1204",
         GrainSize(QStringLiteral("<粒径加積曲線_粒径60>-1.0</粒径加積曲線_粒径60><粒径加積曲線_粒径50>-2</"
                                  "粒径加積曲線_粒径50><粒径加積曲線_最大粒径>-1</粒径加積曲線_最大粒径>"
                                  "<粒径加積曲線_均等係数>8.5</粒径加積曲線_均等係数>")),
         {{"D60", kEmpty}, {"D50", kEmpty}, {"max_size", kEmpty}, {"uc", 8.5}}},
        {"grain size: above -1 is a number",
         "A1204",
         GrainSize(QStringLiteral("<粒径加積曲線_粒径10>-0.5</粒径加積曲線_粒径10>")),
         {{"D10", -0.5}}},
        {"classification: Uc empty, the limits non-plastic",
         "B0051",
         U("<均等係数>-1</均等係数><液性限界>-1</液性限界><塑性限界>-1</塑性限界><塑性指数>-1</塑性指数>"),
         {{"uc", kEmpty}, {"liquid_limit", -1.0}, {"plastic_limit", -1.0}, {"plasticity_index", -1.0}}},
        {"consistency limits keep the marker",
         "A1205",
         U("<液性限界>45.0</液性限界><塑性限界>-1</塑性限界><塑性指数>-1</塑性指数>"),
         {{"liquid_limit", 45.0}, {"plastic_limit", -1.0}, {"plasticity_index", -1.0}}},
        {"water content", "A1203", U("<試験結果><平均値w>-1</平均値w></試験結果>"), {{"water_content", kEmpty}}},
        {"wet density",
         "A1225",
         U("<平均値ρt>-1</平均値ρt><平均値w>12.0</平均値w><平均値e>-1.00</平均値e>"),
         {{"wet_density", kEmpty}, {"water_content", 12.0}, {"void_ratio", kEmpty}}},
        {"fine fraction", "A1223", U("<細粒分含有率>-1</細粒分含有率>"), {{"細粒分含有率", kEmpty}}},
        // A suction is negative: the potential keeps its -1.
        {"water retention",
         "B0151",
         U("<水分特性_土中水のポテンシャル>-1</水分特性_土中水のポテンシャル><水分特性_含水比>-1</水分特性_含水比>"),
         {{"water_potential", -1.0}, {"water_content", kEmpty}}},
        {"consolidation results",
         "A1217",
         U("<試験情報><試験結果><圧縮指数>-1</圧縮指数><圧密降伏応力>-1</圧密降伏応力></試験結果></試験情報>"),
         {{"compression_index", kEmpty}, {"compression_yield_stress", kEmpty}}},
        {"compaction results",
         "A1210",
         U("<試験情報><試験結果><最大乾燥密度>-1</最大乾燥密度><最適含水比>18.9</最適含水比></試験結果></試験情報>"),
         {{"max_dry_density", kEmpty}, {"optimum moisture content", 18.9}}},
        // The swelling dial readings may be negative; nothing reads them.
        {"CBR",
         "A1211",
         U("<試験情報><試験条件/><吸水膨張試験><変位計の読み>-1</変位計の読み></吸水膨張試験><CBR試験><平均値>"
           "<貫入量2.5mmCBR平均値>2.4</貫入量2.5mmCBR平均値><平均CBR>-1</平均CBR></平均値></CBR試験>"
           "<修正CBR試験><締固め度>-1</締固め度><修正CBR>-1</修正CBR></修正CBR試験></試験情報>"),
         {{"CBR_2_5mm", 2.4}, {"room_CBR", kEmpty}, {"room_compactness1", kEmpty}, {"room_fix_cbr1", kEmpty}}},
    };
    // All cases share one project, so the grain-size rows pile up in the same test. Each round
    // checks only the row it has just made.
    for (const TSheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = QString::fromLatin1(c.code);
        TSimpleData* row = Row(code, c.inner);
        // A value from before: a -1 on the new sheet must empty it.
        for (const TExpected& e : c.expected) {
            // An ASSERT leaves the whole test function, not just this case. It keeps a misspelt
            // key from reaching SetValueText with a negative index, and the second loop can look
            // up the same keys unchecked.
            const int32_t index = row->FindValueIndex(U(e.key));
            ASSERT_GE(index, 0) << e.key;
            // No case expects 7, so a value that taking in leaves untouched fails the check
            // whether a number or nothing is expected.
            row->SetValueText(index, QStringLiteral("7"));
        }
        Test(code)->TakeInFromOriginals();
        for (const TExpected& e : c.expected) {
            const quarn::TValiant value = row->GetValue(row->FindValueIndex(U(e.key)));
            // Emptiness is asked of the value itself; the number is read only for the failure
            // message.
            if (std::isnan(e.value)) {
                EXPECT_TRUE(value.IsEmpty()) << e.key << " = " << value.ToDouble();
            } else {
                // Must come before the comparison, so that a missing value is reported as missing
                // and not as a wrong number.
                ASSERT_FALSE(value.IsEmpty()) << e.key;
                // The tolerance only absorbs floating-point noise: an unrounded 0.39583 would miss
                // the expected 0.3958 by about 3e-5 and fail.
                EXPECT_NEAR(value.ToDouble(), e.value, 1e-9) << e.key;
            }
        }
    }
}

// Laboratories write "0.0" into results they did not determine. Where the
// quantity cannot be 0 it is no value, like -1; where 0 can be real it
// stays. A project that stored such a 0 opens without it.
TEST_F(DeliveredNoValueTest, ZeroWhereTheQuantityCannotBeZero)
{
    // The ratio goes in as text, so the sheet carries "0.0" or "-1" exactly as a laboratory would
    // write it.
    const auto uniaxial = [](const char* ratio) {
        return QStringLiteral("<試験情報><供試体><試験結果><一軸圧縮強さ>50.2</一軸圧縮強さ><鋭敏比>%1</鋭敏比>"
                              "</試験結果></供試体></試験情報>")
            .arg(QString::fromLatin1(ratio));
    };
    const auto compaction = [](const char* density, const char* water) {
        return QStringLiteral("<試験情報><試験結果><最大乾燥密度>%1</最大乾燥密度><最適含水比>%2</最適含水比>"
                              "</試験結果></試験情報>")
            .arg(QString::fromLatin1(density), QString::fromLatin1(water));
    };
    // The limit differs by quantity. The maximum density of -0.5 is dropped here, while a D10 of
    // -0.5 stays a number in the test above: a density has to be above 0, a diameter is dropped
    // only from -1 down. Water content, saturation, relative density, fine fraction and plasticity
    // index keep their 0.
    const TSheetCase cases[] = {
        {"sensitivity ratio 0.0",
         "A1216",
         uniaxial("0.0"),
         {{"sensitivity_ratio", kEmpty}, {"unconfined_compression_strength", 50.2}}},
        {"sensitivity ratio -1", "A1216", uniaxial("-1"), {{"sensitivity_ratio", kEmpty}}},
        {"sensitivity ratio 4.2", "A1216", uniaxial("4.2"), {{"sensitivity_ratio", 4.2}}},
        {"compaction results 0.0",
         "A1210",
         compaction("0.0", "0.0"),
         {{"max_dry_density", kEmpty}, {"optimum moisture content", kEmpty}}},
        {"compaction results -1",
         "A1210",
         compaction("-1", "-1"),
         {{"max_dry_density", kEmpty}, {"optimum moisture content", kEmpty}}},
        {"wet density test",
         "A1225",
         U("<土粒子の密度>0.000</土粒子の密度><平均値ρt>0</平均値ρt><平均値ρd>0.0</平均値ρd>"
           "<平均値w>0.0</平均値w><平均値Sr>0.0</平均値Sr>"),
         // A water content and a saturation of 0 are measurements.
         {{"density", kEmpty},
          {"wet_density", kEmpty},
          {"dry_density", kEmpty},
          {"water_content", 0.0},
          {"saturation", 0.0}}},
        {"particle density", "A1202", U("<土粒子密度の平均値>0.0</土粒子密度の平均値>"), {{"density", kEmpty}}},
        {"minimum and maximum density",
         "A1224",
         U("<土粒子の密度>2.65</土粒子の密度><最小密度_平均値ρdmin>0.0</最小密度_平均値ρdmin>"
           "<最大密度_平均値ρdmax>-0.5</最大密度_平均値ρdmax><乾燥密度>0</乾燥密度><相対密度>0.0</相対密度>"),
         {{"density", 2.65},
          {"min_density", kEmpty},
          {"max_density", kEmpty},
          {"dry_density", kEmpty},
          {"relative_density", 0.0}}},
        {"fine fraction 0.0", "A1223", U("<細粒分含有率>0.0</細粒分含有率>"), {{"細粒分含有率", 0.0}}},
        {"plasticity index 0.0",
         "A1205",
         U("<液性限界>30.0</液性限界><塑性限界>30.0</塑性限界><塑性指数>0.0</塑性指数>"),
         {{"plasticity_index", 0.0}}},
    };
    // Filled once per case, so taken[k] belongs to cases[k]. The pointer serves until the project
    // is reopened; after that the row is found again by its place.
    std::vector<std::pair<TSimpleData*, int>> taken; // the row and its place in its table
    for (const TSheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = QString::fromLatin1(c.code);
        TSimpleData* row = Row(code, c.inner);
        // Row() has just added the row, so it is the last one of its test.
        taken.emplace_back(row, Test(code)->GetDataCount() - 1);
        for (const TExpected& e : c.expected) {
            const int32_t index = row->FindValueIndex(U(e.key));
            ASSERT_GE(index, 0) << e.key;
            row->SetValueText(index, QStringLiteral("7"));
        }
        Test(code)->TakeInFromOriginals();
        for (const TExpected& e : c.expected) {
            const quarn::TValiant value = row->GetValue(row->FindValueIndex(U(e.key)));
            if (std::isnan(e.value)) {
                EXPECT_TRUE(value.IsEmpty()) << e.key << " = " << value.ToDouble();
            } else {
                ASSERT_FALSE(value.IsEmpty()) << e.key;
                EXPECT_NEAR(value.ToDouble(), e.value, 1e-9) << e.key;
            }
        }
    }
    // No figure or mean counts them: the items of these quantities hold no
    // value but the ones delivered (the particle density 2.65 and the
    // ratio 4.2).
    GetCurrentTestDataManager()->Refresh();
    // Two counts are kept: entries for everything the items list, values for those that hold a
    // number.
    int entries = 0;
    int values = 0;
    for (int type : {1, 2, 3, 21, 22, 43, 45, 46}) {
        auto item = std::dynamic_pointer_cast<TTestDataObject>(GetCurrentTestDataManager()->FindByType(type));
        // A type without an item is skipped by the test on item. The entries are counted in the
        // loop header, so an empty result passed over by continue still counts.
        for (int i = 0; item && i < item->GetTestDataCount(); ++i, ++entries) {
            const quarn::TValiant result = item->GetTestData(i)->GetResult();
            if (result.IsEmpty())
                continue;
            ++values;
            // A dropped 0 or -1 that still reached an item would show up here as a number other
            // than the two delivered ones.
            EXPECT_TRUE(std::fabs(result.ToDouble() - 2.65) < 1e-9 || std::fabs(result.ToDouble() - 4.2) < 1e-9)
                << type << " " << result.ToDouble();
        }
    }
    // Guards the check on the empty results: with too few entries the loop would have had hardly
    // any to look at.
    EXPECT_GE(entries, 10);
    // One is the 2.65 of the minimum and maximum density sheet, the other the 4.2 of the third
    // uniaxial sheet.
    EXPECT_EQ(values, 2);

    // A row the user typed keeps what was typed, whatever it is.
    TSimpleData* typed = Test(QStringLiteral("A1225"))->AppendData();
    // This row comes from AppendData and has no stored sheet. Being user input is what sets it
    // apart from the delivered rows, whose 0 is dropped on opening.
    ASSERT_TRUE(typed->IsUserInput());
    // The same quantity and the same 0 as in the delivered wet density case, so only the origin of
    // the row can make the difference after reopening.
    typed->SetValueText(typed->FindValueIndex(QStringLiteral("wet_density")), QStringLiteral("0"));
    // Added after every A1225 case, so the places noted in taken still hold.
    const int typedAt = Test(QStringLiteral("A1225"))->GetDataCount() - 1;

    // What earlier builds stored: each delivered number as it stood.
    for (size_t k = 0; k < std::size(cases); ++k) {
        for (const TExpected& e : cases[k].expected) {
            // Only the values that taking in emptied get a 0 back, including those delivered as -1
            // or -0.5. The others keep what was taken in and must survive the reopening.
            if (std::isnan(e.value))
                taken[k].first->SetValueText(taken[k].first->FindValueIndex(U(e.key)), QStringLiteral("0"));
        }
    }
    ASSERT_TRUE(Save());
    // Has to stand between saving and reopening: it changes the saved project, so that it opens
    // like one from an earlier build and the stored zeros are dealt with.
    RemoveFormatMark();
    ASSERT_TRUE(Reopen());
    // Dropping the stored zeros is no fault of the project, so the user gets no warning about it.
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    for (size_t k = 0; k < std::size(cases); ++k) {
        const TSheetCase& c = cases[k];
        SCOPED_TRACE(c.name);
        // Relies on the rows keeping their order through saving and opening. The cast also shows
        // that the row came back as the right type.
        auto* row = dynamic_cast<TSimpleData*>(Test(QString::fromLatin1(c.code))->GetData(taken[k].second));
        ASSERT_NE(row, nullptr);
        for (const TExpected& e : c.expected) {
            const quarn::TValiant value = row->GetValue(row->FindValueIndex(U(e.key)));
            if (std::isnan(e.value)) {
                EXPECT_TRUE(value.IsEmpty()) << e.key << " = " << value.ToDouble();
            } else {
                // The 0 that can be real comes back, and so does every value.
                ASSERT_FALSE(value.IsEmpty()) << e.key;
                EXPECT_NEAR(value.ToDouble(), e.value, 1e-9) << e.key;
            }
        }
    }
    auto* typedRead = dynamic_cast<TSimpleData*>(Test(QStringLiteral("A1225"))->GetData(typedAt));
    ASSERT_NE(typedRead, nullptr);
    // The text is compared because it shows both things at once: the 0 is still there, and it is
    // written at the three decimals of the wet density.
    EXPECT_EQ(typedRead->GetValueText(typedRead->FindValueIndex(QStringLiteral("wet_density"))),
              QStringLiteral("0.000"));
}

// Both items are delivered as -1 on one sheet, so the difference in the cells comes from the
// quantity alone: the limit keeps its -1 and is shown as a marker, the coefficient has no value to
// show.
TEST_F(DeliveredNoValueTest, NonPlasticShowsNpAndOtherMinusOnesShowNothing)
{
    TSimpleData* classified = Row(QStringLiteral("B0051"), U("<均等係数>-1</均等係数><塑性限界>-1</塑性限界>"));
    TSimpleTest* test = Test(QStringLiteral("B0051"));
    ASSERT_TRUE(test->TakeInFromOriginals());
    const int row = 0;
    ASSERT_EQ(test->GetData(row), classified);
    EXPECT_EQ(test->GetCellText(test->FindColumn(QStringLiteral("plastic_limit")), row), QStringLiteral("NP"));
    // QString() equals any empty text, so this asks for a blank cell.
    EXPECT_EQ(test->GetCellText(test->FindColumn(QStringLiteral("uc")), row), QString());
}

TEST_F(DeliveredNoValueTest, PointsAndStoneLayoutValuesOfMinusOne)
{
    // A sieve point of size -1 is no point; the stone layout's size and
    // fractions of -1 are none.
    TSimpleData* grain =
        Row(QStringLiteral("A1204"), QStringLiteral("<試験情報><粒径加積曲線>") + U(kCurve) +
                                         U("<粒径加積曲線_沈降分析><粒径加積曲線沈降分析_粒径>-1</"
                                           "粒径加積曲線沈降分析_粒径><粒径加積曲線沈降分析_通過百分率>5</"
                                           "粒径加積曲線沈降分析_通過百分率></粒径加積曲線_沈降分析>"
                                           "<粒径加積曲線_粒径情報/></粒径加積曲線></試験情報>"));
    Test(QStringLiteral("A1204"))->TakeInFromOriginals();
    // The curve brings two sieve points, 0.075 and 2; the sedimentation point of size -1 with 5 %
    // passing would be the third. The static_cast does no check at run time and relies on the rows
    // of A1204 being TParticleSizeData.
    EXPECT_EQ(static_cast<organize::TParticleSizeData*>(grain)->GetParticleCount(), 2);

    TSimpleData* stone = Row(QStringLiteral("B0132"), U("<試験情報><一般情報><試料最大粒径>-1</試料最大粒径></一般情報>"
                                                        "</試験情報>"));
    Test(QStringLiteral("A1204"))->TakeInFromOriginals();
    EXPECT_TRUE(stone->GetValue(organize::TParticleSizeTest::kMaxSize).IsEmpty());
}

// Calls the rule functions directly and needs no project, hence TEST without the fixture.
TEST(DeliveredValue, TheRuleOfMinusOne)
{
    // The limit is -1 itself and has no tolerance above it: -0.999 is a number. Adding 1e-17
    // changes nothing, since doubles next to -1 lie about 1e-16 apart, so the second entry is
    // exactly -1.0 again.
    const struct {
        double value;
        bool none;
    } numbers[] = {{-1.0, true}, {-1.0 + 1e-17, true}, {-1.5, true}, {-0.999, false}, {0.0, false}, {2.0, false}};
    for (const auto& n : numbers)
        EXPECT_EQ(quarn::IsNoValueDouble(organize::NonNegativeOrNone(n.value)), n.none) << n.value;
    // The text form reads the number and ignores blanks around it, so " -1.00 " counts like "-1".
    // Text that is no number, such as "NP" or an empty string, is not taken for a delivered -1.
    const struct {
        const char* text;
        bool none;
    } texts[] = {{"-1", true}, {" -1.00 ", true}, {"-2", true}, {"-0.5", false},
                 {"1", false}, {"NP", false},     {"", false}};
    for (const auto& t : texts)
        EXPECT_EQ(organize::IsDeliveredNoValueText(QString::fromUtf8(t.text)), t.none) << t.text;
    // Zero is dropped here with either sign, because -0.0 compares equal to 0.0. There is no lower
    // threshold: even 1e-300 is kept.
    const struct {
        double value;
        bool none;
    } positives[] = {{0.0, true}, {-0.0, true}, {-1.0, true}, {1e-300, false}, {2.65, false}};
    for (const auto& n : positives)
        EXPECT_EQ(quarn::IsNoValueDouble(organize::PositiveOrNone(n.value)), n.none) << n.value;
    // A value that is already none must come out as none, so the rule can be applied to an item
    // the sheet does not have.
    EXPECT_TRUE(quarn::IsNoValueDouble(organize::PositiveOrNone(quarn::NoValueDouble)));
}

} // namespace
} // namespace orgtest
