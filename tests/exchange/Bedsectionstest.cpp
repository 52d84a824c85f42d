/*
 * Exercises the table-driven reading of the log's sections: which of the 56 steps run, how a
 * section finds its occurrences in the body, and when sorting and merging happen. Some tests
 * install RecordingHooks, which takes the place of the section readers and notes each call; others
 * leave it out and run the program's own readers. A test wraps child elements in a body with
 * parseBody, passes its node to ReadBoringLogSections and inspects the records. The hook pointer
 * and the error list are shared by the whole process, so hooks must be undone in reverse order and
 * the list cleared before its contents are compared.
 */
#include "exchange/Bedsections.h"

#include "Exchangetestutil.h"

#include "boringlog/Boringlog.h"
#include "boringlog/Rocksoil.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace quarn;
using namespace pelorum::test;

namespace {

// Stands in for the section readers: records which steps ran, lets a test
// give some steps a reader of its own, and records the merges.
class RecordingHooks : public TLogSectionHooks {
public:
    // Installing returns the hooks in force before, and the destructor puts them back. Tests may
    // therefore nest two of these objects, as long as the inner one is destroyed first, which
    // scope order ensures.
    RecordingHooks() { previous_ = SetLogSectionHooks(this); }
    ~RecordingHooks() override { SetLogSectionHooks(previous_); }

    // Notes the step, then runs the test's own reader for it if there is one. Steps without one
    // report success and read nothing, so their tables stay empty; step 56 is the exception.
    bool ReadSection(const TLogSectionStep& step, TBedReadContext& context, TXmlElementReader& parent) override
    {
        steps.push_back(step.number);
        names.push_back(QString::fromUtf16(step.reader));
        const auto own = readers.find(step.number);
        if (own != readers.end()) {
            // Keeps the reader's result, because the tests ask whether one particular section
            // failed, which the overall result does not tell them.
            results[step.number] = own->second(context, parent);
            return results[step.number];
        }
        // The free-information reader is this unit's own and runs as it is.
        return step.number == 56 ? step.read(context, parent) : true;
    }
    // Looks at the order at the very moment of the merge. Checking after the read could not tell
    // sorting before the merge from sorting after it.
    void MergeCoreLengths(TBedReadContext& context, TLogSectionLists&) override
    {
        merges.push_back(QStringLiteral("core lengths"));
        sortedAtMerge = std::is_sorted(context.records.ColorTones.begin(), context.records.ColorTones.end(),
                                       [](const auto& a, const auto& b) { return LessByDepth(a, b); });
    }
    void MergeDrillingCoreInfo(TBedReadContext&, TLogSectionLists&) override
    {
        merges.push_back(QStringLiteral("drilling core info"));
    }

    std::vector<int> steps;
    QStringList names;
    QStringList merges;
    bool sortedAtMerge = false;
    // Keyed by step number, counted from 1: the tests use 2 for colours, 3 for observations and 6
    // for the blow details.
    std::map<int, std::function<bool(TBedReadContext&, TXmlElementReader&)>> readers;
    std::map<int, bool> results;

private:
    TLogSectionHooks* previous_ = nullptr;
};

// A colour section as the section readers are written: the bottom depth is
// required, the colour name optional.
bool readColors(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString name = QStringLiteral("色調");
    // The frame walks the occurrences of name under parent and remembers whether a required child
    // was missing, which Finish reports at the end.
    TSectionFrame frame(parent, name);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TDepthTextObject record;
        // A successful Require leaves the reader on the child, so GetDepth reads that child. On
        // failure the record is given up and the walk goes on with the next occurrence.
        if (!frame.Require(reader, name + u"_下端深度"))
            continue;
        record.Depth = reader.GetDepth();
        // An absent colour name leaves Text empty and does not count as a failure.
        if (reader.FindChild(name + u"_色調名"))
            record.Text = reader.GetText();
        reader.Close();
        context.records.ColorTones.push_back(record);
    }
    return frame.Finish();
}

