/*
 * Derives the figures of one series step by step: Compute copies the usable values into a sorted
 * vector and feeds each result to the next helper. A helper answers with the no-value real when
 * its input allows no figure, and Compute takes that as the sign to stop, keeping what it has
 * stored so far.
 */
#include "values/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn {

bool CollectSortedValues(std::vector<double>& destination, const std::vector<double>& source)
{
    destination.clear();
    destination.reserve(source.size());
    // A NaN has no place in an ascending order (sorting with one is undefined),
    // so it counts as a missing value like the no-value real.
    for (double x : source)
        if (!IsNoValueDouble(x) && !std::isnan(x))
            destination.push_back(x);
    std::sort(destination.begin(), destination.end());
    return true;
}

double SumOfValues(const std::vector<double>& values)
{
    if (values.empty())
        return NoValueDouble;
    double sum = 0.0;
    for (double x : values)
        sum += x;
    return sum;
}

double AverageOfSum(double sum, int count)
{
    if (count <= 0 || IsNoValueDouble(sum))
        return NoValueDouble;
    return sum / count;
}

double SampleStdDev(const std::vector<double>& values, double average)
{
    // The size test also protects the divisor below, which would be 0 for one value and would wrap
    // for an empty vector, since size() is unsigned.
    if (values.size() <= 1 || IsNoValueDouble(average))
        return NoValueDouble;
    double squares = 0.0;
    for (double x : values)
        squares += (x - average) * (x - average);
    // For 2, 4, 6 with average 4 the squares add up to 8, and 8 / 2 gives a deviation of 2.
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

double CoefficientOfVariationOf(double average, double stdDev)
{
    if (IsNoValueDouble(average) || IsNoValueDouble(stdDev) || average < DoubleEpsilon())
        return NoValueDouble;
    return stdDev / average;
}

bool TStatistics::Compute()
{
    std::vector<double> sorted;
    CollectSortedValues(sorted, Values);
    if (sorted.empty())
        return true;
    Minimum = sorted.front();
    Maximum = sorted.back();
    Count = static_cast<double>(sorted.size());
    Sum = SumOfValues(sorted);
    if (IsNoValueDouble(Sum))
        return false;
    // Capped before the cast, because converting a real beyond the int range is undefined.
    const double count = std::min(Count, static_cast<double>(std::numeric_limits<int>::max()));
    Average = AverageOfSum(Sum, static_cast<int>(count));
    if (IsNoValueDouble(Average))
        return false;
    StdDev = SampleStdDev(sorted, Average);
    if (IsNoValueDouble(StdDev))
        return false;
    CoefficientOfVariation = CoefficientOfVariationOf(Average, StdDev);
    return !IsNoValueDouble(CoefficientOfVariation);
}

} // namespace quarn
