// The largest projects the program saves and opens again, at full size (the
// tests show the rule against small ceilings, see Inputlimits.h):
//
// - "largest project": ten times the 161 public folders as distinct borings,
//   4,600 borings, 4,600 grain-size rows, the representative N value sheet
//   and an overburden stress sheet of a location per boring, and an SPT
//   entry as large as that of ten times the real 5,400 records (13.45 MB and
//   376,224 elements each time): the records made here carry fewer values
//   than delivered ones, so 160,000 of them stand for the 54,000. Built through the public calls, saved, then
//   opened in a process forked at start that does nothing but the open: the
//   growth of its peak resident memory over the open against the bytes of
//   all entries of the file, the bound of Projectbench's "open peak memory"
//   line.
// - "past the former ceilings": the kinds the former 1,000,000-node and
//   64 MiB ceilings refused, each beyond them at once: a grain-size test of
//   10,021 rows, an SPT test as large as one of 20,000 delivered records
//   (1.4 million elements, 58,000 of the records made here) and an
//   overburden sheet of 7,000 sites of ten layers.
//
// Each is checked to come back whole (borings, samples, grain-size rows,
// locations, and no warning of anything left out; the SPT rows themselves
// are made again from the stored boring logs at every open, which a built
// document has none of) and its entry sizes are printed with the ceilings. Prints "target" lines with
// their bounds; scripts/bench collects them.

#include "Forkedopen.h"
#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Representivenvalue.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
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
#include "platform/Inputlimits.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "values/Depthrecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct TSize {
    const char* label;
    int sites;
    int sptRecords;
    int grainRows;
    bool overburden;
};

