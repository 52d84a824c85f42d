// The soil-property map diagram and its figures: made only with a boring,
// the stored form of a figure (flags, water levels), refresh from the
// document, removal of a site, shared renderers, and the gathering of a
// sheet's drawing data on a small document.

#include "Diagramtestsupport.h"

#include "calc/Overburdenstressdata.h"
#include "calc/Overburdenstresslayer.h"
#include "diagram/Soilpropertymapdata.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "organize/Uniaxialcompressiondata.h"

#include <cmath>

namespace diagramtest {
namespace {

using graph_::TSoilPropertyMap;
using graph_::TSoilPropertyMapObject;

// Every test builds a small document through the base fixture, then a map with figures on it, and
// checks the figure's fields directly. Order matters in the helpers: a boring has to exist before
// MakeMap, samples before AddFigure, and water levels come after AddFigure, because setting the
// site fills the samples and replaces the levels.
class SoilPropertyMapTest : public DiagramTest {
protected:
    // AddSite alone does not give a site the map accepts; the type set here is what lets
    // TSoilPropertyMap::Create succeed.
    TSite* AddBoring(const QString& name)
    {
        TSite* site = AddSite(name);
        site->SetType(ecSiteType::boring);
        return site;
    }
    // Gives null when the document has no boring, since the cast of a null pointer is null. The
    // map stands alone and is not put among the document's graphs, so SaveAndReopen does not bring
    // it back.
    std::shared_ptr<TSoilPropertyMap> MakeMap()
    {
        return std::dynamic_pointer_cast<TSoilPropertyMap>(TSoilPropertyMap::Create());
    }
    // Returns a plain pointer into the map, so it is good only as long as the map keeps the
    // figure. Callers must not delete it.
    TSoilPropertyMapObject* AddFigure(TSoilPropertyMap& map, TSite* site)
    {
        auto figure = std::make_shared<TSoilPropertyMapObject>(&map);
        TSoilPropertyMapObject* raw = figure.get();
        map.AddObject(figure);
        // Setting the site also takes in the samples the site has at this moment: with T-1 to T-3
        // already added, GetDataCount is 3 without a call to Refresh. A sample added later needs a
        // Refresh.
        raw->SetSiteId(site->GetId());
        return raw;
    }
    // The figure written, edited as text and read back into a new figure.
    std::shared_ptr<TSoilPropertyMapObject> RoundTrip(TSoilPropertyMap& map, TSoilPropertyMapObject& figure,
                                                      const std::function<void(QString&)>& edit = {})
    {
        // The checks in this helper are EXPECT, as the ASSERT macros return without a value and so
        // cannot stand in a function that returns one. Callers therefore test the result for null
        // before they use it.
        quarn::TXmlData doc(false);
        EXPECT_TRUE(figure.Save(doc.GetRoot()));
        QString text;
        doc.Serialize(text, QStringLiteral(" "), true);
        if (edit)
            edit(text);
        quarn::TXmlData back(false);
        EXPECT_TRUE(back.Parse(text, 0));
        // Null has two meanings for the caller: the element is not in the text, or ReadXml refused
        // it. The test of the damaged renderer relies on the second.
        quarn::TXmlNode* element = back.GetRoot()->FindChild(QStringLiteral("soil_property_map"));
        if (!element)
            return nullptr;
        // The figure's own read (the registry's load assigns the ids).
        auto read = std::make_shared<TSoilPropertyMapObject>(&map);
        if (!read->ReadXml(element))
            return nullptr;
        // The figure read back has the map as its parent but is not added to it, so the map's
        // object count stays as it was and several round trips can follow one another.
        return read;
    }
    // Depths are given as text in metres, the driven length in millimetres. The two are
    // independent here: a record may span 3.15 to 6.45 m and still have a length of 290 mm. The
    // ASSERT inside leaves this helper only; the calling test goes on.
    void AddSptRecord(TSite* site, const char* top, const char* bottom, int blows, int millimetres)
    {
        auto* spt =
            dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
        ASSERT_NE(spt, nullptr);
        auto record = std::make_shared<organize::TSptTestData>(spt);
        record->SetSiteId(site->GetId());
        record->SetStDepth(quarn::TDepth(QString::fromLatin1(top)));
        record->SetEdDepth(quarn::TDepth(QString::fromLatin1(bottom)));
        organize::TSptDetail step;
        // With a single step the running totals equal the step's own count and length. A second
        // step would need the sums so far in totalCount and totalLength.
        step.count = blows;
        step.length = millimetres;
        step.totalCount = blows;
        step.totalLength = millimetres;
        record->details.push_back(step);
        // Has to follow the push_back, since the record's totals are counted from its details.
        record->RecountTotals();
        spt->AddTestData(record);
    }
};

TEST_F(SoilPropertyMapTest, MadeOnlyWithABoring)
{
    // A site that is not a boring is in the document, so the null below comes from the kind of
    // site and not from an empty document.
    AddSite(QStringLiteral("P-1"));
    EXPECT_EQ(TSoilPropertyMap::Create(), nullptr);
    TGraphKindTable table;
    // The table is built before the boring exists and is not built again, yet the second
    // CreateGraph succeeds. The condition is thus checked at each call and not when the table is
    // filled.
    table.Build();
    EXPECT_EQ(table.CreateGraph(5), nullptr);
    AddBoring(QStringLiteral("B-1"));
    auto map = table.CreateGraph(5);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetGraphType(), 5);
    EXPECT_EQ(map->GetName(), QStringLiteral("土性図"));
}

TEST_F(SoilPropertyMapTest, StoredFlagsAndWaterLevels)
{
    TSite* site = AddBoring(QStringLiteral("B-1"));
    TSampleId* s1 = AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.80"));
    AddSample(site, QStringLiteral("T-2"), QStringLiteral("3.00"), QStringLiteral("3.80"));
    AddSample(site, QStringLiteral("T-3"), QStringLiteral("5.00"), QStringLiteral("5.80"));
    auto map = MakeMap();
    ASSERT_NE(map, nullptr);
    TSoilPropertyMapObject* figure = AddFigure(*map, site);
    ASSERT_EQ(figure->GetDataCount(), 3);
    EXPECT_EQ(figure->sample_ids.GetIdAt(0), s1->GetId());
    quarn::TBoreholeWaterLevel level;
    level.MeasuredDate = QStringLiteral("2018/06/06");
    level.DrillingStateCode = 3;
    level.WaterLevel = quarn::TDepth(9.0);
    level.KindCode.SetText(QStringLiteral("11"));
    // Not drawn, so that a value of true after reading can come only from the default for a
    // missing element.
    level.Draw = false;
    figure->AddWaterLevel(level);
    // The second level differs only in its state code. 3 comes back as 3, while 5 is not kept and
    // comes back as -1.
    level.DrillingStateCode = 5;
    figure->AddWaterLevel(level);

    // "1", "true" and an empty text reject; only "0" does not. Two flags
    // for three samples give a third 0.
    auto read = RoundTrip(*map, *figure, [](QString& text) {
        const qsizetype from = text.indexOf(QStringLiteral("<rejects"));
        const qsizetype to = text.indexOf(QStringLiteral("</rejects>"));
        // 10 is the length of "</rejects>". When the list was written as an empty element there is
        // no closing tag, and the end is then the next "/>" with its two characters. The search
        // text "<rejects" has no bracket so that it finds both forms.
        const qsizetype end = to >= 0 ? to + 10 : text.indexOf(QStringLiteral("/>"), from) + 2;
        text.replace(from, end - from, QStringLiteral("<rejects><reject>true</reject><reject></reject></rejects>"));
        // Puts the 5 back where the text holds -1, so that the reader itself meets the unaccepted
        // code. Without this the -1 expected below could come from the writer alone.
        text.replace(QStringLiteral("<drilling_state_code>-1</drilling_state_code>"),
                     QStringLiteral("<drilling_state_code>5</drilling_state_code>"));
    });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->rejects, (std::vector<int32_t>{1, 1, 0}));
    ASSERT_EQ(read->GetWaterLevelCount(), 2);
    EXPECT_EQ(read->GetWaterLevel(0).DrillingStateCode, 3);
    EXPECT_EQ(read->GetWaterLevel(1).DrillingStateCode, -1);
    // A depth's raw value counts 1/100000 of a metre: 9.0 m is 900000. The other raw depths in
    // these tests follow the same scale, so 6.45 m is 645000.
    EXPECT_EQ(read->GetWaterLevel(0).WaterLevel.GetRawValue(), 900000);
    EXPECT_EQ(read->GetWaterLevel(0).KindCode.GetRawValue(), 11);
    EXPECT_FALSE(read->GetWaterLevel(0).Draw);
    EXPECT_EQ(read->GetWaterLevel(0).MeasuredDate, QStringLiteral("2018/06/06"));

