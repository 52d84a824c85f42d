// The diagram figures: a dispersion and a depth figure refreshed from the
// test data of a 1,000-site document against a 100-site one (targets: near
// 10, pairing and series look-ups index by sample and site), and a
// 10,000-point dispersion figure drawn through the metafile back-end against
// the same points drawn straight on a QImage with QPainter (target: at most
// 3x). The refresh growth is held on its instructions (wall clock printed
// beside them).
// Counted under callgrind: BM_Refresh

#include "diagram/Depthdiagramdata.h"
#include "diagram/Diagraminstall.h"
#include "diagram/Dispersiondiagramdata.h"
#include "diagram/Graphmanager.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "Instructioncount.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "strata/Stratainstall.h"
#include "values/Numeric.h"
#include "values/Valiant.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

quarn::TValiant Fix(double value)
{
    quarn::TFixFloat number(1);
    number.SetValue(value);
    return quarn::TValiant(number);
}

void AddRow(const QString& code, TSampleId* sample, const QString& key, double value)
{
    auto* test = dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(code));
    auto* row = static_cast<organize::TSimpleData*>(test->NewData());
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    row->SetValue(row->FindValueIndex(key), Fix(value));
}

// A fresh default document of the sites, three samples each, with a water
// content and a liquid limit per sample.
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
            sample->SetDepthRange(quarn::TDepth(double(k + 1)), quarn::TDepth(k + 1.5), quarn::NoValueInt);
            AddRow(QStringLiteral("A1203"), sample, QStringLiteral("water_content"), 20.0 + (s * 7 + k) % 40);
            AddRow(QStringLiteral("A1205"), sample, QStringLiteral("liquid_limit"), 30.0 + (s * 3 + k) % 50);
        }
    }
    GetCurrentTestDataManager()->Refresh();
}

struct Diagrams {
    graph_::TDispersionDiagram* dispersion = nullptr;
    graph_::TDepthDiagram* depth = nullptr;
};

Diagrams MakeDiagrams()
{
    Diagrams diagrams;
    TGraphManager* graphs = GetCurrentGraphManager();
    const int32_t water = GetCurrentTestDataManager()->FindByType(4)->GetId();
    const int32_t liquid = GetCurrentTestDataManager()->FindByType(14)->GetId();
    diagrams.dispersion = graphs->AddDispersionDiagram(QStringLiteral("w-wL"));
    diagrams.dispersion->SetDataAdapters(test_data::ecTestDataType::water_content_ratio, water,
                                         test_data::ecTestDataType::liquid_limit, liquid);
    diagrams.depth = graphs->AddDepthDiagram(QStringLiteral("w"));
    diagrams.depth->SetXData(test_data::ecTestDataType::water_content_ratio, water);
    return diagrams;
}

struct RefreshTimes {
    double first = 1e9; // builds the figure's series and points
    double again = 1e9; // finds every point where it was
};

QByteArray countLabel(bool depth, const char* which, int sites)
{
    return QByteArray(depth ? "depth " : "dispersion ") + which + ' ' + QByteArray::number(sites);
}

// A refresh of 100 sites takes well under a millisecond: a fresh figure is
// made and refreshed several times over one document and the fastest time
// kept. Each round's figure goes with its round, so that every round but the
// first finds the heap as the one before left it, for either document; a
// figure kept would leave the large document's rounds taking fresh pages and
// the small one's reusing freed ones.
RefreshTimes RefreshSeconds(int sites, bool depth)
{
    BuildDocument(sites);
    const Diagrams diagrams = MakeDiagrams();
    RefreshTimes best;
    for (int round = 0; round < 6; ++round) {
        auto dispersion = std::make_shared<graph_::TDispersionDiagramObject>(diagrams.dispersion);
        auto figure = std::make_shared<graph_::TDepthDiagramObject>(diagrams.depth);
        auto refresh = [&] {
            if (depth)
                figure->Refresh();
            else
                dispersion->Refresh();
        };
        QElapsedTimer timer;
        timer.start();
        bench::Counted(countLabel(depth, "first", sites).constData(), refresh);
        if (round > 0)
            best.first = std::min(best.first, timer.nsecsElapsed() / 1e9);
        for (int i = 0; i < 3; ++i) {
            timer.restart();
            bench::Counted(countLabel(depth, "again", sites).constData(), refresh);
            best.again = std::min(best.again, timer.nsecsElapsed() / 1e9);
        }
    }
    return best;
}

