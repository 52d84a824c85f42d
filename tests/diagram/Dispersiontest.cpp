// The dispersion diagram: its stored form and renderer defaults, the value
// scales by unit text, the drawing order through a recording back-end, the
// exchange of the axes and copies sharing their renderer.

#include "Diagramtestsupport.h"

#include "diagram/Dispersiondiagramdata.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "draw/Quarndrawif.h"
#include "draw/Recordingbackend.h"
#include "graph/Graphlayoutparam.h"
#include "organize/Testdataobject.h"

namespace diagramtest {
namespace {

using graph_::TDispersionDiagram;
using graph_::TDispersionDiagramObject;

// Keeps the log's order and its repeats, so the size of the result counts how often the back-end
// recorded such a line. The prefix is compared with case, at the start of the line only.
QStringList Matching(const QStringList& log, const QString& prefix)
{
    QStringList lines;
    for (const QString& line : log) {
        if (line.startsWith(prefix))
            lines << line;
    }
    return lines;
}

// Gives each test one diagram with one figure of three points, (20, 40), (30, 45) and (40, 50).
// The pointers below are borrowed: the figure lives as long as the diagram that holds it. A test
// that reopens the project must fetch diagram and figure again, as the swapping test does.
class DispersionTest : public DiagramTest {
protected:
    void SetUp() override
    {
        site = AddSite(QStringLiteral("No.1"));
        // Both rows hang on the same sample, which is what pairs an x with a y. For i = 2 the
        // sample is T-3 at 3.00 to 3.50, with water content 20 + 20 = 40 and liquid limit 40 + 10
        // = 50.
        for (int i = 0; i < 3; ++i) {
            TSampleId* sample = AddSample(site, QStringLiteral("T-%1").arg(i + 1), QStringLiteral("%1.00").arg(i + 1),
                                          QStringLiteral("%1.50").arg(i + 1));
            AddRow(QStringLiteral("A1203"), sample,
                   {{QStringLiteral("water_content"), QStringLiteral("%1.0").arg(20 + 10 * i)}});
            AddRow(QStringLiteral("A1205"), sample,
                   {{QStringLiteral("liquid_limit"), QStringLiteral("%1.0").arg(40 + 5 * i)}});
        }
        // Refreshed once all rows are in, because the lookups by type below use their results at
        // once.
        GetCurrentTestDataManager()->Refresh();
        diagram = graphs()->AddDispersionDiagram(QStringLiteral("w-wL"));
        // A fatal failure inside SetUp also keeps the test body from running, so the tests may use
        // diagram and figure without checking them.
        ASSERT_NE(diagram, nullptr);
        diagram->SetDataAdapters(test_data::ecTestDataType::water_content_ratio,
                                 GetCurrentTestDataManager()->FindByType(4)->GetId(),
                                 test_data::ecTestDataType::liquid_limit,
                                 GetCurrentTestDataManager()->FindByType(14)->GetId());
        // The local shared pointer ends with SetUp. The raw pointer kept in figure stays good
        // because the diagram holds the object from AddObject on.
        auto made = std::make_shared<TDispersionDiagramObject>(diagram);
        figure = made.get();
        diagram->AddObject(made);
        figure->Refresh();
        ASSERT_EQ(figure->GetPointCount(), 3);
    }

