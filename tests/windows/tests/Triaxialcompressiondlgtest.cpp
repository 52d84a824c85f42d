// The triaxial compression windows: the grouped header after fills and
// undo, the list's buttons on rows with specimens, the edit window's seven
// test names, and the detail window's tables with their number forms and
// the specimen that is not there.

#include "Testwindowstestsupport.h"

#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Testwindowhooks.h"
#include "organize/Triaxialcompressiondata.h"
#include "organize/Triaxialcompressiontest.h"
#include "values/Numeric.h"
#include "windows/tests/Triaxialcompressiondlg.h"

#include <QDialog>
#include <algorithm>
#include <memory>
#include <vector>

namespace wintest {
namespace {

using quarn::platform::Answer;

// SetUp gives each test the document's triaxial test and one site; the tests add rows with Row()
// and open a window on them. Both pointers are borrowed from the document, and the one test that
// clears it does not touch them afterwards.
class TriaxialWindowsTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        // AnyTest returns the base type, so the cast also checks the kind of test. A fatal failure
        // here makes gtest skip the test body, which would otherwise use a null pointer.
        test = dynamic_cast<organize::TTriaxialCompressionTest*>(AnyTest(QStringLiteral("B0521")));
        ASSERT_NE(test, nullptr);
        site = AddSite(QStringLiteral("B-1"));
    }

    // Adds a sample and its row with the given number of specimens, named P1 upward. Only P1 gets
    // a force and one point in each process, so Row(name, 2) yields a filled specimen and a bare
    // one, and Row(name, 0) a row with none.
    organize::TTriaxialCompressionData* Row(const QString& name, int specimens)
    {
        auto* row = static_cast<organize::TTriaxialCompressionData*>(
            AddRow(*test, AddSample(site, name, QStringLiteral("1.00"), QStringLiteral("1.50"))));
        for (int k = 0; k < specimens; ++k) {
            auto peace = std::make_shared<organize::TTriaxialCompressionPeaceData>();
            peace->testPeaceNumber = QStringLiteral("P%1").arg(k + 1);
            peace->maxCompressionForce = k == 0 ? 123.4 : quarn::NoValueDouble;
            peace->maxAxleStrain = 2.0;
            if (k == 0) {
                // 1.234 has one decimal more than the table shows, and the missing deltaHt must
                // come out as an empty cell; DetailTablesAndTheirNumberForms reads both back.
                organize::TTCompressionProcess cp;
                cp.minuts = 15;
                cp.deltaVt = 1.234;
                cp.deltaHt = quarn::NoValueDouble;
                peace->AddConsolidationProcess(cp);
                organize::TTAxleCompressionProcess ap;
                ap.minuts = 0.0;
                ap.strain = 1.5;
                peace->AddAxleProcess(ap);
            }
            row->AddPeace(peace);
        }
        return row;
    }

    // first is the grid column where the eight grouped columns begin: 6 in the list, 5 in the edit
    // window. The captions fill rows 0 to 2, so data starts at grid row 3.
    static void ExpectHeader(TAdvStringGrid* grid, int first)
    {
        EXPECT_EQ(grid->Cells(first, 0), QStringLiteral("全応力"));
        EXPECT_EQ(grid->Cells(first + 4, 0), QStringLiteral("有効応力"));
        EXPECT_EQ(grid->Cells(first + 2, 1), QStringLiteral("過圧密"));
        EXPECT_EQ(grid->Cells(first + 5, 2), QStringLiteral("φ'"));
        for (int k = 0; k < 8; ++k) {
            // The default width, wider only for a text it would cut.
            int content = 0;
            // Measuring starts at row 2, the lowest header row, so the group captions in rows 0
            // and 1 do not widen a column. A widest text of 30 leaves the width at 40; one of 52
            // makes it 52.
            for (int r = 2; r < grid->RowCount(); ++r)
                content = std::max(content, grid->CellContentWidth(first + k, r));
            EXPECT_EQ(grid->ColWidths(first + k), std::max(40, content)) << k;
        }
    }

    organize::TTriaxialCompressionTest* test = nullptr;
    TSite* site = nullptr;
};

TEST_F(TriaxialWindowsTest, ListHeaderButtonsAndRejectUnderThreeHeaderRows)
{
    // Below the three header rows these become grid rows 3, 4 and 5, for data rows 0, 1 and 2.
    Row(QStringLiteral("T1"), 2);
    Row(QStringLiteral("T2"), 0);
    Row(QStringLiteral("T3"), 1);
    std::vector<int> opened;
    const auto previous = TriaxialDetailRunner();
    // The button handler goes through this replaceable runner; recording the row here keeps a
    // modal detail window from opening.
    TriaxialDetailRunner() = [&opened](QWidget*, int row) {
        opened.push_back(row);
        return true;
    };
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    TTriaxialCompressionDialog* window = TriaxialCompressionDialog();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    TAdvStringGrid* grid = window->DataSheet;
    ExpectHeader(grid, 6);
    EXPECT_TRUE(grid->HasButton(14, 3));
    EXPECT_FALSE(grid->HasButton(14, 4));
    EXPECT_TRUE(grid->IsFixedCellAt(14, 4));
    // The handler is called directly, so it also runs for row 4, which has no button and must be
    // ignored. Row 5 minus the three header rows gives 2, the only value recorded.
    grid->OnButtonClick(grid, 14, 4);
    grid->OnButtonClick(grid, 14, 5);
    EXPECT_EQ(opened, std::vector<int>{2});
    grid->setFocus();
    // Column 15 holds the reject box. Space on grid row 5 must mark data row 2 and leave row 0
    // alone.
    grid->FocusCell(15, 5);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(test->IsDataRejected(2));
    EXPECT_FALSE(test->IsDataRejected(0));
    window->LayerTabsChange();
    ExpectHeader(grid, 6);
    TriaxialDetailRunner() = previous;
}

