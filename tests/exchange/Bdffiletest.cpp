/*
 * Tests the reader of BDF containers, from opening a stream or a path to inflating single entries,
 * along with the hexadecimal and date parsers for its index fields. Containers are built in
 * memory, mostly from twoEntries() with one property altered, so a refusal can be traced to that
 * property. OpenStream judges the header and index, while an entry's offset, length, stored id and
 * compressed data are judged by ReadEntry. That is why many tests expect the open to succeed and
 * the read to fail. The last test feeds in cut and altered containers and looks just for orderly
 * returns.
 */
#include "exchange/Bdffile.h"

#include "Bdftestutil.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn;
using pelorum::test::BdfEntryParts;
using pelorum::test::buildBdf;
using pelorum::test::rawBdf;

namespace {

// Inflates the entry that the open chose as newest and returns whatever was written, also after a
// failure. Callers who need to know pass ok.
QByteArray readNewest(const TBdfFile& bdf, bool* ok = nullptr)
{
    QBuffer out;
    // The buffer must be open for reading as well as writing, because ReadEntry leaves it rewound
    // for its caller to read.
    out.open(QIODevice::ReadWrite);
    const bool result = bdf.ReadEntry(bdf.newest, out);
    if (ok)
        *ok = result;
    return out.data();
}

bool readEntry(const TBdfFile& bdf, int index)
{
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    return bdf.ReadEntry(index, out);
}

// The two dates are one second apart and written in different styles, so choosing index 1 as the
// newest requires parsing both date and time. The older entry comes first to show that position
// does not decide.
std::vector<BdfEntryParts> twoEntries()
{
    BdfEntryParts older;
    older.id = 1;
    older.dateTime = QStringLiteral("2019/12/31 23:59:59");
    older.content = QByteArrayLiteral("<old/>");
    BdfEntryParts newer;
    newer.id = 2;
    newer.dateTime = QStringLiteral("2020-1-1 0:00");
    newer.content = QByteArrayLiteral("<new>content</new>");
    return {older, newer};
}

} // namespace

TEST(BdfFile, OpensOnStreamAndByPathAndInflatesTheNewestEntry)
{
    const QByteArray bytes = buildBdf(twoEntries());

    TBdfFile onStream;
    ASSERT_TRUE(onStream.OpenStream(bytes));
    EXPECT_TRUE(onStream.path.isEmpty());
    EXPECT_EQ(onStream.entry_count, 2);
    EXPECT_EQ(onStream.newest, 1);
    EXPECT_EQ(onStream.entries[1].id, 2);
    EXPECT_EQ(onStream.entries[1].kind, 1);
    EXPECT_EQ(onStream.entries[1].name, QStringLiteral("BED0001.XML"));
    // Dates are held as days counted from 1899-12-30, with the time of day as the fraction.
    // 2020-01-01 at 0:00 is 43831.
    EXPECT_DOUBLE_EQ(onStream.entries[1].dates[0], QDate(1899, 12, 30).daysTo(QDate(2020, 1, 1)));
    EXPECT_EQ(onStream.entries[1].dates[1], 0);
    bool ok = false;
    EXPECT_EQ(readNewest(onStream, &ok), QByteArrayLiteral("<new>content</new>"));
    EXPECT_TRUE(ok);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BED0001.BDF"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes, so the reader below finds the whole container on disk.
    file.close();
    TBdfFile byPath;
    ASSERT_TRUE(byPath.OpenFile(path));
    EXPECT_EQ(byPath.path, path);
    EXPECT_EQ(byPath.newest, 1);
    EXPECT_EQ(readNewest(byPath), QByteArrayLiteral("<new>content</new>"));
    // Entries can be read in any order: the older one still opens after the newest has been read.
    EXPECT_TRUE(readEntry(byPath, 0));
}

TEST(BdfFile, OutputIsWrittenAtItsPositionAndRewound)
{
    TBdfFile bdf;
    ASSERT_TRUE(bdf.OpenStream(buildBdf(twoEntries())));
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    // Leaves the buffer at position 5. The entry is added there, and the rewind goes to 0 and not
    // to the start of the entry, so a caller reads the earlier bytes as well.
    out.write("head:");
    ASSERT_TRUE(bdf.ReadEntry(0, out));
    EXPECT_EQ(out.pos(), 0);
    EXPECT_EQ(out.data(), QByteArrayLiteral("head:<old/>"));
}

