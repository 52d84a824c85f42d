#include "platform/Inputfile.h"

#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn::platform {

namespace {

InputFileStatus statusOf(const struct stat& st, qint64 maxBytes)
{
    if (S_ISDIR(st.st_mode))
        return InputFileStatus::folder;
    if (!S_ISREG(st.st_mode))
        return InputFileStatus::notRegular;
    if (st.st_size > maxBytes)
        return InputFileStatus::tooLarge;
    return InputFileStatus::ok;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

InputFileStatus checkInputFile(const QString& path, qint64 maxBytes)
{
    if (path.isEmpty())
        return InputFileStatus::missing;
    struct stat st {};
    // stat follows links: a link counts as what it leads to.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? InputFileStatus::missing : InputFileStatus::unreadable;
    return statusOf(st, maxBytes);
}

InputFileStatus readInputFile(const QString& path, qint64 maxBytes, QByteArray& out)
{
    out.clear();
    const InputFileStatus before = checkInputFile(path, maxBytes);
    if (before != InputFileStatus::ok)
        return before;
    // O_NONBLOCK: should the name now be a pipe, the open returns at once
    // instead of waiting for a writer; the descriptor check below refuses it.
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? InputFileStatus::missing : InputFileStatus::unreadable;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return InputFileStatus::unreadable;
    const InputFileStatus opened = statusOf(st, maxBytes);
    if (opened != InputFileStatus::ok)
        return opened;
    try {
        // Read straight into the content, with room for the size the file
        // had and a byte more to see its end, reserved exactly (a resize from
        // nothing rounds the room up for growth, which kept contents would
        // hold too); a file that grows meanwhile gets more room, up to the
        // byte that makes it too large.
        const qint64 room = maxBytes < std::numeric_limits<qint64>::max() ? maxBytes + 1 : maxBytes;
        QByteArray content;
        const qsizetype expected = qsizetype(std::min<qint64>(qint64(st.st_size) + 1, room));
        content.reserve(expected);
        content.resize(expected);
        qsizetype got = 0;
        for (;;) {
            if (got == content.size())
                content.resize(qsizetype(std::min<qint64>(2 * qint64(got), room)));
            const ssize_t n = ::read(fd.get(), content.data() + got, size_t(content.size() - got));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return InputFileStatus::unreadable;
            }
            if (n == 0)
                break;
            got += qsizetype(n);
            if (got > maxBytes)
                return InputFileStatus::tooLarge;
        }
        content.resize(got);
        out = std::move(content);
    } catch (const std::bad_alloc&) {
        return InputFileStatus::tooLarge;
    }
    return InputFileStatus::ok;
}

QString sizeLimitText(qint64 maxBytes)
{
    constexpr qint64 mb = qint64(1) << 20;
    constexpr qint64 gb = qint64(1) << 30;
    if (maxBytes >= gb && maxBytes % gb == 0)
        return QStringLiteral("%1 GB").arg(maxBytes / gb);
    // Rounded up: the text never names less than the program reads.
    return QStringLiteral("%1 MB").arg((maxBytes + mb - 1) / mb);
}

QString inputFileMessage(InputFileStatus status, const QString& path, qint64 maxBytes)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (status) {
    case InputFileStatus::notRegular:
        return QStringLiteral("通常のファイルではないため読み込めません(%1)").arg(name);
    case InputFileStatus::tooLarge:
        if (maxBytes > 0 && maxBytes < std::numeric_limits<qint64>::max())
            return QStringLiteral("ファイルが大きすぎるため読み込めません(%1)。読み込めるのは %2 までです")
                .arg(name, sizeLimitText(maxBytes));
        return QStringLiteral("ファイルが大きすぎるため読み込めません(%1)").arg(name);
    default:
        return QString();
    }
}

bool readInputFileOrTell(const QString& path, qint64 maxBytes, QByteArray& out)
{
    const InputFileStatus status = readInputFile(path, maxBytes, out);
    const QString message = inputFileMessage(status, path, maxBytes);
    if (!message.isEmpty())
        messageService().showMessage(message);
    return status == InputFileStatus::ok;
}

bool checkInputFileOrTell(const QString& path, qint64 maxBytes)
{
    const InputFileStatus status = checkInputFile(path, maxBytes);
    const QString message = inputFileMessage(status, path, maxBytes);
    if (!message.isEmpty())
        messageService().showMessage(message);
    return status == InputFileStatus::ok;
}

} // namespace quarn::platform
