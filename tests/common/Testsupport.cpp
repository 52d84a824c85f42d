#include "common/Testsupport.h"

#include "platform/Messageservice.h"

#include <QDir>
#include <QFileInfo>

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
    QFileInfo info(dir);
    if (!info.isDir())
        return {};
    return info.canonicalFilePath();
}

}  // namespace pelorum::test
