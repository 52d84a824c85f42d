// Layers of every format version, colours and observation notes.

#include "Exchangetestutil.h"
#include "Sectiontestutil.h"
#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadobservation.h"
#include "exchange/Bedreadrocksoil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quarn;
using namespace pelorum::test;

namespace {

// Version 110 layer: one depth, one name and one numeric code, and no symbol.
QString layer110(const char* depth, const char* name, const char* code)
{
    return group(QStringLiteral("地質区分"), {{"_深度", depth}, {"_地質名称1", name}, {"_地質コード1", code}});
}

// The second name, symbol and code are written as empty elements on purpose. Version 200 reports
// them when they are absent, and tests that expect no messages would fail without them.
QString layer200(const char* depth, const char* name, const char* code)
{
    return group(QStringLiteral("土質岩種区分"), {{"_下端深度", depth},
                                                  {"_土質岩種区分1", name},
                                                  {"_土質岩種記号1", "S"},
                                                  {"_分類コード1", code},
                                                  {"_土質岩種区分2", ""},
                                                  {"_土質岩種記号2", ""},
                                                  {"_分類コード2", ""}});
}

// A version-300 or 400 layer with rock groups given as lists of rock codes.
QString layerNew(int version, const QString& depth, const QString& name,
                 const std::vector<std::pair<QString, QStringList>>& groups = {})
{
    // Only 400 uses the new group name. Its name child repeats the group name after the
    // underscore, so it cannot be formed by swapping the prefix of the version 300 child.
    const QString g = version > 300 ? QStringLiteral("工学的地質区分名現場土質名") : QStringLiteral("岩石土区分");
    const QString nameChild =
        g + (version > 300 ? QStringLiteral("_工学的地質区分名現場土質名") : QStringLiteral("_岩石土名"));
    QString content = xmlElement(g + "_下端深度", depth) + xmlElement(nameChild, name);
    for (const auto& [groupCode, rocks] : groups) {
        QString codes;
        // A null code leaves the code child out, while an empty string writes it with empty text.
        // The callers rely on the difference: the first makes the group incomplete, the second
        // only gives it an unknown kind.
        if (!groupCode.isNull())
            codes += xmlElement(g + "_岩石群コード", groupCode);
        // Each rock gets a code element of its own inside the same group, so a group with two
        // rocks yields two classes of one part. An empty list leaves the group with nothing but
        // its code.
        for (const QString& rock : rocks)
            codes += xmlElement(g + "_岩石土コード", xmlElement(g + "_岩石", rock));
        content += xmlElement(g + "_岩石群", codes);
    }
    return xmlElement(g, content);
}

} // namespace

