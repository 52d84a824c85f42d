// The take-in transaction around an importer: the deep copy of the default
// document, the rebuild of the copy and the take-over, as a take-in runs them,
// on documents of 2,000 and 20,000 boring sites with a sample each. Ten times
// the sites may take at most twelve times as long; prints the "target" line
// that scripts/bench collects; the growth is held on the instructions, which
// the machine's load does not swing.
// Counted under callgrind: BM_TakeInTransaction

#include "Instructioncount.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<int64_t, double> g_seconds;

void fillDocument(int sites)
{
    TDataManager* target = GetDefaultDataManager();
    target->Clear();
    SetCurrentDataManager(target);
    TProjectSiteManager* registry = GetCurrentProjectSiteManager();
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    const int32_t project = registry->GetProject(0)->GetId();
    for (int i = 0; i < sites; ++i) {
        TSite* site = registry->AddSite(project);
        site->SetName(QStringLiteral("B-%1").arg(i));
        samples->AddSample(site->GetId(), QStringLiteral("1"));
    }
}

void BM_TakeInTransaction(benchmark::State& state)
{
    fillDocument(static_cast<int>(state.range(0)));
    TDataManager* document = GetDefaultDataManager();
    double best = 1e30;
    const std::string label = "take-in transaction " + std::to_string(state.range(0));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench::Counted(label.c_str(), [&] {
            TDataManagerHolder holder;
            TDataManager* copy = holder.MakeCopy(*document);
            copy->Rebuild();
            document->TakeOver(*copy);
            holder.Release();
        });
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    g_seconds[state.range(0)] = best;
    state.counters["sites"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TakeInTransaction)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_seconds.count(2000) && g_seconds.count(20000) && g_seconds[2000] > 0) {
        const double figure = g_seconds[20000] / g_seconds[2000];
        std::printf("target 4 take-in transaction, 20,000 / 2,000 sites, wall clock: %.2f (the bound holds on "
                    "instructions)\n",
                    figure);
    }
    bench::InstructionTarget("4 take-in transaction, 20,000 / 2,000 sites", "take-in transaction 2000",
                             "take-in transaction 20000", 11.0);
    GetDefaultDataManager()->Clear();
    return 0;
}
