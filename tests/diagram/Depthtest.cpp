// The depth-distribution diagram: renderer defaults, series built from the
// plotted item and kept (looks and check marks) through refresh and reopen,
// the drawing order through a recording back-end, and copies.

#include "Diagramtestsupport.h"

#include "diagram/Depthdiagramdata.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "draw/Quarndrawif.h"
#include "draw/Recordingbackend.h"
#include "graph/Graphlayoutparam.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"

namespace diagramtest {
namespace {

using graph_::TDepthDiagram;
using graph_::TDepthDiagramGraph;
using graph_::TDepthDiagramObject;

// Fixture with a water-content item of three samples and a depth diagram that plots it. The tests
// use the raw figure pointer, which the diagram keeps valid through the shared pointer it was
// given.
class DepthTest : public DiagramTest {
protected:
    void SetUp() override
    {
        site = AddSite(QStringLiteral("No.1"));
        const char* values[] = {"30.2", "41.5", "25.0"};
        for (int i = 0; i < 3; ++i) {
            // The loop index shifts the depths by a metre: 3.00-3.70, 4.00-4.70 and 5.00-5.70,
            // named T-1 to T-3. The middles are therefore 3.35, 4.35 and 5.35.
            TSampleId* sample = AddSample(site, QStringLiteral("T-%1").arg(i + 1), QStringLiteral("%1.00").arg(3 + i),
                                          QStringLiteral("%1.70").arg(3 + i));
            AddRow(QStringLiteral("A1203"), sample, {{QStringLiteral("water_content"), QString::fromLatin1(values[i])}});
        }
        // Needed before FindByType, because the item comes from the rows added in the loop.
        GetCurrentTestDataManager()->Refresh();
        diagram = graphs()->AddDepthDiagram(QStringLiteral("含水比"));
        ASSERT_NE(diagram, nullptr);
        diagram->SetXData(test_data::ecTestDataType::water_content_ratio,
                          GetCurrentTestDataManager()->FindByType(4)->GetId());
        auto made = std::make_shared<TDepthDiagramObject>(diagram);
        figure = made.get();
        // Builds the three series from the item. The diagram already has its x data by then, since
        // the figure finds its entries through the diagram.
        figure->Refresh();
        diagram->AddObject(made);
        ASSERT_EQ(figure->GetDataCount(), 3);
    }

