// The in-situ tables' derived rows on 1,000 and 10,000 records: the SPT row
// rebuild (AfterLoad) over records on sites with layer boundaries, and the
// PS layer division over delivered rows, each reported as a ratio against
// one plain pass over the same rows in the same run. The ratios must stay
// flat from 1,000 to 10,000: matching a segment to its old row must not scan
// every row. A third benchmark organizes the SPT tables of every real
// boring file (LoadBedFile, ReplaceTestDataOfSite, rebuild) against reading
// the files alone; without ../shared/realdata it says so and measures
// nothing.

#include "boringlog/Boringlog.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Registryseam.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "exchange/Beddocument.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Psloggingtest.h"
#include "organize/Spt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Records per site in the SPT and PS benchmarks. It stays the same as the table grows, so 1,000
// records make 50 sites and 10,000 make 500: only the number of sites rises, not the work within
// one.
constexpr int kPerSite = 20;

// Gives the default document the content of a newly made one, so that the sites and rows of an
// earlier benchmark do not add to this one's.
void renew()
{
    organize::InstallOrganizeFramework();
    TDataManager* target = GetDefaultDataManager();
    {
        TDataManagerHolder holder;
        target->TakeOver(*holder.Make(false));
        holder.Release();
    }
    // Must come last: addSite and the benchmarks reach their tables through the GetCurrent
    // functions, which have to lead to the renewed document.
    SetCurrentDataManager(target);
}

// Needs a current document with at least one project. The layers are looked up by name, so all
// sites share the same A and B and only the boundaries are new.
TSite* addSite(int index)
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    site->SetName(QStringLiteral("B-%1").arg(index));
    TLayer* a = GetCurrentDataManager()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("A"));
    TLayer* b = GetCurrentDataManager()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("B"));
    // A reaches down to 5.05 and B to 12.0. With the SPT depths used below, one record in twenty
    // crosses a boundary, the ninth from 5.0 to 5.3; the last ends at 10.8, still within B.
    for (const auto& [layer, depth] : {std::pair<TLayer*, double>{a, 5.05}, {b, 12.0}}) {
        auto boundary = std::make_shared<TLayerDepth>(site);
        boundary->SetLayerId(layer->GetId());
        boundary->SetLowerDepth(quarn::TDepth(depth));
        site->AddLayerDepth(boundary);
    }
    return site;
}

// Wall time of a single call. The steady clock is not moved by changes of the system time; callers
// keep the least of several calls.
template <typename F> double seconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SptRebuild(benchmark::State& state)
{
    renew();
    auto* spt = dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
    const int count = static_cast<int>(state.range(0));
    TSite* site = nullptr;
    for (int i = 0; i < count; ++i) {
        // True at i = 0, so site is set before its first use; then a new site begins at 20, 40 and
        // so on.
        if (i % kPerSite == 0)
            site = addSite(i / kPerSite);
        auto record = std::make_shared<organize::TSptTestData>(spt);
        record->SetSiteId(site->GetId());
        record->SetStDepth(quarn::TDepth(1.0 + (i % kPerSite) * 0.5));
        record->SetEdDepth(quarn::TDepth(1.3 + (i % kPerSite) * 0.5));
        // Three steps of 5 blows over 100 each, with running totals of 5, 10, 15 and 100, 200,
        // 300.
        for (int s = 0; s < 3; ++s) {
            organize::TSptDetail step;
            step.count = 5;
            step.length = 100;
            step.totalCount = 5 * (s + 1);
            step.totalLength = 100 * (s + 1);
            record->details.push_back(step);
        }
        // Has to follow the loop, as the totals are drawn from the steps.
        record->RecountTotals();
        spt->AddTestData(record);
    }
    // One untimed build first, so that the plain pass has rows to read and each timed rebuild
    // meets old rows to match against.
    spt->AfterLoad();
    double plain = 1e300;
    double rebuild = 1e300;
    for (auto _ : state) {
        double sum = 0;
        plain = std::min(plain, seconds([&] {
                             for (int r = 0; r < spt->GetDataCount(); ++r)
                                 sum += spt->GetSptData(r)->GetMeasuredNValue();
                         }));
        benchmark::DoNotOptimize(sum);
        // Both passes run over the same table in the same iteration, so the speed of the machine
        // largely cancels out of the ratio: 0.1 ms and 2 ms give 20.
        rebuild = std::min(rebuild, seconds([&] { spt->AfterLoad(); }));
    }
    state.counters["ratio"] = plain > 0 ? rebuild / plain : 0;
    state.counters["rows"] = spt->GetDataCount();
}