TEST(BdfFile, FirstOfEqualLatestDatesWinsAndDayZeroIsNeverChosen)
{
    std::vector<BdfEntryParts> parts = twoEntries();
    // With equal dates index 0 stays chosen; a later entry has to be strictly newer to replace it.
    parts[0].dateTime = parts[1].dateTime = QStringLiteral("2021/05/05 12:00");
    TBdfFile bdf;
    ASSERT_TRUE(bdf.OpenStream(buildBdf(parts)));
    EXPECT_EQ(bdf.newest, 0);

    // These dates are day 0 and about day -0.58. Neither is greater than zero, so the entries are
    // listed but newest stays -1.
    parts[0].dateTime = QStringLiteral("1899/12/30");
    parts[1].dateTime = QStringLiteral("1899/12/29 10:00");
    // Opening again on the same object replaces the former entries: the count is 2 and not 4.
    ASSERT_TRUE(bdf.OpenStream(buildBdf(parts)));
    EXPECT_EQ(bdf.entry_count, 2);
    EXPECT_EQ(bdf.newest, -1);
}

TEST(BdfFile, RefusesBrokenHeadersAndIndexes)
{
    // A valid index line with ten comma-separated fields. It serves as the good line in front of
    // the bad one in the last case.
    const QString line = QStringLiteral("1,30,10,2020/1/1,1,,,,,name");
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The header occupies 16 bytes, so a header value of 16 leaves no room for an index. The value
    // 2000 used further down lies beyond the bytes present, which is not itself a reason to
    // refuse; those cases fail on the index text.
    const Case cases[] = {
        {"header 0000", rawBdf(QStringLiteral("0000"), QString())},
        {"header 16: empty index", rawBdf(QStringLiteral("16"), QString())},
        {"header no number", rawBdf(QStringLiteral("x"), QStringLiteral("100\r\n"))},
        {"empty stream", QByteArray()},
        {"index format 101", rawBdf(QStringLiteral("2000"), QStringLiteral("101\r\n"))},
        {"line of nine fields", rawBdf(QStringLiteral("2000"), QStringLiteral("100\r\n1,30,10,2020/1/1,1,,,,\r\n"))},
        {"field 3 no date", rawBdf(QStringLiteral("2000"), QStringLiteral("100\r\n1,30,10,yesterday,1,,,,,n\r\n"))},
        {"second line bad after a good one",
         rawBdf(QStringLiteral("2000"), QStringLiteral("100\r\n") + line + QStringLiteral("\r\n1,2\r\n"))},
    };
    for (const Case& c : cases) {
        TBdfFile bdf;
        EXPECT_FALSE(bdf.OpenStream(c.bytes)) << c.what;
    }

    TBdfFile partial;
    // Uses the last case by its position, so adding or moving cases above changes what is tested.
    // After a refused open, callers have to go by the return value, since entries may be partly
    // filled.
    EXPECT_FALSE(partial.OpenStream(cases[7].bytes));
    EXPECT_EQ(partial.entries.size(), 1u) << "entries read before the refusal stay";
}

TEST(BdfFile, IndexWithoutEntriesOpensWithNoNewest)
{
    TBdfFile bdf;
    // A header of 22 leaves 6 bytes after the 16 of the header, which is just the text 100 without
    // its line end. That is a complete index with no entries.
    ASSERT_TRUE(bdf.OpenStream(rawBdf(QStringLiteral("22"), QStringLiteral("100\r\n"))));
    EXPECT_EQ(bdf.entry_count, 0);
    EXPECT_EQ(bdf.newest, -1);
    EXPECT_FALSE(readEntry(bdf, 0));
    // Covers -1 in particular because that is the value of newest when there is nothing to choose.
    EXPECT_FALSE(readEntry(bdf, -1));
}

TEST(BdfFile, HeaderBeyondTheStreamReadsOnlyTheBytesPresent)
{
    // The header may name an index of 99,999,984 bytes; the reader must not
    // size anything by it.
    TBdfFile bdf;
    ASSERT_TRUE(bdf.OpenStream(rawBdf(QStringLiteral("99999999"), QStringLiteral("100"))));
    EXPECT_EQ(bdf.entry_count, 0);
    // An odd byte after the text is dropped, not read past.
    QByteArray odd = rawBdf(QStringLiteral("99999999"), QStringLiteral("100"));
    // Half of a UTF-16 unit: the index area is now 7 bytes long, and the text must still be read
    // as 100.
    odd.append('\x31');
    EXPECT_TRUE(bdf.OpenStream(odd));
}

