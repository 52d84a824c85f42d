// The shear test's windows: the grouped header after every fill and undo,
// the strength columns' width, the grid row of the first shown row under the
// three header rows, and the test-method choices of the edit window.

#include "Testwindowstestsupport.h"

#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Sheartest.h"
#include "organize/Testwindowhooks.h"
#include "windows/tests/Sheardlg.h"

#include <QDialog>
#include <QTabBar>
#include <algorithm>

namespace wintest {
namespace {

using quarn::platform::Answer;

// Opens the shear test's list window and its edit window on rows added to the document and
// compares what the sheets show with what the test stores. SetUp finds the test and adds the site
// that the samples hang on. Both cases pass their sheet to ExpectHeader with the column where the
// strength values begin, 6 in the list and 5 in the edit window, and do so again after an undo.
// Rows must be added before a window is opened, since the sheet is read right after the opening.
class ShearWindowsTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        test = dynamic_cast<organize::TShearTest*>(AnyTest(QStringLiteral("B0560")));
        ASSERT_NE(test, nullptr);
        site = AddSite(QStringLiteral("B-1"));
    }

    // The header texts of a grid whose strength columns start at first.
    static void ExpectHeader(TAdvStringGrid* grid, int first)
    {
        EXPECT_EQ(grid->FixedRows(), 3);
        EXPECT_EQ(grid->Cells(first, 0), QStringLiteral("全応力"));
        EXPECT_EQ(grid->Cells(first + 4, 0), QStringLiteral("有効応力"));
        // A span counts the further cells, not the total: (3, 0) covers first to first + 3 in one
        // row, so the second group starts at first + 4.
        EXPECT_EQ(grid->CellSpan(first, 0), QPoint(3, 0));
        for (int pair = 0; pair < 4; ++pair)
            EXPECT_EQ(grid->Cells(first + 2 * pair, 1),
                      pair % 2 == 0 ? QStringLiteral("正規圧密") : QStringLiteral("過圧密"));
        const QStringList symbols{"c", "φ", "c", "φ", "c'", "φ'", "c'", "φ'"};
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(grid->Cells(first + k, 2), symbols[k]) << k;
            // The default width, wider only for a text it would cut.
            int content = 0;
            // Rows 0 and 1 are left out because their captions stand over several columns; the
            // symbol row and the data rows decide the width.
            for (int r = 2; r < grid->RowCount(); ++r)
                content = std::max(content, grid->CellContentWidth(first + k, r));
            EXPECT_EQ(grid->ColWidths(first + k), std::max(40, content)) << k;
        }
        EXPECT_EQ(grid->Cells(first - 1, 0), QStringLiteral("試験方法"));
        // Two further rows, so this caption fills all three header rows and has no symbol under
        // it.
        EXPECT_EQ(grid->CellSpan(first - 1, 0), QPoint(0, 2));
        EXPECT_EQ(grid->Cells(first + 8, 0), QStringLiteral("棄却"));
    }

    organize::TShearTest* test = nullptr;
    TSite* site = nullptr;
};

TEST_F(ShearWindowsTest, ListHeaderAndTheFirstShownRowUnderIt)
{
    AddRow(*test, AddSample(site, QStringLiteral("T1"), QStringLiteral("1.00"), QStringLiteral("1.50")));
    AddRow(*test, AddSample(site, QStringLiteral("T2"), QStringLiteral("2.00"), QStringLiteral("2.50")));
    QString c = QStringLiteral("123456.7");
    // Test column 5 is list column 6, as the list has a row header in column 0. The value is
    // stored before the opening, so the first fill has to size the column.
    test->SetCellText(5, 0, c);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    TShearDialog* window = ShearDialog();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    EXPECT_EQ(window->windowTitle(), test->GetName());
    ExpectHeader(window->DataSheet, 6);
    // The long cohesion widens its column only.
    EXPECT_GT(window->DataSheet->ColWidths(6), 40);
    EXPECT_EQ(window->DataSheet->ColWidths(7), 40);
    EXPECT_EQ(window->DataSheet->Cells(2, 3), QStringLiteral("T1"));

    // Column 14 is first + 8, the reject column. Row 3 is data row 0, since the header takes rows
    // 0 to 2; the row below must stay unrejected.
    ClickCell(window->DataSheet, 14, 3);
    EXPECT_TRUE(test->IsDataRejected(0));
    EXPECT_FALSE(test->IsDataRejected(1));
    TypeIntoCell(window->DataSheet, 15, 4, QStringLiteral("last"));
    EXPECT_EQ(test->GetCellText(14, 1), QStringLiteral("last"));

    QTest::keyClick(window->DataSheet, Qt::Key_Z, Qt::ControlModifier);
    // The refill is called directly after the undo, so the header check below covers the state
    // that both leave behind.
    window->LayerTabsChange();
    ExpectHeader(window->DataSheet, 6);
}

TEST_F(ShearWindowsTest, EditWindowOffersTheThreeMethodsAndKeepsATypedOne)
{
    AddRow(*test, AddSample(site, QStringLiteral("T1"), QStringLiteral("1.00"), QStringLiteral("1.50")));
    // The script has to be set before the show call at the end, which runs the dialog and returns
    // only once it is closed.
    runner.script([this](QDialog& dialog) {
        auto& e = dynamic_cast<TShearTestEditDialog&>(dialog);
        e.show();
        e.activateWindow();
        (void)QTest::qWaitForWindowActive(&e);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("せん断試験編集画面"));
        ExpectHeader(e.DataSheet, 5);
        // Starts at edNone, so the combo type can only come from the handler.
        TEditorType editor = edNone;
        e.DataSheet->OnGetEditorType(e.DataSheet, 4, 3, editor);
        EXPECT_EQ(editor, edComboEdit);
        e.DataSheet->OnGetEditorProp(e.DataSheet, 4, 3);
        EXPECT_EQ(e.DataSheet->EditCombo.Items, (QStringList{QStringLiteral("土の中空円筒供試体によるねじり剪断試験"),
                                                             QStringLiteral("土の圧密定体積一面剪断試験"),
                                                             QStringLiteral("土の圧密定圧一面剪断試験")}));
        TypeIntoCell(e.DataSheet, 4, 3, QStringLiteral("my method"));
        TypeIntoCell(e.DataSheet, 5, 3, QStringLiteral("12.5"));
        // Takes back the last entry, 12.5, and must leave the method typed before it.
        e.aUndoExecute();
        ExpectHeader(e.DataSheet, 5);
        EXPECT_EQ(e.DataSheet->Cells(4, 3), QStringLiteral("my method"));
        // The grid still ends with a row for new input.
        EXPECT_EQ(e.DataSheet->RowCount(), 5);
        // The blank row for new input is dropped at the close.
        messages().scriptAnswer(Answer::Yes);
        e.mfCloseClick();
        return e.result();
    });
    EXPECT_TRUE(ShowShearTestEditDialog(nullptr, test));
    // One row remains of the two the sheet had, which makes reading row 0 below valid.
    ASSERT_EQ(test->GetDataCount(), 1);
    EXPECT_EQ(test->GetCellText(4, 0), QStringLiteral("my method"));
    EXPECT_TRUE(document()->IsModified());
}

} // namespace
} // namespace wintest
