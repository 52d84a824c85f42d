#pragma once
// Processes forked at start, while the benchmark is still small, that each
// open one project file for a memory figure: neither the peak of what the
// benchmark builds nor memory that it freed shows in theirs. (Linux carries
// the peak of the parent over into ru_maxrss of a process that it starts
// with exec, so that way would hide the open below the build's peak.)
// Each helper serves once: it is sent a path, answers one line and ends.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace forkedopen {

// The peak resident memory of this process so far, in KiB.
inline long MaxResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct THelper {
    pid_t pid = -1;
    int request = -1; // the path of the project file, then the end of input
    int reply = -1;   // the helper's one line
};

inline std::vector<THelper>& helpers()
{
    static std::vector<THelper> started;
    return started;
}

// Starts the next helper; in it, answer is given the path sent and returns
// the line to send back (the installs and the open are its own; what it
// leaves is left to the exit, whose teardown is not measured). Without a
// process nothing is started, and Ask fails.
inline void Start(const std::function<std::string(const QString& path)>& answer)
{
    int request[2];
    int reply[2];
    if (pipe(request) != 0)
        return;
    if (pipe(reply) != 0) {
        close(request[0]);
        close(request[1]);
        return;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(request[1]);
        close(reply[0]);
        // A helper started before waits for the end of its request: this
        // one must not hold its pipes open.
        for (const THelper& earlier : helpers()) {
            close(earlier.request);
            close(earlier.reply);
        }
        QByteArray path;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(request[0], buffer, sizeof buffer)) > 0)
            path.append(buffer, qsizetype(n));
        if (path.isEmpty())
            _exit(0);
        const std::string line = answer(QFile::decodeName(path));
        const bool written = write(reply[1], line.data(), line.size()) == ssize_t(line.size());
        _exit(written ? 0 : 1);
    }
    close(request[0]);
    close(reply[1]);
    if (child < 0) {
        close(request[1]);
        close(reply[0]);
        return;
    }
    helpers().push_back({child, request[1], reply[0]});
}

// Sends path to the helper of that index (in the order started) and reads
// its line; false when it is not there, did not answer or failed.
inline bool Ask(std::size_t index, const QString& path, std::string& line)
{
    if (index >= helpers().size() || helpers()[index].pid <= 0)
        return false;
    THelper& helper = helpers()[index];
    const QByteArray file = QFile::encodeName(path);
    const bool sent = write(helper.request, file.constData(), size_t(file.size())) == file.size();
    close(helper.request);
    helper.request = -1;
    line.clear();
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(helper.reply, buffer, sizeof buffer)) > 0)
        line.append(buffer, size_t(n));
    close(helper.reply);
    helper.reply = -1;
    int status = 0;
    waitpid(helper.pid, &status, 0);
    helper.pid = -1;
    return sent && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Ends every helper (with nothing to open, when it was not asked).
inline void StopAll()
{
    for (THelper& helper : helpers()) {
        if (helper.request >= 0)
            close(helper.request);
        if (helper.reply >= 0)
            close(helper.reply);
        if (helper.pid > 0)
            waitpid(helper.pid, nullptr, 0);
    }
    helpers().clear();
}

} // namespace forkedopen
