/*
 * Runs recorded edits, row commands, merges and editor commands against a small grid and compares
 * its cells, colours, row data and marks after undo and redo. The undo set is attached to a filled
 * grid, and the content at that moment is the state the first recorded step undoes to. The grid is
 * changed first and the step recorded afterwards, so a recorded step stands for the state after
 * the change. Undo and redo go either through the helper, which is handed the grid, or directly to
 * the stack, whose return value tells whether a step was there.
 */
#include "Gridtestsupport.h"
#include "grid/Quarnadvstringgridundo2.h"
#include "platform/Quarnerror.h"
#include "values/Numeric.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace quarn::advstringgrid::undo;
using gridtest::makeGrid;

namespace {

// A filled grid of 4 columns and 5 rows, one of each fixed, with an undo set attached. The grid is
// declared first and so is destroyed last, after the set that was attached to it.
struct Undoable {
    std::unique_ptr<TAdvStringGrid> grid = makeGrid(4, 5, 1, 1, true);
    TAdvStringGridUndoSet set;
    TAdvStringGridByUndo helper;
    Undoable()
    {
        // Rows 1 to 4 get the row data 101 to 104 and the colours 0x10 to 0x40, all different, so
        // a row that comes back in the wrong place shows.
        for (int r = 1; r < 5; ++r) {
            grid->SetRowData(r, 100 + r);
            grid->SetColors(3, r, 0x000010 * r);
        }
        // Attaching comes after the filling; otherwise the values set above would not belong to
        // the state that undo returns to.
        set.Attach(grid.get());
    }
    TAdvStringGridUndoRedo& stack() { return *set.GetUndoRedo(); }
    void edit(int c, int r, const QString& text)
    {
        grid->SetCells(c, r, text);
        // The assertion leaves just this function when it fails; the calling test goes on.
        ASSERT_TRUE(stack().RecordCellEdit(grid.get(), c, r, text));
    }
    QStringList column(int c) const
    {
        // Starts at the fixed row, so entry 0 is the header and the list has as many entries as
        // the grid has rows.
        QStringList out;
        for (int r = 0; r < grid->RowCount(); ++r)
            out << grid->Cells(c, r);
        return out;
    }
};

} // namespace

TEST(GridUndo, CellEditsUndoToTheAttachedState)
{
    Undoable u;
    // Attach leaves the address of the set in the grid's tag; the helper calls below are handed
    // the grid alone.
    EXPECT_EQ(u.grid->Tag(), &u.set);
    const QStringList before = u.column(1);
    u.edit(1, 1, QStringLiteral("x"));
    u.edit(1, 2, QStringLiteral("y"));
    u.helper.Undo(u.grid.get());
    EXPECT_EQ(u.grid->Cells(1, 2), QStringLiteral("1,2"));
    EXPECT_EQ(u.grid->Cells(1, 1), QStringLiteral("x"));
    u.helper.Undo(u.grid.get());
    EXPECT_EQ(u.column(1), before);
    // Two steps were recorded and both are undone, so a third undo finds none and answers false.
    EXPECT_FALSE(u.stack().Undo());
    EXPECT_TRUE(u.stack().Redo());
    EXPECT_EQ(u.grid->Cells(1, 1), QStringLiteral("x"));
    // Undo, then a new edit: nothing to redo.
    u.helper.Undo(u.grid.get());
    u.edit(2, 2, QStringLiteral("z"));
    EXPECT_FALSE(u.stack().CanRedo());
    EXPECT_FALSE(u.stack().Redo());
}

TEST(GridUndo, TenStepsAreKept)
{
    Undoable u;
    // Writes "1" to "11", one step more than is kept. The oldest step falls out, so ten undos end
    // at "1" and the original "1,1" is out of reach.
    for (int i = 1; i <= 11; ++i)
        u.edit(1, 1, QString::number(i));
    int undone = 0;
    while (u.stack().Undo())
        ++undone;
    EXPECT_EQ(undone, 10);
    EXPECT_EQ(u.grid->Cells(1, 1), QStringLiteral("1"));
}