void printTarget(const char* label, double figure, double bound)
{
    std::printf("target %s: %.2f (at most %.2f) %s\n", label, figure, bound, figure <= bound ? "ok" : "over");
}

void refreshTargets(benchmark::State& state, bool depth)
{
    RefreshTimes small, large;
    for (auto _ : state) {
        const int only = qEnvironmentVariableIntValue("DBG_SITES");
        small = RefreshSeconds(only ? only : 100, depth);
        large = only ? small : RefreshSeconds(1000, depth);
    }
    const double first = large.first / small.first;
    const double again = large.again / small.again;
    state.counters["first_vs_100_sites"] = first;
    state.counters["again_vs_100_sites"] = again;
    const char* name = depth ? "depth" : "dispersion";
    std::printf("target %s figure first refresh, 1,000 / 100 sites, wall clock: %.2f (the bound holds on instructions)\n",
                name, first);
    std::printf("target %s figure refresh again, 1,000 / 100 sites, wall clock: %.2f (the bound holds on instructions)\n",
                name, again);
    // The work itself: a refresh of 100 sites fits the caches, one of 1,000
    // does not, and on a loaded machine that alone swings the wall-clock
    // ratio from 10 to 25.
    for (const char* which : {"first", "again"}) {
        const QByteArray target = QByteArray(name) + " figure " + (which[0] == 'f' ? "first refresh" : "refresh again") + ", 1,000 / 100 sites";
        bench::InstructionTarget(target.constData(), countLabel(depth, which, 100).constData(),
                                 countLabel(depth, which, 1000).constData(), 11.0);
    }
}

void BM_RefreshDispersion(benchmark::State& state)
{
    refreshTargets(state, false);
}

void BM_RefreshDepth(benchmark::State& state)
{
    refreshTargets(state, true);
}

constexpr int Points = 10000;

double xOf(int i)
{
    return (i % 100) + 0.5;
}
double yOf(int i)
{
    return (i / 100) * 0.7;
}

void plainPoints()
{
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawRect(30, 30, 940, 940);
    p.setBrush(QColor(0xB8, 0xCC, 0xE4));
    for (int i = 0; i < Points; ++i)
        p.drawEllipse(QPointF(30 + xOf(i) * 9.4, 970 - yOf(i) * 13.4), 6, 6);
}

double drawSeconds(int runs)
{
    graph_::TDispersionDiagram diagram;
    graph_::TDispersionDiagramObject figure(&diagram);
    for (int i = 0; i < Points; ++i) {
        graph_::TSymbolData point(&diagram.x_adapter, &diagram.y_adapter);
        point.x.data = quarn::TValiant(xOf(i));
        point.y.data = quarn::TValiant(yOf(i));
        point.enable = i % 10 != 0;
        figure.points.push_back(std::move(point));
    }
    figure.draw_disable = true;
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < runs; ++r) {
        quarn::TDrawIF draw(2, false);
        figure.Draw(&draw);
        benchmark::DoNotOptimize(draw.GetMetafile()->SaveToStream());
    }
    return timer.nsecsElapsed() / 1e9 / runs;
}

void BM_DrawDispersion(benchmark::State& state)
{
    double ratio = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        plainPoints();
        const double plain = timer.nsecsElapsed() / 1e9;
        ratio = drawSeconds(1) / plain;
    }
    state.counters["vs_qpainter"] = ratio;
    printTarget("dispersion figure of 10,000 points, metafile / QPainter", ratio, 3.0);
}

BENCHMARK(BM_RefreshDispersion)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefreshDepth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawDispersion)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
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
