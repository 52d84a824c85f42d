// A boring log sent again corrected (one value typed wrong) is the held
// boring's log wherever it lies: alone, in a work folder's "DATA" without the
// rest of its delivery, or in a copy of the whole delivery. The user is asked
// about the boring by the name the document shows; yes replaces the stored
// log and its rows, no leaves everything as it was and says so, also after a
// save and a reopen. A log of another place is another delivery's, and a
// numbered project made for it is said to be. A file that is no log changes
// nothing and is told once.

#include "Takeintestsupport.h"

#include "app/takein/Deliveryplace.h"
#include "app/takein/Labotestimporter.h"
#include "common/Testsupport.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "document/Takein.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace takeintest;
using quarn::platform::Answer;
using quarn::platform::MessageIcon;

namespace {

const QString kAskedAgain = QStringLiteral("すでに読み込まれています");

// Answers the read-again question as told, every other question (the
// layer division) no.
class ReadAgainService : public quarn::platform::RecordingMessageService {
public:
    bool askYesNo(const QString& text, const QString& caption, MessageIcon icon) override
    {
        scriptAnswer(yes && text.contains(kAskedAgain) ? Answer::Yes : Answer::No);
        return RecordingMessageService::askYesNo(text, caption, icon);
    }
    QStringList questions() const
    {
        QStringList asked;
        for (const Call& call : calls()) {
            if (call.kind == Kind::YesNo && call.text.contains(kAskedAgain))
                asked << call.text;
        }
        return asked;
    }
    bool yes = false;
};

// What a take-in may change: the projects with their sites, the archive's
// entries with their bytes, and the SPT records.
struct Snapshot {
    QStringList sites;
    QStringList entries;
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> spt;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(TDataManager* document)
{
    Snapshot snapshot;
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    for (int i = 0; i < projects->GetSiteCount(); ++i) {
        const TSite* site = projects->GetSite(i);
        const TProject* project = projects->FindProject(site->GetProjectId());
        snapshot.sites << (project ? project->GetName() : QString()) + u'/' + site->GetName();
    }
    snapshot.sites.sort();
    // The delivered files kept (a save adds the registries' own entries).
    for (const QString& name : archiveNames(document)) {
        if (!name.startsWith(QStringLiteral("original/_")))
            continue;
        QByteArray bytes;
        document->GetArchive()->ReadEntry(name, bytes, true);
        snapshot.entries << name + QStringLiteral(" %1").arg(qHash(bytes));
    }
    snapshot.entries.sort();
    snapshot.spt = sptRecords(document, nullptr);
    return snapshot;
}

// The projects that hold a site.
std::set<int32_t> projectsWithSites(TDataManager* document)
{
    std::set<int32_t> ids;
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    for (int i = 0; i < projects->GetSiteCount(); ++i)
        ids.insert(projects->GetSite(i)->GetProjectId());
    return ids;
}

QByteArray storedLogOf(TDataManager* document, const TSite* site)
{
    const original::TBoring* record = site ? document->GetOriginalManager()->FindBoring(site->GetId()) : nullptr;
    QByteArray bytes;
    if (record)
        document->GetArchive()->ReadEntry(record->GetXmlEntry(), bytes, true);
    return bytes;
}

// Where the corrected log lies when it is taken in.
enum class Where { Alone, WorkData, DeliveryCopyLog, DeliveryCopyFolder };

const char* whereName(Where where)
{
    switch (where) {
    case Where::Alone:
        return "alone at a work folder's top";
    case Where::WorkData:
        return "in a work folder's DATA";
    case Where::DeliveryCopyLog:
        return "in a copy of the delivery, by itself";
    case Where::DeliveryCopyFolder:
        return "in a copy of the delivery, by the folder";
    }
    return "";
}

class CorrectedLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = quarn::platform::setMessageService(&service);
        takein::TLaboTestRunners runners;
        runners.CheckLaboTest = [](bool, std::vector<takein::TLaboTestState>&) { return true; };
        takein::SetLaboTestRunners(runners);
        document = GetDefaultDataManager();
        document->Clear();
    }
    void TearDown() override
    {
        document->Clear();
        takein::SetLaboTestRunners({});
        quarn::platform::setMessageService(previous);
    }

