// The soil-state chart of the sensitivity ratio: point sets from the
// unconfined compression, consistency and water rows of a sample, their
// pairing on refresh and import, their stored form, and the renderer's
// regions, St curves and clay-state band.

#include "Diagramtestsupport.h"

#include "dataio/Xmldocument.h"
#include "diagram/Sensitivityratiodata.h"
#include "diagram/Sensitivityratiograph.h"
#include "document/Sampleid.h"
#include "draw/Quarndrawif.h"
#include "draw/Recordingbackend.h"
#include "graph/Graphlayoutparam.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Uniaxialcompressiondata.h"
#include "values/Numeric.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace diagramtest {
namespace {

using graph_::TSensitivityRatio;
using graph_::TSensitivityRatioData;
using graph_::TSensitivityRatioGraph;
using graph_::TSensitivityRatioObject;

class SensitivityTest : public DiagramTest {
protected:
    // Makes one unconfined compression row with a sub-line for each strength. A null sample leaves
    // the row unattached, and an empty list leaves it without a strength.
    organize::TUniaxialCompressionData* AddU(TSampleId* sample, const std::vector<double>& strengths)
    {
        auto* test = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216"));
        auto* row = dynamic_cast<organize::TUniaxialCompressionData*>(test->NewData());
        if (sample)
            row->SetSampleId(sample->GetId());
        row->RefreshFromSample();
        for (size_t i = 0; i < strengths.size(); ++i) {
            // A new row already has its first sub-line, so one is added only from the second
            // strength on.
            if (i > 0)
                row->AddSubLine(true);
            row->SetNumber(5, strengths[i]);
        }
        // Goes back to the first sub-line, so callers start from the same place however many
        // strengths were entered.
        row->SetSubLine(0);
        return row;
    }
    // Gives the newest row of the test with this code, or null if there is no such test or it is
    // of another type.
    organize::TSimpleData* Last(const QString& code)
    {
        auto* test = dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetTestByCode(code).get());
        return test ? test->GetSimpleData(test->GetDataCount() - 1) : nullptr;
    }
    // AddRow, also for rows without a sample.
    organize::TSimpleData* Put(const QString& code, TSampleId* sample,
                               const std::vector<std::pair<QString, QString>>& values)
    {
        if (sample) {
            // AddRow's result is not used here, so the new row is fetched as the last one of its
            // test.
            AddRow(code, sample, values);
            return Last(code);
        }
        auto* test = dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(code));
        auto* row = static_cast<organize::TSimpleData*>(test->NewData());
        row->RefreshFromSample();
        for (const auto& [key, text] : values)
            row->SetNumber(row->FindValueIndex(key), text.toDouble());
        return row;
    }
    // An empty text leaves the item out of the row altogether, which is a different case from an
    // entered "-1.0". The tests use both.
    organize::TSimpleData* AddC(TSampleId* sample, const QString& liquid, const QString& plastic)
    {
        std::vector<std::pair<QString, QString>> values;
        if (!liquid.isEmpty())
            values.emplace_back(QStringLiteral("liquid_limit"), liquid);
        if (!plastic.isEmpty())
            values.emplace_back(QStringLiteral("plastic_limit"), plastic);
        return Put(QStringLiteral("A1205"), sample, values);
    }
    // The same water_content key is filled whichever test is named: A1203 is the water content
    // test, and the tests pass A1225 for a wet density row.
    organize::TSimpleData* AddW(TSampleId* sample, const QString& water, const QString& code = QStringLiteral("A1203"))
    {
        return Put(code, sample, {{QStringLiteral("water_content"), water}});
    }
    void Reject(organize::TBasicData* row)
    {
        row->SetBoolValue(row->FindValueIndex(QStringLiteral("reject")), true);
    }
    TSensitivityRatio* Diagram()
    {
        return dynamic_cast<TSensitivityRatio*>(graphs()->FindOrAddGraphOfKind(6));
    }
    // The site is made on the first call and shared by later samples of the same test. Every
    // sample gets the depth range 1.00 to 1.80, so samples differ only by name.
    TSampleId* Sample(const QString& name)
    {
        if (!site)
            site = AddSite(QStringLiteral("No.1"));
        return AddSample(site, name, QStringLiteral("1.00"), QStringLiteral("1.80"));
    }
    TSite* site = nullptr;
};

