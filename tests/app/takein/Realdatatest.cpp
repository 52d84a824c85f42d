// The public deliveries beside the repository: every BORING folder taken
// in, saved, reopened and compared with what the readers give afresh; one
// delivery taken in twice; logs whose exporters wrote all-empty groups.

#include "Takeintestsupport.h"

#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Boringlog.h"
#include "common/Testsupport.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "exchange/Beddocument.h"
#include "exchange/Boringxml.h"
#include "exchange/Testdatasummary.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"
#include "platform/Textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

using namespace takeintest;

namespace {

// Answers every question Yes and records every message.
class YesService : public quarn::platform::RecordingMessageService {
public:
    bool askYesNo(const QString& text, const QString& caption, quarn::platform::MessageIcon icon) override
    {
        scriptAnswer(quarn::platform::Answer::Yes);
        return RecordingMessageService::askYesNo(text, caption, icon);
    }
};

class InstalledService {
public:
    InstalledService() : previous_(quarn::platform::setMessageService(&service)) {}
    ~InstalledService() { quarn::platform::setMessageService(previous_); }
    YesService service;

private:
    quarn::platform::MessageService* previous_;
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList sortedFolders(const QString& path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString findIn(const QString& folder, const QString& name)
{
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        if (info.fileName().toUpper() == name.toUpper())
            return info.absoluteFilePath();
    }
    return QString();
}

// What a log must have left in its site, from the readers alone.
struct ExpectedSite {
    QString project;
    QString name;
    QString exchangePath;
    int rockSoils = 0;
    int layerBoundaries = 0;
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> spts; // top, bottom, blows, mm
    int32_t elevation = 0;
};

bool isEmptyRecordText(const QString& inner)
{
    QString text = inner;
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text.trimmed().isEmpty();
}

ExpectedSite expectedOf(const QString& path, const QString& indexName)
{
    ExpectedSite site;
    quarn::TBoringLog log;
    EXPECT_TRUE(quarn::LoadBedFile(path, log)) << qPrintable(path);
    site.project = log.Information.survey_name.trimmed();
    site.name = indexName.isEmpty() ? log.Information.name : indexName;
    site.exchangePath = path;
    site.rockSoils = static_cast<int>(log.Records.RockSoils.size());
    std::set<int32_t> depths;
    for (const auto& unit : log.Records.StrataUnits) {
        for (const quarn::TDepth* d : {&unit.TopDepth, &unit.Depth}) {
            if (!d->IsNoValue() && d->GetRawValue() > 0)
                depths.insert(d->GetRawValue());
        }
    }
    site.layerBoundaries = static_cast<int>(depths.size());
    for (const quarn::TSPT& spt : log.Records.Spts) {
        if (!spt.TopDepth.IsNoValue() && !spt.Depth.IsNoValue())
            site.spts.emplace_back(spt.TopDepth.GetRawValue(), spt.Depth.GetRawValue(), spt.Total.First.GetRawValue(),
                                   spt.Total.Second.GetRawValue());
    }
    site.elevation = log.Information.collar_elevation.GetRawValue();
    return site;
}

// The site of the name in the project of the survey: of that very name
// first, else of one that names the survey alike (nameKey), numbered where
// another delivery's project bore the name already ("… (2)").
TSite* siteOf(TDataManager* document, const QString& project, const QString& name)
{
    TProjectSiteManager* sites = document->GetProjectSiteManager();
    static const QRegularExpression numbered(QStringLiteral(" \\(\\d+\\)$"));
    const auto alike = [&](const QString& owner) {
        QString base = owner;
        base.remove(numbered);
        return quarn::platform::nameKey(base) == quarn::platform::nameKey(project);
    };
    for (const bool exact : {true, false}) {
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            TSite* site = sites->GetSite(i);
            TProject* owner = site->GetProject();
            if (site->GetName() == name && owner && (exact ? owner->GetName() == project : alike(owner->GetName())))
                return site;
        }
    }
    return nullptr;
}

void checkSite(TDataManager* document, const ExpectedSite& expected)
{
    SCOPED_TRACE(qPrintable(expected.exchangePath));
    TSite* site = siteOf(document, expected.project, expected.name);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetRockSoilCount(), expected.rockSoils);
    EXPECT_EQ(site->GetLayerDepthCount(), expected.layerBoundaries);
    EXPECT_EQ(site->GetElevation().GetRawValue(), expected.elevation);
    const auto rows = sptRecords(document, site);
    EXPECT_EQ(rows, expected.spts);
    const original::TBoring* record = document->GetOriginalManager()->FindBoring(site->GetId());
    ASSERT_NE(record, nullptr);
    QByteArray stored;
    ASSERT_TRUE(document->GetArchive()->ReadEntry(record->GetXmlEntry(), stored, true));
    EXPECT_EQ(stored, readFile(expected.exchangePath));
}