    TSite* site = nullptr;
    TDepthDiagram* diagram = nullptr;
    TDepthDiagramObject* figure = nullptr;
};

TEST_F(DepthTest, RendererDefaults)
{
    // A renderer without a figure, so these are the plain defaults before any item has set labels
    // or ranges.
    TDepthDiagramGraph graph;
    EXPECT_EQ(graph.size.x, 7500);
    EXPECT_EQ(graph.size.y, 10000);
    const quarn::graph::TAxis& depth = graph.vert_axis_scale.left_top_axis;
    EXPECT_EQ(depth.label.GetValue(), QStringLiteral("深度"));
    EXPECT_EQ(depth.unit.GetValue(), QStringLiteral("m"));
    // The depth axis is inverted, so depth 0 lies at the top of the frame and larger depths lie
    // lower.
    EXPECT_TRUE(depth.invert_axis.GetValue());
    EXPECT_EQ(depth.max_value.GetValue(), 20.0);
    EXPECT_EQ(depth.primary_step.GetValue(), 5.0);
    EXPECT_EQ(depth.auxiliary_step.GetValue(), 1.0);
    EXPECT_TRUE(graph.horz_axis_scale.left_top_axis.show.GetValue());
    EXPECT_FALSE(graph.horz_axis_scale.right_bottom_axis.show.GetValue());
    EXPECT_EQ(graph.horz_axis_scale.scale_side.GetValue(), quarn::graph::gipLeftTop);
    EXPECT_EQ(graph.vert_axis_scale.scale.primary_pen.Color, 0xBFBFBF);
    EXPECT_EQ(graph.title.text.GetValue(), QStringLiteral("深度分布図"));

    // The figure labels the value axis from the item.
    const quarn::graph::TAxis& value = figure->GetGraph()->horz_axis_scale.left_top_axis;
    EXPECT_EQ(value.unit.GetValue(), QStringLiteral("%"));
    EXPECT_TRUE(figure->percent);
    EXPECT_EQ(figure->GetData(0)->name.GetValue(), QStringLiteral("T-1"));
    EXPECT_DOUBLE_EQ(figure->GetData(0)->x.data.ToDouble(), 30.2);
    EXPECT_NEAR(figure->GetData(0)->GetMiddleDepthValue(), 3.35, 1e-9);
    // The factor depends on both the item type and the exact unit text. "kN/M2" with a capital M
    // gives 1, and "cm/s" counts for permeability but not for water content. Anything unmatched
    // here is left unscaled.
    EXPECT_EQ(TDepthDiagramObject::UnitScale(test_data::ecTestDataType::deformation_modulus_e50, "kN/m2"), 1000.0);
    EXPECT_EQ(TDepthDiagramObject::UnitScale(test_data::ecTestDataType::deformation_modulus_e50, "kN/M2"), 1.0);
    EXPECT_EQ(TDepthDiagramObject::UnitScale(test_data::ecTestDataType::coefficient_of_permeability, "cm/s"), 100.0);
    EXPECT_EQ(TDepthDiagramObject::UnitScale(test_data::ecTestDataType::water_content_ratio, "cm/s"), 1.0);
}

TEST_F(DepthTest, SeriesLooksAndCheckMarksSurviveRefreshAndReopen)
{
    // The changes fall on different series, a symbol and a name on the second and a check mark on
    // the third, so a refresh that matched series to the wrong entries would be noticed.
    figure->GetData(1)->symbol = 4;
    figure->GetData(1)->name = QStringLiteral("別名");
    figure->SetDataEnabled(2, false);
    figure->sheet_tab = QStringLiteral("No.1");
    figure->GetGraph()->title.show = true;
    figure->Refresh();
    ASSERT_EQ(figure->GetDataCount(), 3);
    EXPECT_EQ(figure->GetData(1)->symbol.GetValue(), 4);

    ASSERT_TRUE(SaveAndReopen());
    auto* back = dynamic_cast<TDepthDiagram*>(graphs()->GetGraph(0));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetObjectCount(), 1);
    TDepthDiagramObject* read = back->GetObject(0);
    EXPECT_EQ(read->sheet_tab.GetValue(), QStringLiteral("No.1"));
    EXPECT_TRUE(read->GetGraph()->title.show.GetValue());
    ASSERT_EQ(read->GetDataCount(), 3);
    // The items were made again by the reopening, so this refresh has to match the stored series
    // to new entries through their ids. It must not replace the user's name with the sample name
    // T-2.
    read->Refresh();
    ASSERT_EQ(read->GetDataCount(), 3);
    EXPECT_EQ(read->GetData(1)->name.GetValue(), QStringLiteral("別名"));
    EXPECT_EQ(read->GetData(1)->symbol.GetValue(), 4);
    EXPECT_FALSE(read->GetData(2)->enable.GetValue());
    EXPECT_NEAR(read->GetData(0)->GetMiddleDepthValue(), 3.35, 1e-9);

    // A figure element from before its series were stored reads without them.
    const QByteArray entry = SavedEntry(QStringLiteral("graph/depth_diagram.xml"));
    // Works on a parsed copy of the saved entry, so cutting the element does not touch the open
    // document.
    quarn::TXmlData xml;
    ASSERT_TRUE(xml.Parse(QString::fromUtf8(entry), quarn::XmlEncodingUtf8));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("depth_diagram"))
                                   ->FindChild(QStringLiteral("graph_objects"))
                                   ->GetChild(0);
    for (int i = 0; i < element->GetCount(); ++i) {
        if (element->GetChild(i)->name == QStringLiteral("datas"))
            element->DeleteChild(i);
    }
    TDepthDiagramObject bare(back);
    EXPECT_TRUE(bare.ReadXml(element));
    EXPECT_EQ(bare.GetDataCount(), 0);
}