// Goes through the three layouts of a layer: 110 with a single code, 200 to 210 with two numbered
// sets, 300 and 400 with rock groups. The old layouts fill Codes and have the parts derived from
// them; the new ones fill the parts directly.
TEST(LayerSection, EachVersionFillsTheReaderOwnedFields)
{
    TBoringLogRecords v110;
    ASSERT_TRUE(runSection(ReadRockSoilSection, layer110("2.50", "砂", "300"), 110, v110));
    ASSERT_EQ(v110.RockSoils.size(), 1u);
    EXPECT_EQ(v110.RockSoils[0].Depth.GetRawValue(), 250000);
    EXPECT_EQ(v110.RockSoils[0].Codes[0].Name, QStringLiteral("砂"));
    EXPECT_EQ(v110.RockSoils[0].Codes[0].Code.GetRawValue(), 300);
    EXPECT_EQ(v110.RockSoils[0].Codes[0].Code.Status, 0);
    // The old layouts have no separate layer name. The name of the first code is taken over as the
    // name of the layer.
    EXPECT_EQ(v110.RockSoils[0].Name, QStringLiteral("砂"));
    // The code analysis ran: the part holds the converted code.
    ASSERT_EQ(v110.RockSoils[0].GetRockCount(), 1);
    // The delivered code 300 is not a rock code itself. The test asks only that the analysis found
    // some value, and that its status is 0 like that of a code that was read.
    EXPECT_FALSE(v110.RockSoils[0].Rocks[0].Classes.at(0).Rock.IsNoValue());
    EXPECT_EQ(v110.RockSoils[0].Rocks[0].Classes.at(0).Rock.Status, 0);

    for (int version : {200, 201, 210}) {
        SCOPED_TRACE(version);
        TBoringLogRecords records;
        ASSERT_TRUE(runSection(ReadRockSoilSection, layer200("3.00", "粘土", "3200"), version, records));
        ASSERT_EQ(records.RockSoils.size(), 1u);
        const TRockSoil& layer = records.RockSoils[0];
        EXPECT_EQ(layer.Codes[0].Name, QStringLiteral("粘土"));
        EXPECT_EQ(layer.Codes[0].Symbol, QStringLiteral("S"));
        EXPECT_EQ(layer.Codes[0].Code.GetRawValue(), 3200);
        EXPECT_EQ(layer.Codes[0].Code.Status, 0);
        // The empty second code has no value but still has status 0, so the status alone does not
        // tell an empty code from a filled one.
        EXPECT_TRUE(layer.Codes[1].Code.IsNoValue());
        EXPECT_EQ(layer.Codes[1].Code.Status, 0);
        EXPECT_EQ(layer.Name, QStringLiteral("粘土"));
        EXPECT_GE(layer.GetRockCount(), 1);
        EXPECT_TRUE(errorTexts().isEmpty());
    }

    for (int version : {300, 400}) {
        SCOPED_TRACE(version);
        TBoringLogRecords records;
        const QString g = version > 300 ? QStringLiteral("工学的地質区分名現場土質名") : QStringLiteral("岩石土区分");
        QString body = layerNew(version, "4.00", "砂岩", {{"1", {"211100000"}}});
        // layerNew writes no symbol, so one is put in front of the closing tag of the layer. The
        // pattern cannot hit a child, because in a child's closing tag the group name is followed
        // by an underscore and not by the bracket.
        body.replace(QStringLiteral("</%1>").arg(g),
                     xmlElement(g + (version > 300 ? QStringLiteral("_工学的地質区分名現場土質名記号")
                                                   : QStringLiteral("_岩石土記号")),
                                "Ss") +
                         QStringLiteral("</%1>").arg(g));
        ASSERT_TRUE(runSection(ReadRockSoilSection, body, version, records));
        ASSERT_EQ(records.RockSoils.size(), 1u);
        const TRockSoil& layer = records.RockSoils[0];
        EXPECT_EQ(layer.Depth.GetRawValue(), 400000);
        EXPECT_EQ(layer.Name, QStringLiteral("砂岩"));
        EXPECT_EQ(layer.Symbol, QStringLiteral("Ss"));
        ASSERT_EQ(layer.GetRockCount(), 1);
        EXPECT_EQ(layer.Rocks[0].Classes.at(0).Rock.GetRawValue(), 211100000);
        // The numbered code sets belong to the old layouts and stay empty here, even though the
        // layer has a name.
        EXPECT_TRUE(layer.Codes[0].Name.isEmpty());
    }
}

TEST(LayerSection, AppendRule)
{
    // A layer is left out if it has no name and the same depth as the one before it. So the second
    // 1.00 goes, the unnamed 2.00 stays because its depth is new, the second 2.00 stays because it
    // is named, and of "x" and "y", neither a number, only the first is kept. Six layers give
    // four.
    const QString body = layerNew(400, "1.00", "") + layerNew(400, "1.00", "") + layerNew(400, "2.00", "") +
                         layerNew(400, "2.00", "砂") + layerNew(400, "x", "") + layerNew(400, "y", "");
    TBoringLogRecords records;
    runSection(ReadRockSoilSection, body, 400, records);
    ASSERT_EQ(records.RockSoils.size(), 4u);
    EXPECT_EQ(records.RockSoils[0].Depth.GetRawValue(), 100000);
    EXPECT_EQ(records.RockSoils[1].Depth.GetRawValue(), 200000);
    EXPECT_EQ(records.RockSoils[2].Name, QStringLiteral("砂"));
    // Two depths without value count as equal.
    EXPECT_TRUE(records.RockSoils[3].Depth.IsNoValue());

    TBoringLogRecords old;
    // The rule holds for the older layout as well: three unnamed layers at 1.00, 1.00 and 3.00
    // give two.
    runSection(ReadRockSoilSection, layer200("1.00", "", "") + layer200("1.00", "", "") + layer200("3.00", "", ""), 210,
               old);
    EXPECT_EQ(old.RockSoils.size(), 2u);
}

