// The text sheet: texts, merges that reserve their cells, and the saved file.

#include "sheet/Quarntextsheet.h"
#include "common/Testsupport.h"
#include "platform/Codepage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

using quarn::TTextSheet;

namespace {

// A file that cannot be opened reads as empty, just like a file of no bytes, so a test that
// expects no content has to check separately that the file exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The merge state of every cell, row by row: "0", "1", "2".
std::string states(const TTextSheet& sheet)
{
    // Rows are parted by a bar: a 3 by 2 sheet with a merge of two cells from column 1 of row 0
    // gives "012|000". Cell is dereferenced unchecked because both loops stay within the counts.
    QString out;
    for (unsigned r = 0; r < sheet.GetRowCount(); ++r) {
        if (r > 0)
            out += u'|';
        for (unsigned c = 0; c < sheet.GetColumnCount(); ++c)
            out += QString::number(sheet.Cell(int(c), int(r))->mergeState);
    }
    return out.toStdString();
}

TTextSheet sheetOf(int columns, int rows)
{
    TTextSheet sheet;
    sheet.Resize(columns, rows);
    return sheet;
}

} // namespace

TEST(TextSheet, SavedFilesAndFormats)
{
    QTemporaryDir dir;
    TTextSheet empty;
    // A sheet without cells still makes a file, but one of 0 bytes: no line end and no byte order
    // mark.
    for (int format : {0, 1}) {
        const QString file = dir.filePath(QStringLiteral("empty%1.txt").arg(format));
        ASSERT_TRUE(empty.SaveToFile(file, format));
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_EQ(QFileInfo(file).size(), 0);
    }

    TTextSheet sheet = sheetOf(3, 2);
    EXPECT_EQ(sheet.GetColumnCount(), 3u);
    EXPECT_EQ(sheet.GetRowCount(), 2u);
    sheet.SetCellText(0, 0, QStringLiteral("a"));
    sheet.SetCellText(2, 1, QStringLiteral("b"));
    ASSERT_TRUE(sheet.SaveToFile(dir.filePath("s.csv"), 1));
    // Empty cells keep their separators, so three columns give two commas in each row, and the
    // last row ends in CR LF as well.
    EXPECT_EQ(readAll(dir.filePath("s.csv")), QByteArray("a,,\r\n,,b\r\n"));
    // Format 7 gives the same tab-separated bytes as format 0.
    ASSERT_TRUE(sheet.SaveToFile(dir.filePath("s7.txt"), 7));
    EXPECT_EQ(readAll(dir.filePath("s7.txt")), QByteArray("a\t\t\r\n\t\tb\r\n"));
    ASSERT_TRUE(sheet.SaveToFile(dir.filePath("s0.txt"), 0));
    EXPECT_EQ(readAll(dir.filePath("s0.txt")), QByteArray("a\t\t\r\n\t\tb\r\n"));
    // An unknown format is refused without leaving a file behind.
    EXPECT_FALSE(sheet.SaveToFile(dir.filePath("s2.txt"), 2));
    EXPECT_FALSE(QFile::exists(dir.filePath("s2.txt")));

    // Japanese texts stay code page 932; one character outside it makes the
    // whole file UTF-8 with a mark.
    sheet.SetCellText(1, 0, QStringLiteral("粘性土"));
    ASSERT_TRUE(sheet.SaveToFile(dir.filePath("j.csv"), 1));
    EXPECT_EQ(readAll(dir.filePath("j.csv")), quarn::platform::toCp932(QStringLiteral("a,粘性土,\r\n,,b\r\n")));
    sheet.SetCellText(1, 1, QStringLiteral("𠮷"));
    ASSERT_TRUE(sheet.SaveToFile(dir.filePath("u.csv"), 1));
    EXPECT_EQ(readAll(dir.filePath("u.csv")),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("a,粘性土,\r\n,𠮷,b\r\n").toUtf8());
}

TEST(TextSheet, TextsThatWouldBreakTheFileAreQuoted)
{
    struct Case {
        const char* name;
        QString text;
        int format;
        QByteArray field;
    };
    // What needs quotes depends on the separator in use: a comma only in format 1, a tab only in
    // format 0, a quote or a line break in both. A quote inside the field is doubled, so a"b
    // becomes "a""b". A lone line feed or carriage return is written as CR LF.
    const Case cases[] = {
        {"comma_in_csv", "x,y", 1, "\"x,y\""},
        {"comma_in_tab_text", "x,y", 0, "x,y"},
        {"tab_in_tab_text", "x\ty", 0, "\"x\ty\""},
        {"tab_in_csv", "x\ty", 1, "x\ty"},
        {"quote", "a\"b", 1, "\"a\"\"b\""},
        {"quote_in_tab_text", "a\"b", 0, "\"a\"\"b\""},
        {"line_feed", "x\ny", 1, "\"x\r\ny\""},
        {"carriage_return", "x\ry", 0, "\"x\r\ny\""},
        {"plain", "abc", 1, "abc"},
        {"blanks_kept", " a ", 1, " a "},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTextSheet sheet = sheetOf(2, 1);
        sheet.SetCellText(0, 0, c.text);
        // The second cell puts a separator after the tested field, so the bytes also show where
        // the field ends.
        sheet.SetCellText(1, 0, QStringLiteral("z"));
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(sheet.SaveToFile(file, c.format));
        const QByteArray separator = c.format == 1 ? "," : "\t";
        EXPECT_EQ(readAll(file), c.field + separator + "z\r\n");
    }
}