TEST_F(SensitivityTest, LiquidityIndexAndStrength)
{
    // One row per case: the three entered texts and the expected index (w - wP) / (wL - wP), or
    // the no-value marker where it cannot be formed.
    struct Case {
        const char* w;
        const char* wL;
        const char* wP;
        double li;
    };
    // The third case gives 3.7 / 11.9 = 0.311. The later ones have no result: equal limits make
    // the divisor zero, one limit is left blank, and -1.0 stands for a limit that could not be
    // measured.
    const Case cases[] = {
        {"19.1", "31.0", "19.1", 0.0},
        {"31.0", "31.0", "19.1", 1.0},
        {"22.8", "31.0", "19.1", (22.8 - 19.1) / (31.0 - 19.1)},
        {"22.8", "19.1", "19.1", quarn::NoValueDouble},
        {"22.8", "", "19.1", quarn::NoValueDouble},
        {"22.8", "-1.0", "19.1", quarn::NoValueDouble},
        {"22.8", "31.0", "-1.0", quarn::NoValueDouble},
    };
    TSensitivityRatio* diagram = Diagram();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.w) + " " + c.wL + " " + c.wP);
        TSampleId* sample = Sample(QStringLiteral("T"));
        auto* u = AddU(sample, {145.4, 157.8, 134.5});
        auto* cRow = AddC(sample, QString::fromLatin1(c.wL), QString::fromLatin1(c.wP));
        auto* w = AddW(sample, QString::fromLatin1(c.w));
        TSensitivityRatioData point;
        // The rows are handed over directly, so this checks the calculation alone, without the
        // pairing that Refresh does.
        point.SetSources(diagram, u, cRow, w);
        if (quarn::IsNoValueDouble(c.li))
            EXPECT_TRUE(quarn::IsNoValueDouble(point.li.GetValue())) << point.li.GetValue();
        else
            EXPECT_NEAR(point.li.GetValue(), c.li, 1e-12);
        // Half the mean of the three strengths: 437.7 / 3 = 145.9, halved to 72.95. It is expected
        // in all cases, also where the index has no value.
        EXPECT_NEAR(point.sL.GetValue(), (145.4 + 157.8 + 134.5) / 3 / 2, 1e-9);
        EXPECT_EQ(point.name.GetValue(), QStringLiteral("T"));
        // A strength alone is not enough for a place on the chart.
        EXPECT_EQ(point.IsPlotted(), !quarn::IsNoValueDouble(c.li));
    }
}

TEST_F(SensitivityTest, MeanStrengthLeavesRejectedLinesAndTheCurrentLine)
{
    TSampleId* sample = Sample(QStringLiteral("T-1"));
    auto* u = AddU(sample, {72.9, 64.7, 63.7, 10.0});
    // Sub-lines count from 0, so this is the fourth one, with 10.0. Left in, it would pull the
    // mean down to 52.825; without it the result is 201.3 / 3 = 67.1.
    u->SetSubLine(3);
    u->SetBoolValue(organize::TUniaxialCompressionData::kReject, true);
    // A middle line is made current, so a calculation that left the row on its first or last line
    // would be noticed below.
    u->SetSubLine(1);
    EXPECT_NEAR(TSensitivityRatioData::CalcMeanCompressionStrength(u), 67.1, 1e-9);
    EXPECT_EQ(u->GetSubLine(), 1);
    // A row without any strength must give the no-value marker, not 0 or a division by zero.
    auto* empty = AddU(sample, {});
    EXPECT_TRUE(quarn::IsNoValueDouble(TSensitivityRatioData::CalcMeanCompressionStrength(empty)));

    TSensitivityRatioData point;
    point.SetSources(Diagram(), u, AddC(sample, QStringLiteral("31.0"), QStringLiteral("19.1")),
                     AddW(sample, QStringLiteral("22.8")));
    // The point stores half of the mean, 67.1 / 2, while GetMeanCompressionStrength returns the
    // mean itself.
    EXPECT_NEAR(point.sL.GetValue(), 33.55, 1e-9);
    EXPECT_NEAR(point.GetMeanCompressionStrength(), 67.1, 1e-9);
    EXPECT_EQ(point.GetSampleName(), QStringLiteral("T-1"));
    EXPECT_EQ(point.GetSiteName(), QStringLiteral("No.1"));
    EXPECT_EQ(point.GetDepthText(), QStringLiteral("1.00～1.80"));
    int32_t water = 0, liquid = 0, plastic = 0, plasticity = 0;
    // Fills the four column numbers by reference; the value getters below take them as arguments.
    Diagram()->GetColumnIndices(water, liquid, plastic, plasticity);
    EXPECT_EQ(point.GetWaterContentValue(water), 22.8);
    EXPECT_EQ(point.GetLiquidPlasticValue(liquid), 31.0);
    // A column that does not exist is passed as NoValueInt and must lead to no value instead of a
    // read at a bad index.
    EXPECT_TRUE(quarn::IsNoValueDouble(point.GetLiquidPlasticValue(quarn::NoValueInt)));

    // The water reference takes no part in HasSource.
    point.water_content_id.SetId(quarn::NoValueInt);
    EXPECT_TRUE(point.HasSource());
    point.liquid_plastic_id.SetId(quarn::NoValueInt);
    EXPECT_FALSE(point.HasSource());

    // This sample has a top depth but an empty bottom. The depth text is then empty as a whole,
    // not half a range.
    TSampleId* topOnly = AddSample(site, QStringLiteral("T-2"), QStringLiteral("2.00"), QString());
    TSensitivityRatioData other;
    other.uniaxial_id.SetId(AddU(topOnly, {50})->GetId());
    EXPECT_EQ(other.GetDepthText(), QString());
}

