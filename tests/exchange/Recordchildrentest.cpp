// Records whose children are read in one walk: each wanted child counts at
// its first occurrence, as a lookup by name finds it, repeated children that
// are all wanted come in document order, foreign children are ignored, and
// a record without a required child is dropped for the first one missing in
// the order the reader asks for them.

#include "Exchangetestutil.h"
#include "Recorddump.h"
#include "Sectiontestutil.h"

#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreaddrilling.h"
#include "exchange/Bedreadinsitu.h"
#include "exchange/Bedreadjudgement.h"
#include "exchange/Bedreadobservation.h"
#include "exchange/Bedreadrocksoil.h"
#include "exchange/Bedreadsampling.h"
#include "exchange/Bedreadwaterlevel.h"
#include "boringlog/Waterlevelcode.h"
#include "exchange/Bedsections.h"
#include "values/Numeric.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace quarn;
using namespace pelorum::test;

namespace {

// The children of one occurrence of name: a child name starting with "_"
// gets the section's name in front.
QString occurrence(const QString& name, const std::vector<Child>& children)
{
    // With the name 色調, "_下端深度" becomes 色調_下端深度, while a name without the underscore goes in as it
    // stands; that is how look-alikes such as 色調_下端深度X get into a record. The content may itself
    // be markup, as in the rock cases.
    QString body;
    for (const Child& child : children)
        body += xmlElement(child.first.startsWith(u'_') ? name + child.first : child.first, child.second);
    return xmlElement(name, body);
}

} // namespace

TEST(RecordChildren, ColourRecords)
{
    // kept is both the result expected of the section reader and whether a record must exist.
    // depth and text are looked at only for a kept record and message only for a dropped one, so
    // the unused side is null or zero.
    struct Case {
        const char* what;
        int version;
        std::vector<Child> children;
        bool kept;
        int32_t depth;
        const char16_t* text;
        const char16_t* message;
    };
    // An empty first depth followed by 2.00 gives NoValueInt, not 200000: an empty child is
    // present, so it meets the requirement and hides the later one. The versions differ in names
    // as well: 300 takes the text from 色調名, 110 from 状態, and 110 also requires a code.
    const std::vector<Case> cases = {
        {"reversed", 300, {{"_色調名", "茶"}, {"_下端深度", "1.50"}}, true, 150000, u"茶", nullptr},
        {"repeated: the first counts",
         300,
         {{"_下端深度", "1.50"}, {"_色調名", "茶"}, {"_下端深度", "2.00"}, {"_色調名", "灰"}},
         true,
         150000,
         u"茶",
         nullptr},
        {"an empty first occurrence still counts",
         300,
         {{"_下端深度", ""}, {"_下端深度", "2.00"}, {"_色調名", "茶"}},
         true,
         NoValueInt,
         u"茶",
         nullptr},
        {"foreign children between",
         300,
         {{"色調_下端深度X", "9.00"}, {"その他", "x"}, {"_下端深度", "1.00"}, {"色調_色調", "x"}, {"_色調名", "茶"}},
         true,
         100000,
         u"茶",
         nullptr},
        {"no depth", 300, {{"_色調名", "茶"}}, false, 0, nullptr, u"色調_下端深度は必須です"},
        {"no name", 300, {{"_下端深度", "1.00"}}, false, 0, nullptr, u"色調_色調名は必須です"},
        {"neither: dropped for the depth", 300, {{"その他", "x"}}, false, 0, nullptr, u"色調_下端深度は必須です"},
        {"110 with its code", 110, {{"_コード", "1"}, {"_状態", "暗"}, {"_下端深度", "1.00"}}, true, 100000, u"暗", nullptr},
        {"110 without its code", 110, {{"_下端深度", "1.00"}, {"_状態", "暗"}}, false, 0, nullptr, u"色調_コードは必須です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBoringLogRecords records;
        const QString body = occurrence(QStringLiteral("色調"), c.children);
        // One record is read per case, so the section's result tells directly whether that record
        // was kept.
        EXPECT_EQ(runSection(ReadColorSection, body, c.version, records), c.kept);
        if (!c.kept) {
            EXPECT_TRUE(records.ColorTones.empty());
            // The list must hold this case's message alone, so a record lacking both children may
            // name only the depth, which is asked for first.
            EXPECT_EQ(errorTexts(), QStringList{QString::fromUtf16(c.message)});
            continue;
        }
        // Guards the indexing below. A failed ASSERT leaves the whole test, so the cases after it
        // are not run.
        ASSERT_EQ(records.ColorTones.size(), 1u);
        // Depths are held as whole numbers in units of 1/100000, so "1.50" is 150000.
        EXPECT_EQ(records.ColorTones[0].Depth.GetRawValue(), c.depth);
        EXPECT_EQ(records.ColorTones[0].Text, QString::fromUtf16(c.text));
        EXPECT_TRUE(errorTexts().isEmpty());
    }
}

TEST(RecordChildren, ManyRecordsOfASectionInDifferingOrders)
{
    // The names a section has met are kept over its records: later records
    // in another order, with look-alike names, or missing a child read as
    // the first ones.
    const QString body = occurrence(QStringLiteral("色調"), {{"_下端深度", "1.00"}, {"_色調名", "a"}}) +
                         occurrence(QStringLiteral("色調"), {{"_色調名", "b"}, {"_下端深度", "2.00"}}) +
                         occurrence(QStringLiteral("色調"), {{"色調_下端深度X", "9.00"}, {"_色調名", "c"}}) +
                         occurrence(QStringLiteral("色調"), {{"色調_色調名X", "x"}, {"_下端深度", "4.00"}, {"_色調名", "d"}}) +
                         occurrence(QStringLiteral("色調"), {{"_下端深度", "5.00"}});
    TBoringLogRecords records;
    // False although three records are kept: one dropped record is enough to fail the section, and
    // reading still goes on to the records after it.
    EXPECT_FALSE(runSection(ReadColorSection, body, 300, records));
    // The third record has only a look-alike depth and the fifth has no name. a, b and d remain,
    // in document order and without gaps.
    ASSERT_EQ(records.ColorTones.size(), 3u);
    EXPECT_EQ(records.ColorTones[0].Text, QStringLiteral("a"));
    EXPECT_EQ(records.ColorTones[1].Depth.GetRawValue(), 200000);
    EXPECT_EQ(records.ColorTones[1].Text, QStringLiteral("b"));
    // The fourth record's 4.00. The third one's 9.00, under the look-alike name, must not turn up
    // here or anywhere else.
    EXPECT_EQ(records.ColorTones[2].Depth.GetRawValue(), 400000);
    EXPECT_EQ(records.ColorTones[2].Text, QStringLiteral("d"));
    // Each missing child is reported once per section.
    EXPECT_EQ(errorTexts(), (QStringList{QStringLiteral("色調_下端深度は必須です"), QStringLiteral("色調_色調名は必須です")}));
}

TEST(RecordChildren, ObservationRecords)
{
    // messages is a list and not a single text because a record can be kept and still be reported,
    // as version 201 does for a missing note.
    struct Case {
        const char* what;
        int version;
        std::vector<Child> children;
        bool kept;
        int32_t top;
        int32_t bottom;
        const char16_t* text;
        QStringList messages;
    };
    // The note is optional in 300 and leaves an empty text. In 201 its absence is reported, but
    // the record stays. A missing top or bottom depth drops the record, as both bounds are
    // required.
    const std::vector<Case> cases = {
        {"reversed", 300, {{"_記事", "n"}, {"_下端深度", "2.00"}, {"_上端深度", "1.00"}}, true, 100000, 200000, u"n", {}},
        {"repeated: the first counts",
         300,
         {{"_上端深度", "1.00"}, {"_上端深度", "3.00"}, {"_下端深度", "2.00"}, {"_記事", "n"}, {"_記事", "m"}},
         true,
         100000,
         200000,
         u"n",
         {}},
        {"without its note in 300", 300, {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}}, true, 100000, 200000, u"", {}},
        {"without its note in 201: reported and kept",
         201,
         {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}},
         true,
         100000,
         200000,
         u"",
         {QStringLiteral("観察記事_記事は必須です")}},
        {"no top", 300, {{"_下端深度", "2.00"}, {"_記事", "n"}}, false, 0, 0, nullptr, {QStringLiteral("観察記事_上端深度は必須です")}},
        {"no bottom", 300, {{"_記事", "n"}, {"_上端深度", "1.00"}}, false, 0, 0, nullptr, {QStringLiteral("観察記事_下端深度は必須です")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBoringLogRecords records;
        const bool result = runSection(ReadObservationSection, occurrence(QStringLiteral("観察記事"), c.children),
                                       c.version, records);
        EXPECT_EQ(result, c.kept);
        // Compared before the branch on kept, so the messages are checked for kept and dropped
        // records alike.
        EXPECT_EQ(errorTexts(), c.messages);
        if (!c.kept) {
            EXPECT_TRUE(records.Observations.empty());
            continue;
        }
        ASSERT_EQ(records.Observations.size(), 1u);
        EXPECT_EQ(records.Observations[0].TopDepth.GetRawValue(), c.top);
        EXPECT_EQ(records.Observations[0].Depth.GetRawValue(), c.bottom);
        EXPECT_EQ(records.Observations[0].Text, QString::fromUtf16(c.text));
    }

    // The first frame line has a foreign child before its depth and a second depth after it, and
    // 1.00 counts. The second has only a look-alike name and is dropped, so the section fails
    // while one line remains.
    TBoringLogRecords frames;
    EXPECT_FALSE(runSection(ReadObservationFrameSection,
                            occurrence(QStringLiteral("観察記事枠線"), {{"その他", "x"}, {"_下端深度", "1.00"}, {"_下端深度", "2.00"}}) +
                                occurrence(QStringLiteral("観察記事枠線"), {{"観察記事枠線_下端深度X", "3.00"}}),
                            300, frames));
    ASSERT_EQ(frames.ObservationFrameLines.size(), 1u);
    EXPECT_EQ(frames.ObservationFrameLines[0].Depth.GetRawValue(), 100000);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("観察記事枠線_下端深度は必須です")});
}

