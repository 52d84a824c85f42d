// The whole project: every BORING folder of the public deliveries taken in
// once, then saved and opened again, each against plain libzip doing the same
// work in the same run.
//
// - Save (TDataManager::SaveToFile) against writing the entries of the saved
//   file, from memory, with libzip at the compression the archive uses
//   (deflate, libzip's default level), in the same folder.
// - Open (TDataManager::Open on the default document, emptied first) against
//   unzipping the XML entries the registries read (every entry outside
//   "original/", and its "file_list.xml", and the stored boring logs, which
//   the open reads to name one that does not read) and parsing each from
//   memory with LoadXmlFromStream, as the open itself does.
// - The growth of peak resident memory over the open against the uncompressed
//   bytes of all entries of the file: ru_maxrss (getrusage) after the open
//   minus ru_maxrss before it, in a process forked at start that does
//   nothing but the open, so that the take-in's peak and the memory it freed
//   stay out of the figure. The growth also counts the pages of program and
//   library code that the open is the first to run in that process (a few
//   MB), which leans against the program, not for it.
// - The take-in of 10, 50 and all 161 folders: the time per folder of each.
//   Each smaller set is spread evenly over the folders by their size, so
//   that its folders weigh what the average folder weighs.
//
// Times are the process's CPU time, best of a few runs (the program's and its
// baseline's in turns), as in Scalebench, so that the other work of a shared
// machine disturbs them little; the wall times are printed beside them (the
// save also waits for its file to reach the disk, which libzip alone does
// not). Prints one "target" line per figure with its bound and "ok" or
// "over" (the take-in's growth is printed without a bound: it is set by the
// design, see BM_TakeInGrowth); scripts/bench collects those lines.
// Without ../shared/realdata (or $PELORUM_REALDATA) nothing is measured;
// $PELORUM_PROJECTBENCH_FOLDERS=N makes the project of N folders only (for a
// profile), and its figures then say nothing about the targets.

#include "Forkedopen.h"
#include "Realdatabench.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calcinstall.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "organize/Organizeinstall.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Timing {
    double cpu = 1e30;
    double wall = 1e30;
};

// Best CPU and best wall time of the runs; before (untimed) runs ahead of
// each.
Timing bestOf(int runs, const std::function<void()>& work, const std::function<void()>& before = {})
{
    Timing best;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        const double cpu = cpuSeconds();
        const auto wall = std::chrono::steady_clock::now();
        work();
        best.cpu = std::min(best.cpu, cpuSeconds() - cpu);
        best.wall = std::min(best.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
    }
    return best;
}

// The best times of the program's work and of its baseline, run in turns,
// so that a change of the machine's load over the runs weighs on both alike.
std::pair<Timing, Timing> bestOfInTurns(int runs, const std::function<void()>& work,
                                        const std::function<void()>& baseline, const std::function<void()>& before = {})
{
    Timing program;
    Timing plain;
    for (int i = 0; i < runs; ++i) {
        const Timing one = bestOf(1, work, before);
        const Timing other = bestOf(1, baseline);
        program = {std::min(program.cpu, one.cpu), std::min(program.wall, one.wall)};
        plain = {std::min(plain.cpu, other.cpu), std::min(plain.wall, other.wall)};
    }
    return {program, plain};
}

void printTarget(const char* label, double figure, double bound)
{
    std::printf("target %s: %.2f (at most %.2f) %s\n", label, figure, bound, figure <= bound ? "ok" : "over");
}

bool installed = false;

void install()
{
    installed = true;
    static quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    // As the program does before its first document is made.
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    takein::InstallTakeIn();
}

// One entry of a project file as stored: its name and uncompressed bytes.
struct Entry {
    QByteArray name;
    QByteArray data;
};

// The entries the registries parse at open: the registries' own XML (the
// delivered originals are listed, not read).
bool parsedAtOpen(const QString& name)
{
    const QString originals = original::RootFolder();
    if (name.endsWith(u'/') || !name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        return false;
    return !name.startsWith(originals) || name == originals + QStringLiteral("file_list.xml");
}

// Every entry of the zip file, in its order; false when one cannot be read.
bool readEntries(const QString& path, std::vector<Entry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && ok; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_file_t* file = nullptr;
        ok = zip_stat_index(archive, zip_uint64_t(i), 0, &st) == 0 &&
             (file = zip_fopen_index(archive, zip_uint64_t(i), 0)) != nullptr;
        if (!ok)
            break;
        Entry entry{QByteArray(st.name), QByteArray(qsizetype(st.size), Qt::Uninitialized)};
        ok = zip_fread(file, entry.data.data(), st.size) == zip_int64_t(st.size);
        zip_fclose(file);
        entries.push_back(std::move(entry));
    }
    zip_discard(archive);
    return ok;
}

