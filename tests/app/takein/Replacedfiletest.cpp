// A corrected boring log taken in over the one the project keeps: every row
// built from it takes what the correction changed and keeps what the user
// typed, remarked or ticked over the rest, also after a save and a reopen.

#include "Takeintestsupport.h"

#include "document/Datamanager.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

using namespace takeintest;

namespace {

// A log of one boring with a borehole loading test at 4.50 m and an SPT
// record at 1.15 m.
QByteArray loggedTests(const QString& yieldPressure, int blows, const QString& depth = QStringLiteral("4.50"))
{
    return bedXml(QStringLiteral("直す調査"), QStringLiteral("B-1"),
                  sptGroup(QStringLiteral("1.15"), blows, 300) +
                      takeintest::group(QStringLiteral("孔内載荷試験"),
                            {{QStringLiteral("試験深度"), depth},
                             {QStringLiteral("試験方法コード"), QStringLiteral("01")},
                             {QStringLiteral("載荷パターン"), QStringLiteral("単調載荷")},
                             {QStringLiteral("初期圧"), QStringLiteral("136.6")},
                             {QStringLiteral("降伏圧"), yieldPressure},
                             {QStringLiteral("変形係数"), QStringLiteral("1.12E+04")}}));
}

organize::TBasicData* loadingRow(TDataManager* document)
{
    std::shared_ptr<organize::TBasicTest> test = GetOrganizeManager(document)->GetTestByCode(QStringLiteral("B1531"));
    return test && test->GetDataCount() == 1 ? test->GetData(0) : nullptr;
}

QString textOf(TDataManager* document, const char* key)
{
    const organize::TBasicData* row = loadingRow(document);
    return row ? row->GetValueText(row->FindValueIndex(QString::fromLatin1(key))) : QStringLiteral("no single row");
}

// The log taken in alone from a work folder, as delivered.
class ReplacedLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        writeFile(log, loggedTests(QStringLiteral("647.3"), 10));
        ASSERT_TRUE(document->ImportBoringLogFile(log));
    }

    DeliveryTakeInScope scope;
    TDataManager* document = scope.document;
    QTemporaryDir work;
    const QString log = work.filePath(QStringLiteral("BED0001.XML"));
};

} // namespace

TEST_F(ReplacedLog, RowsTakeWhatTheCorrectionChangedAndKeepWhatTheUserSet)
{
    ASSERT_EQ(textOf(document, "initial_pressure"), QStringLiteral("136.6"));
    organize::TBasicData* row = loadingRow(document);
    row->SetValueText(row->FindValueIndex(QStringLiteral("initial_pressure")), QStringLiteral("137.6"));
    row->SetValueText(row->FindValueIndex(QStringLiteral("comment")), QStringLiteral("再確認"));
    row->SetBoolValue(row->FindValueIndex(QStringLiteral("reject")), true);
    ASSERT_EQ(std::get<2>(sptRecords(document, nullptr).at(0)), 10);

    // The corrected log: another 降伏圧 and another total of blows.
    writeFile(log, loggedTests(QStringLiteral("648.3"), 12));
    scope.messages.clear();
    ASSERT_TRUE(document->ImportBoringLogFile(log));
    EXPECT_TRUE(scope.messages.texts().join(u'\n').contains(QStringLiteral("'B-1'はすでに読み込まれています")));
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "after a save and reopen" : "straight after");
        if (reopened) {
            const QString path = work.filePath(QStringLiteral("corrected.gxr"));
            ASSERT_TRUE(document->SaveToFile(path));
            ASSERT_TRUE(document->Open(path));
        }
        EXPECT_EQ(textOf(document, "initial_pressure"), QStringLiteral("137.6"));
        EXPECT_EQ(textOf(document, "yield_pressure"), QStringLiteral("648.3"));
        EXPECT_EQ(textOf(document, "comment"), QStringLiteral("再確認"));
        EXPECT_EQ(textOf(document, "reject"), QStringLiteral("1"));
        const auto records = sptRecords(document, nullptr);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(std::get<2>(records.front()), 12);
    }
}

// A correction that moves the loading test (4.50 m to 5.00 m) moves its row,
// with the remark on it: one row, at the new depth.
TEST_F(ReplacedLog, AMovedTestKeepsItsOneRow)
{
    organize::TBasicData* row = loadingRow(document);
    ASSERT_NE(row, nullptr);
    row->SetValueText(row->FindValueIndex(QStringLiteral("comment")), QStringLiteral("再確認"));
    writeFile(log, loggedTests(QStringLiteral("647.3"), 10, QStringLiteral("5.00")));
    ASSERT_TRUE(document->ImportBoringLogFile(log));
    EXPECT_EQ(textOf(document, "depth"), QStringLiteral("5.00000"));
    EXPECT_EQ(textOf(document, "comment"), QStringLiteral("再確認"));
    EXPECT_EQ(textOf(document, "initial_pressure"), QStringLiteral("136.6"));
}
