// The particle-size windows: the joined fine-fraction cell in both windows,
// join and split on the silt cell from either cell with their undo steps,
// the joined cell's store, and the read-only data input of the list.

#include "Testwindowstestsupport.h"

#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Particlesizetest.h"
#include "organize/Testwindowhooks.h"
#include "windows/tests/Particlesizedlg.h"

#include <QAction>
#include <QDialog>
#include <vector>

namespace wintest {
namespace {

using quarn::platform::Answer;

// Gives each test its own A1204 test and one site to hang samples on. Rows go into the test
// through Row, the windows are then opened on that same test, and what the windows stored is read
// back from it.
class ParticleWindowsTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        // The cast gives null both when no such test exists and when it is of another class. The
        // assertion on the next line then ends the set-up, and googletest does not run the test
        // body.
        test = dynamic_cast<organize::TParticleSizeTest*>(AnyTest(QStringLiteral("A1204")));
        ASSERT_NE(test, nullptr);
        site = AddSite(QStringLiteral("B-1"));
    }

    // A row with the texts of (test column or 15 for fine_pc, text).
    void Row(const QString& name, const std::vector<std::pair<int, const char*>>& cells)
    {
        // The new row is taken to be the last one, so its index is the count less one. All rows
        // share the same depths and differ only by sample name.
        AddRow(*test, AddSample(site, name, QStringLiteral("1.00"), QStringLiteral("1.50")));
        const int r = test->GetDataCount() - 1;
        for (const auto& [column, text] : cells) {
            QString value = QString::fromLatin1(text);
            // A failed assertion leaves only Row, not the calling test, and prints the column that
            // refused its text.
            ASSERT_TRUE(test->SetCellText(column, r, value)) << column;
        }
    }

    organize::TParticleSizeTest* test = nullptr;
    TSite* site = nullptr;
};

TEST_F(ParticleWindowsTest, ListJoinsAnEmptySiltWithTheFineFractionAndOpensTheInputReadOnly)
{
    Row(QStringLiteral("T1"), {{15, "42"}});
    Row(QStringLiteral("T2"), {{7, "30.0"}, {8, "12.0"}});
    Row(QStringLiteral("T3"), {{7, "30.0"}});
    std::vector<std::pair<organize::TParticleSizeData*, bool>> opened;
    const auto previous = ParticleInputRunner();
    // Records the row and the read-only flag in place of opening the input window. The lambda
    // holds a reference to the local list, so it must not stay installed beyond this test.
    ParticleInputRunner() = [&opened](QWidget*, organize::TParticleSizeData* row, bool readOnly) {
        opened.emplace_back(row, readOnly);
        return true;
    };
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    TParticleSizeTestDialog* window = ParticleSizeTestDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("粒度試験"));
    EXPECT_EQ(window->mfShowEditor->text(), QStringLiteral("編集ダイアログを表示(&E)"));
    TAdvStringGrid* grid = window->DataSheet;
    // The list puts test column c in grid column c + 1 and data row r in grid row r + 1. T1 has no
    // silt in test column 7, so grid column 8 shows the fine fraction "42" from test column 15,
    // with one decimal.
    EXPECT_EQ(grid->Cells(8, 1), QStringLiteral("42.0"));
    // One further column and no further row: the joined cell covers 8 and 9, silt and clay.
    EXPECT_EQ(grid->CellSpan(8, 1), QPoint(1, 0));
    EXPECT_EQ(grid->Cells(8, 2), QStringLiteral("30.0"));
    EXPECT_EQ(grid->Cells(9, 2), QStringLiteral("12.0"));
    EXPECT_FALSE(grid->IsMergedCell(8, 2));
    EXPECT_EQ(grid->Cells(9, 3), QString());
    // Starts as edNormal so that the check passes only if the handler itself changes it to edNone.
    TEditorType editor = edNormal;
    grid->OnGetEditorType(grid, 16, 1, editor);
    EXPECT_EQ(editor, edNone) << "no cell is typed into";
    const int button = 1 + test->FindColumn(QString());
    EXPECT_TRUE(grid->HasButton(button, 2));
    grid->OnButtonClick(grid, button, 2);
    ASSERT_EQ(opened.size(), 1u);
    // Grid row 2 is data row 1, hence T2.
    EXPECT_EQ(opened[0].first, test->GetData(1));
    EXPECT_TRUE(opened[0].second);
    ParticleInputRunner() = previous;
}

