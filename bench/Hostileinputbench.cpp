// Time and peak memory of the hostile inputs the readers refuse or warn of:
// project files with 10,000 and 100,000 entries that nothing names or that a
// list names but that give nothing (opening should grow linearly: about
// tenfold from the small to the large file, see the O(N) fit), and the
// a project of 2,000 and 20,000 sites (the same), and the
// refusals of oversized or node-dense entries and containers (each should
// take well under ten seconds; a delivered file stays far below 1 GB, a
// project's entry within what its ceiling of 6,000,000 nodes costs, some
// 2 GB; the peak resident size of the process so far is given as a
// counter).

#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "exchange/Beddocument.h"
#include "platform/Inputlimits.h"
#include "platform/Messageservice.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <sys/resource.h>
#include <zlib.h>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

double peakResidentMb()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void silence()
{
    static quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
}

// A new project saved, then its entries with the extra ones, written again.
QString projectWith(const QString& name, const std::vector<std::pair<QString, QByteArray>>& extra)
{
    const QString base = folder().filePath(QStringLiteral("base.gxr"));
    TDataManager* document = GetDefaultDataManager();
    SetCurrentDataManager(document);
    document->Clear();
    document->SaveToFile(base);
    quarn::TZipFileIo source;
    source.Open(base, 0);
    quarn::TZipFileIo target;
    QByteArray bytes;
    std::map<QString, QByteArray> replaced(extra.begin(), extra.end());
    for (const auto& entry : source.Entries()) {
        source.ReadEntry(entry->name, bytes, true);
        const auto it = replaced.find(entry->name);
        target.WriteEntry(entry->name, it != replaced.end() ? it->second : bytes, false);
    }
    for (const auto& [entryName, content] : extra)
        target.WriteEntry(entryName, content, false);
    const QString path = folder().filePath(name);
    target.Save(path, false);
    return path;
}

void OpenWithUnnamedEntries(benchmark::State& state)
{
    silence();
    const int count = int(state.range(0));
    std::vector<std::pair<QString, QByteArray>> extra;
    for (int i = 0; i < count; ++i)
        extra.emplace_back(QStringLiteral("extra/%1").arg(i), QByteArray("x"));
    const QString path = projectWith(QStringLiteral("unnamed%1.gxr").arg(count), extra);
    for (auto _ : state) {
        const bool ok = GetDefaultDataManager()->Open(path);
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(count);
    state.counters["peak_MB"] = peakResidentMb();
    GetDefaultDataManager()->Clear();
}

void OpenWithListedItemsThatGiveNothing(benchmark::State& state)
{
    silence();
    const int count = int(state.range(0));
    QByteArray list = "\xEF\xBB\xBF<?xml version=\"1.1\" encoding=\"utf-8\"?>\r\n<root><test_datas>";
    std::vector<std::pair<QString, QByteArray>> extra;
    for (int i = 0; i < count; ++i) {
        list += "<test_data><filename>t" + QByteArray::number(i) + ".xml</filename><root_name>t" +
                QByteArray::number(i) + "</root_name></test_data>";
        extra.emplace_back(QStringLiteral("test_data/t%1.xml").arg(i), QByteArray("<x/>"));
    }
    list += "</test_datas></root>";
    extra.emplace_back(QStringLiteral("test_data/_test_data_list.xml"), list);
    const QString path = projectWith(QStringLiteral("listed%1.gxr").arg(count), extra);
    for (auto _ : state) {
        const bool ok = GetDefaultDataManager()->Open(path);
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(count);
    state.counters["peak_MB"] = peakResidentMb();
    GetDefaultDataManager()->Clear();
}

// A project of many sites: every object made while the project is read waits
// for its stored id; the wait list must not be searched for each.
void OpenWithManySites(benchmark::State& state)
{
    silence();
    const int count = int(state.range(0));
    TDataManager* document = GetDefaultDataManager();
    SetCurrentDataManager(document);
    document->Clear();
    TProjectSiteManager* registry = document->GetProjectSiteManager();
    const int32_t projectId = registry->GetProject(0)->GetId();
    for (int i = 0; i < count; ++i) {
        TSite* site = registry->AddSite(projectId);
        site->SetName(QStringLiteral("B-%1").arg(i));
        site->SetType(ecSiteType::boring);
    }
    const QString path = folder().filePath(QStringLiteral("sites%1.gxr").arg(count));
    document->SaveToFile(path);
    for (auto _ : state) {
        const bool ok = GetDefaultDataManager()->Open(path);
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(count);
    state.counters["peak_MB"] = peakResidentMb();
    GetDefaultDataManager()->Clear();
}

QByteArray emptyElements(qint64 bytes)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root>";
    text.reserve(bytes + 16);
    while (text.size() < bytes)
        text += "<a/>";
    text += "</root>";
    return text;
}

// A refused options entry: blanks above the registry ceiling, or 60 MiB of
// empty elements (15 million) under it.
void OpenWithHostileOptions(benchmark::State& state)
{
    silence();
    const bool blanks = state.range(0) == 0;
    const QByteArray options =
        blanks ? QByteArray(quarn::limits::RegistryEntryMaxBytes + 1, ' ') : emptyElements(60 * quarn::limits::MiB);
    const QString path = projectWith(blanks ? QStringLiteral("blanks.gxr") : QStringLiteral("dense.gxr"),
                                     {{QStringLiteral("options.xml"), options}});
    for (auto _ : state) {
        const bool ok = GetDefaultDataManager()->Open(path);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["peak_MB"] = peakResidentMb();
    GetDefaultDataManager()->Clear();
}

QByteArray utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// One container entry: header, index line and the zlib data.
QByteArray container(const QByteArray& content)
{
    uLongf size = compressBound(uLong(content.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(content.constData()),
              uLong(content.size()), 9);
    packed.resize(qsizetype(size));
    const int dataOffset = 16 + 512;
    QByteArray header = utf16(QString::number(dataOffset));
    header.resize(16, '\0');
    QByteArray index = utf16(QStringLiteral("100\r\n1,%1,%2,2020/01/02 10:00:00,1,,,,,BED0001.XML\r\n")
                                 .arg(dataOffset, 0, 16)
                                 .arg(packed.size(), 0, 16));
    index.resize(512, '\0');
    return header + index + utf16(QStringLiteral("1").leftJustified(4, QChar(0))) + packed;
}

// The container of the table: some 70 KB, its entry 63 MB of empty elements.
void ContainerOfEmptyElements(benchmark::State& state)
{
    silence();
    const QString path = folder().filePath(QStringLiteral("BED0001.BDF"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(container(emptyElements(qint64(state.range(0)) * 1'000'000)));
    }
    for (auto _ : state) {
        quarn::TXmlData document;
        bool fromContainer = false;
        const bool ok = quarn::LoadBedXmlFile(path, document, fromContainer);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["file_KB"] = double(QFile(path).size()) / 1024.0;
    state.counters["peak_MB"] = peakResidentMb();
}

} // namespace

BENCHMARK(OpenWithUnnamedEntries)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(OpenWithListedItemsThatGiveNothing)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(OpenWithManySites)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(OpenWithHostileOptions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ContainerOfEmptyElements)->Arg(63)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);
