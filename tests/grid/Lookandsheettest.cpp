/*
 * Checks the fonts and colours given to a grid, the pixels it paints, the fitting of a form around
 * it and the copy of its cells into a sheet table. Colours given to the grid hold red in the low
 * byte, whereas pixels read from an image hold it in the high one, so 0x0000FF is seen as
 * 0xFF0000. The form test replaces a global function and puts it back. The sheet test fills one
 * table several times, so a copy must replace the size and cells of the one before.
 */
#include "Gridtestsupport.h"
#include "grid/Quarnadvstringgridexcel.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Quarncolorpick.h"
#include "sheet/Quarnsheet.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace quarn::advstringgrid;
using gridtest::makeGrid;

TEST(GridLook, StandardLookFonts)
{
    auto g = makeGrid(3, 3);
    QFont italic(QStringLiteral("IPAGothic"));
    italic.setPointSize(11);
    // The font passed in has no italic set, so the italic found later can come just from the
    // grid's own font. It shows that the look changes family and size but keeps this style.
    g->Font.setItalic(true);
    SetStandardLook(g.get(), italic);
    EXPECT_EQ(g->ComponentStyle(), tsOffice2013LightGray);
    for (const QFont* f : {&g->FixedFont, &g->PrintSettings.FixedFont}) {
        EXPECT_TRUE(f->bold());
        EXPECT_EQ(f->family(), QStringLiteral("IPAGothic"));
        EXPECT_EQ(f->pointSize(), 11);
    }
    EXPECT_EQ(g->FixedFontColor, 0);
    EXPECT_EQ(g->PrintSettings.FixedFontColor, 0);
    for (const QFont* f : {&g->Font, &g->ActiveCellFont, &g->PrintSettings.Font}) {
        EXPECT_FALSE(f->bold());
        EXPECT_EQ(f->family(), QStringLiteral("IPAGothic"));
        EXPECT_EQ(f->pointSize(), 11);
    }
    EXPECT_TRUE(g->Font.italic()) << "own style kept";
    // Page header and footer do not follow the font passed in: they have their own family and a
    // size in pixels.
    for (const QFont* f : {&g->PrintSettings.HeaderFont, &g->PrintSettings.FooterFont}) {
        EXPECT_EQ(f->family(), QStringLiteral("IPAPGothic"));
        EXPECT_EQ(f->pixelSize(), 13);
    }
    EXPECT_EQ(g->PrintSettings.HeaderSize, 50);
    EXPECT_EQ(g->PrintSettings.FooterSize, 50);
    EXPECT_EQ(g->PrintSettings.LeftSize, 50);
    EXPECT_EQ(g->PrintSettings.RightSize, 50);
    EXPECT_EQ(g->PrintSettings.Title, ppTopCenter);
}

TEST(GridLook, FitFormWidthToGrid)
{
    auto saved = FormMonitorRect();
    // A made-up monitor, 1000 pixels wide from x = 100, keeps the result independent of the real
    // screen.
    FormMonitorRect() = [](const QWidget*) { return QRect(100, 0, 1000, 800); };
    QWidget form;
    auto* grid = new TAdvStringGrid(&form);
    grid->SetColCount(4);
    grid->setGeometry(0, 0, 400, 300);
    form.setGeometry(300, 50, 420, 320);
    form.show();
    const QRect before = form.geometry();
    FitFormWidthToGrid(&form, grid);
    // Four columns fit into the 400 pixels the grid has, so the form must not move or shrink.
    EXPECT_EQ(form.geometry(), before);

    grid->SetColCount(30);
    FitFormWidthToGrid(&form, grid);
    // Thirty columns need more than the monitor offers, so the width stops at 1000 and the form
    // moves to the monitor's left edge.
    EXPECT_EQ(form.width(), 1000);
    EXPECT_EQ(form.x(), 100);
    FormMonitorRect() = saved;
}

