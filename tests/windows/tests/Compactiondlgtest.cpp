// The compaction windows: the detail table of one row, the list's buttons
// on rows with measurement points only, and the edit window's method codes
// and buttons.

#include "Testwindowstestsupport.h"

#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Compactiontest.h"
#include "organize/Testwindowhooks.h"
#include "values/Numeric.h"
#include "windows/tests/Compactiondlg.h"

#include <QComboBox>
#include <QDialog>
#include <QTemporaryDir>
#include <vector>

namespace wintest {
namespace {

using quarn::platform::Answer;

// Column of the list window's button. The edit window has its buttons in column 7 instead, so this
// constant does not fit there.
constexpr int kListDetail = 8;

// Each test starts with the compaction test found by its code and one site, then fills in its own
// rows through Row. No row exists until a test adds one.
class CompactionWindowsTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        // The cast gives null when no test has this code or when it is of another type. The fatal
        // check then keeps the test body from running on a null pointer.
        test = dynamic_cast<organize::TCompactionTest*>(AnyTest(QStringLiteral("A1210")));
        ASSERT_NE(test, nullptr);
        site = AddSite(QStringLiteral("B-1"));
    }

    // Adds a sample to the site and a row for it, then one measurement per inner list, read as wet
    // density, water content, dry density. Each inner list needs at least three numbers, since the
    // indexing is unchecked. An empty outer list gives a row without points.
    organize::TCompactionData* Row(const QString& name, std::vector<std::vector<double>> points)
    {
        auto* row = static_cast<organize::TCompactionData*>(
            AddRow(*test, AddSample(site, name, QStringLiteral("1.00"), QStringLiteral("1.50"))));
        for (const auto& p : points) {
            organize::TCompactionMeasurement point;
            point.wetDensity = p[0];
            point.waterContent = p[1];
            point.dryDensity = p[2];
            row->AddMeasurement(point);
        }
        return row;
    }

    // Looked up by the code in SetUp, and looked up again by the save-and-open test once the
    // document has been cleared and opened.
    organize::TCompactionTest* test = nullptr;
    TSite* site = nullptr;
};

// Setup takes a data row counted from 0, while grid row 0 holds the headers, so a row with 3
// points gives 4 grid rows.
TEST_F(CompactionWindowsTest, DetailTableOfOneRow)
{
    // The numbers exercise the display: 12.34 must be cut to one decimal (12.3), 1.602 to two
    // (1.60), and the second point's missing water content must leave its cell empty.
    Row(QStringLiteral("T1"), {{1.8, 12.34, 1.602}, {1.9, quarn::NoValueDouble, 1.7}, {2.0, 15.0, 1.75}});
    Row(QStringLiteral("T2"), {});
    struct Case {
        const char* name;
        int rowIndex;
        int dataRows;
    };
    // With two rows, index 2 is one past the last. The 3 data rows expected there are those of T1,
    // so an index out of range falls back to the first row.
    const Case cases[] = {{"first row", 0, 3}, {"no points", 1, 1}, {"index past the rows", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCompactionDetailDialog dialog(nullptr);
        ASSERT_TRUE(dialog.Setup(c.rowIndex));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("突固めによる締固め試験詳細データ"));
        TAdvStringGrid* grid = dialog.DataSheet;
        ASSERT_EQ(grid->RowCount(), 1 + c.dataRows);
        EXPECT_EQ(grid->Cells(1, 0), QStringLiteral("湿潤密度ρt(Mg/㎥)"));
        // A row without points still gets one grid row: the placeholder text in the first value
        // column and no running number in column 0.
        if (c.dataRows == 1) {
            EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("(無し)"));
            EXPECT_EQ(grid->Cells(0, 1), QString());
            continue;
        }
        // Cells takes the column first, then the row. Column 0 numbers the points from 1.
        EXPECT_EQ(grid->Cells(0, 3), QStringLiteral("3"));
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("1.80"));
        EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("12.3"));
        EXPECT_EQ(grid->Cells(3, 1), QStringLiteral("1.60"));
        EXPECT_EQ(grid->Cells(2, 2), QString());
        EXPECT_EQ(grid->Cells(3, 2), QStringLiteral("1.70"));
    }
}

