/*
 * Checks a table of cells held by column: how the column and row counts depend on each other, how
 * reaching for a far column widens the table, and how merging marks cells. A row count needs a
 * column to hold it, so the tests set columns first. A merge puts state 1 on its origin and 2 on
 * the rest of its area, overwriting what earlier merges left there.
 */
#include "platform/Quarnerror.h"
#include "sheet/Quarnsheet.h"

#include <gtest/gtest.h>

using quarn::TSheetTable;

TEST(SheetTable, NewTableIsEmptyAndRowCountNeedsColumns)
{
    TSheetTable t;
    EXPECT_EQ(t.GetColumnCount(), 0u);
    EXPECT_EQ(t.GetRowCount(), 0u);
    // With no column to hold rows the request is lost, and adding columns later does not bring it
    // back.
    t.SetRowCount(4);
    EXPECT_EQ(t.GetRowCount(), 0u);
    t.SetColumnCount(3);
    EXPECT_EQ(t.GetColumnCount(), 3u);
    EXPECT_EQ(t.GetRowCount(), 0u);
    t.SetRowCount(5);
    t.SetColumnCount(6);
    // Columns 3 to 5 came after the row count was set and must still arrive with 5 rows.
    for (unsigned c = 0; c < 6; ++c)
        EXPECT_EQ(t.GetColumn(int(c)).size(), 5u);
    t.SetColumnCount(2);
    EXPECT_EQ(t.GetColumnCount(), 2u);
    t.Clear();
    EXPECT_EQ(t.GetColumnCount(), 0u);
}

TEST(SheetTable, GetColumnWidensAndRefusesNegativeIndex)
{
    TSheetTable t;
    t.SetColumnCount(2);
    t.SetRowCount(3);
    t.GetCell(1, 2).text = QStringLiteral("x");
    auto& last = t.GetColumn(4);
    EXPECT_EQ(t.GetColumnCount(), 5u);
    EXPECT_EQ(last.size(), 3u);
    EXPECT_EQ(&last, &t.GetColumn(4));
    EXPECT_THROW(t.GetColumn(-1), quarn::EQuarnError);
    EXPECT_EQ(t.GetColumnCount(), 5u);
    EXPECT_EQ(t.GetRowCount(), 3u);
    EXPECT_EQ(t.GetCell(1, 2).text, QStringLiteral("x"));
}

TEST(SheetTable, MergeMarksOriginAndCoveredCellsAndGrows)
{
    TSheetTable t;
    t.SetColumnCount(4);
    t.SetRowCount(4);
    t.GetCell(1, 1).text = QStringLiteral("kept");
    t.MergeCells(0, 0, 2, 3);
    EXPECT_EQ(t.GetCell(0, 0).mergeState, 1);
    EXPECT_EQ(t.GetCell(0, 0).columnSpan, 2);
    EXPECT_EQ(t.GetCell(0, 0).rowSpan, 3);
    int covered = 0;
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r)
            covered += t.GetCell(c, r).mergeState == 2;
    EXPECT_EQ(covered, 5);
    EXPECT_EQ(t.GetCell(1, 1).text, QStringLiteral("kept"));
    EXPECT_EQ(t.GetCell(2, 0).mergeState, 0);

    // Overlapping merge overwrites cell by cell; the old origin is covered.
    t.MergeCells(0, 0, 1, 1);
    t.MergeCells(0, 0, 2, 2);
    t.MergeCells(1, 1, 2, 2);
    EXPECT_EQ(t.GetCell(1, 1).mergeState, 1);
    EXPECT_EQ(t.GetCell(0, 0).mergeState, 1);
    EXPECT_EQ(t.GetCell(2, 2).mergeState, 2);
    t.MergeCells(0, 0, 3, 3);
    EXPECT_EQ(t.GetCell(1, 1).mergeState, 2);

    TSheetTable g;
    g.SetColumnCount(4);
    g.SetRowCount(4);
    // The area reaches index 4 both ways, so 4 columns and 4 rows grow to 5.
    g.MergeCells(3, 3, 2, 2);
    EXPECT_EQ(g.GetColumnCount(), 5u);
    EXPECT_EQ(g.GetRowCount(), 5u);
    EXPECT_EQ(g.GetCell(3, 3).mergeState, 1);
    EXPECT_EQ(g.GetCell(4, 4).mergeState, 2);

    TSheetTable none;
    none.SetColumnCount(2);
    none.SetRowCount(2);
    // A size of 0 or less marks nothing, not even the origin.
    none.MergeCells(0, 0, 0, 2);
    none.MergeCells(0, 0, 2, -1);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(none.GetCell(c, r).mergeState, 0);
}
