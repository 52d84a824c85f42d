// Single boring-log files and stored logs read back.

#include "Takeintestsupport.h"

#include "app/takein/Boringlogfile.h"
#include "boringlog/Boringlog.h"
#include "common/Testsupport.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "platform/Messageservice.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace takeintest;
using quarn::platform::Answer;

namespace {

// Each test starts from the same three things: the cleared default document, an empty message
// record and one log file on disk. The take-in puts its questions through the message service, so
// a test queues its answers before the call and then checks the texts shown.
class BoringLogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The default document is shared by all tests in the process, so it is cleared here as
        // well as in TearDown; a site left over from another test would change the counts and the
        // questions asked.
        document = GetDefaultDataManager();
        document->Clear();
        pelorum::test::messages().clear();
        path = dir.path() + QStringLiteral("/BED0001.XML");
        // The survey name is empty on purpose, which sends the log to the unnamed project. One
        // group of each kind gives one A1219 row, one B1323 row and one layer boundary, so any
        // count of 2 later means doubling.
        writeFile(path, bedXml(QString(), QStringLiteral("B-1"),
                               sptGroup("1.00", 10, 300) + lugeonGroup("5.00", "6.00") + unitGroup("0.00", "2.00", "盛土")));
    }
    void TearDown() override { document->Clear(); }

    QTemporaryDir dir;
    QString path;
    TDataManager* document = nullptr;
};

TEST_F(BoringLogFile, ALogWithoutSurveyGoesIntoTheUnnamedProjectAndAsksWhenTakenAgain)
{
    // Answers are used in the order they are queued. A first take-in asks only about the layers,
    // because the unit group from 0.00 to 2.00 offers one.
    pelorum::test::messages().scriptAnswer(Answer::Yes); // layers
    ASSERT_TRUE(document->ImportBoringLogFile(path));
    TSite* site = siteNamed(document, "B-1");
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetProjectId(), document->GetProjectSiteManager()->FindUnnamedProject()->GetId());
    EXPECT_EQ(site->GetLayerDepthCount(), 1);
    EXPECT_EQ(rowsOfSite(document, "A1219", site), 1);
    const original::TBoring* record = document->GetOriginalManager()->FindBoring(site->GetId());
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(document->GetArchive()->Contains(record->GetXmlEntry()));
    // Every take-in hands the document new objects.
    site = nullptr;

    // No: nothing changes.
    const QStringList entries = archiveNames(document);
    pelorum::test::messages().clear();
    // One answer is enough here: a No to the repeat question ends the import with false before the
    // layer question comes up, which the single expected text confirms.
    pelorum::test::messages().scriptAnswer(Answer::No);
    EXPECT_FALSE(document->ImportBoringLogFile(path));
    EXPECT_EQ(pelorum::test::messages().texts(), QStringList{QStringLiteral("'B-1'はすでに読み込まれています。再度読み込みますか?")});
    EXPECT_EQ(archiveNames(document), entries);

    // Yes: the stored file is replaced, nothing doubles.
    writeFile(path, bedXml(QString(), QStringLiteral("B-1"), sptGroup("1.00", 20, 300) + lugeonGroup("5.00", "6.00") +
                                                                 unitGroup("0.00", "2.00", "盛土")));
    // Now two answers are needed, first Yes to reading the log again, then Yes to the layers. The
    // file was rewritten with 20 instead of 10 in its SPT group while the depths stayed the same,
    // so the old rows must be replaced, not joined by new ones.
    pelorum::test::messages().clear();
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    ASSERT_TRUE(document->ImportBoringLogFile(path));
    // Site and record are looked up afresh, since pointers from before the second import must not
    // be used.
    site = siteNamed(document, "B-1");
    record = document->GetOriginalManager()->FindBoring(site->GetId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(site->GetLayerDepthCount(), 1);
    EXPECT_EQ(rowsOfSite(document, "A1219", site), 1);
    EXPECT_EQ(rowsOfSite(document, "B1323", site), 1);
    QByteArray stored;
    // Comparing bytes shows that the entry holds the rewritten file; the counts above would be the
    // same with the old one still stored.
    ASSERT_TRUE(document->GetArchive()->ReadEntry(record->GetXmlEntry(), stored, true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored, file.readAll());
}

TEST_F(BoringLogFile, ABoringErasedBeforeASaveCanBeTakenInAgain)
{
    pelorum::test::messages().scriptAnswer(Answer::No);
    ASSERT_TRUE(document->ImportBoringLogFile(path));
    TSite* site = siteNamed(document, "B-1");
    ASSERT_NE(site, nullptr);
    // The site goes without any save in between, so the second import meets whatever the first one
    // left in the open document.
    document->GetProjectSiteManager()->DeleteSite(site->GetId());
    ASSERT_EQ(siteNamed(document, "B-1"), nullptr);
    pelorum::test::messages().clear();
    // This No is meant for the layer question. If the erased boring still counted as taken in, the
    // repeat question would use it up and the import would return false, as in the test above.
    pelorum::test::messages().scriptAnswer(Answer::No);
    ASSERT_TRUE(document->ImportBoringLogFile(path));
    EXPECT_FALSE(pelorum::test::messages().messages().contains(QStringLiteral("柱状図の取り込みに失敗しました")));
    EXPECT_NE(siteNamed(document, "B-1"), nullptr);
}

TEST_F(BoringLogFile, StoredLogsReadBackByTheirExtension)
{
    quarn::TZipFileIo archive;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    ASSERT_TRUE(archive.WriteEntry(QStringLiteral("original/a.xml"), xml, false));
    quarn::TBoringLog log;
    // An archive of its own is used first, so that the reader is tested without any import.
    ASSERT_TRUE(takein::ReadBoringLogFromZip(archive, QStringLiteral("original/a.xml"), log));
    EXPECT_EQ(log.Information.name, QStringLiteral("B-1"));
    EXPECT_EQ(log.Records.Spts.size(), 1u);
    // Plain XML under ".bdf" is no container; a missing entry gives false.
    ASSERT_TRUE(archive.WriteEntry(QStringLiteral("original/a.bdf"), xml, false));
    quarn::TBoringLog other;
    // The bytes are the same as in a.xml, so only the extension can make this read fail.
    EXPECT_FALSE(takein::ReadBoringLogFromZip(archive, QStringLiteral("original/a.bdf"), other));
    EXPECT_FALSE(takein::ReadBoringLogFromZip(archive, QStringLiteral("original/none.xml"), other));
    // Through the document, as the later readers of stored logs reach it.
    pelorum::test::messages().scriptAnswer(Answer::No);
    ASSERT_TRUE(document->ImportBoringLogFile(path));
    TSite* site = siteNamed(document, "B-1");
    quarn::TBoringLog stored;
    // This path starts from the site id: the original manager finds the entry that the import
    // stored for the boring.
    ASSERT_TRUE(document->GetOriginalManager()->ReadBoringLog(site->GetId(), stored));
    EXPECT_EQ(stored.Information.name, QStringLiteral("B-1"));
}

} // namespace