constexpr TSize kLargest{"largest project", 4'600, 160'000, 4'600, true};
constexpr TSize kPastFormer{"past the former ceilings", 7'000, 58'000, 10'021, true};

// What must come back after the open.
struct TCounts {
    int sites = 0;
    int samples = 0;
    int sptRows = 0;
    int grainRows = 0;
    int locations = 0;
    int warnings = 0;
    // The SPT rows are not compared: see above.
    bool operator==(const TCounts& other) const
    {
        return sites == other.sites && samples == other.samples && grainRows == other.grainRows &&
               locations == other.locations && warnings == other.warnings;
    }
};

TCounts countsOf(TDataManager* document)
{
    TCounts counts;
    counts.sites = document->GetProjectSiteManager()->GetSiteCount();
    counts.samples = document->GetSampleIdManager()->GetSampleCount();
    auto* organize = dynamic_cast<TOrganizeManager*>(document->GetOrganizeRegistry());
    if (organize) {
        if (organize::TBasicTest* spt = organize->GetTestByCode(QStringLiteral("A1219")).get())
            counts.sptRows = spt->GetDataCount();
        if (organize::TBasicTest* grain = organize->GetTestByCode(QStringLiteral("A1204")).get())
            counts.grainRows = grain->GetDataCount();
    }
    if (auto* calcs = dynamic_cast<TCalcManager*>(document->GetCalcRegistry())) {
        if (calc::TBasicCalc* sheet = calcs->FindByKind(101); sheet && sheet->GetObjectCount() > 0)
            counts.locations = sheet->GetObject(0)->GetDataCount();
        counts.warnings += int(calcs->GetLoadWarnings().size());
    }
    if (organize)
        counts.warnings += int(organize->GetLoadWarnings().size());
    counts.warnings += int(document->GetLoadWarnings().size());
    return counts;
}

bool installed = false;

void install()
{
    if (installed)
        return;
    installed = true;
    static quarn::platform::RecordingMessageService quiet;
    quarn::platform::setMessageService(&quiet);
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    TDataManagerHolder holder;
    GetDefaultDataManager()->TakeOver(*holder.Make(false));
    holder.Release();
}

// The document of the size, built into the cleared default document: ten
// layers a boring, the SPT records spread over the borings, a grain-size
// sample per row, the N value sheet over the one data set and an overburden
// location per boring.
void build(const TSize& size)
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
        layer->SetSoilType(i % 2 ? ecRockSoilType::sand : ecRockSoilType::cray);
        layerIds.push_back(layer->GetId());
    }
    TOrganizeManager* organize = GetCurrentOrganizeManager();
    auto* spt = dynamic_cast<organize::TSpt*>(organize->GetOrCreateTest(QStringLiteral("A1219")));
    organize::TBasicTest* grain = organize->GetOrCreateTest(QStringLiteral("A1204"));
    int sptLeft = size.sptRecords;
    int grainLeft = size.grainRows;
    for (int s = 0; s < size.sites; ++s) {
        TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
        site->SetName(QStringLiteral("B%1").arg(s, 5, 10, QLatin1Char('0')));
        whole->AddSite(site->GetId());
        std::vector<quarn::TDepthIntObject> bounds;
        for (int i = 0; i < layers; ++i) {
            quarn::TDepthIntObject bound;
            bound.Value = layerIds[static_cast<size_t>(i)];
            bound.Depth = quarn::TDepth(2.0 * (i + 1));
            bounds.push_back(bound);
        }
        site->SetLayerDepths(bounds);
        const int records = sptLeft / (size.sites - s);
        sptLeft -= records;
        for (int r = 0; r < records; ++r) {
            auto* row = dynamic_cast<organize::TSptData*>(spt->NewData());
            row->SetSiteId(site->GetId());
            row->SetLayerId(layerIds[static_cast<size_t>(r % layers)]);
            row->SetValue(9, quarn::TValiant(static_cast<double>(3 + (s + r) % 45)));
            row->SetValue(10, quarn::TValiant(int32_t(300)));
            row->SetStDepth(quarn::TDepth(1.0 + r));
            row->SetEdDepth(quarn::TDepth(1.3 + r));
        }
        const int rows = grainLeft / (size.sites - s);
        grainLeft -= rows;
        for (int r = 0; r < rows; ++r) {
            TSampleId* sample =
                GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T-%1").arg(r + 1));
            sample->SetLayerId(layerIds[static_cast<size_t>(r % layers)]);
            organize::TBasicData* data = grain->NewData();
            data->SetSampleId(sample->GetId());
            data->RefreshFromSample();
        }
    }
    document->GetTestDataManager()->Refresh();

    auto* nSheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(GetCurrentCalcManager()->GetOrCreate(1));
    auto nObject = std::make_shared<calc::TRepresentiveNValueCalcObject>(nSheet);
    nObject->SetGroup(whole->GetId());
    nObject->RebuildDatas();
    nObject->Recalculate();
    nSheet->AddObject(nObject);
    if (size.overburden) {
        auto* stresses = dynamic_cast<calc::TOverburdenStressCalc*>(GetCurrentCalcManager()->GetOrCreate(101));
        auto stressSet = std::make_shared<calc::TOverburdenStressCalcObject>(stresses);
        stressSet->SetGroup(whole->GetId());
        stresses->AddObject(stressSet);
        auto* set = dynamic_cast<calc::TOverburdenStressCalcObject*>(stresses->FindObjectByGroup(whole->GetId()));
        for (int i = 0; i < sites->GetSiteCount(); ++i)
            set->BuildLayersFromSite(sites->GetSite(i)->GetId());
    }
}

// The entries of the saved file: the bytes of all, and the largest XML
// entry's bytes and nodes against the ceilings.
void printEntries(const QString& path, qint64& allBytes)
{
    allBytes = 0;
    quarn::TZipFileIo zip;
    if (!zip.Open(path, 0))
        return;
    QString largest;
    qint64 largestBytes = 0;
    qint64 largestNodes = 0;
    for (const auto& entry : zip.Entries()) {
        QByteArray bytes;
        if (!zip.ReadEntry(entry->name, bytes, true))
            continue;
        allBytes += bytes.size();
        const qint64 nodes = quarn::MeasureWrittenXml(bytes).nodes;
        std::printf("  %-40s %10.2f MB %10lld nodes\n", qPrintable(entry->name), double(bytes.size()) / 1e6,
                    static_cast<long long>(nodes));
        if (nodes > largestNodes) {
            largest = entry->name;
            largestBytes = bytes.size();
            largestNodes = nodes;
        }
    }
    zip.Close(true);
    std::printf("largest entry %s: %.2f MB of %.0f MB, %lld nodes of %lld\n", qPrintable(largest),
                double(largestBytes) / 1e6, double(TDataManager::RegistryEntryMaxBytes()) / 1e6,
                static_cast<long long>(largestNodes), static_cast<long long>(TDataManager::RegistryEntryMaxNodes()));
}