class RealData : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = GetDefaultDataManager();
        document->Clear();
    }
    void TearDown() override { document->Clear(); }

    // A folder through its index, or its logs one by one; the sites it
    // should give.
    bool takeInFolder(const QString& folder, std::vector<ExpectedSite>& expected, int& missing)
    {
        const QString index = findIn(folder, QStringLiteral("BORING.XML"));
        if (index.isEmpty()) {
            for (const QFileInfo& file : QDir(folder + QStringLiteral("/DATA")).entryInfoList(QDir::Files, QDir::Name)) {
                if (file.suffix().toUpper() != u"XML")
                    continue;
                EXPECT_TRUE(document->ImportBoringLogFile(file.absoluteFilePath())) << qPrintable(file.filePath());
                expected.push_back(expectedOf(file.absoluteFilePath(), QString()));
            }
            return true;
        }
        quarn::TBedManagerSubData entries;
        EXPECT_TRUE(quarn::LoadBoringXml(index, entries));
        std::vector<ExpectedSite> sites;
        for (int i = 0; i < entries.GetBoringCount(); ++i) {
            const quarn::TBedManagerData& entry = entries.GetBoring(i);
            const QString path = findIn(folder + QStringLiteral("/DATA"), entry.ExchangeFileName);
            if (path.isEmpty())
                ++missing;
            else
                sites.push_back(expectedOf(path, entry.Name));
        }
        // The delivery's project is named by its first log read.
        for (ExpectedSite& site : sites)
            site.project = sites.front().project;
        const bool ok = document->ImportBoringFolder(index);
        if (ok)
            expected.insert(expected.end(), sites.begin(), sites.end());
        return ok;
    }

    TDataManager* document = nullptr;
};

// Under the sanitizers the whole set takes several minutes: every
// sampleStride-th folder is taken, and every folder whose take-in fails,
// unless PELORUM_REALDATA_ALL is set.
int sampleStride()
{
    return qEnvironmentVariableIsSet("PELORUM_REALDATA_ALL") ? 1 : 8;
}

// A folder whose listed exchange files are all absent gives no project.
bool hasAnyListedExchangeFile(const QString& folder)
{
    quarn::TBedManagerSubData entries;
    const QString index = findIn(folder, QStringLiteral("BORING.XML"));
    if (index.isEmpty() || !quarn::LoadBoringXml(index, entries))
        return false;
    for (int i = 0; i < entries.GetBoringCount(); ++i) {
        if (!findIn(folder + QStringLiteral("/DATA"), entries.GetBoring(i).ExchangeFileName).isEmpty())
            return true;
    }
    return false;
}

// The sheets of a folder whose listed logs are all absent still come in
// when its ground-test index is where the index says, under sites of the
// borings' names: the take-in then succeeds. A TEST folder copied into
// itself holds the index in TEST/TEST, where the take-in finds it too.
bool hasGroundTestIndex(const QString& folder)
{
    return !findIn(folder + QStringLiteral("/TEST"), QStringLiteral("GRNDTST.XML")).isEmpty() ||
           !findIn(folder + QStringLiteral("/TEST/TEST"), QStringLiteral("GRNDTST.XML")).isEmpty();
}