    TSite* site = nullptr;
    TDispersionDiagram* diagram = nullptr;
    TDispersionDiagramObject* figure = nullptr;
};

TEST_F(DispersionTest, RendererDefaultsAndStoredForm)
{
    graph_::TDispersionDiagramGraph graph;
    quarn::TXmlData xml;
    ASSERT_TRUE(graph.Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
    EXPECT_EQ(element->name, QStringLiteral("dispersion_diagram_graph"));
    EXPECT_EQ(graph.size.x, 10000);
    EXPECT_EQ(graph.size.y, 10000);
    // The value ranges sit on the left/top axis of the vertical scale and on the right/bottom axis
    // of the horizontal one. The swapping and narrowing tests below read and set them in these
    // same two places.
    EXPECT_EQ(graph.vert_axis_scale.left_top_axis.max_value.GetValue(), 70.0);
    EXPECT_EQ(graph.horz_axis_scale.right_bottom_axis.max_value.GetValue(), 100.0);
    for (auto* axis : {&graph.vert_axis_scale.left_top_axis, &graph.vert_axis_scale.right_bottom_axis,
                       &graph.horz_axis_scale.left_top_axis, &graph.horz_axis_scale.right_bottom_axis})
        EXPECT_EQ(axis->type.GetValue(), quarn::graph::atInner);
    EXPECT_EQ(graph.title.text.GetValue(), QStringLiteral("分散図"));
    EXPECT_FALSE(graph.title.show.GetValue());

    // The diagram element: adapters, name, kind, figures; kind by name.
    ASSERT_TRUE(diagram->Save(xml.GetRoot()));
    // Save appends to the node it is given. The renderer's element from above is child 0 of this
    // root, so the diagram's is child 1.
    quarn::TXmlNode* stored = xml.GetRoot()->GetChild(1);
    EXPECT_EQ(stored->name, QStringLiteral("dispersion_diagram"));
    EXPECT_EQ(stored->FindChild(QStringLiteral("graph_type"))->text, QStringLiteral("分散図"));
    quarn::TXmlNode* figureElement = stored->FindChild(QStringLiteral("graph_objects"))->GetChild(0);
    // The renderer comes last among the figure's children. The copy test removes the last child to
    // get a figure without a renderer, so a new element written after it would break that test
    // too.
    EXPECT_EQ(figureElement->GetChild(figureElement->GetCount() - 1)->name, QStringLiteral("dispersion_diagram_graph"));
    EXPECT_EQ(figureElement->FindChild(QStringLiteral("tag"))->text, QStringLiteral("分散図"));
}

TEST_F(DispersionTest, ValueScalesByUnitText)
{
    graph_::TDataAdapter adapter(QStringLiteral("x_adapter"));
    adapter.data_type = test_data::ecTestDataType::deformation_modulus_e50;
    struct Row {
        test_data::ecTestDataType type;
        const char* unit;
        double scale;
    };
    // The scale needs both the right data type and the exact unit text. A capital M or a trailing
    // blank gives 1, and so does "cm/s" under water content, although the same text gives 100 for
    // permeability.
    const Row rows[] = {
        {test_data::ecTestDataType::deformation_modulus_e50, "kN/m2", 1000},
        {test_data::ecTestDataType::deformation_modulus_e50, "kN/m^2", 1000},
        {test_data::ecTestDataType::deformation_modulus_e50, "kN/M2", 1},
        {test_data::ecTestDataType::deformation_modulus_e50, "kN/m2 ", 1},
        {test_data::ecTestDataType::coefficient_of_permeability, "cm/s", 100},
        {test_data::ecTestDataType::coefficient_of_permeability, "m/s", 1},
        {test_data::ecTestDataType::water_content_ratio, "cm/s", 1},
    };
    for (const Row& row : rows) {
        adapter.data_type = row.type;
        EXPECT_EQ(TDispersionDiagramObject::UnitScale(adapter, QString::fromUtf8(row.unit)), row.scale) << row.unit;
    }
    // The loop leaves the adapter at water content, the type of its last row, so this unit gives 1
    // here. Only after the type is set back below does the same text give 1000.
    EXPECT_EQ(TDispersionDiagramObject::UnitScale(adapter, QStringLiteral("kN/㎡")), 1.0);
    adapter.data_type = test_data::ecTestDataType::deformation_modulus_e50;
    EXPECT_EQ(TDispersionDiagramObject::UnitScale(adapter, QStringLiteral("kN/㎡")), 1000.0);

    // A value 0.05 with the scale 1000 is placed where 50 lies.
    QStringList log;
    // The device writes through the pointer to the log, so the log is declared first and is
    // destroyed after the device.
    pelorum::test::TRecordingDevice device(2, &log);
    quarn::TDrawIF draw(2, false);
    graph_::TDispersionDiagramGraph& graph = *figure->GetDispersionGraph();
    // DrawSeries is called here without the figure's Draw, so the test prepares the renderer and
    // its plot area itself before the first point.
    graph.PrepareDraw(&draw);
    graph.UpdatePlotArea();
    // A copy of the point: changing its x leaves the figure's own point alone. The renderer above
    // is a reference, so the scales set below do stay on it.
    graph_::TSymbolData point = figure->GetPoint(0);
    point.x.data = quarn::TValiant(0.05);
    // 0.05 * 1000 and 50 * 1 are the same axis value. With y untouched, the two recorded circles
    // must agree in the whole line, not just in x.
    graph.SetValueScales(1000, 1);
    graph.DrawSeries(point);
    point.x.data = quarn::TValiant(50.0);
    graph.SetValueScales(1, 1);
    graph.DrawSeries(point);
    const QStringList circles = Matching(log, QStringLiteral("Circle"));
    ASSERT_EQ(circles.size(), 2);
    EXPECT_EQ(circles[0], circles[1]);
}

TEST_F(DispersionTest, DrawingOrderAndLegend)
{
    // One point for each way of drawing: the first disabled, the second enabled and white, the
    // third enabled with a green fill and its own pen colour.
    figure->GetPoint(0).enable = false;
    figure->GetPoint(1).fill_color = 0xFFFFFF;
    figure->GetPoint(2).pen.Color = 0x0000FF;
    // New points take their layer's look, which is open (white); fill one.
    EXPECT_EQ(figure->GetPoint(2).fill_color.GetValue(), 0xFFFFFF);
    figure->GetPoint(2).fill_color = 0x00FF00;
    // With this flag set, disabled points are still drawn, in grey. The second half of the test
    // clears it and expects no grey at all.
    figure->draw_disable = true;
    QStringList log;
    pelorum::test::TRecordingDevice device(2, &log);
    quarn::TDrawIF draw(2, false);
    ASSERT_TRUE(figure->Draw(&draw));
    graph_::TDispersionDiagramGraph& graph = *figure->GetDispersionGraph();
    // The disabled point gets no legend entry, so the first item is T-2, the open one, and the
    // second is the filled T-3.
    ASSERT_EQ(graph.legend.items.size(), 2u);
    EXPECT_EQ(graph.legend.items[0].text, QStringLiteral("T-2"));
    EXPECT_FALSE(graph.legend.items[0].fill);
    EXPECT_TRUE(graph.legend.items[1].fill);
    // indexOf gives -1 for a line that was not recorded, so the two assertions below check both
    // that the lines exist and that the grey pass comes before the wide pen.
    const int grey = log.indexOf(QStringLiteral("SetPenColor(c0c0c0)"));
    const int wide = log.indexOf(QStringLiteral("SetPenWidth(2)"));
    ASSERT_GE(grey, 0);
    ASSERT_GT(wide, grey);
    EXPECT_GE(log.indexOf(QStringLiteral("SetPenWidth(1)"), 0), 0);
    // Grey: one small open circle; then the white one open and the other
    // filled.
    QStringList afterGrey = Matching(log.mid(grey, wide - grey), QStringLiteral("Circle"));
    ASSERT_EQ(afterGrey.size(), 1);
    // The last value recorded for a circle tells filled from open; 0 means open.
    EXPECT_TRUE(afterGrey[0].endsWith(QStringLiteral(",0)")));
    // The search starts at the wide pen, so a blue or red pen set during the grey pass could not
    // satisfy it.
    EXPECT_GE(log.indexOf(QStringLiteral("SetPenColor(ff)"), wide), 0);

    figure->draw_disable = false;
    log.clear();
    ASSERT_TRUE(figure->Draw(&draw));
    EXPECT_EQ(log.indexOf(QStringLiteral("SetPenColor(c0c0c0)")), -1);
    // Still two after a second Draw on the same renderer: the legend is rebuilt on each drawing,
    // not added to.
    EXPECT_EQ(graph.legend.items.size(), 2u);
}

TEST_F(DispersionTest, SwappingTwiceRestoresAndOneSwapIsSaved)
{
    // Taken as plain copies before the swap, since SwapAxes changes the objects they are read
    // from.
    const int32_t xItem = diagram->x_adapter.ref_id.GetId();
    const int32_t xEntry = figure->GetPoint(0).x.GetSrcId();
    const QString xLabel = figure->GetDispersionGraph()->horz_axis_scale.right_bottom_axis.label.GetValue();
    const double yMax = figure->GetDispersionGraph()->vert_axis_scale.left_top_axis.max_value.GetValue();
    diagram->SwapAxes();
    EXPECT_EQ(diagram->y_adapter.ref_id.GetId(), xItem);
    EXPECT_EQ(figure->GetPoint(0).y.GetSrcId(), xEntry);
    // The first point turns from (20, 40) into (40, 20), so its y now holds the water content.
    EXPECT_DOUBLE_EQ(figure->GetPoint(0).y.data.ToDouble(), 20.0);
    // The two adapters stay where they are in the diagram and exchange their contents. A point's y
    // must therefore still refer to y_adapter after the swap, not follow the old x_adapter.
    EXPECT_EQ(figure->GetPoint(0).y.GetAdapter(), &diagram->y_adapter);
    EXPECT_EQ(figure->GetDispersionGraph()->vert_axis_scale.left_top_axis.label.GetValue(), xLabel);
    EXPECT_EQ(figure->GetDispersionGraph()->horz_axis_scale.right_bottom_axis.max_value.GetValue(), yMax);

    ASSERT_TRUE(SaveAndReopen());
    auto* back = dynamic_cast<TDispersionDiagram*>(graphs()->GetGraph(0));
    ASSERT_NE(back, nullptr);
    auto* read = static_cast<TDispersionDiagramObject*>(back->GetObject(0));
    EXPECT_EQ(back->y_adapter.ref_id.GetId(), xItem);
    EXPECT_EQ(read->GetPoint(0).y.GetSrcId(), xEntry);
    EXPECT_EQ(read->GetDispersionGraph()->vert_axis_scale.left_top_axis.label.GetValue(), xLabel);
    // The element names stay put.
    const QByteArray entry = SavedEntry(QStringLiteral("graph/dispersion_diagram.xml"));
    // Two of each, one in the vertical scale and one in the horizontal. The swap moves labels and
    // ranges between them and never renames an element.
    EXPECT_EQ(entry.count("<left_top_axis>"), 2);
    EXPECT_EQ(entry.count("<right_bottom_axis>"), 2);

    // The second swap is done on the diagram read from the file, so it also shows that the stored
    // form holds all that is needed to go back.
    back->SwapAxes();
    EXPECT_EQ(back->x_adapter.ref_id.GetId(), xItem);
    EXPECT_EQ(read->GetPoint(0).x.GetSrcId(), xEntry);
    EXPECT_DOUBLE_EQ(read->GetPoint(0).x.data.ToDouble(), 20.0);
    EXPECT_EQ(read->GetDispersionGraph()->horz_axis_scale.right_bottom_axis.label.GetValue(), xLabel);
    // A second save of the same state writes the same bytes.
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    const QByteArray once = SavedEntry(QStringLiteral("graph/dispersion_diagram.xml"));
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    EXPECT_EQ(SavedEntry(QStringLiteral("graph/dispersion_diagram.xml")), once);
}

TEST_F(DispersionTest, ACopySharesItsRendererButOwnsItsPoints)
{
    auto copy = std::dynamic_pointer_cast<TDispersionDiagram>(diagram->Clone());
    ASSERT_TRUE(copy);
    auto* cloned = static_cast<TDispersionDiagramObject*>(copy->GetObject(0));
    EXPECT_EQ(cloned->GetOwner(), copy.get());
    // The copied points must refer to the copy's own adapters. Left on the source's, they would
    // follow changes of the wrong diagram.
    EXPECT_EQ(cloned->GetPoint(0).x.GetAdapter(), &copy->x_adapter);
    // Written through the copy and read through the source: both figures hold the same renderer,
    // so a change of title or axes in one shows in the other.
    cloned->GetDispersionGraph()->title.text = QStringLiteral("別名");
    EXPECT_EQ(figure->GetDispersionGraph()->title.text.GetValue(), QStringLiteral("別名"));
    cloned->GetPoint(0).name = QStringLiteral("changed");
    EXPECT_EQ(figure->GetPoint(0).name.GetValue(), QStringLiteral("T-1"));
    // A figure element without its renderer reads with the defaults.
    quarn::TXmlData xml;
    ASSERT_TRUE(figure->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
    element->DeleteChild(element->GetCount() - 1);
    TDispersionDiagramObject bare(diagram);
    EXPECT_TRUE(bare.ReadXml(element));
    EXPECT_EQ(bare.GetPointCount(), 3);
    // The shared renderer was renamed above, so the default title here shows that the new figure
    // has a renderer of its own and took nothing from the diagram's other figure.
    EXPECT_EQ(bare.GetDispersionGraph()->title.text.GetValue(), QStringLiteral("分散図"));
}

// Axes the user narrowed leave points outside the frame: those are not
// drawn, in their own colours or in grey, while the figure keeps them.
TEST_F(DispersionTest, PointsOutsideNarrowedAxesAreNotDrawn)
{
    struct Case {
        const char* name;
        double xMin, xMax, yMin, yMax;
        int drawn;
    };
    // The points are (20, 40), (30, 45), (40, 50).
    const Case cases[] = {
        {"all inside", 0, 100, 0, 70, 3},   {"x narrowed", 0, 25, 0, 70, 1},
        {"y narrowed", 0, 100, 42, 70, 2},  {"on the frame lines", 20, 40, 40, 50, 3},
        {"none inside", 50, 100, 0, 70, 0},
    };
    graph_::TDispersionDiagramGraph& graph = *figure->GetDispersionGraph();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With x from 0 to 25 only the point at 20 remains; with y from 42 to 70 those at 45 and
        // 50 do. Limits of 20 to 40 and 40 to 50 keep all three, so a point exactly on the frame
        // counts as inside.
        graph.horz_axis_scale.right_bottom_axis.SetMinValue(c.xMin);
        graph.horz_axis_scale.right_bottom_axis.SetMaxValue(c.xMax);
        graph.vert_axis_scale.left_top_axis.SetMinValue(c.yMin);
        graph.vert_axis_scale.left_top_axis.SetMaxValue(c.yMax);
        // Both passes must leave out the same points. In the grey one all points are disabled and
        // draw_disable is on, so none is drawn in its own colours.
        for (bool grey : {false, true}) {
            figure->draw_disable = grey;
            for (int i = 0; i < figure->GetPointCount(); ++i) {
                // The same symbol for all, so that the number of recorded circles is the number of
                // points drawn.
                figure->GetPoint(i).symbol = 1;
                figure->GetPoint(i).enable = !grey;
            }
            QStringList log;
            pelorum::test::TRecordingDevice device(2, &log);
            quarn::TDrawIF draw(2, false);
            ASSERT_TRUE(figure->Draw(&draw));
            EXPECT_EQ(Matching(log, QStringLiteral("Circle(")).size(), c.drawn) << (grey ? "grey" : "own colours");
        }
        EXPECT_EQ(figure->GetPointCount(), 3);
    }
}

} // namespace
} // namespace diagramtest
