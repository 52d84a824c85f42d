// Series, value references and data adapters over real test-data items, the
// figure's data filter, and the list diagram's stored figures.

#include "Diagramtestsupport.h"

#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Registryseam.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"

namespace diagramtest {
namespace {

constexpr int32_t kWater = 4; // water_content_ratio

// Lists the child names in document order. The loop condition also tests the pointer, so a missing
// element gives an empty list and a failed comparison instead of a crash.
QStringList ChildNames(quarn::TXmlNode* element)
{
    QStringList names;
    for (int i = 0; element && i < element->GetCount(); ++i)
        names << element->GetChild(i)->name;
    return names;
}

// One water-content item with two entries: s1 has a depth range and s2 has none. The tests use the
// pair to tell a known depth from an unset one.
class SeriesTest : public DiagramTest {
protected:
    void SetUp() override
    {
        site = AddSite(QStringLiteral("No.1"));
        s1 = AddSample(site, QStringLiteral("T-1"), QStringLiteral("3.00"), QStringLiteral("3.70"));
        s2 = AddSample(site, QStringLiteral("T-2"), QString(), QString());
        AddRow(QStringLiteral("A1203"), s1, {{QStringLiteral("water_content"), QStringLiteral("30.2")}});
        AddRow(QStringLiteral("A1203"), s2, {{QStringLiteral("water_content"), QStringLiteral("41.5")}});
        // Must follow the AddRow calls, since the item is made from the rows present at that
        // moment. The pointer is borrowed from the test-data manager.
        item = RefreshItem(kWater);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->GetTestDataCount(), 2);
    }
    // Returns the entry's id and not a pointer, because the series and adapters refer to entries
    // by id. A sample without an entry gives NoValueInt.
    int32_t EntryOf(TSampleId* sample) const
    {
        for (int i = 0; i < item->GetTestDataCount(); ++i) {
            if (item->GetTestData(i)->GetSampleId() == sample->GetId())
                return item->GetTestData(i)->GetId();
        }
        return quarn::NoValueInt;
    }