TEST(RecordChildren, SamplingRecords)
{
    // tests is the one field fed by a repeated child. The others are single children, for which
    // the first occurrence counts.
    struct Case {
        const char* what;
        std::vector<Child> children;
        bool kept;
        const char16_t* number;
        int32_t methodCode;
        const char16_t* method;
        QStringList tests;
        const char16_t* message;
    };
    // The required children are asked for in the order top, bottom, number, method code. A record
    // holding only the code is therefore dropped for its top, and the bottom and number it also
    // lacks are not mentioned. The method's text is not required in 300: the first case has none
    // and is kept with an empty text.
    const std::vector<Case> cases = {
        {"test names everywhere, in document order",
         {{"_試験名", "a"}, {"_上端深度", "1.00"}, {"_試験名", "b"}, {"_下端深度", "2.00"}, {"_試料番号", "S1"},
          {"_採取方法コード", "100"}, {"_試験名", "c"}},
         true,
         u"S1",
         100,
         u"",
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         nullptr},
        {"reversed, repeated single children: the first counts",
         {{"_採取方法", "m1"}, {"_採取方法", "m2"}, {"_採取方法コード", "200"}, {"_採取方法コード", "100"},
          {"_試料番号", "S1"}, {"_試料番号", "S2"}, {"_下端深度", "2.00"}, {"_上端深度", "1.00"}},
         true,
         u"S1",
         200,
         u"m1",
         {},
         nullptr},
        {"no number", {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}, {"_採取方法コード", "100"}, {"_試験名", "a"}},
         false, nullptr, 0, nullptr, {}, u"試料採取_試料番号は必須です"},
        {"no method code", {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}, {"_試料番号", "S1"}},
         false, nullptr, 0, nullptr, {}, u"試料採取_採取方法コードは必須です"},
        {"nothing but the code: dropped for the top", {{"_採取方法コード", "100"}},
         false, nullptr, 0, nullptr, {}, u"試料採取_上端深度は必須です"},
        {"no bottom", {{"_試料番号", "S1"}, {"_上端深度", "1.00"}, {"_採取方法コード", "100"}},
         false, nullptr, 0, nullptr, {}, u"試料採取_下端深度は必須です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBoringLogRecords records;
        const bool result =
            runSection(ReadSamplingSection, occurrence(QStringLiteral("試料採取"), c.children), 300, records);
        EXPECT_EQ(result, c.kept);
        if (!c.kept) {
            EXPECT_TRUE(records.Samplings.empty());
            EXPECT_EQ(errorTexts(), QStringList{QString::fromUtf16(c.message)});
            continue;
        }
        ASSERT_EQ(records.Samplings.size(), 1u);
        const TSampling& sampling = records.Samplings[0];
        // The kept cases all run from 1.00 to 2.00, so the depths are written here and not in the
        // table. A kept case with other depths would need fields of its own in Case.
        EXPECT_EQ(sampling.TopDepth.GetRawValue(), 100000);
        EXPECT_EQ(sampling.Depth.GetRawValue(), 200000);
        EXPECT_EQ(sampling.SampleNumber, QString::fromUtf16(c.number));
        EXPECT_EQ(sampling.MethodCode, c.methodCode);
        EXPECT_EQ(sampling.Method, QString::fromUtf16(c.method));
        // The names stand at the first, third and last place among the record's children.
        // Comparing the whole list shows that none is lost when other children come between, and
        // that their order holds.
        EXPECT_EQ(sampling.TestNames, c.tests);
        EXPECT_TRUE(errorTexts().isEmpty());
    }
}