// Two separate failures with separate messages: first the test exists but has no rows, then the
// test itself is gone.
TEST_F(CompactionWindowsTest, DetailWithoutTestOrRowsSaysWhy)
{
    TCompactionDetailDialog empty(nullptr);
    messages().clear();
    EXPECT_FALSE(empty.Setup(0));
    EXPECT_EQ(messages().messages(),
              QStringList{QStringLiteral("突固めによる土の締固め試験結果が見つかりませんでした")});
    // Clearing the data manager moves from the case without rows to the one without a test, so the
    // fixture's pointer is not used from here on.
    GetDefaultDataManager()->Clear();
    messages().clear();
    // The function returns true here although no dialog was run, as the empty runner list below
    // confirms. The consolidation counterpart returns false in the same situation.
    EXPECT_TRUE(ShowCompactionDetailDialog(nullptr, 0));
    EXPECT_EQ(messages().messages(),
              QStringList{QStringLiteral("突固めによる土の締固め試験データが見つかりませんでした")});
    EXPECT_TRUE(runner.shown().isEmpty());
}

TEST_F(CompactionWindowsTest, ListButtonsOnlyOnRowsWithPoints)
{
    Row(QStringLiteral("T1"), {});
    Row(QStringLiteral("T2"), {{1.8, 12.0, 1.6}, {1.9, 14.0, 1.7}});
    std::vector<int> opened;
    // The runner is shared state outside the fixture, so the previous one is kept and put back at
    // the end. The replacement refers to the local vector and must not outlive it.
    const auto previous = CompactionDetailRunner();
    CompactionDetailRunner() = [&opened](QWidget*, int row) {
        opened.push_back(row);
        return true;
    };
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    TCompactionDialog* window = CompactionDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), test->GetName());
    TAdvStringGrid* grid = window->DataSheet;
    // Grid row 1 is T1, without points: no button, and the cell is fixed against editing. Grid row
    // 2 is T2, with points, and has both the other way round.
    EXPECT_FALSE(grid->HasButton(kListDetail, 1));
    EXPECT_TRUE(grid->IsFixedCellAt(kListDetail, 1));
    EXPECT_TRUE(grid->HasButton(kListDetail, 2));
    EXPECT_FALSE(grid->IsFixedCellAt(kListDetail, 2));
    // The handler is called directly, even for the row without a button, so it has to ignore that
    // row by itself. The click on grid row 2 must pass on data row 1.
    grid->OnButtonClick(grid, kListDetail, 1);
    grid->OnButtonClick(grid, kListDetail, 2);
    EXPECT_EQ(opened, std::vector<int>{1});
    CompactionDetailRunner() = previous;
}

TEST_F(CompactionWindowsTest, EditOffersTheMethodCodesAndButtonsOnEveryRow)
{
    Row(QStringLiteral("T1"), {});
    // The script is run when the show function further down opens the dialog, and its return value
    // serves as the dialog's result.
    runner.script([this](QDialog& dialog) -> int {
        auto& e = dynamic_cast<TCompactionTestEditDialog&>(dialog);
        e.show();
        e.activateWindow();
        (void)QTest::qWaitForWindowActive(&e);
        EXPECT_EQ(e.MethodCodes.size(), 13);
        EXPECT_EQ(e.MethodCodes.value(9), QStringLiteral("D-a"));
        // Starts from edNone so that the combo type can only come from the handler.
        TEditorType editor = edNone;
        e.DataSheet->OnGetEditorType(e.DataSheet, 4, 1, editor);
        EXPECT_EQ(editor, edComboEdit);
        e.DataSheet->OnGetEditorProp(e.DataSheet, 4, 1);
        EXPECT_EQ(e.DataSheet->EditCombo.Items, e.MethodCodes);
        // Header, T1 and the blank row for new entries; the blank row has a button too.
        EXPECT_EQ(e.DataSheet->RowCount(), 3);
        EXPECT_TRUE(e.DataSheet->HasButton(7, 1));
        EXPECT_TRUE(e.DataSheet->HasButton(7, 2));
        // "D-a" picked from the drop-down, "X-9" typed.
        e.DataSheet->setFocus();
        e.DataSheet->FocusCell(4, 1);
        EXPECT_TRUE(e.DataSheet->ShowInplaceEdit());
        auto* combo = qobject_cast<QComboBox*>(e.DataSheet->InplaceEditor());
        EXPECT_NE(combo, nullptr);
        // A failed EXPECT does not stop the script, and the fatal ASSERT forms cannot be used in a
        // lambda that returns int, hence the explicit guard against null.
        if (combo) {
            // Position 9 is the "D-a" checked above. Return commits the choice before the editor
            // is hidden.
            combo->setCurrentIndex(9);
            QTest::keyClick(combo, Qt::Key_Return);
        }
        e.DataSheet->HideInplaceEdit();
        TypeIntoCell(e.DataSheet, 4, 2, QStringLiteral("X-9"));
        // DataIndices maps grid rows, less the header, to rows of the dialog's working copy: grid
        // row 2 is entry 1. A code outside the list is kept as typed.
        EXPECT_EQ(e.Copy()->GetCellText(4, e.DataIndices()[1]), QStringLiteral("X-9"));
        // The button refills with a new blank row below the typed one.
        e.DataSheet->OnButtonClick(e.DataSheet, 7, 1);
        EXPECT_EQ(e.DataSheet->RowCount(), 4);
        EXPECT_TRUE(e.DataSheet->HasButton(7, 3));
        EXPECT_EQ(e.DataSheet->Cells(4, 1), QStringLiteral("D-a"));
        // The answer has to be queued before closing, because the close asks its question at once.
        messages().scriptAnswer(Answer::Yes);
        e.mfCloseClick();
        return e.result();
    });
    EXPECT_TRUE(ShowCompactionTestEditDialog(nullptr, test));
    // Only T1 comes back. The second row, which held nothing but a typed method code, is not
    // written to the test.
    ASSERT_EQ(test->GetDataCount(), 1);
    EXPECT_EQ(test->GetCellText(4, 0), QStringLiteral("D-a"));
}

