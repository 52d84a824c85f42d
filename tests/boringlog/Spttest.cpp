/*
 * Checks the penetration test records: their fresh and cleared state, the lower end worked out
 * from the start depth, the running sum over single blows, and copies that share no data with
 * their source. Numbers go in and come out as raw fixed-point integers, so the expected values are
 * exact. A depth has 100000 raw units to the metre and a penetration is in millimetres, which
 * makes 1 mm worth 100 depth units. Where a start or total is missing, or a result does not fit
 * the raw range, the records must hold the no-value mark instead of a wrapped number.
 */
#include "boringlog/Boringtestrecords.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quarn;

namespace {

// Takes the raw integer as it is, so NoValueInt can be passed to get a depth without a value.
TDepth depthRaw(int32_t raw)
{
    TDepth d;
    d.SetRawValue(raw);
    return d;
}

// 5 decimals: metres x 100000.
constexpr int32_t m(double metres)
{
    // The cast cuts towards zero, so half a unit is added away from zero first; otherwise a
    // product just under 1030000 would end as 1029999. The result must fit 32 bits, which 20000 m,
    // or 2000000000, still does.
    return static_cast<int32_t>(metres * 100000 + (metres < 0 ? -0.5 : 0.5));
}

TSPTDetailData blow(int32_t penetration, int32_t cumulative = NoValueInt)
{
    TSPTDetailData data;
    data.BlowCount.SetRawValue(1);
    data.Penetration.SetRawValue(penetration);
    data.CumulativePenetration.SetRawValue(cumulative);
    return data;
}

// Intervals start without a value, but the two pairs Total and AuxPair start at 0; the status is
// 99 in all of them. The depths are left out because Clear keeps them.
void expectFreshState(const TSPT& spt)
{
    EXPECT_FALSE(spt.Flag);
    EXPECT_TRUE(spt.Remark.isEmpty());
    for (const TSIntPair& interval : spt.Intervals) {
        EXPECT_TRUE(interval.First.IsNoValue());
        EXPECT_TRUE(interval.Second.IsNoValue());
        EXPECT_EQ(interval.First.Status, 99);
        EXPECT_EQ(interval.Second.Status, 99);
    }
    for (const TSIntPair* pair : {&spt.Total, &spt.AuxPair}) {
        EXPECT_EQ(pair->First.GetRawValue(), 0);
        EXPECT_EQ(pair->Second.GetRawValue(), 0);
        EXPECT_EQ(pair->First.Status, 99);
        EXPECT_EQ(pair->Second.Status, 99);
    }
}

} // namespace

TEST(Spt, NewRecordAndClearKeepTheDepths)
{
    TSPT spt;
    EXPECT_TRUE(spt.Depth.IsNoValue());
    EXPECT_TRUE(spt.TopDepth.IsNoValue());
    expectFreshState(spt);

    spt.TopDepth = depthRaw(m(10.0));
    spt.Depth = depthRaw(m(10.3));
    spt.Flag = true;
    spt.Remark = QStringLiteral("貫入不能");
    spt.GetInterval(0) = TSIntPair(10, 100);
    // Status is moved away from 99 so that the check after Clear shows the status being reset as
    // well as the values.
    spt.GetInterval(0).First.Status = 0;
    spt.GetInterval(2).Set(30, 100);
    spt.Total = TSIntPair(50, 300);
    spt.AuxPair = TSIntPair(1, 2);
    spt.Clear();
    expectFreshState(spt);
    EXPECT_EQ(spt.TopDepth.GetRawValue(), m(10.0));
    EXPECT_EQ(spt.Depth.GetRawValue(), m(10.3));
}

TEST(Spt, LowerEndIsTopPlusTotalPenetration)
{
    struct Case {
        const char* what;
        int32_t top;
        int32_t totalPenetration;
        int32_t depth; // expected raw, NoValueInt for none
    };
    // 10.00 m and 300 mm give 1000000 + 300 x 100 = 1030000. The last two rows sit on either side
    // of the limit: the maximum less 100 plus 1 mm lands exactly on it, while one unit more has no
    // value.
    const Case cases[] = {
        {"10.00 m and 300 mm", m(10.0), 300, m(10.3)},
        {"no penetration", m(2.5), 0, m(2.5)},
        {"no start depth", NoValueInt, 300, NoValueInt},
        {"total without value", m(1.0), NoValueInt, NoValueInt},
        {"huge total", m(1.0), std::numeric_limits<int32_t>::max(), NoValueInt},
        {"huge negative total", m(1.0), std::numeric_limits<int32_t>::min(), NoValueInt},
        {"end at the raw limit", std::numeric_limits<int32_t>::max() - 100, 1, std::numeric_limits<int32_t>::max()},
        {"end past the raw limit", std::numeric_limits<int32_t>::max() - 99, 1, NoValueInt},
    };
    for (const Case& c : cases) {
        TSPT spt;
        spt.TopDepth = depthRaw(c.top);
        spt.Total.Second.SetRawValue(c.totalPenetration);
        // A stale depth is put in first, so a refusal that merely left the field alone would fail.
        spt.Depth = depthRaw(m(99.0));
        spt.RecalculateDepth();
        EXPECT_EQ(spt.Depth.GetRawValue(), c.depth) << c.what;
    }
}