TEST(GridLook, PaletteAndPicker)
{
    const auto& p = quarn::colorpick::ColorPickerPalette();
    // The hues start at index 10 with ten shades each, so shade s of hue h is at 10 + 10 * h + s.
    // Hue 23, shade 9 is index 249.
    const int hue0[10] = {0x0000FF, 0x7F7FFF, 0x0000CC, 0x6666CC, 0x000099,
                          0x4C4C99, 0x00007F, 0x3F3F7F, 0x00004C, 0x26264C};
    for (int s = 0; s < 10; ++s)
        EXPECT_EQ(p[size_t(10 + s)], hue0[s]) << s;
    EXPECT_EQ(p[10 + 10 * 1], 0x003FFF);
    EXPECT_EQ(p[10 + 10 * 5], 0x00FFBF);
    EXPECT_EQ(p[10 + 10 * 12], 0xFFFF00);
    EXPECT_EQ(p[10 + 10 * 23 + 9], 0x2F264C);

    auto g = makeGrid(2, 2);
    quarn::colorpick::SetDiscreteColorPicker(g.get());
    EXPECT_EQ(g->ColorPickerDropDown.ColorSelectionStyle, csDiscrete);
    quarn::colorpick::FillColorPicker(g.get());
    // The second call must replace the items and not append to them: the count stays 249.
    quarn::colorpick::FillColorPicker(g.get());
    const auto& items = g->ColorPickerDropDown.ColorSelector.Items;
    ASSERT_EQ(items.size(), 249u);
    EXPECT_EQ(g->ColorPickerDropDown.ColorSelector.Columns, 24);
    // Row 4 holds the full colours. Its 24 items step round the colour circle by 15 degrees, so
    // every fourth one is 60 degrees on: red, yellow, green, cyan, blue, magenta.
    const int fullRow[6] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(items[size_t(4 * 24 + 4 * i)].Color, fullRow[i]);
    EXPECT_EQ(items[4 * 24 + 23].Color, 0x3F00FF);
    // Ten rows of 24 end at item 239; the nine items from 240 to 248 follow them.
    EXPECT_EQ(items[240].Color, 0x0000FF);
    EXPECT_EQ(items[248].Color, 0xC0C0C0);
}

TEST(GridLook, ScreenshotPixels)
{
    auto g = makeGrid(4, 4, 1, 1);
    g->SetCells(1, 1, QStringLiteral("x"));
    g->SetColors(2, 2, 0x0000FF);
    g->AddColorComment(3, 3, QStringLiteral("note"), 0xFF0000);
    gridtest::show(*g);
    // Puts the current cell at (1,1), away from the cells sampled as plain, coloured or commented.
    g->SetCol(1);
    g->SetRow(1);
    const QImage image = g->grab().toImage();
    // The mask drops the alpha byte, leaving 0xRRGGBB.
    auto pixel = [&](const QPoint& p) { return QColor(image.pixel(p)).rgb() & 0xFFFFFF; };
    const QRect fixed = g->CellRect(2, 0);
    EXPECT_EQ(pixel(fixed.topLeft() + QPoint(3, 3)), 0xF0F0F0u);
    const QRect plain = g->CellRect(3, 1);
    EXPECT_EQ(pixel(plain.center() + QPoint(10, 0)), 0xFFFFFFu);
    EXPECT_EQ(pixel(g->CellRect(2, 2).center()), 0xFF0000u);
    const QRect comment = g->CellRect(3, 3);
    // The comment mark sits in the top right corner and has the comment's own colour, 0xFF0000,
    // seen here as blue.
    EXPECT_EQ(pixel(QPoint(comment.right() - 2, comment.top() + 1)), 0x0000FFu);
    // QRect::right() is still inside the cell, so the grid line belongs to the cell's own
    // rectangle.
    EXPECT_EQ(pixel(QPoint(plain.right(), plain.center().y())), 0xD4D4D4u);
    EXPECT_EQ(pixel(g->CellRect(1, 1).topLeft() + QPoint(1, 8)), 0x505050u);

    // A selected plain cell is marked; a colour cell keeps its colour.
    g->SetSelection({1, 1, 3, 2});
    // The first image is a copy of the earlier state, so the selection needs a new grab.
    const QImage selected = g->grab().toImage();
    EXPECT_EQ(QColor(selected.pixel(g->CellRect(3, 1).center() + QPoint(10, 0))).rgb() & 0xFFFFFF, 0xCCE8FFu);
    EXPECT_EQ(QColor(selected.pixel(g->CellRect(2, 2).center())).rgb() & 0xFFFFFF, 0xFF0000u);
}