    // Four flags for three samples: the fourth is dropped; a missing
    // "water_levels" is no failure; a missing "is_draw" draws.
    read = RoundTrip(*map, *figure, [](QString& text) {
        const qsizetype from = text.indexOf(QStringLiteral("<rejects"));
        const qsizetype to = text.indexOf(QStringLiteral("</rejects>"));
        const qsizetype end = to >= 0 ? to + 10 : text.indexOf(QStringLiteral("/>"), from) + 2;
        text.replace(from, end - from,
                     QStringLiteral("<rejects><reject>0</reject><reject>1</reject><reject>0</reject>"
                                    "<reject>1</reject></rejects>"));
        // Both levels were written with 0, so this takes the element out of both.
        text.remove(QStringLiteral("<is_draw>0</is_draw>"));
    });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->rejects, (std::vector<int32_t>{0, 1, 0}));
    ASSERT_EQ(read->GetWaterLevelCount(), 2);
    EXPECT_TRUE(read->GetWaterLevel(0).Draw);

    read = RoundTrip(*map, *figure, [](QString& text) {
        const qsizetype from = text.indexOf(QStringLiteral("<water_levels>"));
        // 15 is the length of "</water_levels>"; the opening tag, the levels and the closing tag
        // all go.
        const qsizetype to = text.indexOf(QStringLiteral("</water_levels>")) + 15;
        text.remove(from, to - from);
    });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetWaterLevelCount(), 0);

    // A damaged renderer element drops the figure.
    read = RoundTrip(*map, *figure,
                     [](QString& text) { text.replace(QStringLiteral("columns>"), QStringLiteral("colums>")); });
    EXPECT_EQ(read, nullptr);

    // Through the project file.
    auto* stored = dynamic_cast<TSoilPropertyMap*>(graphs()->FindOrAddGraphOfKind(5));
    ASSERT_NE(stored, nullptr);
    AddFigure(*stored, site)->AddWaterLevel(level);
    ASSERT_TRUE(SaveAndReopen());
    // Looked up again because the reopened project has its own graph objects; the pointer from
    // before the save must not be used any more.
    stored = dynamic_cast<TSoilPropertyMap*>(graphs()->FindByKind(5).get());
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetObjectCount(), 1);
    auto* reopened = static_cast<TSoilPropertyMapObject*>(stored->GetObject(0));
    EXPECT_EQ(reopened->GetDataCount(), 3);
    ASSERT_EQ(reopened->GetWaterLevelCount(), 1);
    // The level added above still carried state code 5, so the project file gives the same -1 as
    // the round trip in memory.
    EXPECT_EQ(reopened->GetWaterLevel(0).DrillingStateCode, -1);

    // Indexes run from 0 to 2 for three samples; -1 and 3 lie just outside and change nothing. The
    // flag is the reverse of the argument: enabled false stores a reject of 1.
    figure->SetDataEnabled(-1, false);
    figure->SetDataEnabled(3, false);
    EXPECT_EQ(figure->rejects, (std::vector<int32_t>{0, 0, 0}));
    figure->SetDataEnabled(1, false);
    EXPECT_EQ(figure->rejects, (std::vector<int32_t>{0, 1, 0}));
}