namespace {

// A version-300 rock group of the given children, read by its own reader.
struct GroupRead {
    // Stays false when the text does not parse or no group is found. Such a failure cannot pass
    // for a refused group, since errors is then empty and the refused case expects a message.
    bool result = false;
    TRockSoilPart part;
    QStringList errors;
};

// Calls the group reader directly, without the section reader around it. The part it was given can
// then be looked at even when the group is refused.
GroupRead readGroup(const std::vector<Child>& children)
{
    GroupRead out;
    const QString g = QStringLiteral("岩石土区分");
    // The group is put inside a layer with a depth, because the frame below finds it by walking
    // the layer's children.
    const QString layer = xmlElement(g, xmlElement(g + u"_下端深度", QStringLiteral("1.00")) +
                                            occurrence(g + u"_岩石群", children));
    // The nodes and readers below refer into this document, so it has to outlive them.
    TXmlData document;
    if (!parseXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + layer, document))
        return out;
    // The layer is written last in the text. Taking the root's last child finds it whatever stands
    // before it, such as a node for the XML declaration.
    TXmlNode* const layerNode = document.GetRoot()->GetChild(document.GetRoot()->GetCount() - 1);
    TBoringLogRecords records;
    TBoringVersion version(300);
    TBedReadContext context(records, version, false);
    TXmlElementReader layerReader(layerNode);
    TSectionFrame frame(layerReader, g + u"_岩石群");
    // Next must have succeeded before Current is used. It moves the frame to the first child with
    // the group's name.
    if (!frame.Next())
        return out;
    TXmlElementReader groupReader(frame.Current());
    out.result = ReadRockGroup(context, groupReader, out.part, frame);
    // Taken from an error list that outlasts the call, so the caller has to clear that list before
    // each group.
    out.errors = errorTexts();
    return out;
}

// The element is named in full because occurrence completes only the names of children, not names
// inside their content. The result is used as the content of a 岩石土コード child.
QString rockCode(const char* rock)
{
    return xmlElement(QStringLiteral("岩石土区分_岩石"), QString::fromUtf8(rock));
}

} // namespace

TEST(RecordChildren, RockGroups)
{
    // kind is compared only where result is true. A refused group is compared with a newly made
    // part instead, so the 0 in its row is not an expected value.
    struct Case {
        const char* what;
        std::vector<Child> children;
        bool result;
        int kind;
        std::vector<int32_t> rocks; // the classes' rocks; empty: the part as made
    };
    // The group's code may stand anywhere among the rocks, so rocks met before it must not be
    // lost. With the codes 3 and then 2 the kind is 3. With an empty code and then 2 it is -1, as
    // the empty one counts, and the rocks are read all the same. In the last case a rock is
    // delivered, but the only code has a look-alike name, and the group is refused.
    const std::vector<Case> cases = {
        {"the code first", {{"_岩石群コード", "2"}, {"_岩石土コード", rockCode("211100000")}, {"_岩石土コード", rockCode("212100000")}},
         true, 2, {211100000, 212100000}},
        {"the code between and after the rocks",
         {{"_岩石土コード", rockCode("211100000")}, {"_岩石群コード", "3"}, {"_岩石土コード", rockCode("212100000")},
          {"_岩石群コード", "2"}, {"その他", "x"}, {"_岩石土コード", rockCode("213100000")}},
         true, 3, {211100000, 212100000, 213100000}},
        {"the code last", {{"_岩石土コード", rockCode("211100000")}, {"_岩石土コード", rockCode("212100000")}, {"_岩石群コード", "2"}},
         true, 2, {211100000, 212100000}},
        {"an empty first code counts", {{"_岩石群コード", ""}, {"_岩石群コード", "2"}, {"_岩石土コード", rockCode("211100000")}, {"_岩石土コード", rockCode("212100000")}},
         true, -1, {211100000, 212100000}},
        {"no code: the part stays as it was", {{"_岩石土コード", rockCode("211100000")}, {"岩石土区分_岩石群コードX", "2"}},
         false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // readGroup does not go through runSection, so a message of the case before would
        // otherwise still be in the list.
        quarn::ClearErrorLists();
        // The children of a group carry the section's name, not the group's. Left to occurrence,
        // "_岩石群コード" would become 岩石土区分_岩石群_岩石群コード, so the names are completed here and reach it
        // without a leading underscore.
        std::vector<Child> children;
        for (const Child& child : c.children)
            children.push_back({child.first.startsWith(u'_') ? QStringLiteral("岩石土区分") + child.first : child.first,
                                child.second});
        const GroupRead read = readGroup(children);
        EXPECT_EQ(read.result, c.result);
        if (!c.result) {
            EXPECT_EQ(read.errors, QStringList{QStringLiteral("岩石土区分_岩石群コードは必須です")});
            // A refused group must leave no trace, not even of the rock read before the code was
            // found missing. The comparison is with a new part rather than fixed numbers, so it
            // still holds if the defaults change.
            const TRockSoilPart untouched;
            ASSERT_EQ(read.part.GetRockClassCount(), untouched.GetRockClassCount());
            EXPECT_EQ(read.part.Kind, untouched.Kind);
            // A newly made part already has a class without a rock, so the equal count above does
            // not by itself show that the delivered rock was left out.
            EXPECT_TRUE(read.part.Classes[0].Rock.IsNoValue());
            continue;
        }
        EXPECT_TRUE(read.errors.isEmpty());
        EXPECT_EQ(read.part.Kind, c.kind);
        // Stops the test before the loop could index past the classes that were read.
        ASSERT_EQ(read.part.GetRockClassCount(), static_cast<int>(c.rocks.size()));
        for (size_t i = 0; i < c.rocks.size(); ++i)
            EXPECT_EQ(read.part.Classes[i].Rock.GetRawValue(), c.rocks[i]);
    }
}

namespace {

// One record of a section read by its reader: whether it is kept, the
// messages, and a look at the records.
struct RecordCase {
    const char* what;
    int version;
    std::vector<Child> children;
    // The result expected of the section reader. It can be false although a record stands: a
    // judgement table that loses one of its rows stays but fails its section.
    bool kept;
    QStringList messages;
    // Called for each case without a test for being empty, so it must be set even where nothing is
    // kept. An ASSERT inside it ends only this function, and the remaining cases still run.
    std::function<void(const TBoringLogRecords&)> check;
};

// Each case gets new records and a body of a single record. The messages are compared as a whole
// list, so their order counts and an unexpected one fails the case.
void runRecordCases(SectionReader reader, const QString& name, const std::vector<RecordCase>& cases)
{
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        TBoringLogRecords records;
        EXPECT_EQ(runSection(reader, occurrence(name, c.children), c.version, records), c.kept);
        EXPECT_EQ(errorTexts(), c.messages);
        c.check(records);
    }
}

} // namespace

