// One survey is one project: a soil-laboratory list taken in after its
// delivery, and a delivery without an index taken in by its parts, join the
// delivery's project and sites, although the list, the sheets and the logs
// write the survey's name with other spaces (or the delivery names none).

#include "Takeintestsupport.h"

#include "app/takein/Labotestimporter.h"
#include "app/takein/Testfiletakein.h"
#include "common/Testsupport.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

using namespace takeintest;

namespace {

class OneProject : public ::testing::Test {
protected:
    DeliveryTakeInScope scope;
    YesAnswerService& messages = scope.messages;
    TDataManager* document = scope.document;
};

// The lines of the test at the site's sample of that name; -1 without the
// sample or the test.
int linesOfSample(TDataManager* document, const TSite* site, const QString& sampleName, const QString& code)
{
    const TSampleId* sample = document->GetSampleIdManager()->FindSampleBySiteAndName(site->GetId(), sampleName);
    std::shared_ptr<organize::TBasicTest> test = GetOrganizeManager(document)->GetTestByCode(code);
    if (!sample || !test)
        return -1;
    int lines = 0;
    for (int r = 0; r < test->GetDataCount(); ++r)
        lines += test->GetData(r)->GetSampleId() == sample->GetId() ? 1 : 0;
    return lines;
}

// The named projects of the document, in order.
QStringList projectNames(TDataManager* document)
{
    QStringList names;
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    for (int i = 0; i < projects->GetProjectCount(); ++i) {
        if (!projects->GetProject(i)->GetName().isEmpty())
            names << projects->GetProject(i)->GetName();
    }
    return names;
}

// Every site as "project|site", in order.
QStringList siteNames(TDataManager* document)
{
    QStringList names;
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    for (int i = 0; i < projects->GetSiteCount(); ++i) {
        const TSite* site = projects->GetSite(i);
        names << (site->GetProject() ? site->GetProject()->GetName() : QStringLiteral("?")) + u'|' + site->GetName();
    }
    return names;
}

// The (code, sample) pairs that had rows before and have more now.
QStringList doubledRows(const std::map<QString, int>& before, const std::map<QString, int>& after)
{
    QStringList doubled;
    for (const auto& [key, count] : before) {
        const auto found = after.find(key);
        if (found != after.end() && found->second > count)
            doubled << key + QStringLiteral(" %1 -> %2").arg(count).arg(found->second);
    }
    return doubled;
}

QStringList listsOf(const QString& folder)
{
    QStringList lists;
    for (const QFileInfo& file : QDir(folder + QStringLiteral("/TEST")).entryInfoList(QDir::Files, QDir::Name)) {
        if (file.fileName().toUpper().startsWith(u"ST") && file.suffix().toUpper() == u"XML")
            lists << file.absoluteFilePath();
    }
    return lists;
}

// 18000103101301603's log writes its survey with half-width spaces, its list
// with full-width ones; the two deliveries that name no survey have projects
// named by their folders, their lists a survey. Each list after its folder
// joins the delivery's project and boring: no project, no site and no row
// more than the folder gave, and T-4 keeps its three unconfined compression
// lines.
TEST_F(OneProject, AListAfterItsFolderJoinsTheDeliverysProjectAndBoring)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    for (const char* id : {"18000103101301603", "18000230811902469", "18000238502000136"}) {
        SCOPED_TRACE(id);
        document->Clear();
        const QString folder = base + QString::fromLatin1(id);
        ASSERT_TRUE(takeInDelivery(document, folder));
        const QStringList projects = projectNames(document);
        const QStringList sites = siteNames(document);
        ASSERT_EQ(projects.size(), 1);
        const std::map<QString, int> before = takeintest::rowsBySample(document);
        const QStringList lists = listsOf(folder);
        ASSERT_EQ(lists.size(), 1);
        ASSERT_TRUE(document->ImportSoilLaboTestLists(lists));
        EXPECT_EQ(projectNames(document), projects);
        EXPECT_EQ(siteNames(document), sites);
        EXPECT_EQ(doubledRows(before, takeintest::rowsBySample(document)), QStringList());
    }
    // The first delivery's boring No.1 holds T-4's three lines once.
    document->Clear();
    const QString folder = base + QStringLiteral("18000103101301603");
    ASSERT_TRUE(takeInDelivery(document, folder));
    ASSERT_TRUE(document->ImportSoilLaboTestLists(listsOf(folder)));
    // The names stay as delivered: the log's half-width spaces.
    EXPECT_EQ(projectNames(document),
              QStringList{QStringLiteral("平成24年度 漁港施設機能強化事業 調査設計業務 委託その1")});
    TSite* site = siteNamed(document, QStringLiteral("No.1"));
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(linesOfSample(document, site, QStringLiteral("No.1 T-4"), QStringLiteral("A1216")), 3);
}