TEST_F(ParticleWindowsTest, EditJoinsFromEitherCellSplitsAndStoresTheJoinedCell)
{
    Row(QStringLiteral("T1"), {{7, "30.0"}, {8, "12.5"}, {9, "2.00"}});
    Row(QStringLiteral("T2"), {{7, "30.0"}, {8, "12.5"}});
    Row(QStringLiteral("T3"), {{15, "42"}});
    // The script is only queued here. It runs when the edit window opens further down, and its
    // return value stands for the dialog's result.
    runner.script([this](QDialog& dialog) -> int {
        auto& e = dynamic_cast<TParticleSizeTestEditDialog&>(dialog);
        e.show();
        e.activateWindow();
        (void)QTest::qWaitForWindowActive(&e);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("粒度試験結果入力"));
        TAdvStringGrid* grid = e.DataSheet;
        // Unlike the list, this grid has silt in column 7 and clay in column 8, the same numbers
        // as the test columns.
        EXPECT_EQ(grid->Cells(7, 3), QStringLiteral("42.0"));
        EXPECT_TRUE(grid->IsMergedCell(7, 3));
        // Join from the silt cell of row 1, from the clay cell of row 2.
        grid->setFocus();
        // The join and split actions show or hide by the focused cell, so the focus has to be
        // moved before their visibility is checked.
        grid->FocusCell(7, 1);
        EXPECT_TRUE(e.aMergeFineParticle->isVisible());
        EXPECT_FALSE(e.aPartSiltAndClay->isVisible());
        e.aMergeFineParticleExecute();
        // The join adds the two parts: 30.0 + 12.5 = 42.5.
        EXPECT_EQ(grid->Cells(7, 1), QStringLiteral("42.5"));
        EXPECT_TRUE(grid->IsMergedCell(7, 1));
        EXPECT_EQ(grid->Cells(9, 1), QStringLiteral("2.000")) << "max_size still shown, with its three decimals";
        // Started from the clay cell, the join must still put its sum in column 7, the left cell
        // of the pair.
        grid->FocusCell(8, 2);
        EXPECT_TRUE(e.aMergeFineParticle->isVisible());
        e.aMergeFineParticleExecute();
        EXPECT_EQ(grid->Cells(7, 2), QStringLiteral("42.5"));
        // Grid row 2 is the second entry of DataIndices, which gives the row's index in the
        // window's working copy.
        const int r2 = e.DataIndices()[1];
        EXPECT_EQ(e.Copy()->GetCellText(7, r2), QString());
        EXPECT_EQ(e.Copy()->GetCellText(8, r2), QString());
        // Undo takes the second join back, silt and clay included.
        e.aUndoExecute();
        // The index is asked for again instead of reusing r2, so the check does not depend on the
        // undo leaving the order of the rows alone.
        EXPECT_EQ(e.Copy()->GetCellText(7, e.DataIndices()[1]), QStringLiteral("30.0"));
        EXPECT_EQ(e.Copy()->GetCellText(8, e.DataIndices()[1]), QStringLiteral("12.5"));
        // One undo takes back one join; the first row stays joined.
        EXPECT_EQ(grid->Cells(7, 1), QStringLiteral("42.5"));
        // The joined cell takes numbers as the fine fraction.
        TypeIntoCell(grid, 7, 3, QStringLiteral("35"));
        EXPECT_EQ(grid->Cells(7, 3), QStringLiteral("35.0"));
        TypeIntoCell(grid, 7, 3, QStringLiteral("abc"));
        // Text that is no number is refused and the cell keeps its earlier 35.0.
        EXPECT_EQ(grid->Cells(7, 3), QStringLiteral("35.0"));
        // Split the joined first row: two empty cells, no fine fraction.
        grid->FocusCell(7, 1);
        EXPECT_TRUE(e.aPartSiltAndClay->isVisible());
        // The split does not bring back 30.0 and 12.5. The sum cannot tell how it was made up, so
        // both cells come out empty.
        e.aPartSiltAndClayExecute();
        EXPECT_FALSE(grid->IsMergedCell(7, 1));
        EXPECT_EQ(grid->Cells(7, 1), QString());
        // The answer must be queued before the close, which asks about the changes; Yes carries
        // the copy's values into the test.
        messages().scriptAnswer(Answer::Yes);
        e.mfCloseClick();
        return e.result();
    });
    EXPECT_TRUE(ShowParticleSizeTestEditDialog(nullptr, test));
    ASSERT_EQ(test->GetDataCount(), 3);
    auto* third = test->GetRow(2);
    EXPECT_EQ(third->GetValueText(organize::TParticleSizeTest::kFinePc), QStringLiteral("35.0"));
    EXPECT_TRUE(test->GetRow(0)->GetValue(organize::TParticleSizeTest::kFinePc).IsEmpty());
}