TEST(TextSheet, CellsAndMerges)
{
    struct Case {
        const char* name;
        // Optional: an empty function means that the case starts from a sheet without merges.
        std::function<void(TTextSheet&)> before;
        int column, row, width, height;
        bool result;
        std::string states;
    };
    auto merge = [](int c, int r, int w, int h) {
        // The sizes are captured by copy because the returned lambda outlives the call that made
        // it. A failed ASSERT_TRUE leaves only this lambda, so the case itself still runs on.
        return [=](TTextSheet& s) { ASSERT_TRUE(s.MergeCells(c, r, w, h)); };
    };
    // Each case gives column, row, width and height, then the result and the states. An area past
    // the edge is cut to the sheet: 5 by 9 from column 1 covers columns 1 and 2 in both rows,
    // "012|022". A size of 0 or less still makes an origin, but covers nothing else. In the huge
    // cases 1 + 2147483647 no longer fits 32 bits, so the end of the area must be found without
    // overflow.
    const Case cases[] = {
        {"inside", {}, 1, 0, 2, 1, true, "012|000"},
        {"past_the_edge", {}, 1, 0, 5, 9, true, "012|022"},
        {"width_0", {}, 1, 1, 0, 2, true, "000|010"},
        {"height_0", {}, 0, 0, 3, 0, true, "100|000"},
        {"negative_size", {}, 0, 0, -1, -4, true, "100|000"},
        {"outside_column", {}, 3, 0, 1, 1, false, "000|000"},
        {"outside_row", {}, 0, -1, 1, 1, false, "000|000"},
        {"over_covered_cell", merge(0, 0, 2, 1), 1, 0, 1, 1, false, "120|000"},
        {"area_holds_origin", merge(1, 1, 1, 1), 0, 0, 2, 2, false, "000|010"},
        {"area_holds_covered", merge(1, 0, 2, 1), 0, 0, 2, 2, false, "012|000"},
        {"same_again", merge(0, 0, 2, 2), 0, 0, 2, 2, true, "120|220"},
        {"grown_over_plain", merge(0, 0, 1, 1), 0, 0, 3, 2, true, "122|222"},
        {"grown_over_origin",
         [&](TTextSheet& s) {
             // Two origins are made first; growing the first over the second is refused, and both
             // stay as they were.
             merge(0, 0, 1, 1)(s);
             merge(2, 1, 1, 1)(s);
         },
         0, 0, 3, 2, false, "100|001"},
        {"shrunk", merge(0, 0, 3, 2), 0, 0, 1, 1, true, "100|000"},
        {"shrunk_to_0", merge(0, 0, 3, 2), 0, 0, 0, 0, true, "100|000"},
        {"shrunk_in_width_only", merge(0, 0, 3, 2), 0, 0, 2, 2, true, "120|220"},
        // The origin lies inside an area grown from no size, and is not plain.
        {"grown_from_no_size", merge(0, 0, -3, 0), 0, 0, 2, 1, false, "100|000"},
        {"huge_sizes",
         {},
         1,
         1,
         std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max(),
         true,
         "000|012"},
        {"huge_origin_grown", merge(2, 1, 1, 1), 2, 1, std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max(), true, "000|001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTextSheet sheet = sheetOf(3, 2);
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 3; ++col)
                sheet.SetCellText(col, r, QStringLiteral("t%1%2").arg(col).arg(r));
        if (c.before)
            c.before(sheet);
        // The states are compared after a refusal too: a merge that returns false must leave the
        // marks exactly as the preparing step left them.
        EXPECT_EQ(sheet.MergeCells(c.column, c.row, c.width, c.height), c.result);
        EXPECT_EQ(states(sheet), c.states);
        // Merging never changes a text.
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(sheet.Cell(col, r)->text, QStringLiteral("t%1%2").arg(col).arg(r));
    }

    // The recorded size is the requested one, past the edge too.
    TTextSheet sheet = sheetOf(3, 2);
    // The sheet has only two columns and two rows from this origin on, yet width and height are
    // kept uncut.
    ASSERT_TRUE(sheet.MergeCells(1, 0, 5, 9));
    EXPECT_EQ(sheet.Cell(1, 0)->width, 5);
    EXPECT_EQ(sheet.Cell(1, 0)->height, 9);
    // Shrinking makes the released cells plain, sizes and all.
    ASSERT_TRUE(sheet.MergeCells(1, 0, 1, 1));
    EXPECT_EQ(sheet.Cell(2, 1)->mergeState, 0);
    EXPECT_EQ(sheet.Cell(1, 0)->width, 1);
}

