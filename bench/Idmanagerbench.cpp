// Look-ups by id in a sorted table against the same look-ups with the sorted
// search off, and a registry copy (every object copied and bound through
// RegisterCopy) at two table sizes: the copy should grow with the table, not
// with its square. Prints the "target" line that scripts/bench collects; the
// copy's growth is held on its instructions, which the machine's load does not
// swing. A broadcast to the same ten listeners among 10,000 and 100,000
// objects that do not listen: its cost should not grow with the others.
// Counted under callgrind: BM_RegistryCopy

#include "Instructioncount.h"
#include "foundation/Idmanager.h"
#include "foundation/Idobject.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class Item : public TBasicIdObject {
public:
    Item() = default;
    Item(const Item&) = default;
};

// An object of a class that states it never hears a broadcast.
class DeafItem : public TBasicIdObject {
public:
    bool OnDataChanged(int, const QString&) final { return true; }
    TBroadcastKinds GetBroadcastKinds() const final { return TBroadcastKinds::None(); }
};

class ListeningItem : public TBasicIdObject {
public:
    bool OnDataChanged(int, const QString&) override
    {
        ++heard;
        return true;
    }
    int heard = 0;
};

class NoOwner : public TIdManagerOwner {
public:
    quarn::TXmlNode* ReadXmlEntry(const QString&, const QString&, quarn::TXmlData&, const QString&) override
    {
        return nullptr;
    }
    bool WriteXmlEntry(const QString&, const QString&, quarn::TXmlData&) override { return false; }
    TIdManager* GetDefaultIdManager() override { return nullptr; }
};

struct Table {
    NoOwner owner;
    TIdManager manager{&owner};
    std::vector<std::unique_ptr<Item>> items;
    explicit Table(int n)
    {
        SetCurrentIdManager(&manager);
        items.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            items.push_back(std::make_unique<Item>());
    }
    ~Table()
    {
        SetCurrentIdManager(&manager);
        manager.SetClosing();
        items.clear();
        SetCurrentIdManager(nullptr);
    }
};

std::vector<int32_t> randomIds(int n, int count)
{
    std::mt19937 gen(12345);
    std::uniform_int_distribution<int32_t> pick(1, n);
    std::vector<int32_t> ids(static_cast<size_t>(count));
    for (auto& id : ids)
        id = pick(gen);
    return ids;
}

void FindObject(benchmark::State& state, bool sorted)
{
    const int n = 100000;
    Table table(n);
    sorted ? table.manager.SetSorted() : table.manager.ClearSorted();
    const std::vector<int32_t> ids = randomIds(n, 4096);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.manager.FindObject(ids[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FindObjectSorted(benchmark::State& state)
{
    FindObject(state, true);
}
void BM_FindObjectNotSorted(benchmark::State& state)
{
    FindObject(state, false);
}
BENCHMARK(BM_FindObjectSorted);
BENCHMARK(BM_FindObjectNotSorted);

void BM_RegistryCopy(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Table table(n);
    const std::string label = "registry copy " + std::to_string(n);
    for (auto _ : state) {
        NoOwner owner;
        std::unique_ptr<TIdManager> copy;
        std::vector<std::unique_ptr<Item>> copies;
        bench::Counted(label.c_str(), [&] {
            copy = std::make_unique<TIdManager>(&owner, table.manager);
            SetCurrentIdManager(copy.get());
            copies.reserve(table.items.size());
            for (const auto& item : table.items)
                copies.push_back(std::make_unique<Item>(*item));
        });
        state.PauseTiming();
        copy->SetClosing();
        copies.clear();
        copy.reset();
        SetCurrentIdManager(&table.manager);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RegistryCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Broadcast(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    constexpr int listeners = 10;
    NoOwner owner;
    TIdManager manager(&owner);
    SetCurrentIdManager(&manager);
    std::vector<std::unique_ptr<TBasicIdObject>> objects;
    std::vector<ListeningItem*> heard;
    objects.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The listeners spread over the table.
        if (i % (n / listeners) == 0) {
            auto item = std::make_unique<ListeningItem>();
            heard.push_back(item.get());
            objects.push_back(std::move(item));
        } else {
            objects.push_back(std::make_unique<DeafItem>());
        }
    }
    const QString text = QStringLiteral("代表N値");
    // The first broadcast asks every new object once; the others measure.
    manager.Broadcast(2, text);
    for (auto _ : state)
        manager.Broadcast(2, text);
    // A broadcast that reached no one would be fast for the wrong reason.
    if (heard.size() != listeners || heard.front()->heard != state.iterations() + 1)
        state.SkipWithError("the listeners did not hear every broadcast");
    manager.SetClosing();
    objects.clear();
    SetCurrentIdManager(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Broadcast)->Arg(10000)->Arg(100000);

// Keeps the CPU time per iteration of each benchmark for the target line.
class TargetReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: into a pipe their codes would stand in
    // front of the target line, and scripts/bench would not find it.
    TargetReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.iterations > 0)
                seconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto small = reporter.seconds.find("BM_RegistryCopy/10000");
    const auto large = reporter.seconds.find("BM_RegistryCopy/100000");
    if (small != reporter.seconds.end() && large != reporter.seconds.end() && small->second > 0) {
        const double figure = large->second / small->second;
        std::printf("target 4 id registry copy, 100,000 / 10,000 objects, wall clock: %.2f (the bound holds on "
                    "instructions)\n",
                    figure);
    }
    const auto fewer = reporter.seconds.find("BM_Broadcast/10000");
    const auto more = reporter.seconds.find("BM_Broadcast/100000");
    if (fewer != reporter.seconds.end() && more != reporter.seconds.end() && fewer->second > 0) {
        const double figure = more->second / fewer->second;
        std::printf("target id registry broadcast to 10 listeners, 100,000 / 10,000 objects: %.2f (at most 2.00) %s\n",
                    figure, figure <= 2.0 ? "ok" : "over");
    }
    bench::InstructionTarget("4 id registry copy, 100,000 / 10,000 objects", "registry copy 10000",
                             "registry copy 100000", 11.0);
    return 0;
}
