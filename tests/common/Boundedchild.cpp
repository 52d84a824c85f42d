/*
 * Forks a child, runs the body there and sends four numbers back through a pipe: the body's code,
 * the memory growth, the bytes read and the read calls. The parent waits for the report first and
 * for the child's end second, and fills in the result only when both are in order.
 */
#include "common/Boundedchild.h"

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelorum::test {

namespace {

bool sanitizerBuild()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

qint64 peakResident()
{
    // ru_maxrss is a high-water mark in kilobytes on Linux, so memory freed before the second
    // sample still counts as growth.
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// The kernel's count of what this process read: rchar (bytes) and syscr
// (read calls), whatever the files and the cache.
bool readCounts(qint64& bytes, qint64& calls)
{
    FILE* io = std::fopen("/proc/self/io", "r");
    if (!io)
        return false;
    char line[128];
    bool gotBytes = false;
    bool gotCalls = false;
    while (std::fgets(line, sizeof line, io)) {
        long long value = 0;
        // The literal prefix selects the line: "rchar: 4096" converts one value, while a "wchar:"
        // line converts none and is passed over.
        if (std::sscanf(line, "rchar: %lld", &value) == 1) {
            bytes = value;
            gotBytes = true;
        } else if (std::sscanf(line, "syscr: %lld", &value) == 1) {
            calls = value;
            gotCalls = true;
        }
    }
    std::fclose(io);
    return gotBytes && gotCalls;
}

} // namespace

BoundedRun runBounded(const std::function<int()>& body, int hangGuardSeconds)
{
    BoundedRun run;
    int channel[2];
    if (::pipe(channel) != 0)
        return run;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return run;
    }
    if (child == 0) {
        ::close(channel[0]);
        if (!sanitizerBuild()) {
            const struct rlimit limit = {rlim_t(2) << 30, rlim_t(2) << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::alarm(unsigned(hangGuardSeconds));
        const qint64 start = peakResident();
        qint64 bytesBefore = -1;
        qint64 callsBefore = -1;
        // This sample's own reads fall between the two counts, so a body that reads nothing still
        // shows a small number.
        const bool counted = readCounts(bytesBefore, callsBefore);
        const int code = body();
        qint64 bytesAfter = -1;
        qint64 callsAfter = -1;
        const bool countedAfter = counted && readCounts(bytesAfter, callsAfter);
        const qint64 growth = peakResident() - start;
        const qint64 report[4] = {qint64(code), growth, countedAfter ? bytesAfter - bytesBefore : -1,
                                  countedAfter ? callsAfter - callsBefore : -1};
        // The 32 bytes fit in the pipe, so the child can end before the parent reads. _exit skips
        // the exit handlers and stdio buffers inherited from the parent.
        const ssize_t written = ::write(channel[1], report, sizeof report);
        ::_exit(written == ssize_t(sizeof report) ? 0 : 125);
    }
    ::close(channel[1]);
    qint64 report[4] = {-1, -1, -1, -1};
    // The parent has closed its own write end, so a child that dies without reporting gives end of
    // file here instead of a wait without end.
    const ssize_t got = ::read(channel[0], report, sizeof report);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return run;
    run.hung = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    // A failing body still counts as finished: a result of 3 travels in the report while the exit
    // status stays 0.
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == ssize_t(sizeof report);
    if (run.finished) {
        run.exitCode = int(report[0]);
        run.peakGrowth = report[1];
        run.bytesRead = report[2];
        run.readCalls = report[3];
    }
    return run;
}

} // namespace pelorum::test