TEST_F(SoilPropertyMapTest, RefreshFollowsTheDocument)
{
    TSite* site = AddBoring(QStringLiteral("B-1"));
    TSite* other = AddBoring(QStringLiteral("B-2"));
    TSampleId* s1 = AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.80"));
    TSampleId* s2 = AddSample(site, QStringLiteral("T-2"), QStringLiteral("3.00"), QStringLiteral("3.80"));
    TSampleId* s3 = AddSample(site, QStringLiteral("T-3"), QStringLiteral("5.00"), QStringLiteral("5.80"));
    auto map = MakeMap();
    TSoilPropertyMapObject* figure = AddFigure(*map, site);

    // Stored [s1, s3] with both rejected: s2 comes in between with 0, the
    // others keep their flags; a stored id past the site's samples goes.
    figure->sample_ids.Clear();
    figure->sample_ids.Add(s1->GetId());
    figure->sample_ids.Add(s3->GetId());
    figure->rejects = {1, 1};
    figure->Refresh();
    ASSERT_EQ(figure->GetDataCount(), 3);
    EXPECT_EQ(figure->sample_ids.GetIdAt(1), s2->GetId());
    // Flags follow the sample id and not the position: s3 moves from index 1 to index 2 and takes
    // its 1 along, and the new s2 between them starts with 0.
    EXPECT_EQ(figure->rejects, (std::vector<int32_t>{1, 0, 1}));
    // An id that none of the three samples has, with its own flag, to see both lists shortened
    // together.
    figure->sample_ids.Add(s3->GetId() + 1000);
    figure->rejects.push_back(1);
    figure->Refresh();
    EXPECT_EQ(figure->GetDataCount(), 3);
    EXPECT_EQ(figure->rejects.size(), 3u);

    // A stress row of another site is dropped with its name.
    auto row = std::make_shared<calc::TOverburdenStressCalcData>(nullptr, QStringLiteral("overburden_stress_data"));
    row->SetSite(other->GetId());
    // The figure stands on B-1 and the row on B-2. The setter takes the id without complaint; the
    // mismatch is settled in Refresh, which clears the id and the stored name together.
    figure->SetOverburdenStress1Id(row->GetId());
    figure->overburden_stress1_name = QStringLiteral("B-2 σ'");
    // An edited water level survives a refresh.
    quarn::TBoreholeWaterLevel level;
    level.WaterLevel = quarn::TDepth(2.5);
    figure->AddWaterLevel(level);
    figure->Refresh();
    EXPECT_FALSE(figure->overburden_stress1_id.IsSet());
    EXPECT_EQ(figure->overburden_stress1_name.GetValue(), QString());
    EXPECT_EQ(figure->GetWaterLevelCount(), 1);

    // A new site takes the log's levels (none here: no log is stored).
    figure->SetSiteId(other->GetId());
    // The level of 2.5 m kept by Refresh is gone here: changing the site replaces the levels,
    // refreshing does not. B-2 has no samples, hence the empty data.
    EXPECT_EQ(figure->GetWaterLevelCount(), 0);
    EXPECT_EQ(figure->GetDataCount(), 0);

    // An unset site empties the samples with their flags.
    figure->SetSiteId(site->GetId());
    // Going back to B-1 has brought its three samples in again, so three flags fit.
    figure->rejects = {1, 1, 1};
    // The id is reset directly and not through SetSiteId, so that the emptying is the work of
    // Refresh.
    figure->site_id.Reset();
    figure->Refresh();
    EXPECT_EQ(figure->GetDataCount(), 0);
    EXPECT_TRUE(figure->rejects.empty());
}

