// The representative wave-velocity sheet with all four methods on over
// 1,000 layers (one site, ten PS-logging intervals and ten SPT rows per
// layer, the N value sheet on the same data set) against 100 layers with the
// same rows per layer, in the same run: Recalculate of the data set, then
// RecalculateAll of the sheet. Each ratio "large / small" should stay near
// 10: a recalculation takes the intervals, the boundaries, the SPT rows and
// the N rows of every layer from one walk of each.

#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivepscalc.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Psloggingtest.h"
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
    double recalculate = 0;
    double recalculateAll = 0;
};

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Timing Measure(int layers, int rowsPerLayer)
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
        layer->SetSoilType(i % 2 ? ecRockSoilType::sand : ecRockSoilType::cray);
        layerIds.push_back(layer->GetId());
        quarn::TDepthIntObject bound;
        bound.Value = layer->GetId();
        bound.Depth = quarn::TDepth(1.0 + i);
        bounds.push_back(bound);
    }
    site->SetLayerDepths(bounds);
    auto* spt = dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
    auto* ps =
        dynamic_cast<organize::TPSLoggingTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B1122")));
    const double step = 1.0 / rowsPerLayer;
    for (int layer = 0; layer < layers; ++layer)
        for (int k = 0; k < rowsPerLayer; ++k) {
            const double top = layer + k * step;
            auto* row = dynamic_cast<organize::TSptData*>(spt->NewData());
            row->SetSiteId(site->GetId());
            row->SetLayerId(layerIds[static_cast<size_t>(layer)]);
            row->SetStDepth(quarn::TDepth(top));
            row->SetEdDepth(quarn::TDepth(top + step / 2));
            row->SetValue(9, quarn::TValiant(static_cast<double>(5 + (layer + k) % 40)));
            row->SetValue(10, quarn::TValiant(int32_t(300)));
            organize::TPSLoggingData* interval = ps->AppendData();
            interval->SetSiteId(site->GetId());
            interval->SetStDepth(quarn::TDepth(top));
            interval->SetEdDepth(quarn::TDepth(top + step));
            interval->SetType(k % 2 ? ecPSType::p : ecPSType::s);
            interval->SetSpeed(100 + 10 * ((layer + k) % 30));
        }
    ps->AfterLoad();
    auto* nSheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(GetCurrentCalcManager()->GetOrCreate(1));
    auto nObject = std::make_shared<calc::TRepresentiveNValueCalcObject>(nSheet);
    nObject->SetGroup(whole->GetId());
    nObject->RebuildDatas();
    nObject->Recalculate();
    nSheet->AddObject(nObject);

    auto* sheet = dynamic_cast<calc::TRepresentivePSCalc*>(GetCurrentCalcManager()->GetOrCreate(5));
    auto object = std::make_shared<calc::TRepresentivePSCalcObject>(sheet);
    object->SetGroup(whole->GetId());
    object->SetMethods(true, true, true, true);
    object->RebuildDatas();
    for (int i = 0; i < object->GetDataCount(); ++i)
        object->GetRow(i)->SetGeologicalAge(i % 2 ? ecGeologicalAge::holocene : ecGeologicalAge::pleistocene);
    sheet->AddObject(object);
    Timing t;
    auto start = std::chrono::steady_clock::now();
    object->Recalculate();
    t.recalculate = seconds(start);
    // A change for the whole recalculation to find.
    ps->GetLayeredData(0)->SetSpeed(999);
    start = std::chrono::steady_clock::now();
    sheet->RecalculateAll();
    t.recalculateAll = seconds(start);
    document->Clear();
    return t;
}

void BM_WaveRecalculate(benchmark::State& state)
{
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    {
        TDataManagerHolder holder;
        GetDefaultDataManager()->TakeOver(*holder.Make(false));
        holder.Release();
    }
    double recalcRatio = 0;
    double allRatio = 0;
    for (auto _ : state) {
        const Timing small = Measure(100, 10);
        const Timing large = Measure(1000, 10);
        recalcRatio = small.recalculate > 0 ? large.recalculate / small.recalculate : 0;
        allRatio = small.recalculateAll > 0 ? large.recalculateAll / small.recalculateAll : 0;
    }
    state.counters["recalculate_ratio"] = recalcRatio;
    state.counters["recalculate_all_ratio"] = allRatio;
    std::printf("Wave Recalculate large / small: %.2f; RecalculateAll large / small: %.2f\n", recalcRatio, allRatio);
}
BENCHMARK(BM_WaveRecalculate)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
