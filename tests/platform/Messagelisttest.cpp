// Lists for message boxes: a list shortened where it is made and a long text
// cut for the box say "ほか N 件" once, and N is what the reader does not see.

#include "platform/Messagelist.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QStringList names(int count, const QString& pattern = QStringLiteral("TS%1.XML"))
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << pattern.arg(i, 3, 10, QLatin1Char('0'));
    return out;
}

// Every "ほか N 件" line of the text, as its N.
QList<int> restLines(const QString& text)
{
    static const QRegularExpression rest(QStringLiteral("^ほか (\\d+) 件$"));
    QList<int> counts;
    for (const QString& line : text.split(u'\n'))
        if (const QRegularExpressionMatch m = rest.match(line); m.hasMatch())
            counts << m.captured(1).toInt();
    return counts;
}

} // namespace

using quarn::platform::listWithRest;
using quarn::platform::shortenedList;
using quarn::platform::shortenedText;

TEST(MessageList, AListShortenedWhereItIsMadeCountsWhatItLeavesOut)
{
    EXPECT_EQ(shortenedList(names(3), 3), names(3).join(u'\n'));
    EXPECT_EQ(shortenedList(names(40), 20), names(20).join(u'\n') + QStringLiteral("\nほか 20 件"));
    EXPECT_EQ(listWithRest(names(2), 0), names(2).join(u'\n'));
    EXPECT_EQ(listWithRest(names(2), 7), names(2).join(u'\n') + QStringLiteral("\nほか 7 件"));
}

// The box's cut of a text: the lines it keeps, and one "ほか" line with every
// line it leaves out and every item a list before it had left out already.
TEST(MessageList, ACutTextSaysHowManyLinesItDoesNotShowOnceWithTheRightCount)
{
    const QString heading = QStringLiteral("BORINGフォルダーの取り込みで次のものを読み込みませんでした");
    struct Case {
        const char* what;
        QString text;
        int shown;
        QStringList kept;
        int rest; // -1: no "ほか" line
    };
    // 11 lines of other warnings, then a list of 40 names that its maker
    // shortened to 20: a cut at 30 lines keeps 18 of its names, and the
    // reader misses the other 2 and the 20 the maker left out.
    QStringList others = names(11, QStringLiteral("警告 %1"));
    const QString takeIn = others.join(u'\n') + u'\n' + heading + u'\n' + shortenedList(names(40), 20);
    // A skip list as a take-in writes it: a boring's line heads its files,
    // indented under it; a boring skipped without files is a line alone.
    const auto group = [](const QString& boring, int files) {
        QStringList lines{boring + QStringLiteral(": 試験ファイル %1 件が見つかりません").arg(files)};
        for (const QString& file : names(files, boring + QStringLiteral("-TS%1.XML")))
            lines << QStringLiteral("  ") + file;
        return lines;
    };
    const QStringList b1 = group(QStringLiteral("B1"), 5);
    const QString alone = QStringLiteral("B3: 柱状図(BED0003.XML)がないため読みません");
    const QStringList skips = QStringList{heading} + b1 + group(QStringLiteral("B2"), 5) + QStringList{alone} +
                              group(QStringLiteral("B4"), 5);
    const Case cases[] = {
        {"as many lines as shown", names(5).join(u'\n'), 5, names(5), -1},
        // Left out: 3 files of B1, B2's 5, the line of B3, B4's 5; the
        // lines of B2 and B4 head their files and are not counted.
        {"a skip list cut inside a boring's files", skips.join(u'\n'), 4, skips.mid(0, 4), 3 + 5 + 1 + 5},
        {"a skip list cut before a boring with no files", skips.join(u'\n'), 13, skips.mid(0, 13), 1 + 5},
        {"a plain list cut", names(50).join(u'\n'), 40, names(40), 10},
        {"a shortened list cut inside its names", takeIn, 30, others + QStringList{heading} + names(18), 2 + 20},
        {"a shortened list cut before its rest line", takeIn, 32, others + QStringList{heading} + names(20), 20},
        {"a shortened list cut on its rest line, with more text below",
         shortenedList(names(30), 20) + u'\n' + names(10, QStringLiteral("後 %1")).join(u'\n'), 21, names(20), 10 + 10},
        {"a shortened list cut after it, with more text below",
         shortenedList(names(30), 20) + u'\n' + names(10, QStringLiteral("後 %1")).join(u'\n'), 22,
         names(20) + QStringList{QStringLiteral("ほか 10 件"), QStringLiteral("後 000")}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString cut = shortenedText(c.text, c.shown);
        if (c.rest < 0) {
            EXPECT_EQ(cut, c.text);
            continue;
        }
        EXPECT_EQ(cut, listWithRest(c.kept, c.rest));
        // The last "ほか" line is the box's own; any before it closes a list
        // the reader sees the end of.
        EXPECT_EQ(restLines(cut).size(), restLines(c.kept.join(u'\n')).size() + 1);
        EXPECT_LE(cut.count(u'\n') + 1, c.shown + 1);
    }
}