namespace {

// Two deliveries of one survey name (written with other blanks) whose logs
// share their file names, each with its own index; in the third the second
// delivery carries the first's log byte for byte. By folder or by logs, in
// either order, they are two projects: each boring keeps its own
// delivery's log, and no failure is told.
TEST_F(BoringLogFile, TwoDeliveriesOfOneSurveyNameNeverMerge)
{
    const QString first = dir.path() + QStringLiteral("/A");
    const QString second = dir.path() + QStringLiteral("/B");
    const QByteArray firstLog = bedXml(QStringLiteral("調査X"), QStringLiteral("B-1"), sptGroup("1.00", 10, 300));
    // Both indexes name a BED0001.XML, for B-1 here and for BNO.1 in the second delivery, so a
    // file name alone cannot tell whose log it is.
    writeFile(first + QStringLiteral("/BORING.XML"), boringIndexXml({{QStringLiteral("B-1"), "BED0001.XML", ""}}));
    writeFile(first + QStringLiteral("/DATA/BED0001.XML"), firstLog);
    writeFile(second + QStringLiteral("/BORING.XML"), boringIndexXml({{QStringLiteral("BNO.1"), "BED0001.XML", ""},
                                                                      {QStringLiteral("BNO.2"), "BED0002.XML", ""}}));
    // The wide blank inside the survey name is the only difference from the first delivery's name.
    // This file is the same in all cases, while the second BED0001.XML is written anew in the
    // loop.
    writeFile(second + QStringLiteral("/DATA/BED0002.XML"),
              bedXml(QStringLiteral("調査　X"), QStringLiteral("BNO.2"), sptGroup("3.00", 30, 300)));
    const auto folder = [&](const QString& root) { return document->ImportBoringFolder(root + "/BORING.XML"); };
    // The second delivery has two logs and the first has one. The call stands before "&& ok", so
    // BED0002.XML is imported even when BED0001.XML failed.
    const auto logs = [&](const QString& root) {
        bool ok = document->ImportBoringLogFile(root + QStringLiteral("/DATA/BED0001.XML"));
        if (root == second)
            ok = document->ImportBoringLogFile(root + QStringLiteral("/DATA/BED0002.XML")) && ok;
        return ok;
    };
    // One case is two imports in a fixed order, "one" before "other". With "copied" set, the
    // second delivery's BED0001.XML gets the bytes of the first's.
    struct Case {
        const char* name;
        std::function<bool()> one;
        std::function<bool()> other;
        bool copied;
    };
    const Case cases[] = {
        {"folder, then the other's logs", [&] { return folder(first); }, [&] { return logs(second); }, false},
        {"logs, then the other's folder", [&] { return logs(second); }, [&] { return folder(first); }, false},
        {"folder, then the other's folder", [&] { return folder(first); }, [&] { return folder(second); }, false},
        {"a copied log, folder then folder", [&] { return folder(first); }, [&] { return folder(second); }, true},
        {"a copied log, folder then logs", [&] { return folder(first); }, [&] { return logs(second); }, true},
        // The copy's logs, one of them the first's, make a project without
        // an index: the first's folder is still a project of its own.
        {"a copied log, logs then the other's folder", [&] { return logs(second); }, [&] { return folder(first); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(second + QStringLiteral("/DATA/BED0001.XML"),
                  c.copied ? firstLog
                           : bedXml(QStringLiteral("調査　X"), QStringLiteral("BNO.1"), sptGroup("2.00", 20, 300)));
        // All cases run in one test, so the document and the messages of the previous case must go
        // before the next one starts.
        document->Clear();
        pelorum::test::messages().clear();
        // A case takes in at most three logs, so six answers are more than one layer question per
        // log could use. A repeat question would also get No, and its text is looked for below.
        for (int i = 0; i < 6; ++i)
            pelorum::test::messages().scriptAnswer(Answer::No); // layers
        EXPECT_TRUE(c.one());
        EXPECT_TRUE(c.other());
        TProjectSiteManager* projects = document->GetProjectSiteManager();
        // Projects are counted through their sites, so a project without borings, such as an empty
        // unnamed one, does not add to the two expected.
        std::set<int32_t> withSites;
        for (int i = 0; i < projects->GetSiteCount(); ++i)
            withSites.insert(projects->GetSite(i)->GetProjectId());
        EXPECT_EQ(withSites.size(), 2u);
        for (const QString& text : pelorum::test::messages().texts()) {
            EXPECT_FALSE(text.contains(QStringLiteral("失敗"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("すでに読み込まれています"))) << text.toStdString();
        }
        // The first delivery's project (the one keeping its index) keeps its
        // boring alone; the other keeps nothing of the first but the copy.
        int firsts = 0;
        for (const int32_t projectId : withSites) {
            QStringList faults;
            const QStringList kept = keptDeliveredFiles(document, projectId, first, faults);
            // Having an index is not enough, since the second delivery may have kept one too; the
            // comparison with the first folder must also report no faults.
            if (!kept.contains(QStringLiteral("BORING.XML")) || !faults.isEmpty())
                continue;
            ++firsts;
            std::vector<TSite*> sites;
            projects->CollectSitesOfProject(projectId, sites);
            // A wrong count leaves the whole test here, so front() below has an element and the
            // remaining cases do not run.
            ASSERT_EQ(sites.size(), 1u);
            EXPECT_EQ(sites.front()->GetName(), QStringLiteral("B-1"));
        }
        EXPECT_EQ(firsts, 1);
        // Every boring keeps its own delivery's log, byte for byte.
        const QString files[][2] = {{QStringLiteral("B-1"), first + QStringLiteral("/DATA/BED0001.XML")},
                                    {QStringLiteral("BNO.2"), second + QStringLiteral("/DATA/BED0002.XML")}};
        // BNO.1 is not in the list because in the copied cases its file holds the log written for
        // B-1. Whichever B-1 site is found then, the expected bytes are the same.
        for (const auto& [name, file] : files) {
            const TSite* site = siteNamed(document, name);
            ASSERT_NE(site, nullptr) << name.toStdString();
            const original::TBoring* record = document->GetOriginalManager()->FindBoring(site->GetId());
            ASSERT_NE(record, nullptr);
            QByteArray stored;
            ASSERT_TRUE(document->GetArchive()->ReadEntry(record->GetXmlEntry(), stored, true));
            QFile in(file);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            EXPECT_EQ(stored, in.readAll()) << name.toStdString();
        }
    }
}

} // namespace