// Same pattern as readColors for a second section, so that two walks over one body can be tested
// together.
bool readObservations(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString name = QStringLiteral("観察記事");
    TSectionFrame frame(parent, name);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TRangeDepthTextObject record;
        if (!frame.Require(reader, name + u"_下端深度"))
            continue;
        record.Depth = reader.GetDepth();
        if (reader.FindChild(name + u"_記事"))
            record.Text = reader.GetText();
        context.records.Observations.push_back(record);
    }
    return frame.Finish();
}

// A section with inner rows, each needing its "_打撃回数".
bool readBlowRows(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString name = QStringLiteral("標準貫入試験詳細データ");
    TSectionFrame frame(parent, name);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TSPTDetail record;
        if (!frame.Require(reader, name + u"_上端深度"))
            continue;
        record.TopDepth = reader.GetDepth();
        // Passing the outer frame ties the two together: a row without its blow count also makes
        // the outer Finish return false. The result of rows.Finish() can be dropped for that
        // reason.
        TSectionFrame rows(reader, name + u"_打撃", frame);
        while (rows.Next()) {
            TXmlElementReader row(rows.Current());
            TSPTDetailData data;
            // Drops just this row; the rows before and after it stay in the record.
            if (!rows.Require(row, name + u"_打撃回数"))
                continue;
            data.BlowCount = row.GetTInt(NoValueInt);
            record.DetailData.push_back(data);
            // Other lookups on the occurrence's reader between two rows must
            // not send the walk back to the first row.
            reader.ReadChild(name + u"_上端深度");
        }
        rows.Finish();
        // Runs whatever happened to the rows, so a group is kept even if some of them were
        // dropped.
        context.records.SptDetails.push_back(record);
    }
    return frame.Finish();
}

// The document owns the tree that node points into, so a Body must outlive the read that uses it.
struct Body {
    TXmlData document;
    TXmlNode* node = nullptr;
};

// Fills a Body passed by reference because the ASSERT macros need a function returning void. A
// failed assertion leaves only this function; the calling test carries on.
void parseBody(const QString& children, Body& body)
{
    ASSERT_TRUE(parseXml(QStringLiteral("<コア情報>") + children + QStringLiteral("</コア情報>"), body.document));
    body.node = body.document.GetRoot()->FindChild(QStringLiteral("コア情報"));
    ASSERT_NE(body.node, nullptr);
}

// Builds one colour occurrence. An empty depth still produces the depth element, which satisfies
// Require and gives a depth without a value; to test a missing child, the element has to be
// written by hand.
QString color(const QString& depth, const QString& text)
{
    return QStringLiteral("<色調><色調_下端深度>%1</色調_下端深度><色調_色調名>%2</色調_色調名></色調>")
        .arg(depth, text);
}

// Just the texts of the collected errors, in list order, for comparison with a string list.
QStringList errors()
{
    QStringList list;
    for (const TErrorObject& e : ErrorList())
        list << e.message;
    return list;
}

} // namespace

// Step numbers start at 1 while the vector starts at 0, so index 36 is step 37. The named entries
// catch two steps being swapped, which the numbering alone would not show.
TEST(LogSections, StepsTableIsInOrder)
{
    const std::vector<TLogSectionStep>& steps = LogSectionSteps();
    ASSERT_EQ(steps.size(), 56u);
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].number, static_cast<int>(i + 1));
    EXPECT_EQ(QString::fromUtf16(steps[36].reader), QStringLiteral("ReadDrillingSpeedSection"));
    EXPECT_EQ(QString::fromUtf16(steps[46].reader), QStringLiteral("ReadCoreMassSection"));
    EXPECT_EQ(QString::fromUtf16(steps[55].reader), QStringLiteral("ReadFreeInfoSection"));
}

