#include "platform/Atomicwrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using quarn::platform::writeFileAtomically;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every name in the folder, hidden ones too: a temporary file left behind
// must show here.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Files may grow no further than limit bytes while it lives, as on a disk
// that is full; a write past the limit fails instead of stopping the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        active_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

} // namespace

TEST(WriteFileAtomically, ReplacesOrCreatesTheFileAndLeavesNothingElse)
{
    struct Case {
        const char* what;
        bool existing;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"replace", true, QByteArray("new content\r\n")},
        {"replace with nothing", true, QByteArray()},
        {"create", false, QByteArray("first\0second", 12)},
        {"create large", false, QByteArray(3 * 1024 * 1024 + 17, 'x')},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("history.txt"));
        if (c.existing)
            writeBytes(target, QByteArray(5000, 'o'));
        EXPECT_TRUE(writeFileAtomically(target, c.bytes)) << c.what;
        EXPECT_EQ(readBytes(target), c.bytes) << c.what;
        EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("history.txt")}) << c.what;
    }
}

TEST(WriteFileAtomically, FailedWriteKeepsThePreviousFileAndRemovesTheTemporary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("data.xml"));
    const QByteArray previous("<previous />");
    writeBytes(target, previous);
    bool written = true;
    {
        FileSizeLimit limit(64 * 1024);
        if (!limit.active())
            GTEST_SKIP() << "file size limit cannot be set here";
        written = writeFileAtomically(target, QByteArray(1024 * 1024, 'n'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(target), previous);
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("data.xml")});
}

TEST(WriteFileAtomically, RefusedTargetsFailWithoutLeavingFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No folder to write in.
    EXPECT_FALSE(writeFileAtomically(dir.filePath(QStringLiteral("missing/out.txt")), "x"));
    EXPECT_TRUE(namesIn(dir.path()).isEmpty());

    // A folder in the target's place stays a folder with its content.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken/inner")));
    const QString taken = dir.filePath(QStringLiteral("taken"));
    EXPECT_FALSE(writeFileAtomically(taken, "x"));
    EXPECT_TRUE(QFileInfo(taken).isDir());
    EXPECT_EQ(namesIn(taken), QStringList{QStringLiteral("inner")});
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("taken")});
}
