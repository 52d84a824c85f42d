/*
 * Feeds lists of numbers to TStatistics and checks which figures come out, then does the same for
 * the free helper functions. Compute returns false when a figure can't be given, and the figures
 * before it stay filled. A list with no usable entry is the exception: it returns true with count
 * and sum 0 and the other figures without value.
 */
#include "values/Statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quarn;

namespace {

TStatistics computed(std::vector<double> values, bool& result)
{
    TStatistics s;
    s.Values = std::move(values);
    result = s.Compute();
    return s;
}

} // namespace

TEST(Statistics, SkipsEntriesWithoutValue)
{
    bool ok = false;
    const TStatistics s = computed({3, NoValueDouble, 1, 2}, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.Count, 3);
    EXPECT_EQ(s.Sum, 6);
    EXPECT_EQ(s.Minimum, 1);
    EXPECT_EQ(s.Maximum, 3);
    EXPECT_EQ(s.Average, 2);
    // This is the sample deviation, divided by n - 1: (1 + 0 + 1) / 2 = 1. Dividing by n would
    // give about 0.816.
    EXPECT_EQ(s.StdDev, 1);
    EXPECT_EQ(s.CoefficientOfVariation, 0.5);
    EXPECT_EQ(s.Values, (std::vector<double>{3, NoValueDouble, 1, 2}));
}

TEST(Statistics, StopsAtTheFirstFigureWithoutValue)
{
    struct Case {
        std::vector<double> values;
        bool ok;
        double count, sum, minimum, maximum, average, stdDev, cv;
    };
    const double no = NoValueDouble;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // {5} has no deviation because n - 1 is 0. {-1, 1} and {-3, -1} have one but no coefficient,
    // as their averages are 0 and -2.
    const Case cases[] = {
        {{}, true, 0, 0, no, no, no, no, no},
        {{no, no}, true, 0, 0, no, no, no, no, no},
        {{5}, false, 1, 5, 5, 5, 5, no, no},
        {{-1, 1}, false, 2, 0, -1, 1, 0, std::sqrt(2.0), no},
        {{-3, -1}, false, 2, -4, -3, -1, -2, std::sqrt(2.0), no},
        {{4, 4}, true, 2, 8, 4, 4, 4, 0, 0},
        {{2, nan, 4}, true, 2, 6, 2, 4, 3, std::sqrt(2.0), std::sqrt(2.0) / 3}, // a NaN has no order: left out
    };
    for (const Case& c : cases) {
        bool ok = false;
        const TStatistics s = computed(c.values, ok);
        EXPECT_EQ(ok, c.ok) << c.values.size();
        EXPECT_EQ(s.Count, c.count);
        EXPECT_EQ(s.Sum, c.sum);
        EXPECT_EQ(s.Minimum, c.minimum);
        EXPECT_EQ(s.Maximum, c.maximum);
        EXPECT_EQ(s.Average, c.average);
        EXPECT_DOUBLE_EQ(s.StdDev, c.stdDev);
        EXPECT_DOUBLE_EQ(s.CoefficientOfVariation, c.cv);
    }
    TStatistics alias;
    alias.Values = {1, 2};
    EXPECT_TRUE(alias.Calculate());
}

TEST(Statistics, Helpers)
{
    // The 9 shows that old content is replaced, not added to.
    std::vector<double> sorted{9};
    EXPECT_TRUE(CollectSortedValues(sorted, {3, NoValueDouble, -1}));
    EXPECT_EQ(sorted, (std::vector<double>{-1, 3}));
    EXPECT_EQ(SumOfValues({}), NoValueDouble);
    EXPECT_EQ(AverageOfSum(6, 0), NoValueDouble);
    EXPECT_EQ(AverageOfSum(6, 4), 1.5);
    EXPECT_EQ(SampleStdDev({1}, 1), NoValueDouble);
    // An average this close to zero counts as zero, so no quotient is formed.
    EXPECT_EQ(CoefficientOfVariationOf(DoubleEpsilon() / 2, 1), NoValueDouble);
    EXPECT_EQ(CoefficientOfVariationOf(2, NoValueDouble), NoValueDouble);
    EXPECT_EQ(CoefficientOfVariationOf(2, 1), 0.5);
}
