// The cohesion sheet, every method on, over 1,000 sites against 100 sites in
// the same run: the same 10 layers, one data set of all sites, and at each
// site 10 SPT rows and one triaxial and one unconfined sample per layer.
// RecalculateAll of the sheet; the ratio "large / small" should stay near
// 10: every test is walked once per data set, not once per layer, and a
// source finds its old entry without walking the list.
// Each pass starts with the caches swept (Recalculatebench.h says why).

#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Representivenvalue.h"
#include "calc/Viscositycalc.h"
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

#include "Recalculatebench.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>


namespace {

// Fills the default document with sites, layers and test rows, then passes the recalculation of
// sheet 3 to the shared timing helper. Measure works in a fixed order: rows first, then one
// refresh of the test data, then sheet 1 with its results, and last the sheet to be timed.
// setValue writes a cell by key, reading it and putting it back with new text, and leaves the row
// alone when the key is unknown. The document is cleared before and after, so each site count
// starts afresh.
void setValue(organize::TBasicData* row, const char* key, double value)
{
    const int32_t index = row->FindValueIndex(QString::fromLatin1(key));
    if (index < 0)
        return;
    quarn::TValiant cell = row->GetValue(index);
    cell.SetText(QString::number(value));
    row->SetValue(index, cell);
}

// Rows grow with the sites alone, as the layer count is fixed: 100 sites give 1,000 rows in each
// of the three tests, and 1,000 sites give 10,000.
recalculate_bench::TTimes Measure(int siteCount)
{
    constexpr int layers = 10;
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    group::TGroup* whole = document->GetGroupManager()->GetWholeGroup();
    std::vector<int32_t> layerIds;
    for (int i = 0; i < layers; ++i) {
        TLayer* layer = document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(i));
        layer->SetGroundType(ecGroundType::natural_ground);
        layer->SetSoilType(ecRockSoilType::cray);
        layerIds.push_back(layer->GetId());
    }
    auto* spt = dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
    organize::TBasicTest* triaxial = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B0521"));
    organize::TBasicTest* unconfined = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216"));
    for (int s = 0; s < siteCount; ++s) {
        TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
        site->SetName(QStringLiteral("S%1").arg(s));
        whole->AddSite(site->GetId());
        std::vector<quarn::TDepthIntObject> bounds;
        for (int i = 0; i < layers; ++i) {
            quarn::TDepthIntObject bound;
            bound.Value = layerIds[static_cast<size_t>(i)];
            // Bounds deepen by 1.0 per layer, from 1.0 for the first to 10.0 for the tenth, in the
            // same order at every site.
            bound.Depth = quarn::TDepth(1.0 + i);
            bounds.push_back(bound);
        }
        site->SetLayerDepths(bounds);
        for (int i = 0; i < layers; ++i) {
            auto* row = dynamic_cast<organize::TSptData*>(spt->NewData());
            row->SetSiteId(site->GetId());
            row->SetLayerId(layerIds[static_cast<size_t>(i)]);
            // Cycles from 5 to 44: site 30 with layer 9 gives 44, and site 31 with layer 9 starts
            // again at 5.
            row->SetValue(9, quarn::TValiant(static_cast<double>(5 + (s + i) % 40)));
            row->SetValue(10, quarn::TValiant(int32_t(300)));
            for (organize::TBasicTest* test : {triaxial, unconfined}) {
                // The test's code is part of the sample name, so the two samples of one layer at a
                // site get different names.
                TSampleId* sample = GetCurrentSampleIdManager()->AddSample(
                    site->GetId(), QStringLiteral("%1-%2").arg(test->GetCode()).arg(i));
                sample->SetLayerId(layerIds[static_cast<size_t>(i)]);
                organize::TBasicData* data = test->NewData();
                // The sample must be known to the row before RefreshFromSample reads from it.
                data->SetSampleId(sample->GetId());
                data->RefreshFromSample();
                // Each test has its own key. The first gets values from 10 to 39, the other from
                // 40 to 129.
                if (test == triaxial)
                    setValue(data, "total_stress_regular_compression_c", 10.0 + (s + i) % 30);
                else
                    setValue(data, "unconfined_compression_strength", 40.0 + (s * 7 + i) % 90);
            }
        }
    }
    // Runs once after all rows are in, not once per row.
    document->GetTestDataManager()->Refresh();

    auto* nSheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(GetCurrentCalcManager()->GetOrCreate(1));
    auto nObject = std::make_shared<calc::TRepresentiveNValueCalcObject>(nSheet);
    nObject->SetGroup(whole->GetId());
    nObject->RebuildDatas();
    // Sheet 1 gets its values here, before sheet 3 is set up and outside the timed call.
    nObject->Recalculate();
    nSheet->AddObject(nObject);

    auto* sheet = dynamic_cast<calc::TViscosityCalc*>(GetCurrentCalcManager()->GetOrCreate(3));
    auto object = std::make_shared<calc::TViscosityCalcObject>(sheet);
    object->SetGroup(whole->GetId());
    object->RebuildDatas();
    // Switches all six methods on after the rows exist and before the object joins the sheet.
    object->SetMethods(true, true, true, true, true, true);
    sheet->AddObject(object);
    // Each pass collects and calculates everything again.
    const recalculate_bench::TTimes times = recalculate_bench::Time([sheet] { sheet->RecalculateAll(); });
    // The timed lambda holds a plain pointer to the sheet, so the document is cleared only after
    // timing has ended.
    document->Clear();
    return times;
}

void BM_CohesionRecalculateAll(benchmark::State& state)
{
    // The frameworks are installed before the document is set up and before Measure asks for tests
    // and sheets by code or number.
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    {
        TDataManagerHolder holder;
        GetDefaultDataManager()->TakeOver(*holder.Make(false));
        holder.Release();
    }
    // Measure is passed as a function, and the helper calls it with the site counts.
    recalculate_bench::RunSitesRatio(state, "cohesion", Measure);
}
BENCHMARK(BM_CohesionRecalculateAll)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quarn::platform::SilentMessageService silent;
    // Set before any benchmark runs and reset below while silent still exists.
    quarn::platform::setMessageService(&silent);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quarn::platform::setMessageService(nullptr);
    return 0;
}
