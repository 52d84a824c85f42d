// Reading a whole regular file: the bytes come back as they are at every
// size around the read steps, in no more room than they need, and the
// ceiling lets a file of exactly its size through and refuses one byte more.

#include "platform/Inputfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using quarn::platform::checkInputFile;
using quarn::platform::InputFileStatus;
using quarn::platform::readInputFile;

namespace {

QByteArray patterned(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 251) & 0xFF);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(InputFile, WholeFilesReadBackAtEverySizeAndTheCeilingIsExact)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("in.bin"));
    for (const qsizetype size : {0, 1, 4095, 65535, 65536, 65537, 200'001}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = patterned(size);
        ASSERT_TRUE(writeFile(path, bytes));
        QByteArray out("left over");
        ASSERT_EQ(readInputFile(path, 1 << 20, out), InputFileStatus::ok);
        EXPECT_EQ(out, bytes);
        // No spare room: read contents are kept, some of them for long.
        EXPECT_LE(out.capacity(), size + 16);
        // At the ceiling, and one byte over it.
        ASSERT_EQ(readInputFile(path, size, out), InputFileStatus::ok);
        EXPECT_EQ(out, bytes);
        if (size > 0) {
            EXPECT_EQ(readInputFile(path, size - 1, out), InputFileStatus::tooLarge);
            EXPECT_TRUE(out.isEmpty());
        }
    }
}

// What a name stands for decides the read, and the read tells the same as
// the check of the name: a pipe, a device or a socket is refused without a
// byte read (a pipe without a writer must not block), a link counts as what
// it leads to.
TEST(InputFile, EveryKindOfNameIsReadOrRefusedAsItsCheckTellsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto at = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    ASSERT_TRUE(writeFile(at("file"), "<a/>"));
    ASSERT_TRUE(writeFile(at("large"), QByteArray(101, 'x')));
    ASSERT_TRUE(QDir().mkdir(at("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(at("socket"));
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const struct {
        const char* name;
        const char* target; // a link to it, when given
    } links[] = {{"to-file", "file"}, {"to-folder", "folder"}, {"to-pipe", "pipe"}, {"to-null", "/dev/null"},
                 {"dangling", "nothing"}};
    for (const auto& link : links) {
        const QByteArray target = link.target[0] == '/' ? QByteArray(link.target) : QFile::encodeName(at(link.target));
        ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(at(link.name)).constData()), 0);
    }
    const struct {
        QString path;
        InputFileStatus status;
    } cases[] = {
        {at("file"), InputFileStatus::ok},
        {at("to-file"), InputFileStatus::ok},
        {at("large"), InputFileStatus::tooLarge},
        {at("nothing"), InputFileStatus::missing},
        {at("dangling"), InputFileStatus::missing},
        {at("folder/nothing"), InputFileStatus::missing},
        {at("file/nothing"), InputFileStatus::missing},
        {QString(), InputFileStatus::missing},
        {at("folder"), InputFileStatus::folder},
        {at("to-folder"), InputFileStatus::folder},
        {at("pipe"), InputFileStatus::notRegular},
        {at("to-pipe"), InputFileStatus::notRegular},
        {at("socket"), InputFileStatus::notRegular},
        {QStringLiteral("/dev/null"), InputFileStatus::notRegular},
        {at("to-null"), InputFileStatus::notRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(checkInputFile(c.path, 100), c.status);
        QByteArray out("left over");
        EXPECT_EQ(readInputFile(c.path, 100, out), c.status);
        EXPECT_EQ(out, c.status == InputFileStatus::ok ? QByteArray("<a/>") : QByteArray());
    }
    ::close(sock);
}