TEST(BdfFile, PathThatNamesNoFileOpensEmpty)
{
    QTemporaryDir dir;
    TBdfFile bdf;
    // A missing file counts as an empty container and not as an error, so true does not mean there
    // is something to read. HasStream tells the difference.
    EXPECT_TRUE(bdf.OpenFile(dir.filePath(QStringLiteral("missing.BDF"))));
    EXPECT_EQ(bdf.entry_count, 0);
    EXPECT_EQ(bdf.newest, -1);
    EXPECT_FALSE(bdf.HasStream());
    EXPECT_FALSE(readEntry(bdf, 0));
    // A folder is no container.
    EXPECT_FALSE(bdf.OpenFile(dir.path()));
}

TEST(BdfFile, EntryIdMustMatchTheIndex)
{
    std::vector<BdfEntryParts> parts = twoEntries();
    // The id stored in front of the data becomes 7 while the index still says 2. The open does not
    // notice; the mismatch comes out when that entry is read.
    parts[1].storedId = QStringLiteral("7");
    TBdfFile bdf;
    ASSERT_TRUE(bdf.OpenStream(buildBdf(parts)));
    EXPECT_FALSE(readEntry(bdf, 1));
    EXPECT_TRUE(readEntry(bdf, 0));
}

TEST(BdfFile, RefusesOffsetsAndLengthsOutsideTheContainer)
{
    const QByteArray good = buildBdf(twoEntries());
    // The container's size in hexadecimal, as the index writes its numbers. As an offset it points
    // just past the last byte; as a length it runs past the end from any offset above 0.
    const QString end = QString::number(good.size(), 16);
    struct Case {
        const char* what;
        QString offset;
        QString length;
    };
    // A null string keeps the correct value that buildBdf calculates, so a case spoils just the
    // fields it names. In the overflow cases a plain 64-bit sum of offset and length would wrap,
    // and a range check made on that sum could let them through.
    const Case cases[] = {
        {"offset no number", QStringLiteral("zz"), QString()},
        {"length no number", QString(), QStringLiteral("-5")},
        {"offset past the end", end, QString()},
        {"length past the end", QString(), end},
        {"length overflowing", QString(), QStringLiteral("7FFFFFFFFFFFFFFF")},
        {"offset overflowing", QStringLiteral("7FFFFFFFFFFFFFFF"), QStringLiteral("7FFFFFFFFFFFFFFF")},
        {"offset beyond 64 bits", QStringLiteral("10000000000000000"), QString()},
    };
    for (const Case& c : cases) {
        std::vector<BdfEntryParts> parts = twoEntries();
        parts[1].offsetField = c.offset;
        parts[1].lengthField = c.length;
        TBdfFile bdf;
        ASSERT_TRUE(bdf.OpenStream(buildBdf(parts))) << c.what;
        EXPECT_FALSE(readEntry(bdf, 1)) << c.what;
        // One unreadable entry must not affect its neighbours.
        EXPECT_TRUE(readEntry(bdf, 0)) << c.what;
    }
}

TEST(BdfFile, RefusesTruncatedAndCorruptData)
{
    const QByteArray content(20000, 'x');
    const QByteArray compressed = pelorum::test::zlibCompress(content);

    std::vector<BdfEntryParts> parts = twoEntries();
    // The index gives the shortened length, so the range check passes and the refusal has to come
    // from inflating.
    parts[1].compressed = compressed.left(compressed.size() / 2);
    TBdfFile bdf;
    ASSERT_TRUE(bdf.OpenStream(buildBdf(parts)));
    EXPECT_FALSE(readEntry(bdf, 1)) << "truncated stream";

    QByteArray corrupt = compressed;
    // Q is 0x51, whose low four bits are 1, while a zlib stream needs 8 there for deflate.
    corrupt[0] = 'Q';
    parts[1].compressed = corrupt;
    ASSERT_TRUE(bdf.OpenStream(buildBdf(parts)));
    EXPECT_FALSE(readEntry(bdf, 1)) << "bad zlib header";

    // The letter x is 0x78, a usual first byte of a zlib stream, so the first byte alone would
    // pass. The pair 0x7878 is no multiple of 31, as the zlib header check demands.
    parts[1].compressed = content;
    ASSERT_TRUE(bdf.OpenStream(buildBdf(parts)));
    EXPECT_FALSE(readEntry(bdf, 1)) << "not compressed at all";
}