// The first series is unchecked but draw_disable is on, so it is drawn in grey. The other two are
// checked and keep their own colours.
TEST_F(DepthTest, DrawingOrderOfEnabledAndGreySeries)
{
    figure->SetDataEnabled(0, false);
    // A white fill marks the symbol as hollow, which the legend reports as fill false. The green
    // one next to it gives fill true.
    figure->GetData(1)->fill_color = 0xFFFFFF;
    figure->GetData(2)->fill_color = 0x00FF00;
    figure->GetData(2)->pen.Color = 0x0000FF;
    figure->draw_disable = true;
    QStringList log;
    // Nothing hands the device to the drawing interface. Both carry the number 2, and the calls
    // made through draw end up in log.
    pelorum::test::TRecordingDevice device(2, &log);
    quarn::TDrawIF draw(2, false);
    ASSERT_TRUE(figure->Draw(&draw));
    TDepthDiagramGraph& graph = *figure->GetGraph();
    // The unchecked series is drawn but gets no legend entry, so item 0 is T-2.
    ASSERT_EQ(graph.legend.items.size(), 2u);
    EXPECT_EQ(graph.legend.items[0].text, QStringLiteral("T-2"));
    EXPECT_FALSE(graph.legend.items[0].fill);
    EXPECT_TRUE(graph.legend.items[1].fill);
    ASSERT_FALSE(log.isEmpty());
    // Each search starts at the previous hit, so the positions prove the order: the thin grey
    // lines of unchecked series come first and the coloured ones are drawn over them. indexOf
    // gives -1 for a missing call, and the comparisons then fail.
    const int style = log.indexOf(QStringLiteral("SetPenStyle(1,100)"));
    const int thin = log.indexOf(QStringLiteral("SetPenWidth(1)"), style);
    const int grey = log.indexOf(QStringLiteral("SetPenColor(c0c0c0)"), thin);
    const int wide = log.indexOf(QStringLiteral("SetPenWidth(2)"), grey);
    const int red = log.indexOf(QStringLiteral("SetPenColor(ff)"), wide);
    EXPECT_GE(style, 0);
    EXPECT_GT(thin, style);
    EXPECT_GT(grey, thin);
    EXPECT_GT(wide, grey);
    EXPECT_GT(red, wide);

    figure->draw_disable = false;
    log.clear();
    ASSERT_TRUE(figure->Draw(&draw));
    EXPECT_EQ(log.indexOf(QStringLiteral("SetPenColor(c0c0c0)")), -1);
    // The second Draw must build the legend afresh. Appending to the one from the first Draw would
    // give 4 items.
    EXPECT_EQ(graph.legend.items.size(), 2u);
}

TEST_F(DepthTest, ValueScaleAndValuesThatAreNotDrawn)
{
    QStringList log;
    pelorum::test::TRecordingDevice device(2, &log);
    quarn::TDrawIF draw(2, false);
    TDepthDiagramGraph& graph = *figure->GetGraph();
    // DrawSeries is called directly here, without the figure's Draw, so the test has to set the
    // drawing target and work out the plot area itself.
    graph.PrepareDraw(&draw);
    graph.UpdatePlotArea();
    // A copy, so that the values tried here do not alter the figure's own series.
    graph_::TSingleData series = *figure->GetData(0);
    series.x.data = quarn::TValiant(0.05);
    // The scale multiplies the value before it is placed: 0.05 x 1000 and 50.0 x 1 are both 50, so
    // the two logged circles must be the same text.
    graph.SetValueScale(1000);
    graph.DrawSeries(series);
    series.x.data = quarn::TValiant(50.0);
    graph.SetValueScale(1);
    graph.DrawSeries(series);
    QStringList circles;
    for (const QString& line : log)
        if (line.startsWith(QStringLiteral("Circle")))
            circles << line;
    ASSERT_EQ(circles.size(), 2);
    EXPECT_EQ(circles[0], circles[1]);
    // An empty value is not drawn and does not widen the axis.
    log.clear();
    series.x.data = quarn::TValiant();
    graph.DrawSeries(series);
    EXPECT_TRUE(log.filter(QStringLiteral("Circle")).isEmpty());
    // Now the figure's own series is emptied, because AutoScaleAxis reads those. The axis has to
    // be judged by the remaining 41.5 and 25.0, and its minimum must not move.
    figure->GetData(0)->x.data = quarn::TValiant();
    const double min = graph.horz_axis_scale.left_top_axis.min_value.GetValue();
    figure->AutoScaleAxis();
    EXPECT_EQ(graph.horz_axis_scale.left_top_axis.min_value.GetValue(), min);
}

// A clone is deep for the series and shallow for the renderer. Changing a title or an axis through
// a copied figure also changes the original, while names and values stay separate.
TEST_F(DepthTest, CopiesOwnTheirSeriesAndShareTheRenderer)
{
    auto copy = std::dynamic_pointer_cast<TDepthDiagram>(diagram->Clone());
    ASSERT_TRUE(copy);
    TDepthDiagramObject* cloned = copy->GetObject(0);
    EXPECT_EQ(cloned->GetOwner(), copy.get());
    // The copied series must point to the copy's adapter. If it kept the original's, it would
    // depend on a diagram that may be gone first.
    EXPECT_EQ(cloned->GetData(0)->x.GetAdapter(), &copy->x_adapter);
    cloned->GetData(0)->name = QStringLiteral("x");
    EXPECT_EQ(figure->GetData(0)->name.GetValue(), QStringLiteral("T-1"));
    cloned->GetGraph()->title.text = QStringLiteral("共有");
    EXPECT_EQ(figure->GetGraph()->title.text.GetValue(), QStringLiteral("共有"));

    // New entries reach every figure through the ids a take-in added.
    std::vector<TTestData*> entries;
    EXPECT_EQ(diagram->CollectTestData(entries, nullptr), 3);
    // The id list decides both selection and order: the third entry comes first, the unknown
    // 999999 is skipped, and the first entry follows. The result vector is refilled, so it holds 2
    // and not 3 + 2.
    const std::vector<int32_t> ids{entries[2]->GetId(), 999999, entries[0]->GetId()};
    EXPECT_EQ(diagram->CollectTestData(entries, &ids), 2);
    EXPECT_EQ(entries[0]->GetId(), ids[0]);
    diagram->ApplyIdChanges(ids);
    // The two known ids are added as new series although the figure already shows those entries, 3
    // + 2 = 5. No check for duplicates is made, so a caller should pass ids that are really new.
    EXPECT_EQ(figure->GetDataCount(), 5);
    // Neither -1 nor 1 is a valid index with one figure, and both calls leave it in place.
    diagram->DeleteObject(-1);
    diagram->DeleteObject(1);
    EXPECT_EQ(diagram->GetObjectCount(), 1);
}