// A log without layers gets a message but does not fail. The versions 100, 250 and 500 are none of
// the known formats; read as expanded documents they are sorted into the nearest layout by range.
TEST(LayerSection, MissingSectionMessagesAndTheRangeDispatch)
{
    struct Case {
        int version;
        bool expanded;
        QString message;
    };
    // Version 300 reads "岩石土区分" but its message names "土質岩種区分", the group of the versions before.
    // Only 400 and above name their own new group.
    const Case cases[] = {
        {110, false, QStringLiteral("地質区分がありません")},
        {200, false, QStringLiteral("土質岩種区分がありません")},
        {201, false, QStringLiteral("土質岩種区分がありません")},
        {210, false, QStringLiteral("土質岩種区分がありません")},
        {300, false, QStringLiteral("土質岩種区分がありません")},
        {400, false, QStringLiteral("工学的地質区分名現場土質名がありません")},
        {100, true, QStringLiteral("地質区分がありません")},
        {250, true, QStringLiteral("土質岩種区分がありません")},
        {500, true, QStringLiteral("工学的地質区分名現場土質名がありません")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TBoringLogRecords records;
        EXPECT_TRUE(runSection(ReadRockSoilSection, QString(), c.version, records, c.expanded));
        EXPECT_TRUE(records.RockSoils.empty());
        EXPECT_EQ(errorTexts(), QStringList{c.message});
    }
    // An expanded document of version 250 reads "岩石土区分".
    TBoringLogRecords v250;
    // Version 250 is read with the layout of 300, although its message for a missing section is
    // the same as that of 200 and 210.
    runSection(ReadRockSoilSection, layerNew(300, "5.00", "砂岩", {{"1", {"211100000"}}}), 250, v250, true);
    ASSERT_EQ(v250.RockSoils.size(), 1u);
    EXPECT_EQ(v250.RockSoils[0].Name, QStringLiteral("砂岩"));
    EXPECT_TRUE(errorTexts().isEmpty());
}

TEST(LayerSection, Version200ReportsItsOptionalChildrenInTableOrder)
{
    // The children are given in reverse, and the optional ones are missing. The messages must
    // follow the reader's own table and not the order in the document.
    const QString bare = group(QStringLiteral("土質岩種区分"),
                               {{"_分類コード1", "3200"}, {"_土質岩種区分1", "粘土"}, {"_下端深度", "1.00"}});
    TBoringLogRecords v200;
    runSection(ReadRockSoilSection, bare + bare, 200, v200);
    ASSERT_EQ(v200.RockSoils.size(), 2u);
    EXPECT_TRUE(v200.RockSoils[0].Codes[0].Symbol.isEmpty());
    const QStringList perLayer = {
        QStringLiteral("土質岩種区分_土質岩種記号1は必須です"), QStringLiteral("土質岩種区分_土質岩種区分2は必須です"),
        QStringLiteral("土質岩種区分_土質岩種記号2は必須です"), QStringLiteral("土質岩種区分_分類コード2は必須です")};
    // Missing optional children are reported for every layer anew, so two layers give the four
    // messages twice. Both layers are kept despite their equal depth, because they are named.
    EXPECT_EQ(errorTexts(), perLayer + perLayer);
    TBoringLogRecords v201;
    runSection(ReadRockSoilSection, bare, 201, v201);
    EXPECT_EQ(v201.RockSoils.size(), 1u);
    EXPECT_TRUE(errorTexts().isEmpty());
}

// A layer that lacks a required child is left out and the ones after it are still read. The
// section then returns false even though it has filled records.
TEST(LayerSection, IncompleteLayersAreDroppedAloneAndReportedOnce)
{
    const QString noCode = group(QStringLiteral("土質岩種区分"), {{"_下端深度", "2.00"}, {"_土質岩種区分1", "砂"}});
    const QString body = layer200("1.00", "粘土", "3200") + noCode + noCode + layer200("3.00", "砂", "2100");
    TBoringLogRecords records;
    EXPECT_FALSE(runSection(ReadRockSoilSection, body, 210, records));
    ASSERT_EQ(records.RockSoils.size(), 2u);
    EXPECT_EQ(records.RockSoils[1].Depth.GetRawValue(), 300000);
    // Two layers lack the same code, and the message appears once. This differs from the optional
    // children of version 200, which are reported per layer.
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("土質岩種区分_分類コード1は必須です")});

    // A code that is no number fails the code analysis; the name decides.
    TBoringLogRecords v110;
    runSection(ReadRockSoilSection, layer110("1.00", "砂", "abc"), 110, v110);
    ASSERT_EQ(v110.RockSoils.size(), 1u);
    EXPECT_TRUE(v110.RockSoils[0].Codes[0].Code.IsNoValue());
    ASSERT_GE(v110.RockSoils[0].GetRockCount(), 1);
    // With "abc" the code has no value, and the rock is found through the layer name: "砂" leads to
    // 531211000.
    EXPECT_EQ(v110.RockSoils[0].Rocks[0].Classes.at(0).Rock.GetRawValue(), 531211000);
}