TEST_F(SensitivityTest, WetDensityStandsInForTheWaterContent)
{
    TSampleId* sample = Sample(QStringLiteral("T-1"));
    auto* u = AddU(sample, {100});
    auto* c = AddC(sample, QStringLiteral("40.0"), QStringLiteral("20.0"));
    auto* wet = AddW(sample, QStringLiteral("30.0"), QStringLiteral("A1225"));
    TSensitivityRatioData point;
    point.SetSources(Diagram(), u, c, wet);
    // (30 - 20) / (40 - 20) = 0.5, taken from the wet density row just as from a water content
    // row.
    EXPECT_NEAR(point.li.GetValue(), 0.5, 1e-12);

    TSensitivityRatioObject* figure = Diagram()->AddFigure();
    figure->Refresh();
    ASSERT_EQ(figure->GetDataCount(), 1);
    EXPECT_EQ(figure->GetData(0)->water_content_id.GetId(), wet->GetId());
    // A water content row of the sample wins over the wet density row.
    auto* w = AddW(sample, QStringLiteral("20.0"));
    figure->Refresh();
    ASSERT_EQ(figure->GetDataCount(), 1);
    EXPECT_EQ(figure->GetData(0)->water_content_id.GetId(), w->GetId());
    // The new water row also brings a new index, (20 - 20) / (40 - 20) = 0. Keeping the earlier
    // 0.5 would mix the new reference with an old value.
    EXPECT_NEAR(figure->GetData(0)->li.GetValue(), 0.0, 1e-12);
}