TEST(GridToSheet, DataAreaAndWholeGrid)
{
    auto g = makeGrid(4, 3, 1, 1, true);
    g->SetCells(1, 1, QStringLiteral("  untrimmed 1.50 "));
    g->MergeCells(1, 0, 2, 1);
    quarn::TSheetTable t;
    ASSERT_TRUE(CopyGridToSheet(t, *g));
    // By default just the data area is copied: 4 - 1 columns and 3 - 1 rows. Sheet cell (c, r) is
    // then grid cell (c + 1, r + 1), so "3,2" arrives at (2,1).
    EXPECT_EQ(t.GetColumnCount(), 3u);
    EXPECT_EQ(t.GetRowCount(), 2u);
    EXPECT_EQ(t.GetCell(0, 0).text, QStringLiteral("  untrimmed 1.50 "));
    EXPECT_EQ(t.GetCell(2, 1).text, QStringLiteral("3,2"));
    // The merge lies in the fixed row, which this copy leaves out.
    EXPECT_EQ(t.GetCell(0, 0).mergeState, 0);

    // With true the fixed cells come along and the sheet uses the same indexes as the grid.
    ASSERT_TRUE(CopyGridToSheet(t, *g, true));
    EXPECT_EQ(t.GetColumnCount(), 4u);
    EXPECT_EQ(t.GetRowCount(), 3u);
    EXPECT_EQ(t.GetCell(0, 1).text, QStringLiteral("0,1"));
    // State 1 marks the first cell of a merge, which carries the spans and the text; state 2 marks
    // a covered cell, whose text is empty.
    EXPECT_EQ(t.GetCell(1, 0).mergeState, 1);
    EXPECT_EQ(t.GetCell(1, 0).columnSpan, 2);
    EXPECT_EQ(t.GetCell(1, 0).rowSpan, 1);
    EXPECT_EQ(t.GetCell(2, 0).mergeState, 2);
    EXPECT_EQ(t.GetCell(2, 0).text, QString());

    auto m = makeGrid(4, 5, 1, 1, true);
    m->MergeCells(1, 1, 2, 3);
    ASSERT_TRUE(CopyGridToSheet(t, *m));
    EXPECT_EQ(t.GetCell(0, 0).mergeState, 1);
    EXPECT_EQ(t.GetCell(0, 0).columnSpan, 2);
    EXPECT_EQ(t.GetCell(0, 0).rowSpan, 3);
    EXPECT_EQ(t.GetCell(0, 0).text, QStringLiteral("1,1"));
    int covered = 0;
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r)
            if (t.GetCell(c, r).mergeState == 2 && t.GetCell(c, r).text.isEmpty())
                ++covered;
    // The merge spans 2 x 3 = 6 cells, and all but the first are covered.
    EXPECT_EQ(covered, 5);

    // A grid of nothing but its fixed row still copies with success and gives a table with columns
    // and no rows.
    auto empty = makeGrid(3, 1, 1, 1);
    ASSERT_TRUE(CopyGridToSheet(t, *empty));
    EXPECT_EQ(t.GetColumnCount(), 2u);
    EXPECT_EQ(t.GetRowCount(), 0u);
}
