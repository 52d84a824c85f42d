// Standard penetration tests and their blow-by-blow detail.

#include "Sectiontestutil.h"
#include "boringlog/Boringlog.h"
#include "exchange/Bedreadspt.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quarn;
using namespace pelorum::test;

namespace {

// Builds one test group for the versions that name the steps in centimetres. The blows are fixed
// at 3, 4 and 5 with a total of 12, so callers vary just the start depth, the three penetrations
// and the total penetration, all handed over as raw element text.
QString sptCentimetres(const QString& top, const QString& p1, const QString& p2, const QString& p3,
                       const QString& total)
{
    return group(QStringLiteral("標準貫入試験"), {{QStringLiteral("_開始深度"), top},
                                                  {QStringLiteral("_0_10打撃回数"), QStringLiteral("3")},
                                                  {QStringLiteral("_0_10貫入量"), p1},
                                                  {QStringLiteral("_10_20打撃回数"), QStringLiteral("4")},
                                                  {QStringLiteral("_10_20貫入量"), p2},
                                                  {QStringLiteral("_20_30打撃回数"), QStringLiteral("5")},
                                                  {QStringLiteral("_20_30貫入量"), p3},
                                                  {QStringLiteral("_合計打撃回数"), QStringLiteral("12")},
                                                  {QStringLiteral("_合計貫入量"), total},
                                                  {QStringLiteral("_備考"), QStringLiteral("自沈")}});
}

// Counterpart of sptCentimetres with the steps named by their bounds in millimetres. Blows, total
// and remark must stay identical in both builders, because the first test compares the two
// readings field by field.
QString sptMillimetres(const QString& top, const QString& p1, const QString& p2, const QString& p3,
                       const QString& total)
{
    return group(QStringLiteral("標準貫入試験"), {{QStringLiteral("_開始深度"), top},
                                                  {QStringLiteral("_0_100打撃回数"), QStringLiteral("3")},
                                                  {QStringLiteral("_0_100貫入量"), p1},
                                                  {QStringLiteral("_100_200打撃回数"), QStringLiteral("4")},
                                                  {QStringLiteral("_100_200貫入量"), p2},
                                                  {QStringLiteral("_200_300打撃回数"), QStringLiteral("5")},
                                                  {QStringLiteral("_200_300貫入量"), p3},
                                                  {QStringLiteral("_合計打撃回数"), QStringLiteral("12")},
                                                  {QStringLiteral("_合計貫入量"), total},
                                                  {QStringLiteral("_備考"), QStringLiteral("自沈")}});
}

// Compares the stored raw values, not formatted text. Status marks are compared for the intervals,
// while the depths and totals are compared by value.
void expectSameSpt(const TSPT& a, const TSPT& b)
{
    EXPECT_EQ(a.TopDepth.GetRawValue(), b.TopDepth.GetRawValue());
    EXPECT_EQ(a.Depth.GetRawValue(), b.Depth.GetRawValue());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a.Intervals[i].First.GetRawValue(), b.Intervals[i].First.GetRawValue());
        EXPECT_EQ(a.Intervals[i].First.Status, b.Intervals[i].First.Status);
        EXPECT_EQ(a.Intervals[i].Second.GetRawValue(), b.Intervals[i].Second.GetRawValue());
        EXPECT_EQ(a.Intervals[i].Second.Status, b.Intervals[i].Second.Status);
    }
    EXPECT_EQ(a.Total.First.GetRawValue(), b.Total.First.GetRawValue());
    EXPECT_EQ(a.Total.Second.GetRawValue(), b.Total.Second.GetRawValue());
    EXPECT_EQ(a.Remark, b.Remark);
}

} // namespace