TEST_F(RealData, EveryBoringFolderIsTakenInSavedAndReadBack)
{
    PELORUM_REQUIRE_REALDATA(realData);
    InstalledService messages;
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data");
    std::vector<ExpectedSite> expected;
    int withIndex = 0;
    int withoutFiles = 0;
    int folders = 0;
    const QStringList names = sortedFolders(base);
    for (int n = 0; n < names.size(); ++n) {
        const QString folder = base + u'/' + names[n];
        const bool hasIndex = !findIn(folder, QStringLiteral("BORING.XML")).isEmpty();
        const bool noFiles = hasIndex && !hasAnyListedExchangeFile(folder);
        const bool fails = noFiles && !hasGroundTestIndex(folder);
        if (hasIndex) {
            ++withIndex;
            withoutFiles += noFiles ? 1 : 0;
        }
        if (n % sampleStride() != 0 && !noFiles)
            continue;
        ++folders;
        SCOPED_TRACE(qPrintable(names[n]));
        int missing = 0;
        const qsizetype before = messages.service.messages().size();
        const bool ok = takeInFolder(folder, expected, missing);
        if (!hasIndex)
            continue;
        EXPECT_EQ(ok, !fails);
        // Each missing log is named once: after a take-in in its load
        // warnings, for one that failed in its one message.
        const QStringList told = ok ? document->GetLoadWarnings() : messages.service.messages().mid(before);
        EXPECT_EQ(told.join(u'\n').count(QStringLiteral(": 柱状図(")), missing);
    }
    // What the public set holds: 145 of 161 folders with an index, 8 of
    // them whose one listed exchange file was never published.
    EXPECT_EQ(names.size(), 161);
    EXPECT_EQ(withIndex, 145);
    EXPECT_EQ(withoutFiles, 8);
    std::cout << "[          ] " << folders << " folders, " << expected.size() << " borings taken in\n";

    // The index whose exchange files were never published.
    messages.service.clear();
    const QStringList entriesBefore = archiveNames(document);
    EXPECT_FALSE(document->ImportBoringFolder(realData + QStringLiteral("/1tokan_xmlviewerfile/BORING.XML")));
    EXPECT_EQ(messages.service.messages(),
              QStringList{QStringLiteral("BORING.XMLのボーリングを1本も読み込めませんでした\n"
                                         "BV-1: 柱状図(BED0001.XML)がないため読みません\n"
                                         "BV-2: 柱状図(BED0002.XML)がないため読みません")});
    EXPECT_EQ(archiveNames(document), entriesBefore);

    // The stored files byte for byte in the document that took them in.
    for (const ExpectedSite& site : expected)
        checkSite(document, site);
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/a.gxr");
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    int boringSites = 0;
    for (int i = 0; i < document->GetProjectSiteManager()->GetSiteCount(); ++i)
        boringSites += document->GetProjectSiteManager()->GetSite(i)->GetType() == ecSiteType::boring ? 1 : 0;
    // Data sheets of folders without a ground-test index may name borings of
    // their own (a folder "BRG...."), which become boring sites too.
    EXPECT_GE(boringSites, static_cast<int>(expected.size()));
    if (sampleStride() == 1) {
        EXPECT_EQ(expected.size(), 437u);
    }
    // The stored files byte for byte again, though the load renumbered ids.
    for (const ExpectedSite& site : expected)
        checkSite(document, site);
    // One original record per boring site.
    int borings = 0;
    TOriginalManager* originals = document->GetOriginalManager();
    for (int p = 0; p < originals->GetProjectCount(); ++p)
        borings += originals->GetProject(p)->GetBoringCount();
    EXPECT_EQ(borings, boringSites);
}

