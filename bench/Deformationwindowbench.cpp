// The E0 window with every method on over 1,000 layers against 100 (the
// sheet benchmark's document): opening the window, then filling the summary
// and each method page once, then each page again. Each ratio "large /
// small" should stay near 10: a page writes each layer's row once and looks
// nothing up per cell, and a page shown again keeps its layer tabs. The
// pages' growth is held on their instructions.
// Counted under callgrind: BM_DeformationE0WindowPages

#include "Deformationbenchdocument.h"
#include "Instructioncount.h"
#include "calc/Calcinstall.h"
#include "calc/Deformationmoduluscalce0.h"
#include "organize/Organizeinstall.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "windows/calc/Calcwindowsinstall.h"
#include "windows/calc/Deformationmoduluse0dlg.h"

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Wall-clock seconds of one Measure run. Building the document and calculating the data set fall
// outside all three spans.
struct Timing {
    double open = 0;
    double pages = 0;
    double again = 0;
};

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each call builds its own document and clears it at the end, so the 100-layer and 1,000-layer
// runs share no layers or rows. The data set is rebuilt, calculated and added to the sheet before
// the first timer starts, which keeps that work out of the opening time.
Timing Measure(int layers)
{
    group::TGroup* whole = deformationbench::BuildDocument(layers, 10);
    auto* sheet = dynamic_cast<calc::TDeformationModulusE0Calc*>(GetCurrentCalcManager()->GetOrCreate(6));
    auto object = std::make_shared<calc::TDeformationModulusE0CalcObject>(sheet);
    object->SetGroup(whole->GetId());
    object->SetMethods(ecCompliantStandard::railroad, true, true, true, true, true, true, true, false);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);

    Timing t;
    auto start = std::chrono::steady_clock::now();
    TDeformationModulusE0Dialog::Show(nullptr, sheet);
    TDeformationModulusE0Dialog* window = TDeformationModulusE0Dialog::Instance();
    t.open = seconds(start);
    start = std::chrono::steady_clock::now();
    // The labels must match those given to InstructionTarget below. Any layer count other than 100
    // is counted under the 1000 label, so a new size needs a label of its own.
    bench::Counted(layers == 100 ? "pages 100" : "pages 1000", [&] {
        for (const TCalcWindowFrame::TPage& page : window->PageTable()) {
            window->SetActivePage(page.page);
            // Called explicitly once the page is active, so that the handler works on the page
            // just set.
            window->PagesChange(window->Pages);
        }
    });
    t.pages = seconds(start);
    // Shown again, each page keeps its layer tabs and refills its grid.
    start = std::chrono::steady_clock::now();
    bench::Counted(layers == 100 ? "pages again 100" : "pages again 1000", [&] {
        for (const TCalcWindowFrame::TPage& page : window->PageTable()) {
            window->SetActivePage(page.page);
            window->PagesChange(window->Pages);
        }
    });
    t.again = seconds(start);
    // The window was opened on a sheet of this document, so it goes before the document is
    // cleared.
    delete window;
    GetDefaultDataManager()->Clear();
    return t;
}

void BM_DeformationE0WindowPages(benchmark::State& state)
{
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    calc::InstallCalcWindows();
    {
        // Renews the default document from a newly made one; the inner scope ends the holder
        // before any measuring starts.
        TDataManagerHolder holder;
        GetDefaultDataManager()->TakeOver(*holder.Make(false));
        holder.Release();
    }
    double openRatio = 0;
    double pagesRatio = 0;
    double againRatio = 0;
    for (auto _ : state) {
        const Timing small = Measure(100);
        const Timing large = Measure(1000);
        // A zero small time gives a ratio of 0 instead of a division by zero. With 0.05 s for 100
        // layers and 0.55 s for 1,000, the ratio is 11.
        openRatio = small.open > 0 ? large.open / small.open : 0;
        pagesRatio = small.pages > 0 ? large.pages / small.pages : 0;
        againRatio = small.again > 0 ? large.again / small.again : 0;
    }
    state.counters["open_ratio"] = openRatio;
    state.counters["pages_ratio"] = pagesRatio;
    state.counters["again_ratio"] = againRatio;
    // Only the opening is judged on wall clock: 11.00 prints "ok", 12.50 prints "over". The
    // verdict is text only and leaves the exit code at 0.
    std::printf("target E0 window open, 1,000 / 100 layers: %.2f (at most 12.00) %s\n", openRatio,
                openRatio <= 12.0 ? "ok" : "over");
    std::printf("target E0 window summary and method pages, 1,000 / 100 layers, wall clock: %.2f (the bound holds on "
                "instructions)\n",
                pagesRatio);
    std::printf("target E0 window pages shown again, 1,000 / 100 layers, wall clock: %.2f (the bound holds on "
                "instructions)\n",
                againRatio);
    // Tenfold layers should cost about tenfold instructions; 11.0 leaves a tenth on top of that.
    bench::InstructionTarget("E0 window summary and method pages, 1,000 / 100 layers", "pages 100", "pages 1000",
                             11.0);
    bench::InstructionTarget("E0 window pages shown again, 1,000 / 100 layers", "pages again 100",
                             "pages again 1000", 11.0);
}
// One iteration already measures both sizes; with more, the counters would show the last one's
// ratios.
BENCHMARK(BM_DeformationE0WindowPages)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform plugin when constructed. Any value
    // already set is replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The service is a local of main, so it is unregistered before it goes out of scope.
    quarn::platform::setMessageService(nullptr);
    return 0;
}
