// The two-axis diagrams' base: pairing the entries of two items sample by
// sample, the figure's points through refresh and reload, and the rounding
// of the axes to the values.

#include "Diagramtestsupport.h"

#include "diagram/Basicdiagramdata.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "graph/Basicgraph.h"
#include "graph/Graphlayoutparam.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"

#include <cmath>
#include <functional>
#include <limits>

namespace diagramtest {
namespace {

using graph_::TTestDataPair;

// Minimal concrete figure for the tests. It holds its graph by value, so the pointer from GetGraph
// is good for as long as the figure lives, and a copied figure has a graph of its own.
class TTwoAxisFigure : public graph_::TBasicDiagramObject {
public:
    explicit TTwoAxisFigure(graph_::TDoBasicGraph* owner)
        : TBasicDiagramObject(owner, QStringLiteral("two_axis_figure")), graph(QStringLiteral("graph"))
    {
        // The graph is a member of this class and is built after the base, so its axes can be set
        // up here in the body but not from the base constructor.
        SetupAxes(&graph);
    }
    // Copies a figure under another owner: the owner comes from the first argument and not from
    // the source, which is what a cloned diagram needs for its figures.
    TTwoAxisFigure(graph_::TDoBasicGraph* owner, const TTwoAxisFigure& source)
        : TBasicDiagramObject(owner, source), graph(source.graph)
    {
    }
    std::shared_ptr<graph_::TDoBasicGraphObject> Clone(graph_::TDoBasicGraph* owner) const override
    {
        return std::make_shared<TTwoAxisFigure>(owner, *this);
    }
    quarn::graph::TBasicGraph* GetGraph() override { return &graph; }

    quarn::graph::TBasicGraph graph;
};

// Concrete diagram whose last constructor argument, 1, is the kind number under which a maker is
// registered further down, so that adding and reopening graphs yields this class.
class TTwoAxisDiagram : public graph_::TBasicDiagram {
public:
    TTwoAxisDiagram() : TBasicDiagram(QStringLiteral("dispersion_diagram"), QStringLiteral("分散図"), 1) {}
    TTwoAxisDiagram(const TTwoAxisDiagram&) = default;
    // Makes the figure with this diagram as owner and then loads it. A figure whose element does
    // not load is dropped, and the caller gets null instead of a half-read object.
    std::shared_ptr<graph_::TDoBasicGraphObject> ReadObject(quarn::TXmlNode* element) override
    {
        auto figure = std::make_shared<TTwoAxisFigure>(this);
        return figure->LoadElement(element) ? figure : nullptr;
    }
    std::shared_ptr<graph_::TDoBasicGraph> Clone() const override { return std::make_shared<TTwoAxisDiagram>(*this); }
};

// Fixture with one diagram over two items. A test first adds sites, samples and rows, then calls
// Build, because the items are made from the rows that exist at the refresh. Rows added later need
// another Build.
class PairingTest : public DiagramTest {
protected:
    // x: water content (A1203), y: liquid limit (A1205).
    void Build()
    {
        GetCurrentTestDataManager()->Refresh();
        // The manager owns the items and these are plain borrowed pointers. Each Build looks them
        // up anew, so a test should read xItem and yItem after its latest Build and not keep older
        // copies.
        xItem = dynamic_cast<TTestDataObject*>(GetCurrentTestDataManager()->FindByType(4).get());
        yItem = dynamic_cast<TTestDataObject*>(GetCurrentTestDataManager()->FindByType(14).get());
        // A fatal assertion in a helper returns from the helper alone. It keeps the GetId calls
        // below from running on a null item.
        ASSERT_NE(xItem, nullptr);
        ASSERT_NE(yItem, nullptr);
        diagram.SetDataAdapters(test_data::ecTestDataType::water_content_ratio, xItem->GetId(),
                                test_data::ecTestDataType::liquid_limit, yItem->GetId());
    }
    // Linear search by sample id. The first matching entry wins, and a sample without a row in the
    // item gives null.
    static TTestData* EntryOf(TTestDataObject* item, TSampleId* sample)
    {
        for (int i = 0; i < item->GetTestDataCount(); ++i) {
            if (item->GetTestData(i)->GetSampleId() == sample->GetId())
                return item->GetTestData(i);
        }
        return nullptr;
    }
    // Reduces the pairs to their samples, so that a test can compare partners and their order in
    // one expectation. Both sides are dereferenced, so it suits complete pairs, not the empty
    // placeholder used in one test below.
    std::vector<std::pair<TSampleId*, TSampleId*>> Pairs()
    {
        std::vector<TTestDataPair> pairs;
        diagram.CollectDataPairs(pairs);
        std::vector<std::pair<TSampleId*, TSampleId*>> samples;
        for (const auto& pair : pairs)
            samples.emplace_back(pair.x->GetSample(), pair.y->GetSample());
        return samples;
    }
    void Water(TSampleId* sample, const char* value)
    {
        AddRow(QStringLiteral("A1203"), sample, {{QStringLiteral("water_content"), QString::fromLatin1(value)}});
    }
    void Liquid(TSampleId* sample, const char* value)
    {
        AddRow(QStringLiteral("A1205"), sample, {{QStringLiteral("liquid_limit"), QString::fromLatin1(value)}});
    }

