// The unit volume weight sheet over 1,000 layers with 10,000 wet density
// rows (ten per layer, one data set, the table method by N value beside the
// representative N value sheet) against 100 layers with 1,000 rows in the
// same run: RecalculateAll of the sheet. The ratio "large / small" should
// stay near 10: the wet density rows of every layer come from one walk of
// the test, a source reads its row through its reference, and a
// recalculation announces once.

#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Representivenvalue.h"
#include "calc/Unitvolumeweight.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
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

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Measure(int layers, int rowsPerLayer)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    group::TGroup* whole = document->GetGroupManager()->GetWholeGroup();
    whole->AddSite(site->GetId());
    std::vector<int32_t> layerIds;
    std::vector<quarn::TDepthIntObject> bounds;
    for (int i = 0; i < layers; ++i) {
        TLayer* layer = document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(i));
        layer->SetSoilType(ecRockSoilType::sand);
        layerIds.push_back(layer->GetId());
        quarn::TDepthIntObject bound;
        bound.Value = layer->GetId();
        bound.Depth = quarn::TDepth(1.0 + i);
        bounds.push_back(bound);
    }
    site->SetLayerDepths(bounds);
    auto* spt = dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
    auto* wet =
        dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1225")));
    for (int layer = 0; layer < layers; ++layer) {
        const int32_t layerId = layerIds[static_cast<size_t>(layer)];
        auto* row = dynamic_cast<organize::TSptData*>(spt->NewData());
        row->SetSiteId(site->GetId());
        row->SetLayerId(layerId);
        row->SetValue(9, quarn::TValiant(static_cast<double>(5 + layer % 40)));
        row->SetValue(10, quarn::TValiant(int32_t(300)));
        for (int k = 0; k < rowsPerLayer; ++k) {
            TSampleId* sample =
                GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T%1-%2").arg(layer).arg(k));
            sample->SetLayerId(layerId);
            auto* data = static_cast<organize::TSimpleData*>(wet->NewData());
            data->SetSampleId(sample->GetId());
            data->RefreshFromSample();
            const int32_t index = data->FindValueIndex(QStringLiteral("wet_density"));
            quarn::TValiant cell = data->GetValue(index);
            cell.SetText(QString::number(1.6 + 0.01 * ((layer + k) % 40), 'f', 3));
            data->SetValue(index, cell);
        }
    }
    auto* nSheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(GetCurrentCalcManager()->GetOrCreate(1));
    auto nObject = std::make_shared<calc::TRepresentiveNValueCalcObject>(nSheet);
    nObject->SetGroup(whole->GetId());
    nObject->RebuildDatas();
    nObject->Recalculate();
    nSheet->AddObject(nObject);

    auto* sheet = dynamic_cast<calc::TUnitVolumeWeightCalc*>(GetCurrentCalcManager()->GetOrCreate(2));
    auto object = std::make_shared<calc::TUnitVolumeWeightCalcObject>(sheet);
    object->SetGroup(whole->GetId());
    object->SetMethods(true, calc::by_table::ecCalcMethod::by_construction, true, false, true, false);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    const auto start = std::chrono::steady_clock::now();
    sheet->RecalculateAll();
    const double elapsed = seconds(start);
    document->Clear();
    return elapsed;
}

void BM_UnitVolumeWeightRecalculateAll(benchmark::State& state)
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
        const double small = Measure(100, 10);
        const double large = Measure(1000, 10);
        ratio = small > 0 ? large / small : 0;
    }
    state.counters["recalculate_all_ratio"] = ratio;
    std::printf("Unit volume weight RecalculateAll large / small: %.2f\n", ratio);
}
BENCHMARK(BM_UnitVolumeWeightRecalculateAll)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