// A real delivery without BED0002.XML: boring R2B-11 is named with its
// missing log and the sheets of it that are there are taken in under a
// site of its name; every sheet the delivery lacks, or holds of a kind no
// organized test takes, stands under its own boring, R2B-12's under R2B-12.
TEST_F(RealData, ASkippedBoringIsNamedWithItsTestsAndEverySheetStandsUnderItsBoring)
{
    PELORUM_REQUIRE_REALDATA(realData);
    InstalledService messages;
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230752003839");
    ASSERT_TRUE(document->ImportBoringFolder(folder + QStringLiteral("/BORING.XML")));
    EXPECT_TRUE(messages.service.messages().isEmpty()) << qPrintable(messages.service.messages().join(u'|'));
    const auto names = [](const char* list) {
        QStringList files;
        for (const QString& number : QString::fromLatin1(list).split(u' '))
            files << QStringLiteral("  TS") + number + QStringLiteral(".XML");
        return files;
    };
    QStringList lines{QStringLiteral("BORINGフォルダーの取り込みで次のものを読み込みませんでした"),
                      QStringLiteral("R2B-10: 試験ファイル 8 件が見つかりません")};
    lines += names("001002 002001 003003 004002 004004 006003 006005 007004");
    // Of its 40 sheets 37 are taken in (told under the heading of what was
    // taken in, after what was not); three specimen set-up sheets (B0520)
    // are of a kind no organized test takes.
    lines << QStringLiteral("R2B-11: 試験ファイル 14 件が見つかりません");
    lines += names("001001 001003 001005 001009 002002 003003 004001 004005 005003 005004 008002 008004 008008 "
                   "009005");
    lines << QStringLiteral("R2B-11: 対応していない種類の試験 3 件を読みません");
    lines += names("001008 004007 008007");
    lines << QStringLiteral("R2B-12: 試験ファイル 10 件が見つかりません");
    lines += names("001005 002004 003001 004003 005002 005003 005005 005006 006004 008007");
    // Two specimen set-up sheets (B0520) of a kind no organized test takes.
    lines << QStringLiteral("R2B-12: 対応していない種類の試験 2 件を読みません");
    lines += names("001008 005007");
    lines << QStringLiteral("BORINGフォルダーの取り込みで次のものは取り込み方を変えて取り込みました");
    lines << QStringLiteral(
        "R2B-11: 柱状図(BED0002.XML)がありません。試験 37 件は柱状図のない地点として取り込みました");
    EXPECT_EQ(document->GetLoadWarnings().join(u'|').toStdString(), lines.join(u'\n').toStdString());

    // R2B-11 is a site without a log, holding its 37 sheets; the other two
    // are borings with theirs.
    TSite* withoutLog = siteNamed(document, QStringLiteral("R2B-11"));
    ASSERT_NE(withoutLog, nullptr);
    EXPECT_EQ(withoutLog->GetType(), ecSiteType::site);
    const original::TSite* siteRecord = document->GetOriginalManager()->FindSiteRecord(withoutLog->GetId());
    ASSERT_NE(siteRecord, nullptr);
    EXPECT_EQ(siteRecord->GetTestCount(), 37);
    EXPECT_GT(rowsOfSite(document, QStringLiteral("A1203"), withoutLog), 0);
    const original::TProject* record = nullptr;
    for (int i = 0; i < document->GetOriginalManager()->GetProjectCount(); ++i) {
        if (document->GetOriginalManager()->GetProject(i)->GetBoringCount() > 0)
            record = document->GetOriginalManager()->GetProject(i);
    }
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetBoringCount(), 2);
    EXPECT_EQ(record->GetBoring(0)->GetName(), QStringLiteral("R2B-10"));
    EXPECT_GT(record->GetBoring(0)->GetTestCount(), 0);
    EXPECT_EQ(record->GetBoring(1)->GetName(), QStringLiteral("R2B-12"));
    EXPECT_GT(record->GetBoring(1)->GetTestCount(), 0);
}

