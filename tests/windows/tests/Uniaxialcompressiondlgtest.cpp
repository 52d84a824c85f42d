// The unconfined compression windows: one list line per specimen with its
// own "詳細" button and reject box, and an edit window that shows one row
// per sample on its first line and keeps the other lines.

#include "Testwindowstestsupport.h"

#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Testwindowhooks.h"
#include "organize/Uniaxialcompressiondata.h"
#include "organize/Uniaxialcompressiontest.h"
#include "windows/tests/Uniaxialcompressiondlg.h"

#include <QDialog>
#include <vector>

namespace wintest {
namespace {

using quarn::platform::Answer;

// List grid columns: test column + 1. Edit grid columns: test column.
constexpr int kListStrength = 5;
constexpr int kListDetail = 9;
constexpr int kListReject = 10;

class UniaxialWindowsTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        test = dynamic_cast<organize::TUniaxialCompressionTest*>(AnyTest(QStringLiteral("A1216")));
        ASSERT_NE(test, nullptr);
        site = AddSite(QStringLiteral("B-1"));
        // Sample A: two specimens with curves; sample B: one, without.
        organize::TSimpleData* a =
            AddRow(*test, AddSample(site, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1.50")));
        test->DefineValueFormats(a);
        a->SetRowCount(2);
        // A taken-in line has its reject value; the appended one starts
        // without (an empty one reads as ticked in the check cell).
        test->SetCheckCell(9, 1, false);
        auto* rowA = static_cast<organize::TUniaxialCompressionData*>(a);
        rowA->AddProcessData()->AddProcess(organize::TCompressionProcess(1.0, 50.0));
        rowA->AddProcessData()->AddProcess(organize::TCompressionProcess(2.0, 80.0));
        AddRow(*test, AddSample(site, QStringLiteral("B"), QStringLiteral("2.00"), QStringLiteral("2.50")));
        const char* strengths[] = {"100", "120", "90"};
        for (int line = 0; line < 3; ++line) {
            QString text = QString::fromLatin1(strengths[line]);
            ASSERT_TRUE(test->SetCellText(4, line, text)) << line;
        }
        ASSERT_EQ(test->GetDataCount(), 3);
        ASSERT_EQ(test->GetRowCount(), 2);
        document()->SetModified(false);
    }

    organize::TUniaxialCompressionTest* test = nullptr;
    TSite* site = nullptr;
};

TEST_F(UniaxialWindowsTest, ListShowsALinePerSpecimenWithItsOwnButtonAndReject)
{
    std::vector<int> opened;
    const auto previous = UniaxialDetailRunner();
    UniaxialDetailRunner() = [&opened](QWidget*, int dataIndex) {
        opened.push_back(dataIndex);
        return true;
    };
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    TUniaxialCompressionDialog* window = UniaxialCompressionDialog();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("一軸圧縮試験"));
    TAdvStringGrid* grid = window->DataSheet;
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("A"));
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("A"));
    EXPECT_EQ(grid->Cells(kListStrength, 2), test->GetCellText(4, 1));
    EXPECT_TRUE(grid->HasButton(kListDetail, 1));
    EXPECT_TRUE(grid->HasButton(kListDetail, 2));
    EXPECT_FALSE(grid->HasButton(kListDetail, 3));
    EXPECT_TRUE(grid->IsFixedCellAt(kListDetail, 3));

    grid->OnButtonClick(grid, kListDetail, 2);
    grid->OnButtonClick(grid, kListDetail, 3);
    EXPECT_EQ(opened, std::vector<int>{1});

    // The wide grid scrolls to the cell: tick it by its key.
    grid->setFocus();
    grid->FocusCell(kListReject, 2);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_FALSE(test->IsDataRejected(0));
    EXPECT_TRUE(test->IsDataRejected(1));
    EXPECT_FALSE(test->IsDataRejected(2));
    EXPECT_TRUE(document()->IsModified());
    UniaxialDetailRunner() = previous;
}

TEST_F(UniaxialWindowsTest, EditRowTwoChangesTheSecondSampleAndKeepsTheFirstSamplesLines)
{
    runner.script([this](QDialog& dialog) {
        auto& e = dynamic_cast<TUniaxialCompressionTestEditDialog&>(dialog);
        e.show();
        e.activateWindow();
        (void)QTest::qWaitForWindowActive(&e);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("一軸圧縮試験編集画面"));
        // Two sample rows and the blank one, each with its button.
        EXPECT_EQ(e.DataSheet->RowCount(), 4);
        EXPECT_EQ(e.DataSheet->Cells(1, 1), QStringLiteral("A"));
        EXPECT_EQ(e.DataSheet->Cells(1, 2), QStringLiteral("B"));
        for (int r = 1; r <= 3; ++r)
            EXPECT_TRUE(e.DataSheet->HasButton(8, r)) << r;
        TypeIntoCell(e.DataSheet, 4, 2, QStringLiteral("95.5"));
        // The button refills and changes nothing.
        e.DataSheet->OnButtonClick(e.DataSheet, 8, 1);
        EXPECT_EQ(e.DataSheet->Cells(4, 2), QStringLiteral("95.5"));
        e.aUndoExecute();
        EXPECT_EQ(e.DataSheet->Cells(4, 2), QStringLiteral("90"));
        EXPECT_EQ(e.DataSheet->RowCount(), 4);
        TypeIntoCell(e.DataSheet, 4, 2, QStringLiteral("95.5"));
        messages().scriptAnswer(Answer::Yes);
        e.mfCloseClick();
        return e.result();
    });
    EXPECT_TRUE(ShowUniaxialCompressionTestEditDialog(nullptr, test));
    ASSERT_EQ(test->GetRowCount(), 2);
    ASSERT_EQ(test->GetDataCount(), 3);
    EXPECT_EQ(test->GetCellText(4, 0), QStringLiteral("100"));
    EXPECT_EQ(test->GetCellText(4, 1), QStringLiteral("120"));
    EXPECT_EQ(test->GetCellText(4, 2), QStringLiteral("95.5"));
    EXPECT_EQ(test->GetRow(0)->GetProcessDataCount(), 2);
    EXPECT_TRUE(document()->IsModified());
}

} // namespace
} // namespace wintest
