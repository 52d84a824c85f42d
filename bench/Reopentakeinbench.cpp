// A take-in into a project opened from its file against the same take-in into
// the same project held in memory: the 161 BORING folders of the public
// deliveries are taken in, one folder is taken in again (the read-again
// question answered Yes) in memory, then the project is saved, opened again
// and the same folder taken in again. Every take-in makes each test read
// every stored file again, so the opened project reads them from its file;
// reported as a "target" line, the reopened time over the in-memory one (at
// most 1.2). Times are the best of a few runs.
// The data come from $PELORUM_REALDATA or ../shared/realdata beside the
// repository; without them the benchmark is skipped with a message.

#include "Realdatabench.h"
#include "app/takein/Takeininstall.h"
#include "document/Datamanager.h"
#include "organize/Organizeinstall.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

// Says Yes to every question (read the folder again), nothing else.
class YesMessageService final : public quarn::platform::MessageService {
public:
    void showMessage(const QString&, const QString&, quarn::platform::MessageIcon) override {}
    bool askYesNo(const QString&, const QString&, quarn::platform::MessageIcon) override { return true; }
    quarn::platform::Answer askYesNoCancel(const QString&, const QString&, quarn::platform::MessageIcon) override
    {
        return quarn::platform::Answer::Yes;
    }
    bool askOkCancel(const QString&, const QString&, quarn::platform::MessageIcon) override { return true; }
    bool askText(const QString&, const QString&, QString&) override { return false; }
};

// The folder's take-in again into the default document, as the user starts it.
bool takeInAgain(const QString& folder)
{
    TDataManager* document = GetDefaultDataManager();
    const QString index = realdatabench::findIn(folder, QStringLiteral("BORING.XML"));
    if (!index.isEmpty())
        return document->ImportBoringFolder(index);
    bool ok = true;
    for (const QFileInfo& file : realdatabench::xmlFiles(folder + QStringLiteral("/DATA")))
        ok = document->ImportBoringLogFile(file.absoluteFilePath()) && ok;
    return ok;
}

double bestTakeInAgain(const QString& folder, int runs)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!takeInAgain(folder))
            std::printf("take-in of %s failed\n", qPrintable(folder));
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_TakeInIntoReopenedProject(benchmark::State& state)
{
    const QStringList folders = realdatabench::boringFolders();
    if (folders.isEmpty()) {
        state.SkipWithError("shared/realdata not found beside the repository; set PELORUM_REALDATA");
        return;
    }
    QString folder;
    for (const QString& candidate : folders) {
        if (candidate.endsWith(QStringLiteral("/18000103101301603")))
            folder = candidate;
    }
    if (folder.isEmpty())
        folder = folders.front();
    static YesMessageService yes;
    quarn::platform::setMessageService(&yes);
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    takein::InstallTakeIn();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/all.gxr");
    double memory = 0;
    double reopened = 0;
    for (auto _ : state) {
        realdatabench::takeIn(folders);
        memory = bestTakeInAgain(folder, 3);
        TDataManager* document = GetDefaultDataManager();
        if (!document->SaveToFile(path) || !document->Open(path)) {
            state.SkipWithError("the project could not be saved and opened again");
            break;
        }
        reopened = bestTakeInAgain(folder, 3);
    }
    state.counters["in memory s"] = memory;
    state.counters["reopened s"] = reopened;
    const double ratio = memory > 0 ? reopened / memory : 0;
    std::printf("target take-in into the reopened project / in memory: %.2f (at most 1.20) %s\n", ratio,
                ratio <= 1.2 ? "ok" : "over");
    GetDefaultDataManager()->Clear();
    quarn::platform::setMessageService(nullptr);
}
BENCHMARK(BM_TakeInIntoReopenedProject)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
