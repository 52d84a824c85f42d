#pragma once
// Runs a piece of hostile-input work in a forked child and measures it: the
// child's peak resident memory above what it started with (getrusage), under
// an address-space limit of 2 GiB (not in the sanitizer build, whose shadow
// memory alone is larger) and an alarm, so that a regression fails the test
// instead of taking the machine's memory or hanging the run.

#include <QtGlobal>

#include <functional>

namespace pelorum::test {

struct BoundedRun {
    bool finished = false;  // the child ended by itself (no signal, no alarm)
    int exitCode = -1;      // what body returned
    qint64 peakGrowth = -1; // bytes of resident memory above the start
};

// body returns 0 for success or a code naming the check that failed.
BoundedRun runBounded(const std::function<int()>& body, int alarmSeconds = 120);

// The ceiling every hostile input must stay under.
inline constexpr qint64 HostilePeakBytes = qint64(1) << 30;

} // namespace pelorum::test
