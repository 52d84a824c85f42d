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

using namespace takeintest;
using quarn::platform::Answer;

namespace {

class BoringLogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        document = GetDefaultDataManager();
        document->Clear();
        pelorum::test::messages().clear();
        path = dir.path() + QStringLiteral("/BED0001.XML");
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
    pelorum::test::messages().scriptAnswer(Answer::No);
    EXPECT_FALSE(document->ImportBoringLogFile(path));
    EXPECT_EQ(pelorum::test::messages().texts(), QStringList{QStringLiteral("'B-1'はすでに読み込まれています。再度読み込みますか?")});
    EXPECT_EQ(archiveNames(document), entries);

    // Yes: the stored file is replaced, nothing doubles.
    writeFile(path, bedXml(QString(), QStringLiteral("B-1"), sptGroup("1.00", 20, 300) + lugeonGroup("5.00", "6.00") +
                                                                 unitGroup("0.00", "2.00", "盛土")));
    pelorum::test::messages().clear();
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    ASSERT_TRUE(document->ImportBoringLogFile(path));
    site = siteNamed(document, "B-1");
    record = document->GetOriginalManager()->FindBoring(site->GetId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(site->GetLayerDepthCount(), 1);
    EXPECT_EQ(rowsOfSite(document, "A1219", site), 1);
    EXPECT_EQ(rowsOfSite(document, "B1323", site), 1);
    QByteArray stored;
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
    document->GetProjectSiteManager()->DeleteSite(site->GetId());
    ASSERT_EQ(siteNamed(document, "B-1"), nullptr);
    pelorum::test::messages().clear();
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
    ASSERT_TRUE(takein::ReadBoringLogFromZip(archive, QStringLiteral("original/a.xml"), log));
    EXPECT_EQ(log.Information.name, QStringLiteral("B-1"));
    EXPECT_EQ(log.Records.Spts.size(), 1u);
    // Plain XML under ".bdf" is no container; a missing entry gives false.
    ASSERT_TRUE(archive.WriteEntry(QStringLiteral("original/a.bdf"), xml, false));
    quarn::TBoringLog other;
    EXPECT_FALSE(takein::ReadBoringLogFromZip(archive, QStringLiteral("original/a.bdf"), other));
    EXPECT_FALSE(takein::ReadBoringLogFromZip(archive, QStringLiteral("original/none.xml"), other));
    // Through the document, as the later readers of stored logs reach it.
    pelorum::test::messages().scriptAnswer(Answer::No);
    ASSERT_TRUE(document->ImportBoringLogFile(path));
    TSite* site = siteNamed(document, "B-1");
    quarn::TBoringLog stored;
    ASSERT_TRUE(document->GetOriginalManager()->ReadBoringLog(site->GetId(), stored));
    EXPECT_EQ(stored.Information.name, QStringLiteral("B-1"));
}

} // namespace
