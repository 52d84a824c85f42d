// The take-in of 1,000 and 10,000 data sheets of one site folder chosen
// together (one transaction, as the take-in tab runs them), in a
// document that holds a corrected copy of the first sheet taken in from a
// folder of its own under another name (no sheet of the delivery's folder
// bears it, so each placement asks whether it is one of the delivery's
// tests kept elsewhere). Reported as "target" lines in instructions: the
// larger over the smaller (at most 11), and the 10,000 beside the corrected
// sheet over the same without it (at most 1.3: the folder's sheets are read
// once in the command to know the copy held for one of its tests, about a
// quarter of taking them in; read again for each sheet placed it would be
// thousands of times that).
// Counted under callgrind: BM_SheetsChosenTogetherBesideACorrectedSheet

#include "Instructioncount.h"
#include "Takeinbenchsetup.h"
#include "app/takein/Takeininstall.h"
#include "document/Datamanager.h"
#include "document/Perfilemessages.h"
#include "document/Storedsizerefusals.h"
#include "organize/Organizeinstall.h"
#include "platform/Deliveredpath.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using takeinbench::writeFile;

// A delivery's site folder of sheets (its "TEST/BRG0001"), and beside it a
// folder of its own holding a corrected copy of the first sheet.
QStringList writeSheets(const QString& root, int sheets)
{
    QStringList paths;
    for (int i = 0; i < sheets; ++i) {
        const QString path = root + QStringLiteral("/BORING/TEST/BRG0001/TS%1.XML").arg(i, 6, 10, QLatin1Char('0'));
        writeFile(path, takeinbench::waterContentSheet(i, QStringLiteral("調査C"), QStringLiteral("試験者")));
        paths << path;
    }
    writeFile(root + QStringLiteral("/corrected/TS000000_2.XML"),
              takeinbench::waterContentSheet(0, QStringLiteral("調査C"), QStringLiteral("試験者 訂正")));
    return paths;
}

void install()
{
    takeinbench::installTakeInOnce();
}

// The corrected sheet taken in, then the sheets chosen together, as the
// take-in tab runs them: one listing scope and one gathering of messages
// for all, one transaction. Only the chosen sheets are timed and counted.
double takeInChosen(const QString& root, const QStringList& sheets, const char* label, bool corrected = true)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    if (corrected)
        document->ImportTestFile(root + QStringLiteral("/corrected/TS000000_2.XML"));
    const auto start = std::chrono::steady_clock::now();
    bench::Counted(label, [&] {
        quarn::platform::DeliveredListingScope listings;
        TStoredSizeRefusals refusals;
        TPerFileMessages perFile;
        if (!document->ImportTestFiles(sheets))
            std::printf("%s: no sheet taken in\n", label);
        perFile.Finish();
        refusals.Finish();
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    document->Clear();
    return seconds;
}

void BM_SheetsChosenTogetherBesideACorrectedSheet(benchmark::State& state)
{
    install();
    QTemporaryDir dir;
    const QStringList small = writeSheets(dir.path() + QStringLiteral("/small"), 1000);
    const QStringList large = writeSheets(dir.path() + QStringLiteral("/large"), 10000);
    double smallSeconds = 0;
    double largeSeconds = 0;
    double without = 0;
    for (auto _ : state) {
        smallSeconds = takeInChosen(dir.path() + QStringLiteral("/small"), small, "chosen 1000");
        largeSeconds = takeInChosen(dir.path() + QStringLiteral("/large"), large, "chosen 10000");
        without = takeInChosen(dir.path() + QStringLiteral("/large"), large, "chosen 10000 alone", false);
    }
    bench::InstructionTarget("take-in of sheets chosen together beside a sheet kept elsewhere", "chosen 1000",
                             "chosen 10000", 11.0);
    bench::InstructionTarget("take-in of 10,000 sheets chosen together beside a sheet kept elsewhere / without it",
                             "chosen 10000 alone", "chosen 10000", 1.3);
    state.counters["1000 sheets s"] = smallSeconds;
    state.counters["10000 sheets s"] = largeSeconds;
    state.counters["10000 without s"] = without;
}
BENCHMARK(BM_SheetsChosenTogetherBesideACorrectedSheet)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