namespace {

// Reads the first rock group of a layer through its own reader.
struct GroupRead {
    // Stays false also when the text does not parse or the layer has no rock group, so a test that
    // asserts it covers these two cases as well.
    bool result = false;
    TRockSoilPart part;
    QStringList errors;
};

// Calls the group reader by itself, without the section around it. This way the part can be
// examined just as the reader leaves it, before anything else works on the layer.
GroupRead readFirstGroup(int version, const QString& layer)
{
    GroupRead out;
    TXmlData document;
    if (!parseXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + layer, document))
        return out;
    // The layer is the top element of the text, and the document's root is a node above it. The
    // last child is taken, so that anything stored for the XML declaration in front does not
    // matter.
    TXmlNode* const layerNode = document.GetRoot()->GetChild(document.GetRoot()->GetCount() - 1);
    // Taking the group name from the node lets one function serve both versions; the rock groups
    // are then looked up under that prefix.
    const QString g = layerNode->name;
    TBoringLogRecords records;
    TBoringVersion formatVersion(version);
    TBedReadContext context(records, formatVersion, false);
    TXmlElementReader layerReader(layerNode);
    TSectionFrame frame(layerReader, g + u"_岩石群");
    if (!frame.Next())
        return out;
    TXmlElementReader groupReader(frame.Current());
    // The two versions have separate readers with the same parameters. The version passed in must
    // match the one the layer was built for, since the child names differ.
    out.result = version > 300 ? ReadEngineeringRockGroup(context, groupReader, out.part, frame)
                               : ReadRockGroup(context, groupReader, out.part, frame);
    out.errors = errorTexts();
    return out;
}

} // namespace

