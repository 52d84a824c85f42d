// The shear resistance angle window's activation on a document of 1,000
// sites against one of 100 in the same run: the sheet of every method over
// one data set of all sites (ten layers, ten SPT rows and a triaxial and an
// unconfined sample per site and layer, an overburden stress location per
// site). Each pass activates the window (the whole sheet recalculated, the
// shown page refilled) and fills the summary and the corrected-N pages. The
// ratio "large / small" should stay near 10.

#include "Strengthbenchdocument.h"
#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Representivenvalue.h"
#include "calc/Shearresistanceanglecalc.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "values/Depthrecord.h"
#include "windows/calc/Shearresistanceangledlg.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Corrected-N items the last measure showed for the first layer.
int filledRows = 0;

double Measure(int siteCount)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    const strengthbench::TDocument built = strengthbench::BuildDocument(siteCount);
    calc::TShearResistanceAngleCalc* sheet = built.sheet;
    built.object->Recalculate();

    double best = 0;
    int rows = 0;
    {
        TShearResistanceAngleDialog* window = nullptr;
        if (TShearResistanceAngleDialog::Show(nullptr, sheet))
            window = TShearResistanceAngleDialog::Instance();
        if (!window) {
            document->Clear();
            return 0;
        }
        window->SetActivePage(window->SummaryTab);
        window->FormActivate();
        for (int pass = 0; pass < 3; ++pass) {
            const auto start = std::chrono::steady_clock::now();
            window->SetActivePage(window->SummaryTab);
            window->FormActivate();
            window->SetActivePage(window->EstimateFromN1ValueTab);
            window->ShowN1ValuePage();
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (pass == 0 || elapsed < best)
                best = elapsed;
        }
        rows = window->EstimateFromN1ValueTab->Sheet->RowCount() - 1;
        delete window;
    }
    filledRows = rows;
    document->Clear();
    return best;
}

void BM_ShearResistanceAngleWindowActivate(benchmark::State& state)
{
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    {
        TDataManagerHolder holder;
        GetDefaultDataManager()->TakeOver(*holder.Make(false));
        holder.Release();
    }
    double ratio = 0;
    bool shown = true;
    for (auto _ : state) {
        const double small = Measure(100);
        shown = filledRows > 0;
        const double large = Measure(1000);
        shown = shown && filledRows > 0;
        ratio = small > 0 ? large / small : 0;
        state.counters["small_ms"] = small * 1000.0;
        state.counters["large_ms"] = large * 1000.0;
    }
    state.counters["activate_ratio"] = ratio;
    if (!shown)
        std::printf("target shear resistance angle window activation, 1,000 / 100 sites: not measured\n");
    else
        std::printf("target shear resistance angle window activation, 1,000 / 100 sites: %.2f (at most 12.00) %s\n",
                    ratio, ratio <= 12.0 ? "ok" : "over");
}
BENCHMARK(BM_ShearResistanceAngleWindowActivate)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // A window without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quarn::platform::setMessageService(nullptr);
    return 0;
}
