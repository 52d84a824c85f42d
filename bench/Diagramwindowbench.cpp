// The depth-distribution window: opened on a 1,000-site document against a
// 100-site one in the same run (its figure takes every site's samples, so
// the refresh, the sheet fill and the drawing all grow with the document;
// target near 10), then activated again (refresh, fill, drawing once more).
// The growth is held on instructions, the wall clock printed beside it. And a
// depth figure of 10,000 items drawn into the metafile back-end against the
// same symbols drawn straight on a QImage with QPainter (target: at most 3x).
// Counted under callgrind: BM_DepthWindow

#include "diagram/Depthdiagramdata.h"
#include "diagram/Diagraminstall.h"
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
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "values/Numeric.h"
#include "values/Valiant.h"
#include "windows/diagram/Depthdiagramdlg.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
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

// A fresh default document of the sites, samplesPerSite samples each at
// increasing depths, a water content per sample.
void BuildDocument(int sites, int samplesPerSite)
{
    TDataManager* target = GetDefaultDataManager();
    TDataManagerHolder holder;
    target->TakeOver(*holder.Make(false));
    holder.Release();
    target->Clear();
    TProjectSiteManager* manager = GetCurrentProjectSiteManager();
    auto* test = dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1203")));
    for (int s = 0; s < sites; ++s) {
        TSite* site = manager->AddSite(manager->GetProject(0)->GetId());
        site->SetName(QStringLiteral("B-%1").arg(s + 1));
        for (int k = 0; k < samplesPerSite; ++k) {
            TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T-%1").arg(k + 1));
            sample->SetDepthRange(quarn::TDepth(k + 1.0), quarn::TDepth(k + 1.5), quarn::NoValueInt);
            auto* row = static_cast<organize::TSimpleData*>(test->NewData());
            row->SetSampleId(sample->GetId());
            row->RefreshFromSample();
            row->SetValue(row->FindValueIndex(QStringLiteral("water_content")), Fix(20.0 + (s * 7 + k) % 40));
        }
    }
    GetCurrentTestDataManager()->Refresh();
}

// The water-content depth diagram with one figure of every site's samples.
graph_::TDepthDiagram* MakeDiagram()
{
    const int32_t water = GetCurrentTestDataManager()->FindByType(4)->GetId();
    graph_::TDepthDiagram* depth = GetCurrentGraphManager()->AddDepthDiagram(QStringLiteral("w"));
    depth->SetXData(test_data::ecTestDataType::water_content_ratio, water);
    auto figure = std::make_shared<graph_::TDepthDiagramObject>(depth);
    figure->sheet_tab = QStringLiteral("w(1)");
    figure->name = QStringLiteral("w(1)");
    depth->AddObject(figure);
    return depth;
}

QByteArray countLabel(const char* which, int sites)
{
    return QByteArray("depth window ") + which + ' ' + QByteArray::number(sites);
}

struct WindowTimes {
    double open = 1e9;     // made, bound, shown and activated: the first refresh
    double activate = 1e9; // activated again
    int points = 0;
};

// Several rounds over one document, the fastest kept; each round's window
// goes with its round.
WindowTimes WindowSeconds(int sites)
{
    BuildDocument(sites, 3);
    graph_::TDepthDiagram* diagram = MakeDiagram();
    QWidget owner;
    WindowTimes best;
    for (int round = 0; round < 4; ++round) {
        std::unique_ptr<TDepthDiagramDialog> window;
        QElapsedTimer timer;
        timer.start();
        bench::Counted(countLabel("open", sites).constData(), [&] {
            window = std::make_unique<TDepthDiagramDialog>(&owner);
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            window->Attach(diagram);
            window->resize(979, 476);
            window->show();
            QApplication::processEvents();
            window->FormActivate();
        });
        if (round > 0)
            best.open = std::min(best.open, timer.nsecsElapsed() / 1e9);
        for (int i = 0; i < 3; ++i) {
            timer.restart();
            bench::Counted(countLabel("activate", sites).constData(), [&] { window->FormActivate(); });
            best.activate = std::min(best.activate, timer.nsecsElapsed() / 1e9);
        }
        best.points = diagram->GetObject(0)->GetDataCount();
        window->hide();
        window.reset();
        QApplication::processEvents();
    }
    return best;
}