    TSite* site = nullptr;
    TSampleId* s1 = nullptr;
    TSampleId* s2 = nullptr;
    TTestDataObject* item = nullptr;
};

TEST_F(SeriesTest, NewSingleSeriesDefaultsAndWrittenOrder)
{
    // Built without an adapter, so the values checked next are the series' own defaults and owe
    // nothing to an item or a layer.
    graph_::TSingleData data(nullptr, QStringLiteral("s_data"));
    EXPECT_EQ(data.name.GetValue(), QString());
    EXPECT_TRUE(data.enable.GetValue());
    EXPECT_EQ(data.pen.Width, 3);
    EXPECT_EQ(data.pen.Color, 0xD7B395);
    EXPECT_EQ(data.pen.Style, 1);
    EXPECT_EQ(data.symbol.GetValue(), 1);
    EXPECT_FALSE(data.user.GetValue());
    EXPECT_EQ(data.fill_color.GetValue(), 0xE4CCB8);
    EXPECT_EQ(data.size.GetValue(), 150);
    quarn::TXmlData xml;
    ASSERT_TRUE(data.Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
    // The order is part of the stored form, and the test relies on it further down, where "x" is
    // removed by its position.
    EXPECT_EQ(ChildNames(element), (QStringList{"name", "enable", "pen", "symbol", "user", "x", "fill_color", "size"}));
    EXPECT_EQ(ChildNames(element->FindChild(QStringLiteral("x"))), (QStringList{"src_id", "data"}));

    // Without "x" a series does not read; a "symbol" name outside the table
    // fails it (a series is read strictly); a value without kind comes back
    // empty.
    graph_::TSingleData back(nullptr, QStringLiteral("s_data"));
    // Differs from the stored name in the first letter alone, so the look-up of symbol names is
    // case-sensitive.
    element->FindChild(QStringLiteral("symbol"))->text = QStringLiteral("Circle");
    EXPECT_FALSE(back.LoadElement(element));
    element->FindChild(QStringLiteral("symbol"))->text = QStringLiteral("circle");
    // Value and symbol are set to something other than what the element holds. The load must
    // overwrite both, and an object still at its defaults would not prove that.
    back.x.data = quarn::TValiant(4.5);
    back.symbol = 3;
    EXPECT_TRUE(back.LoadElement(element));
    EXPECT_EQ(back.symbol.GetValue(), 1);
    EXPECT_TRUE(back.x.data.IsEmpty());
    // Index 5 is "x" in the written order: name 0, enable 1, pen 2, symbol 3, user 4, x 5. A new
    // child ahead of it would need another index here.
    element->DeleteChild(5);
    EXPECT_FALSE(back.LoadElement(element));

    // The layer style without a layer.
    data.symbol = 4;
    data.user = true;
    data.fill_color = 0x123456;
    // With a null adapter there is no sample to lead to a layer. Pen, symbol and user flag return
    // to the constructor's values, but the fill becomes white (0xFFFFFF) and not the constructor's
    // 0xE4CCB8.
    data.ApplyLayerStyle();
    EXPECT_EQ(data.pen.Width, 3);
    EXPECT_EQ(data.pen.Color, 0xD7B395);
    EXPECT_EQ(data.symbol.GetValue(), 1);
    EXPECT_EQ(data.fill_color.GetValue(), 0xFFFFFF);
    EXPECT_FALSE(data.user.GetValue());
}

TEST_F(SeriesTest, AdapterAnswersForEntriesOfItsItem)
{
    graph_::TDataAdapter adapter(QStringLiteral("x_adapter"));
    // Sets the bare id and leaves the adapter's data type undefined, unlike SetSource.
    adapter.ref_id.SetId(item->GetId());
    // Not yet resolved: look-ups other than GetValue find nothing.
    EXPECT_EQ(adapter.GetSample(EntryOf(s1)), nullptr);
    // GetValue resolves the item from the id as a side effect. The same GetSample call that gave
    // null just before finds s1 afterwards, so the order of these lines is the point of the check.
    EXPECT_DOUBLE_EQ(adapter.GetValue(EntryOf(s1)).ToDouble(), 30.2);
    EXPECT_EQ(adapter.GetSample(EntryOf(s1)), s1);
    EXPECT_EQ(adapter.GetSite(EntryOf(s1)), site);
    // Both depths start at 9 so that a change can be seen. For s2 the call succeeds and overwrites
    // them with no value: a known entry without depths is not a failure.
    quarn::TDepth top(QStringLiteral("9")), bottom(QStringLiteral("9"));
    EXPECT_TRUE(adapter.GetDepthRange(EntryOf(s2), top, bottom));
    EXPECT_TRUE(top.IsNoValue());
    EXPECT_TRUE(bottom.IsNoValue());
    // Set to 9 again for the failing case. An unknown entry returns false and must leave the
    // caller's depths as they were.
    top = quarn::TDepth(QStringLiteral("9"));
    EXPECT_FALSE(adapter.GetDepthRange(quarn::NoValueInt, top, bottom));
    EXPECT_EQ(top.GetText(), QStringLiteral("9.00"));
    EXPECT_TRUE(adapter.GetValue(12345678).IsEmpty());

    // SetSource with the id it holds changes nothing.
    adapter.SetSource(test_data::ecTestDataType::liquid_limit, item->GetId());
    // The type passed to SetSource was liquid_limit, but the id was the one already held, so the
    // call ended before storing it and the type is still undefined.
    EXPECT_EQ(adapter.GetDataType(), test_data::ecTestDataType::undefined);

    graph_::TSingleData data(&adapter, QStringLiteral("s_data"));
    data.x.SetSrcId(EntryOf(s1));
    EXPECT_EQ(data.GetSiteName(), QStringLiteral("No.1"));
    EXPECT_EQ(data.GetDepthRangeText(), QStringLiteral("3.00～3.70"));
    // Middle of the sample: (3.00 + 3.70) / 2 = 3.35.
    EXPECT_NEAR(data.GetMiddleDepthValue(), 3.35, 1e-9);
    data.x.SetSrcId(EntryOf(s2));
    EXPECT_EQ(data.GetDepthRangeText(), QString());
    EXPECT_TRUE(data.GetMiddleDepth().IsNoValue());
}

// The test-data registry releases and remakes items after every open; an
// adapter finds its item through the id each time, never through a pointer
// kept from before (the address sanitizer watches).
TEST_F(SeriesTest, AdapterNeverKeepsAReleasedItem)
{
    graph_::TDataAdapter adapter(QStringLiteral("x_adapter"));
    adapter.SetSource(test_data::ecTestDataType::water_content_ratio, item->GetId());
    EXPECT_TRUE(adapter.IsResolved());
    // Taken before Clear, because EntryOf walks the item and the item is gone afterwards. After
    // that point the test goes through the adapter and does not touch the fixture's item pointer.
    const int32_t entry = EntryOf(s1);
    GetCurrentTestDataManager()->Clear();
    EXPECT_EQ(adapter.GetItem(), nullptr);
    EXPECT_EQ(adapter.GetSample(entry), nullptr);
    EXPECT_TRUE(adapter.GetValue(entry).IsEmpty());
}

// The x adapter never gets a source and 77777 matches no entry, so sample, site and depth text can
// come from the y side alone.
TEST_F(SeriesTest, PairFallsBackToYAndExchangeSwapsIdsAndValues)
{
    graph_::TDataAdapter ax(QStringLiteral("x_adapter"));
    graph_::TDataAdapter ay(QStringLiteral("y_adapter"));
    ay.SetSource(test_data::ecTestDataType::water_content_ratio, item->GetId());
    graph_::TPairData pair(&ax, &ay, QStringLiteral("sym_data"));
    pair.x.SetSrcId(77777);
    pair.y.SetSrcId(EntryOf(s1));
    EXPECT_EQ(pair.GetSample(), s1);
    EXPECT_EQ(pair.GetSiteName(), QStringLiteral("No.1"));
    EXPECT_EQ(pair.GetDepthRangeText(), QStringLiteral("3.00～3.70"));
    EXPECT_TRUE(pair.HasSource());

    pair.x.data = quarn::TValiant(1.5);
    pair.y.data = quarn::TValiant(2.5);
    // Ids and values must change places together. The ids were 77777 and s1's entry and the values
    // 1.5 and 2.5, so x ends with s1's entry and 2.5.
    pair.x.Exchange(pair.y);
    EXPECT_EQ(pair.x.GetSrcId(), EntryOf(s1));
    EXPECT_EQ(pair.y.GetSrcId(), 77777);
    EXPECT_DOUBLE_EQ(pair.x.data.ToDouble(), 2.5);
    EXPECT_DOUBLE_EQ(pair.y.data.ToDouble(), 1.5);
    // The pair was given both adapters, yet its x reference reports none here. Code that wants the
    // adapter of a pair should not ask the reference for it.
    EXPECT_EQ(pair.x.GetAdapter(), nullptr);
    quarn::TXmlData xml;
    ASSERT_TRUE(pair.Save(xml.GetRoot()));
    graph_::TPairData back(&ax, &ay, QStringLiteral("sym_data"));
    ASSERT_TRUE(back.LoadElement(xml.GetRoot()->GetChild(0)));
    EXPECT_EQ(back.x.GetSrcId(), EntryOf(s1));
    EXPECT_DOUBLE_EQ(back.y.data.ToDouble(), 1.5);
}

TEST_F(SeriesTest, LineSeriesPoints)
{
    graph_::TLineData line(nullptr);
    quarn::TXmlData xml;
    ASSERT_TRUE(line.Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
    ASSERT_NE(element->FindChild(QStringLiteral("points")), nullptr);
    EXPECT_EQ(element->FindChild(QStringLiteral("points"))->GetCount(), 0);
    // "points" is written last, so this removes it. A line series without that element still loads
    // and simply has no points.
    element->DeleteChild(element->GetCount() - 1);
    EXPECT_TRUE(line.LoadElement(element));
    EXPECT_TRUE(line.points.empty());

    quarn::TXmlNode* points = element->AddChild(QStringLiteral("points"));
    quarn::TXmlNode* p = points->AddChild(QStringLiteral("point"));
    // Text that is not a number does not fail the load: x becomes 0 while y keeps its 0.075.
    p->AddTextChild(QStringLiteral("x"), QStringLiteral("abc"));
    p->AddTextChild(QStringLiteral("y"), QStringLiteral("0.075"));
    ASSERT_TRUE(line.LoadElement(element));
    ASSERT_EQ(line.points.size(), 1u);
    EXPECT_EQ(line.points[0].first, 0.0f);
    EXPECT_FLOAT_EQ(line.points[0].second, 0.075f);
    // A point that lacks its "y" child is a different matter from bad text, and it fails the whole
    // series.
    points->AddChild(QStringLiteral("point"))->AddTextChild(QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_FALSE(line.LoadElement(element));
}

class FilterTest : public DiagramTest {
protected:
    // Declares kind 3 for as long as the fixture object lives, so that FindOrAddGraphOfKind(3) in
    // the tests below yields a TTestDiagram.
    KindScope kind{3, QStringLiteral("grain_size_addition_curve"), QStringLiteral("粒径加積曲線グラフ")};
};

TEST_F(FilterTest, DataSetLayersAndSitesLimitTheSamples)
{
    TSite* a = AddSite(QStringLiteral("A"));
    TSite* b = AddSite(QStringLiteral("B"));
    TLayer* clay = document()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("Ac"));
    TSampleId* sa = AddSample(a, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0"));
    TSampleId* sb = AddSample(b, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0"));
    // Just sb gets the layer, which lets the layer filter at the end tell the two samples apart.
    sb->SetLayerId(clay->GetId());

    auto* diagram = static_cast<TTestDiagram*>(graphs()->FindOrAddGraphOfKind(3));
    TTestFigure* figure = diagram->AddFigure();
    EXPECT_TRUE(figure->AcceptSample(sa));
    EXPECT_TRUE(figure->AcceptSampleId(sb->GetId()));
    EXPECT_FALSE(figure->AcceptSampleId(quarn::NoValueInt));
    EXPECT_FALSE(figure->AcceptSample(nullptr));
    // Unset depths do not rule anything out, but the site must exist: 987654 belongs to no site
    // and is refused.
    EXPECT_TRUE(figure->AcceptDepthRange(a->GetId(), quarn::TDepth(), quarn::TDepth()));
    EXPECT_FALSE(figure->AcceptDepthRange(987654, quarn::TDepth(), quarn::TDepth()));

    // The whole-data set and a vanished set do not limit; another set does,
    // even over the site list.
    TGroupManager* groups = GetCurrentGroupManager();
    figure->group.SetId(groups->GetWholeGroup()->GetId());
    EXPECT_TRUE(figure->AcceptSample(sb));
    // The set holds site A while the site list holds B. That sb is refused shows that the set
    // decides and the list is not consulted.
    group::TGroup* onlyA = groups->AddGroup();
    onlyA->AddSite(a->GetId());
    figure->group.SetId(onlyA->GetId());
    figure->sites.Add(b->GetId());
    EXPECT_FALSE(figure->AcceptSample(sb));
    // No set has this id. The set stops limiting, so the site list with B takes effect again: sb
    // passes and sa does not.
    figure->group.SetId(424242);
    EXPECT_TRUE(figure->AcceptSample(sb));
    EXPECT_FALSE(figure->AcceptSample(sa));
    // With the site list emptied and the set still unknown, the layer list is the one limit left.
    figure->sites.Clear();
    figure->layers.Add(clay->GetId());
    EXPECT_TRUE(figure->AcceptSample(sb));
    EXPECT_FALSE(figure->AcceptSample(sa));
}

// The calls lead from a, c over a b c and a b c d to 0 a b c d. An index past the end appends, a
// negative one goes to the front, and a null figure is ignored.
TEST_F(FilterTest, InsertPutsAListFigureAtItsTabPosition)
{
    TTestDiagram diagram(QStringLiteral("test_diagram"), QStringLiteral("T"), 3);
    auto make = [&](const QString& name) {
        auto figure = std::make_shared<TTestFigure>(&diagram);
        figure->name = name;
        return figure;
    };
    diagram.AddObject(make(QStringLiteral("a")));
    diagram.AddObject(make(QStringLiteral("c")));
    diagram.InsertObject(1, make(QStringLiteral("b")));
    diagram.InsertObject(99, make(QStringLiteral("d")));
    diagram.InsertObject(-1, make(QStringLiteral("0")));
    diagram.InsertObject(0, nullptr);
    QStringList names;
    for (int i = 0; i < diagram.GetObjectCount(); ++i)
        names << diagram.GetObject(i)->name.GetValue();
    EXPECT_EQ(names, (QStringList{"0", "a", "b", "c", "d"}));
}

TEST_F(FilterTest, ListDiagramStoresItsFiguresAndReloadsOnRemoval)
{
    auto* diagram = static_cast<TTestDiagram*>(graphs()->FindOrAddGraphOfKind(3));
    TTestFigure* first = diagram->AddFigure();
    TTestFigure* second = diagram->AddFigure();
    // One property is changed in each figure, so the check after reopening also shows that the two
    // were not exchanged.
    first->sheet_tab = QStringLiteral("一");
    second->choose = true;
    // Copied as a number because the figure itself is not used after the reopening.
    const int32_t firstId = first->GetId();

    // A first argument of 2 leaves the figures alone, while 3 reloads both, once each.
    diagram->OnSiteChanged(2, 1);
    EXPECT_EQ(first->reloaded, 0);
    diagram->OnSiteChanged(3, 1);
    EXPECT_EQ(first->reloaded, 1);
    EXPECT_EQ(second->reloaded, 1);

    quarn::TXmlData xml;
    ASSERT_TRUE(diagram->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
    EXPECT_EQ(ChildNames(element), (QStringList{"name", "graph_type", "graph_objects", "x_adapter"}));
    EXPECT_EQ(
        ChildNames(element->FindChild(QStringLiteral("graph_objects"))->GetChild(0)),
        (QStringList{"id", "tag", "name", "sheet_tab", "choose", "draw_disable", "group", "layers", "sites", "datas"}));

    ASSERT_TRUE(SaveAndReopen());
    auto* back = static_cast<TTestDiagram*>(graphs()->GetGraph(0));
    ASSERT_EQ(back->GetObjectCount(), 2);
    EXPECT_EQ(back->GetObject(0)->GetId(), firstId);
    EXPECT_EQ(back->GetObject(0)->sheet_tab.GetValue(), QStringLiteral("一"));
    EXPECT_TRUE(back->GetObject(1)->choose.GetValue());
    // An index beyond the two figures is ignored. The next call removes one, which leaves 1.
    back->DeleteObject(5);
    back->DeleteObject(0);
    EXPECT_EQ(back->GetObjectCount(), 1);

    // Without "graph_objects" a list diagram does not read; empty, it does.
    TTestDiagram fresh(QStringLiteral("grain_size_addition_curve"), QStringLiteral("x"), 3);
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("graph_objects"));
    list->ClearChildren();
    // The qualified name calls the base's reading directly and skips virtual dispatch, so an
    // override in the test class could not change the outcome.
    EXPECT_TRUE(fresh.TOBasicGraph::ReadXml(element));
    EXPECT_EQ(fresh.GetObjectCount(), 0);
    // Position 2 is "graph_objects", after name and graph_type in the order checked above.
    element->DeleteChild(2);
    EXPECT_FALSE(fresh.TOBasicGraph::ReadXml(element));
}

} // namespace
} // namespace diagramtest