TEST(GridUndo, RowCommandsComeBackWithColoursAndRowData)
{
    Undoable u;
    const QStringList texts = u.column(1);
    TGridRect rect{};
    // The rectangle is all zero; the new row goes in at the current row 2, which pushes the row
    // with data 102 down to row 3.
    u.grid->SetCol(1);
    u.grid->SetRow(2);
    ASSERT_EQ(u.helper.InsertRows(u.grid.get(), rect), u.grid.get());
    EXPECT_EQ(u.grid->RowCount(), 6);
    EXPECT_EQ(u.grid->RowData(3), 102);
    u.helper.Undo(u.grid.get());
    EXPECT_EQ(u.grid->RowCount(), 5);
    EXPECT_EQ(u.column(1), texts);
    for (int r = 1; r < 5; ++r) {
        EXPECT_EQ(u.grid->Colors(3, r), 0x000010 * r);
        EXPECT_EQ(u.grid->RowData(r), 100 + r);
    }
    // Selects two rows from row 1 on. Without them the grid has 5 - 2 = 3 rows, and the former row
    // 3 with colour 0x30 is now row 1.
    u.grid->SelectRows(1, 2);
    u.helper.DeleteRows(u.grid.get(), rect);
    EXPECT_EQ(u.grid->RowCount(), 3);
    EXPECT_EQ(u.grid->Colors(3, 1), 0x000030);
    u.helper.Undo(u.grid.get());
    EXPECT_EQ(u.grid->RowCount(), 5);
    EXPECT_EQ(u.column(1), texts);
    EXPECT_EQ(u.grid->Colors(3, 1), 0x000010);
    EXPECT_EQ(u.grid->RowData(2), 102);
    // A colour pick alone comes back too.
    u.grid->SetColors(2, 2, 0x0000FF);
    // The text handed over is the one already in the cell, so the colour is the sole difference
    // this step carries.
    u.stack().RecordCellEdit(u.grid.get(), 2, 2, u.grid->Cells(2, 2));
    u.helper.Undo(u.grid.get());
    EXPECT_EQ(u.grid->Colors(2, 2), 0xFFFFFF);
    u.helper.Redo(u.grid.get());
    EXPECT_EQ(u.grid->Colors(2, 2), 0x0000FF);
}

TEST(GridUndo, MergesCommentsAndCheckBoxesComeBackHeadersStay)
{
    Undoable u;
    u.grid->MergeCells(1, 1, 2, 2);
    u.grid->AddColorComment(3, 1, QStringLiteral("注"), 0xFF0000);
    u.grid->AddCheckBox(3, 2, true);
    u.grid->AddCheckBox(3, 3, false);
    // Makes the merge, the comment and both check boxes a step of their own. Without it the undo
    // below would go back to the attached state, which has none of them.
    u.stack().Record(static_cast<QObject*>(u.grid.get()));
    u.grid->SetCells(1, 1, QStringLiteral("gone"));
    u.grid->SplitCells(1, 1);
    u.grid->SetCells(2, 2, QStringLiteral("covered text"));
    u.grid->RemoveComment(3, 1);
    u.grid->AddColorComment(3, 3, QStringLiteral("new"), 0x00FF00);
    u.grid->RemoveCheckBox(3, 2);
    u.grid->SetCheckBoxState(3, 3, true);
    u.grid->SetCells(1, 0, QStringLiteral("header"));
    u.stack().Record(static_cast<QObject*>(u.grid.get()));
    u.helper.Undo(u.grid.get());
    EXPECT_TRUE(u.grid->IsBaseCell(1, 1));
    // The span counts the additional columns and rows, so a merge of 2 by 2 reads as (1, 1).
    EXPECT_EQ(u.grid->CellSpan(1, 1), QPoint(1, 1));
    EXPECT_EQ(u.grid->Cells(1, 1), QStringLiteral("1,1"));
    // The covered cell reads as empty: neither its first text "2,2" nor the one written after the
    // split is there.
    EXPECT_EQ(u.grid->Cells(2, 2), QString());
    EXPECT_EQ(u.grid->GetComment(3, 1), QStringLiteral("注"));
    EXPECT_EQ(u.grid->CommentColor(3, 1), 0xFF0000);
    EXPECT_EQ(u.grid->GetComment(3, 3), QString());
    bool state = false;
    EXPECT_TRUE(u.grid->GetCheckBoxState(3, 2, state));
    EXPECT_TRUE(state);
    // state is still true from the call before, so false can come only from this check box.
    EXPECT_TRUE(u.grid->GetCheckBoxState(3, 3, state));
    EXPECT_FALSE(state);
    // The header was changed between the two records, yet undo leaves the fixed row as it is.
    EXPECT_EQ(u.grid->Cells(1, 0), QStringLiteral("header"));
}