TEST(RecordChildren, WaterLevelRecords)
{
    const auto none = [](const TBoringLogRecords& r) { EXPECT_TRUE(r.WaterLevels.empty()); };
    // A missing state code is treated by version: 300 reports it, keeps the record and goes on, so
    // a missing level is reported as well, while 201 drops the record at once. In 200 a missing
    // kind code is reported and the record kept. 400 names the state child 削孔状況コード and has no kind
    // code.
    const std::vector<RecordCase> cases = {
        {"reversed, repeated: the first counts",
         300,
         {{"_水位種別備考", "r"}, {"_水位種別コード", "12"}, {"_孔内水位", "3.00"}, {"_孔内水位", "4.00"},
          {"_掘削状況", "s"}, {"_掘削状況コード", "2"}, {"_測定年月日", "2020-01-02"}, {"_測定年月日", "x"}},
         true,
         {},
         [](const TBoringLogRecords& r) {
             ASSERT_EQ(r.WaterLevels.size(), 1u);
             const TBoreholeWaterLevel& level = r.WaterLevels[0];
             // The second date, "x", raises no message: occurrences after the first are not
             // examined.
             EXPECT_EQ(level.MeasuredDate, QStringLiteral("2020-01-02"));
             // Goes through the same conversion as a delivered code, so the test does not fix the
             // value by which the state is held.
             EXPECT_EQ(level.DrillingStateCode, DrillingStateFromCode(2));
             EXPECT_EQ(level.DrillingState, QStringLiteral("s"));
             EXPECT_EQ(level.WaterLevel.GetRawValue(), 300000);
             EXPECT_EQ(level.KindCode.GetRawValue(), 12);
             EXPECT_EQ(level.KindRemark, QStringLiteral("r"));
         }},
        {"300 without the state code: kept and reported",
         300,
         {{"_測定年月日", "2020-01-02"}, {"_孔内水位", "3.00"}},
         true,
         {QStringLiteral("孔内水位_掘削状況コードは必須です")},
         [](const TBoringLogRecords& r) {
             ASSERT_EQ(r.WaterLevels.size(), 1u);
             // The state is marked as not given with -1, so it cannot be confused with a delivered
             // code.
             EXPECT_EQ(r.WaterLevels[0].DrillingStateCode, -1);
         }},
        {"300 without the state code and the level: both reported",
         300,
         {{"_測定年月日", "2020-01-02"}},
         false,
         {QStringLiteral("孔内水位_掘削状況コードは必須です"), QStringLiteral("孔内水位_孔内水位は必須です")},
         none},
        {"201 without the state code: dropped",
         201,
         {{"_孔内水位", "3.00"}, {"_測定年月日", "2020-01-02"}},
         false,
         {QStringLiteral("孔内水位_掘削状況コードは必須です")},
         none},
        {"no date", 300, {{"_掘削状況コード", "2"}, {"_孔内水位", "3.00"}}, false, {QStringLiteral("孔内水位_測定年月日は必須です")}, none},
        {"200 without the kind code",
         200,
         {{"_測定年月日", "2020-01-02"}, {"_掘削状況コード", "2"}, {"_孔内水位", "3.00"}},
         true,
         {QStringLiteral("孔内水位_水位種別コードは必須です")},
         [](const TBoringLogRecords& r) { ASSERT_EQ(r.WaterLevels.size(), 1u); }},
        {"400: the kind code is not defined, the remark gives the kind",
         400,
         {{"_測定年月日", "2020-01-02"}, {"_削孔状況コード", "2"}, {"_水位種別コード", "12"}, {"_孔内水位", "3.00"},
          {"_水位種別備考", "泥水被圧"}},
         true,
         {QStringLiteral("このバージョンにおいて孔内水位_水位種別コードは定義されていません")},
         [](const TBoringLogRecords& r) {
             ASSERT_EQ(r.WaterLevels.size(), 1u);
             // The delivered 12 is reported and not used. The kind comes from the remark 泥水被圧,
             // which stands for 23.
             EXPECT_EQ(r.WaterLevels[0].KindCode.GetRawValue(), 23);
             // The remark is emptied once it has been turned into the kind. A null and an empty
             // QString compare equal, so this asks only that no text is left.
             EXPECT_EQ(r.WaterLevels[0].KindRemark, QString());
         }},
    };
    runRecordCases(ReadWaterLevelSection, QStringLiteral("孔内水位"), cases);
}

TEST(RecordChildren, DrillingRecords)
{
    // The date is asked for before the depth: a record with neither is dropped for the date alone.
    // The casing depth is a single child that fills a list, so two of them, 1.00 and 2.00, still
    // make one casing. In 200 a missing casing is reported but does not cost the record.
    runRecordCases(ReadDrillingProgressSection, QStringLiteral("掘削工程"),
                   {
                       {"reversed, repeated casing: the first counts",
                        300,
                        {{"_ケーシング下端深度", "1.00"}, {"_ケーシング下端深度", "2.00"}, {"_掘進深度", "5.00"},
                         {"_測定年月日", "2020-01-02"}},
                        true,
                        {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.DrillingProcesses.size(), 1u);
                            EXPECT_EQ(r.DrillingProcesses[0].Date, QStringLiteral("2020-01-02"));
                            EXPECT_EQ(r.DrillingProcesses[0].Depth.GetRawValue(), 500000);
                            ASSERT_EQ(r.DrillingProcesses[0].Casings.size(), 1u);
                            EXPECT_EQ(r.DrillingProcesses[0].Casings[0].Depth.GetRawValue(), 100000);
                        }},
                       {"200 without a casing",
                        200,
                        {{"_測定年月日", "2020-01-02"}, {"_掘進深度", "5.00"}},
                        true,
                        {QStringLiteral("掘削工程_ケーシング下端深度は必須です")},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.DrillingProcesses.size(), 1u);
                            // No casing is made up for the missing child; the list stays empty.
                            EXPECT_TRUE(r.DrillingProcesses[0].Casings.empty());
                        }},
                       {"no depth", 300, {{"_測定年月日", "2020-01-02"}}, false, {QStringLiteral("掘削工程_掘進深度は必須です")},
                        [](const TBoringLogRecords& r) { EXPECT_TRUE(r.DrillingProcesses.empty()); }},
                       {"neither: dropped for the date", 300, {{"掘削工程_掘進深度X", "1"}}, false,
                        {QStringLiteral("掘削工程_測定年月日は必須です")},
                        [](const TBoringLogRecords& r) { EXPECT_TRUE(r.DrillingProcesses.empty()); }},
                   });
    // What a kind code means depends on the version. In 400, code 9 with the text 増粘剤 is held as
    // 5, while 300 does not know code 4 and holds -1 without a message. The record without a drain
    // lacks the code too, but is reported only for the drain, which is asked for first.
    runRecordCases(ReadWaterSupplySection, QStringLiteral("送水条件"),
                   {
                       {"reversed, 400 thickener by its name",
                        400,
                        {{"_送水種類", "増粘剤"}, {"_送水種類コード", "9"}, {"_排水量", "7"}, {"_送水量", "8"},
                         {"_送水圧", "0.5"}, {"_下端深度", "2.00"}},
                        true,
                        {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.WaterSupplies.size(), 1u);
                            const TWaterSupply& w = r.WaterSupplies[0];
                            EXPECT_EQ(w.Depth.GetRawValue(), 200000);
                            // The scales differ by quantity: the pressure "0.5" is 5000, in units
                            // of 1/10000, the depth "2.00" is 200000, and the rates are held as
                            // written.
                            EXPECT_EQ(w.SupplyPressure.GetRawValue(), 5000);
                            EXPECT_EQ(w.SupplyRate.GetRawValue(), 8);
                            EXPECT_EQ(w.DrainRate.GetRawValue(), 7);
                            EXPECT_EQ(w.FluidCode, 5);
                            // The name has been taken up by the code, so the text is not kept a
                            // second time.
                            EXPECT_EQ(w.Fluid, QString());
                        }},
                       {"300 without the kind text, code 4 unknown there",
                        300,
                        {{"_下端深度", "2.00"}, {"_送水圧", "0.5"}, {"_送水量", "8"}, {"_排水量", "7"}, {"_送水種類コード", "4"}},
                        true,
                        {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.WaterSupplies.size(), 1u);
                            // The unknown code is not stored as 4. It becomes -1, the record is
                            // kept, and nothing is reported.
                            EXPECT_EQ(r.WaterSupplies[0].FluidCode, -1);
                        }},
                       {"no drain: dropped for it, before the code",
                        300,
                        {{"_下端深度", "2.00"}, {"_送水圧", "0.5"}, {"_送水量", "8"}},
                        false,
                        {QStringLiteral("送水条件_排水量は必須です")},
                        [](const TBoringLogRecords& r) { EXPECT_TRUE(r.WaterSupplies.empty()); }},
                       {"no code", 300, {{"_下端深度", "2.00"}, {"_送水圧", "0.5"}, {"_送水量", "8"}, {"_排水量", "7"}, {"_送水種類", "x"}},
                        false, {QStringLiteral("送水条件_送水種類コードは必須です")},
                        [](const TBoringLogRecords& r) { EXPECT_TRUE(r.WaterSupplies.empty()); }},
                   });
    // Only the depth decides whether the record is kept. In 201 both names are wanted and
    // reported, the tube before the bit, and the record stays without them.
    runRecordCases(ReadTubeBitSection, QStringLiteral("コアチューブビット"),
                   {
                       {"reversed, repeated", 300,
                        {{"_ビット名", "b"}, {"_ビット名", "c"}, {"_コアチューブ名", "t"}, {"_下端深度", "1.00"}}, true, {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.CoreTubeBits.size(), 1u);
                            EXPECT_EQ(r.CoreTubeBits[0].CoreTubeName, QStringLiteral("t"));
                            EXPECT_EQ(r.CoreTubeBits[0].BitName, QStringLiteral("b"));
                        }},
                       {"201 without the names: both reported in order", 201, {{"_下端深度", "1.00"}}, true,
                        {QStringLiteral("コアチューブビット_コアチューブ名は必須です"), QStringLiteral("コアチューブビット_ビット名は必須です")},
                        [](const TBoringLogRecords& r) { ASSERT_EQ(r.CoreTubeBits.size(), 1u); }},
                       {"no depth", 300, {{"_コアチューブ名", "t"}}, false, {QStringLiteral("コアチューブビット_下端深度は必須です")},
                        [](const TBoringLogRecords& r) { EXPECT_TRUE(r.CoreTubeBits.empty()); }},
                   });
    // The depth and the pressure are both required, so the record without its pressure is dropped
    // and not kept with an empty value.
    runRecordCases(ReadPressingConditionSection, QStringLiteral("給圧条件"),
                   {
                       {"reversed", 300, {{"_給圧", "1.5"}, {"_下端深度", "1.00"}}, true, {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.FeedPressures.size(), 1u);
                            // Held in units of 1/10000, as the supply pressure is: "1.5" gives
                            // 15000.
                            EXPECT_EQ(r.FeedPressures[0].FeedPressure.GetRawValue(), 15000);
                        }},
                       {"no pressure", 300, {{"_下端深度", "1.00"}}, false, {QStringLiteral("給圧条件_給圧は必須です")},
                        [](const TBoringLogRecords& r) { EXPECT_TRUE(r.FeedPressures.empty()); }},
                   });
    // The value's child has the same name as the section with the section's name in front,
    // 回転数_回転数, which is why the shorthand "_回転数" appears inside 回転数.
    runRecordCases(ReadRotationSection, QStringLiteral("回転数"),
                   {
                       {"reversed, repeated", 300, {{"_回転数", "60"}, {"_回転数", "70"}, {"_下端深度", "1.00"}}, true, {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.Rotations.size(), 1u);
                            EXPECT_EQ(r.Rotations[0].Value, 60);
                        }},
                       {"no depth", 300, {{"_回転数", "60"}}, false, {QStringLiteral("回転数_下端深度は必須です")},
                        [](const TBoringLogRecords& r) { EXPECT_TRUE(r.Rotations.empty()); }},
                   });
}

