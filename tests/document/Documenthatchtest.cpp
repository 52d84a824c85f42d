// The hatch set of a document: a new document loads the user's copy of the
// shipped set (a copy that cannot be read is named, and the shipped set
// stands in for it), a copy made for a take-in keeps an empty one.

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

TEST_F(DocumentHatchTest, AUserSetThatCannotBeReadIsNamedOnceAndTheBuiltInSetStays)
{
    // The user's own copy, edited by hand: newer than the shipped one, so it
    // is what a new document reads.
    const QString userCopy = tempPath(QStringLiteral("Documents/QuarnSoftware/Pelorum/default.vrhach"));
    const QByteArray header = R"({"file_type": "VR_HACH_SET", "file_version": 102, "maker_id": 4, "hachs": [)";
    const QByteArray sand = R"({"code_type": "rock", "code": 531211000, "name": "砂",
                                "patterns": [{"moveX": 8, "commands": [{"command": "circle", "x": 2, "size": 1}]}]})";
    const QByteArray deep = R"({"file_type": "VR_HACH_SET", "file_version": 102, "x": )" + QByteArray(600, '[') +
                            QByteArray(600, ']') + R"(, "hachs": []})";
    const QString content = QStringLiteral("ファイルの内容が正しくないため読み込めません(%1)");
    const QString limit = QStringLiteral("ファイルが読み込める限度を超えているため読み込めません(%1)");
    const QString second = QStringLiteral("ハッチデータの 2 番目の項目を読み込めません");
    struct Case {
        const char* what;
        QByteArray content;
        QString head;
        QStringList reasons;
    } cases[] = {
        {"unknown command word after a good entry",
         header + sand + R"(, {"code": 531111000, "patterns": [{"commands": [{"command": "arc"}]}]}]})", content,
         {second}},
        {"entry that is no object", header + sand + R"(, 7, )" + sand + "]}", content, {second}},
        {"no JSON at all", "{\"file_type\": \"VR_HACH_SET\",", content, {}},
        {"another file type",
         R"({"file_type": "VR_HACH", "file_version": 102, "hachs": []})",
         content,
         {QStringLiteral("ハッチデータのファイルではありません(file_type が VR_HACH_SET ではありません)")}},
        {"a version to come",
         R"({"file_type": "VR_HACH_SET", "file_version": 103, "hachs": []})",
         content,
         {QStringLiteral("ハッチデータのファイルの版 103 は読み込めません(読み込めるのは 100 から 102 です)")}},
        {"nested too deep", deep, limit, {QStringLiteral("JSONのネストが深すぎます(読み込めるのは 512 段までです)")}},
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
        // One box: what is used instead, the file and why.
        const QStringList box =
            QStringList{QStringLiteral("ハッチデータを読み込めないため、プログラムに付属のハッチデータを使います"),
                        c.head.arg(QDir::toNativeSeparators(userCopy))} +
            c.reasons;
        EXPECT_EQ(messages().messages(), QStringList{box.join(u'\n')});
        // The built-in set, whole, and nothing of the file that failed.
        EXPECT_EQ(set.makerId, 1);
        ASSERT_FALSE(set.rock.empty());
        EXPECT_EQ(set.rock.front().name, QStringLiteral("礫"));
        EXPECT_FALSE(set.form.empty());
        THachCorrection correction;
        correction.Setup(&set, {1, 2, 3, 4});
        bool detail = false;
        EXPECT_NE(correction.FindHatch(1, 531211000, detail), nullptr);
        // Asked again, the set is not read again and nothing more is said.
        messages().clear();
        fresh.GetHachData();
        EXPECT_TRUE(messages().calls().empty());
        // The damaged copy is left for the user to mend.
        QFile kept(userCopy);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.content);
        SetCurrentDataManager(&fresh);
        fresh.MarkClosing();
        SetCurrentDataManager(document());
    }
}
