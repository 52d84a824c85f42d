// The grain-size and soil-state chart figures: each refreshed on a
// 1,000-site document against a 100-site one (target: near 10; the first
// consistency and water rows of a sample come from an index built once per
// refresh, not a walk per unconfined row), and a grain-size figure of
// 10,000 points (1,000 curves of 10) drawn through the metafile back-end
// against the same polylines and symbols drawn straight on a QImage with
// QPainter (target: at most 3x). The refresh growth is held on
// instructions, counted under callgrind by scripts/bench; the wall clock is
// printed beside it.
// Counted under callgrind: BM_Refresh

#include "Instructioncount.h"
#include "diagram/Diagraminstall.h"
#include "diagram/Grainsizeadditioncurvedata.h"
#include "diagram/Grainsizeadditioncurvegraph.h"
#include "diagram/Graphmanager.h"
#include "diagram/Sensitivityratiodata.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Particlesizetest.h"
#include "organize/Simpletest.h"
#include "organize/Uniaxialcompressiondata.h"
#include "strata/Stratainstall.h"
#include "values/Numeric.h"
#include "values/Valiant.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Each refresh benchmark calls RefreshSeconds for 1,000 and for 100 sites, and that call refills
// the default document through BuildDocument, so nothing rests on what an earlier benchmark left
// there. countLabel links the instruction counts taken in RefreshSeconds to the target evaluated
// in refreshTargets, so both must ask for the same text. The drawing benchmark fills no document:
// PointOf supplies the same points to plainCurves and drawSeconds, whose times are divided. main
// installs the frameworks before any benchmark runs.
quarn::TValiant Fix(double value)
{
    quarn::TFixFloat number(1);
    number.SetValue(value);
    return quarn::TValiant(number);
}

// Sets the sample id first, because RefreshFromSample gets no argument and has to find the sample
// through the row. Some callers cast the result statically, so the code they pass must name a test
// whose rows have that type.
organize::TBasicData* NewRow(const QString& code, TSampleId* sample)
{
    organize::TBasicData* row = GetCurrentOrganizeManager()->GetOrCreateTest(code)->NewData();
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    return row;
}

// A fresh default document of the sites, three samples each, each with a
// grain-size curve, an unconfined compression row of three specimens and a
// consistency and a water row.
void BuildDocument(int sites)
{
    TDataManager* target = GetDefaultDataManager();
    TDataManagerHolder holder;
    target->TakeOver(*holder.Make(false));
    holder.Release();
    target->Clear();
    TProjectSiteManager* manager = GetCurrentProjectSiteManager();
    for (int s = 0; s < sites; ++s) {
        TSite* site = manager->AddSite(manager->GetProject(0)->GetId());
        site->SetName(QStringLiteral("B-%1").arg(s + 1));
        for (int k = 0; k < 3; ++k) {
            TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T-%1").arg(k + 1));
            // The depths are set before the first NewRow, whose refresh reads the sample. The
            // three ranges are 1.0 to 1.5, 2.0 to 2.5 and 3.0 to 3.5, so they do not overlap.
            sample->SetDepthRange(quarn::TDepth(double(k + 1)), quarn::TDepth(k + 1.5), quarn::NoValueInt);
            auto* curve = static_cast<organize::TParticleSizeData*>(NewRow(QStringLiteral("A1204"), sample));
            // The percentage rises with the size: 0.005 gives 10 + 20 * log10(5), about 24, and
            // 19.0 gives about 95.6, so these sizes stay below the cap of 100.
            for (double size : {0.005, 0.075, 0.25, 2.0, 19.0})
                curve->AddParticle(organize::TParticle(size, std::min(100.0, 10.0 + 20.0 * std::log10(size * 1000))));
            auto* u = static_cast<organize::TUniaxialCompressionData*>(NewRow(QStringLiteral("A1216"), sample));
            // The first specimen is written without AddSubLine, so two added lines make three.
            // Site index 8 gets 61, 62 and 63, as 8 % 7 is 1.
            for (int line = 0; line < 3; ++line) {
                if (line > 0)
                    u->AddSubLine(true);
                u->SetNumber(5, 60.0 + line + s % 7);
            }
            u->SetSubLine(0);
            organize::TBasicData* c = NewRow(QStringLiteral("A1205"), sample);
            // Liquid limits of 40, 41 and 42 and a plastic limit of 20 enclose the water contents
            // written below, which run from 25 to 35.
            c->SetValue(c->FindValueIndex(QStringLiteral("liquid_limit")), Fix(40.0 + k));
            c->SetValue(c->FindValueIndex(QStringLiteral("plastic_limit")), Fix(20.0));
            organize::TBasicData* w = NewRow(QStringLiteral("A1203"), sample);
            w->SetValue(w->FindValueIndex(QStringLiteral("water_content")), Fix(25.0 + s % 11));
        }
    }
}

// Gives for example "grain-size 100". Callers take constData() of the returned temporary, so that
// pointer is valid only until the end of the full expression that makes the call.
QByteArray countLabel(bool grain, int sites)
{
    return QByteArray(grain ? "grain-size " : "soil-state ") + QByteArray::number(sites);
}