// Each case lists the steps left out, and whatever remains must run in ascending order.
TEST(LogSections, StepsThatRunByVersionAndForm)
{
    struct Case {
        const char* what;
        int version;
        bool expanded;
        std::set<int> skipped;
        bool merges;
    };
    // Version 110 leaves out 35 to 41 and 43 to 55, so steps 1 to 34, 42 and 56 run.
    std::set<int> skip110;
    for (int s = 35; s <= 41; ++s)
        skip110.insert(s);
    for (int s = 43; s <= 55; ++s)
        skip110.insert(s);
    // The expanded form trades steps: at version 200 it runs 36 and 43, which the ordinary form
    // skips, but leaves out 37 and 44 to 46. It also does no merging. Version 400 differs from 300
    // in running step 47, and 199 expanded drops 43 and 48 to 55 on top of what 200 expanded
    // drops.
    const Case cases[] = {
        {"110", 110, false, skip110, true},
        {"200", 200, false, {28, 34, 36, 43, 47}, true},
        {"200 expanded", 200, true, {28, 34, 37, 44, 45, 46, 47}, false},
        {"300", 300, false, {28, 34, 36, 43, 47}, true},
        {"400", 400, false, {28, 34, 36, 43}, true},
        {"250 expanded", 250, true, {28, 34, 37, 44, 45, 46, 47}, false},
        {"199 expanded", 199, true, {28, 34, 37, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created inside the loop so that the recorded steps and merges start empty for each case.
        RecordingHooks hooks;
        TBoringLogRecords records;
        TBoringVersion version(c.version);
        Body body;
        // An empty body is enough, since a step is called whether or not its section occurs.
        parseBody(QString(), body);
        EXPECT_TRUE(ReadBoringLogSections(body.node, records, version, c.expanded));
        std::vector<int> expected;
        for (int s = 1; s <= 56; ++s)
            if (!c.skipped.count(s))
                expected.push_back(s);
        EXPECT_EQ(hooks.steps, expected);
        // Checks the order as well: core lengths are merged before the drilling core information.
        EXPECT_EQ(hooks.merges,
                  c.merges ? (QStringList{QStringLiteral("core lengths"), QStringLiteral("drilling core info")})
                           : QStringList());
    }
}

// Colours, observations and free information alternate in the body. A walk that stopped at the
// first element of another name would find one colour instead of three.
TEST(LogSections, InterleavedSectionsAreEachReadCompletely)
{
    RecordingHooks hooks;
    hooks.readers[2] = readColors;
    hooks.readers[3] = readObservations;
    Body body;
    parseBody(
        color(QStringLiteral("1.00"), QStringLiteral("a")) +
            QStringLiteral(
                "<観察記事><観察記事_下端深度>2.00</観察記事_下端深度><観察記事_記事>x</観察記事_記事></観察記事>") +
            color(QStringLiteral("2.00"), QStringLiteral("b")) + QStringLiteral("<フリー情報>f</フリー情報>") +
            QStringLiteral(
                "<観察記事><観察記事_下端深度>5.00</観察記事_下端深度><観察記事_記事>y</観察記事_記事></観察記事>") +
            color(QStringLiteral("3.00"), QStringLiteral("c")),
        body);
    TBoringLogRecords records;
    TBoringVersion version(400);
    ReadBoringLogSections(body.node, records, version, false);
    ASSERT_EQ(records.ColorTones.size(), 3u);
    EXPECT_EQ(records.ColorTones[0].Text, QStringLiteral("a"));
    EXPECT_EQ(records.ColorTones[2].Text, QStringLiteral("c"));
    ASSERT_EQ(records.Observations.size(), 2u);
    EXPECT_EQ(records.Observations[1].Text, QStringLiteral("y"));
    EXPECT_EQ(records.FreeInformation, QStringList{QStringLiteral("f")});
    EXPECT_TRUE(hooks.results[2]);
    EXPECT_TRUE(hooks.results[3]);
}

// The section walks over the body are not thrown off when a step changes
// the body before a later one runs: a child added, a child renamed into the
// section, and one renamed out of it.
TEST(LogSections, LaterStepsReadTheBodyAsItStandsAfterAnEarlierStepChangedIt)
{
    struct Change {
        const char* what;
        std::function<void(TXmlNode&)> apply;
        QStringList texts;
    };
    // texts is what the colour step should find afterwards. An added child comes last, and a
    // renamed one takes its place by position, so "x" ends up between "a" and "b".
    const Change changes[] = {
        {"none", [](TXmlNode&) {}, {QStringLiteral("a"), QStringLiteral("b")}},
        {"added",
         [](TXmlNode& body) {
             TXmlNode* added = body.AddChild(QStringLiteral("色調"));
             added->AddTextChild(QStringLiteral("色調_下端深度"), QStringLiteral("9.00"));
             added->AddTextChild(QStringLiteral("色調_色調名"), QStringLiteral("z"));
         },
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("z")}},
        {"renamed into", [](TXmlNode& body) { body.GetChild(1)->name = QStringLiteral("色調"); },
         {QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("b")}},
        {"renamed out of", [](TXmlNode& body) { body.GetChild(0)->name = QStringLiteral("備考"); },
         {QStringLiteral("b")}},
    };
    for (const Change& c : changes) {
        RecordingHooks hooks;
        // Step 1 is borrowed to alter the live body, because it runs just before the colour
        // section is read in step 2.
        hooks.readers[1] = [&](TBedReadContext&, TXmlElementReader& parent) {
            c.apply(*parent.GetNode());
            return true;
        };
        hooks.readers[2] = readColors;
        Body body;
        // The middle element has another section's name but a colour's children, so it becomes a
        // complete colour once it is renamed.
        parseBody(color(QStringLiteral("1.00"), QStringLiteral("a")) +
                      QStringLiteral("<観察記事><色調_下端深度>2.00</色調_下端深度><色調_色調名>x</色調_色調名></観察記事>") +
                      color(QStringLiteral("3.00"), QStringLiteral("b")),
                  body);
        TBoringLogRecords records;
        TBoringVersion version(400);
        ReadBoringLogSections(body.node, records, version, false);
        QStringList texts;
        for (const TDepthTextObject& tone : records.ColorTones)
            texts << tone.Text;
        EXPECT_EQ(texts, c.texts) << c.what;
    }
}

// The same walk with the program's own readers (no hooks): occurrences
// spread among other sections are found in document order, one that lacks
// its depth is dropped alone, and a look-alike of another name is passed by.
TEST(LogSections, ProgramReadersFindSpreadOccurrencesInDocumentOrder)
{
    Body body;
    parseBody(color(QStringLiteral("1.00"), QStringLiteral("a")) + QStringLiteral("<フリー情報>f</フリー情報>") +
                  QStringLiteral("<色調><色調_色調名>no depth</色調_色調名></色調>") +
                  QStringLiteral("<観察記事><色調_下端深度>2.00</色調_下端深度><色調_色調名>x</色調_色調名></観察記事>") +
                  color(QStringLiteral("3.00"), QStringLiteral("c")) + QStringLiteral("<色調名>y</色調名>") +
                  color(QStringLiteral("4.00"), QStringLiteral("d")),
              body);
    // The list is shared, so errors from earlier tests would upset the count at the end.
    ClearErrorLists();
    TBoringLogRecords records;
    TBoringVersion version(400);
    ReadBoringLogSections(body.node, records, version, false);
    QStringList texts;
    for (const TDepthTextObject& tone : records.ColorTones)
        texts << tone.Text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(records.FreeInformation, QStringList{QStringLiteral("f")});
    // Counts this one message instead of comparing the whole list, as the other readers run here
    // too.
    EXPECT_EQ(errors().count(QStringLiteral("色調_下端深度は必須です")), 1);
}

// The walks over the body go by its index of names: among many other names
// that look alike to it (one length, one beginning, one ending: every one
// lands on the same place of the index), each section still finds exactly
// its own occurrences, in document order, however they are spread.
TEST(LogSections, WalksFindTheirOccurrencesAmongManyLookAlikeNames)
{
    // The loop index starts at 0, so the first colour or remark follows the first look-alike, and
    // 0 means none inside the loop. With 3, 2 and 3, colours follow items 0 and 2 and a remark
    // follows item 0; the closing three additions bring that to 4 colours and 2 remarks.
    const struct {
        const char* what;
        int others;      // look-alike elements
        int colorEvery;  // a colour after every n-th of them
        int remarkEvery; // a remark after every n-th of them
    } cases[] = {
        {"few others, sections apart", 3, 2, 3},
        {"many others, sections interleaved", 90, 7, 5},
        {"many others, sections at the end", 90, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString children;
        QStringList colors;
        QStringList remarks;
        // The text carries a running number, so a lost or misplaced occurrence shows up in the
        // comparison. Depths rise with it, 1.00 then 2.00, so the sorting by depth after the read
        // keeps the document order.
        auto addColor = [&] {
            const QString text = QStringLiteral("c%1").arg(colors.size());
            children += color(QStringLiteral("%1.00").arg(colors.size() + 1), text);
            colors << text;
        };
        // Each remark spans half a unit, such as 1.00 to 1.50, and rises in the same way as the
        // colours.
        auto addRemark = [&] {
            const QString text = QStringLiteral("r%1").arg(remarks.size());
            children += QStringLiteral("<備考><備考_タイトル>t</備考_タイトル><備考_上端深度>%1.00</備考_上端深度>"
                                       "<備考_下端深度>%1.50</備考_下端深度><備考_備考内容>%2</備考_備考内容></備考>")
                            .arg(remarks.size() + 1)
                            .arg(text);
            remarks << text;
        };
        for (int i = 0; i < c.others; ++i) {
            // "色調" and "備考" framed by the same four characters, two digits
            // between: one length, one beginning and one ending.
            const QString other = QStringLiteral("色調備考%1色調備考").arg(10 + i);
            // The look-alike holds a valid colour depth, so if it were taken for a colour it would
            // be stored and noticed instead of being dropped for lacking one.
            children += u'<' + other + u'>' + u"<色調_下端深度>9.00</色調_下端深度>" + u"</" + other + u'>';
            if (c.colorEvery > 0 && i % c.colorEvery == 0)
                addColor();
            if (c.remarkEvery > 0 && i % c.remarkEvery == 0)
                addRemark();
        }
        // Added after the loop so that both sections also occur behind all the look-alikes, even
        // where nothing was mixed in.
        addColor();
        addRemark();
        addColor();
        Body body;
        parseBody(children, body);
        TBoringLogRecords records;
        TBoringVersion version(400);
        ReadBoringLogSections(body.node, records, version, false);
        QStringList readColors;
        for (const TDepthTextObject& tone : records.ColorTones)
            readColors << tone.Text;
        EXPECT_EQ(readColors, colors);
        QStringList readRemarks;
        for (const TRemark& remark : records.Remarks)
            readRemarks << remark.content;
        EXPECT_EQ(readRemarks, remarks);
    }
}

// An element without text counts as an entry of its own, in either spelling, and new entries are
// appended to those already in the list.
TEST(LogSections, FreeInformationKeepsEmptyTextsInDocumentOrder)
{
    Body body;
    parseBody(QStringLiteral("<フリー情報/><色調/><フリー情報>二</フリー情報><備考/><フリー情報></フリー情報>"), body);
    TBoringLogRecords records;
    records.FreeInformation << QStringLiteral("before");
    TBoringVersion version(300);
    EXPECT_TRUE(ReadBoringLogSections(body.node, records, version, false));
    EXPECT_EQ(records.FreeInformation,
              (QStringList{QStringLiteral("before"), QString(), QStringLiteral("二"), QString()}));
}

// The colours are given as 3.00, empty and 1.25, and must be in order by the time the first merge
// runs.
TEST(LogSections, SortingRunsBeforeTheMerges)
{
    RecordingHooks hooks;
    hooks.readers[2] = readColors;
    Body body;
    parseBody(color(QStringLiteral("3.00"), QStringLiteral("c")) + color(QString(), QStringLiteral("none")) +
                  color(QStringLiteral("1.25"), QStringLiteral("a")),
              body);
    TBoringLogRecords records;
    TBoringVersion version(200);
    ReadBoringLogSections(body.node, records, version, false);
    EXPECT_TRUE(hooks.sortedAtMerge);
    ASSERT_EQ(records.ColorTones.size(), 3u);
    // An empty depth sorts before any number, giving "none", "a", "c".
    EXPECT_EQ(records.ColorTones[0].Text, QStringLiteral("none"));
    EXPECT_EQ(records.ColorTones[2].Text, QStringLiteral("c"));

    // Without a body the tables are still sorted, and the read succeeds.
    records.ColorTones[0].Depth = TDepth(QStringLiteral("9.00"));
    // Nested inside hooks and destroyed before it. It has no reader for step 2, so nothing new is
    // added and the new depth of 9.00 alone moves "none" from first place to last.
    RecordingHooks none;
    EXPECT_TRUE(ReadBoringLogSections(nullptr, records, version, false));
    EXPECT_EQ(records.ColorTones[2].Text, QStringLiteral("none"));
}

// Six occurrences, of which the third and the fifth lack the depth. Four remain, so index 2 holds
// "4".
TEST(LogSections, OccurrenceWithoutARequiredChildIsDroppedAlone)
{
    ClearErrorLists();
    RecordingHooks hooks;
    hooks.readers[2] = readColors;
    const QString broken = QStringLiteral("<色調><色調_色調名>lost</色調_色調名></色調>");
    Body body;
    parseBody(color(QStringLiteral("1.00"), QStringLiteral("1")) + color(QStringLiteral("2.00"), QStringLiteral("2")) +
                  broken + color(QStringLiteral("4.00"), QStringLiteral("4")) + QStringLiteral("<色調/>") +
                  color(QStringLiteral("5.00"), QStringLiteral("5")),
              body);
    TBoringLogRecords records;
    TBoringVersion version(400);
    ReadBoringLogSections(body.node, records, version, false);
    ASSERT_EQ(records.ColorTones.size(), 4u);
    EXPECT_EQ(records.ColorTones[2].Text, QStringLiteral("4"));
    EXPECT_EQ(records.ColorTones[3].Text, QStringLiteral("5"));
    // The step reports failure although the sound occurrences were stored.
    EXPECT_FALSE(hooks.results[2]);
    // Two occurrences lack the depth, yet a single message is expected.
    EXPECT_EQ(errors(), QStringList{QStringLiteral("色調_下端深度は必須です")});
}

// The first group has rows 10, missing and 30 and keeps two, with 30 at index 1. The second has
// missing and 7 and keeps one. Neither group is lost.
TEST(LogSections, InnerRowWithoutARequiredChildIsDroppedAndItsGroupKept)
{
    ClearErrorLists();
    RecordingHooks hooks;
    hooks.readers[6] = readBlowRows;
    const QString n = QStringLiteral("標準貫入試験詳細データ");
    // A null string, not merely an empty one, selects the row without a blow count; that row still
    // holds another child, so it is not an empty element.
    auto row = [&n](const QString& blows) {
        return blows.isNull() ? QStringLiteral("<%1_打撃><%1_貫入量>10</%1_貫入量></%1_打撃>").arg(n)
                              : QStringLiteral("<%1_打撃><%1_打撃回数>%2</%1_打撃回数></%1_打撃>").arg(n, blows);
    };
    auto group = [&n](const QString& top, const QString& rows) {
        return QStringLiteral("<%1><%1_上端深度>%2</%1_上端深度>%3</%1>").arg(n, top, rows);
    };
    Body body;
    parseBody(group(QStringLiteral("1.00"), row(QStringLiteral("10")) + row(QString()) + row(QStringLiteral("30"))) +
                  group(QStringLiteral("2.00"), row(QString()) + row(QStringLiteral("7"))),
              body);
    TBoringLogRecords records;
    TBoringVersion version(400);
    ReadBoringLogSections(body.node, records, version, false);
    ASSERT_EQ(records.SptDetails.size(), 2u);
    ASSERT_EQ(records.SptDetails[0].DetailData.size(), 2u);
    EXPECT_EQ(records.SptDetails[0].DetailData[1].BlowCount.GetRawValue(), 30);
    ASSERT_EQ(records.SptDetails[1].DetailData.size(), 1u);
    EXPECT_FALSE(hooks.results[6]);
    // One message again, though a row is missing its count in both groups.
    EXPECT_EQ(errors(), QStringList{n + QStringLiteral("_打撃回数は必須です")});
}

// The second argument of GetCodeValue ends up as the Status of the result. Text that is empty or
// no number gives NoValueInt with the mark still set.
TEST(LogSections, CodeValuesCarryTheirMark)
{
    Body body;
    parseBody(QStringLiteral("<a>12</a><b></b><c>x</c>"), body);
    TXmlElementReader reader(body.node);
    struct Case {
        const char* child;
        int raw;
    };
    for (const Case& c : {Case{"a", 12}, Case{"b", NoValueInt}, Case{"c", NoValueInt}}) {
        ASSERT_TRUE(reader.ReadChild(QString::fromLatin1(c.child)));
        const TSInt code = GetCodeValue(reader, 0);
        EXPECT_EQ(code.GetRawValue(), c.raw) << c.child;
        EXPECT_EQ(code.Status, 0) << c.child;
    }
    // The reader still stands on the last child read, "c", so only the mark differs from the call
    // before.
    EXPECT_EQ(GetCodeValue(reader, 1).Status, 1);
}

// A repeated FindChild moves on to the next child of that name instead of returning the same one,
// which is why reading from the beginning needs an explicit restart.
TEST(LogSections, RestartMakesTheNextLookupBeginAtTheFirstChild)
{
    Body body;
    parseBody(QStringLiteral("<a>1</a><a>2</a>"), body);
    TXmlElementReader reader(body.node);
    ASSERT_TRUE(reader.FindChild(QStringLiteral("a")));
    ASSERT_TRUE(reader.FindChild(QStringLiteral("a")));
    EXPECT_EQ(reader.GetText(), QStringLiteral("2"));
    RestartChildSearch(reader);
    ASSERT_TRUE(reader.FindChild(QStringLiteral("a")));
    EXPECT_EQ(reader.GetText(), QStringLiteral("1"));
}

TEST(JoinedNames, AreTheGroupAndSuffixJoinedAndKept)
{
    const QString layers = QStringLiteral("岩石土区分");
    // Held as a reference on purpose: its address is compared below to show that the joined text
    // is stored once and not moved.
    const QString& depth = JoinedName(layers, u"_下端深度");
    EXPECT_EQ(depth, QStringLiteral("岩石土区分_下端深度"));
    // Kept: the same text at the same place, also for the group's text in a
    // buffer of its own.
    EXPECT_EQ(&JoinedName(layers, u"_下端深度"), &depth);
    // This constructor copies the characters, so the text is equal but its buffer is another. A
    // lookup that went by the buffer's address alone would not be enough.
    const QString sameText(layers.constData(), layers.size());
    EXPECT_EQ(JoinedName(sameText, u"_下端深度"), depth);
    // Groups of one length and last character, and suffixes of one group.
    EXPECT_EQ(JoinedName(QStringLiteral("色調分"), u"_下端深度"), QStringLiteral("色調分_下端深度"));
    EXPECT_EQ(JoinedName(layers, u"_上端深度"), QStringLiteral("岩石土区分_上端深度"));
    // A null group is allowed and contributes nothing.
    EXPECT_EQ(JoinedName(QString(), u"_x"), QStringLiteral("_x"));

    // Far more pairs than the table holds: every one still joins right, and
    // the first stays where it was.
    for (int i = 0; i < 3000; ++i) {
        const QString group = QStringLiteral("group%1").arg(i);
        ASSERT_EQ(JoinedName(group, u"_n"), group + u"_n") << i;
    }
    // Asks again for every seventh name, when many other pairs have been joined in between, so a
    // stale or overwritten entry would show.
    for (int i = 0; i < 3000; i += 7) {
        const QString group = QStringLiteral("group%1").arg(i);
        ASSERT_EQ(JoinedName(group, u"_n"), group + u"_n") << i;
    }
    EXPECT_EQ(&JoinedName(layers, u"_下端深度"), &depth);
}
