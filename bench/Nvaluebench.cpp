// The representative N value sheet over 1,000 layers with 10,000 SPT rows
// (ten per layer, one data set) against 100 layers with 1,000 rows in the
// same run: RebuildDatas and Recalculate of a new data set, then
// RecalculateAll of the sheet. Each ratio "large / small" should stay near
// 10: the rows of every layer come from one walk of the SPT table, a record
// finds its entry without walking the entry list, and a recalculation
// announces once.

#include "Nvaluebenchdocument.h"
#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Representivenvalue.h"
#include "organize/Organizeinstall.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"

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
    const nvaluebench::TDocument built = nvaluebench::BuildDocument(1, layers, [rowsPerLayer](int) { return rowsPerLayer; });
    group::TGroup* whole = built.whole;
    organize::TSpt* spt = built.spt;
    auto* sheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(GetCurrentCalcManager()->GetOrCreate(1));
    Timing t;
    auto start = std::chrono::steady_clock::now();
    auto object = std::make_shared<calc::TRepresentiveNValueCalcObject>(sheet);
    object->SetGroup(whole->GetId());
    object->RebuildDatas();
    object->Recalculate();
    t.rebuild = seconds(start);
    sheet->AddObject(object);
    // A change for the whole recalculation to find.
    spt->GetSptData(0)->SetValue(9, quarn::TValiant(3.0));
    start = std::chrono::steady_clock::now();
    sheet->RecalculateAll();
    t.recalculateAll = seconds(start);
    document->Clear();
    return t;
}

void BM_NValueRebuildAndRecalculate(benchmark::State& state)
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
    std::printf("RebuildDatas+Recalculate large / small: %.2f; RecalculateAll large / small: %.2f\n", rebuildRatio,
                recalcRatio);
}
BENCHMARK(BM_NValueRebuildAndRecalculate)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