TEST_F(SoilPropertyMapTest, RemovedSiteDeletesItsFiguresAndCopiesShareTheRenderer)
{
    TSite* site = AddBoring(QStringLiteral("B-1"));
    TSite* other = AddBoring(QStringLiteral("B-2"));
    auto map = MakeMap();
    // The two figures of B-1 stand next to each other between those of B-2. A loop that deletes at
    // an index and then steps on would pass over the second one and leave three figures.
    AddFigure(*map, other);
    AddFigure(*map, site);
    AddFigure(*map, site);
    AddFigure(*map, other);
    map->OnSiteChanged(3, site->GetId());
    ASSERT_EQ(map->GetObjectCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(static_cast<TSoilPropertyMapObject*>(map->GetObject(i))->GetSiteId(), other->GetId());

    auto copy = std::dynamic_pointer_cast<TSoilPropertyMap>(map->Clone());
    ASSERT_EQ(copy->GetObjectCount(), 2);
    auto* source = static_cast<TSoilPropertyMapObject*>(map->GetObject(0));
    auto* copied = static_cast<TSoilPropertyMapObject*>(copy->GetObject(0));
    // Clone copies the figures but not their renderer. A scale set through the copy is seen in the
    // source as well, so code that needs separate settings has to give the copy a renderer of its
    // own.
    copied->GetGraph()->scale = 321;
    EXPECT_EQ(source->GetGraph()->scale.GetValue(), 321);
    EXPECT_EQ(copied->GetSiteId(), other->GetId());
    EXPECT_TRUE(copied->permeabilities1.empty());
}

TEST_F(SoilPropertyMapTest, BuildGathersTheSheet)
{
    TSite* site = AddBoring(QStringLiteral("B-1"));
    TSampleId* s1 = AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.80"));
    TSampleId* s2 = AddSample(site, QStringLiteral("T-2"), QStringLiteral("3.00"), QStringLiteral("3.80"));
    // One record for each case of the N-value: no driven length at all, a length below 300 mm and
    // a count that does not divide evenly. The last one also reaches deepest in the document.
    AddSptRecord(site, "1.15", "1.45", 50, 0);
    AddSptRecord(site, "2.15", "2.35", 50, 200);
    AddSptRecord(site, "3.15", "6.45", 17, 290);

    // Consistency before classification; particle density before wet density.
    AddRow(QStringLiteral("A1205"), s1, {{"liquid_limit", "45.2"}});
    AddRow(QStringLiteral("B0051"), s1, {{"liquid_limit", "60.0"}, {"plastic_limit", "30.1"}});
    AddRow(QStringLiteral("A1202"), s1, {{"density", "2.65"}});
    AddRow(QStringLiteral("A1225"), s1, {{"density", "2.70"}, {"wet_density", "1.80"}});
    AddRow(QStringLiteral("A1225"), s2, {{"density", "2.70"}});
    // Fine fraction from silt and clay where the test gives none.
    AddRow(QStringLiteral("B0051"), s2, {{"silt", "20"}, {"clay", "15"}});

    auto* triaxial = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B0521"));
    ASSERT_NE(triaxial, nullptr);
    auto* triaxialRow = triaxial->NewData();
    triaxialRow->SetSampleId(s1->GetId());
    triaxialRow->RefreshFromSample();
    // Two cohesions, 10.0 in column 6 and 12.5 in column 8, and an angle of 31.0 in column 11. No
    // total angle is entered, so that field has to stay without a value.
    triaxialRow->SetValue(6, quarn::TValiant(10.0));
    triaxialRow->SetValue(8, quarn::TValiant(12.5));
    triaxialRow->SetValue(11, quarn::TValiant(31.0));

    auto* uniaxial = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216"));
    ASSERT_NE(uniaxial, nullptr);
    auto* qu = dynamic_cast<organize::TUniaxialCompressionData*>(uniaxial->NewData());
    ASSERT_NE(qu, nullptr);
    qu->SetSampleId(s1->GetId());
    qu->RefreshFromSample();
    // 45.0 is entered before the pieces are added and 60.0 after both. SetValue writes to the
    // current line, so the order of these calls decides which piece gets which strength.
    qu->SetValue(5, quarn::TValiant(45.0));
    qu->AddSubLine(true);
    qu->AddSubLine(true);
    qu->SetValue(5, quarn::TValiant(60.0));
    // Leaves the row on a line other than the last one written, so that a gathering which moves
    // the line and does not put it back shows up at the end.
    qu->SetSubLine(1);

    auto row = std::make_shared<calc::TOverburdenStressCalcData>(nullptr, QStringLiteral("overburden_stress_data"));
    row->SetSite(site->GetId());
    row->SetTopDepth(quarn::TDepth(0.0));
    row->SetTopStress(0.0);
    row->SetWaterLevel(quarn::TDepth(1.0));
    auto layer = std::make_shared<calc::overburden_stress::TOsLayer>(row.get());
    layer->SetSettingMethod(calc::overburden_stress::ecSettingMethod::user);
    layer->SetUserUnitWeight(18.0);
    layer->SetUserLowerDepth(nullptr, quarn::TDepth(4.0));
    row->AddLayer(layer);
    // Comes after the layer and the water level are set, as the stresses are worked out from them.
    row->CalculateColumns(true);

    auto map = MakeMap();
    TSoilPropertyMapObject* figure = AddFigure(*map, site);
    figure->SetOverburdenStress1Id(row->GetId());
    quarn::TBoreholeWaterLevel level;
    level.WaterLevel = quarn::TDepth(2.0);
    figure->AddWaterLevel(level);

    TSoilPropertyHeaderData title;
    std::vector<quarn::TRockSoil> rockSoils;
    quarn::draw::TSPTGraphPoints points;
    std::vector<TSoilPropertySampleData> samples;
    std::vector<TOverburdenStressPoint> stress1, stress2;
    std::vector<quarn::TBoreholeWaterLevel> levels;
    std::vector<quarn::TPermeability> permeabilities;
    // Fills the eight arguments and returns the depth the sheet must reach. Here it is the 6.45 m
    // bottom of the last SPT record, below the samples (3.80 m), the stress layer (4.00 m) and the
    // water level (2.00 m).
    const quarn::TDepth deepest =
        figure->BuildDrawingData(title, rockSoils, points, samples, stress1, stress2, levels, permeabilities);

    EXPECT_EQ(deepest.GetRawValue(), 645000);
    EXPECT_EQ(title.datum_text, QStringLiteral("T.P."));
    ASSERT_EQ(points.size(), 3u);
    // N is the blows scaled to 300 mm. 50 blows over 200 mm give 50 x 300 / 200 = 75. With no
    // length there is nothing to divide by, and the value is 1500, the same as 50 blows over 10 mm
    // would give.
    EXPECT_EQ(points[0].NValue, 1500.0);
    EXPECT_EQ(points[0].N, 1500);
    EXPECT_EQ(points[0].Length, 0);
    EXPECT_EQ(points[1].NValue, 75.0);
    EXPECT_EQ(points[1].N, 75);
    EXPECT_NEAR(points[2].NValue, 17.5862, 1e-4);
    // 17 x 300 / 290 is 17.586; the whole number is cut off and not rounded, or it would be 18.
    EXPECT_EQ(points[2].N, 17);
    // The point lies in the middle of the record: 2.15 to 2.35 m gives 2.25 m.
    EXPECT_EQ(points[1].Depth.GetRawValue(), 225000);

    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].sample_name, QStringLiteral("T-1"));
    EXPECT_DOUBLE_EQ(samples[0].liquid_limit, 45.2);
    EXPECT_DOUBLE_EQ(samples[0].plastic_limit, 30.1);
    EXPECT_DOUBLE_EQ(samples[0].particle_density, 2.65);
    EXPECT_DOUBLE_EQ(samples[0].wet_density, 1.80);
    EXPECT_DOUBLE_EQ(samples[1].particle_density, 2.70);
    // 20 of silt and 15 of clay. The first sample has a row in the same test but neither of the
    // two, and stays without a value instead of becoming 0.
    EXPECT_DOUBLE_EQ(samples[1].fine_fraction, 35.0);
    EXPECT_TRUE(quarn::IsNoValueDouble(samples[0].fine_fraction));
    // The over-consolidated cohesion wins; effective values only there.
    EXPECT_DOUBLE_EQ(samples[0].total_cohesion, 12.5);
    EXPECT_DOUBLE_EQ(samples[0].effective_shear_resistance_angle, 31.0);
    EXPECT_TRUE(quarn::IsNoValueDouble(samples[0].total_shear_resistance_angle));
    EXPECT_EQ(samples[0].unconfined_compression_strengths, (std::vector<double>{45.0, 60.0}));
    // The walk over the pieces leaves the row on its line.
    EXPECT_EQ(qu->GetSubLine(), 1);

    // The curve has a point at the top, at the row's water level of 1.00 m and at the layer's
    // lower end of 4.00 m. The water level at 2.00 m belongs to the figure and adds no point.
    ASSERT_EQ(stress1.size(), 3u);
    EXPECT_EQ(stress1[1].depth.GetRawValue(), 100000);
    EXPECT_EQ(stress1[2].depth.GetRawValue(), 400000);
    EXPECT_TRUE(stress2.empty());
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_TRUE(permeabilities.empty());
}