// The kind of a part depends on the group code and on the number of rock classes, and both
// versions must agree on it.
TEST(LayerSection, RockGroupKinds)
{
    struct Case {
        const char* name;
        QString code;
        QStringList rocks;
        int kind;
        int classes;
    };
    // Codes 2 and 3 give their own number as kind when there are two rocks. Code 2 with one rock,
    // or with none, gives kind 1. An unknown code such as 7 and an empty one give -1, but the two
    // classes are kept.
    const Case cases[] = {
        {"code 2 with one rock", "2", {"211100000"}, 1, 1},
        {"code 2 with two rocks", "2", {"211100000", "212100000"}, 2, 2},
        {"code 3 with two rocks", "3", {"211100000", "212100000"}, 3, 2},
        {"code 7", "7", {"211100000", "212100000"}, -1, 2},
        {"empty code", "", {"211100000", "212100000"}, -1, 2},
        {"no rock codes", "2", {}, 1, 1},
    };
    for (int version : {300, 400}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(version));
            // readFirstGroup does not go through runSection and clears nothing itself, so the
            // lists are emptied here before each case.
            quarn::ClearErrorLists();
            GroupRead read = readFirstGroup(version, layerNew(version, "1.00", "x", {{c.code, c.rocks}}));
            ASSERT_TRUE(read.result);
            EXPECT_EQ(read.part.Kind, c.kind);
            ASSERT_EQ(read.part.GetRockClassCount(), c.classes);
            for (int i = 0; i < c.rocks.size(); ++i) {
                EXPECT_EQ(read.part.Classes[static_cast<size_t>(i)].Rock.GetRawValue(), c.rocks[i].toInt());
                EXPECT_EQ(read.part.Classes[static_cast<size_t>(i)].Rock.Status, 0);
                // The layers carry no form child. Its status is 99, unlike the 0 of a rock code
                // that was read, so a form that was not delivered can be recognised by its status.
                EXPECT_EQ(read.part.Classes[static_cast<size_t>(i)].Form.Status, 99);
            }
            // A new part already holds one class. Without rock codes that class remains, which is
            // why the count is 1 and not 0, and it has no value.
            if (c.rocks.isEmpty()) {
                EXPECT_TRUE(read.part.Classes[0].Rock.IsNoValue());
                EXPECT_TRUE(read.part.Classes[0].MRock.IsNoValue());
            }
        }
    }
}

TEST(LayerSection, ARockGroupWithoutItsCodeIsDroppedAndTheLayerStays)
{
    // QString() makes layerNew leave the code child out. The first layer has a complete group
    // after the incomplete one; the second has nothing else, and must be kept even so.
    const QString body = layerNew(300, "1.00", "砂岩", {{QString(), {"211100000"}}, {"1", {"212100000"}}}) +
                         layerNew(300, "2.00", "泥岩", {{QString(), {"212100000"}}});
    TBoringLogRecords records;
    EXPECT_FALSE(runSection(ReadRockSoilSection, body, 300, records));
    ASSERT_EQ(records.RockSoils.size(), 2u);
    EXPECT_EQ(records.RockSoils[0].Name, QStringLiteral("砂岩"));
    // Both layers lose a group for the same reason, and the message appears once. The section
    // returns false although no layer was lost.
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("岩石土区分_岩石群コードは必須です")});
}

