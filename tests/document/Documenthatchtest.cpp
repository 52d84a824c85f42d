// The hatch set of a document: a new document loads the user's copy of the
// shipped set, a copy made for a take-in keeps an empty one.

#include "Documenttestsupport.h"

#include "foundation/Boringlogsetting.h"
#include "foundation/Programcache.h"
#include "foundation/Systemsetting.h"

#include <QDir>
#include <QFileInfo>

using namespace doctest;

class DocumentHatchTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        quarn::TSystemFolders folders;
        folders.appData = tempPath(QStringLiteral("appdata"));
        folders.documents = tempPath(QStringLiteral("Documents"));
        folders.program = tempPath(QStringLiteral("program"));
        folders.shippedData = QDir::cleanPath(pelorum::test::testDataDir() + QStringLiteral("/../../data"));
        QDir().mkpath(folders.documents);
        quarn::SetSystemFolders(folders);
        quarn::SetProgramCacheFile(tempPath(QStringLiteral("cache.ini")));
        setting_ = std::make_unique<TBasicBoringLogSetting>();
    }
    void TearDown() override
    {
        setting_.reset();
        quarn::SetSystemFolders({});
        quarn::SetProgramCacheFile(QString());
        DocumentTest::TearDown();
    }
    std::unique_ptr<TBasicBoringLogSetting> setting_;
};

TEST_F(DocumentHatchTest, NewDocumentLoadsTheShippedSetAndCopiesStayEmpty)
{
    TDataManager fresh;
    const TBoringHachData& set = fresh.GetHachData();
    EXPECT_EQ(set.makerId, 1);
    ASSERT_FALSE(set.rock.empty());
    EXPECT_EQ(set.rock.front().name, QStringLiteral("礫"));
    EXPECT_FALSE(set.form.empty());
    EXPECT_TRUE(QFileInfo::exists(tempPath(QStringLiteral("Documents/QuarnSoftware/Pelorum/default.vrhach"))));
    {
        TDataManager copy(fresh);
        EXPECT_TRUE(copy.GetHachData().IsEmpty());
        SetCurrentDataManager(&copy);
        copy.MarkClosing();
        SetCurrentDataManager(document());
    }
    EXPECT_TRUE(messages().calls().empty());
    SetCurrentDataManager(&fresh);
    fresh.MarkClosing();
    SetCurrentDataManager(document());
}