    // Lays the corrected log (the delivery's log of that name) where told,
    // in a fresh folder, and takes it in as the user would.
    bool takeInCorrected(const QString& delivery, const QString& logName, const QByteArray& corrected, Where where)
    {
        const QString work = dir.filePath(QStringLiteral("work%1").arg(++works));
        QString log;
        switch (where) {
        case Where::Alone:
            log = work + u'/' + logName;
            break;
        case Where::WorkData:
            log = work + QStringLiteral("/DATA/") + logName;
            break;
        case Where::DeliveryCopyLog:
        case Where::DeliveryCopyFolder:
            copyTree(delivery, work);
            log = deliveredFile(work + QStringLiteral("/DATA"), logName);
            break;
        }
        writeFile(log, corrected);
        if (where == Where::DeliveryCopyFolder)
            return document->ImportBoringFolder(deliveredFile(work, QStringLiteral("BORING.XML")));
        return document->ImportBoringLogFile(log);
    }

    void saveAndReopen()
    {
        const QString file = dir.filePath(QStringLiteral("project%1.gxr").arg(++saves));
        ASSERT_TRUE(document->SaveToFile(file));
        document->Clear();
        ASSERT_TRUE(document->Open(file));
    }

    struct Expected {
        // The boring as the document shows it, and its project.
        QString site;
        QString project;
        // The question a log take-in asks, and the folder take-in's.
        QString logQuestion;
        QString folderQuestion;
        // The log's file name and the SPT record it corrects: its top depth
        // (scaled) and the blows before and after.
        QString logName;
        int32_t top = 0;
        int32_t blowsBefore = 0;
        int32_t blowsAfter = 0;
    };

    // Every place, both answers, with and without a save and reopen around
    // the corrected take-in: yes gives the corrected record in the one
    // project, no changes nothing and says so.
    void expectCorrected(const QString& delivery, const QByteArray& corrected, const Expected& expected)
    {
        for (const Where where : {Where::Alone, Where::WorkData, Where::DeliveryCopyLog, Where::DeliveryCopyFolder}) {
            for (const bool yes : {true, false}) {
                for (const bool reopen : {false, true}) {
                    SCOPED_TRACE(std::string(whereName(where)) + (yes ? ", yes" : ", no") +
                                 (reopen ? ", saved and reopened" : ""));
                    document->Clear();
                    service.clear();
                    ASSERT_TRUE(document->ImportBoringFolder(deliveredFile(delivery, QStringLiteral("BORING.XML"))));
                    if (reopen)
                        saveAndReopen();
                    const Snapshot before = snapshotOf(document);
                    const std::set<int32_t> projectsBefore = projectsWithSites(document);
                    ASSERT_EQ(projectsBefore.size(), 1u);
                    const auto blowsAt = [&] {
                        for (const auto& [top, bottom, blows, length] : sptRecords(document, siteNamed(document, expected.site))) {
                            if (top == expected.top)
                                return blows;
                        }
                        return -1;
                    };
                    ASSERT_EQ(blowsAt(), expected.blowsBefore);
                    service.clear();
                    service.yes = yes;
                    const bool folder = where == Where::DeliveryCopyFolder;
                    EXPECT_EQ(takeInCorrected(delivery, expected.logName, corrected, where), yes);
                    const QString question = folder ? expected.folderQuestion : expected.logQuestion;
                    EXPECT_EQ(service.questions(), QStringList{question}) << service.texts().join(u'\n').toStdString();
                    for (const QString& text : service.messages()) {
                        EXPECT_FALSE(text.contains(QStringLiteral("失敗"))) << text.toStdString();
                        EXPECT_FALSE(text.contains(QStringLiteral("別の納品"))) << text.toStdString();
                    }
                    const QString kept =
                        folder ? takein::DeliveryKeptMessage(QStringLiteral("BORING.XML"), expected.project)
                               : takein::LogKeptMessage(expected.logName, expected.site);
                    EXPECT_EQ(service.messages().contains(kept), !yes) << service.texts().join(u'\n').toStdString();
                    for (const bool reopened : {false, true}) {
                        SCOPED_TRACE(reopened ? "after a save and reopen" : "at once");
                        if (reopened)
                            saveAndReopen();
                        if (!yes) {
                            EXPECT_EQ(snapshotOf(document), before);
                            continue;
                        }
                        EXPECT_EQ(projectsWithSites(document), projectsBefore);
                        EXPECT_EQ(snapshotOf(document).sites, before.sites);
                        EXPECT_EQ(blowsAt(), expected.blowsAfter);
                        EXPECT_EQ(storedLogOf(document, siteNamed(document, expected.site)), corrected);
                    }
                }
            }
        }
    }