// CorrectMetamorphicRockCode replaces a rock code if both the layer name and the delivered code
// match an entry. A match of only one of them leaves the code as it is.
TEST(LayerSection, MetamorphicCorrection)
{
    // A new part comes with its first class, so the lambda only fills it in. The status 0 marks
    // the codes as regular, and the correction has to keep it.
    auto layer = [](const QString& name, int mrock, int rock = NoValueInt) {
        TRockSoil record;
        record.Name = name;
        TRockSoilPart part;
        part.Classes[0].MRock = TSInt(mrock, 0);
        part.Classes[0].Rock = TSInt(rock, 0);
        record.AppendRock(part);
        return record;
    };
    struct Case {
        const char* name;
        QString layerName;
        int delivered;
        int corrected;
    };
    // The third case starts from 312050000, the result of the first. It is replaced once, by
    // 312150000, and that stands although the name contains "緑色片岩" too. The second and last cases
    // each lack one half of a match: a name that does not fit 312070000, and a code that fits no
    // entry.
    const Case cases[] = {
        {"green schist", QStringLiteral("緑色片岩"), 312070000, 312050000},
        {"amphibolite keeps another code", QStringLiteral("角閃岩"), 312070000, 312070000},
        {"no second lookup", QStringLiteral("石英片岩・緑色片岩"), 312050000, 312150000},
        {"serpentinite", QStringLiteral("風化蛇紋岩"), 312140000, 312130000},
        {"unlisted code", QStringLiteral("緑色片岩"), 312990000, 312990000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRockSoil record = layer(c.layerName, c.delivered);
        CorrectMetamorphicRockCode(record);
        EXPECT_EQ(record.Rocks[0].Classes[0].MRock.GetRawValue(), c.corrected);
        EXPECT_EQ(record.Rocks[0].Classes[0].MRock.Status, 0);
    }
    // The correction also reaches the ordinary rock code: for a layer named "粘土シーム" 999010005
    // becomes 999020005 while the metamorphic code has no value.
    TRockSoil seam = layer(QStringLiteral("粘土シーム"), NoValueInt, 999010005);
    CorrectMetamorphicRockCode(seam);
    EXPECT_EQ(seam.Rocks[0].Classes[0].Rock.GetRawValue(), 999020005);

    // Only the first class of the first part is looked at.
    TRockSoil second = layer(QStringLiteral("緑色片岩"), 312990000);
    TRockSoilPart other;
    other.Classes[0].MRock = TSInt(312070000, 0);
    second.AppendRock(other);
    second.Rocks[0].AddRockClass(other.Classes[0]);
    CorrectMetamorphicRockCode(second);
    EXPECT_EQ(second.Rocks[0].Classes[1].MRock.GetRawValue(), 312070000);
    EXPECT_EQ(second.Rocks[1].Classes[0].MRock.GetRawValue(), 312070000);

    // Without a name there is nothing to match, and the code stays. A layer without parts has no
    // first class to look at; the call must return without touching it or adding a part.
    TRockSoil unnamed = layer(QString(), 312070000);
    CorrectMetamorphicRockCode(unnamed);
    EXPECT_EQ(unnamed.Rocks[0].Classes[0].MRock.GetRawValue(), 312070000);
    TRockSoil noParts;
    noParts.Name = QStringLiteral("緑色片岩");
    CorrectMetamorphicRockCode(noParts);
    EXPECT_EQ(noParts.GetRockCount(), 0);
}

// The same three groups are read under both layouts. Version 110 needs the state and its code,
// version 300 only the tone name, so each version keeps one group, and a different one.
TEST(ColorSection, VersionLayouts)
{
    const QString state = group(QStringLiteral("色調"), {{"_下端深度", "1.00"}, {"_状態", "褐"}, {"_コード", "3"}});
    const QString stateWithoutCode = group(QStringLiteral("色調"), {{"_下端深度", "2.00"}, {"_状態", "灰"}});
    const QString named = group(QStringLiteral("色調"), {{"_下端深度", "3.00"}, {"_色調名", "暗灰"}});
    TBoringLogRecords v110;
    EXPECT_FALSE(runSection(ReadColorSection, state + stateWithoutCode + named, 110, v110));
    ASSERT_EQ(v110.ColorTones.size(), 1u);
    EXPECT_EQ(v110.ColorTones[0].Text, QStringLiteral("褐"));
    // The second group lacks the code and the third lacks the state. The third has no code either,
    // but a group is dropped at its first missing child.
    EXPECT_EQ(errorTexts(),
              (QStringList{QStringLiteral("色調_コードは必須です"), QStringLiteral("色調_状態は必須です")}));

    TBoringLogRecords v300;
    EXPECT_FALSE(runSection(ReadColorSection, state + stateWithoutCode + named, 300, v300));
    ASSERT_EQ(v300.ColorTones.size(), 1u);
    EXPECT_EQ(v300.ColorTones[0].Text, QStringLiteral("暗灰"));
    // Two groups lack the tone name, and the message comes once.
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("色調_色調名は必須です")});
}