TEST_F(SensitivityTest, RefreshPairsTheFirstRowsOfEachSample)
{
    TSampleId* s1 = Sample(QStringLiteral("T-1"));
    TSampleId* s2 = Sample(QStringLiteral("T-2"));
    auto* u1 = AddU(s1, {100});
    auto* u2 = AddU(s1, {120});
    {
        // Without a consistency-limit test the point sets stay.
        TSensitivityRatioObject* early = Diagram()->AddFigure();
        // An empty point set is put in by hand, so the test can tell a Refresh that leaves the
        // list alone from one that clears it.
        early->datas.emplace_back();
        early->Refresh();
        EXPECT_EQ(early->GetDataCount(), 1);
        Diagram()->DeleteObject(0);
    }
    // Entered first but rejected, so the pairing has to pass over it and take the 40.0 / 20.0 row
    // that follows.
    Reject(AddC(s1, QStringLiteral("50.0"), QStringLiteral("10.0")));
    auto* c1 = AddC(s1, QStringLiteral("40.0"), QStringLiteral("20.0"));
    // A second usable row for the same sample, like the second water row below. Neither may be
    // chosen or lead to further points.
    AddC(s1, QStringLiteral("60.0"), QStringLiteral("20.0"));
    auto* w1 = AddW(s1, QStringLiteral("30.0"));
    AddW(s1, QStringLiteral("35.0"));
    // Rows without a sample never pair, with the filter on or off.
    AddU(nullptr, {80});
    AddC(nullptr, QStringLiteral("40.0"), QStringLiteral("20.0"));
    AddW(nullptr, QStringLiteral("30.0"));
    // A sample without a water row gives no point.
    AddU(s2, {90});
    AddC(s2, QStringLiteral("40.0"), QStringLiteral("20.0"));

    TSensitivityRatio* diagram = Diagram();
    TSensitivityRatioObject* figure = diagram->AddFigure();
    figure->Refresh();
    // Each of the two unconfined rows of T-1 gives its own point, and both share the same
    // consistency and water rows.
    ASSERT_EQ(figure->GetDataCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(figure->GetData(i)->liquid_plastic_id.GetId(), c1->GetId());
        EXPECT_EQ(figure->GetData(i)->water_content_id.GetId(), w1->GetId());
    }
    EXPECT_EQ(figure->GetData(0)->GetUniaxialId(), u1->GetId());
    EXPECT_EQ(figure->GetData(1)->GetUniaxialId(), u2->GetId());
    EXPECT_NEAR(figure->GetData(1)->sL.GetValue(), 60.0, 1e-12);

    // A carried-over set keeps its stored values on Refresh; Reload
    // calculates again.
    figure->GetData(0)->sL = 1.0;
    // Together with the changed strength and pen, this marks the set as edited, so the next
    // Refresh shows whether it is kept or built anew.
    figure->GetData(0)->user = true;
    figure->GetData(0)->SetPenSet(quarn::TPenSet(7, 0x1234, 2));
    figure->Refresh();
    ASSERT_EQ(figure->GetDataCount(), 2);
    EXPECT_EQ(figure->GetData(0)->sL.GetValue(), 1.0);
    EXPECT_EQ(figure->GetData(0)->pen.Color, 0x1234);
    figure->Reload();
    // Reload replaces the planted 1.0 with the calculated value, 100 / 2 = 50.
    EXPECT_NEAR(figure->GetData(0)->sL.GetValue(), 50.0, 1e-12);

    // The index equals the count and so lies one past the end. The call must do nothing, and the
    // last point stays enabled.
    figure->SetDataEnabled(figure->GetDataCount(), false);
    EXPECT_TRUE(figure->GetData(1)->enable.GetValue());

    // Repeats the pairing with the filter switched on. The rows without a sample must still not
    // form a third point.
    figure->choose = true;
    figure->Reload();
    EXPECT_EQ(figure->GetDataCount(), 2);
}

TEST_F(SensitivityTest, AnImportPairsOnlyItsOwnNewRows)
{
    TSampleId* old = Sample(QStringLiteral("T-1"));
    AddC(old, QStringLiteral("40.0"), QStringLiteral("20.0"));
    AddW(old, QStringLiteral("30.0"));
    TSensitivityRatio* diagram = Diagram();
    TSensitivityRatioObject* figure = diagram->AddFigure();
    figure->Refresh();
    // T-1 has consistency and water rows but no unconfined row yet, so there is nothing to plot.
    EXPECT_EQ(figure->GetDataCount(), 0);

    // New: an unconfined row of the old sample, and a whole new sample.
    auto* uOld = AddU(old, {100});
    TSampleId* fresh = Sample(QStringLiteral("T-2"));
    auto* u = AddU(fresh, {100});
    auto* c = AddC(fresh, QStringLiteral("40.0"), QStringLiteral("20.0"));
    auto* w = AddW(fresh, QStringLiteral("30.0"));
    // The list holds the ids of the new rows. T-1's consistency and water rows are not in it, so
    // its new unconfined row finds no partner and only T-2 gives a point.
    diagram->ApplyIdChanges({uOld->GetId(), u->GetId(), c->GetId(), w->GetId()});
    ASSERT_EQ(figure->GetDataCount(), 1);
    EXPECT_EQ(figure->GetData(0)->GetUniaxialId(), u->GetId());
    EXPECT_EQ(figure->GetData(0)->name.GetValue(), QStringLiteral("T-2"));
    // Refresh looks at all rows, not just the imported ones, so T-1 now gets its point too.
    figure->Refresh();
    EXPECT_EQ(figure->GetDataCount(), 2);

    // Only a wet density row for water: nothing.
    TSampleId* third = Sample(QStringLiteral("T-3"));
    auto* u3 = AddU(third, {100});
    auto* c3 = AddC(third, QStringLiteral("40.0"), QStringLiteral("20.0"));
    auto* wet3 = AddW(third, QStringLiteral("30.0"), QStringLiteral("A1225"));
    // Here an import is stricter than Refresh, which accepts a wet density row when a sample has
    // no water content row.
    diagram->ApplyIdChanges({u3->GetId(), c3->GetId(), wet3->GetId()});
    EXPECT_EQ(figure->GetDataCount(), 2);
}

