// The representative permeability sheet (every method on, Creager for the
// particle sizes) over 1,000 layers against 100 layers in the same run,
// with two field, two laboratory and two particle-size rows per layer:
// RecalculateAll of the sheet. The ratio "large / small" should stay near
// 10: a data set takes the rows of every layer from one walk of each test,
// and a source reads its value through its row, not by looking the row up
// in the test.

#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Representivepermeabilitycalc.h"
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
#include "organize/Particlesizetest.h"
#include "organize/Sitetest.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "values/Depthrecord.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Fills the default document with one site of many layers and test rows, then times a single
// recalculation of the sheet over it. Measure does this for one layer count and empties the
// document before and after, so the two sizes share nothing but the installed frameworks and the
// default document itself. The benchmark calls it for 100 and then 1,000 layers and keeps only the
// quotient, which cancels out the speed of the machine.
double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Adds a sample to the site and a row for it to the test named by code. The refresh comes last,
// when the sample has its layer and the row has its sample. The cast is unchecked, so code must
// name a test whose rows are TSimpleData.
organize::TSimpleData* sampleRow(const QString& code, int32_t siteId, int32_t layerId, int number)
{
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(siteId, QStringLiteral("S%1").arg(number));
    sample->SetLayerId(layerId);
    auto* row = static_cast<organize::TSimpleData*>(GetCurrentOrganizeManager()->GetOrCreateTest(code)->NewData());
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    return row;
}

double Measure(int layers)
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
        const int32_t id = document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(i))->GetId();
        layerIds.push_back(id);
        quarn::TDepthIntObject bound;
        bound.Value = id;
        // Boundaries lie one unit apart, from 1.0 for layer 0 to 1000.0 for layer 999, so the
        // depths rise strictly.
        bound.Depth = quarn::TDepth(1.0 + i);
        bounds.push_back(bound);
    }
    site->SetLayerDepths(bounds);
    organize::TBasicTest* field = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B1314"));
    // Counts on across layers and both sample tests, so each sample gets its own name: four per
    // layer, S1 to S400 for 100 layers.
    int samples = 0;
    for (int layer = 0; layer < layers; ++layer) {
        const int32_t layerId = layerIds[static_cast<size_t>(layer)];
        for (int k = 0; k < 2; ++k) {
            auto* row = dynamic_cast<organize::TSiteTestData*>(field->NewData());
            row->SetSiteId(site->GetId());
            row->RefreshFromSample();
            // Field rows have no sample here, so the layer is set on the row itself.
            row->SetLayerKey(layerId);
            // The exponent runs from 4 to 7 and stays one digit, which the fixed 0 before it
            // relies on: layer 5 with k = 1 gives "2.0E-05".
            row->SetValueText(row->FindValueIndex(QStringLiteral("permeability")),
                              QStringLiteral("%1.0E-0%2").arg(1 + k).arg(4 + layer % 4));
            organize::TSimpleData* room = sampleRow(QStringLiteral("A1218"), site->GetId(), layerId, ++samples);
            room->SetValueText(room->FindValueIndex(QStringLiteral("permeability")), QStringLiteral("3.0E-08"));
            organize::TSimpleData* particle = sampleRow(QStringLiteral("A1204"), site->GetId(), layerId, ++samples);
            particle->SetValueText(organize::TParticleSizeTest::kD10, QStringLiteral("0.05"));
            particle->SetValueText(organize::TParticleSizeTest::kD20, QStringLiteral("0.%1").arg(1 + k));
        }
    }
    auto* sheet = dynamic_cast<calc::TRepresentivePermeabilityCalc*>(GetCurrentCalcManager()->GetOrCreate(10));
    auto object = std::make_shared<calc::TRepresentivePermeabilityCalcObject>(sheet);
    object->SetGroup(whole->GetId());
    object->SetMethods(true, true, calc::representive_permeability::ecParticleSizeCalcMethod::creager, true);
    object->RebuildDatas();
    // A first calculation outside the timer, made before the field value changes below, so that
    // the timed pass starts from a sheet that already has results.
    object->Recalculate();
    sheet->AddObject(object);
    // A change for the whole recalculation to find.
    field->GetData(0)->SetValueText(7, QStringLiteral("5.0E-05"));
    // Only RecalculateAll lies between the two clock readings; building the document and clearing
    // it are left out.
    const auto start = std::chrono::steady_clock::now();
    sheet->RecalculateAll();
    const double elapsed = seconds(start);
    document->Clear();
    return elapsed;
}

void BM_PermeabilityRecalculateAll(benchmark::State& state)
{
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    {
        // The new document is made after the installs, and the default document takes it over
        // before Measure first uses it.
        TDataManagerHolder holder;
        GetDefaultDataManager()->TakeOver(*holder.Make(false));
        holder.Release();
    }
    double ratio = 0;
    for (auto _ : state) {
        const double small = Measure(100);
        const double large = Measure(1000);
        // Ten times the layers gives about 10 if the work grows linearly and about 100 if it grows
        // with the square. A small time of zero gives 0 instead of a division by zero.
        ratio = small > 0 ? large / small : 0;
    }
    state.counters["recalculate_all_ratio"] = ratio;
    // The bound of 20 leaves a factor of two above linear growth: 5 ms against 60 ms prints 12.00
    // and ok.
    std::printf("target permeability RecalculateAll 1000 / 100 layers: %.2f (at most 20.00) %s\n", ratio,
                ratio < 20 ? "ok" : "over");
}
// The time the library reports covers both whole Measure calls, setup included, so the counter is
// the figure to read.
BENCHMARK(BM_PermeabilityRecalculateAll)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The service is a local of main, so its pointer is withdrawn before the object is destroyed.
    quarn::platform::setMessageService(nullptr);
    return 0;
}
