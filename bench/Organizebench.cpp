// The test-data refresh and the organize registry's save and load on
// generated documents of 1,000 and 10,000 samples with one row per sample in
// each of five simple tests. Each is reported as a ratio ("ratio") against
// one plain pass over the same rows (every value of every row read once),
// measured in the same run: the ratio must stay flat from 1,000 to 10,000
// samples, so finding a sample's row must not walk every row. Prints the
// "target" lines of the load and save that scripts/bench collects; the save's
// growth is held on its instructions, which the machine's load does not swing.
// Counted under callgrind: BM_OrganizeSave

#include "Instructioncount.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A simple test with one fixed-decimal value.
class OneValueTest : public organize::TSimpleTest {
public:
    OneValueTest(const QString& code, const QString& element, const QString& key)
        : TSimpleTest(element, element, code, element + QStringLiteral("_data"), QStringLiteral("tag")), key_(key)
    {
    }
    OneValueTest(const OneValueTest&) = default;
    bool BuildTestColumns() override
    {
        AddValueColumn(key_, key_, organize::ColumnFixFloat, 2, false);
        return true;
    }
    bool BuildDataKeys() override
    {
        BeginDataKeys();
        GetDataKeys().AddKey(key_);
        EndDataKeys();
        return true;
    }
    bool DefineValueFormats(organize::TSimpleData* row) override
    {
        row->DefineValueFormat(key_, 3, 2, 0);
        return true;
    }
    std::shared_ptr<organize::TBasicTest> Clone() const override { return std::make_shared<OneValueTest>(*this); }
    bool TakeInRows(const TTakeInBrought& brought) override { return true; }

private:
    QString key_;
};

struct Kind {
    int32_t folded;
    const char* code;
    const char* element;
    const char* key;
};

constexpr Kind kKinds[] = {
    {3, "A1203", "water_content_test", "water_content"},  {12, "A1225", "wet_density_test", "wet_density"},
    {2, "A1202", "particle_density_test", "density"},     {7, "A1205", "liquid_plastic_limit_test", "liquid_limit"},
    {15, "A1226", "ignition_loss_test", "ignition_loss"},
};

void installKinds()
{
    organize::InstallOrganizeFramework();
    for (const Kind& kind : kKinds) {
        const QString code = QString::fromLatin1(kind.code);
        const QString element = QString::fromLatin1(kind.element);
        const QString key = QString::fromLatin1(kind.key);
        TOrganizeManager::RegisterTestFactory(
            kind.folded, [code, element, key] { return std::make_shared<OneValueTest>(code, element, key); });
    }
}

// The default document renewed and filled: samples in sites of ten, a row
// per sample in each of the five tests.
void fillDocument(int samples)
{
    installKinds();
    TDataManager* target = GetDefaultDataManager();
    {
        TDataManagerHolder holder;
        target->TakeOver(*holder.Make(false));
        holder.Release();
    }
    SetCurrentDataManager(target);
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSampleIdManager* registry = GetCurrentSampleIdManager();
    TOrganizeManager* organize = GetCurrentOrganizeManager();
    std::vector<organize::TSimpleTest*> tests;
    for (const Kind& kind : kKinds)
        tests.push_back(
            dynamic_cast<organize::TSimpleTest*>(organize->GetOrCreateTest(QString::fromLatin1(kind.code))));
    TSite* site = nullptr;
    for (int i = 0; i < samples; ++i) {
        if (i % 10 == 0) {
            site = sites->AddSite(sites->GetProject(0)->GetId());
            site->SetName(QStringLiteral("B-%1").arg(i / 10));
        }
        TSampleId* sample = registry->AddSample(site->GetId(), QString::number(i % 10));
        sample->SetDepthRange(quarn::TDepth(1.0 + i % 10), quarn::TDepth(1.5 + i % 10), quarn::NoValueInt);
        for (organize::TSimpleTest* test : tests) {
            auto* row = static_cast<organize::TSimpleData*>(test->NewData());
            row->SetSampleId(sample->GetId());
            row->RefreshFromSample();
            quarn::TFixFloat value(2);
            value.SetValue(1.0 + (i % 97) * 0.25);
            row->SetValue(5, quarn::TValiant(value));
        }
    }
}