    QTemporaryDir dir;
    ReadAgainService service;
    quarn::platform::MessageService* previous = nullptr;
    TDataManager* document = nullptr;
    int works = 0;
    int saves = 0;
};

// A delivery of two borings whose index names them otherwise than their
// logs ("B1" for the log's "B21-1"), as 18000230650904360 does.
class CorrectedLogFixture : public CorrectedLog {
protected:
    void SetUp() override
    {
        CorrectedLog::SetUp();
        delivery = dir.filePath(QStringLiteral("delivery"));
        writeFile(delivery + QStringLiteral("/BORING.XML"), boringIndexXml({{QStringLiteral("B1"), "BED0001.XML", ""},
                                                                            {QStringLiteral("B2"), "BED0002.XML", ""}}));
        writeFile(delivery + QStringLiteral("/DATA/BED0001.XML"), log(2));
        writeFile(delivery + QStringLiteral("/DATA/BED0002.XML"),
                  otherPlace(bedXml(QStringLiteral("調査C"), QStringLiteral("B21-2"), sptGroup("2.00", 5, 300))));
    }
    // The SPT at 1.00 m with its blows per 100 mm (1, blows - 2, 1): a
    // corrected count changes a step as well as the total.
    static QByteArray log(int blows)
    {
        const auto number = [](int n) { return QString::number(n); };
        const QString spt = group(QStringLiteral("標準貫入試験"),
                                  {{QStringLiteral("開始深度"), QStringLiteral("1.00")},
                                   {QStringLiteral("0_100打撃回数"), number(1)},
                                   {QStringLiteral("0_100貫入量"), number(100)},
                                   {QStringLiteral("100_200打撃回数"), number(blows - 2)},
                                   {QStringLiteral("100_200貫入量"), number(100)},
                                   {QStringLiteral("200_300打撃回数"), number(1)},
                                   {QStringLiteral("200_300貫入量"), number(100)},
                                   {QStringLiteral("合計打撃回数"), number(blows)},
                                   {QStringLiteral("合計貫入量"), number(30)}});
        return bedXml(QStringLiteral("調査C"), QStringLiteral("B21-1"), spt);
    }
    // The same log drilled elsewhere: another collar elevation.
    static QByteArray otherPlace(const QByteArray& bytes)
    {
        QByteArray moved = bytes;
        return moved.replace("<孔口標高>146.78</孔口標高>", "<孔口標高>12.34</孔口標高>");
    }
    QString delivery;
};

TEST_F(CorrectedLogFixture, ACorrectedLogAnywhereIsTheHeldBoringsAskedByItsShownName)
{
    Expected expected;
    expected.site = QStringLiteral("B1");
    expected.project = QStringLiteral("調査C");
    expected.logQuestion = takein::ReadAgainQuestion(QStringLiteral("B1"));
    expected.folderQuestion = takein::ReadAgainQuestion(QStringLiteral("調査C"));
    expected.logName = QStringLiteral("BED0001.XML");
    expected.top = 100000;
    expected.blowsBefore = 2;
    expected.blowsAfter = 3;
    expectCorrected(delivery, log(3), expected);
}

// The same survey, boring and file name drilled at another place is another
// delivery: a numbered project of its own, said to be, and nothing asked.
TEST_F(CorrectedLogFixture, ALogOfAnotherPlaceIsAnotherDeliverySaidToBeNumbered)
{
    for (const Where where : {Where::Alone, Where::WorkData}) {
        SCOPED_TRACE(whereName(where));
        document->Clear();
        service.clear();
        ASSERT_TRUE(document->ImportBoringFolder(delivery + QStringLiteral("/BORING.XML")));
        const QByteArray heldBytes = storedLogOf(document, siteNamed(document, "B1"));
        service.clear();
        ASSERT_TRUE(takeInCorrected(delivery, QStringLiteral("BED0001.XML"), otherPlace(log(3)), where));
        EXPECT_EQ(service.questions(), QStringList());
        EXPECT_EQ(projectsWithSites(document).size(), 2u);
        EXPECT_EQ(storedLogOf(document, siteNamed(document, "B1")), heldBytes);
        EXPECT_EQ(service.messages(), QStringList{takein::OwnProjectMessage(QStringLiteral("BED0001.XML"),
                                                                             QStringLiteral("調査C"),
                                                                             QStringLiteral("調査C (2)"))});
    }
}