TEST(SptSection, CentimetresBecomeMillimetresAndTheSameTestIn400ReadsAlike)
{
    TBoringLogRecords v300;
    ASSERT_TRUE(runSection(ReadSptSection, sptCentimetres("5.15", "10", "10", "10", "30"), 300, v300));
    ASSERT_EQ(v300.Spts.size(), 1u);
    const TSPT& spt = v300.Spts[0];
    // Depths are stored in units of 1/100000 m, so 5.15 m is 515000. A millimetre is 100 units,
    // and the end depth is the start plus the total penetration: 515000 + 300 * 100 = 545000.
    EXPECT_EQ(spt.TopDepth.GetRawValue(), 515000);
    EXPECT_EQ(spt.Depth.GetRawValue(), 545000);
    for (const auto& interval : spt.Intervals) {
        // Ten centimetres in the file become 100 mm in the record, so the record holds one unit
        // for both versions.
        EXPECT_EQ(interval.Second.GetRawValue(), 100);
        EXPECT_EQ(interval.Second.Status, 0);
        EXPECT_EQ(interval.First.Status, 0);
    }
    EXPECT_EQ(spt.Total.First.GetRawValue(), 12);
    EXPECT_EQ(spt.Total.Second.GetRawValue(), 300);
    EXPECT_EQ(spt.Total.Second.Status, 0);
    EXPECT_EQ(spt.Remark, QStringLiteral("自沈"));

    TBoringLogRecords v400;
    // These values are millimetres already and must go in unconverted: 300 stays 300, and the end
    // depth is again 545000.
    ASSERT_TRUE(runSection(ReadSptSection, sptMillimetres("5.15", "100", "100", "100", "300"), 400, v400));
    ASSERT_EQ(v400.Spts.size(), 1u);
    expectSameSpt(spt, v400.Spts[0]);

    // Each version reads only its own interval names.
    TBoringLogRecords crossed;
    // The start depth and the totals have the same names in both forms, so the group still has its
    // required children and is kept. The total is given as 300 because 400 takes it as
    // millimetres.
    runSection(ReadSptSection, sptCentimetres("5.15", "10", "10", "10", "300"), 400, crossed);
    ASSERT_EQ(crossed.Spts.size(), 1u);
    EXPECT_TRUE(crossed.Spts[0].Intervals[0].Second.IsNoValue());
    // Status 99 marks a child that was not delivered, and 0 one that was, even if its text is
    // empty.
    EXPECT_EQ(crossed.Spts[0].Intervals[0].Second.Status, 99);
}

TEST(SptSection, MissingAndEmptyValues)
{
    // The third interval has a penetration but no blows, and the total penetration is present but
    // empty. The group thus holds all three situations: absent, delivered with a value, and
    // delivered empty.
    const QString withoutThirdBlows =
        group(QStringLiteral("標準貫入試験"), {{QStringLiteral("_開始深度"), QStringLiteral("1.15")},
                                               {QStringLiteral("_20_30貫入量"), QStringLiteral("10")},
                                               {QStringLiteral("_合計打撃回数"), QStringLiteral("3")},
                                               {QStringLiteral("_合計貫入量"), QString()}});
    TBoringLogRecords records;
    // Reading succeeds because the interval children are optional, and because the check for the
    // required total asks whether the element is there, not whether it has text.
    ASSERT_TRUE(runSection(ReadSptSection, withoutThirdBlows, 300, records));
    ASSERT_EQ(records.Spts.size(), 1u);
    const TSPT& spt = records.Spts[0];
    // The two halves of an interval are independent: the missing blows leave the delivered 10 cm
    // intact as 100 mm.
    EXPECT_TRUE(spt.Intervals[2].First.IsNoValue());
    EXPECT_EQ(spt.Intervals[2].First.Status, 99);
    EXPECT_EQ(spt.Intervals[2].Second.GetRawValue(), 100);
    // An empty total: no value, delivered (mark 0), and the test ends where it starts.
    EXPECT_TRUE(spt.Total.Second.IsNoValue());
    EXPECT_EQ(spt.Total.Second.Status, 0);
    EXPECT_EQ(spt.Depth.GetRawValue(), spt.TopDepth.GetRawValue());
    EXPECT_TRUE(errorTexts().isEmpty());
}

TEST(SptSection, AGroupWithoutItsTotalIsDroppedAloneAndReportedOnce)
{
    // The total penetration element is absent here, not empty as in the test above, and that
    // difference is what drops the group.
    const QString noTotal =
        group(QStringLiteral("標準貫入試験"), {{QStringLiteral("_開始深度"), QStringLiteral("2.15")},
                                               {QStringLiteral("_合計打撃回数"), QStringLiteral("3")}});
    // Two identical incomplete groups stand between two complete ones, to show that reading goes
    // on after a loss and that the same message is not listed twice.
    const QString body = sptCentimetres("1.15", "10", "10", "10", "30") + noTotal + noTotal +
                         sptCentimetres("3.15", "10", "10", "10", "30");
    TBoringLogRecords records;
    // One lost group is enough for a false result, yet the complete groups are in the records.
    // False therefore does not mean that nothing was read.
    EXPECT_FALSE(runSection(ReadSptSection, body, 300, records));
    ASSERT_EQ(records.Spts.size(), 2u);
    // The second record comes from the fourth group, which starts at 3.15 m.
    EXPECT_EQ(records.Spts[1].TopDepth.GetRawValue(), 315000);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("標準貫入試験_合計貫入量は必須です")});
}

