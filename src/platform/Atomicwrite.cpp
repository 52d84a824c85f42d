#include "platform/Atomicwrite.h"

#include <QSaveFile>

namespace quarn::platform {

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes beside the target and renames over it in commit();
    // without a commit its destructor deletes the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace quarn::platform