// Deliveries without an index, taken in by their parts (the logs, each site
// folder's sheets, then the lists): the logs write the survey with
// full-width spaces, the sheets with half-width ones (or with other
// characters). One project holds each boring once, under the log's name.
TEST_F(OneProject, ADeliveryTakenInByItsPartsIsOneProject)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    struct Case {
        const char* id;
        QString project;
        QStringList sites;
    };
    const Case cases[] = {
        {"18000230962002517",
         QStringLiteral("河川改修工事　地質調査業務委託　2-3-104"),
         {QStringLiteral("BV-11"), QStringLiteral("BV-12")}},
        {"18000230752000021",
         QStringLiteral("道路改良工事　調査業務委託02-03-0503"),
         {QStringLiteral("TrmBrNo.1"), QStringLiteral("TrmBrNo.2"), QStringLiteral("TrmBrNo.3")}},
        {"18000230962004583",
         QStringLiteral("河川改修工事　地質調査業務委託　2-13-125"),
         {QStringLiteral("BV-16"), QStringLiteral("BV-15")}},
        // The log ends its survey name "56 01", most sheets and the list
        // "56_01", one sheet "5601": they lie in the folder of the log the
        // project keeps.
        {"18000230651904330", QStringLiteral("道路改良工事　地質調査業務委託31-04-56 01"), {QStringLiteral("BNo.1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        document->Clear();
        const QString folder = base + QString::fromLatin1(c.id);
        ASSERT_TRUE(deliveredFile(folder, QStringLiteral("BORING.XML")).isEmpty());
        takeInDelivery(document, folder);
        EXPECT_EQ(projectNames(document), QStringList{c.project});
        QStringList expected;
        for (const QString& site : c.sites)
            expected << c.project + u'|' + site;
        EXPECT_EQ(siteNames(document), expected);
        // Taken in a second time, nothing comes twice.
        const std::map<QString, int> before = takeintest::rowsBySample(document);
        takeInDelivery(document, folder);
        EXPECT_EQ(projectNames(document), QStringList{c.project});
        EXPECT_EQ(siteNames(document), expected);
        EXPECT_EQ(doubledRows(before, takeintest::rowsBySample(document)), QStringList());
    }
}

// A delivery without an index whose lists or sheets come before its log:
// the log joins the project and the boring they made (the ground-test index
// pairs the log with its site folder), one project and one boring, however
// each part writes the survey.
TEST_F(OneProject, PartsOfADeliveryWithoutIndexBeforeItsLogAreOneProject)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230651904330");
    QStringList sheets;
    for (const QFileInfo& file : QDir(folder + QStringLiteral("/TEST/BRG0001"))
                                     .entryInfoList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name))
        sheets << file.absoluteFilePath();
    const QStringList lists = listsOf(folder);
    ASSERT_FALSE(sheets.isEmpty());
    ASSERT_FALSE(lists.isEmpty());
    for (const int order : {0, 1, 2}) {
        SCOPED_TRACE(order == 0 ? "lists" : order == 1 ? "sheets" : "lists, sheets");
        document->Clear();
        messages.clear();
        if (order != 1)
            document->ImportSoilLaboTestLists(lists);
        if (order != 0) {
            for (const QString& sheet : sheets)
                document->ImportTestFile(sheet);
        }
        takeInDelivery(document, folder);
        EXPECT_EQ(projectNames(document).size(), 1) << projectNames(document).join(u'\n').toStdString();
        EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), 1)
            << siteNames(document).join(u'\n').toStdString();
    }
}

} // namespace

namespace {

// The delivered sheet with its text replaced, written under name into a
// folder of its own (no delivery's layout): the sheet as a user corrects or
// copies it.
QString changedSheet(const QString& from, const QString& folder, const QString& name, const QByteArray& before,
                     const QByteArray& after)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = in.readAll();
    if (!before.isEmpty()) {
        if (!bytes.contains(before))
            return QString();
        bytes.replace(before, after);
    }
    const QString path = folder + u'/' + name;
    writeFile(path, bytes);
    return path;
}