// The 11 deliveries whose TEST folder holds a list of the older form
// (STLIST.XML, DTD 2.10) that no site names: the folder's take-in names each
// with the reason the list take-in refuses it, and never sends the user to
// that take-in.
TEST_F(RealData, AListOfTheOlderFormIsNamedWithTheListTakeInsRefusal)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    const QString line = QStringLiteral(
        "TEST: 土質試験結果一覧表 1 件は読みません(土質試験一覧の形式(DTD 2.10)は読み込めません)\n  STLIST.XML");
    int named = 0;
    for (const QString& id : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString list = base + id + QStringLiteral("/TEST/STLIST.XML");
        if (!QFileInfo(list).isFile() || quarn::SoilTestListFormRefusal(list).isEmpty())
            continue;
        // Every fourth under the sanitizers, and the one the report names.
        if (named++ % 4 != 0 && id != u"18000210542031650" && sampleStride() > 1)
            continue;
        SCOPED_TRACE(qPrintable(id));
        InstalledService messages;
        document->Clear();
        ASSERT_TRUE(document->ImportBoringFolder(base + id + QStringLiteral("/BORING.XML")));
        const QString warnings = document->GetLoadWarnings().join(u'\n');
        EXPECT_TRUE(warnings.contains(line)) << qPrintable(warnings);
        EXPECT_FALSE(warnings.contains(QStringLiteral("室内土質試験一覧取り込み"))) << qPrintable(warnings);
        // The way it is named is the list take-in's own refusal.
        messages.service.clear();
        EXPECT_FALSE(document->ImportSoilLaboTestLists({list}));
        EXPECT_EQ(messages.service.messages(),
                  QStringList{QStringLiteral("土質試験一覧の形式(DTD 2.10)は読み込めません(") +
                              QDir::toNativeSeparators(list) + u')'});
    }
    EXPECT_EQ(named, 11);
}

// Two real deliveries that name no survey and bring no log, taken in one
// after the other: two projects named by their folders, each keeping its
// own BORING.XML, GRNDTST.XML, STB0001.XML and sheets byte for byte, also
// after a save and reopen; no question names an empty project.
TEST_F(RealData, TwoDeliveriesWithoutASurveyNameKeepTheirOwnFiles)
{
    PELORUM_REQUIRE_REALDATA(realData);
    InstalledService messages;
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    const QStringList ids{QStringLiteral("18000230811902469"), QStringLiteral("18000238502000136")};
    for (const QString& id : ids) {
        if (!QFileInfo::exists(base + id + QStringLiteral("/BORING.XML")))
            GTEST_SKIP() << qPrintable(id) << " is not among the public deliveries here";
    }
    for (const QString& id : ids)
        ASSERT_TRUE(document->ImportBoringFolder(base + id + QStringLiteral("/BORING.XML"))) << qPrintable(id);
    EXPECT_TRUE(messages.service.texts().filter(QStringLiteral("はすでに読み込まれています")).isEmpty())
        << qPrintable(messages.service.texts().join(u'|'));
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const QString& id : ids) {
            TProject* project = document->GetProjectSiteManager()->FindProjectByName(id);
            ASSERT_NE(project, nullptr) << qPrintable(id);
            QStringList faults;
            const QStringList kept = keptDeliveredFiles(document, project->GetId(), base + id, faults);
            EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
            for (const char* name : {"BORING.XML", "TEST/GRNDTST.XML", "TEST/STB0001.XML"})
                EXPECT_TRUE(kept.contains(QString::fromLatin1(name))) << qPrintable(id) << ' ' << name;
            EXPECT_FALSE(kept.filter(QStringLiteral("TEST/BRG0001/TS")).isEmpty()) << qPrintable(id);
            std::vector<TSite*> sites;
            document->GetProjectSiteManager()->CollectSitesOfProject(project->GetId(), sites);
            EXPECT_FALSE(sites.empty()) << qPrintable(id);
        }
    };
    check("taken in");
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/two.gxr");
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    check("reopened");
    // Taken in again, each is asked about by its own name.
    messages.service.clear();
    for (const QString& id : ids)
        ASSERT_TRUE(document->ImportBoringFolder(base + id + QStringLiteral("/BORING.XML"))) << qPrintable(id);
    const QStringList asked = messages.service.texts().filter(QStringLiteral("はすでに読み込まれています"));
    EXPECT_EQ(asked.join(u'|').toStdString(),
              QString(u'\'' + ids[0] + QStringLiteral("'はすでに読み込まれています。再度読み込みますか?|'") + ids[1] +
                      QStringLiteral("'はすでに読み込まれています。再度読み込みますか?"))
                  .toStdString());
    check("taken in again");
}

