// The laboratory tables' take-in from the stored data sheets on documents of
// 2,000 and 20,000 sheets: the named sheets of the real deliveries copied in
// turn (or generated sheets when ../shared/realdata is absent), ten sheets to
// a site, one sample and one row per sheet. Every table's TakeInFromOriginals
// is reported as a ratio against parsing the same stored entries once in the
// same run ("ratio" for all tables, "ratio_<code>" for each): the ratios must
// stay flat from 2,000 to 20,000 sheets, so finding a row's sample and stored
// sheet must not scan every record.

#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <vector>

namespace {

struct Sheet {
    QString code;
    QByteArray bytes;
};

// The named sheets of the real deliveries, relative to the data folder.
const char* const kNamedSheets[][2] = {
    {"A1225", "18000103101301603/TEST/BRG0001/TS001001.XML"}, {"A1203", "18000103101301603/TEST/BRG0001/TS001003.XML"},
    {"A1205", "18000103101301603/TEST/BRG0001/TS001005.XML"}, {"A1205", "18000103101301603/TEST/BRG0001/TS002005.XML"},
    {"B0051", "18000103101301603/TEST/BRG0001/TS001006.XML"}, {"A1204", "18000103101301603/TEST/BRG0001/TS001004.XML"},
    {"A1217", "18000210451704803/TEST/BRG0002/TS001007.XML"}, {"A1210", "18000230751805725/TEST/SIT0003/TS001005.XML"},
    {"A1211", "18000230811704003/TEST/SIT0001/TS001001.XML"}, {"A1218", "18000210451801226/TEST/SIT0001/TS001005.XML"},
    {"A1223", "18000238101901956/TEST/BRG0001/TS001001.XML"},
};

QByteArray generatedSheet(const QString& inner)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE データシート情報 SYSTEM \"X.DTD\">\n<データシート情報>") +
            inner + QStringLiteral("</データシート情報>\n"))
        .toUtf8();
}

std::vector<Sheet> loadSheets()
{
    std::vector<Sheet> sheets;
    const QByteArray env = qgetenv("PELORUM_REALDATA");
    // This file lies in <repository>/bench/.
    const QString root =
        env.isEmpty() ? QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../shared/realdata")
                      : QString::fromLocal8Bit(env);
    const QString folder = root + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    for (const auto& named : kNamedSheets) {
        QFile file(folder + QString::fromUtf8(named[1]));
        if (!file.open(QIODevice::ReadOnly))
            break;
        sheets.push_back({QString::fromLatin1(named[0]), file.readAll()});
    }
    if (sheets.size() == std::size(kNamedSheets))
        return sheets;
    sheets.clear();
    QString points;
    for (int i = 0; i < 14; ++i)
        points += QStringLiteral("<粒径加積曲線_粒径情報><粒径>%1</粒径><通過質量百分率>%2</通過質量百分率>"
                                 "</粒径加積曲線_粒径情報>")
                      .arg(0.001 * (1 << i))
                      .arg(5.0 + 6.5 * i);
    sheets.push_back(
        {QStringLiteral("A1203"), generatedSheet(QStringLiteral("<試験結果><平均値w>23.4</平均値w></試験結果>"))});
    sheets.push_back({QStringLiteral("A1202"),
                      generatedSheet(QStringLiteral("<試験結果><土粒子の密度>2.650</土粒子の密度></試験結果>"))});
    sheets.push_back({QStringLiteral("A1204"),
                      generatedSheet(QStringLiteral("<試験結果>") + points + QStringLiteral("</試験結果>"))});
    return sheets;
}

