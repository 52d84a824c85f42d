// Irregular log bodies: every value of the two hand-written documents
// replaced by empty, non-numeric, huge and extreme texts, read under every
// version and form. Nothing may crash, throw or report beyond the frame's
// messages, and groups that keep their required children stay records; a
// range group that lacks one of its two depths is dropped alone.

#include "Sectiontestutil.h"
#include "boringlog/Boringlog.h"
#include "common/Testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace quarn;
using namespace pelorum::test;

namespace {

// The log body of a fixture document: the children of "コア情報".
QString fixtureBody(const char* name)
{
    // A file that cannot be opened, or one without the two tags, gives an empty text here; the
    // tests must check for it, because an empty body would read without any complaint.
    QFile file(QDir(testDataDir()).filePath(QStringLiteral("sections/") + QString::fromUtf8(name)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(file.readAll());
    const QString open = QStringLiteral("<コア情報>");
    // Only the text between the tags is kept, since readLogBody wraps its argument in the same
    // element again.
    const qsizetype start = text.indexOf(open);
    const qsizetype end = text.indexOf(QStringLiteral("</コア情報>"));
    if (start < 0 || end < start)
        return QString();
    return text.mid(start + open.size(), end - start - open.size());
}

// Every element text replaced by the given one.
QString withEveryText(const QString& body, const QString& replacement)
{
    QString out = body;
    // A match needs a character after ">" that is neither "<" nor white space, so the line breaks
    // between elements and elements that are already empty stay untouched. "<a>1.50</a>" with the
    // replacement "x" becomes "<a>x</a>"; the tags themselves never change.
    static const QRegularExpression leaf(QStringLiteral(">([^<\\s][^<]*)<"));
    out.replace(leaf, QStringLiteral(">") + replacement + QStringLiteral("<"));
    return out;
}

} // namespace

TEST(SectionBadInput, IrregularValuesUnderEveryVersionAndForm)
{
    const QString bodies[] = {fixtureBody("bed0200.xml"), fixtureBody("bed0400.xml")};
    // With an empty body the expected number of penetration tests would be zero and the loops
    // below would pass without testing anything.
    ASSERT_FALSE(bodies[0].isEmpty());
    ASSERT_FALSE(bodies[1].isEmpty());
    // The null text turns each replaced value into an empty element. The others cover a plain
    // non-number, integers at, near and far beyond the 32-bit limits, an exponent beyond the range
    // of double, a number ending in its point, a comma within blanks, several words in one value,
    // and a decimal whose whole part exceeds 32 bits.
    const QString texts[] = {QString(),
                             QStringLiteral("x"),
                             QStringLiteral("99999999999999999999"),
                             QStringLiteral("-2147483648"),
                             QStringLiteral("2147483647"),
                             QStringLiteral("-2147483640"),
                             QStringLiteral("1.5E+999"),
                             QStringLiteral("12."),
                             QStringLiteral(" 3,4 "),
                             QStringLiteral("泥水 被圧 清水"),
                             QStringLiteral("9999999999.99999")};
    struct Form {
        int version;
        bool expanded;
    };
    // Version 400 is read in both forms; 0 and 99999 lie outside the other versions listed and are
    // tried in the expanded form only.
    const Form forms[] = {{110, false}, {200, false}, {201, false}, {210, false}, {300, false},
                          {400, false}, {250, true},  {400, true},  {0, true},    {99999, true}};
    for (const QString& body : bodies) {
        for (const QString& text : texts) {
            const QString irregular = withEveryText(body, text);
            for (const Form& form : forms) {
                SCOPED_TRACE(text.toStdString() + " in " + std::to_string(form.version));
                TBoringLogRecords records;
                // The records are new for every combination, because a second read into the same
                // object would append to its tables and spoil the size check below.
                EXPECT_NO_THROW(readLogBody(irregular, form.version, records, form.expanded));
                // The penetration tests keep their children whatever the texts.
                EXPECT_EQ(records.Spts.size(), static_cast<size_t>(body.count(QStringLiteral("<標準貫入試験>"))));
                for (const QString& message : errorTexts()) {
                    // Only the ending is compared, because the start of a message varies with the
                    // element it names.
                    EXPECT_TRUE(message.endsWith(QStringLiteral("は必須です")) ||
                                message.endsWith(QStringLiteral("は定義されていません")) ||
                                message.endsWith(QStringLiteral("がありません")))
                        << message.toStdString();
                }
            }
        }
    }
}

TEST(SectionBadInput, TablesOnlyGrowAcrossReads)
{
    const QString body = fixtureBody("bed0200.xml");
    TBoringLogRecords records;
    readLogBody(body, 200, records);
    const size_t spts = records.Spts.size();
    const size_t layers = records.RockSoils.size();
    const size_t coreDrillings = records.CoreDrillings.size();
    // The same object is passed again on purpose: readLogBody clears the error lists but not the
    // records.
    readLogBody(body, 200, records);
    EXPECT_EQ(records.Spts.size(), 2 * spts);
    EXPECT_EQ(records.RockSoils.size(), 2 * layers);
    // The merged tables are rebuilt from the lists of the read.
    EXPECT_EQ(records.CoreDrillings.size(), coreDrillings);
}

namespace {

// "top-bottom" of every record of a range table, as delivered texts.
template <typename TRecord> QStringList rangesOf(const std::vector<TRecord>& table)
{
    // The texts are joined, not the numeric values, so "1.00" has to come back with both its
    // decimals.
    QStringList ranges;
    for (const TRecord& record : table)
        ranges << record.TopDepth.GetText() + u'-' + record.Depth.GetText();
    return ranges;
}

} // namespace

TEST(SectionBadInput, RangeGroupsWithoutEitherDepthAreDroppedAlone)
{
    struct Case {
        // Each row pairs a reader with its group name and with a function that picks the table
        // this reader fills, so one loop can serve record types that differ.
        SectionReader reader;
        QString group;
        std::vector<Child> others; // further required children
        std::function<QStringList(const TBoringLogRecords&)> ranges;
    };
    const Case cases[] = {
        {ReadStratumSection,
         QStringLiteral("地層岩体区分"),
         {},
         [](const TBoringLogRecords& r) { return rangesOf(r.StrataUnits); }},
        {ReadFaultFractureSection,
         QStringLiteral("断層破砕帯区分"),
         {},
         [](const TBoringLogRecords& r) { return rangesOf(r.FaultFractureZones); }},
        {ReadPWaveSection,
         QStringLiteral("P波試験"),
         {{QStringLiteral("_速度"), QStringLiteral("1500")}},
         [](const TBoringLogRecords& r) { return rangesOf(r.PWaves); }},
        {ReadSamplingSection,
         QStringLiteral("試料採取"),
         {{QStringLiteral("_試料番号"), QStringLiteral("S-1")},
          {QStringLiteral("_採取方法コード"), QStringLiteral("100")}},
         [](const TBoringLogRecords& r) { return rangesOf(r.Samplings); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        // A null pointer leaves the depth element out altogether, which is not the same input as
        // an element with an empty text.
        auto occurrence = [&c](const char* top, const char* bottom) {
            QString children;
            if (top)
                children += xmlElement(c.group + QStringLiteral("_上端深度"), QString::fromUtf8(top));
            if (bottom)
                children += xmlElement(c.group + QStringLiteral("_下端深度"), QString::fromUtf8(bottom));
            for (const Child& child : c.others)
                children += xmlElement(c.group + child.first, child.second);
            return xmlElement(c.group, children);
        };
        // The two incomplete groups stand between complete ones, so the record 5.00-6.00 shows
        // that reading goes on after a dropped group.
        const QString body = occurrence("1.00", "2.00") + occurrence(nullptr, "3.00") + occurrence("4.00", nullptr) +
                             occurrence("5.00", "6.00");
        TBoringLogRecords records;
        // The reader is expected to return false although two records are kept; the result tells
        // of the missing children, not of an empty table.
        EXPECT_FALSE(runSection(c.reader, body, 400, records));
        EXPECT_EQ(c.ranges(records), (QStringList{QStringLiteral("1.00-2.00"), QStringLiteral("5.00-6.00")}));
        // One message per incomplete group, in document order: the second group lacks its top
        // depth, the third its bottom depth.
        EXPECT_EQ(errorTexts(), (QStringList{c.group + QStringLiteral("_上端深度は必須です"),
                                             c.group + QStringLiteral("_下端深度は必須です")}));
    }
}