TEST(RecordChildren, DrillingSpeedsReachTheMergedTable)
{
    // speeds holds the rows expected in the merged table. An empty list means that the record was
    // dropped and must not leave a row behind, not even one without a speed.
    struct Case {
        const char* what;
        std::vector<Child> children;
        std::vector<int32_t> speeds;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"reversed, repeated", {{"_掘進速度", "12"}, {"_掘進速度", "13"}, {"_下端深度", "1.00"}}, {12}, {}},
        {"no value", {{"_下端深度", "1.00"}}, {}, {QStringLiteral("掘進速度_掘進速度は必須です")}},
        {"no depth", {{"その他", "1"}, {"_掘進速度", "12"}}, {}, {QStringLiteral("掘進速度_下端深度は必須です")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBoringLogRecords records;
        // Reads a whole log body, unlike the other tests, because the speeds are checked in
        // CoreDrillings, where they stand after the sections have been merged.
        readLogBody(occurrence(QStringLiteral("掘進速度"), c.children), 300, records);
        QStringList messages;
        // Reading a whole body may report other sections as well. Only messages that begin with
        // this section's name belong to the case.
        for (const QString& message : errorTexts()) {
            if (message.startsWith(u"掘進速度"))
                messages.append(message);
        }
        EXPECT_EQ(messages, c.messages);
        // The sizes must agree before the loop indexes the rows by the expected speeds.
        ASSERT_EQ(records.CoreDrillings.size(), c.speeds.size());
        for (size_t i = 0; i < c.speeds.size(); ++i)
            EXPECT_EQ(records.CoreDrillings[i].AdvanceSpeed.GetRawValue(), c.speeds[i]);
    }
}

TEST(RecordChildren, JudgementTables)
{
    // The code and the symbol are required and drop the record. In 201 the division and the
    // description are wanted too, but their absence is only reported, in that order, and the
    // record stays.
    runRecordCases(ReadHardnessTableSection, QStringLiteral("硬軟区分判定表"),
                   {
                       {"reversed, repeated", 300,
                        {{"_説明", "d"}, {"_区分", "c"}, {"_記号", "s"}, {"_記号", "t"}, {"_コード", "3"}, {"_コード", "4"}},
                        true, {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.HardnessCodes.size(), 1u);
                            EXPECT_EQ(r.HardnessCodes[0].Code, 3);
                            EXPECT_EQ(r.HardnessCodes[0].Symbol, QStringLiteral("s"));
                            EXPECT_EQ(r.HardnessCodes[0].Class, QStringLiteral("c"));
                            EXPECT_EQ(r.HardnessCodes[0].Description, QStringLiteral("d"));
                        }},
                       {"201 without division and description: reported in that order", 201,
                        {{"_記号", "s"}, {"_コード", "3"}}, true,
                        {QStringLiteral("硬軟区分判定表_区分は必須です"), QStringLiteral("硬軟区分判定表_説明は必須です")},
                        [](const TBoringLogRecords& r) { ASSERT_EQ(r.HardnessCodes.size(), 1u); }},
                       {"no code", 300, {{"_記号", "s"}}, false, {QStringLiteral("硬軟区分判定表_コードは必須です")},
                        [](const TBoringLogRecords& r) { EXPECT_TRUE(r.HardnessCodes.empty()); }},
                       {"no symbol", 300, {{"_コード", "3"}, {"_説明", "d"}}, false, {QStringLiteral("硬軟区分判定表_記号は必須です")},
                        [](const TBoringLogRecords& r) { EXPECT_TRUE(r.HardnessCodes.empty()); }},
                   });

    const QString g = QStringLiteral("岩級区分判定表");
    // A row's children carry the table's name, not 判定's. occurrence is therefore called with the
    // table's name, and its outer element is cut off again. The name has 7 characters, so mid(9)
    // removes the opening tag with its two brackets and chopped(10) the closing tag with its three
    // marks. This holds only while xmlElement writes bare tags, without attributes or white space.
    const auto row = [&](const std::vector<Child>& children) { return Child(g + u"_判定", occurrence(g, children).mid(g.size() + 2).chopped(g.size() + 3)); };
    // Here a dropped row and a kept table go together. A row without its code or symbol is
    // reported and left out, the section's result becomes false, and the table still stands with
    // its other rows and its item names.
    runRecordCases(ReadRockGradeTableSection, g,
                   {
                       {"items and descriptions in document order, rows reversed inside", 300,
                        {{"_項目名", "i1"}, row({{"_説明", "d1"}, {"_記号", "s"}, {"_説明", "d2"}, {"_コード", "1"}, {"_コード", "2"}}),
                         {"_項目名", "i2"}, row({{"_記号", "t"}}), row({{"_コード", "3"}, {"_記号", "u"}})},
                        false, {QStringLiteral("岩級区分判定表_コードは必須です")},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.RockClassJudgements.size(), 1u);
                            const TJudgementTable& table = r.RockClassJudgements[0];
                            EXPECT_EQ(table.ItemNames, (QStringList{QStringLiteral("i1"), QStringLiteral("i2")}));
                            // Three rows are delivered. The middle one, with the symbol t, has no
                            // code and falls out, so the row at index 1 is the third of the
                            // document.
                            ASSERT_EQ(table.Rows.size(), 2u);
                            EXPECT_EQ(table.Rows[0].Code, 1);
                            EXPECT_EQ(table.Rows[0].Symbol, QStringLiteral("s"));
                            // Descriptions are repeated children that are all wanted: both are
                            // kept in order, while of the row's two codes only the first counts.
                            EXPECT_EQ(table.Rows[0].Descriptions, (QStringList{QStringLiteral("d1"), QStringLiteral("d2")}));
                            EXPECT_EQ(table.Rows[1].Code, 3);
                            EXPECT_TRUE(table.Rows[1].Descriptions.isEmpty());
                        }},
                       {"a row without its symbol", 300, {row({{"_コード", "1"}, {"_説明", "d"}})}, false,
                        {QStringLiteral("岩級区分判定表_記号は必須です")},
                        [](const TBoringLogRecords& r) {
                            // The table is kept even though its only row was dropped and it has no
                            // item names.
                            ASSERT_EQ(r.RockClassJudgements.size(), 1u);
                            EXPECT_TRUE(r.RockClassJudgements[0].Rows.empty());
                            EXPECT_TRUE(r.RockClassJudgements[0].ItemNames.isEmpty());
                        }},
                   });
}

