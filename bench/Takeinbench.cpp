// The take-in of the 161 BORING folders of the public deliveries into one
// document, as the real-data test takes them in (the folder take-in where a
// "BORING.XML" is there, each exchange file of "DATA" on its own where not),
// against reading the same files with the readers alone in the same run.
// Reported as "ratio" (take-in time over reading time; target at most 3).
// The data come from $PELORUM_REALDATA or ../shared/realdata beside the
// repository; without them the benchmark is skipped with a message.

#include "Realdatabench.h"
#include "Takeinbenchsetup.h"
#include "document/Datamanager.h"
#include "platform/Messageservice.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using realdatabench::readAlone;
using realdatabench::takeIn;

void BM_BoringFolderTakeIn(benchmark::State& state)
{
    const QStringList folders = realdatabench::boringFolders();
    if (folders.isEmpty()) {
        state.SkipWithError("shared/realdata not found beside the repository; set PELORUM_REALDATA");
        return;
    }
    takeinbench::installTakeInOnce();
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
