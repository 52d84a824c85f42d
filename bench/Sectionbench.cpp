// Reading every boring exchange file of the public delivered data through the
// file entry, against loading and parsing the same files only. The ratio of
// the two shows what the log-section readers (and the title) cost on top of
// the XML layer. Target: the full read stays within a small multiple (about
// 1.5x) of parsing alone, so a take-in's time is the parser's.
//
// The data come from $PELORUM_REALDATA or ../shared/realdata beside the
// repository; without them both benchmarks are skipped with a message.

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "exchange/Beddocument.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Delivered files show a few boxes ("…中にデータが存在しません"); they are not
// what is measured.
using SilentMessages = quarn::platform::SilentMessageService;

QString realDataDir()
{
    const QByteArray env = qgetenv("PELORUM_REALDATA");
    // This file lies in <repository>/bench/.
    const QString beside =
        QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../shared/realdata");
    const QFileInfo info(env.isEmpty() ? beside : QString::fromLocal8Bit(env));
    return info.isDir() ? info.canonicalFilePath() : QString();
}

struct Corpus {
    QStringList files;
    int64_t bytes = 0;
};

const Corpus& corpus()
{
    static const Corpus data = [] {
        Corpus c;
        const QString dir = realDataDir();
        QFile manifest(QDir(dir).filePath(QStringLiteral("MANIFEST.tsv")));
        if (dir.isEmpty() || !manifest.open(QIODevice::ReadOnly))
            return c;
        QTextStream in(&manifest);
        in.setEncoding(QStringConverter::Utf8);
        in.readLine();
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(u'\t');
            if (fields.size() > 5 && fields[5] == u"ボーリング情報") {
                const QString path = QDir(dir).filePath(fields[0]);
                c.files.append(path);
                c.bytes += QFileInfo(path).size();
            }
        }
        return c;
    }();
    return data;
}

std::map<std::string, double> g_seconds;

void BM_ParseOnly(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.files.isEmpty()) {
        state.SkipWithError("shared/realdata not found beside the repository; set PELORUM_REALDATA");
        return;
    }
    for (auto _ : state) {
        for (const QString& path : c.files) {
            quarn::TXmlData document;
            benchmark::DoNotOptimize(quarn::LoadXmlFromFile(path, document, quarn::XmlEncodingNone));
        }
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.counters["files"] = static_cast<double>(c.files.size());
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FullRead(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.files.isEmpty()) {
        state.SkipWithError("shared/realdata not found beside the repository; set PELORUM_REALDATA");
        return;
    }
    int failures = 0;
    for (auto _ : state) {
        for (const QString& path : c.files) {
            quarn::TBoringLog log;
            if (!quarn::LoadBedFile(path, log))
                ++failures;
        }
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.counters["files"] = static_cast<double>(c.files.size());
    state.counters["failures"] = failures;
}
BENCHMARK(BM_FullRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Keeps the real time per iteration of each benchmark for the ratio.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.iterations > 0)
                g_seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    SilentMessages silent;
    quarn::platform::setMessageService(&silent);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    quarn::platform::setMessageService(nullptr);
    const auto parse = g_seconds.find("BM_ParseOnly/iterations:3/real_time");
    const auto full = g_seconds.find("BM_FullRead/iterations:3/real_time");
    if (parse != g_seconds.end() && full != g_seconds.end() && parse->second > 0)
        std::printf("full read / parse only: %.2f\n", full->second / parse->second);
    else
        std::printf("full read / parse only: not measured\n");
    return 0;
}
