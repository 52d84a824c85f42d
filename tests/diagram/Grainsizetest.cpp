// The grain-size accumulation curve diagram: series from the particle-size
// rows, composite curves and their references, their stored form, and the
// renderer's band, curves and settings.

#include "Diagramtestsupport.h"

#include "dataio/Xmldocument.h"
#include "diagram/Grainsizeadditioncurvedata.h"
#include "diagram/Grainsizeadditioncurvegraph.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "draw/Quarndrawif.h"
#include "draw/Recordingbackend.h"
#include "graph/Graphlayoutparam.h"
#include "organize/Organizemanager.h"
#include "organize/Particlesizetest.h"
#include "values/Numeric.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace diagramtest {
namespace {

using graph_::TCompositeCurveData;
using graph_::TCompositeCurveRefData;
using graph_::TGrainSizeAdditionCurve;
using graph_::TGrainSizeAdditionCurveGraph;
using graph_::TGrainSizeAdditionCurveObject;

using Curve = std::vector<std::pair<double, double>>;

// Fixture that fills the particle-size table by hand and builds the diagram on it. Rows are kept
// in the order they are added, which the tests use when they address rows and series by index.
class GrainSizeTest : public DiagramTest {
protected:
    // The table is created on first use and found again afterwards, so rows added through separate
    // calls land in the same table.
    organize::TParticleSizeTest* Test()
    {
        return dynamic_cast<organize::TParticleSizeTest*>(
            GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1204")));
    }
    // A particle-size row with the curve (size mm, percent) for a sample
    // (none for null).
    organize::TParticleSizeData* AddCurveRow(TSampleId* sample, const Curve& curve)
    {
        auto* row = static_cast<organize::TParticleSizeData*>(Test()->NewData());
        if (sample)
            row->SetSampleId(sample->GetId());
        row->RefreshFromSample();
        for (const auto& [size, percent] : curve)
            row->AddParticle(organize::TParticle(size, percent));
        // Sorted after the last particle is added, so a test may list its sizes in any order and
        // the row still holds a rising curve.
        row->SortParticles();
        return row;
    }
    // The flag is set through the row's general value access, by the name "reject", and so depends
    // on that name staying as it is.
    void Reject(organize::TBasicData* row)
    {
        row->SetBoolValue(row->FindValueIndex(QStringLiteral("reject")), true);
    }
    TGrainSizeAdditionCurve* Diagram()
    {
        return dynamic_cast<TGrainSizeAdditionCurve*>(graphs()->FindOrAddGraphOfKind(3));
    }
    // ids and ratios belong together by position. The curve joins the diagram before it gets its
    // sources, and SetSources calculates at once, so the particles can be read as soon as this
    // returns.
    std::shared_ptr<TCompositeCurveData> Mix(TGrainSizeAdditionCurve* diagram, const std::vector<int32_t>& ids,
                                             const std::vector<int32_t>& ratios)
    {
        auto curve = std::make_shared<TCompositeCurveData>();
        curve->composite_curve_title = QStringLiteral("合成粒径加積曲線");
        diagram->AddCompositeCurve(curve);
        curve->SetSources(ids, ratios);
        return curve;
    }
    // Copies size and percent in stored order, so that a whole curve can be compared exactly with
    // a literal one.
    static Curve Particles(const TCompositeCurveData& curve)
    {
        Curve out;
        for (int i = 0; i < curve.GetParticleCount(); ++i)
            out.emplace_back(curve.GetParticle(i).size.GetValue(), curve.GetParticle(i).percent.GetValue());
        return out;
    }
    TSite* site = nullptr;
};

// Both curves start at 0.005 mm, below the 0.075 mm sieve, and reach 100 percent at 19 mm. Their
// equal sizes make the means easy to check: 15 percent at 0.005 mm, 40 at 0.075 mm and 80 at 2 mm.
const Curve kCurveA{{0.005, 10}, {0.075, 30}, {2, 70}, {19, 100}};
const Curve kCurveB{{0.005, 20}, {0.075, 50}, {2, 90}, {19, 100}};

TEST(GrainSizeSizes, EvaluationSizesFollowTheBounds)
{
    const auto wide = graph_::CompositeEvaluationSizes(0.0015, 30);
    // The 18 sizes are the two bounds and the 16 standard sizes between them, from 0.005 to 26.5
    // mm.
    ASSERT_EQ(wide.size(), 18u);
    EXPECT_EQ(wide.front(), 0.0015);
    EXPECT_EQ(wide[1], 0.005);
    EXPECT_EQ(wide[16], 26.5);
    EXPECT_EQ(wide.back(), 30);
    const auto widest = graph_::CompositeEvaluationSizes(0.0005, 150);
    ASSERT_EQ(widest.size(), 22u);
    EXPECT_EQ(widest.front(), 0.0005);
    // An upper bound beyond the largest standard size is not added: the list for 150 mm ends at
    // 100. The lower bound 0.0005 is kept although it lies below the smallest one.
    EXPECT_EQ(widest.back(), 100);
    // With no standard size between the bounds the result is empty; the two bounds alone are not
    // returned.
    EXPECT_TRUE(graph_::CompositeEvaluationSizes(0.3, 0.4).empty());
    // A bound that is itself a standard size is not repeated.
    const auto exact = graph_::CompositeEvaluationSizes(0.005, 2);
    EXPECT_EQ(exact.front(), 0.005);
    EXPECT_EQ(exact.back(), 2);
}

TEST_F(GrainSizeTest, MixturesAverageCopyAndKeepTheirBounds)
{
    site = AddSite(QStringLiteral("No.1"));
    auto* a = AddCurveRow(AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.30")),
                          kCurveA);
    auto* b = AddCurveRow(AddSample(site, QStringLiteral("T-2"), QStringLiteral("2.00"), QStringLiteral("2.30")),
                          kCurveB);
    TGrainSizeAdditionCurve* diagram = Diagram();
    ASSERT_NE(diagram, nullptr);

    auto half = Mix(diagram, {a->GetId(), b->GetId()}, {1, 1});
    const Curve mixed = Particles(*half);
    ASSERT_EQ(mixed.size(), graph_::CompositeEvaluationSizes(0.005, 19).size());
    // (10 + 20) / 2 = 15 at the common lower bound. Pairs are compared exactly, which works
    // because the mixture rounds its percentages to one decimal.
    EXPECT_EQ(mixed.front(), std::make_pair(0.005, 15.0));
    // 0.009 lies between 0.005 and 0.075 on both curves: 10 + 20 * 4/70 and
    // 20 + 30 * 4/70, mean 15 + 25 * 4/70 = 16.43, one decimal.
    EXPECT_EQ(mixed[1], std::make_pair(0.009, 16.4));
    EXPECT_EQ(mixed.back(), std::make_pair(19.0, 100.0));

    // One positive ratio copies that row unchanged (not resampled).
    auto single = Mix(diagram, {a->GetId(), b->GetId()}, {0, 3});
    EXPECT_EQ(Particles(*single), kCurveB);

    // "max_size" below the largest particle lowers that row's bound.
    auto lowered = std::make_shared<TCompositeCurveData>();
    // The row c reaches 26.5 mm but is limited to 4 mm by its own setting, and d ends at 3 mm. The
    // mixture ends at the larger of the two bounds, 4 mm, and not at 26.5.
    auto* c = AddCurveRow(nullptr, {{0.005, 5}, {0.075, 40}, {26.5, 100}});
    c->SetNumber(organize::TParticleSizeTest::kMaxSize, 4.0);
    auto* d = AddCurveRow(nullptr, {{0.075, 30}, {2, 80}, {3, 100}});
    lowered->SetSources({c->GetId(), d->GetId()}, {1, 1});
    EXPECT_EQ(Particles(*lowered).back().first, 4.0);
    EXPECT_EQ(lowered->GetMaxParticleSize(), 4.0);

    // A 1 : 1 mixture whose second row is gone equals the first row
    // resampled, not halved.
    const int32_t goneId = b->GetId();
    Test()->DeleteData(1);
    half->Calculate();
    const Curve resampled = Particles(*half);
    ASSERT_FALSE(resampled.empty());
    // 10 percent is the value of the remaining row. Keeping the lost row's share in the divisor
    // would give 5, and a result left from before the deletion would still show 15.
    EXPECT_EQ(resampled.front(), std::make_pair(0.005, 10.0));
    EXPECT_EQ(resampled.back(), std::make_pair(19.0, 100.0));
    // Calculate also drops the source whose row no longer exists, so the id and its ratio do not
    // linger in the curve.
    EXPECT_EQ(half->GetSourceCount(), 1) << goneId;
}

// A sample only sieved (its curve ends at the 75 µm sieve) says nothing
// below it: a mixture with it starts there and gives no silt or clay, where
// the line through the origin would make up its share of them. Mixtures of
// curves with sedimentation points reach below as before.
TEST_F(GrainSizeTest, AMixtureWithASampleOnlySievedInventsNoSiltOrClay)
{
    site = AddSite(QStringLiteral("No.1"));
    auto* settled =
        AddCurveRow(AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.30")), kCurveA);
    auto* other =
        AddCurveRow(AddSample(site, QStringLiteral("T-2"), QStringLiteral("2.00"), QStringLiteral("2.30")), kCurveB);
    auto* sieved = AddCurveRow(AddSample(site, QStringLiteral("T-3"), QStringLiteral("3.00"), QStringLiteral("3.30")),
                               {{0.075, 20}, {2, 60}, {19, 100}});
    auto* coarse = AddCurveRow(AddSample(site, QStringLiteral("T-4"), QStringLiteral("4.00"), QStringLiteral("4.30")),
                               {{0.25, 40}, {2, 80}, {19, 100}});
    TGrainSizeAdditionCurve* diagram = Diagram();
    ASSERT_NE(diagram, nullptr);

    auto withSieved = Mix(diagram, {settled->GetId(), sieved->GetId()}, {1, 1});
    const Curve mixed = Particles(*withSieved);
    ASSERT_FALSE(mixed.empty());
    // The mixture begins at the coarser of the two lower ends, where both rows have a measured
    // value: (30 + 20) / 2 = 25 percent at 0.075 mm.
    EXPECT_EQ(mixed.front(), std::make_pair(0.075, 25.0));
    EXPECT_EQ(mixed.back(), std::make_pair(19.0, 100.0));
    // Neither part of the range below 0.075 mm can be told, yet their sum can: 25 percent. A line
    // through the origin would have given the sieved sample 20 * 0.005 / 0.075 = 1.3 percent at
    // 0.005 mm.
    EXPECT_TRUE(quarn::IsNoValueDouble(withSieved->GetFractionPercent(0, 0.005)));
    EXPECT_TRUE(quarn::IsNoValueDouble(withSieved->GetFractionPercent(0.005, 0.075)));
    EXPECT_DOUBLE_EQ(withSieved->GetFractionPercent(0, 0.075), 25.0);

    auto withCoarse = Mix(diagram, {settled->GetId(), coarse->GetId()}, {1, 1});
    ASSERT_FALSE(Particles(*withCoarse).empty());
    // The coarse sample has nothing below 0.25 mm, so the mixture starts there, and even the sum
    // of the fines up to 0.075 mm has no value.
    EXPECT_EQ(Particles(*withCoarse).front().first, 0.25);
    EXPECT_TRUE(quarn::IsNoValueDouble(withCoarse->GetFractionPercent(0, 0.075)));

    auto settledOnly = Mix(diagram, {settled->GetId(), other->GetId()}, {1, 1});
    EXPECT_EQ(Particles(*settledOnly).front(), std::make_pair(0.005, 15.0));
    EXPECT_DOUBLE_EQ(settledOnly->GetFractionPercent(0, 0.005), 15.0);
}

TEST_F(GrainSizeTest, QueriesOfACompositeCurve)
{
    TCompositeCurveData curve;
    curve.AddParticle(organize::TParticle(0.075, 20));
    curve.AddParticle(organize::TParticle(2, 60));
    // Below 0.075 mm with no particle there: no value.
    EXPECT_TRUE(quarn::IsNoValueDouble(curve.GetPassingPercent(0.05)));
    // Size 0 is answered with 0 percent, although sizes between it and the first particle have no
    // value.
    EXPECT_EQ(curve.GetPassingPercent(0.0), 0.0);
    EXPECT_EQ(curve.GetPassingPercent(0.075), 20.0);
    // Interpolation is linear in the size itself, not in its logarithm: 1.0375 mm is halfway
    // between 0.075 and 2, so the result is halfway between 20 and 60 percent. GetParticleSizeAt
    // below is the inverse of this.
    EXPECT_DOUBLE_EQ(curve.GetPassingPercent(1.0375), 40.0);
    // Above the largest particle there is no value either; the curve is not taken to be at 100
    // percent there.
    EXPECT_TRUE(quarn::IsNoValueDouble(curve.GetPassingPercent(5)));
    EXPECT_TRUE(quarn::IsNoValueDouble(curve.GetFractionPercent(0, 0.005)));
    EXPECT_DOUBLE_EQ(curve.GetParticleSizeAt(40), 1.0375);
    // Below the finest sieve no size was measured; at it, the sieve itself.
    EXPECT_TRUE(quarn::IsNoValueDouble(curve.GetParticleSizeAt(10)));
    EXPECT_DOUBLE_EQ(curve.GetParticleSizeAt(20), 0.075);
    TCompositeCurveData settled;
    settled.AddParticle(organize::TParticle(0.005, 5));
    settled.AddParticle(organize::TParticle(0.075, 20));
    settled.AddParticle(organize::TParticle(2, 60));
    // The first particle is 0.005 mm at 5 percent, so 2 percent lies at 0.005 * 2 / 5 = 0.002 mm.
    // This is allowed here because the finest point lies below the 0.075 mm sieve.
    EXPECT_DOUBLE_EQ(settled.GetParticleSizeAt(2), 0.002) << "through the origin below a sedimentation point";

    TCompositeCurveData later;
    later.AddParticle(organize::TParticle(0.106, 30));
    later.AddParticle(organize::TParticle(2, 80));
    // From 0.075 mm upwards a size finer than the first particle does get a value, on the line
    // through the origin: 30 * 0.08 / 0.106 = 22.6 percent. The reverse question, the size at 10
    // percent, stays without a value.
    EXPECT_DOUBLE_EQ(later.GetPassingPercent(0.08), 30 * 0.08 / 0.106);
    EXPECT_EQ(later.GetFractionPercent(0, 0.08), later.GetPassingPercent(0.08));
    EXPECT_TRUE(quarn::IsNoValueDouble(later.GetParticleSizeAt(10)));
}

TEST_F(GrainSizeTest, CompositeElementsReadTheirRatiosStrictly)
{
    site = AddSite(QStringLiteral("No.1"));
    auto* a = AddCurveRow(nullptr, kCurveA);
    auto* b = AddCurveRow(nullptr, kCurveB);
    TCompositeCurveData curve;
    curve.SetSources({a->GetId(), b->GetId()}, {2, 1});
    quarn::TXmlNode root;
    ASSERT_TRUE(curve.Save(&root));
    quarn::TXmlNode* element = root.FindChild(QStringLiteral("composite_curve_data"));
    ASSERT_NE(element, nullptr);
    quarn::TXmlNode* ratios = element->FindChild(QStringLiteral("src_ratios"));
    ASSERT_EQ(ratios->GetCount(), 2);
    // An empty ratio reads as 1, not as 0 and not as the stored 2. The first source was saved with
    // ratio 2, so the test can tell a default from a value that was kept.
    ratios->GetChild(0)->text = QString();

    TCompositeCurveData read;
    ASSERT_TRUE(read.ReadXml(element));
    ASSERT_EQ(read.GetRatioCount(), 2);
    EXPECT_EQ(read.GetRatio(0), 1);
    EXPECT_EQ(read.GetRatio(1), 1);
    EXPECT_EQ(read.GetParticleCount(), curve.GetParticleCount());

    // Three sources, two ratios.
    element->FindChild(QStringLiteral("src_data_id"))->AddTextChild(QStringLiteral("ref_id"), QString::number(a->GetId()));
    TCompositeCurveData mismatched;
    EXPECT_FALSE(mismatched.ReadXml(element));
}

TEST_F(GrainSizeTest, RefreshFollowsRowsFilterAndStyle)
{
    site = AddSite(QStringLiteral("No.1"));
    TSampleId* s1 = AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.30"));
    TSampleId* s2 = AddSample(site, QStringLiteral("T-2"), QStringLiteral("2.00"), QStringLiteral("2.30"));
    TSampleId* s3 = AddSample(site, QStringLiteral("T-3"), QStringLiteral("3.00"), QStringLiteral("3.30"));
    auto* r1 = AddCurveRow(s1, kCurveA);
    auto* r2 = AddCurveRow(s2, kCurveB);
    // With this row there are five in the table: two plain ones, a rejected one, one without
    // particles and one without a sample. Three of them become series.
    Reject(AddCurveRow(s3, kCurveA));
    AddCurveRow(s3, {});
    AddCurveRow(nullptr, kCurveB);

    TGrainSizeAdditionCurve* diagram = Diagram();
    TGrainSizeAdditionCurveObject* figure = diagram->AddFigure();
    figure->Refresh();
    // The rejected row and the row without particles give none; the row
    // without a sample is shown while the filter is off.
    ASSERT_EQ(figure->GetDataCount(), 3);
    EXPECT_EQ(figure->GetData(0)->name.GetValue(), QStringLiteral("T-1"));
    EXPECT_EQ(figure->GetData(1)->name.GetValue(), QStringLiteral("T-2"));
    EXPECT_EQ(figure->GetData(0)->points.size(), kCurveA.size());
    // The reference points into the series and is read before the next Refresh, which may replace
    // the series.
    const quarn::TPenSet& pen = figure->GetData(0)->pen;
    EXPECT_EQ(pen, quarn::TPenSet(3, 0xD7B395, quarn::TPenSet::StyleSolid));
    EXPECT_EQ(figure->GetData(0)->symbol.GetValue(), quarn::graph::TSymbolParam::Circle);

    // A hand-set look survives, another is set back.
    figure->GetData(0)->SetPenSet(quarn::TPenSet(5, 0xFF, 2));
    // The user flag is what protects the pen from the next Refresh; setting a pen alone does not
    // mark the look as set by hand.
    figure->GetData(0)->user = true;
    figure->GetData(1)->SetPenSet(quarn::TPenSet(5, 0xFF, 2));
    Reject(r2);
    figure->Refresh();
    // r2 is now rejected, which leaves r1 and the row without a sample. The first series still
    // belongs to r1, as its source id shows, and keeps its hand-set pen.
    ASSERT_EQ(figure->GetDataCount(), 2);
    EXPECT_EQ(figure->GetData(0)->pen.Color, 0xFF);
    EXPECT_EQ(figure->GetData(0)->GetSrcId(), r1->GetId());

    // With the filter on, rows without a sample never appear.
    figure->choose = true;
    figure->Refresh();
    ASSERT_EQ(figure->GetDataCount(), 1);
    EXPECT_EQ(figure->GetData(0)->GetSrcId(), r1->GetId());

    // One series is left, so 1 and -1 are both outside the list. They are ignored, and series 0
    // stays enabled.
    figure->SetDataEnabled(1, false);
    figure->SetDataEnabled(-1, false);
    EXPECT_TRUE(figure->GetData(0)->enable.GetValue());
}

TEST_F(GrainSizeTest, ATakeInAddsSeriesEverywhereAndRecomputesCurves)
{
    site = AddSite(QStringLiteral("No.1"));
    auto* r1 = AddCurveRow(AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.30")),
                           kCurveA);
    TGrainSizeAdditionCurve* diagram = Diagram();
    TGrainSizeAdditionCurveObject* first = diagram->AddFigure();
    TGrainSizeAdditionCurveObject* second = diagram->AddFigure();
    first->Refresh();
    second->Refresh();
    auto curve = Mix(diagram, {r1->GetId()}, {1});
    EXPECT_EQ(curve->GetParticleCount(), 4);
    // Added after both figures were refreshed, so neither figure knows these rows yet.
    auto* r2 = AddCurveRow(AddSample(site, QStringLiteral("T-2"), QStringLiteral("2.00"), QStringLiteral("2.30")),
                           kCurveB);
    auto* r3 = AddCurveRow(AddSample(site, QStringLiteral("T-3"), QStringLiteral("3.00"), QStringLiteral("3.30")),
                           kCurveB);
    // The curve's row changes; only the take-in recomputes it.
    auto* mutableRow = r1;
    // Four particles become one in the row itself. The curve holds its own copy and still counts
    // four until it is recalculated.
    mutableRow->ClearParticles();
    mutableRow->AddParticle(organize::TParticle(2, 100));
    EXPECT_EQ(curve->GetParticleCount(), 4);
    // Each figure goes from one series to three without a Refresh of its own, and the composite
    // curve is recalculated in the same call, from four particles to one.
    diagram->ApplyIdChanges({r2->GetId(), r3->GetId()});
    EXPECT_EQ(first->GetDataCount(), 3);
    EXPECT_EQ(second->GetDataCount(), 3);
    EXPECT_EQ(curve->GetParticleCount(), 1);
}

TEST_F(GrainSizeTest, RemovedCompositeCurveLeavesAReferenceWithoutPoints)
{
    site = AddSite(QStringLiteral("No.1"));
    auto* a = AddCurveRow(nullptr, kCurveA);
    auto* b = AddCurveRow(nullptr, kCurveB);
    TGrainSizeAdditionCurve* diagram = Diagram();
    TGrainSizeAdditionCurveObject* figure = diagram->AddFigure();
    auto curve = Mix(diagram, {a->GetId(), b->GetId()}, {1, 1});
    auto ref = std::make_shared<TCompositeCurveRefData>();
    // The reference is given a plain pointer, not a share in the curve, so it must cope with the
    // curve going away. Its points and name are copied at this stage.
    ref->SetCompositeCurve(curve.get());
    ref->SetShown(true);
    figure->AddCompositeRef(ref);
    EXPECT_EQ(ref->points.size(), static_cast<size_t>(curve->GetParticleCount()));
    EXPECT_EQ(ref->name.GetValue(), QStringLiteral("合成粒径加積曲線"));

    // An id that no curve has leaves the list as it was.
    diagram->RemoveCompositeCurve(-12345);
    EXPECT_EQ(diagram->GetCompositeCurveCount(), 1);
    const int32_t id = curve->GetId();
    // The test gives up its own share first, so that it does not keep the curve alive through the
    // removal. The id had to be read before this.
    curve.reset();
    diagram->RemoveCompositeCurve(id);
    EXPECT_EQ(diagram->GetCompositeCurveCount(), 0);

    // Drawn after the removal (under the sanitizers): no freed memory is
    // read and the reference draws nothing.
    QStringList log;
    pelorum::test::TRecordingDevice device(2, &log);
    quarn::TDrawIF draw(2, false);
    ASSERT_TRUE(figure->Draw(&draw));
    EXPECT_TRUE(ref->points.empty());
    // Drawing empties the points but keeps the reference in the list; Reload is the step that
    // takes out references whose curve is gone.
    EXPECT_EQ(figure->GetCompositeRefCount(), 1);
    figure->Reload();
    EXPECT_EQ(figure->GetCompositeRefCount(), 0);
}

TEST_F(GrainSizeTest, StoredDiagramComesBackWholeAndByteIdentical)
{
    site = AddSite(QStringLiteral("No.1"));
    auto* a = AddCurveRow(AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.30")),
                          kCurveA);
    auto* b = AddCurveRow(AddSample(site, QStringLiteral("T-2"), QStringLiteral("2.00"), QStringLiteral("2.30")),
                          kCurveB);
    TGrainSizeAdditionCurve* diagram = Diagram();
    TGrainSizeAdditionCurveObject* figure = diagram->AddFigure();
    figure->Refresh();
    ASSERT_EQ(figure->GetDataCount(), 2);
    // Pen, symbol and flags all differ from the values Refresh gives, so a setting that was not
    // stored would show after reopening.
    figure->GetData(0)->SetPenSet(quarn::TPenSet(6, 0x123456, 3));
    figure->GetData(0)->symbol = 4;
    figure->GetData(0)->user = true;
    figure->SetDataEnabled(1, false);
    auto first = Mix(diagram, {a->GetId(), b->GetId()}, {1, 1});
    auto second = Mix(diagram, {a->GetId(), b->GetId()}, {1, 3});
    auto shown = std::make_shared<TCompositeCurveRefData>();
    shown->SetCompositeCurve(first.get());
    shown->SetShown(true);
    auto hidden = std::make_shared<TCompositeCurveRefData>();
    hidden->SetCompositeCurve(second.get());
    // Shown and enabled are separate flags: this reference is hidden but still enabled, and both
    // states must come back.
    hidden->SetShown(false);
    figure->AddCompositeRef(shown);
    figure->AddCompositeRef(hidden);
    figure->GetGraph()->show_stone_range = true;
    figure->GetGraph()->ApplyStoneRange();

    ASSERT_TRUE(SaveAndReopen());
    const QByteArray entry = SavedEntry(QStringLiteral("graph/grain_size_addition_curve.xml"));
    ASSERT_FALSE(entry.isEmpty());
    // A figure is stored under this spelling, one letter short of the diagram's own element name.
    // The two names tell figure and diagram apart, so the spelling is part of the stored form and
    // must stay.
    EXPECT_TRUE(entry.contains("<grain_size_addtion_curve>"));
    auto* read = dynamic_cast<TGrainSizeAdditionCurve*>(graphs()->FindByKind(3).get());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetObjectCount(), 1);
    ASSERT_EQ(read->GetCompositeCurveCount(), 2);
    auto* back = dynamic_cast<TGrainSizeAdditionCurveObject*>(read->GetObject(0));
    ASSERT_EQ(back->GetDataCount(), 2);
    EXPECT_EQ(back->GetData(0)->name.GetValue(), QStringLiteral("T-1"));
    EXPECT_EQ(back->GetData(0)->pen, quarn::TPenSet(6, 0x123456, 3));
    EXPECT_EQ(back->GetData(0)->symbol.GetValue(), 4);
    EXPECT_TRUE(back->GetData(0)->user.GetValue());
    EXPECT_FALSE(back->GetData(1)->enable.GetValue());
    ASSERT_EQ(back->GetCompositeRefCount(), 2);
    EXPECT_TRUE(back->GetCompositeRef(0)->IsShown());
    EXPECT_FALSE(back->GetCompositeRef(1)->IsShown());
    EXPECT_TRUE(back->GetCompositeRef(1)->enable.GetValue());
    // The curve made before the reopening is still usable here, because the test holds a share in
    // it. Its particle count is what the reference read back must match.
    EXPECT_EQ(back->GetCompositeRef(1)->points.size(), static_cast<size_t>(second->GetParticleCount()));
    EXPECT_EQ(read->GetCompositeCurve(1)->GetRatio(1), 3);
    EXPECT_TRUE(back->GetGraph()->show_stone_range.GetValue());

    // The parser reduces runs of blanks, so the axis heading "粒  径"
    // comes back with one blank: from the first reopening on, every save
    // is the same.
    ASSERT_TRUE(SaveAndReopen());
    const QByteArray secondSave = SavedEntry(QStringLiteral("graph/grain_size_addition_curve.xml"));
    ASSERT_TRUE(SaveAndReopen());
    EXPECT_EQ(SavedEntry(QStringLiteral("graph/grain_size_addition_curve.xml")), secondSave);
}

TEST_F(GrainSizeTest, AFigureElementOfTheDiagramsNameIsNoFigure)
{
    Diagram()->AddFigure();
    Diagram()->AddFigure();
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    const QString entry = QStringLiteral("graph/grain_size_addition_curve.xml");
    QByteArray text = SavedEntry(entry);
    ASSERT_EQ(text.count("<grain_size_addtion_curve>"), 2);
    // The first figure renamed to the diagram's own element name.
    const qsizetype open = text.indexOf("<grain_size_addtion_curve>");
    // Both positions are found before anything is replaced, and the closing tag is replaced first.
    // The new names are one character longer, so replacing the opening tag first would shift the
    // closing one.
    const qsizetype close = text.indexOf("</grain_size_addtion_curve>");
    text.replace(close, 27, "</grain_size_addition_curve>");
    text.replace(open, 26, "<grain_size_addition_curve>");
    ReplaceSavedEntry(entry, text);
    ASSERT_TRUE(document()->Open(ProjectPath()));
    auto* read = dynamic_cast<TGrainSizeAdditionCurve*>(graphs()->FindByKind(3).get());
    ASSERT_NE(read, nullptr);
    // The renamed element is passed over without failing the diagram, and the second figure is
    // still read.
    EXPECT_EQ(read->GetObjectCount(), 1);

    // A series point without "y" fails the figure.
    text = SavedEntry(entry);
    QString xml = QString::fromUtf8(text);
    // Both figures were saved without series, and an empty list may be written in two ways, so the
    // pattern accepts either. Each empty list gets a point with x but no y.
    xml.replace(QRegularExpression(QStringLiteral("<datas\\s*/>|<datas>\\s*</datas>")),
                QStringLiteral("<datas><l_data><src_id>1</src_id><points><point><x>1</x></point></points>"
                               "</l_data></datas>"));
    // Makes sure the replacement took place; otherwise the count below would be judged on an
    // unchanged file.
    ASSERT_TRUE(xml.contains(QStringLiteral("<x>1</x>")));
    ReplaceSavedEntry(entry, xml.toUtf8());
    ASSERT_TRUE(document()->Open(ProjectPath()));
    read = dynamic_cast<TGrainSizeAdditionCurve*>(graphs()->FindByKind(3).get());
    ASSERT_NE(read, nullptr);
    // The failure stays with the figure: the diagram itself is read and is merely left without
    // figures.
    EXPECT_EQ(read->GetObjectCount(), 0);
}

// ---------------------------------------------------------------------------

// Logs what the renderer hands the interface, in drawing units relative to
// the origin: "M", "L", "T", "V", "H", "C" before the back-end's own lines.
class TLogDrawIF : public quarn::TDrawIF {
public:
    // The log is not owned and must outlive this object. Each override writes its line first and
    // then calls the base, so an interface line stands before the back-end lines it causes.
    explicit TLogDrawIF(QStringList* log) : TDrawIF(2, false), log_(log) {}
    void MoveTo(int32_t x, int32_t y) override
    {
        *log_ << QStringLiteral("M(%1,%2)").arg(x).arg(y);
        TDrawIF::MoveTo(x, y);
    }
    void LineTo(int32_t x, int32_t y) override
    {
        *log_ << QStringLiteral("L(%1,%2)").arg(x).arg(y);
        TDrawIF::LineTo(x, y);
    }
    void TextOut(int32_t x, int32_t y, int32_t code, const QString& text) override
    {
        *log_ << QStringLiteral("T(%1,%2,%3,%4)").arg(x).arg(y).arg(code).arg(text);
        TDrawIF::TextOut(x, y, code, text);
    }
    void VertLine(int32_t x, int32_t y, int32_t length) override
    {
        *log_ << QStringLiteral("V(%1,%2,%3)").arg(x).arg(y).arg(length);
        TDrawIF::VertLine(x, y, length);
    }
    void HorzLine(int32_t x, int32_t y, int32_t length) override
    {
        *log_ << QStringLiteral("H(%1,%2,%3)").arg(x).arg(y).arg(length);
        TDrawIF::HorzLine(x, y, length);
    }

private:
    QStringList* log_;
};

class GrainSizeDrawing : public ::testing::Test {
protected:
    // Runs the layout steps in the order placing, preparing, updating, and must be repeated after
    // a setting that changes the plot area or the axis. Clearing the log last keeps lines of the
    // preparation out of later matches.
    void Prepare()
    {
        graph.AutoPlaceLegend();
        graph.AutoPlacePlotArea();
        graph.PrepareDraw(&draw);
        graph.UpdatePlotArea();
        log.clear();
    }
    // Gives the whole drawing unit the renderer uses, cut towards zero and not rounded. The result
    // of ValueToX is not looked at, so v must have a place on the axis.
    int32_t X(double v)
    {
        double x = 0;
        graph.ValueToX(v, x);
        return static_cast<int32_t>(std::trunc(x));
    }
    int32_t Y(double v)
    {
        double y = 0;
        graph.ValueToY(v, y);
        return static_cast<int32_t>(std::trunc(y));
    }
    // Keeps the logged order. Prefixes with the bracket, such as "L(", match the interface's own
    // lines and not longer back-end names that begin with the same letter.
    QStringList Matching(const QString& prefix) const
    {
        QStringList out;
        for (const QString& line : log)
            if (line.startsWith(prefix))
                out << line;
        return out;
    }
    // Declared before the device and the drawing interface, which both hold its address: members
    // are built in this order and destroyed in reverse, so the log outlives its users.
    QStringList log;
    pelorum::test::TRecordingDevice device{2, &log};
    TLogDrawIF draw{&log};
    TGrainSizeAdditionCurveGraph graph;
};

TEST_F(GrainSizeDrawing, StoredSettingsAndTheAxisEnd)
{
    quarn::TXmlNode root;
    graph.horz_axis_scale.right_bottom_axis.SetMaxValue(50);
    ASSERT_TRUE(graph.Save(&root));
    quarn::TXmlNode* element = root.FindChild(QStringLiteral("grain_size_addition_curve_graph"));
    ASSERT_NE(element, nullptr);
    TGrainSizeAdditionCurveGraph read;
    ASSERT_TRUE(read.LoadNode(element));
    // The stored maximum of 50 does not decide where the axis ends: it is 100 mm without the stone
    // range and 1000 mm with it.
    EXPECT_EQ(read.horz_axis_scale.right_bottom_axis.effective_max, 100);
    element->FindChild(QStringLiteral("show_stone_range"))->text = QStringLiteral("true");
    ASSERT_TRUE(read.LoadNode(element));
    EXPECT_EQ(read.horz_axis_scale.right_bottom_axis.effective_max, 1000);
    element->FindChild(QStringLiteral("show_stone_range"))->text = QStringLiteral("xyz");
    ASSERT_TRUE(read.LoadNode(element));
    EXPECT_FALSE(read.show_stone_range.GetValue());
    // Takes off the last element, which holds the stone setting. The flag is set to true
    // beforehand, so a false result shows that a missing element resets it and does not leave the
    // old value.
    element->DeleteChild(element->GetCount() - 1);
    read.show_stone_range = true;
    ASSERT_TRUE(read.LoadNode(element));
    EXPECT_FALSE(read.show_stone_range.GetValue());
    // Unlike the stone setting, an unreadable value here makes the whole load fail.
    element->FindChild(QStringLiteral("show_reference"))->text = QStringLiteral("abc");
    EXPECT_FALSE(read.LoadNode(element));
}

TEST_F(GrainSizeDrawing, TheBandBelowThePlot)
{
    graph.show_reference = false;
    Prepare();
    const int32_t fullHeight = graph.graph_size.y;
    graph.show_reference = true;
    Prepare();
    // The band takes 500 units from the plot height. The first Prepare without it supplies the
    // full height for comparison.
    EXPECT_EQ(fullHeight - graph.graph_size.y, 500);
    ASSERT_TRUE(graph.DrawBackground());
    const int32_t y0 = static_cast<int32_t>(std::trunc(graph.Y0())) + 900;
    QStringList numbers, classes;
    for (const QString& line : Matching(QStringLiteral("T("))) {
        // Strips "T(" and the closing bracket, then splits into x, y, code and text. The labels
        // hold no comma, so part 3 is the whole text.
        const QStringList parts = line.mid(2, line.size() - 3).split(QLatin1Char(','));
        // Boundary sizes and class names are told apart by their text code, and the height leaves
        // out other texts with the same code. The names stand 175 units lower, halfway down the
        // 350 units of the band.
        if (parts.value(2) == QStringLiteral("34") && parts.value(1).toInt() == y0)
            numbers << parts.value(3);
        if (parts.value(2) == QStringLiteral("18") && parts.value(1).toInt() == y0 + 175)
            classes << parts.value(3);
    }
    EXPECT_EQ(numbers, (QStringList{"0.005", "0.075", "0.25", "0.85", "2", "4.75", "19", "75"}));
    // Each name belongs to the range that ends at the number in the same place of the list above:
    // 粘土 up to 0.005 mm, シルト up to 0.075 mm, and so on to 粗礫 up to 75 mm.
    EXPECT_EQ(classes, (QStringList{"粘土", "シルト", "細砂", "中砂", "粗砂", "細礫", "中礫", "粗礫"}));
    EXPECT_TRUE(log.contains(QStringLiteral("V(%1,%2,350)").arg(X(0.075)).arg(y0)));
    EXPECT_TRUE(log.contains(QStringLiteral("H(%1,%2,%3)").arg(X(0.001)).arg(y0 + 350).arg(X(100) - X(0.001))));

    graph.show_stone_range = true;
    // Prepared again because the stone range moves the axis end from 100 to 1000 mm, which shifts
    // every position; X(300) below relies on the new layout.
    Prepare();
    ASSERT_TRUE(graph.DrawBackground());
    EXPECT_EQ(graph.horz_axis_scale.right_bottom_axis.effective_max, 1000);
    const QString all = log.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral(",34,300)")));
    EXPECT_TRUE(all.contains(QStringLiteral("V(%1,").arg(X(300))));
    EXPECT_TRUE(all.contains(QStringLiteral(",18,粗石)")));
    EXPECT_TRUE(all.contains(QStringLiteral(",18,巨石)")));
}

