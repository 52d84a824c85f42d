// A corrected file taken in over the one a project keeps changes what the
// correction changes: the rows take the new file's values where they differ
// from the old file's, and keep what the user typed over every other item,
// through a save and a reopen.

#include "Takeintestsupport.h"

#include "common/Testsupport.h"
#include "document/Datamanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

using namespace takeintest;

namespace {

const QString kData = QStringLiteral("/GeoFUKUI_jiban-opendata/data/");

// The row of the test of the code whose sample is named so, or (a site's
// row) whose depth is at the metres given; null for none.
organize::TBasicData* rowWith(TDataManager* document, const QString& code, const QString& sampleName,
                              double depth = -1)
{
    std::shared_ptr<organize::TBasicTest> test = GetOrganizeManager(document)->GetTestByCode(code);
    for (int r = 0; test && r < test->GetDataCount(); ++r) {
        organize::TBasicData* row = test->GetData(r);
        const TSampleId* sample = document->GetSampleIdManager()->FindSample(row->GetSampleId());
        const int depthAt = row->FindValueIndex(QStringLiteral("depth"));
        if ((sample && sample->GetSampleName() == sampleName) ||
            (depth >= 0 && depthAt >= 0 && std::abs(row->GetValue(depthAt).ToDouble() - depth) < 1e-6))
            return row;
    }
    return nullptr;
}

QString textOf(const organize::TBasicData* row, const char* key)
{
    return row ? row->GetValueText(row->FindValueIndex(QString::fromLatin1(key))) : QStringLiteral("no row");
}

void type(organize::TBasicData* row, const char* key, const QString& text)
{
    ASSERT_NE(row, nullptr);
    row->SetValueText(row->FindValueIndex(QString::fromLatin1(key)), text);
}

int rowCount(TDataManager* document, const QString& code)
{
    std::shared_ptr<organize::TBasicTest> test = GetOrganizeManager(document)->GetTestByCode(code);
    return test ? test->GetDataCount() : 0;
}

class ReplacedFile : public ::testing::Test {
protected:
    DeliveryTakeInScope scope;
    TDataManager* document = scope.document;
    QTemporaryDir work;

    void saveAndReopen()
    {
        const QString path = work.filePath(QStringLiteral("replaced.gxr"));
        ASSERT_TRUE(document->SaveToFile(path));
        ASSERT_TRUE(document->Open(path));
    }

    // A copy of the delivery in root with the file at relative changed by
    // change; its folder.
    static QString correctedCopy(const QTemporaryDir& root, const QString& folder, const QString& relative,
                                 const std::function<QByteArray(const QByteArray&)>& change)
    {
        const QString copy = root.filePath(QFileInfo(folder).fileName());
        copyTree(folder, copy);
        const QString file = pathIn(copy, relative);
        EXPECT_FALSE(file.isEmpty()) << relative.toStdString();
        const QByteArray bytes = change(fileBytes(file));
        EXPECT_FALSE(bytes.isEmpty()) << relative.toStdString();
        writeFile(file, bytes);
        return copy;
    }
};

} // namespace

// 18000230961403560's borehole loading test at 4.50 m: 137.6 typed over the
// delivered 初期圧 136.6. A corrected re-delivery whose log changes the
// 降伏圧 (647.3 to 648.3) gives the row the new 降伏圧 and leaves the typed
// 初期圧; one whose log corrects the 初期圧 itself (to 138.6) gives the row
// that.
TEST_F(ReplacedFile, ACorrectedLogKeepsTheValuesTypedOverItemsItLeaves)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + kData + QStringLiteral("18000230961403560");
    struct TCase {
        const char* name;
        const char* element;
        const char* corrected;
        const char* initial;
        const char* yield;
    };
    const TCase cases[] = {
        {"another item corrected", "孔内水平載荷試験_降伏圧", "648.3", "137.6", "648.3"},
        {"the typed item corrected", "孔内水平載荷試験_初期圧", "138.6", "138.6", "647.3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir copyRoot;
        const QString copy =
            correctedCopy(copyRoot, folder, QStringLiteral("DATA/BED0001.XML"), [&](const QByteArray& bytes) {
                return withElementText(bytes, QString::fromUtf8(c.element), QString::fromLatin1(c.corrected));
            });
        document->Clear();
        scope.messages.clear();
        ASSERT_TRUE(takeInDelivery(document, folder));
        const auto row = [&] { return rowWith(document, QStringLiteral("B1531"), QString(), 4.5); };
        ASSERT_EQ(textOf(row(), "initial_pressure"), QStringLiteral("136.6"));
        type(row(), "initial_pressure", QStringLiteral("137.6"));
        type(row(), "comment", QStringLiteral("再確認"));
        const int rows = rowCount(document, QStringLiteral("B1531"));
        ASSERT_TRUE(takeInDelivery(document, copy));
        EXPECT_TRUE(scope.messages.texts().join(u'\n').contains(QStringLiteral("すでに読み込まれています")));
        for (const bool reopened : {false, true}) {
            SCOPED_TRACE(reopened ? "after a save and reopen" : "straight after");
            if (reopened)
                saveAndReopen();
            EXPECT_EQ(textOf(row(), "initial_pressure"), QString::fromLatin1(c.initial));
            EXPECT_EQ(textOf(row(), "yield_pressure"), QString::fromLatin1(c.yield));
            EXPECT_EQ(textOf(row(), "comment"), QStringLiteral("再確認"));
            EXPECT_EQ(rowCount(document, QStringLiteral("B1531")), rows);
        }
    }
}

