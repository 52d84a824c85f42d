// The soil-property map's settings (reset, stored form, repairs of damaged
// files) and its sheet layout (header, scale choice, depth and value
// mapping, column placement).

#include "diagram/Soilpropertymapgraph.h"
#include "dataio/Xmldocument.h"
#include "draw/Quarndrawif.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using graph_::TSoilPropertyMapGraph;
using graph_::soil_property_map_graph::ecColumnType;
using graph_::soil_property_map_graph::TColumn;
using graph_::soil_property_map_graph::TColumnParam;

// Gives the graph's stored form as text, so tests can compare two states or edit one with plain
// string operations. A failed Save is recorded without stopping, since gtest's ASSERT macros
// cannot be used in a function that returns a value.
QString Write(TSoilPropertyMapGraph& graph)
{
    quarn::TXmlData doc(false);
    EXPECT_TRUE(graph.Save(doc.GetRoot()));
    QString text;
    doc.Serialize(text, QStringLiteral(" "), true);
    return text;
}

// Reads the text's settings element into the graph.
bool Read(TSoilPropertyMapGraph& graph, const QString& text)
{
    // Text that does not parse and settings that Load refuses both come back as false, so a test
    // expecting false has to keep its XML well formed if it means to reach Load.
    quarn::TXmlData doc(false);
    if (!doc.Parse(text, 0))
        return false;
    return graph.Load(doc.GetRoot(), true);
}

// The element written by a fresh renderer with one edit made to its text.
QString Edited(const QString& from, const QString& to)
{
    TSoilPropertyMapGraph graph;
    QString text = Write(graph);
    // Without this check an edit whose target text is absent would leave the settings untouched,
    // and the calling test would go on with an ordinary file.
    EXPECT_TRUE(text.contains(from)) << from.toStdString();
    // QString::replace changes every occurrence, so an edit to a common element such as a line
    // count reaches all columns that hold the same text.
    text.replace(from, to);
    return text;
}

// Lists the direct children of the settings element in document order. If that element is missing,
// the loop condition fails at once and the list is empty.
QStringList ChildNames(const QString& text)
{
    quarn::TXmlData doc(false);
    doc.Parse(text, 0);
    QStringList names;
    quarn::TXmlNode* root = doc.GetRoot()->FindChild(QStringLiteral("soil_property_map_graph"));
    for (int i = 0; root && i < root->GetCount(); ++i)
        names << root->GetChild(i)->name;
    return names;
}

// Pins the order of the stored elements as well as their names, then the default A4 columns and
// their scales. A new setting has to be entered here at the place where Save writes it.
TEST(SoilPropertyMapSettings, FreshRendererWritesTheTableInOrder)
{
    TSoilPropertyMapGraph graph;
    const QStringList expected{"paper_size_a3",
                               "auto_scale",
                               "scale",
                               "show_subject",
                               "gengo",
                               "user_level",
                               "level_text",
                               "level_diff",
                               "show_water_level",
                               "scale_step",
                               "symbol_size",
                               "columns",
                               "hach_size",
                               "hach_coloring",
                               "priorities",
                               "engineer_style",
                               "particle_size_type",
                               "particle_size_coloring",
                               "particle_size_colors",
                               "graph_setting",
                               "spt_max_n",
                               "liquid_limit",
                               "plastic_limit",
                               "water_content_ratio",
                               "liquid_plastic_type",
                               "particle_density",
                               "wet_density",
                               "dry_density",
                               "void_ratio",
                               "uniaxial_compression",
                               "consolidation_yield_stress",
                               "overburden_stress1",
                               "overburden_stress2",
                               "compression_index",
                               "shear_resistance_angle",
                               "viscosity",
                               "shear_total_angle",
                               "shear_total_strength",
                               "shear_effect_angle",
                               "shear_effect_strength",
                               "permeability_mesurement",
                               "permeability_estimate",
                               "pressure_unit",
                               "permeability_unit",
                               "show_number"};
    EXPECT_EQ(ChildNames(Write(graph)), expected);

    // Lefts are running sums of the widths shown. A column that takes no room shares its left with
    // its successor, as at 600 and 17700.
    const std::vector<int32_t> lefts{0, 600, 600, 1400, 2400, 3400, 4200, 6700, 9700, 12200, 15200, 17700, 17700};
    ASSERT_EQ(graph.GetColumnCount(), 13);
    int32_t shown = 0;
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(graph.GetColumn(i).left.GetValue(), lefts[size_t(i)]) << i;
        // Hidden columns keep a width of their own, so they have to be left out for the sum to
        // match the body width.
        if (graph.GetColumn(i).show.GetValue())
            shown += graph.GetColumn(i).width.GetValue();
    }
    EXPECT_EQ(shown, 18200);
    EXPECT_EQ(graph.symbol_size.GetValue(), 150);

    TColumnParam& density = graph.FindColumn(ecColumnType::density)->param1;
    QStringList labels;
    // The bound is inclusive because n steps have n + 1 labels: density runs from 1.2 to 2.8 in
    // four steps of 0.4, giving five labels.
    for (int i = 0; i <= density.GetStepCount(); ++i)
        labels << density.GetScaleValue(i).Format(1);
    EXPECT_EQ(labels, (QStringList{"1.2", "1.6", "2.0", "2.4", "2.8"}));
    TColumnParam& permeability = graph.FindColumn(ecColumnType::permeability)->param1;
    QStringList exponents;
    // The permeability axis keeps powers of ten, not values: min is -7 and the step is 1, so the
    // fifth label is -7 + 4 = -3.
    for (int i = 0; i <= permeability.GetStepCount(); ++i)
        exponents << QString::number(permeability.min.GetValue() + i * permeability.step.GetValue());
    EXPECT_EQ(exponents, (QStringList{"-7", "-6", "-5", "-4", "-3"}));
    EXPECT_EQ(graph.FindColumn(ecColumnType::shear_resistance_angle)->sep_height.GetValue(), 1050);
}