// A method code typed with blanks around it is stored without them, in the
// window, in the test and after a save and an open; the remark keeps what was
// typed.
TEST_F(CompactionWindowsTest, AMethodTypedWithBlanksIsStoredWithout)
{
    Row(QStringLiteral("T1"), {});
    const int method = test->FindColumn(QStringLiteral("test_method"));
    const int comment = test->FindColumn(QStringLiteral("comment"));
    // Pins the looked-up column to the 4 that the test above uses as a plain number.
    ASSERT_EQ(method, 4);
    ASSERT_GE(comment, 0);
    // Leading and doubled inner blanks, so that trimming or collapsing them would show.
    const QString remark = QStringLiteral("  a  b");
    runner.script([&](QDialog& dialog) -> int {
        auto& e = dynamic_cast<TCompactionTestEditDialog&>(dialog);
        e.show();
        e.activateWindow();
        (void)QTest::qWaitForWindowActive(&e);
        TypeIntoCell(e.DataSheet, method, 1, QStringLiteral(" Z-9 "));
        TypeIntoCell(e.DataSheet, comment, 1, remark);
        // The grid must already show the trimmed code, not just the stored data.
        EXPECT_EQ(e.DataSheet->Cells(method, 1), QStringLiteral("Z-9"));
        EXPECT_EQ(e.DataSheet->Cells(comment, 1), remark);
        EXPECT_EQ(e.Copy()->GetCellText(method, e.DataIndices()[0]), QStringLiteral("Z-9"));
        messages().scriptAnswer(Answer::Yes);
        e.mfCloseClick();
        return e.result();
    });
    EXPECT_TRUE(ShowCompactionTestEditDialog(nullptr, test));
    ASSERT_EQ(test->GetDataCount(), 1);
    EXPECT_EQ(test->GetCellText(method, 0), QStringLiteral("Z-9"));
    EXPECT_EQ(test->GetCellText(comment, 0), remark);

    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("compaction.gxr"));
    ASSERT_TRUE(document()->SaveToFile(project));
    // Emptied before opening, so the values checked below can only come from the saved file.
    document()->Clear();
    ASSERT_TRUE(document()->Open(project));
    // Opening rebuilds the document's content, so the test is looked up afresh instead of using
    // the earlier pointer.
    test = dynamic_cast<organize::TCompactionTest*>(AnyTest(QStringLiteral("A1210")));
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(test->GetDataCount(), 1);
    EXPECT_EQ(test->GetCellText(method, 0), QStringLiteral("Z-9"));
    EXPECT_EQ(test->GetCellText(comment, 0), remark);
}

} // namespace
} // namespace wintest
