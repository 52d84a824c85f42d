// Reading the 1,260 boring exchange files of the public deliveries, as ratios
// measured in one run: the XML load (LoadXmlFromFile) against pugixml parsing
// the same bytes from memory, the full read (LoadBedFile) against the XML
// load, and the time per file of the full read over 100, 1,000 and 1,260
// files. Times are the process's CPU time, best of a few runs, so the other
// work of a shared machine disturbs them little.
//
// Prints one "target" line per figure with its bound and "ok" or "over";
// scripts/bench collects those lines. The data come from $PELORUM_REALDATA or
// ../shared/realdata beside the repository; without them nothing is measured.
//
// Under the counting run the load and the read of every file are counted in
// instructions once each, with no timing, and their ratio is printed beside
// the time's: it tells the work the read adds from the time it spends
// waiting on memory.
// Counted under callgrind: (every file once; the program takes no filter)

#include "Instructioncount.h"
#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "exchange/Beddocument.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#ifdef PELORUM_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

namespace {

QString realDataDir()
{
    const QByteArray env = qgetenv("PELORUM_REALDATA");
    const QString beside = QStringLiteral(PELORUM_SOURCE_DIR "/../shared/realdata");
    const QFileInfo info(env.isEmpty() ? beside : QString::fromLocal8Bit(env));
    return info.isDir() ? info.canonicalFilePath() : QString();
}

// The boring exchange files in a fixed shuffled order, so that the first 100
// or 1,000 are a fair sample of all of them.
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
    std::mt19937 order(20261217);
    std::shuffle(files.begin(), files.end(), order);
    return files;
}

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double bestOf(int runs, const std::function<void()>& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuSeconds();
        work();
        best = std::min(best, cpuSeconds() - start);
    }
    return best;
}

void printTarget(const char* label, double figure, double bound)
{
    std::printf("target %s: %.2f (at most %.2f) %s\n", label, figure, bound, figure <= bound ? "ok" : "over");
}

void loadXml(const QStringList& files, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        quarn::TXmlData document;
        quarn::LoadXmlFromFile(files[i], document, quarn::XmlEncodingNone);
    }
}

void readLogs(const QStringList& files, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        quarn::TBoringLog log;
        quarn::LoadBedFile(files[i], log);
    }
}

} // namespace

int main()
{
    quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    const QStringList files = boringFiles();
    if (files.isEmpty()) {
        std::printf("Scalebench: shared/realdata not found beside the repository; set PELORUM_REALDATA\n");
        return 0;
    }
    std::vector<QByteArray> contents;
    qint64 bytes = 0;
    for (const QString& path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            contents.push_back(file.readAll());
        bytes += contents.back().size();
    }
    std::printf("Scalebench: %lld boring exchange files, %.1f MB\n", static_cast<long long>(files.size()),
                static_cast<double>(bytes) / 1e6);

    if (bench::CountingInstructions()) {
        bench::Counted("load of every file", [&] { loadXml(files, files.size()); });
        bench::Counted("read of every file", [&] { readLogs(files, files.size()); });
        bench::InstructionFigure("2 read / parse", "load of every file", "read of every file");
        quarn::platform::setMessageService(nullptr);
        return 0;
    }

    const int runs = 3;
    // The parse, its baseline and the read in turns, each figure the best of
    // its runs: the machine may be shared, and a change of its load over the
    // runs then weighs on all three alike.
    const int turns = 5;
    double parse = 1e30;
    double read = 1e30;
#ifdef PELORUM_HAVE_PUGIXML
    double pugi = 1e30;
#endif
    for (int turn = 0; turn < turns; ++turn) {
        parse = std::min(parse, bestOf(1, [&] { loadXml(files, files.size()); }));
#ifdef PELORUM_HAVE_PUGIXML
        pugi = std::min(pugi, bestOf(1, [&] {
                            for (const QByteArray& content : contents) {
                                pugi::xml_document document;
                                document.load_buffer(content.constData(), static_cast<size_t>(content.size()));
                            }
                        }));
#endif
        read = std::min(read, bestOf(1, [&] { readLogs(files, files.size()); }));
    }
    std::printf("LoadXmlFromFile: %.3f s\n", parse);
#ifdef PELORUM_HAVE_PUGIXML
    std::printf("pugixml load_buffer: %.3f s\n", pugi);
    printTarget("1 parse / pugixml", parse / pugi, 2.5);
#else
    std::printf("target 1 parse / pugixml: not measured (pugixml not found at configure time)\n");
#endif
    std::printf("LoadBedFile: %.3f s\n", read);
    printTarget("2 read / parse", read / parse, 1.3);

    // Growth: the time per file of the full read at three counts.
    std::vector<double> perFile;
    for (const qsizetype count : {qsizetype(100), qsizetype(1000), files.size()}) {
        // A smaller set of data (PELORUM_REALDATA) has fewer files than the
        // first steps ask for: those steps are left out.
        if (count > files.size())
            continue;
        // Small counts take little time: more runs keep their best as steady.
        const int countRuns = static_cast<int>(std::clamp<qsizetype>(3000 / count, runs, 15));
        const double seconds = bestOf(countRuns, [&] { readLogs(files, count); });
        perFile.push_back(seconds / static_cast<double>(count));
        std::printf("LoadBedFile of %lld files: %.3f s, %.3f ms per file\n", static_cast<long long>(count), seconds,
                    perFile.back() * 1e3);
    }
    const auto [low, high] = std::minmax_element(perFile.begin(), perFile.end());
    printTarget("6 read growth, slowest / fastest time per file", *high / *low, 1.2);
    quarn::platform::setMessageService(nullptr);
    return 0;
}
