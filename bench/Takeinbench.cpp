// One take-in transaction (copy of the default document, rebuild, take-over,
// release) on documents of 2 000 and 20 000 sites with their references (the
// site's project reference, the project's and the whole data set's site
// lists). The cost should grow with the size: about tenfold from the small to
// the large document (see the O(N) fit printed after the two runs).

#include "document/Datamanager.h"
#include "document/Importseam.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"

#include <benchmark/benchmark.h>

namespace {

void fillDefaultDocument(int sites)
{
    TDataManager* document = GetDefaultDataManager();
    SetCurrentDataManager(document);
    document->Clear();
    TProjectSiteManager* registry = document->GetProjectSiteManager();
    const int32_t projectId = registry->GetProject(0)->GetId();
    for (int i = 0; i < sites; ++i) {
        TSite* site = registry->AddSite(projectId);
        site->SetName(QStringLiteral("B-%1").arg(i));
        site->SetType(ecSiteType::boring);
    }
}

void TakeInTransaction(benchmark::State& state)
{
    fillDefaultDocument(static_cast<int>(state.range(0)));
    TImportHooks hooks;
    hooks.ImportBoringLogFile = [](const QString&, TDataManager*) { return true; };
    SetImportHooks(hooks);
    for (auto _ : state) {
        const bool ok = GetDefaultDataManager()->ImportBoringLogFile(QStringLiteral("BED0001.XML"));
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(state.range(0));
    SetImportHooks({});
    GetDefaultDataManager()->Clear();
}

} // namespace

BENCHMARK(TakeInTransaction)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