TEST(RecordChildren, InSituTests)
{
    // A complete record, from which the cases below are made by reversing it, adding to it or
    // leaving children out. Changing a value here changes what several of them expect.
    const std::vector<Child> loading = {{"_試験深度", "5.00"}, {"_試験方法コード", "11"}, {"_試験方法", "m"},
                                        {"_載荷パターン", "p"}, {"_初期圧", "1.5"},        {"_降伏圧", "2.5"},
                                        {"_変形係数", "1.5E+03"}, {"_割線弾性係数", "2.5E+03"}, {"_接線弾性係数", "3.5E+03"}};
    // Compares with the short names, underscore included, as occurrence has not yet completed
    // them. Every occurrence of a listed name is left out and the rest keep their order. A
    // misspelt name removes nothing, and the case would then test the complete record.
    auto without = [](std::vector<Child> children, std::initializer_list<const char*> names) {
        std::vector<Child> kept;
        for (const Child& child : children) {
            bool out = false;
            for (const char* name : names)
                out = out || child.first == QString::fromUtf8(name);
            if (!out)
                kept.push_back(child);
        }
        return kept;
    };
    std::vector<Child> loadingRepeated = loading;
    // Placed before the yield pressure already there, so 9.5 is now the first and has to count.
    loadingRepeated.insert(loadingRepeated.begin(), {"_降伏圧", "9.5"});
    // Placed after the depth already there, so 5.00 has to stay the depth.
    loadingRepeated.push_back({"_試験深度", "9.00"});
    const auto noLoading = [](const TBoringLogRecords& r) { EXPECT_TRUE(r.PoreLoadings.empty()); };
    // The pattern and the moduli depend on the version. 110 reports a delivered pattern as not
    // defined and leaves the secant and tangent moduli without a value, though the record has
    // them. In 200 a missing pattern is reported without dropping the record, so the missing yield
    // pressure after it is reported too. The method code is asked for before the pattern: without
    // it the record ends there, and the pattern is not mentioned.
    runRecordCases(ReadPoreLoadingSection, QStringLiteral("孔内水平載荷試験"),
                   {
                       {"reversed", 300, std::vector<Child>(loading.rbegin(), loading.rend()), true, {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.PoreLoadings.size(), 1u);
                            const TPoreLoading& p = r.PoreLoadings[0];
                            EXPECT_EQ(p.Depth.GetRawValue(), 500000);
                            EXPECT_EQ(p.MethodCode, 11);
                            EXPECT_EQ(p.Method, QStringLiteral("m"));
                            EXPECT_EQ(p.LoadingPattern, QStringLiteral("p"));
                            // These pressures are held in tenths, so "1.5" is 15, unlike the feed
                            // and supply pressures with their finer scale.
                            EXPECT_EQ(p.InitialPressure.GetRawValue(), 15);
                            EXPECT_EQ(p.YieldPressure.GetRawValue(), 25);
                            // The moduli are written with an exponent, which is held apart from
                            // the digits: 1.5E+03 has the exponent 3.
                            EXPECT_EQ(p.DeformationModulus.GetExponent(), 3);
                            EXPECT_EQ(p.SecantModulus.GetExponent(), 3);
                            // The digits alone, in hundredths: 3.5E+03 gives 350, not 3500.
                            EXPECT_EQ(p.TangentModulus.GetRawValue(), 350);
                        }},
                       {"repeated: the first counts", 300, loadingRepeated, true, {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.PoreLoadings.size(), 1u);
                            EXPECT_EQ(r.PoreLoadings[0].Depth.GetRawValue(), 500000);
                            // The 9.5 put in front, in tenths. 25 here would mean that the later
                            // occurrence had replaced it.
                            EXPECT_EQ(r.PoreLoadings[0].YieldPressure.GetRawValue(), 95);
                        }},
                       {"110: the pattern is not defined, the moduli not read", 110, loading, true,
                        {QStringLiteral("このバージョンにおいて孔内水平載荷試験_載荷パターンは定義されていません")},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.PoreLoadings.size(), 1u);
                            EXPECT_EQ(r.PoreLoadings[0].LoadingPattern, QString());
                            EXPECT_TRUE(r.PoreLoadings[0].SecantModulus.IsNoValue());
                            EXPECT_TRUE(r.PoreLoadings[0].TangentModulus.IsNoValue());
                        }},
                       {"200 without the pattern, then without the yield: both reported", 200,
                        without(loading, {"_載荷パターン", "_降伏圧"}), false,
                        {QStringLiteral("孔内水平載荷試験_載荷パターンは必須です"), QStringLiteral("孔内水平載荷試験_降伏圧は必須です")},
                        noLoading},
                       {"no method code: dropped before the pattern is looked at", 200,
                        without(loading, {"_試験方法コード", "_載荷パターン"}), false,
                        {QStringLiteral("孔内水平載荷試験_試験方法コードは必須です")}, noLoading},
                       {"no depth", 300, without(loading, {"_試験深度"}), false, {QStringLiteral("孔内水平載荷試験_試験深度は必須です")},
                        noLoading},
                       {"no modulus", 300, without(loading, {"_変形係数"}), false, {QStringLiteral("孔内水平載荷試験_変形係数は必須です")},
                        noLoading},
                   });

    const auto noWave = [](const TBoringLogRecords& r) { EXPECT_TRUE(r.PWaves.empty()); };
    // The excitation method is not defined in 110, where a delivered one is reported and the
    // record kept. 200 wants it, so its absence is reported, and reading goes on to the speed,
    // whose absence drops the record.
    runRecordCases(ReadPWaveSection, QStringLiteral("P波試験"),
                   {
                       {"reversed, repeated", 300,
                        {{"_速度", "1500"}, {"_速度", "1600"}, {"_起振方式", "板叩き"}, {"_下端深度", "2.00"}, {"_上端深度", "1.00"}},
                        true, {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.PWaves.size(), 1u);
                            EXPECT_EQ(r.PWaves[0].TopDepth.GetRawValue(), 100000);
                            EXPECT_EQ(r.PWaves[0].Velocity.GetRawValue(), 1500);
                            EXPECT_EQ(r.PWaves[0].ExcitationMethod, QStringLiteral("板叩き"));
                        }},
                       {"110 with a method", 110, {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}, {"_起振方式", "x"}, {"_速度", "1"}},
                        true, {QStringLiteral("このバージョンにおいてP波試験_起振方式は定義されていません")},
                        [](const TBoringLogRecords& r) { ASSERT_EQ(r.PWaves.size(), 1u); }},
                       {"200 without method and speed", 200, {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}}, false,
                        {QStringLiteral("P波試験_起振方式は必須です"), QStringLiteral("P波試験_速度は必須です")}, noWave},
                       {"no bottom", 300, {{"_上端深度", "1.00"}, {"_速度", "1"}}, false, {QStringLiteral("P波試験_下端深度は必須です")},
                        noWave},
                   });
}