TEST_F(GrainSizeDrawing, CurvesStopAtTheAxisEndAndSymbolsFollowTheWidth)
{
    Prepare();
    graph_::TLineData series(nullptr);
    series.SetPenSet(quarn::TPenSet(3, 0x0000FF, 1));
    series.symbol = 1;
    // One size without a place, two ordinary points and one beyond the axis end, so that a single
    // series covers the start, the middle and the cut.
    series.points = {{0.0f, 5.0f}, {10.0f, 40.0f}, {50.0f, 80.0f}, {1000.0f, 100.0f}};
    graph.DrawSeries(series);
    // The size 0 has no place; the curve runs from 10 to 50 and is cut at
    // 100 mm on the way to 1000 mm, at the interpolated percentage.
    const int32_t xr = X(100);
    double xrD = 0, x50 = 0, x1000 = 0, y80 = 0, y100 = 0;
    graph.ValueToX(100, xrD);
    graph.ValueToX(50, x50);
    graph.ValueToX(1000, x1000);
    graph.ValueToY(80, y80);
    graph.ValueToY(100, y100);
    // The positions go through float first so that the interpolation has the same precision as the
    // expected drawing. In double throughout, the truncated result could differ by one unit.
    const float fx50 = float(x50), fx1000 = float(x1000), fy80 = float(y80), fy100 = float(y100);
    // The cut is interpolated between drawing positions, not between sizes in mm, so it lies on
    // the straight line seen on the page.
    const double yi = fy80 + (fy100 - fy80) * (xrD - fx50) / (fx1000 - fx50);
    QStringList path = Matching(QStringLiteral("M("));
    path += Matching(QStringLiteral("L("));
    // One move to the point at 10 mm, one line to 50 mm and one to the cut. Matching the moves
    // before the lines keeps this order in the joined list.
    ASSERT_EQ(path.size(), 3);
    EXPECT_EQ(path[0], QStringLiteral("M(%1,%2)").arg(X(10)).arg(Y(40)));
    EXPECT_EQ(path[2], QStringLiteral("L(%1,%2)").arg(xr).arg(int32_t(std::trunc(yi))));
    EXPECT_EQ(Matching(QStringLiteral("EndPath")), QStringList{"EndPath(0,0,1)"});
    // Symbols at 10 and 50 only, of the width's size.
    EXPECT_EQ(Matching(QStringLiteral("Circle")).size(), 2);

    log.clear();
    series.points = {{2.0f, 50.0f}};
    graph.DrawSeries(series);
    EXPECT_TRUE(Matching(QStringLiteral("L(")).isEmpty());
    EXPECT_EQ(Matching(QStringLiteral("Circle")).size(), 1);

    // Width 9 gives no symbol at all, 12 the same size as 3, and 0 the smaller size of 54.
    EXPECT_EQ(TGrainSizeAdditionCurveGraph::SymbolSizeOfWidth(9), 0);
    EXPECT_EQ(TGrainSizeAdditionCurveGraph::SymbolSizeOfWidth(12), 75);
    EXPECT_EQ(TGrainSizeAdditionCurveGraph::SymbolSizeOfWidth(3), 75);
    EXPECT_EQ(TGrainSizeAdditionCurveGraph::SymbolSizeOfWidth(0), 54);

    series.SetPenSet(quarn::TPenSet(9, 0x00FF00, 0));
    graph.AddLegendItem(series);
    ASSERT_EQ(graph.legend.items.size(), 1u);
    // The last pen argument is 0 here, so the legend entry has no line, and width 9 leaves its
    // symbol without size. The entry is added all the same.
    EXPECT_FALSE(graph.legend.items[0].line);
    EXPECT_EQ(graph.legend.items[0].symbol_size, 0);
    EXPECT_TRUE(graph.legend.items[0].fill);
}