// The baseline of the save: the same entries written from memory with
// libzip, deflated at the level the archive asks for (0, libzip's default).
bool writeWithLibzip(const QString& path, const std::vector<Entry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const Entry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0) {
            if (source && index < 0)
                zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

// The baseline of the open: the entries the registries read, unzipped and
// parsed from memory as the open parses them: the registries' own entries as
// UTF-8, the stored boring logs (which the open reads to name one that does
// not read) with their encoding found, as the log reader finds it.
bool unzipAndParse(const QString& path, const QList<QByteArray>& names, const QSet<QByteArray>& detected = {})
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    bool ok = true;
    for (const QByteArray& name : names) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(archive, name.constData(), 0, &st) != 0) {
            ok = false;
            break;
        }
        zip_file_t* file = zip_fopen(archive, name.constData(), 0);
        if (!file) {
            ok = false;
            break;
        }
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        ok = zip_fread(file, bytes.data(), st.size) == zip_int64_t(st.size);
        zip_fclose(file);
        QBuffer stream(&bytes);
        quarn::TXmlData document;
        ok = ok && stream.open(QIODevice::ReadOnly) &&
             quarn::LoadXmlFromStream(stream, document,
                                      detected.contains(name) ? quarn::XmlEncodingNone : quarn::XmlEncodingUtf8);
        if (!ok)
            break;
    }
    zip_discard(archive);
    return ok;
}

qint64 folderBytes(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        bytes += files.fileInfo().size();
    }
    return bytes;
}

// count folders spread evenly over all of them ordered by size, given back
// in name order (the order they are taken in).
QStringList spreadBySize(const QStringList& folders, const std::vector<qint64>& bytes, qsizetype count)
{
    std::vector<qsizetype> order(size_t(folders.size()));
    for (qsizetype i = 0; i < folders.size(); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return bytes[size_t(a)] < bytes[size_t(b)]; });
    std::vector<qsizetype> chosen;
    for (qsizetype i = 0; i < count; ++i)
        chosen.push_back(order[size_t((2 * i + 1) * folders.size() / (2 * count))]);
    std::sort(chosen.begin(), chosen.end());
    QStringList subset;
    for (const qsizetype i : chosen)
        subset.append(folders[i]);
    return subset;
}

std::vector<qint64> folderSizes(const QStringList& folders)
{
    std::vector<qint64> bytes;
    for (const QString& folder : folders)
        bytes.push_back(folderBytes(folder));
    return bytes;
}

// What the benchmarks share: the folders, the default document holding all
// of them taken in, and the project file saved from it.
struct Project {
    QStringList folders;
    bool takenIn = false;
    QTemporaryDir dir;
    QString path;

    static Project& get()
    {
        static Project project;
        return project;
    }

    void ensureTakenIn()
    {
        if (!takenIn)
            realdatabench::takeIn(folders);
        takenIn = true;
    }

    bool ensureSaved()
    {
        if (!path.isEmpty())
            return true;
        ensureTakenIn();
        const QString file = dir.filePath(QStringLiteral("project.gxr"));
        if (!GetDefaultDataManager()->SaveToFile(file))
            return false;
        path = file;
        return true;
    }

private:
    Project() : folders(realdatabench::boringFolders())
    {
        install();
        // A smaller project for a profile (the take-in of all folders under
        // valgrind takes long): that many folders, spread by size.
        const qsizetype limit = qEnvironmentVariableIntValue("PELORUM_PROJECTBENCH_FOLDERS");
        if (limit > 0 && limit < folders.size())
            folders = spreadBySize(folders, folderSizes(folders), limit);
    }
};

bool haveData(benchmark::State& state)
{
    if (!Project::get().folders.isEmpty())
        return true;
    state.SkipWithError("shared/realdata not found beside the repository; set PELORUM_REALDATA");
    return false;
}

// The saved project's entries, read back; false (the benchmark skipped)
// when there is no data or the project cannot be saved and read.
bool savedEntries(benchmark::State& state, std::vector<Entry>& entries)
{
    if (!haveData(state))
        return false;
    Project& project = Project::get();
    if (!project.ensureSaved() || !readEntries(project.path, entries)) {
        state.SkipWithError("the project could not be saved and read back");
        return false;
    }
    return true;
}