TEST(ObservationSections, NotesAndFrames)
{
    // The top depth lies below the bottom depth. The reader neither swaps nor refuses them: 5.00
    // and 2.00 are stored as delivered.
    const QString note = group(QStringLiteral("観察記事"), {{"_上端深度", "5.00"}, {"_下端深度", "2.00"}});
    for (int version : {110, 200, 201, 210, 300, 400}) {
        SCOPED_TRACE(version);
        TBoringLogRecords records;
        ASSERT_TRUE(runSection(ReadObservationSection, note, version, records));
        ASSERT_EQ(records.Observations.size(), 1u);
        EXPECT_EQ(records.Observations[0].TopDepth.GetRawValue(), 500000);
        EXPECT_EQ(records.Observations[0].Depth.GetRawValue(), 200000);
        EXPECT_TRUE(records.Observations[0].Text.isEmpty());
        // The missing text is reported up to 201 and accepted from 210 on. The note is kept in
        // either case, with an empty text.
        EXPECT_EQ(errorTexts().size(), version <= 201 ? 1 : 0);
    }
    EXPECT_EQ(errorTexts(), QStringList());
    TBoringLogRecords v200;
    runSection(ReadObservationSection, note, 200, v200);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("観察記事_記事は必須です")});

    const QString frameLine = group(QStringLiteral("観察記事枠線"), {{"_下端深度", "1.50"}});
    TBoringLogRecords frames;
    // Two equal frame lines both stay. The rule that leaves out an unnamed layer at a repeated
    // depth does not apply to this section.
    runSection(ReadObservationFrameSection, frameLine + frameLine, 300, frames);
    EXPECT_EQ(frames.ObservationFrameLines.size(), 2u);
}