// Where another project has a boring of the name too, the question names
// the project; asked once, and no answers the boring's own project's.
TEST_F(CorrectedLogFixture, ABoringNamedInTwoProjectsIsAskedAboutWithItsProject)
{
    const QString other = dir.filePath(QStringLiteral("other"));
    writeFile(other + QStringLiteral("/BORING.XML"), boringIndexXml({{QStringLiteral("B1"), "BED0001.XML", ""}}));
    writeFile(other + QStringLiteral("/DATA/BED0001.XML"),
              otherPlace(bedXml(QStringLiteral("調査D"), QStringLiteral("X-1"), sptGroup("1.00", 9, 300))));
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        document->Clear();
        ASSERT_TRUE(document->ImportBoringFolder(delivery + QStringLiteral("/BORING.XML")));
        ASSERT_TRUE(document->ImportBoringFolder(other + QStringLiteral("/BORING.XML")));
        const Snapshot before = snapshotOf(document);
        service.clear();
        service.yes = yes;
        EXPECT_EQ(takeInCorrected(delivery, QStringLiteral("BED0001.XML"), log(3), Where::Alone), yes);
        EXPECT_EQ(service.questions(),
                  QStringList{takein::ReadAgainQuestion(QStringLiteral("調査C"), QStringLiteral("B1"))});
        if (!yes) {
            EXPECT_EQ(snapshotOf(document), before);
            EXPECT_EQ(service.messages(), QStringList{takein::LogKeptMessage(QStringLiteral("BED0001.XML"),
                                                                              QStringLiteral("調査C'の'B1"))});
            continue;
        }
        EXPECT_EQ(projectsWithSites(document).size(), 2u);
        TProjectSiteManager* projects = document->GetProjectSiteManager();
        const TProject* own = projects->FindProjectByName(QStringLiteral("調査C"));
        ASSERT_NE(own, nullptr);
        const TSite* site = projects->FindSiteByFoldedName(own->GetId(), QStringLiteral("B1"));
        EXPECT_EQ(storedLogOf(document, site), log(3));
        const TProject* theirs = projects->FindProjectByName(QStringLiteral("調査D"));
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(storedLogOf(document, projects->FindSiteByFoldedName(theirs->GetId(), QStringLiteral("B1"))),
                  fileBytes(other + QStringLiteral("/DATA/BED0001.XML")));
    }
}

// A file chosen as a log that is none (empty, another kind of XML, not XML,
// cut short, gone) is told once, naming it, and nothing changes.
TEST_F(CorrectedLogFixture, AFileThatIsNoLogIsToldOnceAndChangesNothing)
{
    ASSERT_TRUE(document->ImportBoringFolder(delivery + QStringLiteral("/BORING.XML")));
    const Snapshot before = snapshotOf(document);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"an index", boringIndexXml({{QStringLiteral("B1"), "BED0001.XML", ""}})},
        {"not XML", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"cut short", log(3).left(400)},
    };
    for (const auto& c : cases) {
        for (const bool inData : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inData ? " in DATA" : " alone"));
            const QString path =
                dir.filePath(QStringLiteral("bad/%1/").arg(QString::fromLatin1(c.name)) +
                             (inData ? QStringLiteral("DATA/BED0001.XML") : QStringLiteral("BED0001.XML")));
            writeFile(path, c.bytes);
            service.clear();
            EXPECT_FALSE(document->ImportBoringLogFile(path));
            EXPECT_EQ(service.questions(), QStringList());
            ASSERT_EQ(service.messages().size(), 1) << service.texts().join(u'\n').toStdString();
            EXPECT_TRUE(service.messages().front().contains(QDir::toNativeSeparators(path)))
                << service.messages().front().toStdString();
            EXPECT_EQ(snapshotOf(document), before);
        }
    }
    // A file gone since it was chosen, or a folder, is not found.
    for (const QString& path : {dir.filePath(QStringLiteral("none/BED0001.XML")), dir.filePath(QStringLiteral("bad"))}) {
        SCOPED_TRACE(path.toStdString());
        service.clear();
        EXPECT_FALSE(document->ImportBoringLogFile(path));
        EXPECT_EQ(service.messages(), QStringList{QDir::toNativeSeparators(path) + QStringLiteral("が見つかりませんでした")});
        EXPECT_EQ(snapshotOf(document), before);
    }
}

