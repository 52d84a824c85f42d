// Records whose children are read in one walk: each wanted child counts at
// its first occurrence, as a lookup by name finds it, repeated children that
// are all wanted come in document order, foreign children are ignored, and
// a record without a required child is dropped for the first one missing in
// the order the reader asks for them.

#include "Exchangetestutil.h"
#include "Sectiontestutil.h"

#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadobservation.h"
#include "exchange/Bedreadrocksoil.h"
#include "exchange/Bedreadsampling.h"
#include "exchange/Bedsections.h"
#include "values/Numeric.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quarn;
using namespace pelorum::test;

namespace {

// The children of one occurrence of name: a child name starting with "_"
// gets the section's name in front.
QString occurrence(const QString& name, const std::vector<Child>& children)
{
    QString body;
    for (const Child& child : children)
        body += xmlElement(child.first.startsWith(u'_') ? name + child.first : child.first, child.second);
    return xmlElement(name, body);
}

} // namespace

TEST(RecordChildren, ColourRecords)
{
    struct Case {
        const char* what;
        int version;
        std::vector<Child> children;
        bool kept;
        int32_t depth;
        const char16_t* text;
        const char16_t* message;
    };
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
        EXPECT_EQ(runSection(ReadColorSection, body, c.version, records), c.kept);
        if (!c.kept) {
            EXPECT_TRUE(records.ColorTones.empty());
            EXPECT_EQ(errorTexts(), QStringList{QString::fromUtf16(c.message)});
            continue;
        }
        ASSERT_EQ(records.ColorTones.size(), 1u);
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
    EXPECT_FALSE(runSection(ReadColorSection, body, 300, records));
    ASSERT_EQ(records.ColorTones.size(), 3u);
    EXPECT_EQ(records.ColorTones[0].Text, QStringLiteral("a"));
    EXPECT_EQ(records.ColorTones[1].Depth.GetRawValue(), 200000);
    EXPECT_EQ(records.ColorTones[1].Text, QStringLiteral("b"));
    EXPECT_EQ(records.ColorTones[2].Depth.GetRawValue(), 400000);
    EXPECT_EQ(records.ColorTones[2].Text, QStringLiteral("d"));
    // Each missing child is reported once per section.
    EXPECT_EQ(errorTexts(), (QStringList{QStringLiteral("色調_下端深度は必須です"), QStringLiteral("色調_色調名は必須です")}));
}

TEST(RecordChildren, ObservationRecords)
{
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
        EXPECT_EQ(sampling.TopDepth.GetRawValue(), 100000);
        EXPECT_EQ(sampling.Depth.GetRawValue(), 200000);
        EXPECT_EQ(sampling.SampleNumber, QString::fromUtf16(c.number));
        EXPECT_EQ(sampling.MethodCode, c.methodCode);
        EXPECT_EQ(sampling.Method, QString::fromUtf16(c.method));
        EXPECT_EQ(sampling.TestNames, c.tests);
        EXPECT_TRUE(errorTexts().isEmpty());
    }
}

namespace {

// A version-300 rock group of the given children, read by its own reader.
struct GroupRead {
    bool result = false;
    TRockSoilPart part;
    QStringList errors;
};

GroupRead readGroup(const std::vector<Child>& children)
{
    GroupRead out;
    const QString g = QStringLiteral("岩石土区分");
    const QString layer = xmlElement(g, xmlElement(g + u"_下端深度", QStringLiteral("1.00")) +
                                            occurrence(g + u"_岩石群", children));
    TXmlData document;
    if (!parseXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + layer, document))
        return out;
    TXmlNode* const layerNode = document.GetRoot()->GetChild(document.GetRoot()->GetCount() - 1);
    TBoringLogRecords records;
    TBoringVersion version(300);
    TBedReadContext context(records, version, false);
    TXmlElementReader layerReader(layerNode);
    TSectionFrame frame(layerReader, g + u"_岩石群");
    if (!frame.Next())
        return out;
    TXmlElementReader groupReader(frame.Current());
    out.result = ReadRockGroup(context, groupReader, out.part, frame);
    out.errors = errorTexts();
    return out;
}

QString rockCode(const char* rock)
{
    return xmlElement(QStringLiteral("岩石土区分_岩石"), QString::fromUtf8(rock));
}

} // namespace

TEST(RecordChildren, RockGroups)
{
    struct Case {
        const char* what;
        std::vector<Child> children;
        bool result;
        int kind;
        std::vector<int32_t> rocks; // the classes' rocks; empty: the part as made
    };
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
        quarn::ClearErrorLists();
        std::vector<Child> children;
        for (const Child& child : c.children)
            children.push_back({child.first.startsWith(u'_') ? QStringLiteral("岩石土区分") + child.first : child.first,
                                child.second});
        const GroupRead read = readGroup(children);
        EXPECT_EQ(read.result, c.result);
        if (!c.result) {
            EXPECT_EQ(read.errors, QStringList{QStringLiteral("岩石土区分_岩石群コードは必須です")});
            const TRockSoilPart untouched;
            ASSERT_EQ(read.part.GetRockClassCount(), untouched.GetRockClassCount());
            EXPECT_EQ(read.part.Kind, untouched.Kind);
            EXPECT_TRUE(read.part.Classes[0].Rock.IsNoValue());
            continue;
        }
        EXPECT_TRUE(read.errors.isEmpty());
        EXPECT_EQ(read.part.Kind, c.kind);
        ASSERT_EQ(read.part.GetRockClassCount(), static_cast<int>(c.rocks.size()));
        for (size_t i = 0; i < c.rocks.size(); ++i)
            EXPECT_EQ(read.part.Classes[i].Rock.GetRawValue(), c.rocks[i]);
    }
}
