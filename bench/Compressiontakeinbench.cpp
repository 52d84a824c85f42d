// The compression tables' take-in from the stored data sheets on documents of
// 200 and 2,000 sheets: the named triaxial and unconfined sheets of the real
// deliveries copied in turn (or generated sheets of the same size when
// ../shared/realdata is absent), ten sheets to a site, one sample and one row
// per sheet. The take-in of the triaxial and of the unconfined table is
// reported as a ratio against parsing the same stored entries once in the
// same run ("ratio_B0521", "ratio_A1216"): the ratios must stay flat from 200
// to 2,000 sheets, so finding a row's sample and stored sheet must not scan
// every record.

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
    {"A1216", "18000103101301603/TEST/BRG0001/TS004007.XML"},
    {"B0521", "18000103601901518/TEST/BRG0001/TS001005.XML"},
    {"B0523", "18000134652001719/TEST/BRG0001/TS005007.XML"},
    {"B0522", "18000230751805725/TEST/SIT0001/TS001007.XML"},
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
    // Three specimens of about 60 readings each, as the real sheets hold.
    QString triaxial;
    QString unconfined;
    for (int s = 1; s <= 3; ++s) {
        QString axial;
        QString curve;
        for (int i = 0; i < 60; ++i) {
            axial += QStringLiteral("<軸圧縮過程><軸圧縮過程_経過時間>%1</軸圧縮過程_経過時間><軸変位量>%2</軸変位量>"
                                    "<軸ひずみ>%2</軸ひずみ><軸圧縮力>%3</軸圧縮力><主応力差σa_σr>%3</主応力差σa_σr>"
                                    "</軸圧縮過程>")
                         .arg(i)
                         .arg(0.1 * i)
                         .arg(2.0 * i);
            if (i < 30)
                curve += QStringLiteral("<軸圧縮過程><圧縮ひずみ>%1</圧縮ひずみ><圧縮応力>%2</圧縮応力></軸圧縮過程>")
                             .arg(0.2 * i)
                             .arg(3.0 * i);
        }
        triaxial += QStringLiteral("<供試体><供試体No>%1</供試体No>").arg(s) + axial +
                    QStringLiteral("<主応力差最大時><圧縮強さ_σa_σr_max>59.3</圧縮強さ_σa_σr_max>"
                                   "<軸ひずみεaf>6.18</軸ひずみεaf></主応力差最大時></供試体>");
        unconfined += QStringLiteral("<供試体><供試体No>%1</供試体No>").arg(s) + curve +
                      QStringLiteral("<試験結果><一軸圧縮強さ>72.9</一軸圧縮強さ><破壊ひずみ>6.6</破壊ひずみ>"
                                     "<変形係数>1.3</変形係数></試験結果></供試体>");
    }
    sheets.push_back({QStringLiteral("B0521"),
                      generatedSheet(QStringLiteral("<試験情報>") + triaxial +
                                     QStringLiteral("<強度定数><全応力><正規圧密_c>27.5</正規圧密_c></全応力>"
                                                    "</強度定数></試験情報>"))});
    sheets.push_back({QStringLiteral("A1216"),
                      generatedSheet(QStringLiteral("<試験情報>") + unconfined + QStringLiteral("</試験情報>"))});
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
void BM_CompressionTakeIn(benchmark::State& state)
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

BENCHMARK(BM_CompressionTakeIn)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