TEST(SptDetail, RunningSumReplacesCumulativeValuesAndSetsTheLowerEnd)
{
    TSPTDetail detail;
    detail.TopDepth = depthRaw(m(5.0));
    detail.AddDetailData(blow(50, 7));
    detail.AddDetailData(blow(NoValueInt, 33));
    detail.AddDetailData(blow(70, 1));
    // The cumulative values handed in, 7 and 1, are overwritten by the sums 50 and 120. The blow
    // without a penetration adds nothing and keeps its own 33. The total of 120 mm then puts the
    // lower end at 5.12 m.
    detail.RecalculatePenetration();
    ASSERT_EQ(detail.GetDetailDataCount(), 3);
    EXPECT_EQ(detail.GetDetailData(0).CumulativePenetration.GetRawValue(), 50);
    EXPECT_EQ(detail.GetDetailData(1).CumulativePenetration.GetRawValue(), 33);
    EXPECT_EQ(detail.GetDetailData(2).CumulativePenetration.GetRawValue(), 120);
    EXPECT_EQ(detail.Depth.GetRawValue(), m(5.12));

    TSPTDetail noBlows;
    noBlows.TopDepth = depthRaw(m(5.0));
    // Without blows the sum is 0, so the lower end equals the start depth.
    noBlows.RecalculatePenetration();
    EXPECT_EQ(noBlows.Depth.GetRawValue(), m(5.0));
}

TEST(SptDetail, BadStartOrHugeSumsGiveNoLowerEnd)
{
    TSPTDetail noStart;
    noStart.AddDetailData(blow(50));
    noStart.Depth = depthRaw(m(1.0));
    noStart.RecalculatePenetration();
    EXPECT_TRUE(noStart.Depth.IsNoValue());
    // The sums do not depend on the start depth, so they are written even when no lower end can be
    // given.
    EXPECT_EQ(noStart.GetDetailData(0).CumulativePenetration.GetRawValue(), 50);

    // Two maximal penetrations: the running sum leaves 32 bits.
    TSPTDetail huge;
    huge.TopDepth = depthRaw(0);
    huge.AddDetailData(blow(std::numeric_limits<int32_t>::max()));
    huge.AddDetailData(blow(std::numeric_limits<int32_t>::max()));
    huge.AddDetailData(blow(std::numeric_limits<int32_t>::min()));
    huge.RecalculatePenetration();
    EXPECT_TRUE(huge.Depth.IsNoValue());
    EXPECT_EQ(huge.GetDetailData(0).CumulativePenetration.GetRawValue(), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(huge.GetDetailData(1).CumulativePenetration.IsNoValue());
    // The sum has to be carried in more than 32 bits: it passes through twice the maximum, which
    // cannot be stored for the second blow, and the minimum then brings it back to the maximum
    // less 1. Stopping at the second blow would lose this value.
    EXPECT_EQ(huge.GetDetailData(2).CumulativePenetration.GetRawValue(), std::numeric_limits<int32_t>::max() - 1);

    // A sum within 32 bits whose depth is beyond the raw range.
    TSPTDetail deep;
    deep.TopDepth = depthRaw(m(20000.0));
    // 2000000000 + 2000000 x 100 = 2200000000, above the 32-bit limit of 2147483647, although both
    // operands fit.
    deep.AddDetailData(blow(2000000));
    deep.RecalculatePenetration();
    EXPECT_TRUE(deep.Depth.IsNoValue());
}

TEST(SptDetail, CopyOwnsItsBlows)
{
    TSPTDetail source;
    source.TopDepth = depthRaw(m(3.0));
    source.AddDetailData(blow(10));
    source.Tag = 4;
    TSPTDetail copy(source);
    // Changes go through the copy in three ways, to a number, a text and the list length; a shared
    // blow list would show them in the source.
    copy.GetDetailData(0).Penetration.SetRawValue(99);
    copy.GetDetailData(0).Remark = QStringLiteral("x");
    copy.AddDetailData(blow(5));
    EXPECT_EQ(source.GetDetailDataCount(), 1);
    EXPECT_EQ(source.GetDetailData(0).Penetration.GetRawValue(), 10);
    EXPECT_TRUE(source.GetDetailData(0).Remark.isEmpty());
    EXPECT_EQ(copy.Tag, 4);
    EXPECT_EQ(copy.TopDepth.GetRawValue(), m(3.0));
}

TEST(LugeonDetail, KeepsItsDecimalsThroughCopyAndAssignment)
{
    TLugeonDetailData step;
    step.Pressure.SetRawValue(1234);
    step.Injection.SetRawValue(567);
    TLugeonDetailData copy(step);
    TLugeonDetailData assigned;
    // Assigned to an object that already exists, so this runs the assignment operator and not the
    // copy constructor.
    assigned = step;
    for (const TLugeonDetailData* d : {&copy, &assigned}) {
        // The raw number means nothing without its decimals: 1234 with 3 decimals is 1.234. A copy
        // that kept the number but lost the decimals would silently change the reading.
        EXPECT_EQ(d->Pressure.GetDecimals(), 3);
        EXPECT_EQ(d->Injection.GetDecimals(), 2);
        EXPECT_EQ(d->Pressure.GetRawValue(), 1234);
        EXPECT_EQ(d->Injection.GetRawValue(), 567);
    }
}

TEST(Sampling, KeepsTestNamesInOrderThroughCopies)
{
    TSampling sample;
    sample.TestNames << QStringLiteral("含水比") << QStringLiteral("粒度") << QStringLiteral("液性限界");
    TSampling copy(sample);
    copy.TestNames.append(QStringLiteral("湿潤密度"));
    EXPECT_EQ(sample.TestNames,
              (QStringList{QStringLiteral("含水比"), QStringLiteral("粒度"), QStringLiteral("液性限界")}));
    EXPECT_EQ(copy.TestNames.size(), 4);
}