// The wet density of No.1 T-1's wet density row.
QString wetDensityOfT1(TDataManager* document)
{
    TSite* site = siteNamed(document, QStringLiteral("No.1"));
    const TSampleId* sample =
        site ? document->GetSampleIdManager()->FindSampleBySiteAndName(site->GetId(), QStringLiteral("No.1 T-1"))
             : nullptr;
    std::shared_ptr<organize::TBasicTest> test = GetOrganizeManager(document)->GetTestByCode(QStringLiteral("A1225"));
    if (!sample || !test)
        return QStringLiteral("no row");
    QStringList texts;
    for (int r = 0; r < test->GetDataCount(); ++r) {
        organize::TBasicData* row = test->GetData(r);
        if (row->GetSampleId() == sample->GetId())
            texts << row->GetValueText(row->FindValueIndex(QStringLiteral("wet_density")));
    }
    return texts.join(u',');
}

} // namespace

// A sheet of a test the project holds, taken in again on its own, is never
// passed over: a corrected one replaces the held sheet when the user says
// so (or changes nothing, and says so), the same data under another name is
// a repeat named beside the held file, and the held file itself changes
// nothing, without a word.
TEST_F(OneProject, ASheetTakenInAgainReplacesTheHeldOneOrIsNamedAsARepeat)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603");
    const QString delivered = folder + QStringLiteral("/TEST/BRG0001/TS001001.XML");
    QTemporaryDir work;
    const QString corrected = changedSheet(delivered, work.path(), QStringLiteral("TS001001.XML"),
                                           "<平均値ρt>1.648</平均値ρt>", "<平均値ρt>1.748</平均値ρt>");
    ASSERT_FALSE(corrected.isEmpty());
    const auto heldBytes = [&] {
        const TSite* site = siteNamed(document, QStringLiteral("No.1"));
        const original::TSite* record = document->GetOriginalManager()->FindBoring(site->GetId());
        for (int t = 0; record && t < record->GetTestCount(); ++t) {
            if (record->GetTest(t)->GetXmlEntry().endsWith(u"/TS001001.XML")) {
                QByteArray bytes;
                document->GetArchive()->ReadEntry(record->GetTest(t)->GetXmlEntry(), bytes, true);
                return bytes;
            }
        }
        return QByteArray();
    };
    QFile correctedFile(corrected);
    ASSERT_TRUE(correctedFile.open(QIODevice::ReadOnly));
    const QByteArray correctedBytes = correctedFile.readAll();
    ASSERT_TRUE(takeInDelivery(document, folder));
    ASSERT_EQ(wetDensityOfT1(document), QStringLiteral("1.648"));
    const std::map<QString, int> rows = takeintest::rowsBySample(document);

    // The user says no: nothing changes, and the message says so.
    {
        quarn::platform::RecordingMessageService answers;
        answers.scriptAnswer(quarn::platform::Answer::No);
        quarn::platform::MessageService* previous = quarn::platform::setMessageService(&answers);
        EXPECT_FALSE(document->ImportTestFile(corrected));
        quarn::platform::setMessageService(previous);
        EXPECT_EQ(
            answers.texts(),
            (QStringList{takein::ReplaceSheetQuestion(QStringLiteral("TS001001.XML"), QStringLiteral("TS001001.XML")),
                         takein::SheetKeptMessage(QStringLiteral("TS001001.XML"), QStringLiteral("TS001001.XML"))}));
        EXPECT_EQ(wetDensityOfT1(document), QStringLiteral("1.648"));
        EXPECT_NE(heldBytes(), correctedBytes);
    }
    // Yes: the corrected file is held in its place and the row shows it.
    messages.clear();
    EXPECT_TRUE(document->ImportTestFile(corrected));
    EXPECT_EQ(messages.texts(), QStringList{takein::ReplaceSheetQuestion(QStringLiteral("TS001001.XML"),
                                                                         QStringLiteral("TS001001.XML"))});
    EXPECT_EQ(wetDensityOfT1(document), QStringLiteral("1.748"));
    EXPECT_EQ(heldBytes(), correctedBytes);
    EXPECT_EQ(takeintest::rowsBySample(document), rows);
    // The held file again: nothing changes and nothing to ask; it is said
    // to be held, never named a repeat of itself.
    messages.clear();
    EXPECT_TRUE(document->ImportTestFile(corrected));
    EXPECT_EQ(messages.texts(), QStringList{takein::HeldSheetMessage(QStringLiteral("TS001001.XML"))});
    EXPECT_EQ(takeintest::rowsBySample(document), rows);
    EXPECT_EQ(heldBytes(), correctedBytes);
    // The same data under another name: named beside the held file, kept,
    // and no row more.
    const QString copy = changedSheet(corrected, work.path(), QStringLiteral("TS009901.XML"), {}, {});
    messages.clear();
    const QStringList entries = archiveNames(document);
    EXPECT_TRUE(document->ImportTestFile(copy));
    EXPECT_EQ(messages.texts(), QStringList{takein::RepeatedSheetMessage(QStringLiteral("TS009901.XML"),
                                                                         QStringLiteral("TS001001.XML"))});
    EXPECT_EQ(takeintest::rowsBySample(document), rows);
    EXPECT_EQ(wetDensityOfT1(document), QStringLiteral("1.748"));
    EXPECT_EQ(archiveNames(document).size(), entries.size() + 1);
    // The delivered 1.648 sheet under another name, after the held one was
    // replaced by 1.748: other data of the sample and test, a test of its
    // own in the delivery's project, and said so, naming both files.
    const QString delivered2 = changedSheet(delivered, work.path(), QStringLiteral("TS009902.XML"), {}, {});
    messages.clear();
    const QStringList projectsBefore = projectNames(document);
    EXPECT_TRUE(document->ImportTestFile(delivered2));
    EXPECT_EQ(messages.texts(), QStringList{takein::OtherTestMessage(QStringLiteral("TS009902.XML"),
                                                                     QStringLiteral("TS001001.XML"))});
    EXPECT_EQ(projectNames(document), projectsBefore);
}

