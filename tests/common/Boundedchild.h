#pragma once
// Runs a piece of hostile-input work in a forked child and measures it: the
// child's peak resident memory above what it started with (getrusage) and
// the bytes and read calls it made (the kernel's own count, /proc/self/io),
// under an address-space limit of 2 GiB (not in the sanitizer build, whose
// shadow memory alone is larger), so that a regression fails the test instead
// of taking the machine's memory.
//
// What a test checks is the work done (bytes read, memory, its own counts),
// never seconds: a loaded machine makes work slow, not larger. The one timer
// is a guard against a hang, minutes above any normal run, that ends a child
// that never finishes.

#include <QtGlobal>

#include <functional>

namespace pelorum::test {

struct BoundedRun {
    bool finished = false;  // the child ended by itself (no signal, no hang guard)
    bool hung = false;      // the hang guard ended the child
    int exitCode = -1;      // what body returned
    qint64 peakGrowth = -1; // bytes of resident memory above the start
    qint64 bytesRead = -1;  // bytes the child's read calls returned
    qint64 readCalls = -1;  // read calls the child made
};

// Far above the longest normal run of any body under the sanitizers on a
// loaded machine: only a child that never ends meets it.
inline constexpr int HangGuardSeconds = 300;

// body returns 0 for success or a code naming the check that failed.
BoundedRun runBounded(const std::function<int()>& body, int hangGuardSeconds = HangGuardSeconds);

// The ceiling every hostile input must stay under.
inline constexpr qint64 HostilePeakBytes = qint64(1) << 30;

} // namespace pelorum::test