// The fault reported: 18000103101301603's log with one N value typed wrong
// (2 for 3 at 2.15 m, one blow left out of its second 10 cm), sent again.
TEST_F(CorrectedLog, TheNValueCorrectedIn18000103101301603)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString delivery = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603");
    const QByteArray original = fileBytes(deliveredFile(delivery + QStringLiteral("/DATA"), "BED0001.XML"));
    ASSERT_FALSE(original.isEmpty());
    // The second 10 cm took 2 blows, not 1: the total is 3.
    QByteArray corrected = original;
    const QByteArray step = "<標準貫入試験_10_20打撃回数>1</標準貫入試験_10_20打撃回数>";
    const QByteArray wrong = "<標準貫入試験_合計打撃回数>2</標準貫入試験_合計打撃回数>";
    const qsizetype at = corrected.indexOf(wrong);
    const qsizetype stepAt = corrected.lastIndexOf(step, at);
    ASSERT_GE(at, 0);
    ASSERT_GE(stepAt, corrected.lastIndexOf("<標準貫入試験>", at));
    corrected.replace(at, wrong.size(), "<標準貫入試験_合計打撃回数>3</標準貫入試験_合計打撃回数>");
    corrected.replace(stepAt, step.size(), "<標準貫入試験_10_20打撃回数>2</標準貫入試験_10_20打撃回数>");
    Expected expected;
    expected.site = QStringLiteral("No.1");
    expected.project = QStringLiteral("平成24年度 漁港施設機能強化事業 調査設計業務 委託その1");
    expected.logQuestion = takein::ReadAgainQuestion(expected.site);
    expected.folderQuestion = takein::ReadAgainQuestion(expected.project);
    expected.logName = QStringLiteral("BED0001.XML");
    expected.top = 215000;
    expected.blowsBefore = 2;
    expected.blowsAfter = 3;
    expectCorrected(delivery, corrected, expected);
}

// 18000230650904360's index names its first boring B1, its log B21-1: a
// corrected copy of the log is asked about as B1, and yes stores it there
// without a failure.
TEST_F(CorrectedLog, ALogWhoseIndexNamesItOtherwiseIsAskedByTheIndexName)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString delivery = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230650904360");
    const QByteArray original = fileBytes(deliveredFile(delivery + QStringLiteral("/DATA"), "BED0001.XML"));
    ASSERT_FALSE(original.isEmpty());
    QByteArray corrected = original;
    const QByteArray from = "<標準貫入試験_合計打撃回数>";
    const qsizetype at = corrected.indexOf(from);
    ASSERT_GE(at, 0);
    const qsizetype end = corrected.indexOf('<', at + from.size());
    const int blows = corrected.mid(at + from.size(), end - at - from.size()).toInt();
    corrected.replace(at + from.size(), end - at - from.size(), QByteArray::number(blows + 1));
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        document->Clear();
        ASSERT_TRUE(document->ImportBoringFolder(deliveredFile(delivery, QStringLiteral("BORING.XML"))));
        ASSERT_NE(siteNamed(document, "B1"), nullptr);
        const Snapshot before = snapshotOf(document);
        service.clear();
        service.yes = yes;
        EXPECT_EQ(takeInCorrected(delivery, QStringLiteral("BED0001.XML"), corrected, Where::Alone), yes);
        EXPECT_EQ(service.questions(), QStringList{takein::ReadAgainQuestion(QStringLiteral("B1"))})
            << service.texts().join(u'\n').toStdString();
        for (const QString& text : service.messages())
            EXPECT_FALSE(text.contains(QStringLiteral("失敗"))) << text.toStdString();
        if (yes) {
            EXPECT_EQ(snapshotOf(document).sites, before.sites);
            EXPECT_EQ(storedLogOf(document, siteNamed(document, "B1")), corrected);
        } else {
            EXPECT_EQ(snapshotOf(document), before);
            EXPECT_EQ(service.messages(),
                      QStringList{takein::LogKeptMessage(QStringLiteral("BED0001.XML"), QStringLiteral("B1"))});
        }
    }
}

