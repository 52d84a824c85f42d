// Reading a whole regular file: the bytes come back as they are at every
// size around the read steps, in no more room than they need, and the
// ceiling lets a file of exactly its size through and refuses one byte more.

#include "platform/Inputfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
