// The shear resistance angle window's activation on a document of 1,000
// sites against one of 100 in the same run: the sheet of every method over
// one data set of all sites (ten layers, ten SPT rows and a triaxial and an
// unconfined sample per site and layer, an overburden stress location per
// site). Each pass activates the window (the whole sheet recalculated, the
// shown page refilled) and fills the summary and the corrected-N pages. The
// ratio "large / small" should stay near 10.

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
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "values/Depthrecord.h"
#include "windows/calc/Shearresistanceangledlg.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Corrected-N items the last measure showed for the first layer.
int filledRows = 0;

void setValue(organize::TBasicData* row, const char* key, double value)
{
    const int32_t index = row->FindValueIndex(QString::fromLatin1(key));
    if (index < 0)
        return;
    quarn::TValiant cell = row->GetValue(index);
    cell.SetText(QString::number(value));
    row->SetValue(index, cell);
}

double Measure(int siteCount)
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
    object->Recalculate();

    double best = 0;
    int rows = 0;
    {
        TShearResistanceAngleDialog* window = nullptr;
        if (TShearResistanceAngleDialog::Show(nullptr, sheet))
            window = TShearResistanceAngleDialog::Instance();
        if (!window) {
            document->Clear();
            return 0;
        }
        window->SetActivePage(window->SummaryTab);
        window->FormActivate();
        for (int pass = 0; pass < 3; ++pass) {
            const auto start = std::chrono::steady_clock::now();
            window->SetActivePage(window->SummaryTab);
            window->FormActivate();
            window->SetActivePage(window->EstimateFromN1ValueTab);
            window->ShowN1ValuePage();
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (pass == 0 || elapsed < best)
                best = elapsed;
        }
        rows = window->EstimateFromN1ValueTab->Sheet->RowCount() - 1;
        delete window;
    }
    filledRows = rows;
    document->Clear();
    return best;
}

void BM_ShearResistanceAngleWindowActivate(benchmark::State& state)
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
    bool shown = true;
    for (auto _ : state) {
        const double small = Measure(100);
        shown = filledRows > 0;
        const double large = Measure(1000);
        shown = shown && filledRows > 0;
        ratio = small > 0 ? large / small : 0;
        state.counters["small_ms"] = small * 1000.0;
        state.counters["large_ms"] = large * 1000.0;
    }
    state.counters["activate_ratio"] = ratio;
    if (!shown)
        std::printf("target shear resistance angle window activation, 1,000 / 100 sites: not measured\n");
    else
        std::printf("target shear resistance angle window activation, 1,000 / 100 sites: %.2f (at most 12.00) %s\n",
                    ratio, ratio <= 12.0 ? "ok" : "over");
}
BENCHMARK(BM_ShearResistanceAngleWindowActivate)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