TEST_F(RealData, OneDeliveryTakenInTwiceKeepsItsCounts)
{
    PELORUM_REQUIRE_REALDATA(realData);
    InstalledService messages;
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230811504428/BORING.XML");
    ASSERT_TRUE(document->ImportBoringFolder(index));
    const int sites = document->GetProjectSiteManager()->GetSiteCount();
    const int samples = document->GetSampleIdManager()->GetSampleCount();
    const int spt = static_cast<int>(sptRecords(document, nullptr).size());
    EXPECT_GT(spt, 0);
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/b.gxr");
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    // The reopened archive also holds the project's own entries.
    const QStringList entries = archiveNames(document);
    messages.service.clear();
    ASSERT_TRUE(document->ImportBoringFolder(index));
    EXPECT_EQ(messages.service.texts().filter(QStringLiteral("はすでに読み込まれています")).size(), 1);
    EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), sites);
    EXPECT_EQ(document->GetSampleIdManager()->GetSampleCount(), samples);
    EXPECT_EQ(archiveNames(document).size(), entries.size());
    EXPECT_EQ(static_cast<int>(sptRecords(document, nullptr).size()), spt);
}

TEST_F(RealData, ShiftJisDeliveriesGiveWhatTheirUtf8CopiesGive)
{
    PELORUM_REQUIRE_REALDATA(realData);
    InstalledService messages;
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata-detail-sample");
    std::vector<ExpectedSite> expected;
    for (const QString& name : sortedFolders(base)) {
        int missing = 0;
        EXPECT_TRUE(takeInFolder(base + u'/' + name + QStringLiteral("/BORING"), expected, missing)) << qPrintable(name);
    }
    EXPECT_FALSE(expected.empty());
    for (const ExpectedSite& site : expected)
        checkSite(document, site);
    // The same deliveries in UTF-8 give the same sites and rows.
    const int sites = document->GetProjectSiteManager()->GetSiteCount();
    const int spt = static_cast<int>(sptRecords(document, nullptr).size());
    const int samples = document->GetSampleIdManager()->GetSampleCount();
    document->Clear();
    int found = 0;
    for (const QString& name : sortedFolders(base)) {
        const QString twin = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") + name;
        if (!QFileInfo(twin).isDir())
            continue;
        ++found;
        std::vector<ExpectedSite> ignored;
        int missing = 0;
        takeInFolder(twin, ignored, missing);
    }
    if (found == static_cast<int>(sortedFolders(base).size())) {
        EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), sites);
        EXPECT_EQ(static_cast<int>(sptRecords(document, nullptr).size()), spt);
        EXPECT_EQ(document->GetSampleIdManager()->GetSampleCount(), samples);
    }
}

// Groups an exporter wrote with every child empty.
bool hasEmptyGroup(const QString& text, const QString& name)
{
    const QRegularExpression pattern(QStringLiteral("<%1>(.*?)</%1>").arg(name),
                                     QRegularExpression::DotMatchesEverythingOption);
    auto it = pattern.globalMatch(text);
    bool any = false;
    while (it.hasNext()) {
        if (!isEmptyRecordText(it.next().captured(1)))
            return false;
        any = true;
    }
    return any;
}

