// The consolidation windows: the two stage tables of the detail window with
// their number forms, the list's buttons on rows with stages, and the edit
// window's blank row after undo.

#include "Testwindowstestsupport.h"

#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Consolidationtest.h"
#include "organize/Testwindowhooks.h"
#include "values/Numeric.h"
#include "windows/tests/Consolidationdlg.h"

#include <QDialog>
#include <vector>

namespace wintest {
namespace {

using quarn::platform::Answer;

// Column of the list window's button; in the edit window the buttons are in column 6.
constexpr int kListDetail = 7;

// Same arrangement as for compaction: SetUp finds the test by its code and adds one site, and each
// test adds the rows it needs.
class ConsolidationWindowsTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        test = dynamic_cast<organize::TConsolidationTest*>(AnyTest(QStringLiteral("A1217")));
        ASSERT_NE(test, nullptr);
        site = AddSite(QStringLiteral("B-1"));
    }

    // Stages of (p, mean p, e, mv, cv, cv').
    organize::TConsolidationData* Row(const QString& name, const std::vector<std::vector<double>>& stages)
    {
        auto* row = static_cast<organize::TConsolidationData*>(
            AddRow(*test, AddSample(site, name, QStringLiteral("1.00"), QStringLiteral("1.50"))));
        // Each inner list must hold six numbers in the order given above, as the indexing is
        // unchecked. A row given no stages stays without any.
        for (const auto& s : stages) {
            organize::TLoadingStage stage;
            stage.cPressure = s[0];
            stage.averageCPressure = s[1];
            stage.voidRatio = s[2];
            stage.mv = s[3];
            stage.cv = s[4];
            stage.cvDash = s[5];
            row->AddLoadingStage(stage);
        }
        return row;
    }

    organize::TConsolidationTest* test = nullptr;
    TSite* site = nullptr;
};

// One row feeds two tables: EpSheet shows pressure and void ratio, MCvSheet the mean pressure, mv,
// cv and cv'. Both have a header row and one row per stage, so three stages give four rows in
// each.
TEST_F(ConsolidationWindowsTest, DetailTablesOfOneRow)
{
    const double none = quarn::NoValueDouble;
    // The stages mix very small, ordinary, zero and missing values, so that each number form
    // appears at least once.
    Row(QStringLiteral("T1"),
        {{10, 5, 1.25, 0.0123, 1e-7, 2e-7}, {20, 15, none, 0.5, 0.001, none}, {40, 30, 1.1, 0, 12.5, 3}});
    Row(QStringLiteral("T2"), {});
    {
        TConsolidationDetailDialog dialog(nullptr);
        ASSERT_TRUE(dialog.Setup(0));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("圧密試験詳細データ"));
        ASSERT_EQ(dialog.EpSheet->RowCount(), 4);
        ASSERT_EQ(dialog.MCvSheet->RowCount(), 4);
        EXPECT_EQ(dialog.EpSheet->Cells(0, 3), QStringLiteral("3"));
        EXPECT_EQ(dialog.EpSheet->Cells(1, 1), QStringLiteral("10"));
        EXPECT_EQ(dialog.EpSheet->Cells(2, 1), QStringLiteral("1.25"));
        EXPECT_EQ(dialog.EpSheet->Cells(1, 2), QStringLiteral("20"));
        // The second stage has no void ratio, which shows as an empty cell, not as a number.
        EXPECT_EQ(dialog.EpSheet->Cells(2, 2), QString());
        // cv of 1e-7 must appear in exponent form; either case of the letter is accepted here.
        EXPECT_TRUE(dialog.MCvSheet->Cells(3, 1).contains(u'E') || dialog.MCvSheet->Cells(3, 1).contains(u'e'))
            << dialog.MCvSheet->Cells(3, 1).toStdString();
        // Even an ordinary mv such as 0.5 is written with an exponent, while the zero of the third
        // stage is a plain 0.
        EXPECT_TRUE(dialog.MCvSheet->Cells(2, 2).contains(u'E')) << dialog.MCvSheet->Cells(2, 2).toStdString();
        EXPECT_EQ(dialog.MCvSheet->Cells(2, 3), QStringLiteral("0"));
        EXPECT_EQ(dialog.MCvSheet->Cells(4, 2), QString());
        EXPECT_EQ(dialog.MCvSheet->Cells(2, 0), QStringLiteral("体積圧縮係数mv(㎡/kN)"));
    }
    // Index 1 is the row without stages. Index 5 is beyond the two rows and shows the first row's
    // three stages, hence four grid rows.
    for (int index : {1, 5}) {
        TConsolidationDetailDialog dialog(nullptr);
        ASSERT_TRUE(dialog.Setup(index));
        if (index == 1) {
            EXPECT_EQ(dialog.EpSheet->RowCount(), 2);
            // The placeholder stands in the first value column of both tables, and the other
            // columns of that row stay empty.
            EXPECT_EQ(dialog.EpSheet->Cells(1, 1), QStringLiteral("(無し)"));
            EXPECT_EQ(dialog.MCvSheet->Cells(1, 1), QStringLiteral("(無し)"));
            EXPECT_EQ(dialog.MCvSheet->Cells(2, 1), QString());
        } else {
            EXPECT_EQ(dialog.EpSheet->RowCount(), 4) << "beyond the rows: the first row";
        }
    }
}