TEST(SptSection, ChildrenInAnyOrderRepeatedOrForeignCountAtTheirFirstOccurrence)
{
    // Each case: the children of one test, what it reads to (top raw, the
    // blows of 0-10, the penetration of 10-20 in mm, the totals, the remark)
    // or, for a test that is dropped, the one message.
    struct Case {
        const char* what;
        std::vector<Child> children;
        // Also the expected result of runSection, since each body holds a single test and losing
        // it makes the section answer false.
        bool kept;
        // This and the numbers below are compared for kept tests; rows for dropped tests just fill
        // them with 0.
        int32_t top;
        int32_t firstBlows;
        int32_t secondPenetration;
        int32_t totalBlows;
        int32_t totalPenetration;
        // Null in the rows of dropped tests. A kept test without a remark needs an empty string
        // here, because the loop converts this pointer and compares it.
        const char16_t* remark;
        const char16_t* message;
    };
    // In the row with an empty first start, 2.00 is ignored, so the top has no value, while 5 cm
    // gives 50 mm. Two of the foreign names differ from real ones by one trailing character, so
    // names must match as a whole. The dropped rows lack the total penetration too, yet report
    // just the first gap in the order start, total blows, total penetration. The last row takes 30
    // cm as 300 mm and ignores the later 40.
    const std::vector<Case> cases = {
        {"reversed",
         {{"_備考", "r"}, {"_合計貫入量", "30"}, {"_合計打撃回数", "12"}, {"_10_20貫入量", "10"},
          {"_0_10打撃回数", "3"}, {"_開始深度", "1.15"}},
         true, 115000, 3, 100, 12, 300, u"r", nullptr},
        {"repeated children: the first counts",
         {{"_開始深度", "1.15"}, {"_開始深度", "9.00"}, {"_0_10打撃回数", "3"}, {"_0_10打撃回数", "8"},
          {"_合計打撃回数", "12"}, {"_合計打撃回数", "99"}, {"_合計貫入量", "30"}, {"_備考", "a"}, {"_備考", "b"}},
         true, 115000, 3, NoValueInt, 12, 300, u"a", nullptr},
        {"an empty first occurrence still counts",
         {{"_開始深度", ""}, {"_開始深度", "2.00"}, {"_合計打撃回数", "1"}, {"_合計貫入量", "5"}},
         true, NoValueInt, NoValueInt, NoValueInt, 1, 50, u"", nullptr},
        {"foreign children between",
         {{"その他", "x"}, {"_開始深度", "1.15"}, {"標準貫入試験_開始深度X", "7"}, {"_10_20貫入量", "10"},
          {"_0_10打撃回数_", "5"}, {"_合計打撃回数", "12"}, {"_合計貫入量", "30"}},
         true, 115000, NoValueInt, 100, 12, 300, u"", nullptr},
        {"no start: dropped for it, before the totals",
         {{"_合計打撃回数", "12"}, {"_0_10打撃回数", "3"}},
         false, 0, 0, 0, 0, 0, nullptr, u"標準貫入試験_開始深度は必須です"},
        {"no total blows: dropped for them, before the penetration",
         {{"_開始深度", "1.15"}, {"_備考", "r"}},
         false, 0, 0, 0, 0, 0, nullptr, u"標準貫入試験_合計打撃回数は必須です"},
        {"total penetration only late",
         {{"_合計貫入量", "30"}, {"_合計打撃回数", "12"}, {"_開始深度", "1.15"}, {"_合計貫入量", "40"}},
         true, 115000, NoValueInt, NoValueInt, 12, 300, u"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString body;
        for (const Child& child : c.children) {
            // Short names that begin with an underscore get the group name in front. Others go in
            // unchanged, which is how a foreign element such as その他 comes to stand among the
            // children.
            const QString name =
                child.first.startsWith(u'_') ? QStringLiteral("標準貫入試験") + child.first : child.first;
            body += xmlElement(name, child.second);
        }
        TBoringLogRecords records;
        EXPECT_EQ(runSection(ReadSptSection, xmlElement(QStringLiteral("標準貫入試験"), body), 300, records), c.kept);
        if (!c.kept) {
            EXPECT_TRUE(records.Spts.empty());
            EXPECT_EQ(errorTexts(), QStringList{QString::fromUtf16(c.message)});
            // A dropped test leaves no record, so the access to the first element below must not
            // be reached.
            continue;
        }
        ASSERT_EQ(records.Spts.size(), 1u);
        const TSPT& spt = records.Spts[0];
        EXPECT_EQ(spt.TopDepth.GetRawValue(), c.top);
        EXPECT_EQ(spt.Intervals[0].First.GetRawValue(), c.firstBlows);
        EXPECT_EQ(spt.Intervals[1].Second.GetRawValue(), c.secondPenetration);
        EXPECT_EQ(spt.Total.First.GetRawValue(), c.totalBlows);
        EXPECT_EQ(spt.Total.Second.GetRawValue(), c.totalPenetration);
        EXPECT_EQ(spt.Remark, QString::fromUtf16(c.remark));
        // Ignored repetitions and foreign children are passed over silently; a kept test reports
        // nothing.
        EXPECT_TRUE(errorTexts().isEmpty());
    }
}

TEST(SptSection, HugeDeliveredNumbersGiveNoValueInsteadOfWrapping)
{
    struct Case {
        const char* name;
        QString total;
        // Kept apart from the depth flag because a total can fit into 32 bits while the end depth
        // computed from it does not.
        bool totalHasValue;
        bool depthHasValue;
    };
    // 300000000 cm times ten is 3000000000, above the 32-bit limit of 2147483647, so the total has
    // no value. 30000000 cm gives 300000000 mm, which fits, but times 100 for the depth it does
    // not. 1000 cm gives 10000 mm and an end depth of 500000 + 1000000 = 1500000.
    const Case cases[] = {
        // A total without value: the test ends where it starts.
        {"product beyond 32 bits", QStringLiteral("300000000"), false, true},
        {"end depth beyond the depth range", QStringLiteral("30000000"), true, false},
        {"negative product beyond 32 bits", QStringLiteral("-300000000"), false, true},
        {"largest ordinary total", QStringLiteral("1000"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBoringLogRecords records;
        // The first penetration is too large in each row, so an interval that overflows is checked
        // beside totals that do and do not fit.
        runSection(ReadSptSection, sptCentimetres("5.00", "300000000", "10", "10", c.total), 300, records);
        // An overflow is no reason to drop the test: the record stays and just the affected fields
        // lose their value.
        ASSERT_EQ(records.Spts.size(), 1u);
        const TSPT& spt = records.Spts[0];
        EXPECT_TRUE(spt.Intervals[0].Second.IsNoValue());
        EXPECT_EQ(spt.Total.Second.IsNoValue(), !c.totalHasValue);
        EXPECT_EQ(spt.Depth.IsNoValue(), !c.depthHasValue);
    }
    // -214748364 cm times ten is -2147483640, the no-value marker itself.
    TSInt marker(-214748364, 0);
    CentimetresToMillimetres(marker);
    EXPECT_TRUE(marker.IsNoValue());
    EXPECT_EQ(marker.Status, 0);
}

namespace {

// Builds one blow row. The attributes are pasted directly behind the element name, so a caller
// must pass them with a leading space. An empty text still writes its element, which makes the
// value delivered but blank, not missing.
QString blowRow(const QString& blows, const QString& penetration, const QString& cumulative,
                const QString& attributes = QString())
{
    const QString name = QStringLiteral("標準貫入試験詳細データ_打撃");
    // The two-argument form of arg fills both places in one pass, so a percent sign inside the
    // attributes would not be taken for another placeholder.
    return QStringLiteral("<%1%2>").arg(name, attributes) +
           xmlElement(QStringLiteral("標準貫入試験詳細データ_打撃回数"), blows) +
           xmlElement(QStringLiteral("標準貫入試験詳細データ_貫入量"), penetration) +
           xmlElement(QStringLiteral("標準貫入試験詳細データ_累積貫入量"), cumulative) +
           QStringLiteral("</%1>").arg(name);
}

// The rows are ready-made markup, joined by the caller, and become siblings of the start depth
// inside the group.
QString detail(const QString& top, const QString& rows)
{
    return xmlElement(QStringLiteral("標準貫入試験詳細データ"),
                      xmlElement(QStringLiteral("標準貫入試験詳細データ_開始深度"), top) + rows);
}

} // namespace

TEST(SptDetailSection, CumulativePenetrationAndEndDepth)
{
    // The first and third rows deliver a cumulative value of 0 that contradicts their penetration,
    // and the middle row has a cumulative value but an empty penetration.
    const QString body =
        detail(QStringLiteral("3.00"), blowRow("1", "20", "0") + blowRow("1", "", "99") + blowRow("2", "30", "0"));
    TBoringLogRecords records;
    ASSERT_TRUE(runSection(ReadSptDetailSection, body, 400, records));
    ASSERT_EQ(records.SptDetails.size(), 1u);
    const TSPTDetail& spt = records.SptDetails[0];
    ASSERT_EQ(spt.DetailData.size(), 3u);
    // A row with a penetration gets the running sum in place of the delivered figure: 20, and
    // later 20 + 30 = 50. The middle row has nothing to add, so it keeps its delivered 99 and
    // leaves the sum at 20.
    EXPECT_EQ(spt.DetailData[0].CumulativePenetration.GetRawValue(), 20);
    EXPECT_EQ(spt.DetailData[1].CumulativePenetration.GetRawValue(), 99);
    EXPECT_EQ(spt.DetailData[2].CumulativePenetration.GetRawValue(), 50);
    // The end depth follows the running sum of 50 mm and not the delivered 99, which gives 305000.
    EXPECT_EQ(spt.Depth.GetRawValue(), 300000 + 50 * 100);
    EXPECT_TRUE(errorTexts().isEmpty());
}

TEST(SptDetailSection, ARowWithoutARequiredChildIsDroppedAndTheGroupStays)
{
    // The row has its blows but lacks the penetration element, which is required.
    const QString broken = xmlElement(QStringLiteral("標準貫入試験詳細データ_打撃"),
                                      xmlElement(QStringLiteral("標準貫入試験詳細データ_打撃回数"), "1"));
    const QString body =
        detail(QStringLiteral("3.00"), blowRow("1", "20", "20") + broken + broken + blowRow("1", "10", "30")) +
        detail(QStringLiteral("4.00"), blowRow("1", "5", "5"));
    TBoringLogRecords records;
    // A lost row makes the whole section answer false, although both groups are kept.
    EXPECT_FALSE(runSection(ReadSptDetailSection, body, 400, records));
    ASSERT_EQ(records.SptDetails.size(), 2u);
    EXPECT_EQ(records.SptDetails[0].DetailData.size(), 2u);
    // Dropped rows add nothing to the depth: 20 + 10 = 30 mm below 3.00 m is 303000.
    EXPECT_EQ(records.SptDetails[0].Depth.GetRawValue(), 303000);
    EXPECT_EQ(records.SptDetails[1].DetailData.size(), 1u);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("標準貫入試験詳細データ_貫入量は必須です")});
}

TEST(SptDetailSection, UndefinedBefore210IsReportedOnceAfterTheLastGroup)
{
    const QString one = detail(QStringLiteral("1.00"), blowRow("1", "10", "10"));
    for (int version : {110, 200, 201}) {
        SCOPED_TRACE(version);
        TBoringLogRecords records;
        // The older versions still deliver their records and a true result; the message is a
        // notice, not a refusal.
        EXPECT_TRUE(runSection(ReadSptDetailSection, one + one, version, records));
        EXPECT_EQ(records.SptDetails.size(), 2u);
        EXPECT_EQ(errorTexts(),
                  QStringList{QStringLiteral("このバージョンにおいて標準貫入試験詳細データは定義されていません")});
    }
    TBoringLogRecords v210;
    // 210 is the lower bound of the versions that define the group, so it must already be silent.
    runSection(ReadSptDetailSection, one, 210, v210);
    EXPECT_TRUE(errorTexts().isEmpty());
    TBoringLogRecords none;
    // Without a detail group 201 is silent as well: the message depends on a group being found,
    // not on the version alone.
    runSection(ReadSptDetailSection, QString(), 201, none);
    EXPECT_TRUE(errorTexts().isEmpty());
}

TEST(SptDetailSection, RejectCountsOnlyInTheExpandedFormAndOnlyAsLowerCaseYes)
{
    // The second row differs from the first in the case of one letter, and the third has no
    // attribute at all.
    const QString body =
        detail(QStringLiteral("1.00"), blowRow("1", "10", "10", QStringLiteral(" reject=\"yes\"")) +
                                           blowRow("1", "10", "20", QStringLiteral(" reject=\"Yes\"")) +
                                           blowRow("1", "10", "30"));
    TBoringLogRecords expanded;
    runSection(ReadSptDetailSection, body, 400, expanded, true);
    ASSERT_EQ(expanded.SptDetails.size(), 1u);
    ASSERT_EQ(expanded.SptDetails[0].DetailData.size(), 3u);
    EXPECT_TRUE(expanded.SptDetails[0].DetailData[0].Rejected);
    EXPECT_FALSE(expanded.SptDetails[0].DetailData[1].Rejected);
    EXPECT_FALSE(expanded.SptDetails[0].DetailData[2].Rejected);

    TBoringLogRecords plain;
    // The same text read in the plain form: the row is still taken, but its attribute has no
    // effect.
    runSection(ReadSptDetailSection, body, 400, plain, false);
    ASSERT_EQ(plain.SptDetails.size(), 1u);
    EXPECT_FALSE(plain.SptDetails[0].DetailData[0].Rejected);
}