// A sheet that names no survey (a blank name, full-width spaces only, or
// none) taken in alone into a project that has no unnamed project (the user
// deleted it, and the project was saved and opened again) goes to an
// unnamed project made for it.
TEST_F(OneProject, ASheetThatNamesNoSurveyGoesToAnUnnamedProject)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603");
    const QString delivered = folder + QStringLiteral("/TEST/BRG0001/TS001001.XML");
    const QByteArray survey =
        QStringLiteral("<調査件名>平成24年度　漁港施設機能強化事業　調査設計業務　委託その1</調査件名>").toUtf8();
    QTemporaryDir work;
    ASSERT_TRUE(takeInDelivery(document, folder));
    const TProject* first = document->GetProjectSiteManager()->FindUnnamedProject();
    ASSERT_NE(first, nullptr);
    document->GetProjectSiteManager()->DeleteProject(first->GetId());
    const QString saved = work.filePath(QStringLiteral("p.gxr"));
    ASSERT_TRUE(document->SaveToFile(saved));
    const std::pair<const char*, QByteArray> cases[] = {
        {"blank", QStringLiteral("<調査件名> </調査件名>").toUtf8()},
        {"full-width spaces", QStringLiteral("<調査件名>\u3000\u3000\u3000</調査件名>").toUtf8()},
        {"empty", QByteArrayLiteral("<調査件名></調査件名>")},
    };
    for (const auto& [name, replaced] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(document->Open(saved));
        ASSERT_EQ(document->GetProjectSiteManager()->FindUnnamedProject(), nullptr);
        const QString sheet = changedSheet(delivered, work.path(), QStringLiteral("TS001001.XML"), survey, replaced);
        ASSERT_FALSE(sheet.isEmpty());
        messages.clear();
        EXPECT_TRUE(document->ImportTestFile(sheet));
        const TProject* unnamed = document->GetProjectSiteManager()->FindUnnamedProject();
        ASSERT_NE(unnamed, nullptr);
        std::vector<TSite*> sites;
        document->GetProjectSiteManager()->CollectSitesOfProject(unnamed->GetId(), sites);
        ASSERT_EQ(sites.size(), 1u);
        EXPECT_EQ(sites.front()->GetName(), QStringLiteral("No.1"));
        EXPECT_EQ(messages.texts(), QStringList());
    }
}

// The list taken in before its folder: the folder joins the list's project
// and boring, and each sheet takes over the line the list made for its
// sample and test, showing the sheet's values: T-4 keeps three unconfined
// compression lines and No.1 T-1 one wet density line, the sheet's.
TEST_F(OneProject, SheetsTakeOverTheLinesTheirListMadeBeforeTheFolder)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603");
    ASSERT_TRUE(document->ImportSoilLaboTestLists(listsOf(folder)));
    const std::map<QString, int> listed = takeintest::rowsBySample(document);
    ASSERT_TRUE(takeInDelivery(document, folder));
    EXPECT_EQ(projectNames(document).size(), 1);
    EXPECT_EQ(doubledRows(listed, takeintest::rowsBySample(document)), QStringList());
    EXPECT_EQ(wetDensityOfT1(document), QStringLiteral("1.648"));
    TSite* site = siteNamed(document, QStringLiteral("No.1"));
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(linesOfSample(document, site, QStringLiteral("No.1 T-4"), QStringLiteral("A1216")), 3);
}

