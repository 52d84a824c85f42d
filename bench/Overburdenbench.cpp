// The overburden stress sheet over ten sites of 1,000 layer boundaries each
// against ten sites of 100 boundaries in the same run: RecalculateAll of the
// sheet after every location's water level moved. The ratio "large / small"
// should stay near 10: a location finds the entry of a boundary without
// walking its entries, each entry reads its unit-weight row through its
// reference, and the recalculation announces once.

#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightdata.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "organize/Organizeinstall.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "values/Depthrecord.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Measure(int sites, int boundaries)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    TProjectSiteManager* registry = GetCurrentProjectSiteManager();
    group::TGroup* whole = document->GetGroupManager()->GetWholeGroup();
    std::vector<int32_t> layerIds;
    std::vector<quarn::TDepthIntObject> bounds;
    for (int i = 0; i < boundaries; ++i) {
        const int32_t id = document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(i))->GetId();
        layerIds.push_back(id);
        quarn::TDepthIntObject bound;
        bound.Value = id;
        bound.Depth = quarn::TDepth(1.0 + i);
        bounds.push_back(bound);
    }
    std::vector<int32_t> siteIds;
    for (int s = 0; s < sites; ++s) {
        TSite* site = registry->AddSite(registry->GetProject(0)->GetId());
        site->SetName(QStringLiteral("B-%1").arg(s + 1));
        site->SetWaterLevel(quarn::TDepth(2.0));
        whole->AddSite(site->GetId());
        site->SetLayerDepths(bounds);
        siteIds.push_back(site->GetId());
    }
    // Unit weights typed per layer in the unit volume weight sheet.
    auto* weights = dynamic_cast<calc::TUnitVolumeWeightCalc*>(GetCurrentCalcManager()->GetOrCreate(2));
    auto weightSet = std::make_shared<calc::TUnitVolumeWeightCalcObject>(weights);
    weightSet->SetGroup(whole->GetId());
    weightSet->SetMethods(false, calc::by_table::ecCalcMethod::undefined, true, false, false, false);
    weightSet->RebuildDatas();
    weights->AddObject(weightSet);
    for (int i = 0; i < weightSet->GetDataCount(); ++i)
        if (calc::TUnitVolumeWeightCalcData* row = weightSet->GetRow(i))
            if (row->GetUserColumn())
                row->GetUserColumn()->SetUserValue(16.0 + i % 4);

    auto* sheet = dynamic_cast<calc::TOverburdenStressCalc*>(GetCurrentCalcManager()->GetOrCreate(101));
    auto object = std::make_shared<calc::TOverburdenStressCalcObject>(sheet);
    object->SetGroup(whole->GetId());
    sheet->AddObject(object);
    auto* set = dynamic_cast<calc::TOverburdenStressCalcObject*>(sheet->FindObjectByGroup(whole->GetId()));
    for (int32_t id : siteIds)
        set->BuildLayersFromSite(id);
    // A change for the whole recalculation to carry down every location.
    for (int i = 0; i < set->GetDataCount(); ++i)
        set->GetRow(i)->SetWaterLevel(quarn::TDepth(3.0));
    const auto start = std::chrono::steady_clock::now();
    sheet->RecalculateAll();
    const double elapsed = seconds(start);
    document->Clear();
    return elapsed;
}

void BM_OverburdenRecalculateAll(benchmark::State& state)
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
    for (auto _ : state) {
        const double small = Measure(10, 100);
        const double large = Measure(10, 1000);
        ratio = small > 0 ? large / small : 0;
    }
    state.counters["recalculate_all_ratio"] = ratio;
    std::printf("Overburden RecalculateAll large / small: %.2f\n", ratio);
}
BENCHMARK(BM_OverburdenRecalculateAll)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
