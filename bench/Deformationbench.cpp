// The deformation modulus E0 sheet with all seven methods on, over 1,000
// layers (ten SPT rows and two plate-loading rows per layer, one data set)
// against 100 layers in the same run: RebuildDatas and Recalculate of a new
// data set, then RecalculateAll of the sheet. Each ratio "large / small"
// should stay near 10: a data set's gathering walks each organized test and
// each read sheet's data set once for all its layers.

#include "Deformationbenchdocument.h"
#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Deformationmoduluscalce0.h"
#include "calc/Representivenvalue.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Plateloadingtest.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "values/Depthrecord.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

struct Timing {
    double rebuild = 0;
    double recalculateAll = 0;
};

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Timing Measure(int layers, int rowsPerLayer)
{
    TDataManager* document = GetDefaultDataManager();
    group::TGroup* whole = deformationbench::BuildDocument(layers, rowsPerLayer);
    auto* sheet = dynamic_cast<calc::TDeformationModulusE0Calc*>(GetCurrentCalcManager()->GetOrCreate(6));
    Timing t;
    auto start = std::chrono::steady_clock::now();
    auto object = std::make_shared<calc::TDeformationModulusE0CalcObject>(sheet);
    object->SetGroup(whole->GetId());
    object->SetMethods(ecCompliantStandard::construction, true, true, true, true, true, true, true, false);
    object->RebuildDatas();
    object->Recalculate();
    t.rebuild = seconds(start);
    sheet->AddObject(object);
    start = std::chrono::steady_clock::now();
    sheet->RecalculateAll();
    t.recalculateAll = seconds(start);
    document->Clear();
    return t;
}

void BM_DeformationE0RebuildAndRecalculate(benchmark::State& state)
{
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    {
        TDataManagerHolder holder;
        GetDefaultDataManager()->TakeOver(*holder.Make(false));
        holder.Release();
    }
    double rebuildRatio = 0;
    double recalcRatio = 0;
    for (auto _ : state) {
        const Timing small = Measure(100, 10);
        const Timing large = Measure(1000, 10);
        rebuildRatio = small.rebuild > 0 ? large.rebuild / small.rebuild : 0;
        recalcRatio = small.recalculateAll > 0 ? large.recalculateAll / small.recalculateAll : 0;
    }
    state.counters["rebuild_ratio"] = rebuildRatio;
    state.counters["recalculate_all_ratio"] = recalcRatio;
    std::printf("E0 RebuildDatas+Recalculate large / small: %.2f; RecalculateAll large / small: %.2f\n", rebuildRatio,
                recalcRatio);
}
BENCHMARK(BM_DeformationE0RebuildAndRecalculate)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