void BM_PSDivision(benchmark::State& state)
{
    renew();
    auto* ps =
        dynamic_cast<organize::TPSLoggingTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B1122")));
    const int count = static_cast<int>(state.range(0));
    TSite* site = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % kPerSite == 0)
            site = addSite(i / kPerSite);
        organize::TPSLoggingData* row = ps->AppendData();
        row->SetSiteId(site->GetId());
        row->SetStDepth(quarn::TDepth((i % kPerSite) * 1.0));
        // Rows follow one another without gaps, 0 to 1 up to 19 to 20 on each site. The sixth, 5
        // to 6, crosses the boundary at 5.05, and the last eight lie below B's end at 12.0. Types
        // alternate between p and s, so neighbouring rows differ in type.
        row->SetEdDepth(quarn::TDepth((i % kPerSite) * 1.0 + 1.0));
        row->SetSpeed(100 + i % 7);
        row->SetType(i % 2 ? ecPSType::s : ecPSType::p);
    }
    ps->AfterLoad();
    double plain = 1e300;
    double division = 1e300;
    for (auto _ : state) {
        int64_t sum = 0;
        plain = std::min(plain, seconds([&] {
                             // The plain pass reads the delivered rows, whose number the division
                             // does not change; the layered rows are only counted at the end.
                             for (int r = 0; r < ps->GetOriginalDataCount(); ++r)
                                 sum += ps->GetOriginalData(r)->GetSpeed();
                         }));
        benchmark::DoNotOptimize(sum);
        division = std::min(division, seconds([&] { ps->AfterLoad(); }));
    }
    state.counters["ratio"] = plain > 0 ? division / plain : 0;
    state.counters["layered"] = ps->GetLayeredDataCount();
}

// Without the environment variable the folder is found from this source file's path as compiled
// in. A manifest that can't be opened gives an empty list, which the caller takes as no data.
QStringList realBoringFiles()
{
    const QByteArray env = qgetenv("PELORUM_REALDATA");
    const QString root =
        env.isEmpty() ? QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../shared/realdata")
                      : QString::fromLocal8Bit(env);
    QStringList files;
    QFile manifest(QDir(root).filePath(QStringLiteral("MANIFEST.tsv")));
    if (!manifest.open(QIODevice::ReadOnly))
        return files;
    while (!manifest.atEnd()) {
        const QStringList fields = QString::fromUtf8(manifest.readLine()).split(u'\t');
        // The first field is the path relative to the root, the sixth the kind of file. Shorter
        // lines are passed over, and readLine keeps the line end, so the sixth field matches only
        // where another follows it.
        if (fields.size() > 5 && fields[5] == u"ボーリング情報")
            files.append(QDir(root).filePath(fields[0]));
    }
    return files;
}

void BM_SptRealFiles(benchmark::State& state)
{
    const QStringList files = realBoringFiles();
    if (files.isEmpty()) {
        std::puts("shared/realdata not found: nothing measured");
        // The empty loop is still needed: the library expects a benchmark to run its loop to the
        // end before it returns.
        for (auto _ : state) {
        }
        return;
    }
    double read = 1e300;
    double organized = 1e300;
    for (auto _ : state) {
        read = std::min(read, seconds([&] {
                            for (const QString& path : files) {
                                quarn::TBoringLog log;
                                quarn::LoadBedFile(path, log);
                            }
                        }));
        // Done in each iteration but outside the timed part. The table is fetched anew afterwards,
        // as the one from before belongs to the replaced content.
        renew();
        auto* spt =
            dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
        organized = std::min(organized, seconds([&] {
                                 int index = 0;
                                 for (const QString& path : files) {
                                     quarn::TBoringLog log;
                                     // A file that does not load gets no site, and index moves on
                                     // only for those that do, so the names run B-0, B-1 without
                                     // gaps.
                                     if (!quarn::LoadBedFile(path, log))
                                         continue;
                                     TSite* site = addSite(index++);
                                     spt->ReplaceTestDataOfSite(site->GetId(), log);
                                 }
                                 // Once after all files, not once per file, and inside the timed
                                 // part.
                                 spt->TakeInFromOriginals();
                             }));
    }
    // The organized time includes reading the files again, so 1 would mean organizing costs
    // nothing: 2.0 s read and 2.6 s organized give 1.3.
    state.counters["ratio"] = read > 0 ? organized / read : 0;
}

} // namespace

// Three iterations give the minimums three tries each, while the table is built only once per
// size.
BENCHMARK(BM_SptRebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PSDivision)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SptRealFiles)->Unit(benchmark::kMillisecond)->Iterations(1);
