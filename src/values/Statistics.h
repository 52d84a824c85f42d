#pragma once
// Descriptive statistics of one series of reals. Entries holding the no-value
// real (and NaN entries, which have no order) are left out of every figure; a
// figure that cannot be computed stays the no-value real.

#include "values/Numeric.h"

#include <vector>

namespace quarn {

struct TStatistics {
    std::vector<double> Values; // the series; Compute leaves it unchanged
    double Sum = 0.0;
    double Count = 0.0; // number of values, held as a real
    double Minimum = NoValueDouble;
    double Maximum = NoValueDouble;
    double Average = NoValueDouble;
    double StdDev = NoValueDouble;                 // sample standard deviation
    double CoefficientOfVariation = NoValueDouble; // StdDev / Average, a ratio

    // Fills the figures in the order count, minimum, maximum, sum, average,
    // standard deviation, coefficient of variation, and stops with false at
    // the first that cannot be computed (one value: no standard deviation; an
    // average below DoubleEpsilon: no coefficient of variation). A series
    // without values gives true with Count and Sum 0.
    bool Compute();
    bool Calculate() { return Compute(); }
};

// The source entries that hold a value, sorted ascending; always true.
bool CollectSortedValues(std::vector<double>& destination, const std::vector<double>& source);
// Sum in order; the no-value real for an empty vector.
double SumOfValues(const std::vector<double>& values);
// sum / count for count > 0, else the no-value real.
double AverageOfSum(double sum, int count);
// Sample standard deviation; the no-value real for fewer than two entries.
double SampleStdDev(const std::vector<double>& values, double average);
// stdDev / average; the no-value real when either is the no-value real or the
// average is below DoubleEpsilon.
double CoefficientOfVariationOf(double average, double stdDev);

} // namespace quarn