TEST(RecordChildren, GeologicalAgesAndStrata)
{
    const auto noAge = [](const TBoringLogRecords& r) { EXPECT_TRUE(r.GeologicalAges.empty()); };
    // The name's child is 地質時代名 in 300 but 時代名 in 210. The code belongs to 210; 300 reports it as
    // not defined. The limits are read in 300 and passed over in 210. A missing name in 300 does
    // not stop the reading, so the limits after it still count, but a missing top drops the record
    // before its code can be reported.
    runRecordCases(ReadGeologicalAgeSection, QStringLiteral("地質時代"),
                   {
                       {"300 reversed, repeated; the code is not defined", 300,
                        {{"_変成年代下限", "4"}, {"_変成年代上限", "3"}, {"_形成年代下限", "2"}, {"_形成年代上限", "1"},
                         {"_形成年代上限", "9"}, {"_地質時代名", "n"}, {"_コード", "5"}, {"_下端深度", "2.00"}, {"_上端深度", "1.00"}},
                        true, {QStringLiteral("このバージョンにおいて地質時代_コードは定義されていません")},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.GeologicalAges.size(), 1u);
                            const TGeologicalAge& age = r.GeologicalAges[0];
                            EXPECT_EQ(age.Name, QStringLiteral("n"));
                            // The delivered 5 is not stored. The code stays at 0 while the message
                            // tells that it was met.
                            EXPECT_EQ(age.LegacyCode.GetRawValue(), 0);
                            EXPECT_EQ(age.FormationUpper.GetRawValue(), 1);
                            EXPECT_EQ(age.FormationLower.GetRawValue(), 2);
                            EXPECT_EQ(age.MetamorphismUpper.GetRawValue(), 3);
                            EXPECT_EQ(age.MetamorphismLower.GetRawValue(), 4);
                        }},
                       {"300 without the name: reported, the limits still read", 300,
                        {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}, {"_形成年代上限", "1"}}, true,
                        {QStringLiteral("地質時代_地質時代名は必須です")},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.GeologicalAges.size(), 1u);
                            EXPECT_EQ(r.GeologicalAges[0].FormationUpper.GetRawValue(), 1);
                        }},
                       {"210 keeps the code, ignores the limits", 210,
                        {{"_形成年代上限", "1"}, {"_時代名", "n"}, {"_コード", "5"}, {"_コード", "6"}, {"_上端深度", "1.00"}, {"_下端深度", "2.00"}},
                        true, {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.GeologicalAges.size(), 1u);
                            EXPECT_EQ(r.GeologicalAges[0].LegacyCode.GetRawValue(), 5);
                            EXPECT_EQ(r.GeologicalAges[0].Name, QStringLiteral("n"));
                            // Only the upper limit is delivered, as 1. Had it been read, it would
                            // differ from the lower one, so equal values show that both were left
                            // as made.
                            EXPECT_EQ(r.GeologicalAges[0].FormationLower.GetRawValue(), r.GeologicalAges[0].FormationUpper.GetRawValue());
                        }},
                       {"no top: dropped before the code is looked at", 300, {{"_下端深度", "2.00"}, {"_コード", "5"}}, false,
                        {QStringLiteral("地質時代_上端深度は必須です")}, noAge},
                   });
    // Both depths are required. The name is only reported when it is missing in 201, and the
    // record stays.
    runRecordCases(ReadStratumSection, QStringLiteral("地層岩体区分"),
                   {
                       {"reversed, repeated", 300,
                        {{"_地層岩体名", "a"}, {"_地層岩体名", "b"}, {"_下端深度", "2.00"}, {"_上端深度", "1.00"}}, true, {},
                        [](const TBoringLogRecords& r) {
                            ASSERT_EQ(r.StrataUnits.size(), 1u);
                            EXPECT_EQ(r.StrataUnits[0].Text, QStringLiteral("a"));
                            EXPECT_EQ(r.StrataUnits[0].Depth.GetRawValue(), 200000);
                        }},
                       {"201 without the name", 201, {{"_上端深度", "1.00"}, {"_下端深度", "2.00"}}, true,
                        {QStringLiteral("地層岩体区分_地層岩体名は必須です")},
                        [](const TBoringLogRecords& r) { ASSERT_EQ(r.StrataUnits.size(), 1u); }},
                       {"no bottom", 300, {{"_上端深度", "1.00"}, {"_地層岩体名", "a"}}, false,
                        {QStringLiteral("地層岩体区分_下端深度は必須です")},
                        [](const TBoringLogRecords& r) { EXPECT_TRUE(r.StrataUnits.empty()); }},
                   });
}

