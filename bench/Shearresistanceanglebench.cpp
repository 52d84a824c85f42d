// The shear resistance angle sheet, every method on, over 1,000 sites
// against 100 sites in the same run: the same 10 layers, one data set of
// all sites with an overburden stress location per site, and at each site
// 10 SPT rows and one triaxial and one unconfined sample per layer.
// RecalculateAll of the sheet; the ratio "large / small" should stay near
// 10: every test is walked once per data set, not once per layer, and a
// corrected-N datum finds the location of its site without walking the
// list of locations.
// Each pass starts with the caches swept (Recalculatebench.h says why).

#include "Strengthbenchdocument.h"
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

#include "Recalculatebench.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>


namespace {

recalculate_bench::TTimes Measure(int siteCount)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    const strengthbench::TDocument built = strengthbench::BuildDocument(siteCount);
    calc::TShearResistanceAngleCalc* sheet = built.sheet;
    // Each pass collects and calculates everything again.
    const recalculate_bench::TTimes times = recalculate_bench::Time([sheet] { sheet->RecalculateAll(); });
    document->Clear();
    return times;
}

void BM_ShearResistanceAngleRecalculateAll(benchmark::State& state)
{
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    {
        TDataManagerHolder holder;
        GetDefaultDataManager()->TakeOver(*holder.Make(false));
        holder.Release();
    }
    recalculate_bench::RunSitesRatio(state, "shear resistance angle", Measure);
}
BENCHMARK(BM_ShearResistanceAngleRecalculateAll)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
