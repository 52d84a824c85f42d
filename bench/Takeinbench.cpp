// The take-in of the 161 BORING folders of the public deliveries into one
// document, as the real-data test takes them in (the folder take-in where a
// "BORING.XML" is there, each exchange file of "DATA" on its own where not),
// against reading the same files with the readers alone in the same run.
// Reported as "ratio" (take-in time over reading time; target at most 3).
// The data come from $PELORUM_REALDATA or ../shared/realdata beside the
// repository; without them the benchmark is skipped with a message.

#include "app/takein/Takeininstall.h"
#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Boringlog.h"
#include "boringlog/Groundtestindex.h"
#include "document/Datamanager.h"
#include "exchange/Beddocument.h"
#include "exchange/Boringxml.h"
#include "exchange/Groundtestreader.h"
#include "exchange/Testdatasummary.h"
#include "organize/Organizeinstall.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

QString realDataDir()
{
    const QByteArray env = qgetenv("PELORUM_REALDATA");
    // This file lies in <repository>/bench/.
    const QString beside =
        QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../shared/realdata");
    const QFileInfo info(env.isEmpty() ? beside : QString::fromLocal8Bit(env));
    return info.isDir() ? info.canonicalFilePath() : QString();
}

QString findIn(const QString& folder, const QString& name)
{
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        if (info.fileName().toUpper() == name)
            return info.absoluteFilePath();
    }
    return QString();
}

QFileInfoList xmlFiles(const QString& folder)
{
    QFileInfoList list;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (info.suffix().toUpper() == u"XML")
            list.append(info);
    }
    return list;
}

// What the take-in reads, with the readers alone.
void readAlone(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString index = findIn(folder, QStringLiteral("BORING.XML"));
        if (!index.isEmpty()) {
            quarn::TBedManagerSubData entries;
            quarn::LoadBoringXml(index, entries);
        }
        for (const QFileInfo& file : xmlFiles(folder + QStringLiteral("/DATA"))) {
            quarn::TBoringLog log;
            quarn::LoadBedFile(file.absoluteFilePath(), log);
        }
        const QString tests = folder + QStringLiteral("/TEST");
        const QString ground = findIn(tests, QStringLiteral("GRNDTST.XML"));
        if (ground.isEmpty())
            continue;
        TGroundTestData data;
        quarn::LoadGroundTestIndex(ground, data);
        for (const TGroundTestSite& site : data.sites) {
            for (const TGroundTestRecord& test : site.tests) {
                quarn::TTestDataIndex summary;
                quarn::LoadTestDataSummary(tests + u'/' + site.folder_name + u'/' + test.exchange_file_name, summary);
            }
        }
    }
}

void takeIn(const QStringList& folders)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    for (const QString& folder : folders) {
        const QString index = findIn(folder, QStringLiteral("BORING.XML"));
        if (!index.isEmpty()) {
            document->ImportBoringFolder(index);
            continue;
        }
        for (const QFileInfo& file : xmlFiles(folder + QStringLiteral("/DATA")))
            document->ImportBoringLogFile(file.absoluteFilePath());
    }
}

void BM_BoringFolderTakeIn(benchmark::State& state)
{
    const QString base = realDataDir() + QStringLiteral("/GeoFUKUI_jiban-opendata/data");
    if (realDataDir().isEmpty() || !QFileInfo(base).isDir()) {
        state.SkipWithError("shared/realdata not found beside the repository; set PELORUM_REALDATA");
        return;
    }
    static quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    takein::InstallTakeIn();
    QStringList folders;
    for (const QString& name : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.append(base + u'/' + name);
    double reading = 0;
    double taking = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        readAlone(folders);
        const auto read = std::chrono::steady_clock::now();
        takeIn(folders);
        const auto done = std::chrono::steady_clock::now();
        reading += std::chrono::duration<double>(read - start).count();
        taking += std::chrono::duration<double>(done - read).count();
    }
    state.counters["ratio"] = reading > 0 ? taking / reading : 0;
    GetDefaultDataManager()->Clear();
    quarn::platform::setMessageService(nullptr);
}
BENCHMARK(BM_BoringFolderTakeIn)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