// Markup that is no element (comments, processing instructions, line breaks,
// an attribute, an element written empty) stands between and inside the
// records of a whole body: the records and messages are those of the same
// body without it. Layers, their rock groups and codes, penetration tests
// and judgement-table rows, in two runs with other sections between, a
// layer without its name between two whole ones.
TEST(RecordChildren, MarkupBetweenChildrenChangesNothing)
{
    const QString g = QStringLiteral("岩石土区分");
    // The marked form puts an attribute on the tag and a comment before the content, so the text
    // no longer comes first inside its element.
    const auto element = [](const QString& name, const QString& content, bool marked) {
        return marked ? u'<' + name + QStringLiteral(" a=\"1\"><!-- c -->") + content + QStringLiteral("</") + name + u'>'
                      : xmlElement(name, content);
    };
    // The children of one element, with markup between them when marked.
    const auto join = [](const QStringList& children, bool marked) {
        // Puts markup before the first child, between the children and after the last, so a walk
        // that took any such node for a child, or stopped at it, would change the result.
        return marked ? QStringLiteral("\r\n  <!-- x --><?pi y?>") + children.join(QStringLiteral("\r\n\t<!---->")) +
                            QStringLiteral("<?pi?>\r\n")
                      : children.join(QString());
    };
    // Builds the same sections twice from one description, so the two bodies differ in their
    // markup and in nothing else.
    const auto body = [&](bool marked) {
        const auto code = [&](const char* rock, bool emptyForm) {
            // The marked body writes the empty facies as a self-closing tag, the plain one as
            // xmlElement writes empty content. Both have to be read as the same empty child.
            QStringList codes{xmlElement(g + u"_岩石", QString::fromUtf8(rock))};
            // Written empty, the facies counts as delivered without a value.
            codes << (emptyForm ? (marked ? u'<' + g + QStringLiteral("_岩相/>") : xmlElement(g + u"_岩相", QString()))
                                : xmlElement(g + u"_岩相", QStringLiteral("2")));
            return xmlElement(g + u"_岩石土コード", join(codes, marked));
        };
        const auto layer = [&](const char* depth, const char* name, bool withName) {
            // With withName false the name's element is missing altogether rather than empty,
            // since an empty one would count as present. The name passed along is then not used.
            QStringList children{xmlElement(g + u"_下端深度", QString::fromUtf8(depth))};
            if (withName)
                children << element(g + u"_岩石土名", QString::fromUtf8(name), marked);
            // The group's code stands between the two rocks, so markup also falls between a rock
            // and a code that comes after it.
            children << xmlElement(g + u"_岩石群",
                                   join({code("211100000", false), xmlElement(g + u"_岩石群コード", QStringLiteral("2")),
                                         code("212100000", true)},
                                        marked));
            return xmlElement(g, join(children, marked));
        };
        // The children are out of order, with the total penetration before the start depth, so the
        // test needs them to be found by name and not by position.
        const QString spt = xmlElement(
            QStringLiteral("標準貫入試験"),
            join({xmlElement(QStringLiteral("標準貫入試験_合計貫入量"), QStringLiteral("30")),
                  xmlElement(QStringLiteral("標準貫入試験_開始深度"), QStringLiteral("1.15")),
                  element(QStringLiteral("標準貫入試験_0_10打撃回数"), QStringLiteral("3"), marked),
                  xmlElement(QStringLiteral("標準貫入試験_合計打撃回数"), QStringLiteral("9"))},
                 marked));
        const QString t = QStringLiteral("岩級区分判定表");
        // The item names stand on both sides of the row, and the row's descriptions on both sides
        // of its code and symbol, so that both lists have to be gathered across other children.
        const QString table = xmlElement(
            t, join({xmlElement(t + u"_項目名", QStringLiteral("i1")),
                     xmlElement(t + u"_判定", join({xmlElement(t + u"_説明", QStringLiteral("d1")),
                                                    xmlElement(t + u"_コード", QStringLiteral("1")),
                                                    xmlElement(t + u"_記号", QStringLiteral("A")),
                                                    xmlElement(t + u"_説明", QStringLiteral("d2"))},
                                                   marked)),
                     xmlElement(t + u"_項目名", QStringLiteral("i2"))},
                    marked));
        // Layers, tests and tables come in separate runs, so a section's reader is met again after
        // others have run. The layer without a name stands between two whole ones, and its loss
        // must not touch them.
        return join({layer("1.00", "砂岩", true), spt, table, layer("2.00", "", false), spt,
                     layer("3.00", "泥岩", true), table},
                    marked);
    };
    TBoringLogRecords plain;
    readLogBody(body(false), 300, plain);
    // Taken before the second body is read, because errorTexts then gives the messages of that
    // reading.
    const QStringList plainMessages = errorTexts();
    TBoringLogRecords marked;
    readLogBody(body(true), 300, marked);
    EXPECT_EQ(errorTexts(), plainMessages);
    // Compares the dumps of all the records, so a difference in a field not named below fails as
    // well.
    EXPECT_EQ(pelorum::test::dumpRecords(marked), pelorum::test::dumpRecords(plain));

    // What both read.
    EXPECT_EQ(plainMessages, QStringList{g + u"_岩石土名は必須です"});
    // Two bodies that were both read as empty would agree too, so the values from here on are
    // checked against fixed ones. Two of the three layers remain, the unnamed one having been
    // dropped.
    ASSERT_EQ(marked.RockSoils.size(), 2u);
    // The third layer of the document, now at index 1.
    EXPECT_EQ(marked.RockSoils[1].Name, QStringLiteral("泥岩"));
    ASSERT_EQ(marked.RockSoils[0].GetRockCount(), 1);
    const TRockSoilPart& part = marked.RockSoils[0].Rocks[0];
    EXPECT_EQ(part.Kind, 2);
    ASSERT_EQ(part.GetRockClassCount(), 2);
    // The first rock's facies as delivered; the second rock of the same group has it empty, which
    // shows that the value is not carried over from one class to the next.
    EXPECT_EQ(part.Classes[0].Form.GetRawValue(), 2);
    EXPECT_EQ(part.Classes[1].Rock.GetRawValue(), 212100000);
    EXPECT_TRUE(part.Classes[1].Form.IsNoValue());
    // The empty facies has no value but keeps the status 0, so both are checked: a value missing
    // for another reason could carry a different status.
    EXPECT_EQ(part.Classes[1].Form.Status, 0);
    ASSERT_EQ(marked.Spts.size(), 2u);
    EXPECT_EQ(marked.Spts[0].TopDepth.GetRawValue(), 115000);
    // The interval's blow count comes from the child written with an attribute and an inner
    // comment in the marked body, and still has to be read as 3.
    EXPECT_EQ(marked.Spts[0].GetInterval(0).First.GetRawValue(), 3);
    ASSERT_EQ(marked.RockClassJudgements.size(), 2u);
    // Taken from the second table, which was read after other sections: it must have its own two
    // names, without those of the first table added to them.
    EXPECT_EQ(marked.RockClassJudgements[1].ItemNames, (QStringList{QStringLiteral("i1"), QStringLiteral("i2")}));
    ASSERT_EQ(marked.RockClassJudgements[1].Rows.size(), 1u);
    EXPECT_EQ(marked.RockClassJudgements[1].Rows[0].Descriptions, (QStringList{QStringLiteral("d1"), QStringLiteral("d2")}));
}