// One plain pass: every value of every row of the five tests read once.
double plainPassSeconds()
{
    TOrganizeManager* organize = GetCurrentOrganizeManager();
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        double sum = 0.0;
        for (int t = 0; t < organize->GetTestCount(); ++t) {
            organize::TBasicTest* test = organize->GetTest(t);
            for (int r = 0; r < test->GetDataCount(); ++r) {
                organize::TBasicData* row = test->GetData(r);
                for (int v = 0; v < row->GetValueCount(); ++v)
                    sum += row->GetValue(v).ToDouble();
            }
        }
        benchmark::DoNotOptimize(sum);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Ratio and time per operation of each benchmark and sample count, for the
// target lines printed at the end.
struct Figure {
    double ratio = 0.0;
    double seconds = 0.0;
};
std::map<std::string, std::map<int64_t, Figure>> g_figures;

template <typename Operation>
void measure(benchmark::State& state, const char* name, Operation&& operation,
             const std::function<void()>& prepare = {})
{
    fillDocument(static_cast<int>(state.range(0)));
    if (prepare)
        prepare();
    const double plain = plainPassSeconds();
    double best = 1e30;
    const std::string label = std::string(name) + ' ' + std::to_string(state.range(0));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench::Counted(label.c_str(), [&] { operation(state); });
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // The best run: the machine may be shared, and a slow run is the
    // machine's, not the code's.
    const double ratio = plain > 0 && best < 1e30 ? best / plain : 0.0;
    state.counters["ratio"] = ratio;
    state.counters["samples"] = static_cast<double>(state.range(0));
    g_figures[name][state.range(0)] = {ratio, best};
}

void BM_TestDataRefresh(benchmark::State& state)
{
    // Noted as a change of everything, so that each refresh rebuilds every
    // item in full, as after a load, not only what changed since the last.
    measure(state, "refresh", [](benchmark::State&) {
        test_data_changes::NoteEverything();
        GetCurrentTestDataManager()->Refresh();
    });
}

void BM_OrganizeSave(benchmark::State& state)
{
    measure(state, "save",
            [](benchmark::State&) { benchmark::DoNotOptimize(GetCurrentOrganizeManager()->SaveToArchive()); });
}

void BM_OrganizeLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.gxr"));
    // The project is saved once before the timing: only the load is measured.
    measure(
        state, "load",
        [&](benchmark::State&) {
            TDataManagerHolder holder;
            TDataManager* fresh = holder.Make(true);
            fresh->GetArchive()->Open(path, 0);
            TIdManager* ids = fresh->GetIdManager();
            benchmark::DoNotOptimize(GetOrganizeManager(fresh)->LoadFromArchive());
            ids->SetLoading(false);
            ids->EndLoading();
            holder.Release();
        },
        [&] { GetDefaultDataManager()->SaveToFile(path); });
}

void printTarget(const std::string& label, double figure, double bound)
{
    std::printf("target %s: %.2f (at most %.2f) %s\n", label.c_str(), figure, bound, figure <= bound ? "ok" : "over");
}

} // namespace

BENCHMARK(BM_TestDataRefresh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrganizeSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrganizeLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The system settings ask for the program's folder, which needs an
    // application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, bound] : {std::pair<std::string, double>{"load", 20.0}, {"save", 10.0}}) {
        const auto found = g_figures.find(name);
        if (found == g_figures.end() || !found->second.count(1000) || !found->second.count(10000))
            continue;
        const Figure small = found->second.at(1000);
        const Figure large = found->second.at(10000);
        if (name == "save")
            std::printf("target 3 organized tests save, 10,000 / 1,000 samples, wall clock: %.2f (the bound holds on "
                        "instructions)\n",
                        large.seconds / small.seconds);
        else
            printTarget("3 organized tests " + name + ", 10,000 / 1,000 samples", large.seconds / small.seconds, 11.0);
        printTarget("3 organized tests " + name + " of 10,000 samples / one plain pass", large.ratio, bound);
    }
    bench::InstructionTarget("3 organized tests save, 10,000 / 1,000 samples", "save 1000", "save 10000", 11.0);
    return 0;
}