// A delivered uniformity coefficient shows its digits in the list and in the
// edit window alike; a typed one shows the edit window's five decimals.
TEST_F(ParticleWindowsTest, ADeliveredCoefficientShowsItsDigitsInBothWindows)
{
    Row(QStringLiteral("T1"), {});
    Row(QStringLiteral("T2"), {});
    // This value goes in through SetCellText like a typed one, while the two below are set as
    // delivered texts.
    Row(QStringLiteral("T3"), {{static_cast<int>(test->FindColumn(QStringLiteral("uc"))), "14.1"}});
    ASSERT_TRUE(test->GetRow(0)->SetDeliveredText(organize::TParticleSizeTest::kUc, QStringLiteral("63.0")));
    ASSERT_TRUE(test->GetRow(1)->SetDeliveredText(organize::TParticleSizeTest::kUc, QStringLiteral("185.70")));
    const int uc = test->FindColumn(QStringLiteral("uc"));
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    TParticleSizeTestDialog* window = ParticleSizeTestDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->DataSheet->DisplayText(uc + 1, 1), QStringLiteral("63.0"));
    EXPECT_EQ(window->DataSheet->DisplayText(uc + 1, 2), QStringLiteral("185.70"));
    // The list does not pad the typed value; the five decimals belong to the edit window alone.
    EXPECT_EQ(window->DataSheet->DisplayText(uc + 1, 3), QStringLiteral("14.1"));
    window->close();
    Settle();
    QStringList shown;
    runner.script([&](QDialog& dialog) -> int {
        auto& e = dynamic_cast<TParticleSizeTestEditDialog&>(dialog);
        e.show();
        e.activateWindow();
        (void)QTest::qWaitForWindowActive(&e);
        // The edit grid has its own column order, so the column is searched by asking each grid
        // column which test column it shows.
        int col = -1;
        for (int c = 1; c < e.DataSheet->ColCount(); ++c)
            col = e.TestColumnOfGridColumn(c) == uc ? c : col;
        // An ASSERT cannot be used in a lambda that returns int, so the steps below test col
        // themselves.
        EXPECT_GE(col, 0);
        for (int k = 0; col >= 0 && k < 3; ++k)
            shown << e.DataSheet->DisplayText(col, e.DataSheet->FixedRows() + k);
        // The delivered cell typed over is a typed real.
        if (col >= 0) {
            // The same number without its decimal replaces the delivered "63.0". The cell then
            // shows 63.00000, the fourth text expected at the end.
            TypeIntoCell(e.DataSheet, col, e.DataSheet->FixedRows(), QStringLiteral("63"));
            shown << e.DataSheet->DisplayText(col, e.DataSheet->FixedRows());
        }
        messages().scriptAnswer(Answer::Yes);
        e.mfCloseClick();
        return e.result();
    });
    EXPECT_TRUE(ShowParticleSizeTestEditDialog(nullptr, test));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("63.0"), QStringLiteral("185.70"), QStringLiteral("14.10000"),
                                  QStringLiteral("63.00000")}));
}

} // namespace
} // namespace wintest