TEST_F(TriaxialWindowsTest, EditOffersTheSevenNamesAndKeepsATypedOne)
{
    Row(QStringLiteral("T1"), 1);
    // The script is set up first because the modal call below returns only after it has run. As
    // the lambda returns int, gtest's ASSERT macros cannot be used inside it.
    runner.script([this](QDialog& dialog) -> int {
        auto& e = dynamic_cast<TTriaxialCompressionTestEditDialog&>(dialog);
        e.show();
        e.activateWindow();
        (void)QTest::qWaitForWindowActive(&e);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("三軸圧縮試験編集画面"));
        ExpectHeader(e.DataSheet, 5);
        // Starting from edNone shows that the handler itself sets the type. edComboEdit offers the
        // list and still accepts free text, which typing "my test" relies on.
        TEditorType editor = edNone;
        e.DataSheet->OnGetEditorType(e.DataSheet, 1, 3, editor);
        EXPECT_EQ(editor, edComboEdit);
        e.DataSheet->OnGetEditorProp(e.DataSheet, 1, 3);
        EXPECT_EQ(e.DataSheet->EditCombo.Items.size(), 7);
        EXPECT_EQ(e.DataSheet->EditCombo.Items.value(0), QStringLiteral("土の三軸圧縮試験(UU)"));
        EXPECT_EQ(e.DataSheet->EditCombo.Items.value(6), QStringLiteral("不飽和土の三軸圧縮試験"));
        TypeIntoCell(e.DataSheet, 1, 3, QStringLiteral("my test"));
        e.aUndoExecute();
        ExpectHeader(e.DataSheet, 5);
        // Three header rows, the one sample row and one further row.
        EXPECT_EQ(e.DataSheet->RowCount(), 5);
        // The undo took the first entry back, so it is typed again to have something to write
        // back. The Yes must be queued before the close that consumes it.
        TypeIntoCell(e.DataSheet, 1, 3, QStringLiteral("my test"));
        messages().scriptAnswer(Answer::Yes);
        e.mfCloseClick();
        return e.result();
    });
    EXPECT_TRUE(ShowTriaxialCompressionTestEditDialog(nullptr, test));
    ASSERT_EQ(test->GetDataCount(), 1);
    EXPECT_EQ(test->GetCellText(1, 0), QStringLiteral("my test"));
    // The specimens survive the write-back.
    EXPECT_EQ(test->GetRow(0)->GetPeaceCount(), 1);
}

TEST_F(TriaxialWindowsTest, DetailTablesAndTheirNumberForms)
{
    Row(QStringLiteral("T1"), 2);
    TTriaxialCompressionDetailDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Setup(0));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("三軸圧縮試験詳細データ"));
    EXPECT_EQ(dialog.DataList->RowCount(), 3);
    EXPECT_EQ(dialog.DataList->Cells(0, 1), QStringLiteral("P1"));
    // The forms differ by column: 123.4 stays as it is, 2.0 loses its decimals, and P2's missing
    // force is empty rather than zero.
    EXPECT_EQ(dialog.DataList->Cells(1, 1), QStringLiteral("123.4"));
    EXPECT_EQ(dialog.DataList->Cells(2, 1), QStringLiteral("2"));
    EXPECT_EQ(dialog.DataList->Cells(1, 2), QString());
    EXPECT_EQ(dialog.CpSheet->Cells(1, 1), QStringLiteral("15.00"));
    EXPECT_EQ(dialog.CpSheet->Cells(2, 1), QStringLiteral("1.23"));
    EXPECT_EQ(dialog.CpSheet->Cells(3, 1), QString());
    // A time of 0.0 is a real value and shows as "0", unlike a missing one; the strain 1.5 is
    // padded to three decimals.
    EXPECT_EQ(dialog.AcpSheet->Cells(1, 1), QStringLiteral("0"));
    EXPECT_EQ(dialog.AcpSheet->Cells(3, 1), QStringLiteral("1.500"));
    // The second specimen has no points.
    dialog.DataList->FocusCell(0, 2);
    EXPECT_EQ(dialog.CpSheet->RowCount(), 2);
    EXPECT_EQ(dialog.CpSheet->Cells(1, 1), QStringLiteral("(無し)"));
    EXPECT_EQ(dialog.AcpSheet->Cells(1, 1), QStringLiteral("(無し)"));
}

TEST_F(TriaxialWindowsTest, DetailOfARowWithoutSpecimensShowsNoneTwice)
{
    Row(QStringLiteral("T1"), 0);
    TTriaxialCompressionDetailDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Setup(0));
    // Setup still succeeds: the list keeps one line under its heading, and both process tables say
    // there is nothing.
    EXPECT_EQ(dialog.DataList->RowCount(), 2);
    EXPECT_EQ(dialog.CpSheet->Cells(1, 1), QStringLiteral("(無し)"));
    EXPECT_EQ(dialog.AcpSheet->Cells(1, 1), QStringLiteral("(無し)"));
}

TEST_F(TriaxialWindowsTest, DetailWithoutTestOrRowsSaysWhy)
{
    // Clearing first lets the comparison prove that exactly one message came. The test exists here
    // but has no rows; after the document is cleared the test is gone too, and the text differs.
    messages().clear();
    EXPECT_FALSE(ShowTriaxialCompressionDetailDialog(nullptr, 0));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("三軸圧縮試験結果が見つかりませんでした")});
    GetDefaultDataManager()->Clear();
    messages().clear();
    EXPECT_FALSE(ShowTriaxialCompressionDetailDialog(nullptr, 0));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("三軸圧縮試験データが見つかりませんでした")});
}

} // namespace
} // namespace wintest