// The A3 columns come from three steps in order: the flag, the paper index, then the default
// columns. ResetToDefaults has to undo all of them by itself, as nothing else is called before the
// A4 values are checked.
TEST(SoilPropertyMapSettings, A3WidthsAndResetBackToA4)
{
    TSoilPropertyMapGraph graph;
    graph.paper_size_a3 = true;
    graph.UpdatePaperIndex();
    graph.CreateDefaultColumns();
    int32_t shown = 0;
    for (int i = 0; i < graph.GetColumnCount(); ++i) {
        if (graph.GetColumn(i).show.GetValue())
            shown += graph.GetColumn(i).width.GetValue();
    }
    EXPECT_EQ(shown, 27000);
    EXPECT_EQ(graph.FindColumn(ecColumnType::density)->sep_height.GetValue(), 2000);
    graph.ResetToDefaults();
    EXPECT_FALSE(graph.paper_size_a3.GetValue());
    // The A4 width of column 6 is the gap between its left and the next one: 6700 - 4200 = 2500.
    EXPECT_EQ(graph.GetColumn(6).width.GetValue(), 2500);
}

// Settings of several kinds are changed first, namely flags, numbers, a colour, a list and a
// column. The copy starts from the defaults, so a changed value lost on the way would come out
// different in the second text.
TEST(SoilPropertyMapSettings, WriteReadWriteIsByteIdentical)
{
    TSoilPropertyMapGraph graph;
    graph.paper_size_a3 = true;
    graph.scale = 250;
    graph.GetColumn(12).show = false;
    graph.GetColumn(1).show = true;
    graph.GetColumn(1).width = 777;
    graph.particle_size_colors[4] = 0x123456;
    graph.priorities = {1, 2, 3, 4};
    graph.wet_density.SetAll(false, 0x00FF00, 3, 99, false);
    const QString first = Write(graph);
    TSoilPropertyMapGraph copy;
    ASSERT_TRUE(Read(copy, first));
    // Equal text shows that what is written is read back, but it cannot show a setting that Save
    // leaves out. For that reason some values are also checked directly below.
    EXPECT_EQ(Write(copy), first);
    // Each water-level place got its own settings back.
    EXPECT_EQ(copy.GetColumn(1).width.GetValue(), 777);
    EXPECT_TRUE(copy.GetColumn(1).show.GetValue());
    EXPECT_FALSE(copy.GetColumn(12).show.GetValue());
    // The test does not call UpdatePaperIndex on the copy, so Load itself has to derive the index
    // from the stored paper flag.
    EXPECT_EQ(copy.GetPaperIndex(), 1);
}