TEST_F(SoilPropertyMapTest, StressCurveHasNoValueBelowALayerWithoutWeight)
{
    // Ac1 0–3 m without a unit weight over As1 3–10 m (17.9), the water at
    // 0.9 m: below the top the curve has no stress rather than a low one.
    TSite* site = AddBoring(QStringLiteral("B-1"));
    auto row = std::make_shared<calc::TOverburdenStressCalcData>(nullptr, QStringLiteral("overburden_stress_data"));
    row->SetSite(site->GetId());
    row->SetTopDepth(quarn::TDepth(0.0));
    row->SetWaterLevel(quarn::TDepth(0.9));
    // The first layer carries the no-value marker as its weight. The marker is itself a double, so
    // a sum that does not test for it would still give a number.
    for (const auto& [lower, weight] : {std::pair{3.0, quarn::NoValueDouble}, std::pair{10.0, 17.9}}) {
        auto layer = std::make_shared<calc::overburden_stress::TOsLayer>(row.get());
        layer->SetUserUnitWeight(weight);
        layer->SetUserLowerDepth(nullptr, quarn::TDepth(lower));
        row->AddLayer(layer);
    }
    row->CalculateColumns(true);
    auto map = MakeMap();
    TSoilPropertyMapObject* figure = AddFigure(*map, site);
    figure->SetOverburdenStress1Id(row->GetId());

    // Fresh containers at each call, so the second curve holds nothing of the first. A point is
    // written as depth=stress, and nothing follows the sign when the stress has no value.
    const auto curve = [&] {
        TSoilPropertyHeaderData title;
        std::vector<quarn::TRockSoil> rockSoils;
        quarn::draw::TSPTGraphPoints points;
        std::vector<TSoilPropertySampleData> samples;
        std::vector<TOverburdenStressPoint> stress1, stress2;
        std::vector<quarn::TBoreholeWaterLevel> levels;
        std::vector<quarn::TPermeability> permeabilities;
        figure->BuildDrawingData(title, rockSoils, points, samples, stress1, stress2, levels, permeabilities);
        QStringList texts;
        for (const TOverburdenStressPoint& point : stress1)
            texts.append(point.depth.GetText() + u'=' +
                         (quarn::IsNoValueDouble(point.stress) ? QString() : QString::number(point.stress, 'f', 2)));
        return texts;
    };
    // The lower layer has a weight, but its stress is added to that of the layer above. Once one
    // term is missing, every point below has no value, down to 10.00 m.
    EXPECT_EQ(curve(), (QStringList{"0.00=0.00", "0.90=", "3.00=", "10.00="}));

    // The figure is not touched: it reads the row again at the next build. The row itself must be
    // recalculated first.
    row->GetLayer(0)->SetUserUnitWeight(17.5);
    row->CalculateColumns(true);
    // Down to the water 0.9 x 17.5 = 15.75. Below it 9.0 comes off the weight: 15.75 + 2.1 x 8.5 =
    // 33.60 at 3.00 m, then 33.60 + 7.0 x 8.9 = 95.90 at 10.00 m.
    EXPECT_EQ(curve(), (QStringList{"0.00=0.00", "0.90=15.75", "3.00=33.60", "10.00=95.90"}));
}

