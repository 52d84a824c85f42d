#include "common/Boundedchild.h"

#include <csignal>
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
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

BoundedRun runBounded(const std::function<int()>& body, int alarmSeconds)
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
        ::alarm(unsigned(alarmSeconds));
        const qint64 start = peakResident();
        const int code = body();
        const qint64 growth = peakResident() - start;
        const qint64 report[2] = {qint64(code), growth};
        const ssize_t written = ::write(channel[1], report, sizeof report);
        ::_exit(written == ssize_t(sizeof report) ? 0 : 125);
    }
    ::close(channel[1]);
    qint64 report[2] = {-1, -1};
    const ssize_t got = ::read(channel[0], report, sizeof report);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return run;
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == ssize_t(sizeof report);
    if (run.finished) {
        run.exitCode = int(report[0]);
        run.peakGrowth = report[1];
    }
    return run;
}

} // namespace pelorum::test