TEST_F(SensitivityTest, StoredFiguresComeBackAndAPointWithoutWaterFailsTheFigure)
{
    TSampleId* sample = Sample(QStringLiteral("T-1"));
    AddU(sample, {145.4, 157.8, 134.5});
    AddC(sample, QStringLiteral("31.0"), QStringLiteral("19.1"));
    AddW(sample, QStringLiteral("22.8"));
    TSensitivityRatioObject* figure = Diagram()->AddFigure();
    figure->Refresh();
    ASSERT_EQ(figure->GetDataCount(), 1);
    figure->GetData(0)->fill_color = 0xFFFFFF;
    figure->GetData(0)->size = 220;
    figure->GetGraph()->show_st_lines = false;
    ASSERT_TRUE(SaveAndReopen());
    const QString entry = QStringLiteral("graph/sensitivity_ratio.xml");
    const QByteArray first = SavedEntry(entry);
    // FindByKind is used in place of FindOrAddGraphOfKind, so a chart missing from the file is
    // seen as null and not quietly made anew.
    auto* read = dynamic_cast<TSensitivityRatio*>(graphs()->FindByKind(6).get());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetObjectCount(), 1);
    auto* back = dynamic_cast<TSensitivityRatioObject*>(read->GetObject(0));
    ASSERT_EQ(back->GetDataCount(), 1);
    // The sum 437.7 divided by 6 covers both the mean of three and the halving, giving 72.95.
    EXPECT_NEAR(back->GetData(0)->sL.GetValue(), (145.4 + 157.8 + 134.5) / 6, 1e-9);
    EXPECT_NEAR(back->GetData(0)->li.GetValue(), 3.7 / 11.9, 1e-9);
    EXPECT_EQ(back->GetData(0)->fill_color.GetValue(), 0xFFFFFF);
    EXPECT_EQ(back->GetData(0)->size.GetValue(), 220);
    EXPECT_FALSE(back->GetGraph()->show_st_lines.GetValue());
    ASSERT_TRUE(SaveAndReopen());
    const QByteArray second = SavedEntry(entry);
    ASSERT_TRUE(SaveAndReopen());
    // Compares the second and third saves, both written from loaded data: once read back, a figure
    // must be written the same way again.
    EXPECT_EQ(SavedEntry(entry), second);
    EXPECT_TRUE(first.contains("<for_sensitivity_ratio_graph>"));

    QString xml = QString::fromUtf8(second);
    // Cuts the water reference out of the stored text, with or without attributes, to get a file
    // holding a point that lacks it.
    xml.remove(QRegularExpression(QStringLiteral("<water_content_id[^>]*>[^<]*</water_content_id>")));
    ReplaceSavedEntry(entry, xml.toUtf8());
    ASSERT_TRUE(document()->Open(ProjectPath()));
    read = dynamic_cast<TSensitivityRatio*>(graphs()->FindByKind(6).get());
    ASSERT_NE(read, nullptr);
    // The chart itself is still read, but the figure with the incomplete point is dropped as a
    // whole.
    EXPECT_EQ(read->GetObjectCount(), 0);
}

// ---------------------------------------------------------------------------

QString Num(double v)
{
    // Five significant digits, which the expected texts below rely on: 38.135 and 8.3277.
    return QString::number(v, 'g', 5);
}

// Records the data positions of lines and texts and checks every value
// handed on is finite.
class TRecordingChart : public TSensitivityRatioGraph {
public:
    bool MoveToValue(double x, double y) override
    {
        finite = finite && std::isfinite(x) && std::isfinite(y);
        calls << QStringLiteral("M(%1,%2)").arg(Num(x), Num(y));
        return TSensitivityRatioGraph::MoveToValue(x, y);
    }
    bool LineToValue(double x, double y) override
    {
        finite = finite && std::isfinite(x) && std::isfinite(y);
        calls << QStringLiteral("L(%1,%2)").arg(Num(x), Num(y));
        return TSensitivityRatioGraph::LineToValue(x, y);
    }
    // Text positions are only listed; the finite flag is fed by moves and lines.
    bool TextOutValue(double x, double y, int32_t code, const QString& text) override
    {
        calls << QStringLiteral("T(%1,%2,%3,%4)").arg(Num(x), Num(y), QString::number(code), text);
        return TSensitivityRatioGraph::TextOutValue(x, y, code, text);
    }
    QStringList calls;
    // Once false it stays false, since nothing sets it back, not even Prepare. A test that draws
    // several times can therefore check it at any later point.
    bool finite = true;
};

