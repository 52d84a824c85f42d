// The ground constant list's activation (every sheet recalculated, then the
// grid filled) on a document of 1,000 sites against one of 100 in the same
// run: ten sand layers per site, one SPT row and one wet density sample per
// site and layer, the N value and unit weight sheets over the whole data
// set. The ratio "large / small"
// should stay near 10: the list rebuilds once per activation and reads one
// row per sheet and layer. The growth is also counted in instructions.
// Counted under callgrind: BM_GroundConstantListActivate

#include "Instructioncount.h"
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
#include "grid/Advstringgrid.h"
#include "windows/calc/Groundconstantlistdlg.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kLayers = 10;

// Cells of adopted values the last measure showed, to tell a list that
// computed nothing: every layer has an N value and a unit weight.
int filledCells = 0;
constexpr int kExpectedCells = kLayers * 2;

double Measure(int siteCount)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    group::TGroup* whole = document->GetGroupManager()->GetWholeGroup();
    std::vector<int32_t> layerIds;
    for (int i = 0; i < kLayers; ++i)
    {
        // Sand: the unit weight's table by N value has a value for it.
        TLayer* layer = document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(i));
        layer->SetSoilType(ecRockSoilType::sand);
        layerIds.push_back(layer->GetId());
    }
    // Every site gets its layers before any SPT row: a change of a site's
    // layers rebuilds the rows from the delivered records, of which this
    // document has none.
    std::vector<int32_t> siteIds;
    for (int s = 0; s < siteCount; ++s) {
        TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
        whole->AddSite(site->GetId());
        std::vector<quarn::TDepthIntObject> bounds;
        for (int i = 0; i < kLayers; ++i) {
            quarn::TDepthIntObject bound;
            bound.Value = layerIds[static_cast<size_t>(i)];
            bound.Depth = quarn::TDepth(1.0 + i);
            bounds.push_back(bound);
        }
        site->SetLayerDepths(bounds);
        siteIds.push_back(site->GetId());
    }
    auto* spt = dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
    auto* wet =
        dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1225")));
    for (int s = 0; s < siteCount; ++s)
        for (int i = 0; i < kLayers; ++i) {
            const int32_t siteId = siteIds[static_cast<size_t>(s)];
            const int32_t layerId = layerIds[static_cast<size_t>(i)];
            auto* row = dynamic_cast<organize::TSptData*>(spt->NewData());
            row->SetSiteId(siteId);
            row->SetLayerId(layerId);
            row->SetValue(9, quarn::TValiant(static_cast<double>(5 + (s + i) % 40)));
            row->SetValue(10, quarn::TValiant(int32_t(300)));
            // The unit weight's first method reads the wet density samples.
            TSampleId* sample = GetCurrentSampleIdManager()->AddSample(siteId, QStringLiteral("T%1").arg(i));
            sample->SetLayerId(layerId);
            auto* data = static_cast<organize::TSimpleData*>(wet->NewData());
            data->SetSampleId(sample->GetId());
            data->RefreshFromSample();
            const int32_t index = data->FindValueIndex(QStringLiteral("wet_density"));
            quarn::TValiant cell = data->GetValue(index);
            cell.SetText(QString::number(1.6 + 0.01 * ((s + i) % 40), 'f', 3));
            data->SetValue(index, cell);
        }
    auto* nSheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(GetCurrentCalcManager()->GetOrCreate(1));
    auto nObject = std::make_shared<calc::TRepresentiveNValueCalcObject>(nSheet);
    nObject->SetGroup(whole->GetId());
    nObject->RebuildDatas();
    nObject->Recalculate();
    nSheet->AddObject(nObject);
    auto* wSheet = dynamic_cast<calc::TUnitVolumeWeightCalc*>(GetCurrentCalcManager()->GetOrCreate(2));
    auto wObject = std::make_shared<calc::TUnitVolumeWeightCalcObject>(wSheet);
    wObject->SetGroup(whole->GetId());
    wObject->SetMethods(true, calc::by_table::ecCalcMethod::by_construction, true, false, true, false);
    wObject->RebuildDatas();
    wObject->Recalculate();
    wSheet->AddObject(wObject);

    TGroundConstantListDialog window(nullptr);
    window.Setup();
    // The first activation settles what a new document recalculates once.
    window.FormActivate();
    double best = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        bench::Counted(siteCount == 100 ? "activation 100" : "activation 1000", [&] { window.FormActivate(); });
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (pass == 0 || elapsed < best)
            best = elapsed;
    }
    filledCells = 0;
    for (int r = 2; r < window.SummarySheet->RowCount(); ++r)
        for (int c = 3; c < window.SummarySheet->ColCount(); ++c)
            filledCells += window.SummarySheet->Cells(c, r).isEmpty() ? 0 : 1;
    document->Clear();
    return best;
}

void BM_GroundConstantListActivate(benchmark::State& state)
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
    bool computed = true;
    for (auto _ : state) {
        const double small = Measure(100);
        computed = filledCells == kExpectedCells;
        const double large = Measure(1000);
        computed = computed && filledCells == kExpectedCells;
        ratio = small > 0 ? large / small : 0;
        state.counters["small_ms"] = small * 1000.0;
        state.counters["large_ms"] = large * 1000.0;
        state.counters["filled_cells"] = filledCells;
    }
    state.counters["activate_ratio"] = ratio;
    bench::InstructionTarget("ground constant list activation, 1,000 / 100 sites", "activation 100",
                             "activation 1000", 11.0);
    // A ratio of lists that computed nothing measures nothing.
    if (!computed)
        std::printf("target ground constant list activation, 1,000 / 100 sites: not measured (%d of %d cells "
                    "computed)\n",
                    filledCells, kExpectedCells);
    else
        std::printf("target ground constant list activation, 1,000 / 100 sites: %.2f (at most 12.00) %s\n", ratio,
                    ratio <= 12.0 ? "ok" : "over");
}
BENCHMARK(BM_GroundConstantListActivate)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
