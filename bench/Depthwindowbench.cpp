// The depth-distribution window over a 1,000-site document against a
// 100-site one: an activation refreshes the figure from the test data, fills
// the data sheet (values and individual settings on) and draws the preview.
// The ratio "large / small" should stay near 10: the sheet writes each item's
// row once and finds each item's entry without walking the others. The
// growth is held on its instructions (wall clock printed beside them).
// Counted under callgrind: BM_DepthWindowActivation

#include "Instructioncount.h"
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
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "values/Valiant.h"
#include "windows/diagram/Depthdiagramdlg.h"
#include "windows/diagram/Diagramwindowsinstall.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

void AddRow(TSampleId* sample, double value)
{
    auto* test = dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest("A1203"));
    auto* row = static_cast<organize::TSimpleData*>(test->NewData());
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    quarn::TFixFloat number(1);
    number.SetValue(value);
    row->SetValue(row->FindValueIndex(QStringLiteral("water_content")), quarn::TValiant(number));
}

// A fresh default document of the sites, three samples each with a water
// content, and a depth diagram of them with one figure.
graph_::TDepthDiagram* BuildDocument(int sites)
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
            AddRow(sample, 20.0 + (s * 7 + k) % 40);
        }
    }
    GetCurrentTestDataManager()->Refresh();
    graph_::TDepthDiagram* depth = GetCurrentGraphManager()->AddDepthDiagram(QStringLiteral("w"));
    depth->SetXData(test_data::ecTestDataType::water_content_ratio,
                    GetCurrentTestDataManager()->FindByType(4)->GetId());
    auto figure = std::make_shared<graph_::TDepthDiagramObject>(depth);
    figure->name = QStringLiteral("w(1)");
    figure->sheet_tab = QStringLiteral("w(1)");
    figure->Refresh();
    depth->AddObject(figure);
    return depth;
}

// The fastest of a few activations of the window on the document.
double ActivationSeconds(int sites, QWidget* owner)
{
    graph_::TDepthDiagram* depth = BuildDocument(sites);
    ShowDepthDiagramWindow(owner, depth);
    TDepthDiagramDialog* window = TDepthDiagramDialog::FindWindow(depth);
    window->resize(979, 476);
    window->ShowValueCheck->click();
    const QByteArray label = "activation " + QByteArray::number(sites);
    double best = 1e9;
    for (int round = 0; round < 4; ++round) {
        QElapsedTimer timer;
        timer.start();
        bench::Counted(label.constData(), [&] { window->FormActivate(); });
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    // The sheet alone: read back and filled again with other columns.
    const QByteArray fill = "sheet " + QByteArray::number(sites);
    bench::Counted(fill.constData(), [&] { window->ShowSymbolCheck->click(); });
    delete window;
    GetDefaultDataManager()->Clear();
    return best;
}

void BM_DepthWindowActivation(benchmark::State& state)
{
    QWidget owner;
    double ratio = 0;
    for (auto _ : state) {
        const double small = ActivationSeconds(100, &owner);
        const double large = ActivationSeconds(1000, &owner);
        ratio = small > 0 ? large / small : 0;
    }
    state.counters["vs_100_sites"] = ratio;
    std::printf("target depth window activation (refresh, sheet, drawing), 1,000 / 100 sites, wall clock: %.2f (the "
                "bound holds on instructions)\n",
                ratio);
    bench::InstructionTarget("depth window activation, 1,000 / 100 sites", "activation 100", "activation 1000", 11.0);
    bench::InstructionTarget("depth window sheet refill, 1,000 / 100 sites", "sheet 100", "sheet 1000", 11.0);
}
BENCHMARK(BM_DepthWindowActivation)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    graph_::InstallDiagramFramework();
    graph_::InstallDiagramWindows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quarn::platform::setMessageService(nullptr);
    return 0;
}
