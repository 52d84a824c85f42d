// The history file on disk and the list rules, apart from the window.

#include "app/Historyfile.h"
#include "app/Apptestsupport.h"
#include "platform/Codepage.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

using apptest::AppTest;

namespace {

// The encoder writes no byte order mark by default, so the callers put the mark in front
// themselves.
QByteArray utf16(const QString& text, QStringEncoder::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    return encoder(text);
}

} // namespace

TEST_F(AppTest, HistoryFileIsUtf8WithMarkAndCrLfAfterEveryLine)
{
    // "𠮷" and "ä" are missing from code page 932.
    const QStringList paths{QStringLiteral("/データ/現場A.gxr"), QStringLiteral("/tmp/𠮷野家 & ä.zip"),
                            QStringLiteral("/x/y.gxr")};
    const QString file = tempPath(QStringLiteral("history_file.dat"));
    ASSERT_TRUE(WriteHistoryFile(file, paths));
    // The mark stands once at the start, and the last path has its CR LF too.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") + paths[0].toUtf8() + "\r\n" + paths[1].toUtf8() + "\r\n" +
                                paths[2].toUtf8() + "\r\n";
    EXPECT_EQ(readBytes(file), expected);
    // Reading drops the mark, and the CR LF at the end gives no additional empty line.
    EXPECT_EQ(ReadHistoryLines(file), paths + QStringList{}) << "every character comes back";

    // A shorter list replaces the file as a whole.
    ASSERT_TRUE(WriteHistoryFile(file, {paths[2]}));
    EXPECT_EQ(readBytes(file), QByteArray("\xEF\xBB\xBF") + paths[2].toUtf8() + "\r\n");
}

TEST_F(AppTest, HistoryFilesOfEveryEncodingAndLineEndRead)
{
    // ExistingHistoryPaths keeps only files that are there, so a, b and c are really created. The
    // path gone is only a name, and the folder exists because a lies in it.
    const QString a = makeFile(QStringLiteral("案件/第1現場.gxr"));
    const QString b = makeFile(QStringLiteral("b.zip"));
    const QString c = makeFile(QStringLiteral("ボーリング c.gxr"));
    const QString gone = tempPath(QStringLiteral("削除済み.gxr"));
    const QString folder = tempPath(QStringLiteral("案件"));
    // Blank lines, a deleted file, a folder and a Windows path drop out; the
    // rest keep file order (no duplicate test while loading).
    const QString text = a + QStringLiteral("\r\n\r\n") + gone + QStringLiteral("\n") + b + QStringLiteral("\r") +
                         folder + QStringLiteral("\r\nC:\\Users\\x\\old.gxr\n") + c + QStringLiteral("\r\n") + a;
    // The single CR after b ends a line just as LF and CR LF do, and the last a counts although no
    // line end follows it.
    const QStringList expected{a, b, c, a};

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-16 LE with mark", QByteArray("\xFF\xFE") + utf16(text, QStringEncoder::Utf16LE)},
        {"UTF-16 BE with mark", QByteArray("\xFE\xFF") + utf16(text, QStringEncoder::Utf16BE)},
        {"code page 932 without mark", quarn::platform::toCp932(text)},
    };
    for (const Case& c : cases) {
        const QString file = makeFile(QStringLiteral("history_file.dat"), c.bytes);
        EXPECT_EQ(ExistingHistoryPaths(ReadHistoryLines(file)), expected) << c.name;
    }
}

TEST_F(AppTest, BadHistoryFilesGiveAShorterHistory)
{
    const QString kept = makeFile(QStringLiteral("kept.gxr"));
    // A missing file, a folder and an empty file give the same empty list; the caller gets no
    // separate error.
    EXPECT_TRUE(ReadHistoryLines(tempPath(QStringLiteral("missing.dat"))).isEmpty());
    EXPECT_TRUE(ReadHistoryLines(dir_.path()).isEmpty()) << "a folder under the name";
    EXPECT_TRUE(ReadHistoryLines(makeFile(QStringLiteral("empty.dat"))).isEmpty());

    QByteArray binary;
    // 37 is odd, so 256 steps in a row give each byte value once, NUL, CR and LF among them. The
    // data starts with 11, 48, 85, which is no byte order mark, so it is read like a file without
    // one.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37 + 11) % 256);
    EXPECT_TRUE(ExistingHistoryPaths(ReadHistoryLines(makeFile(QStringLiteral("binary.dat"), binary))).isEmpty());

    // A NUL inside a line is no path; the next line still counts.
    const QByteArray nul = QByteArray("\xEF\xBB\xBF") + kept.toUtf8() + QByteArray("\0x", 2) + "\r\n" + kept.toUtf8();
    // The length 2 given above keeps the NUL and the x. Without it the text would end at the NUL,
    // the first line would be a good path, and kept would come back twice.
    EXPECT_EQ(ExistingHistoryPaths(ReadHistoryLines(makeFile(QStringLiteral("nul.dat"), nul))), QStringList{kept});

    // A huge file is read as far as the limit only.
    QByteArray huge = QByteArray("\xEF\xBB\xBF") + kept.toUtf8() + "\r\n";
    // These line ends alone are twice the limit, so the second copy of the path lies beyond it.
    // Reading the whole file would return kept two times.
    huge += QByteArray(static_cast<int>(2 * HistoryReadLimit), '\n');
    huge += kept.toUtf8() + "\r\n";
    EXPECT_EQ(ExistingHistoryPaths(ReadHistoryLines(makeFile(QStringLiteral("huge.dat"), huge))), QStringList{kept});
}

// Needs no fixture: HistoryWithPathOnTop works on lists alone, and these paths need not exist.
TEST(HistoryList, PathOnTopKeepsThirtyOneAndMovesAnEqualPath)
{
    QStringList history;
    for (int i = 0; i < 31; ++i)
        history << QStringLiteral("/p/%1.gxr").arg(i);

    // The new path makes 32 entries, and the cut to 31 takes /p/30.gxr from the end.
    const QStringList added = HistoryWithPathOnTop(history, QStringLiteral("/p/new.gxr"));
    ASSERT_EQ(added.size(), 31);
    EXPECT_EQ(added.front(), QStringLiteral("/p/new.gxr"));
    EXPECT_EQ(added.back(), QStringLiteral("/p/29.gxr")) << "the oldest drops";

    // The equal entry is taken out as the path goes to the front, so the count stays 31 and the
    // last entry survives.
    const QStringList moved = HistoryWithPathOnTop(history, QStringLiteral("/p/7.gxr"));
    ASSERT_EQ(moved.size(), 31);
    EXPECT_EQ(moved.front(), QStringLiteral("/p/7.gxr"));
    EXPECT_EQ(moved.count(QStringLiteral("/p/7.gxr")), 1);
    EXPECT_EQ(moved.back(), QStringLiteral("/p/30.gxr")) << "nothing drops when the path was there";

    // Paths are compared with their case, so these two are different entries.
    const QStringList cased = HistoryWithPathOnTop({QStringLiteral("/p/A.gxr")}, QStringLiteral("/p/a.gxr"));
    EXPECT_EQ(cased, (QStringList{QStringLiteral("/p/a.gxr"), QStringLiteral("/p/A.gxr")}));
}