class TBandDrawIF : public quarn::TDrawIF {
public:
    TBandDrawIF() : TDrawIF(2, false) {}
    // Lists the call and passes it on to the base, so horizontal lines and texts still go the
    // normal drawing way.
    void HorzLine(int32_t x, int32_t y, int32_t length) override
    {
        lines << QStringLiteral("H(%1,%2,%3)").arg(x).arg(y).arg(length);
        TDrawIF::HorzLine(x, y, length);
    }
    void TextOut(int32_t x, int32_t y, int32_t code, const QString& text) override
    {
        // Keeps x, the font type at the time of the call, and the text, separated by a bar so that
        // a test can split the entry again.
        texts << QStringLiteral("%1|%2|%3").arg(x).arg(GetFontType()).arg(text);
        TDrawIF::TextOut(x, y, code, text);
    }
    QStringList lines;
    QStringList texts;
};

class SensitivityDrawing : public ::testing::Test {
protected:
    // Places the legend and plot area, prepares the chart, and then empties all records so only
    // the following drawing is seen. It has to be called again after an axis or a setting that
    // affects the layout has changed.
    void Prepare()
    {
        chart.AutoPlaceLegend();
        chart.AutoPlacePlotArea();
        chart.PrepareDraw(&draw);
        chart.UpdatePlotArea();
        chart.calls.clear();
        log.clear();
        draw.lines.clear();
        draw.texts.clear();
    }
    int Count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& c : chart.calls)
            n += c.startsWith(prefix);
        return n;
    }
    // Counts entries in the device log, while Count looks at the chart's own calls in data values.
    int CountLog(const QString& prefix) const
    {
        int n = 0;
        for (const QString& c : log)
            n += c.startsWith(prefix);
        return n;
    }
    QStringList log;
    pelorum::test::TRecordingDevice device{2, &log};
    TBandDrawIF draw;
    TRecordingChart chart;
};

TEST_F(SensitivityDrawing, DefaultChart)
{
    chart.show_clay_division = false;
    Prepare();
    // The width without the clay-state band is kept first. Switching the band on must then take
    // exactly 1000 units from the plot.
    const int32_t fullWidth = chart.graph_size.x;
    chart.show_clay_division = true;
    Prepare();
    EXPECT_EQ(fullWidth - chart.graph_size.x, 1000);
    ASSERT_TRUE(chart.DrawBackground());
    ASSERT_GE(chart.calls.size(), 4);
    // The curves follow 18 * St / (x + 0.73)^5.2. The first region starts at 0.4 and goes down to
    // the curve for St = 4: 72 / 1.13^5.2 = 38.135. The second starts at 1 and goes down to St =
    // 8: 144 / 1.73^5.2 = 8.3277.
    EXPECT_EQ(chart.calls.mid(0, 2), (QStringList{"M(0.4,100)", "L(0.4,38.135)"}));
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("M(1,100)")));
    EXPECT_EQ(chart.calls.value(chart.calls.indexOf(QStringLiteral("M(1,100)")) + 1), QStringLiteral("L(1,8.3277)"));
    // Both regions filled without stroke.
    EXPECT_EQ(CountLog(QStringLiteral("EndPath(1,1,0)")), 2);
    const QStringList regionTexts{"T(0.7,70,18,鋭敏粘土)", "T(1.2,70,18,超鋭敏)", "T(1.2,50,18,粘　土)"};
    for (const QString& text : regionTexts)
        EXPECT_TRUE(chart.calls.contains(text)) << text.toStdString();
    // Seven St curves (one move each after the two regions) and labels.
    EXPECT_EQ(Count(QStringLiteral("M(")), 2 + 7);
    // The labels sit on their curves: 0.11 + 0.73 = 0.84 for St=1, and 0.6 + 0.73 = 1.33 with 18 *
    // 64 = 1152 for St=64.
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("T(0.11,%1,34,St=1)").arg(Num(18 / std::pow(0.84, 5.2)))));
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("T(0.6,%1,34,St=64)").arg(Num(1152 / std::pow(1.33, 5.2)))));
    EXPECT_TRUE(log.contains(QStringLiteral("SetFontAngle(-60)")));
    EXPECT_TRUE(log.contains(QStringLiteral("SetFontAngle(-46)")));
    // The band: 16 ticks, 15 grades, five names in the vertical face.
    double xr = 0;
    // The band adjoins the right end of the horizontal axis at 1.6, so its ticks are picked out of
    // all horizontal lines by that x.
    chart.ValueToX(1.6, xr);
    const QStringList ticks = draw.lines.filter(QStringLiteral("H(%1,").arg(int32_t(std::trunc(xr))));
    ASSERT_EQ(ticks.size(), 16);
    int longTicks = 0;
    for (const QString& line : ticks)
        longTicks += line.endsWith(QStringLiteral(",1000)"));
    // Five clay names need six boundaries, drawn across the full 1000 units of the band. The other
    // ten ticks separate the three grades within each name.
    EXPECT_EQ(longTicks, 6);
    int grades = 0, names = 0;
    for (const QString& text : draw.texts) {
        const QStringList parts = text.split(QLatin1Char('|'));
        if (parts[2] == QStringLiteral("弱") || parts[2] == QStringLiteral("中") || parts[2] == QStringLiteral("強"))
            ++grades;
        const QStringList clayNames{"液状粘土", "軟弱粘土", "普通粘土", "硬質粘土", "固形粘土"};
        if (clayNames.contains(parts[2])) {
            ++names;
            EXPECT_EQ(parts[1], QStringLiteral("3"));
        }
    }
    EXPECT_EQ(grades, 15);
    EXPECT_EQ(names, 5);
    EXPECT_TRUE(chart.finite);
}

