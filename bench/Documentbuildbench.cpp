// Building the document of the strength benchmarks through the public calls,
// for 1,000 sites against 100 in the same run: ten layers, then per site its
// layer boundaries (SetLayerDepths), 10 SPT rows and one triaxial and one
// unconfined sample per layer; the test data, the representative N value
// sheet over the one data set, an overburden stress location per site and
// the shear resistance angle sheet. The ratio "large / small" should stay
// at most 12: a site's layer change re-derives what depends on that site
// only, and an announcement reaches only the objects that listen for it.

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

#include <chrono>
#include <cstdio>

namespace {

void setValue(organize::TBasicData* row, const char* key, double value)
{
    const int32_t index = row->FindValueIndex(QString::fromLatin1(key));
    if (index < 0)
        return;
    quarn::TValiant cell = row->GetValue(index);
    cell.SetText(QString::number(value));
    row->SetValue(index, cell);
}

// Seconds to build the document of siteCount sites; the sheets' figures are
// checked to have been computed (nRows counts the N value rows).
double Build(int siteCount, int& nRows)
{
    constexpr int layers = 10;
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    const auto start = std::chrono::steady_clock::now();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    group::TGroup* whole = document->GetGroupManager()->GetWholeGroup();
    std::vector<int32_t> layerIds;
    for (int i = 0; i < layers; ++i) {
        TLayer* layer = document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(i));
        layer->SetGroundType(ecGroundType::natural_ground);
        layer->SetSoilType(i % 2 ? ecRockSoilType::sand : ecRockSoilType::gravel);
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
            bound.Depth = quarn::TDepth(1.0 + i);
            bounds.push_back(bound);
        }
        site->SetLayerDepths(bounds);
        for (int i = 0; i < layers; ++i) {
            auto* row = dynamic_cast<organize::TSptData*>(spt->NewData());
            row->SetSiteId(site->GetId());
            row->SetLayerId(layerIds[static_cast<size_t>(i)]);
            row->SetValue(9, quarn::TValiant(static_cast<double>(5 + (s + i) % 40)));
            row->SetValue(10, quarn::TValiant(int32_t(300)));
            row->SetStDepth(quarn::TDepth(0.3 + i));
            row->SetEdDepth(quarn::TDepth(0.6 + i));
            for (organize::TBasicTest* test : {triaxial, unconfined}) {
                TSampleId* sample = GetCurrentSampleIdManager()->AddSample(
                    site->GetId(), QStringLiteral("%1-%2").arg(test->GetCode()).arg(i));
                sample->SetLayerId(layerIds[static_cast<size_t>(i)]);
                organize::TBasicData* data = test->NewData();
                data->SetSampleId(sample->GetId());
                data->RefreshFromSample();
                if (test == triaxial)
                    setValue(data, "total_stress_regular_compression_f", 10.0 + (s + i) % 30);
                else
                    setValue(data, "unconfined_compression_strength", 40.0 + (s * 7 + i) % 90);
            }
        }
    }
    document->GetTestDataManager()->Refresh();

    auto* nSheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(GetCurrentCalcManager()->GetOrCreate(1));
    auto nObject = std::make_shared<calc::TRepresentiveNValueCalcObject>(nSheet);
    nObject->SetGroup(whole->GetId());
    nObject->RebuildDatas();
    nObject->Recalculate();
    nSheet->AddObject(nObject);

    auto* stresses = dynamic_cast<calc::TOverburdenStressCalc*>(GetCurrentCalcManager()->GetOrCreate(101));
    auto stressSet = std::make_shared<calc::TOverburdenStressCalcObject>(stresses);
    stressSet->SetGroup(whole->GetId());
    stresses->AddObject(stressSet);
    auto* set = dynamic_cast<calc::TOverburdenStressCalcObject*>(stresses->FindObjectByGroup(whole->GetId()));
    std::vector<int32_t> locations;
    for (int i = 0; i < sites->GetSiteCount(); ++i)
        locations.push_back(set->BuildLayersFromSite(sites->GetSite(i)->GetId()));

    auto* sheet = dynamic_cast<calc::TShearResistanceAngleCalc*>(GetCurrentCalcManager()->GetOrCreate(4));
    auto object = std::make_shared<calc::TShearResistanceAngleCalcObject>(sheet);
    object->SetGroup(whole->GetId());
    for (int32_t id : locations)
        object->GetOverburdenStressIds().Add(id);
    object->RebuildDatas();
    object->SetMethods(true, true, true, true, true, true);
    sheet->AddObject(object);
    sheet->RecalculateAll();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nRows = spt->GetDataCount();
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
    for (auto _ : state) {
        // The small document is built a few times (the best kept), so that
        // its figure is not one pass of a cold start.
        for (int i = 0; i < 3; ++i) {
            const double elapsed = Build(100, smallRows);
            if (i == 0 || elapsed < small)
                small = elapsed;
        }
        large = Build(1000, largeRows);
    }
    state.counters["100 sites s"] = small;
    state.counters["1000 sites s"] = large;
    state.counters["spt rows"] = largeRows;
    const double ratio = small > 0 ? large / small : 0;
    // A document that lost its rows would build fast for the wrong reason.
    const bool built = smallRows == 100 * 10 && largeRows == 1000 * 10;
    std::printf("target build of the strength document, 1,000 / 100 sites: %.2f (at most 12.00) %s\n", ratio,
                !built          ? "not built"
                : ratio <= 12.0 ? "ok"
                                : "over");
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
