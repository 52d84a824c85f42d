#pragma once
// Instruction counts of measured operations, for the growth targets where the
// machine's caches and its load make the wall-clock ratio swing (the same
// binary gave ratios from 8 to 27). scripts/bench runs such a benchmark a
// second time under callgrind with collection off and
// PELORUM_BENCH_INSTRUCTIONS=1; each counted operation is then collected alone
// and dumped under its label, and scripts/bench prints the ratio of two labels'
// counts (the smallest of each label's runs) as a target line.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PELORUM_HAVE_CALLGRIND 1
#endif

namespace bench {

inline bool CountingInstructions()
{
#ifdef PELORUM_HAVE_CALLGRIND
    static const bool counting = RUNNING_ON_VALGRIND && std::getenv("PELORUM_BENCH_INSTRUCTIONS");
    return counting;
#else
    return false;
#endif
}

// Runs the operation; under the counting run its instructions alone are
// dumped under the label.
template <typename Operation>
void Counted(const char* label, Operation&& operation)
{
#ifdef PELORUM_HAVE_CALLGRIND
    if (CountingInstructions()) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        std::forward<Operation>(operation)();
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(label);
        return;
    }
#endif
    std::forward<Operation>(operation)();
}

// Declares a target on the counts: the large label's over the small label's,
// at most the bound. Printed for scripts/bench in the counting run only.
inline void InstructionTarget(const char* name, const char* small, const char* large, double bound)
{
    if (CountingInstructions())
        std::printf("instruction-target\t%s\t%s\t%s\t%.2f\n", name, small, large, bound);
}

// The same ratio printed as a figure beside a target on time, without a
// bound of its own.
inline void InstructionFigure(const char* name, const char* small, const char* large)
{
    if (CountingInstructions())
        std::printf("instruction-figure\t%s\t%s\t%s\n", name, small, large);
}

} // namespace bench