TEST_F(SensitivityDrawing, RegionsFollowTheAxes)
{
    chart.horz_axis_scale.right_bottom_axis.SetMaxValue(0.4);
    Prepare();
    ASSERT_TRUE(chart.DrawBackground());
    // The first region starts at 0.4, where the axis now ends, so no area is left to fill. Its
    // label is still issued at 0.7.
    EXPECT_EQ(CountLog(QStringLiteral("EndPath(1,1,0)")), 0);
    EXPECT_TRUE(chart.calls.contains(QStringLiteral("T(0.7,70,18,鋭敏粘土)")));

    chart.horz_axis_scale.right_bottom_axis.SetMaxValue(0.7);
    Prepare();
    ASSERT_TRUE(chart.DrawBackground());
    // Up to 0.7 there is room for the region from 0.4, but not for the one that starts at 1.
    EXPECT_EQ(CountLog(QStringLiteral("EndPath(1,1,0)")), 1);

    chart.horz_axis_scale.right_bottom_axis.SetMaxValue(1.6);
    chart.vert_axis_scale.left_top_axis.SetMinValue(100);
    Prepare();
    ASSERT_TRUE(chart.DrawBackground());
    // Both regions have their upper edge at 100. With the axis starting there they have no height,
    // and this time the label goes as well.
    EXPECT_EQ(CountLog(QStringLiteral("EndPath(1,1,0)")), 0);
    EXPECT_FALSE(chart.calls.contains(QStringLiteral("T(0.7,70,18,鋭敏粘土)")));

    // Puts the axis back, so that the missing regions below are due to the switch alone.
    chart.vert_axis_scale.left_top_axis.SetMinValue(0);
    chart.fill_sensitive_part = false;
    Prepare();
    ASSERT_TRUE(chart.DrawBackground());
    EXPECT_EQ(CountLog(QStringLiteral("EndPath(1,1,0)")), 0);
    EXPECT_FALSE(chart.calls.contains(QStringLiteral("T(0.7,70,18,鋭敏粘土)")));
    // Only the moves of the seven curves remain; the two from the region outlines are gone.
    EXPECT_EQ(Count(QStringLiteral("M(")), 7);
}