TEST(LayerSection, ChildrenInAnyOrderRepeatedOrForeignCountAtTheirFirstOccurrence)
{
    // Each case: the layer's children ("_" names take the section's prefix)
    // and the children of its one rock code, what the layer reads to or, for
    // a layer that is dropped, the child it is dropped for.
    struct Case {
        const char* what;
        std::vector<Child> children;
        std::vector<Child> codes;
        // The expected numbers are raw values, so a depth of 1.50 stands as 150000, and NoValueInt
        // stands for a child that is absent or empty.
        int32_t depth;
        const char16_t* name;
        const char16_t* symbol;
        int32_t rock;
        int32_t form;
        int32_t mrock;
        int32_t mform;
        // Null for a layer that is read. Otherwise the child named in the message, in the same
        // short form as the children, and the expected values before it are not looked at.
        const char* droppedFor;
    };
    // "@" stands for the name child, "#" for the symbol child: their names
    // differ by version.
    const std::vector<Case> cases = {
        {"reversed",
         {{"#", "S"}, {"@", "砂岩"}, {"_下端深度", "1.50"}},
         {{"_変成岩岩相", "4"}, {"_変成岩岩石", "3"}, {"_岩相", "2"}, {"_岩石", "211100000"}},
         150000, u"砂岩", u"S", 211100000, 2, 3, 4, nullptr},
        {"repeated children: the first counts",
         {{"_下端深度", "1.50"}, {"_下端深度", "9.00"}, {"@", "砂岩"}, {"@", "泥岩"}, {"#", "S"}, {"#", "T"}},
         {{"_岩石", "211100000"}, {"_岩石", "212100000"}, {"_岩相", "2"}, {"_岩相", "7"}, {"_変成岩岩石", "3"},
          {"_変成岩岩石", "8"}, {"_変成岩岩相", "4"}, {"_変成岩岩相", "9"}},
         150000, u"砂岩", u"S", 211100000, 2, 3, 4, nullptr},
        {"an empty first occurrence still counts",
         {{"_下端深度", ""}, {"_下端深度", "2.00"}, {"@", "砂岩"}, {"#", ""}, {"#", "S"}},
         {{"_岩石", "211100000"}, {"_岩相", ""}, {"_岩相", "2"}},
         NoValueInt, u"砂岩", u"", 211100000, NoValueInt, NoValueInt, NoValueInt, nullptr},
        {"foreign children between",
         {{"その他", "x"}, {"_下端深度X", "7"}, {"_下端深度", "1.50"}, {"@", "砂岩"}, {"_記号", "Q"}},
         {{"_岩石_", "5"}, {"_岩石", "211100000"}, {"その他", "1"}, {"_変成岩岩相", "4"}},
         150000, u"砂岩", u"", 211100000, NoValueInt, NoValueInt, 4, nullptr},
        {"no depth: dropped for it, before the name",
         {{"#", "S"}},
         {},
         0, nullptr, nullptr, 0, 0, 0, 0, "_下端深度"},
        {"no name: dropped for it",
         {{"#", "S"}, {"_下端深度", "1.50"}},
         {},
         0, nullptr, nullptr, 0, 0, 0, 0, "@"},
    };
    for (int version : {300, 400}) {
        const QString g = version > 300 ? QStringLiteral("工学的地質区分名現場土質名") : QStringLiteral("岩石土区分");
        const QString nameChild = g + (version > 300 ? u"_工学的地質区分名現場土質名" : u"_岩石土名");
        const QString symbolChild = g + (version > 300 ? u"_工学的地質区分名現場土質名記号" : u"_岩石土記号");
        const QString missingSection =
            version > 300 ? QString(g + u"がありません") : QStringLiteral("土質岩種区分がありません");
        // Turns the short names of the table into those of the version: the two signs into the
        // name and symbol child, a leading underscore into the group prefix. Any other name is
        // used as it is, which is how "その他" stays foreign.
        auto fullName = [&](const QString& name) {
            if (name == u"@")
                return nameChild;
            if (name == u"#")
                return symbolChild;
            return name.startsWith(u'_') ? g + name : name;
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(version));
            QString content;
            for (const Child& child : c.children)
                content += xmlElement(fullName(child.first), child.second);
            // A case without codes gets no rock group at all. Where there is one, it gets the
            // group code first, because a group without it would be dropped and the rock values
            // with it.
            if (!c.codes.empty()) {
                QString codes;
                for (const Child& code : c.codes)
                    codes += xmlElement(fullName(code.first), code.second);
                content += xmlElement(g + u"_岩石群", xmlElement(g + u"_岩石群コード", "1") +
                                                          xmlElement(g + u"_岩石土コード", codes));
            }
            TBoringLogRecords records;
            const bool result = runSection(ReadRockSoilSection, xmlElement(g, content), version, records);
            if (c.droppedFor) {
                EXPECT_FALSE(result);
                EXPECT_TRUE(records.RockSoils.empty());
                // The only layer was dropped, so the section counts as missing and a second
                // message follows. In the case without a depth the name is missing as well, but
                // only the depth is reported.
                EXPECT_EQ(errorTexts(), (QStringList{fullName(QString::fromUtf8(c.droppedFor)) + u"は必須です",
                                                     missingSection}));
                // A dropped layer leaves no record, and the size assertion further down would end
                // the whole test instead of this case.
                continue;
            }
            EXPECT_TRUE(result);
            EXPECT_TRUE(errorTexts().isEmpty());
            ASSERT_EQ(records.RockSoils.size(), 1u);
            const TRockSoil& layer = records.RockSoils[0];
            EXPECT_EQ(layer.Depth.GetRawValue(), c.depth);
            EXPECT_EQ(layer.Name, QString::fromUtf16(c.name));
            EXPECT_EQ(layer.Symbol, QString::fromUtf16(c.symbol));
            // An index into an empty list would be undefined, so the part and its class are
            // asserted first. An ASSERT leaves the test at once, where an EXPECT would go on to
            // the access.
            ASSERT_GE(layer.GetRockCount(), 1);
            ASSERT_FALSE(layer.Rocks[0].Classes.empty());
            const TRockClass& rock = layer.Rocks[0].Classes[0];
            // Names are compared as a whole: "_岩石_" in front of "_岩石" does not count as its first
            // occurrence, so the rock is 211100000 and not 5.
            EXPECT_EQ(rock.Rock.GetRawValue(), c.rock);
            EXPECT_EQ(rock.Form.GetRawValue(), c.form);
            EXPECT_EQ(rock.MRock.GetRawValue(), c.mrock);
            EXPECT_EQ(rock.MForm.GetRawValue(), c.mform);
        }
    }
}
