#pragma once
// Shared by the fuzz targets: a message service that shows nothing, and one
// scratch folder per process for readers that only take a path.

#include "platform/Messageservice.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace pelorum::fuzz {

using SilentMessages = quarn::platform::SilentMessageService;

inline void installSilentMessages()
{
    static SilentMessages silent;
    static const bool installed = (quarn::platform::setMessageService(&silent), true);
    (void)installed;
}

// The same folder for every input of the run, so that no input pays for
// making one.
inline const QString& scratchFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/pelorum-fuzz-XXXXXX"));
    static const QString path = folder.path();
    return path;
}

// Writes bytes to name inside the scratch folder (replacing what was there)
// and gives the file's path.
inline QString writeScratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = scratchFolder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort(); // the harness itself failed, not the reader
    return path;
}

} // namespace pelorum::fuzz
