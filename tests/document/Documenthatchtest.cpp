// The hatch set of a document: a new document loads the user's copy of the
// shipped set (a damaged copy as far as it reads, quietly), a copy made for a
// take-in keeps an empty one.

#include "Documenttestsupport.h"

#include "boringlog/Hachcorrection.h"
#include "foundation/Boringlogsetting.h"
#include "foundation/Programcache.h"
#include "foundation/Systemsetting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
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

TEST_F(DocumentHatchTest, DamagedUserSetStillGivesAWorkingDocument)
{
    // The user's own copy, edited by hand: newer than the shipped one, so it
    // is what a new document reads.
    const QString userCopy = tempPath(QStringLiteral("Documents/QuarnSoftware/Pelorum/default.vrhach"));
    const QByteArray header = R"({"file_type": "VR_HACH_SET", "file_version": 102, "maker_id": 4, "hachs": [)";
    const QByteArray sand = R"({"code_type": "rock", "code": 531211000, "name": "砂",
                                "patterns": [{"moveX": 8, "commands": [{"command": "circle", "x": 2, "size": 1}]}]})";
    struct Case {
        const char* what;
        QByteArray content;
        size_t rockEntries;
    } cases[] = {
        {"unknown command word after a good entry",
         header + sand + R"(, {"code": 531111000, "patterns": [{"commands": [{"command": "arc"}]}]}]})", 1},
        {"entry that is no object", header + sand + R"(, 7, )" + sand + "]}", 1},
        {"no JSON at all", "{\"file_type\": \"VR_HACH_SET\",", 0},
        {"another file type", R"({"file_type": "VR_HACH", "file_version": 102, "hachs": []})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(userCopy).absolutePath()));
        {
            QFile file(userCopy);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.content);
            // Newer than any shipped copy, whenever the tree was checked out.
            file.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime);
        }
        messages().clear();
        TDataManager fresh;
        TBoringHachData& set = fresh.GetHachData();
        ASSERT_EQ(set.rock.size(), c.rockEntries);
        EXPECT_TRUE(set.form.empty());
        EXPECT_TRUE(messages().calls().empty());
        // The set as far as it was read is the document's and answers.
        THachCorrection correction;
        correction.Setup(&set, {1, 2, 3, 4});
        bool detail = false;
        const THachEntry* found = correction.FindHatch(1, 531211000, detail);
        EXPECT_EQ(found != nullptr, c.rockEntries == 1);
        // The damaged copy is left for the user to mend.
        QFile kept(userCopy);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.content);
        SetCurrentDataManager(&fresh);
        fresh.MarkClosing();
        SetCurrentDataManager(document());
    }
}