// Both calls must return false, each with its own message, and no dialog may reach the runner.
TEST_F(ConsolidationWindowsTest, DetailWithoutTestOrRowsSaysWhy)
{
    messages().clear();
    EXPECT_FALSE(ShowConsolidationDetailDialog(nullptr, 0));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("圧密試験結果が見つかりませんでした")});
    // From here the test itself is missing, not just its rows, and the message changes
    // accordingly.
    GetDefaultDataManager()->Clear();
    messages().clear();
    EXPECT_FALSE(ShowConsolidationDetailDialog(nullptr, 0));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("圧密試験データが見つかりませんでした")});
    EXPECT_TRUE(runner.shown().isEmpty());
}

TEST_F(ConsolidationWindowsTest, ListKeepsItsCaptionAndButtonsOnlyOnRowsWithStages)
{
    Row(QStringLiteral("T1"), {{10, 5, 1.25, 0.01, 1e-7, 2e-7}});
    Row(QStringLiteral("T2"), {});
    std::vector<int> opened;
    // Kept so that the shared runner can be put back before the local vector it refers to is gone.
    const auto previous = ConsolidationDetailRunner();
    ConsolidationDetailRunner() = [&opened](QWidget*, int row) {
        opened.push_back(row);
        return true;
    };
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    TConsolidationDialog* window = ConsolidationDialog();
    ASSERT_NE(window, nullptr);
    // The caption is a fixed text here, whereas the compaction list takes the test's name.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("圧密試験"));
    TAdvStringGrid* grid = window->DataSheet;
    EXPECT_TRUE(grid->HasButton(kListDetail, 1));
    EXPECT_FALSE(grid->HasButton(kListDetail, 2));
    EXPECT_TRUE(grid->IsFixedCellAt(kListDetail, 2));
    // The row without stages is clicked first and must open nothing. Grid row 1 then passes on
    // data row 0, so the list holds just that one entry.
    grid->OnButtonClick(grid, kListDetail, 2);
    grid->OnButtonClick(grid, kListDetail, 1);
    EXPECT_EQ(opened, std::vector<int>{0});
    ConsolidationDetailRunner() = previous;
    // A second show brings up the same window.
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    // Comparing the pointers shows that the open window is reused and no second one is created.
    EXPECT_EQ(ConsolidationDialog(), window);
}

// Covers undo after typing into the blank row, and closing through the window itself instead of
// the close command used in the compaction tests.
TEST_F(ConsolidationWindowsTest, EditEndsWithABlankRowAfterUndoAndWritesBackOnTheCloseBox)
{
    Row(QStringLiteral("T1"), {});
    runner.script([this](QDialog& dialog) -> int {
        auto& e = dynamic_cast<TConsolidationTestEditDialog&>(dialog);
        e.show();
        e.activateWindow();
        (void)QTest::qWaitForWindowActive(&e);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("圧密試験結果編集"));
        TypeIntoCell(e.DataSheet, 4, 1, QStringLiteral("0.45"));
        // Grid row 2 is the blank row below T1, so this entry starts a new row. It is the last
        // edit and therefore the one that undo takes back.
        TypeIntoCell(e.DataSheet, 4, 2, QStringLiteral("0.5"));
        e.aUndoExecute();
        // Header, T1, the row emptied by undo and a blank row at the end. The last one must have
        // its button in place.
        EXPECT_EQ(e.DataSheet->RowCount(), 4);
        EXPECT_EQ(e.DataSheet->Cells(4, 2), QString());
        EXPECT_TRUE(e.DataSheet->HasButton(6, 3));
        // Queued beforehand, since closing the window asks whether to keep the changes.
        messages().scriptAnswer(Answer::Yes);
        e.close();
        return e.result();
    });
    EXPECT_TRUE(ShowConsolidationTestEditDialog(nullptr, test));
    // The blank rows are not written back. T1 keeps 0.45, which shows that undo reverted only the
    // later entry.
    ASSERT_EQ(test->GetDataCount(), 1);
    EXPECT_EQ(test->GetCellText(4, 0), QStringLiteral("0.45"));
}

} // namespace
} // namespace wintest