// The default document renewed, then a site per ten sheets, a sample and a
// delivered row per sheet, and the sheet stored as the row's original test.
// The stored bytes by table code, for the plain pass.
std::map<QString, std::vector<QByteArray>> fillDocument(int count)
{
    organize::InstallOrganizeFramework();
    TDataManager* target = GetDefaultDataManager();
    {
        TDataManagerHolder holder;
        target->TakeOver(*holder.Make(false));
        holder.Release();
    }
    SetCurrentDataManager(target);
    const std::vector<Sheet> sheets = loadSheets();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    TOrganizeManager* organize = GetCurrentOrganizeManager();
    TOriginalManager* originals = GetCurrentOriginalManager();
    original::TProject* project = originals->FindProject(sites->GetProject(0)->GetId());
    std::map<QString, std::vector<QByteArray>> stored;
    TSite* site = nullptr;
    original::TBoring* boring = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) {
            site = sites->AddSite(sites->GetProject(0)->GetId());
            site->SetName(QStringLiteral("B-%1").arg(i / 10));
            boring = project->AddBoring(site->GetId());
        }
        const Sheet& sheet = sheets[static_cast<size_t>(i) % sheets.size()];
        TSampleId* sample = samples->AddSample(site->GetId(), QString::number(i % 10));
        sample->SetDepthRange(quarn::TDepth(1.0 + i % 10), quarn::TDepth(1.5 + i % 10), quarn::NoValueInt);
        auto* test = dynamic_cast<organize::TSimpleTest*>(organize->GetOrCreateTest(sheet.code));
        auto* row = static_cast<organize::TSimpleData*>(test->NewData());
        row->SetUserInput(false);
        row->SetCode(sheet.code);
        row->SetSampleId(sample->GetId());
        row->RefreshFromSample();
        const QString name = QStringLiteral("S%1.XML").arg(i, 6, 10, QLatin1Char('0'));
        original::TTest* record = boring->AddTest(sheet.code, QString());
        record->SetTestDataId(row->GetId());
        record->SetSampleId(sample->GetId());
        record->SetXmlFile(name);
        target->GetArchive()->WriteEntry(record->GetXmlEntry(), sheet.bytes, true);
        stored[test->GetCode()].push_back(sheet.bytes);
    }
    return stored;
}

double secondsOf(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every stored sheet of the table parsed once, as the take-in parses it.
double parseSeconds(const std::vector<QByteArray>& entries)
{
    const auto start = std::chrono::steady_clock::now();
    for (QByteArray bytes : entries) {
        quarn::TXmlData document;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(quarn::LoadXmlFromStream(stream, document, quarn::XmlEncodingNone));
    }
    return secondsOf(start);
}

// The plain pass and the take-in of each table run side by side in every
// iteration, and the best time of each is kept, so that the load of a
// shared machine touches both alike.
void BM_LaboTakeIn(benchmark::State& state)
{
    const std::map<QString, std::vector<QByteArray>> stored = fillDocument(static_cast<int>(state.range(0)));
    TOrganizeManager* organize = GetCurrentOrganizeManager();
    std::map<QString, double> plain;
    std::map<QString, double> spent;
    for (auto _ : state) {
        for (int t = 0; t < organize->GetTestCount(); ++t) {
            organize::TBasicTest* test = organize->GetTest(t);
            const auto found = stored.find(test->GetCode());
            if (found == stored.end())
                continue;
            const double parse = parseSeconds(found->second);
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(test->TakeInFromOriginals());
            const double seconds = secondsOf(start);
            const auto keepBest = [](std::map<QString, double>& best, const QString& code, double value) {
                const auto held = best.find(code);
                if (held == best.end() || value < held->second)
                    best[code] = value;
            };
            keepBest(plain, test->GetCode(), parse);
            keepBest(spent, test->GetCode(), seconds);
        }
    }
    double plainTotal = 0.0;
    double total = 0.0;
    for (const auto& [code, seconds] : spent) {
        plainTotal += plain[code];
        total += seconds;
        if (plain[code] > 0)
            state.counters["ratio_" + code.toStdString()] = seconds / plain[code];
    }
    if (plainTotal > 0)
        state.counters["ratio"] = total / plainTotal;
    state.counters["sheets"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_LaboTakeIn)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