// The fastest of several refreshes, each of a fresh figure over the one
// document (a figure kept would carry its point sets over instead).
double RefreshSeconds(int sites, bool grain)
{
    BuildDocument(sites);
    TGraphManager* graphs = GetCurrentGraphManager();
    auto* curves = dynamic_cast<graph_::TGrainSizeAdditionCurve*>(graphs->FindOrAddGraphOfKind(3));
    auto* chart = dynamic_cast<graph_::TSensitivityRatio*>(graphs->FindOrAddGraphOfKind(6));
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        // Both figures are made before the timer starts, so their construction is not timed.
        auto curveFigure = std::make_shared<graph_::TGrainSizeAdditionCurveObject>(curves);
        auto chartFigure = std::make_shared<graph_::TSensitivityRatioObject>(chart);
        QElapsedTimer timer;
        timer.start();
        bench::Counted(countLabel(grain, sites).constData(), [&] {
            if (grain)
                curveFigure->Refresh();
            else
                chartFigure->Refresh();
        });
        // Round 0 is left out of the time as a warm-up, though it went through Counted as well;
        // the best comes from the other four.
        if (round > 0)
            best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

void printTarget(const char* label, double figure, double bound)
{
    // The comparison uses the unrounded figure: 3.004 against 3.0 prints as 3.00 but reads "over".
    std::printf("target %s: %.2f (at most %.2f) %s\n", label, figure, bound, figure <= bound ? "ok" : "over");
}

void refreshTargets(benchmark::State& state, bool grain)
{
    double ratio = 0;
    // The language leaves open which of the two calls runs first; each rebuilds the document
    // itself, so neither needs the other's data.
    for (auto _ : state)
        ratio = RefreshSeconds(1000, grain) / RefreshSeconds(100, grain);
    state.counters["vs_100_sites"] = ratio;
    const char* name = grain ? "grain-size figure refresh, 1,000 / 100 sites" : "soil-state chart refresh, 1,000 / 100 sites";
    std::printf("target %s, wall clock: %.2f (the bound holds on instructions)\n", name, ratio);
    bench::InstructionTarget(name, countLabel(grain, 100).constData(), countLabel(grain, 1000).constData(), 11.0);
}

void BM_RefreshGrainSize(benchmark::State& state)
{
    refreshTargets(state, true);
}

void BM_RefreshSensitivity(benchmark::State& state)
{
    refreshTargets(state, false);
}

constexpr int Curves = 1000;
constexpr int PointsPerCurve = 10;

std::pair<float, float> PointOf(int curve, int i)
{
    // Sizes stay above zero, as the logarithm in plainCurves requires: from 0.002 at i = 0 to
    // about 22.4 at i = 9, times at most 1.3 when curve % 7 is 6.
    const float size = 0.002f * std::pow(10.0f, i * 0.45f) * (1.0f + curve % 7 * 0.05f);
    // Curve 9 would reach 5 + 90 + 9 = 104 at its last point, so the cap holds it at 100.
    return {size, std::min(100.0f, 5.0f + i * 10.0f + curve % 10)};
}

void plainCurves()
{
    QImage image(1000, 750, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawRect(30, 30, 940, 690);
    p.setBrush(QColor(0xB8, 0xCC, 0xE4));
    for (int c = 0; c < Curves; ++c) {
        QPolygonF line;
        for (int i = 0; i < PointsPerCurve; ++i) {
            const auto [size, percent] = PointOf(c, i);
            // Maps five decades onto the frame: size 0.001 falls at x = 30 and 100 at x = 970. As
            // y grows downwards, 0 percent falls at 720 and 100 percent at 30.
            line << QPointF(30 + (std::log10(size) + 3) * 188, 720 - percent * 6.9);
        }
        p.drawPolyline(line);
        for (const QPointF& point : line)
            p.drawEllipse(point, 4, 4);
    }
}

double drawSeconds(int runs)
{
    graph_::TGrainSizeAdditionCurve diagram;
    graph_::TGrainSizeAdditionCurveObject* figure = diagram.AddFigure();
    figure->datas.reserve(Curves);
    for (int c = 0; c < Curves; ++c) {
        graph_::TLineData& series = figure->datas.emplace_back(diagram.GetAdapter());
        for (int i = 0; i < PointsPerCurve; ++i)
            series.points.push_back(PointOf(c, i));
        series.enable = c % 10 != 0;
    }
    figure->draw_disable = true;
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < runs; ++r) {
        // A new draw object per run keeps one run's records out of the next; creating it and
        // saving the metafile are part of the time.
        quarn::TDrawIF draw(2, false);
        figure->Draw(&draw);
        benchmark::DoNotOptimize(draw.GetMetafile()->SaveToStream());
    }
    return timer.nsecsElapsed() / 1e9 / runs;
}

void BM_DrawGrainSize(benchmark::State& state)
{
    double ratio = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        plainCurves();
        const double plain = timer.nsecsElapsed() / 1e9;
        // Both sides are timed in the same iteration, and the ratio reported is that of the last
        // one.
        ratio = drawSeconds(1) / plain;
    }
    state.counters["vs_qpainter"] = ratio;
    printTarget("grain-size figure of 10,000 points, metafile / QPainter", ratio, 3.0);
}

BENCHMARK(BM_RefreshGrainSize)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefreshSensitivity)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawGrainSize)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // QGuiApplication chooses its platform plugin while it is constructed, so the variable must be
    // set before that. A value already given is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    graph_::InstallDiagramFramework();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