// A log taken in again after its folder, byte for byte one the project
// keeps, is asked about as a log read before under its boring's name, and
// joins that boring, although it writes the survey otherwise than the
// folder ("第２地区（丹南地区）" against "第2地区(丹南地区)").
TEST_F(OneProject, ALogAgainAfterItsFolderIsAskedAboutAndJoinsItsBoring)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    for (const char* id : {"18000210672004342", "18000231451405195"}) {
        SCOPED_TRACE(id);
        document->Clear();
        const QString folder = base + QString::fromLatin1(id);
        ASSERT_TRUE(takeInDelivery(document, folder));
        const QStringList projects = projectNames(document);
        const QStringList sites = siteNames(document);
        ASSERT_EQ(projects.size(), 1);
        const std::map<QString, int> rows = takeintest::rowsBySample(document);
        const QFileInfoList logs =
            QDir(folder + QStringLiteral("/DATA")).entryInfoList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name);
        ASSERT_FALSE(logs.isEmpty());
        for (const QFileInfo& log : logs) {
            SCOPED_TRACE(qPrintable(log.fileName()));
            messages.clear();
            EXPECT_TRUE(document->ImportBoringLogFile(log.absoluteFilePath()));
            int asked = 0;
            for (const auto& call : messages.calls()) {
                asked += call.kind == quarn::platform::RecordingMessageService::Kind::YesNo &&
                                 call.text.endsWith(QStringLiteral("'はすでに読み込まれています。再度読み込みますか?"))
                             ? 1
                             : 0;
            }
            EXPECT_EQ(asked, 1) << messages.texts().join(u'\n').toStdString();
        }
        EXPECT_EQ(projectNames(document), projects);
        EXPECT_EQ(siteNames(document), sites);
        EXPECT_EQ(takeintest::rowsBySample(document), rows);
    }
}

// Two deliveries of one generic survey name (written with other widths)
// are not one: the second, whose index is another, gets a project of its
// own ("… (2)") rather than being asked about as the first taken in again,
// and each keeps every one of its logs byte for byte; no log of the first
// is replaced by the second's file of the same name.
TEST_F(OneProject, TwoDeliveriesOfOneSurveyNameKeepEachTheirOwnLogs)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    const std::pair<const char*, const char*> pairs[] = {
        {"18000230751503294", "18000230961003591"},
        {"18000230650905479", "18000230650906491"},
    };
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(first);
        document->Clear();
        messages.clear();
        ASSERT_TRUE(takeInDelivery(document, base + QString::fromLatin1(first)));
        ASSERT_TRUE(takeInDelivery(document, base + QString::fromLatin1(second)));
        // Every log of both deliveries is kept by one boring record, byte
        // for byte.
        QStringList missing;
        for (const char* id : {first, second}) {
            const QString folder = base + QString::fromLatin1(id);
            for (const QFileInfo& log :
                 QDir(folder + QStringLiteral("/DATA")).entryInfoList({QStringLiteral("*.XML")}, QDir::Files)) {
                QFile in(log.absoluteFilePath());
                ASSERT_TRUE(in.open(QIODevice::ReadOnly));
                const QByteArray bytes = in.readAll();
                bool kept = false;
                TOriginalManager* originals = document->GetOriginalManager();
                for (int p = 0; p < originals->GetProjectCount() && !kept; ++p) {
                    for (int b = 0; b < originals->GetProject(p)->GetBoringCount() && !kept; ++b) {
                        QByteArray stored;
                        const original::TBoring* boring = originals->GetProject(p)->GetBoring(b);
                        kept =
                            document->GetArchive()->ReadEntry(boring->GetXmlEntry(), stored, true) && stored == bytes;
                    }
                }
                if (!kept)
                    missing << QString::fromLatin1(id) + u'/' + log.fileName();
            }
        }
        EXPECT_EQ(missing, QStringList()) << messages.texts().join(u'\n').toStdString();
        // The second is a project of its own, numbered, and nothing of the
        // first is asked about.
        const QStringList projects = projectNames(document);
        ASSERT_EQ(projects.size(), 2);
        EXPECT_TRUE(projects.last().endsWith(QStringLiteral(" (2)"))) << projects.last().toStdString();
        for (const QString& text : messages.texts())
            EXPECT_FALSE(text.contains(QStringLiteral("すでに読み込まれています"))) << text.toStdString();
    }
}