TEST_F(RealData, AllEmptyGroupsOfExportedLogsMakeNothing)
{
    PELORUM_REQUIRE_REALDATA(realData);
    InstalledService messages;
    const QString base = realData + QStringLiteral("/GeoFUKUI_opendata/data");
    int emptySpt = 0;
    int emptyWater = 0;
    int files = 0;
    for (const QFileInfo& file : QDir(base).entryInfoList(QDir::Files, QDir::Name)) {
        if (file.suffix().toUpper() != u"XML")
            continue;
        const QString text = QString::fromUtf8(readFile(file.absoluteFilePath()));
        const bool spt = hasEmptyGroup(text, QStringLiteral("標準貫入試験"));
        const bool water = hasEmptyGroup(text, QStringLiteral("孔内水位"));
        const bool lugeon = hasEmptyGroup(text, QStringLiteral("ルジオン試験"));
        const bool units = hasEmptyGroup(text, QStringLiteral("地層岩体区分"));
        const bool permeability = hasEmptyGroup(text, QStringLiteral("透水試験"));
        const bool loading = hasEmptyGroup(text, QStringLiteral("孔内水平載荷試験"));
        const bool waves = hasEmptyGroup(text, QStringLiteral("P波試験")) && hasEmptyGroup(text, QStringLiteral("S波試験"));
        const bool rockClass = hasEmptyGroup(text, QStringLiteral("岩級区分"));
        if (!spt && !water && !lugeon && !units && !permeability && !loading && !waves && !rockClass)
            continue;
        ++files;
        SCOPED_TRACE(qPrintable(file.fileName()));
        document->Clear();
        messages.service.clear();
        ASSERT_TRUE(document->ImportBoringLogFile(file.absoluteFilePath()));
        TSite* site = document->GetProjectSiteManager()->GetSite(document->GetProjectSiteManager()->GetSiteCount() - 1);
        TOrganizeManager* tests = GetOrganizeManager(document);
        if (spt) {
            ++emptySpt;
            EXPECT_FALSE(tests->HasTest(QStringLiteral("A1219")));
        }
        if (water) {
            ++emptyWater;
            EXPECT_TRUE(site->GetWaterLevel().IsNoValue());
        }
        if (lugeon) {
            EXPECT_FALSE(tests->HasTest(QStringLiteral("B1323")));
        }
        if (permeability) {
            EXPECT_FALSE(tests->HasTest(QStringLiteral("B1314")));
        }
        if (loading) {
            EXPECT_FALSE(tests->HasTest(QStringLiteral("B1531")));
        }
        if (waves) {
            EXPECT_FALSE(tests->HasTest(QStringLiteral("B1122")));
        }
        if (units) {
            EXPECT_FALSE(messages.service.texts().contains(QStringLiteral("地層岩体区分を層区分して取り込みしますか?")));
        }
        for (int i = 0; i < site->GetRockClassificationCount(); ++i)
            EXPECT_FALSE(site->GetRockClassification(i).GetLowerDepth().IsNoValue());
    }
    EXPECT_EQ(emptySpt, 36);
    EXPECT_EQ(emptyWater, 60);
    EXPECT_EQ(files, 331);
}

} // namespace

TEST_F(RealData, BoringTitleWithoutItsLogStyleGivesTheSiteItsAngle)
{
    // A version-3.00 title that names its log style "地質柱状図様式", before
    // its angle "0.00": the site is vertical, so depths have elevations.
    PELORUM_REQUIRE_REALDATA(realData);
    InstalledService messages;
    const QString path = realData + QStringLiteral("/GeoFUKUI_opendata/data/CBRDB_BEDCB0185336021310001.xml");
    ASSERT_TRUE(document->ImportBoringLogFile(path));
    TProjectSiteManager* sites = document->GetProjectSiteManager();
    ASSERT_EQ(sites->GetSiteCount(), 1);
    const TSite* site = sites->GetSite(0);
    EXPECT_EQ(site->GetAngle(), 0.0);
    EXPECT_EQ(site->GetElevation().GetRawValue(), 1168000);
    EXPECT_DOUBLE_EQ(site->DepthToElevation(quarn::TDepth(int32_t{500000})), 11.68 - 5.0);
    ASSERT_GT(site->GetRockSoilCount(), 0);
    for (int i = 0; i < site->GetRockSoilCount(); ++i) {
        const quarn::TDepth& depth = site->GetRockSoil(i).GetLowerDepth();
        EXPECT_FALSE(quarn::IsNoValueDouble(site->DepthToElevation(depth))) << i;
    }
}