TEST(TextSheet, CoveredCellsRefuseTextAndStillSave)
{
    QTemporaryDir dir;
    TTextSheet sheet = sheetOf(3, 2);
    sheet.SetCellText(2, 0, QStringLiteral("before"));
    ASSERT_TRUE(sheet.MergeCells(1, 0, 2, 1));
    EXPECT_EQ(sheet.Cell(1, 0)->mergeState, 1);
    EXPECT_EQ(sheet.Cell(1, 0)->width, 2);
    EXPECT_EQ(sheet.Cell(1, 0)->height, 1);
    EXPECT_EQ(sheet.Cell(2, 0)->mergeState, 2);
    // A covered cell drops new text without a report and keeps the one it had before the merge,
    // while the origin still takes text.
    sheet.SetCellText(2, 0, QStringLiteral("ignored"));
    sheet.SetCellText(1, 0, QStringLiteral("taken"));
    // Outside the sheet: nothing happens.
    sheet.SetCellText(5, 0, QStringLiteral("x"));
    sheet.SetCellText(0, -1, QStringLiteral("x"));
    sheet.SetCellText(0, 2, QStringLiteral("x"));
    EXPECT_EQ(sheet.Cell(2, 0)->text, QStringLiteral("before"));
    EXPECT_EQ(sheet.Cell(1, 0)->text, QStringLiteral("taken"));
    EXPECT_EQ(sheet.Cell(5, 0), nullptr);
    ASSERT_TRUE(sheet.SaveToFile(dir.filePath("m.csv"), 1));
    // Covered cells are written with their kept texts, so "before" follows "taken" although it
    // lies under the merge.
    EXPECT_EQ(readAll(dir.filePath("m.csv")), QByteArray(",taken,before\r\n,,\r\n"));
}

TEST(TextSheet, ResizeKeepsTextsAndMerges)
{
    TTextSheet sheet;
    // Negative counts are taken as 0. Rows can exist without columns, but without rows the column
    // count reads 0 as well, as the next resize shows.
    sheet.Resize(-1, 5);
    EXPECT_EQ(sheet.GetRowCount(), 5u);
    EXPECT_EQ(sheet.GetColumnCount(), 0u);
    sheet.Resize(3, -2);
    EXPECT_EQ(sheet.GetRowCount(), 0u);
    EXPECT_EQ(sheet.GetColumnCount(), 0u);
    // With no cells there is no place for an origin.
    EXPECT_FALSE(sheet.MergeCells(0, 0, 1, 1));

    sheet.Resize(3, 2);
    sheet.SetCellText(2, 1, QStringLiteral("x"));
    ASSERT_TRUE(sheet.MergeCells(0, 0, 3, 2));
    sheet.Resize(4, 3);
    EXPECT_EQ(states(sheet), std::string("1220|2220|0000"));
    EXPECT_EQ(sheet.Cell(2, 1)->text, QStringLiteral("x"));
    sheet.Resize(2, 1);
    EXPECT_EQ(states(sheet), std::string("12"));
    // Cutting the sheet down leaves the recorded size of the origin alone, which matters for the
    // repeated merge below.
    EXPECT_EQ(sheet.Cell(0, 0)->width, 3);
    EXPECT_EQ(sheet.Cell(0, 0)->height, 2);
    // Growing back over the cut part of the area: the new cells are plain.
    sheet.Resize(3, 2);
    EXPECT_EQ(states(sheet), std::string("120|000"));
    // The origin still records 3 by 2, so the same request succeeds without marking again, and the
    // regrown cells stay plain.
    EXPECT_TRUE(sheet.MergeCells(0, 0, 3, 2));
    EXPECT_EQ(states(sheet), std::string("120|000"));
}

TEST(TextSheet, FailedSavesLeaveThePreviousFile)
{
    QTemporaryDir dir;
    TTextSheet sheet = sheetOf(2, 50);
    for (int r = 0; r < 50; ++r)
        sheet.SetCellText(0, r, QStringLiteral("sample %1").arg(r));
    const QString target = dir.filePath("keep.csv");
    {
        // The inner block closes the file, so its content is on disk before the first save is
        // tried.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    // The first ten rows alone, such as "sample 0," with CR LF, take 11 bytes each, 110 in all, so
    // the save must run into the limit of 100. The lambda turns a refused save into 0.
    const int rc = pelorum::test::runWithFileSizeLimit(100, [&] { return sheet.SaveToFile(target, 1) ? 1 : 0; });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(readAll(target), QByteArray("previous"));
    // The name of a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.csv"));
    EXPECT_FALSE(sheet.SaveToFile(dir.filePath("folder.csv"), 1));
    // Hidden files are listed too, so that a leftover temporary file cannot escape the check by
    // its name.
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.TMP"}, QDir::Files | QDir::Hidden).isEmpty());

    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    // Without write permission on the folder no new file can be made in it, even though the target
    // itself could still be written.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(sheet.SaveToFile(target, 1));
    // The permission has to come back before the test ends, or QTemporaryDir could not remove its
    // content. The check above is an EXPECT, so a failure there still reaches this line.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readAll(target), QByteArray("previous"));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.TMP"}, QDir::Files | QDir::Hidden).isEmpty());
}