TEST(GridUndo, CommandsWhileEditingRecordNothing)
{
    Undoable u;
    u.grid->SetEditing(true);
    gridtest::show(*u.grid);
    u.grid->SetCol(1);
    u.grid->SetRow(1);
    ASSERT_TRUE(u.grid->ShowInplaceEdit());
    // The open editor is picked up as the focus widget, which needs the grid shown and the editor
    // opened first.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    QGuiApplication::clipboard()->setText(QStringLiteral("p"));
    u.helper.ClearSelection(editor);
    u.helper.CutSelection(editor);
    u.helper.PasteSelection(editor);
    EXPECT_EQ(u.stack().GetStepCount(), 0);
    u.grid->HideInplaceEdit();
    // Delete on empty cells still records a step.
    u.grid->SetSelection({2, 4, 3, 4});
    u.helper.ClearSelection(u.grid.get());
    u.helper.ClearSelection(u.grid.get());
    EXPECT_EQ(u.stack().GetStepCount(), 2);
}

TEST(GridUndo, EditInARowAppendedWithoutAStepRecordsTheWholeGrid)
{
    Undoable u;
    // The grid now has 6 rows while the last known state has 5, so the edit in row 5 has no row
    // there to go into.
    u.grid->AppendRow();
    u.grid->SetCells(2, 5, QStringLiteral("new"));
    EXPECT_TRUE(u.stack().RecordCellEdit(u.grid.get(), 2, 5, QStringLiteral("new")));
    // Cell (9, 9) lies outside the grid as well, and still the call gives a step.
    EXPECT_TRUE(u.stack().RecordCellEdit(u.grid.get(), 9, 9, QStringLiteral("far")));
    EXPECT_EQ(u.stack().GetStepCount(), 2);
    u.stack().Undo();
    u.stack().Undo();
    EXPECT_EQ(u.grid->RowCount(), 5);
    EXPECT_EQ(u.grid->RowData(4), 104);
}

TEST(GridUndo, AttachAgainForgetsTheEarlierContent)
{
    Undoable u;
    u.edit(1, 1, QStringLiteral("old edit"));
    for (int r = 1; r < 5; ++r)
        u.grid->SetCells(1, r, QStringLiteral("fresh %1").arg(r));
    // Takes the "fresh" texts, which were not recorded, as the new base and drops the step of "old
    // edit".
    u.set.Attach(u.grid.get());
    u.edit(1, 2, QStringLiteral("changed"));
    u.helper.Undo(u.grid.get());
    EXPECT_EQ(u.column(1), (QStringList{"1,0", "fresh 1", "fresh 2", "fresh 3", "fresh 4"}));
    EXPECT_FALSE(u.stack().Undo());
    // Redo applies the step to the new base, so its neighbour reads "fresh 1" and not the text
    // from before.
    u.helper.Redo(u.grid.get());
    EXPECT_EQ(u.grid->Cells(1, 1), QStringLiteral("fresh 1"));
    EXPECT_EQ(u.grid->Cells(1, 2), QStringLiteral("changed"));
}

TEST(GridUndo, WithoutASetOrASnapshotOfAnotherKind)
{
    auto g = makeGrid(3, 3, 1, 1, true);
    TAdvStringGridByUndo helper;
    EXPECT_EQ(helper.Undo(g.get()), g.get());
    EXPECT_EQ(helper.ClearSelection(g.get()), g.get());
    // Without a set there is nothing to record into, but the cell is emptied all the same.
    EXPECT_EQ(g->Cells(1, 1), QString());

    // The using declaration makes MakeSnapshot callable from the test.
    struct Probe : TAdvStringGridUndoRedo {
        using TAdvStringGridUndoRedo::MakeSnapshot;
    } probe;
    EXPECT_FALSE(probe.RecordCellEdit(g.get(), 1, 1, QStringLiteral("x")));
    EXPECT_FALSE(probe.Record(static_cast<QObject*>(g.get())));
    auto other = std::make_shared<quarn::undo::TBasicUndoRedoObject>(g.get());
    // A snapshot object of the base kind, though made for the same grid, is refused by an
    // exception.
    EXPECT_THROW(probe.MakeSnapshot(other), quarn::EQuarnError);
}
