/*
 * Exercises the commands a window offers on a grid: copy, cut, paste, clear, deleting and
 * inserting rows, and cell comments. The helper's commands get the sending object, work out the
 * grid from it and return that grid, or null when there is nothing to act on. The row commands
 * also report the affected rows through a rectangle. Grids made with a last argument of true hold
 * "column,row" in each cell, so a text read later tells where its cell started out.
 */
#include "Gridtestsupport.h"
#include "grid/Quarnadvstringgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace quarn::advstringgrid;
using gridtest::makeGrid;

TEST(GridCommands, PastedBlockRepeatsOverAMultipleSelection)
{
    struct Case {
        const char* name;
        int selectionRows;
        QString text;
        // Expected texts of column 1 in rows 1 to 7, in that order.
        QStringList column1;
    };
    // The block repeats only if it fits the selection a whole number of times. Two rows go three
    // times into six; into five they do not, so the block is pasted once and rows 3 to 5 keep
    // their text. The third case asks for rows 3 to 8 where the last row is 7, and the block again
    // lands once.
    const Case cases[] = {
        {"six rows, two-row block", 6, QStringLiteral("a\tb\r\nc\td\r\n"), {"a", "c", "a", "c", "a", "c", "1,7"}},
        {"five rows, two-row block", 5, QStringLiteral("a\tb\r\nc\td\r\n"), {"a", "c", "1,3", "1,4", "1,5", "1,6", "1,7"}},
        {"block over the last rows", 6, QStringLiteral("a\r\nb\r\nc\r\n"), {"1,1", "1,2", "a", "b", "c", "1,6", "1,7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = makeGrid(4, 8, 1, 1, true);
        TQuarnAdvStringGrid helper;
        helper.BindGridEvents(g.get());
        QGuiApplication::clipboard()->setText(c.text);
        // The first letter of the case name chooses the start row: a name beginning with b starts
        // at row 3, the others at row 1. Renaming a case can therefore change what it tests.
        const int top = QString(c.name).startsWith(u'b') ? 3 : 1;
        g->SetCol(1);
        g->SetRow(top);
        g->SetSelection({1, top, 2, top + c.selectionRows - 1});
        EXPECT_EQ(helper.PasteSelection(g.get()), g.get());
        QStringList got;
        for (int r = 1; r < 8; ++r)
            got << g->Cells(1, r);
        EXPECT_EQ(got, c.column1);
        EXPECT_EQ(g->RowCount(), 8);
    }
    // An empty or inverted pasted rectangle does nothing.
    auto g = makeGrid(4, 8, 1, 1, true);
    TQuarnAdvStringGrid helper;
    g->SetSelection({1, 1, 1, 6});
    // Bottom lies above Top in both rectangles, so there is no block to repeat. The call still
    // returns true, since the sender is a grid; only the null sender below gives false.
    EXPECT_TRUE(helper.GridClipboardPasteDone(g.get(), TGridRect{1, 3, 1, 2}));
    EXPECT_TRUE(helper.GridClipboardPasteDone(g.get(), TGridRect{1, 5, 1, 1}));
    EXPECT_EQ(g->Cells(1, 6), QStringLiteral("1,6"));
    EXPECT_FALSE(helper.GridClipboardPasteDone(nullptr, TGridRect{1, 1, 1, 1}));
}

TEST(GridCommands, DeleteAndInsertRows)
{
    {
        auto g = makeGrid(4, 5, 1, 1, true);
        TQuarnAdvStringGrid helper;
        // Selects all four data rows of a five-row grid. Deleting them would leave only the fixed
        // row, so one emptied data row stays and the count is 2, not 1. Its fixed cell keeps its
        // text, and RowHasData does not count that cell.
        g->SelectRows(1, 4);
        TGridRect rect{};
        EXPECT_EQ(helper.DeleteRows(g.get(), rect), g.get());
        EXPECT_EQ(g->RowCount(), 2);
        EXPECT_FALSE(RowHasData(g.get(), 1));
        EXPECT_EQ(g->Cells(0, 1), QStringLiteral("0,1"));
        EXPECT_EQ(rect.Top, 1);
        EXPECT_EQ(rect.Bottom, 4);
    }
    {
        auto g = makeGrid(4, 2, 1, 1, true);
        TQuarnAdvStringGrid helper;
        g->SetCol(2);
        TGridRect rect{};
        // Nothing is selected as whole rows here, so the command works on the current row. As it
        // is the only data row, it is emptied and not removed.
        helper.DeleteRows(g.get(), rect);
        EXPECT_EQ(g->RowCount(), 2);
        EXPECT_FALSE(RowHasData(g.get(), 1));
    }
    {
        auto g = makeGrid(4, 6, 1, 1, true);
        TQuarnAdvStringGrid helper;
        g->SetCol(2);
        g->SetRow(3);
        // A block of cells three rows high, not whole rows: just one row is inserted, at the top
        // of the block. The former row 3 moves to row 4.
        g->SetSelection({2, 3, 3, 5});
        TGridRect rect{};
        helper.InsertRows(g.get(), rect);
        EXPECT_EQ(g->RowCount(), 7);
        EXPECT_EQ(rect.Top, 3);
        EXPECT_EQ(rect.Bottom, 3);
        EXPECT_FALSE(RowHasData(g.get(), 3));
        EXPECT_EQ(g->Cells(1, 4), QStringLiteral("1,3"));
        // Whole rows: as many rows as selected.
        g->SelectRows(1, 2);
        helper.InsertRows(g.get(), rect);
        EXPECT_EQ(g->RowCount(), 9);
        g->SelectRows(1, 3);
        helper.DeleteRows(g.get(), rect);
        EXPECT_EQ(g->RowCount(), 6);
    }
    QObject stranger;
    // Starts with values the command would not produce, so that a rectangle left alone can be told
    // from one reset to zero.
    TGridRect untouched{7, 7, 7, 7};
    TQuarnAdvStringGrid helper;
    EXPECT_EQ(helper.DeleteRows(&stranger, untouched), nullptr);
    EXPECT_EQ(untouched, (TGridRect{7, 7, 7, 7}));
    EXPECT_EQ(helper.ClearSelection(nullptr), nullptr);
}

TEST(GridCommands, ClearWhileEditingDeletesInTheEditorOnly)
{
    auto g = makeGrid(4, 4, 1, 1, true);
    g->SetEditing(true);
    gridtest::show(*g);
    TQuarnAdvStringGrid helper;
    g->SetSelection({1, 1, 3, 3});
    g->SetCol(1);
    g->SetRow(1);
    // The editor has to be open and hold the keyboard focus, because the next line finds it as the
    // application's focus widget. That is also why the grid is shown first.
    ASSERT_TRUE(g->ShowInplaceEdit());
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(edit);
    // With the cursor in front of the text, the command acts like the Delete key and takes one
    // character: "1,1" becomes ",1". The sender is the editor, yet the grid is returned and its
    // selected cells keep their texts.
    edit->setCursorPosition(0);
    EXPECT_EQ(helper.ClearSelection(edit), g.get());
    EXPECT_EQ(edit->text(), QStringLiteral(",1"));
    EXPECT_EQ(g->Cells(2, 2), QStringLiteral("2,2"));
    g->HideInplaceEdit();
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral(",1"));
    // Not editing: the selection is emptied.
    g->SetSelection({1, 1, 2, 2});
    helper.ClearSelection(g.get());
    EXPECT_EQ(g->Cells(2, 2), QString());
    EXPECT_EQ(g->Cells(3, 2), QStringLiteral("3,2"));
}

TEST(GridCommands, ClipboardRowsAndComments)
{
    QGuiApplication::clipboard()->clear();
    auto g = makeGrid(4, 4, 1, 1, true);
    TQuarnAdvStringGrid helper;
    TGridRect rect{};
    EXPECT_EQ(helper.InsertRowsFromClipboard(g.get(), rect), nullptr);
    EXPECT_EQ(g->RowCount(), 4);
    // Both texts count as two lines, one with a line end after the last line and one without. The
    // count decides how many rows are inserted below.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\n"));
    EXPECT_EQ(ClipboardLineCount(), 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc"));
    EXPECT_EQ(ClipboardLineCount(), 2);
    // Two lines are inserted at row 2, so four rows become six and the old row 2 is found again at
    // row 4.
    g->SetRow(2);
    EXPECT_EQ(helper.InsertRowsFromClipboard(g.get(), rect), g.get());
    EXPECT_EQ(g->RowCount(), 6);
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("a"));
    EXPECT_EQ(g->Cells(2, 2), QStringLiteral("b"));
    EXPECT_EQ(g->Cells(1, 3), QStringLiteral("c"));
    EXPECT_EQ(g->Cells(1, 4), QStringLiteral("1,2"));

    SetCellColorComment(g.get(), 1, 1, QStringLiteral("赤"), 0x0000FF);
    EXPECT_EQ(GetCellComment(g.get(), 1, 1), QStringLiteral("赤"));
    EXPECT_EQ(g->CommentColor(1, 1), 0x0000FF);
    // An empty text takes the comment away, whatever colour comes with it.
    SetCellColorComment(g.get(), 1, 1, QString(), 0xFFFFFF);
    EXPECT_EQ(GetCellComment(g.get(), 1, 1), QString());
    g->AddColorComment(2, 1, QStringLiteral("x"), 0xFF0000);
    g->AddColorComment(3, 3, QStringLiteral("y"), 0xFF0000);
    g->SetSelection({1, 1, 2, 2});
    RemoveSelectionComments(g.get());
    EXPECT_EQ(g->GetComment(2, 1), QString());
    EXPECT_EQ(g->GetComment(3, 3), QStringLiteral("y"));

    // Copy and cut of the selection.
    g->SetSelection({1, 4, 2, 4});
    helper.CopySelection(g.get());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,2\t2,2\r\n"));
    helper.CutSelection(g.get());
    EXPECT_EQ(g->Cells(1, 4), QString());
    g->SetCol(3);
    g->SetRow(1);
    g->SetSelection({3, 1, 3, 1});
    // The cut left two fields on the clipboard. Starting at column 3, the last one, only the first
    // fits and the second is dropped.
    helper.PasteSelection(g.get());
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("1,2"));
}
