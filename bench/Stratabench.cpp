// Collecting the layer facts of one layer over every public delivered boring
// file, against reading every stored log once with nothing else done. The
// document holds one site per file (its log stored in the archive, its
// standard penetration records as "A1219" rows), one data set of all sites
// and one layer that every site holds down to its deepest record. The ratio
// "collect / read" must stay near 1: a collection reads each stored log once
// and walks nothing per site that grows with the project.
//
// The data come from $PELORUM_REALDATA or ../shared/realdata beside the
// repository; without them the benchmark is skipped with a message.

#include "boringlog/Boringlog.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Importseam.h"
#include "document/Layer.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "exchange/Beddocument.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"
#include "strata/Layerinformation.h"
#include "strata/Stratagraphymanager.h"
#include "strata/Stratainstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

QString realDataDir()
{
    const QByteArray env = qgetenv("PELORUM_REALDATA");
    const QString beside = QStringLiteral(PELORUM_SOURCE_DIR "/../shared/realdata");
    const QFileInfo info(env.isEmpty() ? beside : QString::fromLocal8Bit(env));
    return info.isDir() ? info.canonicalFilePath() : QString();
}

QStringList boringFiles()
{
    QStringList files;
    const QString dir = realDataDir();
    QFile manifest(QDir(dir).filePath(QStringLiteral("MANIFEST.tsv")));
    if (dir.isEmpty() || !manifest.open(QIODevice::ReadOnly))
        return files;
    QTextStream in(&manifest);
    in.setEncoding(QStringConverter::Utf8);
    in.readLine();
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(u'\t');
        if (fields.size() > 5 && fields[5] == u"ボーリング情報")
            files.append(QDir(dir).filePath(fields[0]));
    }
    return files;
}

bool readStoredLog(quarn::TZipFileIo& archive, const QString& entry, quarn::TBoringLog& log)
{
    QByteArray bytes;
    if (!archive.Contains(entry) || !archive.ReadEntry(entry, bytes, false))
        return false;
    return quarn::LoadBedDocument(bytes, log, quarn::BedFileExtension(entry).toUpper() != QStringLiteral(".XML"));
}

void setValue(organize::TSimpleData* row, const char* key, const QString& text)
{
    const QString name = QString::fromLatin1(key);
    if (row->FindValueIndex(name) == quarn::NoValueInt)
        row->DefineValueFormat(name, 3, 2, 0);
    row->SetValueText(row->FindValueIndex(name), text);
}

struct Corpus {
    std::vector<int32_t> siteIds;
    TLayer* layer = nullptr;
    int sptRows = 0;
};

// The default document filled once: a site per readable file.
const Corpus& corpus()
{
    static const Corpus data = [] {
        Corpus c;
        const QStringList files = boringFiles();
        if (files.isEmpty())
            return c;
        organize::InstallOrganizeFramework();
        stratagraphy::InstallStrataFramework();
        TImportHooks hooks;
        hooks.ReadBoringLogFromZip = readStoredLog;
        SetImportHooks(hooks);
        TDataManager* document = GetDefaultDataManager();
        {
            TDataManagerHolder holder;
            document->TakeOver(*holder.Make(false));
            holder.Release();
        }
        SetCurrentDataManager(document);
        TStratagraphyManager* strata = GetCurrentStratagraphyManager();
        c.layer = strata->FindOrAddLayerByName(QStringLiteral("全層"));
        auto* spt =
            dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
        for (int i = 0; i < files.size(); ++i) {
            QFile file(files[i]);
            quarn::TBoringLog log;
            if (!file.open(QIODevice::ReadOnly) || !quarn::LoadBedDocument(file.readAll(), log, false))
                continue;
            // A project per file: deliveries reuse file names ("BED0001.XML"),
            // and a project keeps one stored file per name.
            bool readAgain = false;
            TProject* project = document->FindOrAddProject(QStringLiteral("P%1").arg(i), QString(), readAgain);
            TSite* site = project ? document->FindOrAddBoringSite(project->GetId(), QStringLiteral("R%1").arg(i),
                                                                  files[i], QString(), readAgain)
                                  : nullptr;
            if (!site)
                continue;
            site->SetElevation(log.Information.collar_elevation);
            site->SetAngle(log.Information.angle.GetValue());
            quarn::TDepth deepest;
            for (const quarn::TRockSoil& record : log.Records.RockSoils) {
                TRockSoilDepth boundary(site);
                boundary.SetName(record.Name);
                boundary.SetLowerDepth(record.Depth);
                site->AddRockSoil(boundary);
                if (quarn::TFixFloat::Greater(record.Depth, deepest))
                    deepest = record.Depth;
            }
            if (!deepest.IsNoValue()) {
                auto boundary = std::make_shared<TLayerDepth>(site);
                boundary->SetLayerId(c.layer->GetId());
                boundary->SetLowerDepth(deepest);
                site->AddLayerDepth(boundary);
            }
            for (const quarn::TSPT& record : log.Records.Spts) {
                auto* row = spt ? dynamic_cast<organize::TSimpleData*>(spt->NewData()) : nullptr;
                if (!row)
                    break;
                row->SetSiteId(site->GetId());
                setValue(row, "st_depth", record.TopDepth.GetText());
                setValue(row, "ed_depth", record.Depth.GetText());
                setValue(row, "count", record.Total.First.GetText());
                setValue(row, "length", record.Total.Second.GetText());
                ++c.sptRows;
            }
            c.siteIds.push_back(site->GetId());
        }
        return c;
    }();
    return data;
}

// Every stored log read once, nothing else.
double plainReadSeconds(const Corpus& c)
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        int read = 0;
        for (const int32_t id : c.siteIds) {
            quarn::TBoringLog log;
            read += originals->ReadBoringLog(id, log) ? 1 : 0;
        }
        benchmark::DoNotOptimize(read);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_CollectLayerOverEveryLog(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.siteIds.empty()) {
        state.SkipWithError("shared/realdata not found beside the repository; set PELORUM_REALDATA");
        return;
    }
    stratagraphy::TLayerInformation* information = GetCurrentStratagraphyManager()->GetLayerInformation();
    if (information->GetObjectCount() == 0) {
        auto* object = new stratagraphy::TLayerInformationObject(information);
        object->SetGroupId(GetCurrentGroupManager()->GetGroup(0)->GetId());
        information->AddObject(object);
    }
    stratagraphy::TLayerInformationData* data = information->GetObject(0)->FindData(c.layer->GetId());
    const double plain = plainReadSeconds(c);
    double total = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(data->Collect());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    const double ratio = runs > 0 && plain > 0 ? total / static_cast<double>(runs) / plain : 0.0;
    state.counters["ratio"] = ratio;
    state.counters["sites"] = static_cast<double>(c.siteIds.size());
    state.counters["blocks"] = data->GetBlockCount();
    state.counters["spt_rows"] = c.sptRows;
    state.counters["read_ms"] = plain * 1000.0;
    std::printf("collect / read every stored log: %.2f (%zu sites, %d blocks, %d SPT rows)\n", ratio, c.siteIds.size(),
                data->GetBlockCount(), c.sptRows);
}
BENCHMARK(BM_CollectLayerOverEveryLog)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