TEST_F(GrainSizeTest, DisabledSeriesAreDrawnGrey)
{
    site = AddSite(QStringLiteral("No.1"));
    AddCurveRow(AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.30")), kCurveA);
    TGrainSizeAdditionCurveObject* figure = Diagram()->AddFigure();
    figure->Refresh();
    // Without this flag the disabled series would not be expected in the picture; with it the
    // series is drawn in grey.
    figure->draw_disable = true;
    figure->SetDataEnabled(0, false);
    QStringList log;
    pelorum::test::TRecordingDevice device(2, &log);
    quarn::TDrawIF draw(2, false);
    ASSERT_TRUE(figure->Draw(&draw));
    // The position of the grey pen in the log, or -1 if it was never set. The path is looked for
    // from there on, so a path drawn earlier with another pen does not count.
    const int grey = static_cast<int>(log.indexOf(QStringLiteral("SetPen(1,808080,1,100)")));
    ASSERT_GE(grey, 0);
    EXPECT_TRUE(log.mid(grey).join(' ').contains(QStringLiteral("EndPath(0,0,1)")));
    // The disabled series is drawn but gets no entry in the legend.
    EXPECT_TRUE(figure->GetGraph()->legend.items.empty());
}

} // namespace
} // namespace diagramtest

namespace diagramtest {
namespace {

TEST_F(GrainSizeDrawing, HostilePointsAndRatiosStayInRange)
{
    Prepare();
    graph_::TLineData series(nullptr);
    // A size far beyond the axis with a huge percentage, a negative size, a percentage that is not
    // a number and an infinite size, then one ordinary point that must still be drawn.
    series.points = {{3e38f, 1e30f}, {-5.0f, 50.0f}, {1.0f, std::numeric_limits<float>::quiet_NaN()},
                     {std::numeric_limits<float>::infinity(), 10.0f}, {2.0f, 60.0f}};
    graph.DrawSeries(series);
    graph.DrawSeriesGrey(series);
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << line.toStdString();
    // Only the point at 2 mm has a place: a symbol, no line.
    EXPECT_TRUE(Matching(QStringLiteral("L(")).isEmpty());

    // A figure without extent, where dividing by the size would go wrong. Nothing is compared
    // afterwards: the drawing has to come to an end without a crash.
    graph.size = quarn::graph::TPoint{0, 0};
    Prepare();
    graph.DrawBackground();
    graph.DrawSeries(series);

    TCompositeCurveData curve;
    // The ratios are the largest 32-bit value and its negative, and no rows stand behind the ids.
    // The curve must come out empty instead of failing on the arithmetic.
    curve.SetSources({1, 2}, {2147483647, -2147483647});
    EXPECT_EQ(curve.GetParticleCount(), 0);
}

} // namespace
} // namespace diagramtest