void printTarget(const char* label, double figure, double bound)
{
    std::printf("target %s: %.2f (at most %.2f) %s\n", label, figure, bound, figure <= bound ? "ok" : "over");
}

void BM_DepthWindow(benchmark::State& state)
{
    WindowTimes small, large;
    for (auto _ : state) {
        small = WindowSeconds(100);
        large = WindowSeconds(1000);
    }
    const double open = large.open / small.open;
    const double activate = large.activate / small.activate;
    state.counters["open_vs_100_sites"] = open;
    state.counters["activate_vs_100_sites"] = activate;
    std::printf("depth window: %d and %d points; open %.2f ms and %.2f ms, activation %.2f ms and %.2f ms\n",
                small.points, large.points, small.open * 1e3, large.open * 1e3, small.activate * 1e3,
                large.activate * 1e3);
    std::printf("target depth window open, 1,000 / 100 sites, wall clock: %.2f (the bound holds on instructions)\n",
                open);
    std::printf("target depth window activation, 1,000 / 100 sites, wall clock: %.2f (the bound holds on instructions)\n",
                activate);
    bench::InstructionTarget("depth window open, 1,000 / 100 sites", countLabel("open", 100).constData(),
                             countLabel("open", 1000).constData(), 11.0);
    bench::InstructionTarget("depth window activation, 1,000 / 100 sites", countLabel("activate", 100).constData(),
                             countLabel("activate", 1000).constData(), 11.0);
}

constexpr int Sites = 1000;
constexpr int SamplesPerSite = 10;

// The symbols the figure draws, straight on a QImage: the frame, then one
// filled circle per item where the figure's axes put it.
void plainSymbols(const std::vector<QPointF>& places)
{
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawRect(30, 30, 940, 940);
    p.setBrush(QColor(0xB8, 0xCC, 0xE4));
    for (const QPointF& at : places)
        p.drawEllipse(at, 6, 6);
}

void BM_DrawDepth(benchmark::State& state)
{
    BuildDocument(Sites, SamplesPerSite);
    graph_::TDepthDiagram* diagram = MakeDiagram();
    graph_::TDepthDiagramObject* figure = diagram->GetObject(0);
    figure->Refresh();
    std::vector<QPointF> places;
    places.reserve(static_cast<size_t>(figure->GetDataCount()));
    for (int i = 0; i < figure->GetDataCount(); ++i) {
        const graph_::TSingleData* series = figure->GetData(i);
        const double x = series->x.data.IsEmpty() ? 20.0 : series->x.data.ToDouble();
        places.emplace_back(30 + (x - 20.0) * 23.5, 30 + series->GetMiddleDepthValue() * 94.0);
    }
    double ratio = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        plainSymbols(places);
        const double plain = timer.nsecsElapsed() / 1e9;
        timer.restart();
        quarn::TDrawIF draw(2, false);
        figure->Draw(&draw);
        benchmark::DoNotOptimize(draw.GetMetafile()->SaveToStream());
        const double metafile = timer.nsecsElapsed() / 1e9;
        ratio = metafile / plain;
        std::printf("depth figure of %d items: metafile %.2f ms, QPainter %.2f ms\n", figure->GetDataCount(),
                    metafile * 1e3, plain * 1e3);
    }
    state.counters["items"] = figure->GetDataCount();
    state.counters["vs_qpainter"] = ratio;
    printTarget("depth figure of 10,000 items, metafile / QPainter", ratio, 3.0);
}

BENCHMARK(BM_DepthWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawDepth)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // A window without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    graph_::InstallDiagramFramework();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quarn::platform::setMessageService(nullptr);
    return 0;
}