TEST_F(SensitivityDrawing, HostileAxesDrawOnlyFiniteCoordinates)
{
    // At x = -0.73 the curve formula divides by zero, and below it pow gets a negative base with a
    // broken exponent, which yields NaN. The first two ranges start beyond that point, at -0.7305
    // just barely; the third tests a huge maximum.
    for (const auto& [min, max] : {std::pair{-0.7305, 1.6}, std::pair{-1.0, 1.6}, std::pair{-0.2, 1e12}}) {
        SCOPED_TRACE(min);
        chart.horz_axis_scale.right_bottom_axis.SetMinValue(min);
        chart.horz_axis_scale.right_bottom_axis.SetMaxValue(max);
        Prepare();
        // With 1e12 the frame itself gives up (too many ticks); regions
        // and curves stay finite either way.
        chart.DrawBackground();
        EXPECT_TRUE(chart.finite);
        for (const QString& line : log)
            EXPECT_FALSE(line.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << line.toStdString();
        // Holds for the two ranges that start below -0.73. A move at -0.7305 would show that a
        // curve was begun at the axis start and not where it has a value.
        if (min < -0.72) {
            // The curves start where they have a value.
            EXPECT_FALSE(chart.calls.filter(QRegularExpression(QStringLiteral("^M\\(-0\\.73"))).size() > 0);
        }
    }
}

TEST_F(SensitivityDrawing, PointsAndTheirLegend)
{
    Prepare();
    TSensitivityRatioData point;
    point.li = 0.3;
    point.sL = 72.95;
    point.SetPenSet(quarn::TPenSet(3, 0x0000FF, 1));
    point.fill_color = 0xFFFFFF;
    chart.DrawPoint(point);
    // The fill colour 0xFFFFFF is treated as no fill, here and in the legend entry checked below.
    EXPECT_FALSE(chart.SymbolFill());
    EXPECT_EQ(chart.SymbolPenColor(), 0x0000FF);
    chart.DrawPointGrey(point);
    // Grey replaces both the pen and the brush colour of the point, whose own pen was set to
    // 0x0000FF.
    EXPECT_EQ(chart.SymbolPenColor(), 0x808080);
    EXPECT_EQ(chart.SymbolBrushColor(), 0x808080);
    const QStringList circles = log.filter(QStringLiteral("Circle("));
    ASSERT_EQ(circles.size(), 2);
    // Grey points have size 100 whatever their own.
    log.clear();
    point.size = 100;
    chart.DrawPoint(point);
    // Drawn normally at size 100, the point must give the same circle as the grey one did. The
    // next check shows that the first circle had another size, so the match means something.
    EXPECT_EQ(log.filter(QStringLiteral("Circle(")).value(0), circles[1]);
    EXPECT_NE(circles[0], circles[1]);
    point.size = 150;
    chart.AddLegendItem(point);
    ASSERT_EQ(chart.legend.items.size(), 1u);
    EXPECT_FALSE(chart.legend.items[0].fill);
    EXPECT_FALSE(chart.legend.items[0].line);
    // The legend takes the point's own size and not the fixed 100 of the grey form.
    EXPECT_EQ(chart.legend.items[0].symbol_size, 150);

    // Without I_L the point has no place and draws nothing.
    log.clear();
    point.li = quarn::NoValueDouble;
    chart.DrawPoint(point);
    chart.DrawPointGrey(point);
    EXPECT_EQ(CountLog(QStringLiteral("Circle")), 0);
}

} // namespace
} // namespace diagramtest

namespace diagramtest {
namespace {

TEST_F(SensitivityDrawing, HostileStoredValuesDrawNothingOutOfRange)
{
    Prepare();
    TSensitivityRatioData point;
    // Values far outside any axis together with the largest 32-bit size, to see that converting
    // them to positions puts no NaN in the log.
    point.li = 1e300;
    point.sL = -1e300;
    point.size = 2147483647;
    chart.DrawPoint(point);
    chart.DrawPointGrey(point);
    point.li = std::numeric_limits<double>::quiet_NaN();
    // NaN compares unequal to every value, itself included, so comparing with a marker by equality
    // would let it through. IsPlotted has to turn it down.
    EXPECT_FALSE(point.IsPlotted());
    chart.DrawPoint(point);
    chart.AddLegendItem(point);
    // The log is read before the next Prepare, which would empty it.
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << line.toStdString();
    // A paper of no size draws without dividing by zero.
    chart.size = quarn::graph::TPoint{0, 0};
    Prepare();
    chart.DrawBackground();
    EXPECT_TRUE(chart.finite);
}

} // namespace
} // namespace diagramtest

namespace diagramtest {
namespace {

TEST_F(SensitivityDrawing, ARegionBelowThePlotAtItsStartIsCutAtTheBottom)
{
    // s(72, 0.4) = 38.1 lies below an axis starting at 50: the region runs
    // along the plot's bottom edge, not beneath the axis.
    chart.vert_axis_scale.left_top_axis.SetLogScale(false);
    // On this straight scale the region's curve is highest at its left end, at 38.1, and falls
    // from there. It therefore stays below 50 over the whole width.
    chart.vert_axis_scale.left_top_axis.SetMinValue(50);
    chart.vert_axis_scale.left_top_axis.SetMaxValue(1000);
    Prepare();
    chart.DrawBackground();
    // The outline goes from the upper edge at 100 down to 50, along the bottom to the axis end at
    // 1.6, up again and back to its start, forming a closed rectangle.
    EXPECT_EQ(chart.calls.mid(0, 5),
              (QStringList{"M(0.4,100)", "L(0.4,50)", "L(1.6,50)", "L(1.6,100)", "L(0.4,100)"}));
}

} // namespace
} // namespace diagramtest