// Kinds outside 1 to 4 are dropped and the missing ones follow in the reset order 3, 4, 1, 2. So
// 2, 9 keeps the 2 and gains 3, 4, 1, while 0, 4 keeps the 4 and gains 3, 1, 2. A repeated kind
// discards the whole list in favour of the reset order.
TEST(SoilPropertyMapSettings, PrioritiesAreRepaired)
{
    struct Case {
        QString stored;
        std::vector<int32_t> read;
    };
    const std::vector<Case> cases{
        {"<priority>2</priority><priority>9</priority>", {2, 3, 4, 1}},
        {"<priority>1</priority><priority>2</priority><priority>3</priority><priority>4</priority>"
         "<priority>1</priority>",
         {3, 4, 1, 2}},
        // A kind named twice would keep another kind from ever being tried.
        {"<priority>2</priority><priority>2</priority>", {3, 4, 1, 2}},
        {"<priority>0</priority><priority>4</priority>", {4, 3, 1, 2}},
        {"<priority>2</priority><priority>1</priority><priority>4</priority><priority>3</priority>", {2, 1, 4, 3}},
    };
    for (const auto& c : cases) {
        TSoilPropertyMapGraph fresh;
        QString text = Write(fresh);
        const qsizetype from = text.indexOf(QStringLiteral("<priorities>"));
        const qsizetype to = text.indexOf(QStringLiteral("</priorities>"));
        // The cut runs from the opening tag up to, but not including, the closing tag, so the
        // replacement brings its own opening tag and leaves the old closing tag in place.
        text.replace(from, to - from, QStringLiteral("<priorities>") + c.stored);
        TSoilPropertyMapGraph graph;
        ASSERT_TRUE(Read(graph, text)) << c.stored.toStdString();
        EXPECT_EQ(graph.priorities, c.read) << c.stored.toStdString();
        // A text that is no number at all is damaged: the map does not read.
        text.replace(QStringLiteral("<priorities>") + c.stored,
                     QStringLiteral("<priorities><priority>x</priority>") + c.stored);
        TSoilPropertyMapGraph damaged;
        // The bad entry stands before entries that read well, yet the whole load fails. Numbers
        // out of range are repaired, text that is no number is not.
        EXPECT_FALSE(Read(damaged, text)) << c.stored.toStdString();
    }
    // No element at all reads as the reset order.
    TSoilPropertyMapGraph fresh;
    QString text = Write(fresh);
    const qsizetype from = text.indexOf(QStringLiteral("<priorities>"));
    // The closing tag is 13 characters long; adding that moves the end past it, so the element
    // goes as a whole and the XML stays well formed.
    const qsizetype to = text.indexOf(QStringLiteral("</priorities>")) + 13;
    text.remove(from, to - from);
    TSoilPropertyMapGraph graph;
    // The list is set to something else first. Otherwise the reset order could simply be left over
    // from the constructor, and the test would not show that Load restores it.
    graph.priorities = {1};
    ASSERT_TRUE(Read(graph, text));
    EXPECT_EQ(graph.priorities, (std::vector<int32_t>{3, 4, 1, 2}));
}