void BM_TakeInGrowth(benchmark::State& state)
{
    if (!haveData(state))
        return;
    Project& project = Project::get();
    const std::vector<qint64> bytes = folderSizes(project.folders);
    for (auto _ : state) {
        std::vector<double> perFolder;
        // The whole set last: the default document holds it afterwards.
        for (const qsizetype count : {qsizetype(10), qsizetype(50), project.folders.size()}) {
            const QStringList subset = spreadBySize(project.folders, bytes, std::min(count, project.folders.size()));
            qint64 subsetBytes = 0;
            for (const QString& folder : subset)
                subsetBytes += folderBytes(folder);
            // Small sets take little time: more runs keep their best steady.
            const int runs = count <= 10 ? 7 : count <= 50 ? 4 : 3;
            const Timing time = bestOf(runs, [&] { realdatabench::takeIn(subset); });
            perFolder.push_back(time.cpu / double(subset.size()));
            std::printf("take-in of %lld folders (%.1f MB): %.3f s CPU, %.3f s wall, %.1f ms per folder\n",
                        static_cast<long long>(subset.size()), double(subsetBytes) / 1e6, time.cpu, time.wall,
                        perFolder.back() * 1e3);
            state.counters["ms_per_folder_" + std::to_string(subset.size())] = perFolder.back() * 1e3;
        }
        project.takenIn = true;
        const auto [low, high] = std::minmax_element(perFolder.begin(), perFolder.end());
        // Not a target: every take-in copies the whole document and every
        // test takes in again from every stored original, so the time per
        // folder grows with the project by design. Printed to be watched.
        std::printf("target 6 take-in growth, slowest / fastest time per folder: %.2f (bound by the design)\n",
                    *high / *low);
        state.counters["growth"] = *high / *low;
    }
}
BENCHMARK(BM_TakeInGrowth)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ProjectSave(benchmark::State& state)
{
    if (!haveData(state))
        return;
    Project& project = Project::get();
    if (!project.ensureSaved()) {
        state.SkipWithError("the project could not be saved");
        return;
    }
    std::vector<Entry> entries;
    if (!readEntries(project.path, entries)) {
        state.SkipWithError("the saved project could not be read back");
        return;
    }
    qint64 bytes = 0;
    for (const Entry& entry : entries)
        bytes += entry.data.size();
    std::printf("project file: %zu entries, %.1f MB uncompressed, %.1f MB on disk\n", entries.size(),
                double(bytes) / 1e6, double(QFileInfo(project.path).size()) / 1e6);
    const QString baseline = project.dir.filePath(QStringLiteral("libzip.zip"));
    for (auto _ : state) {
        bool saved = true;
        bool written = true;
        const auto [save, plain] = bestOfInTurns(
            4, [&] { saved = GetDefaultDataManager()->SaveToFile(project.path) && saved; },
            [&] { written = writeWithLibzip(baseline, entries) && written; });
        if (!saved || !written) {
            state.SkipWithError(!saved ? "a save failed" : "the libzip baseline failed");
            return;
        }
        std::printf("SaveToFile: %.3f s CPU, %.3f s wall; libzip: %.3f s CPU, %.3f s wall (wall ratio %.2f)\n",
                    save.cpu, save.wall, plain.cpu, plain.wall, save.wall / plain.wall);
        printTarget("5 save / libzip", save.cpu / plain.cpu, 1.5);
        state.counters["save_over_libzip"] = save.cpu / plain.cpu;
    }
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The stored boring logs of the document, as XML entries: a container log,
// inflated before it is read, stays out of the baseline, which leans against
// the program.
QSet<QByteArray> storedLogEntries(const TDataManager& document)
{
    QSet<QByteArray> names;
    const TOriginalManager* originals = document.GetOriginalManager();
    for (int p = 0; originals && p < originals->GetProjectCount(); ++p) {
        const original::TProject* project = originals->GetProject(p);
        for (int b = 0; b < project->GetBoringCount(); ++b) {
            const QString entry = project->GetBoring(b)->GetXmlEntry();
            if (entry.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
                names.insert(entry.toUtf8());
        }
    }
    return names;
}

QList<QByteArray> namesParsedAtOpen(const std::vector<Entry>& entries, qint64& bytes, const QSet<QByteArray>& logs = {})
{
    QList<QByteArray> names;
    bytes = 0;
    for (const Entry& entry : entries) {
        if (parsedAtOpen(QString::fromUtf8(entry.name)) || logs.contains(entry.name)) {
            names.append(entry.name);
            bytes += entry.data.size();
        }
    }
    return names;
}

void BM_ProjectOpen(benchmark::State& state)
{
    std::vector<Entry> entries;
    if (!savedEntries(state, entries))
        return;
    Project& project = Project::get();
    qint64 parsedBytes = 0;
    const QSet<QByteArray> logs = storedLogEntries(*GetDefaultDataManager());
    const QList<QByteArray> names = namesParsedAtOpen(entries, parsedBytes, logs);
    entries.clear();
    std::printf("parsed at open: %lld XML entries, %.1f MB\n", static_cast<long long>(names.size()),
                double(parsedBytes) / 1e6);
    TDataManager* document = GetDefaultDataManager();
    for (auto _ : state) {
        bool opened = true;
        bool parsed = true;
        // The document is emptied first, untimed: what is timed is reading
        // the file, not dropping what the document held before.
        const auto [open, plain] = bestOfInTurns(
            7, [&] { opened = document->Open(project.path) && opened; },
            [&] { parsed = unzipAndParse(project.path, names, logs) && parsed; }, [&] { document->Clear(); });
        if (!opened || !parsed) {
            state.SkipWithError(!opened ? "an open failed" : "the unzip and parse baseline failed");
            return;
        }
        std::printf("Open: %.3f s CPU, %.3f s wall; unzip+parse: %.3f s CPU, %.3f s wall\n", open.cpu, open.wall,
                    plain.cpu, plain.wall);
        printTarget("5 open / unzip+parse", open.cpu / plain.cpu, 1.5);
        state.counters["open_over_unzip_parse"] = open.cpu / plain.cpu;
    }
    // The default document now holds the file as opened, not as taken in.
    project.takenIn = false;
}
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// In the open helper: the installs and the empty default document first,
// then the open alone between the two readings: "before after ok",
// ru_maxrss (KiB) around it.
std::string openAndMeasure(const QString& path)
{
    install();
    TDataManager* document = GetDefaultDataManager();
    const long before = forkedopen::MaxResidentKb();
    const bool ok = document->Open(path);
    const long after = forkedopen::MaxResidentKb();
    char line[64];
    std::snprintf(line, sizeof line, "%ld %ld %d\n", before, after, ok ? 1 : 0);
    return line;
}

// ru_maxrss (KiB) before and after the open in the helper; it serves once.
bool openInHelper(const QString& path, long& before, long& after)
{
    std::string line;
    int ok = 0;
    return forkedopen::Ask(0, path, line) && std::sscanf(line.c_str(), "%ld %ld %d", &before, &after, &ok) == 3 &&
           ok == 1;
}

void BM_ProjectOpenMemory(benchmark::State& state)
{
    std::vector<Entry> entries;
    if (!savedEntries(state, entries))
        return;
    Project& project = Project::get();
    qint64 bytes = 0;
    for (const Entry& entry : entries)
        bytes += entry.data.size();
    qint64 parsedBytes = 0;
    namesParsedAtOpen(entries, parsedBytes);
    entries.clear();
    for (auto _ : state) {
        long before = 0;
        long after = 0;
        if (!openInHelper(project.path, before, after)) {
            state.SkipWithError("the open in the helper process failed");
            return;
        }
        const double growth = double(after - before) * 1024.0;
        std::printf("open in a process forked at start: peak resident %.1f MB before, %.1f MB after, growth %.1f MB; "
                    "entries %.1f MB (the XML entries parsed at open %.1f MB: growth %.2f times those)\n",
                    double(before) * 1024.0 / 1e6, double(after) * 1024.0 / 1e6, growth / 1e6, double(bytes) / 1e6,
                    double(parsedBytes) / 1e6, parsedBytes > 0 ? growth / double(parsedBytes) : 0.0);
        printTarget("5 open peak memory / entry bytes", growth / double(bytes), 3.0);
        state.counters["peak_growth_over_entry_bytes"] = growth / double(bytes);
    }
}
BENCHMARK(BM_ProjectOpenMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // As in the program, where the document finds its folders through the
    // application object.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    forkedopen::Start(openAndMeasure);
    benchmark::RunSpecifiedBenchmarks();
    forkedopen::StopAll();
    if (installed) {
        GetDefaultDataManager()->Clear();
        quarn::platform::setMessageService(nullptr);
    }
    benchmark::Shutdown();
    return 0;
}