TEST_F(SoilPropertyMapTest, ShallowSiteShowsOneMetre)
{
    TSite* site = AddBoring(QStringLiteral("B-1"));
    AddSample(site, QStringLiteral("T-1"), QStringLiteral("0.20"), QStringLiteral("0.50"));
    // A sample without a lower depth. It is still listed, but has no middle, as that needs both
    // ends.
    AddSample(site, QStringLiteral("T-2"), QStringLiteral("0.60"), QString());
    auto map = MakeMap();
    TSoilPropertyMapObject* figure = AddFigure(*map, site);
    TSoilPropertyHeaderData title;
    std::vector<quarn::TRockSoil> rockSoils;
    quarn::draw::TSPTGraphPoints points;
    std::vector<TSoilPropertySampleData> samples;
    std::vector<TOverburdenStressPoint> stress1, stress2;
    std::vector<quarn::TBoreholeWaterLevel> levels;
    std::vector<quarn::TPermeability> permeabilities;
    // The deepest entry is 0.60 m, yet the sheet gets 1.00 m (raw 100000), the least depth it
    // shows.
    EXPECT_EQ(figure->BuildDrawingData(title, rockSoils, points, samples, stress1, stress2, levels, permeabilities)
                  .GetRawValue(),
              100000);
    EXPECT_EQ(samples.size(), 2u);
    EXPECT_TRUE(samples[1].GetMiddleDepth().IsNoValue());
    TSoilPropertySampleData record;
    record.st_depth = quarn::TDepth(2.0);
    record.ed_depth = quarn::TDepth(2.5);
    EXPECT_EQ(record.GetMiddleDepth().GetRawValue(), 225000);
    // A strength without a value is not stored, so the list holds real numbers and its size is the
    // number of measured pieces.
    record.AddUnconfinedStrength(quarn::NoValueDouble);
    EXPECT_TRUE(record.unconfined_compression_strengths.empty());
}

} // namespace
} // namespace diagramtest
