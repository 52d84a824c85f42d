// The open of a project of 6,021 grain-size rows, each with its stored data
// sheet (a delivered sheet of the public folders copied in turn, or a
// generated one without them), as this build saves it and as the builds
// before the form mark saved it. The rows hold their curves' fractions, so
// the older file's check parses every stored sheet once at its opening; the
// file of the current form reads none. Prints both open times (CPU, best of
// a few runs in turns) and their ratio. The open of the older file stands
// for every open before the check was gated, that of the marked file for
// the open before the check existed.

#include "Realdatabench.h"
#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int kRows = 6021;

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A delivered grain-size sheet with sieve and sedimentation points, or a
// generated one of 14 points.
QByteArray grainSizeSheet()
{
    QFile file(realdatabench::realDataDir() + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/TEST/BRG0001/TS001004.XML"));
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    QString points;
    for (int i = 0; i < 14; ++i)
        points += QStringLiteral("<粒径加積曲線_粒径情報><粒径>%1</粒径><通過質量百分率>%2</通過質量百分率>"
                                 "</粒径加積曲線_粒径情報>")
                      .arg(0.001 * (1 << i))
                      .arg(5.0 + 6.5 * i);
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE データシート情報 SYSTEM \"X.DTD\">\n<データシート情報><試験結果>") +
            points + QStringLiteral("</試験結果></データシート情報>\n"))
        .toUtf8();
}

// The default document renewed and filled: a site per ten rows, a sample
// and a delivered row per sheet, the sheet stored as the row's original,
// the rows taken in from their sheets.
void fillDocument()
{
    TDataManager* target = GetDefaultDataManager();
    {
        TDataManagerHolder holder;
        target->TakeOver(*holder.Make(false));
        holder.Release();
    }
    SetCurrentDataManager(target);
    const QByteArray sheet = grainSizeSheet();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    TOriginalManager* originals = GetCurrentOriginalManager();
    original::TProject* project = originals->FindProject(sites->GetProject(0)->GetId());
    auto* test = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1204"));
    TSite* site = nullptr;
    original::TBoring* boring = nullptr;
    for (int i = 0; i < kRows; ++i) {
        if (i % 10 == 0) {
            site = sites->AddSite(sites->GetProject(0)->GetId());
            site->SetName(QStringLiteral("B-%1").arg(i / 10));
            boring = project->AddBoring(site->GetId());
        }
        TSampleId* sample = samples->AddSample(site->GetId(), QString::number(i % 10));
        sample->SetDepthRange(quarn::TDepth(1.0 + i % 10), quarn::TDepth(1.5 + i % 10), quarn::NoValueInt);
        auto* row = static_cast<organize::TSimpleData*>(test->NewData());
        row->SetUserInput(false);
        row->SetCode(QStringLiteral("A1204"));
        row->SetSampleId(sample->GetId());
        row->RefreshFromSample();
        const QString name = QStringLiteral("S%1.XML").arg(i, 6, 10, QLatin1Char('0'));
        original::TTest* record = boring->AddTest(QStringLiteral("A1204"), QString());
        record->SetTestDataId(row->GetId());
        record->SetSampleId(sample->GetId());
        record->SetXmlFile(name);
        target->GetArchive()->WriteEntry(record->GetXmlEntry(), sheet, true);
    }
    test->TakeInFromOriginals();
}

// A copy of the saved file whose project entry has no form mark.
bool writeUnmarked(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    quarn::TZipFileIo zip;
    QByteArray bytes;
    if (!zip.Open(to, 0) || !zip.ReadEntry(QStringLiteral("project_site.xml"), bytes, true))
        return false;
    const qsizetype before = bytes.size();
    bytes.replace(QByteArrayLiteral(" format=\"1\""), QByteArray());
    const bool ok =
        bytes.size() < before && zip.WriteEntry(QStringLiteral("project_site.xml"), bytes, true) && zip.Save(to, false);
    zip.Close(true);
    return ok;
}

void BM_GrainSizeProjectOpen(benchmark::State& state)
{
    static quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    organize::InstallOrganizeFramework();
    fillDocument();
    QTemporaryDir dir;
    const QString marked = dir.filePath(QStringLiteral("marked.gxr"));
    const QString unmarked = dir.filePath(QStringLiteral("unmarked.gxr"));
    TDataManager* document = GetDefaultDataManager();
    if (!document->SaveToFile(marked) || !writeUnmarked(marked, unmarked)) {
        state.SkipWithError("the project could not be saved");
        return;
    }
    for (auto _ : state) {
        double best[2] = {1e30, 1e30};
        bool opened = true;
        for (int run = 0; run < 5; ++run) {
            for (int kind = 0; kind < 2; ++kind) {
                document->Clear();
                const double start = cpuSeconds();
                opened = document->Open(kind == 0 ? marked : unmarked) && opened;
                best[kind] = std::min(best[kind], cpuSeconds() - start);
            }
        }
        if (!opened) {
            state.SkipWithError("an open failed");
            return;
        }
        std::printf("open of %d grain-size rows: %.3f s CPU as this build saves it, %.3f s as the builds before "
                    "the form mark saved it (ratio %.2f)\n",
                    kRows, best[0], best[1], best[0] / best[1]);
        state.counters["marked_s"] = best[0];
        state.counters["unmarked_s"] = best[1];
    }
    document->Clear();
    quarn::platform::setMessageService(nullptr);
}
BENCHMARK(BM_GrainSizeProjectOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // As in the program, where the document finds its folders through the
    // application object.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
