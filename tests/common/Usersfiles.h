#pragma once
// The user's own files beside a file the program opens or saves: copies and
// versions named after it, a folder of that form, and what killed saves of
// an earlier process left. The program's clean-up of those leftovers must
// take the leftovers and nothing of the user's.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace pelorum::test {

// Sets a name's own times (a link's, not its target's) a day back, as files
// left before the program started have.
inline bool ageByADay(const QString& path)
{
    const timespec old{std::time(nullptr) - 24 * 3600, 0};
    const timespec times[2] = {old, old};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

struct UsersFiles {
    QString folder;
    // Names and contents of the user's regular files.
    std::vector<std::pair<QString, QByteArray>> files;
    // The user's folders, each holding one file "inside.txt".
    QStringList folders;
    // What saves killed in an earlier process left: the saver's temporaries
    // and libzip's temporaries of them.
    QStringList leftovers;
};

// Plants, beside `fileName` in `folder`, the user's files named after it
// (its name, "." and six letters or digits among them: the form libzip gives
// its own temporaries) and after another file, one folder of that form, and
// the leftovers of killed saves; all dated a day back.
inline UsersFiles plantUsersFiles(const QString& folder, const QString& fileName)
{
    UsersFiles planted;
    planted.folder = folder;
    const QStringList tails = {QStringLiteral(".backup"), QStringLiteral(".before"), QStringLiteral(".orig01"),
                               QStringLiteral(".202612"), QStringLiteral(".bak"),    QStringLiteral(".v2"),
                               QStringLiteral(".old123"), QStringLiteral(".zz0099"), QStringLiteral(".abcdef")};
    QStringList names;
    for (const QString& tail : tails)
        names << fileName + tail;
    names << QStringLiteral("other.gxr.backup") << QStringLiteral("notes.txt.old123") << QStringLiteral("QU~1A2B.TXT")
          << QStringLiteral("QU~1A2B.TMP.bak") << QStringLiteral("qu~1a2b.tmp");
    for (const QString& name : names) {
        const QByteArray content = "the user's " + name.toUtf8();
        QFile out(QDir(folder).filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(content) == content.size()) << name.toStdString();
        out.close();
        EXPECT_TRUE(ageByADay(out.fileName())) << name.toStdString();
        planted.files.emplace_back(name, content);
    }
    const QString sub = fileName + QStringLiteral(".backup2");
    EXPECT_TRUE(QDir(folder).mkpath(sub));
    QFile inside(QDir(folder).filePath(sub + QStringLiteral("/inside.txt")));
    EXPECT_TRUE(inside.open(QIODevice::WriteOnly) && inside.write("inside") == 6);
    inside.close();
    EXPECT_TRUE(ageByADay(inside.fileName()));
    EXPECT_TRUE(ageByADay(QDir(folder).filePath(sub)));
    planted.folders << sub;
    planted.leftovers << QStringLiteral("QU~1A2B.TMP") << QStringLiteral("QU~F.TMP.a1b2c3")
                      << QStringLiteral("QU~BEEF.TMP.zz0099");
    for (const QString& name : planted.leftovers) {
        QFile out(QDir(folder).filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write("left") == 4) << name.toStdString();
        out.close();
        EXPECT_TRUE(ageByADay(out.fileName())) << name.toStdString();
    }
    return planted;
}

// Every file of the user's is there with its content, every folder with its
// file; every leftover is gone.
inline void expectUsersFilesKept(const UsersFiles& planted, const char* after)
{
    SCOPED_TRACE(after);
    const QDir dir(planted.folder);
    for (const auto& [name, content] : planted.files) {
        QFile in(dir.filePath(name));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "the user's file is gone: " << name.toStdString();
        EXPECT_EQ(in.readAll(), content) << name.toStdString();
    }
    for (const QString& sub : planted.folders) {
        EXPECT_TRUE(QFileInfo(dir.filePath(sub)).isDir()) << sub.toStdString();
        QFile in(dir.filePath(sub + QStringLiteral("/inside.txt")));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << sub.toStdString();
        EXPECT_EQ(in.readAll(), QByteArray("inside"));
    }
    for (const QString& name : planted.leftovers)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << "a killed save's leftover stays: " << name.toStdString();
}

} // namespace pelorum::test