// Depths of added samples (top; each 0.70 m long) and the depth axis a new
// figure then shows.
TEST_F(DepthTest, NewFigureDepthAxisFollowsTheDeepestSample)
{
    struct Case {
        const char* name;
        std::vector<const char*> tops;
        double min, max, step, auxiliary;
    };
    // What counts is the middle of a sample, 0.35 below its top. 19.65 gives 20.00, exactly on the
    // default limit, so nothing changes. 38.35 gives 38.70, rounded out to 40 with step 5. 149.65
    // gives 150.00, which needs no rounding but gets step 10.
    const Case cases[] = {
        {"shallow keeps the default", {}, 0.0, 20.0, 5.0, 1.0},
        {"deepest on the frame line", {"19.65"}, 0.0, 20.0, 5.0, 1.0},
        {"rounded out to a whole step", {"20.45", "38.35"}, 0.0, 40.0, 5.0, 1.0},
        {"a deep boring takes a coarser step", {"149.65"}, 0.0, 150.0, 10.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with a new document, so the samples of SetUp and of earlier cases
        // cannot affect the axis. The fixture's site, diagram and figure are not used after it.
        RenewDefaultDocument();
        TSite* s = AddSite(QStringLiteral("No.1"));
        // A shallow sample is present in each case, so even the row without extra tops has
        // something to plot.
        std::vector<QString> tops{QStringLiteral("3.00")};
        for (const char* top : c.tops)
            tops.push_back(QString::fromLatin1(top));
        for (size_t i = 0; i < tops.size(); ++i) {
            const QString bottom = QString::number(tops[i].toDouble() + 0.7, 'f', 2);
            TSampleId* sample = AddSample(s, QStringLiteral("T-%1").arg(i + 1), tops[i], bottom);
            AddRow(QStringLiteral("A1203"), sample, {{QStringLiteral("water_content"), QStringLiteral("30.0")}});
        }
        GetCurrentTestDataManager()->Refresh();
        TDepthDiagram* d = graphs()->AddDepthDiagram(QStringLiteral("含水比"));
        d->SetXData(test_data::ecTestDataType::water_content_ratio,
                    GetCurrentTestDataManager()->FindByType(4)->GetId());
        auto made = std::make_shared<TDepthDiagramObject>(d);
        // The depth range is fitted here, while it is still automatic. The flag stays on
        // afterwards, so later refreshes may fit it again.
        made->Refresh();
        d->AddObject(made);
        const quarn::graph::TAxis& depth = made->GetGraph()->vert_axis_scale.left_top_axis;
        EXPECT_TRUE(made->GetGraph()->IsDepthRangeAuto());
        EXPECT_DOUBLE_EQ(depth.min_value.GetValue(), c.min);
        EXPECT_DOUBLE_EQ(depth.max_value.GetValue(), c.max);
        EXPECT_DOUBLE_EQ(depth.primary_step.GetValue(), c.step);
        EXPECT_DOUBLE_EQ(depth.auxiliary_step.GetValue(), c.auxiliary);
        // Every sample is drawn.
        QStringList log;
        pelorum::test::TRecordingDevice device(2, &log);
        quarn::TDrawIF draw(2, false);
        ASSERT_TRUE(made->Draw(&draw));
        // Counts the sample lying exactly on the limit too: the frame line itself belongs to the
        // drawn range.
        EXPECT_EQ(log.filter(QStringLiteral("Circle")).size(), static_cast<int>(tops.size()));
    }
}

// A figure read from a file keeps its depth range, even the default 0 to 20
// m, and one whose range the user set keeps that; neither draws a sample
// that lies outside the frame, while the series stay for the data sheet.
TEST_F(DepthTest, StoredOrSetDepthRangeIsKeptAndNothingIsDrawnOutsideTheFrame)
{
    TSampleId* deep = AddSample(site, QStringLiteral("T-4"), QStringLiteral("26.00"), QStringLiteral("26.70"));
    AddRow(QStringLiteral("A1203"), deep, {{QStringLiteral("water_content"), QStringLiteral("33.0")}});
    // Renews the item but not the figure, so the file is saved with three series and the range
    // that fits them.
    GetCurrentTestDataManager()->Refresh();
    // Saved before the deep sample reached the figure: stored as 0 to 20.
    ASSERT_TRUE(SaveAndReopen());
    auto* back = dynamic_cast<TDepthDiagram*>(graphs()->GetGraph(0));
    ASSERT_NE(back, nullptr);
    TDepthDiagramObject* read = back->GetObject(0);
    // Reading a figure switches the automatic range off. The refresh that follows picks up the
    // fourth series, whose middle is 26.35 m, and still leaves the limit at 20.
    EXPECT_FALSE(read->GetGraph()->IsDepthRangeAuto());
    read->Refresh();
    ASSERT_EQ(read->GetDataCount(), 4);
    const quarn::graph::TAxis& depth = read->GetGraph()->vert_axis_scale.left_top_axis;
    EXPECT_DOUBLE_EQ(depth.max_value.GetValue(), 20.0);

    // And a new figure whose range the user then narrowed to 0 to 4 m.
    auto narrowed = std::make_shared<TDepthDiagramObject>(back);
    narrowed->Refresh();
    back->AddObject(narrowed);
    // A figure made from the same data fits itself: 26.35 is rounded out to 30 with step 5.
    EXPECT_DOUBLE_EQ(narrowed->GetGraph()->vert_axis_scale.left_top_axis.max_value.GetValue(), 30.0);
    // Must come before the Refresh below, which would otherwise fit the range to the deepest
    // sample again and undo the 4.0.
    narrowed->GetGraph()->SetDepthRangeAuto(false);
    narrowed->GetGraph()->vert_axis_scale.left_top_axis.SetMaxValue(4.0);
    narrowed->Refresh();
    EXPECT_DOUBLE_EQ(narrowed->GetGraph()->vert_axis_scale.left_top_axis.max_value.GetValue(), 4.0);

    struct Case {
        const char* name;
        TDepthDiagramObject* figure;
        int drawn;
    };
    // The middles are 3.35, 4.35, 5.35 and 26.35. Up to 20 three of them are inside the frame, and
    // up to 4 just the first.
    const Case cases[] = {{"stored 0-20", read, 3}, {"set 0-4", narrowed.get(), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked and unchecked series are drawn in separate passes, so the clipping is tested for
        // each. In the grey round all series are unchecked and draw_disable brings them back.
        for (bool grey : {false, true}) {
            c.figure->draw_disable = grey;
            for (int i = 0; i < c.figure->GetDataCount(); ++i)
                c.figure->SetDataEnabled(i, !grey);
            QStringList log;
            pelorum::test::TRecordingDevice device(2, &log);
            quarn::TDrawIF draw(2, false);
            ASSERT_TRUE(c.figure->Draw(&draw));
            const TDepthDiagramGraph& graph = *c.figure->GetGraph();
            // The frame in device coordinates. The y values grow downward, so the bottom edge has
            // the largest y and the top is the bottom minus the height.
            const double left = graph.org.x + graph.graph_org.x;
            const double bottom = graph.org.y + graph.graph_org.y;
            const QStringList circles = log.filter(QStringLiteral("Circle("));
            EXPECT_EQ(circles.size(), c.drawn) << (grey ? "grey" : "own colours");
            for (const QString& circle : circles) {
                // A logged call reads "Circle(x,y,...)". mid(7) drops the name with its bracket,
                // chopped(1) drops the closing one, and the first two fields are the centre.
                const QStringList args = circle.mid(7).chopped(1).split(u',');
                ASSERT_GE(args.size(), 2);
                const double x = args[0].toDouble();
                const double y = args[1].toDouble();
                EXPECT_GE(x, left);
                EXPECT_LE(x, left + graph.graph_size.x);
                EXPECT_GE(y, bottom - graph.graph_size.y);
                EXPECT_LE(y, bottom);
            }
        }
        EXPECT_EQ(c.figure->GetDataCount(), 4) << "the sheet still lists every sample";
    }
}

} // namespace
} // namespace diagramtest
