#pragma once
// Runs a piece of work in a forked child under ptrace and acts on the system
// calls that rename, link, delete or flush a file: counts them, makes one of
// them fail, or kills the child right before or right after one. The save
// crash tests use it to stop a save at each of its steps.

#include <functional>

namespace pelorum::test {

enum class TraceMode { count, fail, kill };

struct TraceResult {
    int stops = -1;        // entry and exit stops of the calls picked; -1: no tracing here
    bool finished = false; // the child ended by itself
    bool saved = false;    // and work returned true
};

// Runs work in a traced child. With mode fail the call at entry stop `at`
// does not run and returns EIO; with mode kill the child is killed at stop
// `at` (entry and exit stops counted); with mode count it runs to its end.
// Tracing needs x86-64 Linux and the right to trace; without them stops
// stays -1.
TraceResult traceNameAndFlushCalls(const std::function<bool()>& work, TraceMode mode, int at);

} // namespace pelorum::test