// In a helper forked at start (Forkedopen.h, as Projectbench's, so that
// the build's peak stays out of the figure): the open of one project and
// "before after ok seconds sites samples spt grain locations warnings".
std::string openAndCount(const QString& path)
{
    install();
    TDataManager* document = GetDefaultDataManager();
    const long before = forkedopen::MaxResidentKb();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = document->Open(path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long after = forkedopen::MaxResidentKb();
    const TCounts c = countsOf(document);
    char line[256];
    std::snprintf(line, sizeof line, "%ld %ld %d %.3f %d %d %d %d %d %d\n", before, after, ok ? 1 : 0, seconds,
                  c.sites, c.samples, c.sptRows, c.grainRows, c.locations, c.warnings);
    return line;
}

struct TOpened {
    long before = 0;
    long after = 0;
    double seconds = 0;
    TCounts counts;
};

bool openInHelper(std::size_t index, const QString& path, TOpened& opened)
{
    std::string line;
    int ok = 0;
    TCounts& c = opened.counts;
    return forkedopen::Ask(index, path, line) &&
           std::sscanf(line.c_str(), "%ld %ld %d %lf %d %d %d %d %d %d", &opened.before, &opened.after, &ok,
                       &opened.seconds, &c.sites, &c.samples, &c.sptRows, &c.grainRows, &c.locations,
                       &c.warnings) == 10 &&
           ok == 1;
}

void printTarget(const std::string& label, double figure, double bound)
{
    std::printf("target %s: %.2f (at most %.2f) %s\n", label.c_str(), figure, bound, figure <= bound ? "ok" : "over");
}

void saveAndReopen(benchmark::State& state, const TSize& size, std::size_t helper, bool memoryTarget)
{
    install();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.gxr"));
    for (auto _ : state) {
        build(size);
        const TCounts built = countsOf(GetDefaultDataManager());
        const auto start = std::chrono::steady_clock::now();
        const bool saved = GetDefaultDataManager()->SaveToFile(path);
        const double saveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        GetDefaultDataManager()->Clear();
        if (!saved) {
            state.SkipWithError("the save was refused");
            return;
        }
        std::printf("%s: %d borings, %d samples, %d SPT records, %d grain-size rows, %d overburden locations; "
                    "saved in %.2f s\n",
                    size.label, built.sites, built.samples, built.sptRows, built.grainRows, built.locations,
                    saveSeconds);
        qint64 bytes = 0;
        printEntries(path, bytes);
        TOpened opened;
        if (!openInHelper(helper, path, opened)) {
            state.SkipWithError("the open in the helper process failed");
            return;
        }
        const double growth = double(opened.after - opened.before) * 1024.0;
        std::printf("%s opened in %.2f s; peak resident %.1f MB before, %.1f MB after, growth %.1f MB over %.1f MB "
                    "of entries\n",
                    size.label, opened.seconds, double(opened.before) / 1024.0, double(opened.after) / 1024.0,
                    growth / 1e6, double(bytes) / 1e6);
        const bool whole = opened.counts == built;
        if (!whole)
            std::printf("%s came back with %d borings, %d samples, %d grain-size rows, %d locations, %d warnings\n",
                        size.label, opened.counts.sites, opened.counts.samples, opened.counts.grainRows,
                        opened.counts.locations, opened.counts.warnings);
        printTarget(std::string("5 ") + size.label + " reopened short (0 whole)", whole ? 0.0 : 1.0, 0.0);
        if (memoryTarget)
            printTarget(std::string("5 open of the ") + size.label + " peak memory / entry bytes",
                        growth / double(bytes), 3.0);
        state.counters["open_s"] = opened.seconds;
        state.counters["peak_growth_MB"] = growth / 1e6;
    }
}

void BM_LargestProjectOpen(benchmark::State& state)
{
    saveAndReopen(state, kLargest, 0, true);
}
BENCHMARK(BM_LargestProjectOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_PastTheFormerCeilings(benchmark::State& state)
{
    saveAndReopen(state, kPastFormer, 1, false);
}
BENCHMARK(BM_PastTheFormerCeilings)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    forkedopen::Start(openAndCount);
    forkedopen::Start(openAndCount);
    benchmark::RunSpecifiedBenchmarks();
    forkedopen::StopAll();
    if (installed) {
        GetDefaultDataManager()->Clear();
        quarn::platform::setMessageService(nullptr);
    }
    benchmark::Shutdown();
    return 0;
}
