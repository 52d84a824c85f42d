/*
 * Checks the grid without undo: cell texts and row data, merges, comments, check boxes and
 * colours, then the current cell, hit testing and scrolling. The tests that click, send keys or
 * ask for cell rectangles show the grid first. Cells are addressed by column and then row, and a
 * filled grid holds that pair as text, "2,1" in column 2 of row 1.
 */
#include "Gridtestsupport.h"
#include "values/Numeric.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <gtest/gtest.h>

using gridtest::makeGrid;

TEST(Grid, CellsGeometryAndRowData)
{
    auto g = makeGrid(4, 3, 1, 1, true);
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("2,1"));
    EXPECT_EQ(g->Cells(9, 9), QString());
    // A write outside the grid is dropped, just as a read there gives an empty text.
    g->SetCells(9, 9, QStringLiteral("ignored"));
    g->SetRowCount(5);
    EXPECT_EQ(g->Cells(1, 4), QString());
    EXPECT_EQ(g->RowData(4), quarn::NoValueInt);
    EXPECT_EQ(g->RowHeights(0), 22);
    g->SetRowData(1, 11);
    g->SetRowData(2, 22);
    // One row goes in at row 1; the old row 1 moves to row 2 with its text and its data 11.
    g->InsertRows(1, 1);
    EXPECT_EQ(g->RowData(1), quarn::NoValueInt);
    EXPECT_EQ(g->RowData(2), 11);
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("1,1"));
    g->SwapRows(2, 3);
    EXPECT_EQ(g->RowData(2), 22);
    EXPECT_EQ(g->RowData(3), 11);
    EXPECT_EQ(g->Cells(1, 3), QStringLiteral("1,1"));
    // After the swap row 2 holds 22 and row 3 holds 11, so removing row 2 brings 11 up.
    g->RemoveRows(2, 1);
    EXPECT_EQ(g->RowData(2), 11);
    g->SetRowCount(1);
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_EQ(g->Cells(1, 0), QStringLiteral("1,0"));
}

TEST(Grid, MergesNeverOverlapAndMoveWithRows)
{
    auto g = makeGrid(6, 6);
    g->MergeCells(1, 1, 2, 2);
    EXPECT_TRUE(g->IsMergedCell(2, 2));
    EXPECT_TRUE(g->IsBaseCell(1, 1));
    EXPECT_FALSE(g->IsBaseCell(2, 2));
    EXPECT_EQ(g->CellSpan(1, 1), QPoint(1, 1));
    // Overlaps the first merge in cell (2, 2). The older merge is dissolved and the new one
    // stands.
    g->MergeCells(2, 2, 3, 1);
    EXPECT_FALSE(g->IsMergedCell(1, 1));
    EXPECT_TRUE(g->IsBaseCell(2, 2));
    EXPECT_EQ(g->CellSpan(2, 2), QPoint(2, 0));
    // Two rows inserted above move the base cell from row 2 to row 4.
    g->InsertRows(1, 2);
    EXPECT_TRUE(g->IsBaseCell(2, 4));
    EXPECT_FALSE(g->IsMergedCell(2, 2));
    // Cell (3, 4) is covered and not the base, yet splitting there dissolves the whole merge.
    g->SplitCells(3, 4);
    EXPECT_FALSE(g->IsMergedCell(2, 4));
    // A merge in the fixed row.
    g->MergeCells(1, 0, 2, 1);
    EXPECT_TRUE(g->IsBaseCell(1, 0));
    g->ClearNormalCells();
    EXPECT_TRUE(g->IsBaseCell(1, 0));
}

TEST(Grid, CommentsCheckBoxesColoursAndClearKeepsThem)
{
    auto g = makeGrid(3, 3, 1, 1, true);
    EXPECT_EQ(g->CommentColor(1, 1), 0x808080);
    EXPECT_EQ(g->Colors(1, 1), 0xFFFFFF);
    g->AddColorComment(1, 1, QStringLiteral("note"), 0x0000FF);
    g->AddCheckBox(2, 1, true);
    g->SetColors(1, 2, 0x00FF00);
    g->MergeCells(1, 2, 2, 1);
    // Empties the texts and merges outside the fixed cells; comments, check boxes and colours
    // remain.
    g->ClearNormalCells();
    EXPECT_EQ(g->Cells(1, 1), QString());
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("0,1"));
    EXPECT_EQ(g->GetComment(1, 1), QStringLiteral("note"));
    EXPECT_EQ(g->CommentColor(1, 1), 0x0000FF);
    bool state = false;
    EXPECT_TRUE(g->GetCheckBoxState(2, 1, state));
    EXPECT_TRUE(state);
    EXPECT_EQ(g->Colors(1, 2), 0x00FF00);
    EXPECT_FALSE(g->IsMergedCell(1, 2));
    g->RemoveComment(1, 1);
    g->RemoveCheckBox(2, 1);
    EXPECT_EQ(g->GetComment(1, 1), QString());
    EXPECT_FALSE(g->GetCheckBoxState(2, 1, state));
}

TEST(Grid, CurrentCellChangesGoThroughSelectCell)
{
    auto g = makeGrid(5, 5);
    gridtest::show(*g);
    std::vector<QPoint> asked;
    bool allow = true;
    // Captures by reference, so setting allow to false later makes the same handler refuse.
    g->OnSelectCell = [&](QObject*, int c, int r, bool& can) {
        asked.emplace_back(c, r);
        can = allow;
    };
    g->SetCol(3);
    EXPECT_EQ(g->Col(), 3);
    QTest::keyClick(g.get(), Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    gridtest::clickCell(*g, 2, 4);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 4);
    // Code, key and mouse ask once each, three questions for three changes.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2], QPoint(2, 4));
    allow = false;
    g->SetRow(1);
    QTest::keyClick(g.get(), Qt::Key_Up);
    gridtest::clickCell(*g, 1, 1);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 4);
}

TEST(Grid, MouseToCellCoversBandsAndViewport)
{
    auto g = makeGrid(5, 5);
    gridtest::show(*g);
    for (const QPoint& cell : {QPoint(0, 0), QPoint(3, 0), QPoint(0, 3), QPoint(2, 2)}) {
        const QPoint p = g->CellRect(cell.x(), cell.y()).center();
        int c, r;
        g->MouseToCell(p.x(), p.y(), c, r);
        EXPECT_EQ(QPoint(c, r), cell);
    }
    int c, r;
    // The point lies beyond the last column and row, which gives -1 for both.
    g->MouseToCell(880, 480, c, r);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(r, -1);
}

TEST(Grid, FixedRowsStayInViewWhenScrolled)
{
    auto g = makeGrid(4, 200, 1, 1, true);
    gridtest::show(*g);
    const QRect header = g->CellRect(1, 0);
    g->SetRow(150);
    // Row 0 keeps its place on screen although row 150 was scrolled into view.
    EXPECT_EQ(g->CellRect(1, 0), header);
    int c, r;
    g->MouseToCell(header.center().x(), header.center().y(), c, r);
    EXPECT_EQ(r, 0);
    EXPECT_GT(g->TopRow(), 100);
}