TEST(BdfFile, StopsAnEntryThatInflatesPastTheCeiling)
{
    std::vector<BdfEntryParts> parts = twoEntries();
    // One gibibyte of zeros takes little space when compressed, so neither the container's size
    // nor the length field hints at the output. The limit has to be applied while inflating.
    parts[1].compressed = pelorum::test::zlibZeros(qint64(1) << 30);
    TBdfFile bdf;
    ASSERT_TRUE(bdf.OpenStream(buildBdf(parts)));
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    EXPECT_FALSE(bdf.ReadEntry(1, out));
    // Part of the output may already have been written when the read is refused, but no more than
    // the ceiling.
    EXPECT_LE(out.size(), TBdfFile::kMaxInflatedBytes);

    // Exactly at the ceiling is still read.
    parts[1].compressed = pelorum::test::zlibZeros(TBdfFile::kMaxInflatedBytes);
    ASSERT_TRUE(bdf.OpenStream(buildBdf(parts)));
    QBuffer atCeiling;
    atCeiling.open(QIODevice::ReadWrite);
    EXPECT_TRUE(bdf.ReadEntry(1, atCeiling));
    EXPECT_EQ(atCeiling.size(), TBdfFile::kMaxInflatedBytes);
}

TEST(BdfFile, HexadecimalFields)
{
    struct Case {
        const char* text;
        int64_t value;
    };
    // Both letter cases and surrounding blanks are accepted; signs, prefixes and other characters
    // are not. Valid values end at INT64_MAX, which leaves -1 free as the one answer for failure.
    const Case cases[] = {
        {"1A0", 416},
        {"1a0", 416},
        {" ff ", 255},
        {"0", 0},
        {"7FFFFFFFFFFFFFFF", INT64_MAX},
        {"8000000000000000", -1},
        {"FFFFFFFFFFFFFFFFF", -1},
        {"", -1},
        {"-1", -1},
        {"0x10", -1},
        {"1G", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseBdfHex(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(BdfFile, DateTimesReadWithoutTheLocale)
{
    const double day = QDate(1899, 12, 30).daysTo(QDate(2020, 3, 4));
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // The time is a fraction of a day: 6:30 is 6.5 / 24, and 36 seconds are 36 / 86400. The year
    // needs four digits and the minutes two, while month, day and hour may have one. A time
    // without minutes is refused.
    const Case cases[] = {
        {"2020/03/04", true, day},
        {"2020-3-4", true, day},
        {"2020/3/4 6:30", true, day + 6.5 / 24},
        {"2020/3/4 18:00:36", true, day + 0.75 + 36.0 / 86400},
        {" 2020/03/04  06:30 ", true, day + 6.5 / 24},
        {"2020/13/4", false, 0},
        {"2020/2/30", false, 0},
        {"20/3/4", false, 0},
        {"2020/3/4 24:00", false, 0},
        {"2020/3/4 6:5", false, 0},
        {"2020/3/4 6", false, 0},
        {"2020.3.4", false, 0},
        {"", false, 0},
        {"令和2年3月4日", false, 0},
    };
    for (const Case& c : cases) {
        // A marker no case yields. It must still be there after a failure, which shows that the
        // parser leaves its output alone unless it succeeds.
        double value = -99;
        EXPECT_EQ(ParseBdfDateTime(QString::fromUtf8(c.text), value), c.ok) << c.text;
        if (c.ok)
            EXPECT_NEAR(value, c.value, 1e-9) << c.text;
        else
            EXPECT_EQ(value, -99) << c.text;
    }
}

TEST(BdfFile, TruncatedOrSpoiltContainersGiveResultsNotCrashes)
{
    std::vector<BdfEntryParts> parts = twoEntries();
    parts[1].content = QByteArray(3000, 'a') + QByteArrayLiteral("<tail/>");
    const QByteArray good = buildBdf(parts);

    // Every prefix: the index area is cut first, then the entries.
    int opened = 0;
    // A step of 7 gives odd as well as even lengths, so cuts also fall in the middle of a UTF-16
    // unit.
    for (qsizetype size = 0; size <= good.size(); size += 7) {
        TBdfFile bdf;
        if (!bdf.OpenStream(good.left(size)))
            continue;
        ++opened;
        for (int i = 0; i < bdf.entry_count; ++i)
            readEntry(bdf, i);
    }
    // Makes sure that the loop got as far as reading entries; if no prefix opened, it would have
    // tested very little.
    EXPECT_GT(opened, 0);

    // Single bytes spoilt anywhere, with a fixed sequence.
    uint32_t state = 12345;
    // A linear congruential generator that relies on unsigned wrap-around. The low eight bits are
    // dropped because they repeat after short periods. The fixed start makes a failing round come
    // back on the next run.
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        QByteArray spoilt = good;
        const qsizetype at = static_cast<qsizetype>(next() % static_cast<uint32_t>(spoilt.size()));
        spoilt[at] = static_cast<char>(next() & 0xFF);
        TBdfFile bdf;
        // No result is compared, since some altered bytes do no harm. The test passes by getting
        // through all rounds.
        if (bdf.OpenStream(spoilt) && bdf.newest >= 0)
            readEntry(bdf, bdf.newest);
    }
}