// 18000902001790006: a corrected log that changes only the 合計打撃回数 of
// its first SPT record (1 to 2) gives that record the new total.
TEST_F(ReplacedFile, ACorrectedLogsChangedSptTotalIsTaken)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + kData + QStringLiteral("18000902001790006");
    QTemporaryDir copyRoot;
    const QString copy = correctedCopy(copyRoot, folder, QStringLiteral("DATA/BED0001.XML"), [](const QByteArray& bytes) {
        return withElementText(bytes, QStringLiteral("標準貫入試験_合計打撃回数"), QStringLiteral("2"));
    });
    ASSERT_TRUE(takeInDelivery(document, folder));
    const auto records = sptRecords(document, nullptr);
    ASSERT_FALSE(records.empty());
    ASSERT_EQ(std::get<2>(records.front()), 1);
    ASSERT_TRUE(takeInDelivery(document, copy));
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "after a save and reopen" : "straight after");
        if (reopened)
            saveAndReopen();
        const auto now = sptRecords(document, nullptr);
        ASSERT_EQ(now.size(), records.size());
        EXPECT_EQ(std::get<2>(now.front()), 2);
        for (size_t i = 1; i < now.size(); ++i)
            EXPECT_EQ(now[i], records[i]) << i;
    }
}

// 18000103101301603's No.1 T-1 wet density: 1.700 typed over the delivered
// 湿潤密度 1.648, and its sheet corrected elsewhere in its 乾燥密度 (1.261 to
// 1.262) and taken in alone: yes gives the new 乾燥密度 and keeps the typed
// 湿潤密度; a typed 乾燥密度 gives way to the correction.
TEST_F(ReplacedFile, ACorrectedSheetKeepsTheValuesTypedOverItemsItLeaves)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + kData + QStringLiteral("18000103101301603");
    const QString sheet = pathIn(folder, QStringLiteral("TEST/BRG0001/TS001001.XML"));
    const QString held = pathIn(folder, QStringLiteral("TEST/BRG0001/TS001002.XML"));
    ASSERT_FALSE(sheet.isEmpty());
    ASSERT_FALSE(held.isEmpty());
    const QByteArray bytes = withElementText(fileBytes(sheet), QStringLiteral("平均値ρd"), QStringLiteral("1.262"));
    ASSERT_FALSE(bytes.isEmpty());
    const QString kept = work.filePath(QStringLiteral("TS001001.XML"));
    writeFile(kept, bytes);
    // Alone, and chosen together with a sheet the project holds (one take-in
    // for both, each test read again once at its end).
    for (const bool together : {false, true}) {
        SCOPED_TRACE(together ? "chosen together" : "alone");
        document->Clear();
        ASSERT_TRUE(takeInDelivery(document, folder));
        const auto row = [&] { return rowWith(document, QStringLiteral("A1225"), QStringLiteral("No.1 T-1")); };
        ASSERT_EQ(textOf(row(), "wet_density"), QStringLiteral("1.648"));
        ASSERT_EQ(textOf(row(), "dry_density"), QStringLiteral("1.261"));
        type(row(), "wet_density", QStringLiteral("1.700"));
        type(row(), "dry_density", QStringLiteral("1.300"));
        const int rows = rowCount(document, QStringLiteral("A1225"));
        scope.messages.clear();
        ASSERT_TRUE(together ? document->ImportTestFiles({held, kept}) : document->ImportTestFile(kept));
        EXPECT_FALSE(scope.messages.texts().isEmpty());
        for (const bool reopened : {false, true}) {
            SCOPED_TRACE(reopened ? "after a save and reopen" : "straight after");
            if (reopened)
                saveAndReopen();
            EXPECT_EQ(textOf(row(), "wet_density"), QStringLiteral("1.700"));
            EXPECT_EQ(textOf(row(), "dry_density"), QStringLiteral("1.262"));
            EXPECT_EQ(textOf(row(), "water_content"), QStringLiteral("30.7"));
            EXPECT_EQ(rowCount(document, QStringLiteral("A1225")), rows);
        }
    }
}
