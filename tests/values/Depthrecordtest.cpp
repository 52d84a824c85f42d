/*
 * Checks the small records that pair a depth, or a range with a top and a lower end, with an
 * integer or text payload. LessByDepth orders them by Depth alone, with records lacking a depth
 * first, and is meant for use with the standard sorting functions. The tests cover the starting
 * state, copying, the order of a sorted list and the comparison of ranges and of depths held with
 * different decimals.
 */
#include "values/Depthrecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace quarn;

namespace {

TDepth meters(double m)
{
    return TDepth(m);
}

} // namespace

TEST(DepthRecords, StartEmpty)
{
    const TDepthIntObject integer;
    EXPECT_TRUE(integer.Depth.IsNoValue());
    // The payload starts as a plain 0, so an unset record is recognised by its depth and not by
    // its value.
    EXPECT_EQ(integer.Value, 0);
    EXPECT_EQ(integer.Depth.GetText(), QString());
    const TRangeDepthTextObject range;
    EXPECT_TRUE(range.Depth.IsNoValue());
    EXPECT_TRUE(range.TopDepth.IsNoValue());
    EXPECT_EQ(range.Depth.GetKind(), 0x11202u);
    EXPECT_TRUE(range.Text.isEmpty());
    EXPECT_EQ(TRangeDepthIntObject().Value, 0);
    EXPECT_TRUE(TDepthTextObject().Text.isEmpty());
}

TEST(DepthRecords, CopyKeepsDepthsAndPayload)
{
    TRangeDepthTextObject range;
    range.TopDepth = meters(1.25);
    range.Depth = meters(3.0);
    range.Text = QStringLiteral("砂質シルト");
    const TRangeDepthTextObject copy(range);
    TRangeDepthTextObject assigned;
    assigned = range;
    // The cast adds const, because both pointers in the list need the same type.
    for (const TRangeDepthTextObject* r : {&copy, static_cast<const TRangeDepthTextObject*>(&assigned)}) {
        // Five decimals are kept, so 1.25 is held as 125000 and 3.0 as 300000.
        EXPECT_EQ(r->TopDepth.GetRawValue(), 125000);
        EXPECT_EQ(r->Depth.GetRawValue(), 300000);
        EXPECT_EQ(r->Depth.GetDecimals(), 5);
        EXPECT_EQ(r->Text, range.Text);
    }
}

TEST(DepthRecords, SortByDepthEmptyFirst)
{
    std::vector<TDepthIntObject> records(5);
    const double depths[] = {3.0, -1.0, 1.5, 1.5, -1.0}; // -1: no depth
    for (int i = 0; i < 5; ++i) {
        if (depths[i] >= 0)
            records[static_cast<size_t>(i)].Depth = meters(depths[i]);
        // Value keeps the original position, which makes the order after sorting readable.
        records[static_cast<size_t>(i)].Value = i;
    }
    // A stable sort is needed for a predictable result: the records without depth keep the order
    // 1, 4 and the two at 1.5 the order 2, 3, with 3.0 (record 0) last.
    std::stable_sort(records.begin(), records.end(), LessByDepth);
    std::vector<int> order;
    for (const TDepthIntObject& r : records)
        order.push_back(r.Value);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 3, 0}));
    // Equal records must compare false both ways, or the order would not be a valid one for the
    // standard sort.
    EXPECT_FALSE(LessByDepth(records[0], records[1])); // both without depth
    EXPECT_FALSE(LessByDepth(records[1], records[0]));
    EXPECT_FALSE(LessByDepth(records[2], records[3])); // same depth
    EXPECT_TRUE(LessByDepth(records[1], records[2]));
}

TEST(DepthRecords, RangesOrderByTheirLowerEnd)
{
    TRangeDepthIntObject deep; // 1.0 to 9.0
    deep.TopDepth = meters(1.0);
    deep.Depth = meters(9.0);
    TRangeDepthIntObject shallow; // 4.0 to 5.0
    shallow.TopDepth = meters(4.0);
    shallow.Depth = meters(5.0);
    // The range 4.0 to 5.0 sorts before 1.0 to 9.0 because the lower ends decide; by their tops
    // the order would be reversed.
    EXPECT_TRUE(LessByDepth(shallow, deep));
    EXPECT_FALSE(LessByDepth(deep, shallow));

    // 1.0 to 2.0 and 1.50 to 2.00 held with other decimals: equal lower ends.
    TRangeDepthIntObject a;
    a.TopDepth = meters(1.0);
    a.Depth = meters(2.0);
    TRangeDepthIntObject b;
    b.TopDepth = meters(1.5);
    b.Depth = meters(2.0);
    EXPECT_FALSE(LessByDepth(a, b));
    EXPECT_FALSE(LessByDepth(b, a));
    // The depth compares by value whatever the source decimals were.
    TBasicDepthDataObject c;
    // The arguments are decimals and raw value, so these are 1.5 and 1.55.
    c.Depth = TFixFloat(1, 15);
    TBasicDepthDataObject d;
    d.Depth = TFixFloat(2, 155);
    EXPECT_TRUE(LessByDepth(c, d));
    TBasicDepthDataObject negative;
    // A negative depth is a real value and sorts by its sign; the -1 in the sorting test is just
    // that test's own sign for no depth.
    negative.Depth = meters(-0.5);
    TBasicDepthDataObject positive;
    positive.Depth = meters(0.2);
    EXPECT_TRUE(LessByDepth(negative, positive));
}