// Five independent cases, each in its own block with fresh objects, so that no setting carries
// over from one to the next.
TEST(SoilPropertyMapSettings, ColoursPorosityColumnsAndSteps)
{
    {
        TSoilPropertyMapGraph fresh;
        QString text = Write(fresh);
        const qsizetype from = text.indexOf(QStringLiteral("<particle_size_colors>"));
        const qsizetype to = text.indexOf(QStringLiteral("</particle_size_colors>"));
        text.replace(from, to - from,
                     QStringLiteral("<particle_size_colors><particle_size_color>1</particle_size_color>"
                                    "<particle_size_color>2</particle_size_color>"
                                    "<particle_size_color></particle_size_color>"));
        TSoilPropertyMapGraph graph;
        ASSERT_TRUE(Read(graph, text));
        // Stored colours replace the defaults from the front. The empty third entry reads as white
        // instead of keeping its default, and the places after it, from index 3 on, keep theirs.
        std::vector<int32_t> expected{1, 2, 0xFFFFFF};
        const auto& defaults = TSoilPropertyMapGraph::DefaultParticleSizeColors();
        expected.insert(expected.end(), defaults.begin() + 3, defaults.end());
        EXPECT_EQ(graph.particle_size_colors, expected);
    }
    {
        // "porosity" wins over "void_ratio".
        const QString text = Edited(QStringLiteral("<void_ratio>"),
                                    QStringLiteral("<porosity><show>false</show><size>321</size></porosity>"
                                                   "<void_ratio>"));
        TSoilPropertyMapGraph graph;
        ASSERT_TRUE(Read(graph, text));
        EXPECT_FALSE(graph.void_ratio.show.GetValue());
        EXPECT_EQ(graph.void_ratio.size.GetValue(), 321);
    }
    {
        // A stored "depth" column has no place in the list.
        const QString text = Edited(QStringLiteral("<columns>"),
                                    QStringLiteral("<columns><column><width>5</width><param1><type>depth</type>"
                                                   "</param1></column>"));
        TSoilPropertyMapGraph graph;
        ASSERT_TRUE(Read(graph, text));
        // The extra column is skipped without pushing out a real one: the count stays at 13 and a
        // search for its kind finds nothing.
        EXPECT_EQ(graph.GetColumnCount(), 13);
        EXPECT_EQ(graph.FindColumn(ecColumnType::depth), nullptr);
    }
    {
        // Both tags are renamed so that the text still parses. The columns element is then
        // missing, and unlike missing priorities this makes the load fail.
        const QString text = Edited(QStringLiteral("<columns>"), QStringLiteral("<colums>"))
                                 .replace(QStringLiteral("</columns>"), QStringLiteral("</colums>"));
        TSoilPropertyMapGraph graph;
        EXPECT_FALSE(Read(graph, text));
    }
    {
        TColumn column;
        column.param1.type = ecColumnType::liquid_plastic;
        column.param1.SetRange(0, 0, 57);
        // The count is of inner lines, so 4 lines make 5 steps. 57 / 5 is cut to 11, and the steps
        // therefore end at 5 * 11 = 55, short of the maximum of 57.
        column.SetLineCount(4);
        EXPECT_EQ(column.param1.step.GetValue(), 11);
        EXPECT_EQ(column.param1.step_max.GetValue(), 55);
        EXPECT_EQ(column.param1.GetStepCount(), 5);
    }
}

// Kinds 0 to 23 have a text that leads back to the same number, and 24 is the first without one. A
// kind added to the enum has to be added to both conversions and to the bound of this loop.
TEST(SoilPropertyMapSettings, AllColumnKindsRoundTrip)
{
    using namespace graph_::soil_property_map_graph;
    for (int32_t kind = 0; kind < 24; ++kind) {
        QString text;
        EXPECT_TRUE(ColumnTypeToText(static_cast<ecColumnType>(kind), text)) << kind;
        ecColumnType back = ecColumnType::scale;
        EXPECT_TRUE(TextToColumnType(text, back));
        EXPECT_EQ(static_cast<int32_t>(back), kind);
    }
    QString text;
    EXPECT_FALSE(ColumnTypeToText(static_cast<ecColumnType>(24), text));
    // A param can be built with a kind that has no text; it is Save that refuses it, so such a
    // column does not reach a file.
    TColumnParam param(QStringLiteral("param1"), static_cast<ecColumnType>(24));
    quarn::TXmlData doc(false);
    EXPECT_FALSE(param.Save(doc.GetRoot()));
    ecColumnType value = ecColumnType::scale;
    // "porosity" is accepted as a second name for void_ratio when reading column kinds, in line
    // with the settings element of that name.
    EXPECT_TRUE(TextToColumnType(QStringLiteral("porosity"), value));
    EXPECT_EQ(value, ecColumnType::void_ratio);
    // The text has to match exactly, as the leading space is not trimmed. On failure the output is
    // set to unknown and does not keep its earlier value.
    EXPECT_FALSE(TextToColumnType(QStringLiteral(" scale"), value));
    EXPECT_EQ(value, ecColumnType::unknown);
    ecSPTMaxN n = smn60;
    // The N-value limit is more lenient than the column kind: an unlisted text still reports
    // success and the result is smn60, the value passed in.
    EXPECT_TRUE(TextToSPTMaxN(QStringLiteral("smn70"), n));
    EXPECT_EQ(n, smn60);
    // Writing is lenient too. The number 55 lies between two limits and is written as smn50.
    EXPECT_TRUE(SPTMaxNToText(static_cast<ecSPTMaxN>(55), text));
    EXPECT_EQ(text, QStringLiteral("smn50"));
}