// Two deliveries whose survey names fold equal and whose logs share the
// file name BED0001.XML, drilled at other places: by their logs, in both
// orders, two projects, nothing asked, and the second's numbered project
// said to be when it is made.
TEST_F(CorrectedLog, AlikeNamedSurveysByTheirLogsStayTwoProjects)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    const QString a = base + QStringLiteral("18000230751503294");
    const QString b = base + QStringLiteral("18000230961003591");
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
        SCOPED_TRACE(QFileInfo(first).fileName().toStdString());
        document->Clear();
        service.clear();
        service.yes = true;
        for (const QString& log : deliveryLogs(first))
            EXPECT_TRUE(document->ImportBoringLogFile(log));
        service.clear();
        for (const QString& log : deliveryLogs(second))
            EXPECT_TRUE(document->ImportBoringLogFile(log));
        EXPECT_EQ(service.questions(), QStringList());
        EXPECT_EQ(projectsWithSites(document).size(), 2u);
        QStringList numbered;
        for (const QString& text : service.messages()) {
            EXPECT_FALSE(text.contains(QStringLiteral("失敗"))) << text.toStdString();
            if (text.contains(QStringLiteral("別の納品")))
                numbered << text;
        }
        // Said once, by the log that made it: the delivery's other logs join
        // the project their neighbour made.
        EXPECT_EQ(numbered.size(), 1) << service.texts().join(u'\n').toStdString();
    }
}

} // namespace

namespace {

// The delivery's logs first, then its folder, whose index names the first
// boring B1 for the log's B21-1: the folder asks about the boring by the
// name the user sees (B21-1). Yes reads it again under the index's name, as
// the folder alone names it; no leaves the boring as it was, its name too.
TEST_F(CorrectedLogFixture, TheFolderAfterItsLogsAsksByTheNameTheUserSees)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        document->Clear();
        service.clear();
        service.yes = true;
        for (const QString& log : deliveryLogs(delivery))
            ASSERT_TRUE(document->ImportBoringLogFile(log));
        ASSERT_NE(siteNamed(document, "B21-1"), nullptr);
        service.clear();
        service.yes = yes;
        document->ImportBoringFolder(delivery + QStringLiteral("/BORING.XML"));
        EXPECT_EQ(service.questions(), (QStringList{takein::ReadAgainQuestion(QStringLiteral("B21-1")),
                                                    takein::ReadAgainQuestion(QStringLiteral("B21-2"))}))
            << service.texts().join(u'\n').toStdString();
        EXPECT_EQ(siteNamed(document, "B1") != nullptr, yes);
        EXPECT_EQ(siteNamed(document, "B21-1") != nullptr, !yes);
    }
}

// 18000230751503294 and 18000230650904360 by their logs, then by their
// folders: every question names a boring as the document showed it before
// the folder, never by a name only the index gives.
TEST_F(CorrectedLog, TheFolderAfterItsLogsAsksByTheShownNames)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    for (const char* id : {"18000230751503294", "18000230650904360"}) {
        SCOPED_TRACE(id);
        const QString folder = base + QString::fromLatin1(id);
        document->Clear();
        service.clear();
        service.yes = true;
        for (const QString& log : deliveryLogs(folder))
            ASSERT_TRUE(document->ImportBoringLogFile(log));
        QStringList shown;
        TProjectSiteManager* projects = document->GetProjectSiteManager();
        for (int i = 0; i < projects->GetSiteCount(); ++i)
            shown << takein::ReadAgainQuestion(projects->GetSite(i)->GetName());
        service.clear();
        ASSERT_TRUE(document->ImportBoringFolder(deliveredFile(folder, QStringLiteral("BORING.XML"))));
        ASSERT_FALSE(service.questions().isEmpty());
        for (const QString& question : service.questions())
            EXPECT_TRUE(shown.contains(question)) << question.toStdString() << "\n" << shown.join(u'\n').toStdString();
        EXPECT_FALSE(service.questions().contains(takein::ReadAgainQuestion(QStringLiteral("B1"))));
    }
}

} // namespace