namespace {

QStringList sortedSiteNames(TDataManager* document)
{
    QStringList names = siteNames(document);
    names.sort();
    return names;
}

// Deliveries without an index whose lists spell the survey or boring
// otherwise than the log ("…56_01" for "…56　01", "B.No.1" for
// "B.No.1(H30)"): the lists first, then the delivery by its parts, give the
// names the delivery alone gives, the log's.
TEST_F(OneProject, ListsBeforeTheLogTakeTheLogsNames)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    for (const char* id : {"18000230651904330", "18000210451801226"}) {
        SCOPED_TRACE(id);
        const QString folder = base + QString::fromLatin1(id);
        const QStringList lists = listsOf(folder);
        ASSERT_FALSE(lists.isEmpty());
        document->Clear();
        takeInDelivery(document, folder);
        const QStringList projects = projectNames(document);
        const QStringList sites = sortedSiteNames(document);
        ASSERT_EQ(projects.size(), 1);

        document->Clear();
        ASSERT_TRUE(document->ImportSoilLaboTestLists(lists));
        const QStringList byLists = projectNames(document);
        ASSERT_EQ(byLists.size(), 1);
        takeInDelivery(document, folder);
        EXPECT_EQ(projectNames(document), projects) << "the lists named it " << byLists.first().toStdString();
        EXPECT_EQ(sortedSiteNames(document), sites);
    }
}

} // namespace

namespace {

// A delivery without an index whose sheet names the survey "調査 A" and the
// boring "B-1", its log "調査　A" and "B-1(H30)", and whose ground-test index
// pairs the log with the sheet's folder. The sheet first, then the log: the
// log names the project and boring, as it does taken in first; a name the
// user typed over either stays.
class LogAfterItsSheet : public OneProject {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath(QStringLiteral("delivery"));
        const SheetFields sheet{"A1203", "調査 A", "B-1", "BRG0001", "T-1", "1.00", "1.50"};
        writeFile(root + QStringLiteral("/TEST/BRG0001/TS001001.XML"), dataSheetXml(sheet));
        writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"),
                  groundTestXml({{"B-1", "BRG0001", "BED0001.XML", "", "", {sheet}, {"TS001001.XML"}}}));
        writeFile(
            root + QStringLiteral("/DATA/BED0001.XML"),
            bedXml(QStringLiteral("調査　A"), QStringLiteral("B-1(H30)"), sptGroup(QStringLiteral("1.00"), 10, 300)));
    }
    QTemporaryDir dir;
    QString root;
};

TEST_F(LogAfterItsSheet, TheLogNamesTheProjectAndBoringUnlessTheUserRenamedThem)
{
    struct Case {
        const char* what;
        QString userProject;
        QString userSite;
        QString project;
        QString site;
    };
    const Case cases[] = {
        {"as the sheet named them", {}, {}, QStringLiteral("調査　A"), QStringLiteral("B-1(H30)")},
        {"renamed by the user", QStringLiteral("わたしの件名"), QStringLiteral("わたしの孔"),
         QStringLiteral("わたしの件名"), QStringLiteral("わたしの孔")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document->Clear();
        ASSERT_TRUE(document->ImportTestFile(root + QStringLiteral("/TEST/BRG0001/TS001001.XML")));
        ASSERT_EQ(projectNames(document), QStringList{QStringLiteral("調査 A")});
        TSite* site = siteNamed(document, QStringLiteral("B-1"));
        ASSERT_NE(site, nullptr);
        if (!c.userProject.isEmpty())
            document->GetProjectSiteManager()->FindProject(site->GetProjectId())->SetName(c.userProject);
        if (!c.userSite.isEmpty())
            site->SetName(c.userSite);
        ASSERT_TRUE(document->ImportBoringLogFile(root + QStringLiteral("/DATA/BED0001.XML")));
        EXPECT_EQ(projectNames(document), QStringList{c.project});
        EXPECT_EQ(siteNames(document), QStringList{c.project + u'|' + c.site});
        // The sheet's row stays on the one boring.
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1203"), siteNamed(document, c.site)), 1);
    }
}

} // namespace