TEST(SoilPropertyMapSettings, DamagedCountsAndScalesAreBounded)
{
    {
        // A stored scale of 0 would divide by zero in the layout.
        TSoilPropertyMapGraph graph;
        ASSERT_TRUE(Read(graph, Edited(QStringLiteral("<scale>100</scale>"), QStringLiteral("<scale>0</scale>"))));
        EXPECT_EQ(graph.scale.GetValue(), 100);
    }
    // Counts that are far too large, negative or just over the limit are replaced by 4, which
    // gives 5 steps. The unedited column has 3 lines, so the expected 4 also shows that a
    // replacement took place.
    for (const QString& count : {QStringLiteral("100000000"), QStringLiteral("-1"), QStringLiteral("21")}) {
        TSoilPropertyMapGraph graph;
        const QString text = Edited(QStringLiteral("<line_count>3</line_count>"),
                                    QStringLiteral("<line_count>%1</line_count>").arg(count));
        ASSERT_TRUE(Read(graph, text));
        EXPECT_EQ(graph.FindColumn(ecColumnType::density)->line_count.GetValue(), 4) << count.toStdString();
        EXPECT_EQ(graph.FindColumn(ecColumnType::density)->param1.GetStepCount(), 5);
    }
    TColumnParam param(QStringLiteral("param1"), ecColumnType::pressure);
    // The span is 4000000000, more than a 32-bit signed integer holds, so the step has to be
    // worked out in a wider type or it could come out negative.
    param.SetRange(0, -2000000000, 2000000000);
    param.UpdateSteps(1);
    EXPECT_GT(param.step.GetValue(), 0);
    EXPECT_GE(param.GetStepCount(), 1);
    // A step of 0 has to give one step instead of a division by zero.
    param.step = 0;
    EXPECT_EQ(param.GetStepCount(), 1);
    // A range with no width cannot be divided either, and ends up with a single step whatever line
    // count is asked for.
    param.SetRange(0, 10, 10);
    param.UpdateSteps(5);
    EXPECT_EQ(param.GetStepCount(), 1);
}

// --- layout ----------------------------------------------------------------

class SoilPropertyMapLayout : public ::testing::Test {
protected:
    // The graph is handed a pointer to drawIF, so drawIF is declared first: members are destroyed
    // in reverse order, and the interface then outlives the graph.
    SoilPropertyMapLayout() : drawIF(2, false) { graph.SetDrawIF(&drawIF); }
    quarn::TDrawIF drawIF;
    TSoilPropertyMapGraph graph;
};

// The subject row accounts for 400 of the height on A4 and 500 on A3. Changing show_subject takes
// effect at once, while the paper flag is followed by UpdatePaperIndex.
TEST_F(SoilPropertyMapLayout, HeaderHeights)
{
    EXPECT_EQ(graph.GetHeaderHeight(), 3700);
    graph.show_subject = false;
    EXPECT_EQ(graph.GetHeaderHeight(), 3300);
    graph.paper_size_a3 = true;
    graph.UpdatePaperIndex();
    EXPECT_EQ(graph.GetHeaderHeight(), 4800);
    graph.show_subject = true;
    EXPECT_EQ(graph.GetHeaderHeight(), 5300);
}

TEST_F(SoilPropertyMapLayout, ManualAndAutomaticScale)
{
    graph.auto_scale = false;
    graph.Prepare(quarn::TDepth(10.3), 29700);
    // Lengths are in 1/100 mm. The depth of 10.3 m is taken up to 11 m, which at 1:100 is 110 mm,
    // or 11000.
    EXPECT_EQ(graph.GetBodyHeight(), 11000);
    // With a fixed scale the sheet grows with the body: 500 above, 3700 of header, 11000 of body
    // and 800 below make 16000.
    EXPECT_EQ(graph.size.y, 16000);
    EXPECT_EQ(graph.graph_org.x, 2000);
    EXPECT_EQ(graph.graph_org.y, 500);
    EXPECT_EQ(graph.graph_size.x, 18200);

    struct Case {
        double depth;
        int32_t scale;
        int32_t body;
    };
    // The automatic scale has 29700 - 500 - 3700 - 800 = 24700 for the body. 30.2 m becomes 31 m,
    // too long at 1:100 but 20666 at 1:150. A whole depth gains a metre: 50 m becomes 51 m, which
    // is 25500 at 1:200 and so moves on to 1:250 with 20400.
    graph.auto_scale = true;
    for (const Case c :
         {Case{10.3, 100, 11000}, Case{30.2, 150, 20666}, Case{50.0, 250, 20400}, Case{1000.0, 4000, 25037}}) {
        graph.Prepare(quarn::TDepth(c.depth), 29700);
        EXPECT_EQ(graph.scale.GetValue(), c.scale) << c.depth;
        if (c.depth < 1000.0) {
            EXPECT_EQ(graph.GetBodyHeight(), c.body) << c.depth;
        }
        EXPECT_EQ(graph.size.y, 29700);
        // Prepare also passes the chosen scale on to the draw interface, so the interface has to
        // be set before Prepare is called.
        EXPECT_EQ(drawIF.GetResolutionRatio(), c.scale);
    }
    // The frame of the A4 page.
    int32_t l = 0, t = 0, r = 0, b = 0;
    // The frame spans the page and not the boring: right is 2000 + 18200 and bottom is 29700 -
    // 800.
    graph.CalcPlotRect(l, t, r, b);
    EXPECT_EQ(l, 2000);
    EXPECT_EQ(t, 500);
    EXPECT_EQ(r, 20200);
    EXPECT_EQ(b, 28900);
}