    TTwoAxisDiagram diagram;
    TTestDataObject* xItem = nullptr;
    TTestDataObject* yItem = nullptr;
};

// Three x entries give two pairs, listed in the order of the x rows. A's 6.00-7.00 also overlaps
// C's 5.50-6.50, yet the expected partner of A is B.
TEST_F(PairingTest, OwnSampleFirstThenTouchingDepthsOfTheSameSite)
{
    TSite* s = AddSite(QStringLiteral("S"));
    TSite* t = AddSite(QStringLiteral("T"));
    TSampleId* a = AddSample(s, QStringLiteral("A"), QStringLiteral("6.00"), QStringLiteral("7.00"));
    TSampleId* b = AddSample(s, QStringLiteral("B"), QStringLiteral("5.00"), QStringLiteral("6.00"));
    TSampleId* c = AddSample(s, QStringLiteral("C"), QStringLiteral("5.50"), QStringLiteral("6.50"));
    TSampleId* other = AddSample(t, QStringLiteral("O"), QStringLiteral("6.00"), QStringLiteral("7.00"));
    // Y order: B's value first, then C's own.
    Liquid(b, "40.0");
    Liquid(c, "45.0");
    Water(a, "30.0");
    Water(c, "31.0");
    Water(other, "32.0");
    Build();
    // C takes its own value although B's, earlier in Y, also meets C's
    // depths; A takes B's (5-6 touches 6-7); the other site's sample none.
    EXPECT_EQ(Pairs(), (std::vector<std::pair<TSampleId*, TSampleId*>>{{a, b}, {c, c}}));
}

// A has no liquid limit of its own, and its 1.00-3.00 covers both B at 1.00-2.00 and C at
// 2.00-3.00. Of the two candidates the one whose row was added last is expected, and A still
// yields a single pair.
TEST_F(PairingTest, TheLaterStandInStays)
{
    TSite* s = AddSite(QStringLiteral("S"));
    TSampleId* a = AddSample(s, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("3.00"));
    TSampleId* b = AddSample(s, QStringLiteral("B"), QStringLiteral("1.00"), QStringLiteral("2.00"));
    TSampleId* c = AddSample(s, QStringLiteral("C"), QStringLiteral("2.00"), QStringLiteral("3.00"));
    Water(a, "30.0");
    Liquid(b, "40.0");
    Liquid(c, "41.0");
    Build();
    EXPECT_EQ(Pairs(), (std::vector<std::pair<TSampleId*, TSampleId*>>{{a, c}}));
}

// Runs several calls that end without pairing against a list that already has content. The
// rejecting case has to stay last, because it changes the document and builds the items again.
TEST_F(PairingTest, EarlyExitsGiveNoPairsAndLeaveTheList)
{
    TSite* s = AddSite(QStringLiteral("S"));
    TSampleId* a = AddSample(s, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("2.00"));
    TSampleId* b = AddSample(s, QStringLiteral("B"), QStringLiteral("2.00"), QStringLiteral("3.00"));
    Water(a, "30.0");
    Liquid(a, "40.0");
    Liquid(b, "41.0");
    Build();
    // Filler for the list. After the last case has rebuilt the items these pointers are compared
    // as addresses and not followed.
    const TTestDataPair held{EntryOf(xItem, a), EntryOf(yItem, a)};
    TTwoAxisDiagram unresolved;
    TTwoAxisDiagram onlyY;
    // Gives the y side a real item and the x side the no-value id, so a count of 0 here comes from
    // the missing x item alone.
    onlyY.SetDataAdapters(test_data::ecTestDataType::water_content_ratio, quarn::NoValueInt,
                          test_data::ecTestDataType::liquid_limit, yItem->GetId());
    // Ids of liquid-limit entries passed as the id filter. They exist, but none names an x entry,
    // which shows that the filter is applied to the x side.
    const std::vector<int32_t> yIdsOnly{EntryOf(yItem, a)->GetId(), EntryOf(yItem, b)->GetId()};
    struct Case {
        const char* name;
        std::function<int(std::vector<TTestDataPair>&)> collect;
    };
    const Case cases[] = {
        {"no item resolved", [&](auto& pairs) { return unresolved.CollectDataPairs(pairs); }},
        {"no x item", [&](auto& pairs) { return onlyY.CollectDataPairs(pairs); }},
        {"ids of no x entry", [&](auto& pairs) { return diagram.CollectDataPairs(pairs, &yIdsOnly); }},
        {"the only x entry rejected",
         [&](auto& pairs) {
             // The reject mark is set on the stored row, not on the test-data entry. Build must
             // follow to carry it over, and the IsRejected check confirms that it arrived before
             // the pairing is judged.
             auto* water = dynamic_cast<organize::TSimpleTest*>(
                 GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1203")).get());
             // Index 0 is A's row, since one water-content row was added in this test.
             organize::TBasicData* row = water->GetSimpleData(0);
             row->SetBoolValue(row->FindValueIndex(QStringLiteral("reject")), true);
             Build();
             EXPECT_TRUE(xItem->GetTestData(0)->IsRejected());
             return diagram.CollectDataPairs(pairs);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting with two pairs makes both kinds of damage visible: a cleared list would have
        // size 0 and an extended one 3. The return value is 0 all the same, so it is not the list
        // size on these exits.
        std::vector<TTestDataPair> pairs{held, held};
        EXPECT_EQ(c.collect(pairs), 0);
        // Has to be fatal, since the next lines index element 1.
        ASSERT_EQ(pairs.size(), 2u);
        EXPECT_EQ(pairs[1].x, held.x);
        EXPECT_EQ(pairs[1].y, held.y);
    }
}

TEST_F(PairingTest, APairingThatAddsCountsTheWholeList)
{
    TSite* s = AddSite(QStringLiteral("S"));
    TSampleId* a = AddSample(s, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("2.00"));
    Water(a, "30.0");
    Liquid(a, "40.0");
    Build();
    // The list starts with one empty pair and the pairing adds A with A, so the result is 1 + 1 =
    // 2. The return value is the length of the list, not the number of pairs added, and a caller
    // that reuses a list must allow for that.
    std::vector<TTestDataPair> pairs{TTestDataPair{}};
    EXPECT_EQ(diagram.CollectDataPairs(pairs), 2);
}

// A and B have identical depths and, once cleared, equal site ids. A plain comparison of the ids
// would pair them, so the no-value id must not count as a common site.
TEST_F(PairingTest, UnsetSitesNeverStandIn)
{
    TSite* s = AddSite(QStringLiteral("S"));
    TSampleId* a = AddSample(s, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("2.00"));
    TSampleId* b = AddSample(s, QStringLiteral("B"), QStringLiteral("1.00"), QStringLiteral("2.00"));
    Water(a, "30.0");
    Liquid(b, "40.0");
    // Cleared before Build, so that the items are made from samples that already have no site.
    a->SetSiteId(quarn::NoValueInt);
    b->SetSiteId(quarn::NoValueInt);
    Build();
    EXPECT_TRUE(Pairs().empty());
}

TEST_F(PairingTest, FigureKeepsItsPointsLookAndFilterThroughRefreshAndSaves)
{
    // Without a maker for kind 1 neither AddNamedDiagram nor the reopened document could produce
    // this class, and the static_casts below rely on getting it.
    graph_::RegisterDiagramMaker(1, [] { return std::make_shared<TTwoAxisDiagram>(); });
    TSite* s = AddSite(QStringLiteral("S"));
    TSampleId* a = AddSample(s, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("2.00"));
    TSampleId* b = AddSample(s, QStringLiteral("B"), QStringLiteral("2.00"), QStringLiteral("3.00"));
    Water(a, "30.0");
    Liquid(a, "40.0");
    Water(b, "35.0");
    Liquid(b, "-1.0");
    // Build is not used here because it would connect the fixture's own diagram. The adapters to
    // set belong to the chart in the document, which is the one that gets saved.
    GetCurrentTestDataManager()->Refresh();
    auto* chart = static_cast<TTwoAxisDiagram*>(graphs()->AddNamedDiagram(1, QStringLiteral("w-wL")));
    ASSERT_NE(chart, nullptr);
    xItem = dynamic_cast<TTestDataObject*>(GetCurrentTestDataManager()->FindByType(4).get());
    yItem = dynamic_cast<TTestDataObject*>(GetCurrentTestDataManager()->FindByType(14).get());
    chart->SetDataAdapters(test_data::ecTestDataType::water_content_ratio, xItem->GetId(),
                           test_data::ecTestDataType::liquid_limit, yItem->GetId());
    auto figure = std::make_shared<TTwoAxisFigure>(chart);
    chart->AddObject(figure);
    // Read before the first Refresh, so the percent flag for water content does not depend on one.
    EXPECT_TRUE(figure->x_percent);
    figure->Refresh();
    ASSERT_EQ(figure->GetPointCount(), 2);
    EXPECT_EQ(figure->GetPoint(0).name.GetValue(), QStringLiteral("A"));
    // The two points get different changes, a symbol on the first and a cleared check mark on the
    // second. A refresh that reset the points or mixed them up would fail one of the checks that
    // follow.
    figure->GetPoint(0).symbol = 5;
    figure->GetPoint(1).enable = false;
    figure->sheet_tab = QStringLiteral("シート");
    figure->choose = true;
    // Both samples belong to this site, so the filter is stored and active while the number of
    // points stays 2.
    figure->sites.Add(s->GetId());
    figure->Refresh();
    ASSERT_EQ(figure->GetPointCount(), 2);
    EXPECT_EQ(figure->GetPoint(0).symbol.GetValue(), 5);
    EXPECT_FALSE(figure->GetPoint(1).enable.GetValue());
    // The -1.0 of a non-plastic sample does not widen the vertical axis.
    const quarn::graph::TAxis& vertical = figure->graph.vert_axis_scale.left_top_axis;
    EXPECT_GE(vertical.min_value.GetValue(), 0.0);

    // From here on everything is fetched again through graphs(). The chart, figure and sample
    // pointers from before the reopening are no longer used.
    ASSERT_TRUE(SaveAndReopen());
    auto* back = static_cast<TTwoAxisDiagram*>(graphs()->GetGraph(0));
    ASSERT_EQ(back->GetObjectCount(), 1);
    auto* read = static_cast<TTwoAxisFigure*>(back->GetObject(0));
    EXPECT_EQ(read->sheet_tab.GetValue(), QStringLiteral("シート"));
    EXPECT_TRUE(read->choose.GetValue());
    EXPECT_EQ(read->sites.GetCount(), 1);
    ASSERT_EQ(read->GetPointCount(), 2);
    EXPECT_EQ(read->GetPoint(0).symbol.GetValue(), 5);
    // The test has not called Refresh on the reloaded figure, so the 30.0 is expected straight
    // after loading.
    EXPECT_DOUBLE_EQ(read->GetPoint(0).x.data.ToDouble(), 30.0);

    // Swapping the axes twice restores them; one swap is saved.
    const int32_t xId = back->x_adapter.ref_id.GetId();
    // A swap has to move the data type together with the item id. If one of them stayed behind, an
    // adapter would name an item of another type.
    back->SwapAxes();
    EXPECT_EQ(back->y_adapter.ref_id.GetId(), xId);
    EXPECT_EQ(back->y_adapter.GetDataType(), test_data::ecTestDataType::water_content_ratio);
    ASSERT_TRUE(SaveAndReopen());
    auto* swapped = static_cast<TTwoAxisDiagram*>(graphs()->GetGraph(0));
    EXPECT_EQ(swapped->y_adapter.ref_id.GetId(), xId);
    swapped->SwapAxes();
    EXPECT_EQ(swapped->x_adapter.ref_id.GetId(), xId);
    // The registration is not tied to the fixture, so the maker is taken out again by hand.
    // Otherwise kind 1 would keep producing this test's class.
    graph_::RegisterDiagramMaker(1, nullptr);
}

// Positions outside the list are clamped. From a, c the steps give a b c, then 99 appends d, and
// -3 puts 0 in front. The null figure adds nothing, which leaves five names.
TEST_F(PairingTest, InsertPutsAFigureAtItsTabPosition)
{
    // The figures keep a pointer to this local diagram as their owner, so it is declared before
    // the lambda that makes them.
    TTwoAxisDiagram chart;
    auto make = [&](const QString& name) {
        auto figure = std::make_shared<TTwoAxisFigure>(&chart);
        figure->name = name;
        return figure;
    };
    chart.AddObject(make(QStringLiteral("a")));
    chart.AddObject(make(QStringLiteral("c")));
    chart.InsertObject(1, make(QStringLiteral("b")));
    chart.InsertObject(99, make(QStringLiteral("d")));
    chart.InsertObject(-3, make(QStringLiteral("0")));
    chart.InsertObject(2, nullptr);
    QStringList names;
    for (int i = 0; i < chart.GetObjectCount(); ++i)
        names << chart.GetObject(i)->name.GetValue();
    EXPECT_EQ(names, (QStringList{"0", "a", "b", "c", "d"}));
}

// The limits move outward to whole steps and do not shrink. For 23.7 the step is 2 and the top
// becomes 12 x 2 = 24; for -37 the step is 5 and the bottom becomes -8 x 5 = -40, while the top
// stays at 10 because 5 lies inside. With no values, or values inside the range, limits and step
// are left alone.
TEST(AxisRounding, TableOfRanges)
{
    struct Case {
        bool percent;
        double min, max;
        std::vector<double> values;
        double wantMin, wantMax, wantStep;
        bool changed;
    };
    const Case cases[] = {
        {true, 20, 80, {12.5, 83.2}, 10, 90, 10, true},
        {false, 0, 10, {0, 23.7}, 0, 24, 2, true},
        {false, 0, 10, {0, 73}, 0, 80, 10, true},
        {false, 0, 10, {-37, 5}, -40, 10, 5, true},
        {false, 0, 0.01, {0, 0.037}, 0, 0.04, 0.005, true},
        {false, 0, 100, {-3, 250}, -50, 250, 50, true},
        {false, 0.5, 2, {}, 0.5, 2, 1, false},
        {false, 0, 10, {2, 3}, 0, 10, 1, false},
        // A stored 1-0 with a value 0: nothing to scale by.
        {false, 1, 0, {0}, 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        // All three are passed by reference and may be rewritten. The step starts at 1, which is
        // also the wanted step of the unchanged rows, so a step written without need shows up.
        double min = c.min, max = c.max, step = 1;
        const bool changed = c.percent ? graph_::RoundPercentRange(min, max, step, c.values)
                                       : graph_::RoundRange(min, max, step, c.values);
        SCOPED_TRACE(testing::Message() << c.min << "-" << c.max);
        EXPECT_EQ(changed, c.changed);
        // Limits such as 0.04 are multiples of steps that binary floating point cannot hold
        // exactly, so they are compared with a tolerance.
        EXPECT_NEAR(min, c.wantMin, 1e-12);
        EXPECT_NEAR(max, c.wantMax, 1e-12);
        EXPECT_NEAR(step, c.wantStep, 1e-12);
    }
    double empty = 0;
    // Whether a value is plotted depends on the item type too: -1.0 is left out for type 14, the
    // liquid limit, but counts as an ordinary number for type 4. An empty value is left out even
    // for type 4.
    EXPECT_FALSE(graph_::IsPlottedValue(quarn::TValiant(), 4, empty));
    EXPECT_FALSE(graph_::IsPlottedValue(quarn::TValiant(-1.0), 14, empty));
    EXPECT_TRUE(graph_::IsPlottedValue(quarn::TValiant(-1.0), 4, empty));
}

// The lower limit goes from 0.0001 to the next decade that takes in 0.00005, which is 0.00001. The
// value 0.003 is already inside, so the upper limit stays at 0.01.
TEST(AxisRounding, LogAxesWidenByDecades)
{
    quarn::graph::TAxis axis(QStringLiteral("axis"), true, quarn::graph::gipRightBottom);
    axis.SetLogScale(true);
    axis.SetMinValue(0.0001);
    axis.SetMaxValue(0.01);
    graph_::AutoScaleAxis(axis, false, {0.00005, 0.003});
    EXPECT_NEAR(axis.min_value.GetValue(), 0.00001, 1e-15);
    EXPECT_NEAR(axis.max_value.GetValue(), 0.01, 1e-15);
    // Zero and negative numbers have no logarithm. They must be passed over, so the limit found by
    // the first call stays.
    graph_::AutoScaleAxis(axis, false, {0.0, -2.0});
    EXPECT_NEAR(axis.min_value.GetValue(), 0.00001, 1e-15);
}

} // namespace
} // namespace diagramtest
