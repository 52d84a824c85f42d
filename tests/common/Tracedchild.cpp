/*
 * Runs the work in a ptraced child and stops it at each system call's entry and exit, counting the
 * stops that belong to name or flush calls. At a chosen stop it can kill the child or make the
 * call fail, which lets a test interrupt a save at each step in turn. Only the child's first
 * thread is followed, as no clone or fork tracing is requested.
 */
#include "common/Tracedchild.h"

#if defined(__x86_64__)
#include <cerrno>
#include <csignal>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace pelorum::test {

#if defined(__x86_64__)

namespace {

bool isNameOrFlushCall(long number)
{
    switch (number) {
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_link:
    case SYS_linkat:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_fsync:
    case SYS_fdatasync:
        return true;
    default:
        return false;
    }
}

} // namespace

TraceResult traceNameAndFlushCalls(const std::function<bool()>& work, TraceMode mode, int at)
{
    TraceResult result;
    const pid_t child = fork();
    if (child < 0)
        return result;
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(10);
        ::raise(SIGSTOP);
        _exit(work() ? 0 : 4);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return result;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    result.stops = 0;
    // Zero drops the initial SIGSTOP, which only held the child until the options were set.
    int pass = 0;
    bool entering = true;
    bool failing = false;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(long(pass))) != 0)
            break;
        pass = 0;
        if (::waitpid(child, &status, 0) != child)
            break;
        if (WIFEXITED(status)) {
            if (WEXITSTATUS(status) == 10)
                result.stops = -1;
            result.finished = true;
            result.saved = WEXITSTATUS(status) == 0;
            return result;
        }
        if (WIFSIGNALED(status))
            return result;
        if (!WIFSTOPPED(status))
            continue;
        // PTRACE_O_TRACESYSGOOD sets bit 0x80 on system call stops, so they read 0x85 and a plain
        // SIGTRAP reads 5.
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status); // the child's own signals go on
            continue;
        }
        // Entry and exit stops look alike, so this flag tells them apart; signal stops must not
        // flip it.
        const bool isEntry = entering;
        entering = !entering;
        user_regs_struct regs{};
        ::ptrace(PTRACE_GETREGS, child, nullptr, &regs);
        // This must come before the number check, since a skipped call no longer carries its
        // number. The caller sees -1 with errno EIO.
        if (!isEntry && failing) {
            regs.rax = static_cast<unsigned long long>(-EIO);
            ::ptrace(PTRACE_SETREGS, child, nullptr, &regs);
            failing = false;
            continue;
        }
        if (!isNameOrFlushCall(long(regs.orig_rax)))
            continue;
        // Each call takes two stops: for the first one, at 0 kills before it runs and at 1 after
        // it has taken effect. Failing works on entry stops only.
        if (mode == TraceMode::kill && result.stops == at) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return result;
        }
        if (mode == TraceMode::fail && isEntry && result.stops == at) {
            regs.orig_rax = static_cast<unsigned long long>(-1); // the call is skipped
            ::ptrace(PTRACE_SETREGS, child, nullptr, &regs);
            failing = true;
        }
        ++result.stops;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return result;
}

#else

// The register access above is specific to x86-64; elsewhere the work is not run and the default
// result comes back.
TraceResult traceNameAndFlushCalls(const std::function<bool()>&, TraceMode, int)
{
    return {};
}

#endif

} // namespace pelorum::test
