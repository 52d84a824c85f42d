// Building the document of the strength benchmarks through the public calls,
// for 1,000 sites against 100 in the same run, the best of a few passes of
// each (the first passes' ratio printed beside it): ten layers, then per site its
// layer boundaries (SetLayerDepths), 10 SPT rows and one triaxial and one
// unconfined sample per layer; the test data, the representative N value
// sheet over the one data set, an overburden stress location per site and
// the shear resistance angle sheet. The ratio "large / small" should stay
// at most 12: a site's layer change re-derives what depends on that site
// only, and an announcement reaches only the objects that listen for it.
// The larger document outgrows the processor's caches where the smaller
// one does not, so the ratio of the work done is printed as well, counted
// in instructions under callgrind.
// Counted under callgrind: BM_BuildStrengthDocument

#include "Instructioncount.h"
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
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "values/Depthrecord.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Seconds to build the document of siteCount sites; the sheets' figures are
// checked to have been computed (nRows counts the N value rows).
double Build(int siteCount, int& nRows)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    const auto start = std::chrono::steady_clock::now();
    strengthbench::TDocument built;
    const std::string label = "document build " + std::to_string(siteCount);
    bench::Counted(label.c_str(), [&] {
        built = strengthbench::BuildDocument(siteCount);
        built.sheet->RecalculateAll();
    });
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nRows = built.spt->GetDataCount();
    document->Clear();
    return elapsed;
}

void BM_BuildStrengthDocument(benchmark::State& state)
{
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    {
        TDataManagerHolder holder;
        GetDefaultDataManager()->TakeOver(*holder.Make(false));
        holder.Release();
    }
    double small = 0;
    double large = 0;
    int smallRows = 0;
    int largeRows = 0;
    double firstSmall = 0;
    double firstLarge = 0;
    // Under the counting run one pass of each is enough: the work does not
    // depend on what the caches hold.
    const int passes = bench::CountingInstructions() ? 1 : 3;
    // Each size is built a few times and its best pass kept, so that neither
    // figure is a pass of a cold start: the first pass of a size takes its
    // memory fresh from the system (for 1,000 sites a third of its time goes
    // to the page faults), the later ones reuse what the pass before gave
    // back, as the small size always did.
    auto bestOf = [passes](int siteCount, int& rows, double& first) {
        double best = 0;
        for (int i = 0; i < passes; ++i) {
            const double elapsed = Build(siteCount, rows);
            if (i == 0)
                first = best = elapsed;
            best = std::min(best, elapsed);
        }
        return best;
    };
    for (auto _ : state) {
        small = bestOf(100, smallRows, firstSmall);
        large = bestOf(1000, largeRows, firstLarge);
    }
    state.counters["100 sites s"] = small;
    state.counters["1000 sites s"] = large;
    state.counters["spt rows"] = largeRows;
    state.counters["100 sites first s"] = firstSmall;
    state.counters["1000 sites first s"] = firstLarge;
    const double ratio = small > 0 ? large / small : 0;
    // A document that lost its rows would build fast for the wrong reason.
    const bool built = smallRows == 100 * 10 && largeRows == 1000 * 10;
    std::printf("target build of the strength document, 1,000 / 100 sites: %.2f (at most 12.00) %s\n", ratio,
                !built          ? "not built"
                : ratio <= 12.0 ? "ok"
                                : "over");
    std::printf("target build of the strength document, first passes on fresh memory, 1,000 / 100 sites: %.2f "
                "(printed, not a target)\n",
                firstSmall > 0 ? firstLarge / firstSmall : 0);
    bench::InstructionTarget("build of the strength document, 1,000 / 100 sites", "document build 100",
                             "document build 1000", 12.0);
}
BENCHMARK(BM_BuildStrengthDocument)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quarn::platform::setMessageService(nullptr);
    return 0;
}