TEST_F(SoilPropertyMapLayout, StoredScaleZeroDrawsAtOneToHundred)
{
    graph.auto_scale = false;
    // Setting the field directly goes round the repair made on loading, so Prepare needs a guard
    // of its own. It also writes the 100 back into the setting.
    graph.scale = 0;
    graph.Prepare(quarn::TDepth(10.3), 29700);
    EXPECT_EQ(graph.scale.GetValue(), 100);
    EXPECT_EQ(graph.GetBodyHeight(), 11000);
}

TEST_F(SoilPropertyMapLayout, DepthAndValueMapping)
{
    graph.scale = 150;
    // Results are cut to whole units: 1 m at 1:150 is 666.67 and gives 666, and 5 mm at 1:1000 is
    // 0.5 and gives 0.
    EXPECT_EQ(graph.DepthToY(quarn::TDepth(1.0)), 666.0);
    graph.scale = 1000;
    EXPECT_EQ(graph.DepthToY(quarn::TDepth(0.005)), 0.0);

    graph.scale = 100;
    graph.Prepare(quarn::TDepth(5.0), 29700);
    TColumn& density = *graph.FindColumn(ecColumnType::density);
    graph.SetColumnOrigin(density.left.GetValue());
    // The column origin and the value transform are set separately, and ValueToX uses both. 2.0
    // lies halfway between 1.2 and 2.8, so it falls at half of the 2500 width.
    graph.SetValueTransform(2500, density.param1);
    double x = 0.0;
    graph.ValueToX(2.0, x);
    EXPECT_DOUBLE_EQ(x - graph.X0(), 1250.0);
    TColumn& permeability = *graph.FindColumn(ecColumnType::permeability);
    graph.SetExponentTransform(2500, permeability.param1);
    // The caller takes the logarithm, as the transform works on exponents. -5 is the middle of -7
    // to -3, hence 1250 again, with a small tolerance for rounding in log10.
    graph.ValueToX(std::log10(1.0e-5), x);
    EXPECT_NEAR(x - graph.X0(), 1250.0, 1e-9);
    // Choosing another transform does not move the origin, which still belongs to the density
    // column.
    EXPECT_DOUBLE_EQ(graph.X0(), 2000.0 + density.left.GetValue());

    graph.spt_max_n = smn60;
    // The new N-value limit reaches the column's axis through Prepare, which sets the maximum to
    // 60 and divides it into five steps of 12.
    graph.Prepare(quarn::TDepth(5.0), 29700);
    TColumnParam& n = graph.FindColumn(ecColumnType::particle_size)->param2;
    EXPECT_EQ(n.max.GetValue(), 60);
    EXPECT_EQ(n.step.GetValue(), 12);
}

TEST_F(SoilPropertyMapLayout, LayoutColumnsFillsTheBody)
{
    // The soil-name column takes up what the others leave free. Hiding the engineer column hands
    // its 1000 over, so 1000 becomes 2000 and the last column still ends at 18200.
    graph.FindColumn(ecColumnType::engineer)->show = false;
    graph.LayoutColumns();
    EXPECT_EQ(graph.FindColumn(ecColumnType::layer_name)->width.GetValue(), 2000);
    const TColumn& last = graph.GetColumn(12);
    EXPECT_EQ(last.left.GetValue() + last.width.GetValue(), 18200);
    // Others wider than the body leave the soil-name column 100.
    graph.FindColumn(ecColumnType::liquid_plastic)->width = 30000;
    graph.LayoutColumns();
    EXPECT_EQ(graph.FindColumn(ecColumnType::layer_name)->width.GetValue(), 100);
}

} // namespace
