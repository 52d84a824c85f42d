/*
 * Supplies the shared message service, the data folders and a forked run under a file size limit.
 * Both folder lookups let an environment variable override a default, and an empty variable counts
 * as unset.
 */
#include "common/Testsupport.h"

#include "platform/Messageservice.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelorum::test {

namespace {

QString sourceDir()
{
    const QByteArray env = qgetenv("PELORUM_SOURCE_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(PELORUM_DEFAULT_SOURCE_DIR);
}

}  // namespace

quarn::platform::RecordingMessageService& messages()
{
    static quarn::platform::RecordingMessageService service;
    return service;
}

QString testDataDir()
{
    return sourceDir() + QStringLiteral("/tests/data");
}

QString realDataDir()
{
    const QByteArray env = qgetenv("PELORUM_REALDATA");
    QString dir = env.isEmpty() ? sourceDir() + QStringLiteral("/../shared/realdata") : QString::fromLocal8Bit(env);
    // An override that names no folder gives an empty path too; the default is not tried instead.
    QFileInfo info(dir);
    if (!info.isDir())
        return {};
    return info.canonicalFilePath();
}

int runWithFileSizeLimit(qint64 limit, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Past the limit a write fails with EFBIG instead of ending the
        // process with SIGXFSZ.
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limits = {rlim_t(limit), rlim_t(limit)};
        if (::setrlimit(RLIMIT_FSIZE, &limits) != 0)
            ::_exit(125);
        ::_exit(body());
    }
    int status = 0;
    // An exit status carries only eight bits, so body's codes should stay within 0 to 124: 256
    // would arrive as 0, and 125 also reports that the limit could not be set.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace pelorum::test
