// Auto-sized columns hold what the painter draws in them: every text line
// whole in the font it is drawn with (bold for fixed cells, cells that
// OnIsFixedCell makes fixed included) inside the painted inset, check boxes
// and buttons whole, merged areas over several columns too.

#include "Gridtestsupport.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using gridtest::makeGrid;

namespace {

// The widest line of a text in a font, in whole pixels.
int textWidth(const QFont& font, const QString& text)
{
    const QFontMetricsF fm(font);
    double widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return int(std::ceil(widest));
}

// A grid with the look the windows give it: the fixed font bold.
std::unique_ptr<TAdvStringGrid> lookedGrid(int cols, int rows)
{
    auto g = makeGrid(cols, rows, 1, 1);
    g->Font = QApplication::font();
    g->FixedFont = QApplication::font();
    g->FixedFont.setBold(true);
    return g;
}

// The horizontal room the painter leaves around a plain text: the text
// rectangle of DrawCell is the cell's rectangle less 2 pixels left and 3
// right (grid line included).
constexpr int kTextInset = 5;

struct TextCase {
    const char* name;
    int row;
    const char16_t* text;
    bool fixedByEvent;
};

const TextCase kTextCases[] = {
    {"value", 1, u"50/160", false},
    {"exponent", 1, u"1.09E-05", false},
    {"header", 0, u"地点・ボーリング名", false},
    {"twoLineHeader", 0, u"採用\n地点・ボーリング名", false},
    // Read-only columns are fixed cells: drawn bold.
    {"readOnlyValue", 1, u"13/200", true},
    {"readOnlyModulus", 1, u"2.48E+04", true},
};

class AutoSizeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(AutoSizeText, TheColumnHoldsTheTextInTheFontAndInsetItIsPaintedWith)
{
    const TextCase& c = GetParam();
    for (const int margin : {0, 4}) {
        auto g = lookedGrid(3, 3);
        if (c.fixedByEvent)
            g->OnIsFixedCell = [](QObject*, int col, int, bool& fixed) { fixed = col == 1; };
        const QString text = QString::fromUtf16(c.text);
        g->SetCells(1, c.row, text);
        g->AutoSizeColumns(false, margin);
        const bool fixed = c.row == 0 || c.fixedByEvent;
        EXPECT_EQ(g->CellFont(1, c.row).bold(), fixed);
        const int need = textWidth(fixed ? g->FixedFont : g->Font, text) + kTextInset;
        EXPECT_GE(g->ColWidths(1), need + margin) << text.toStdString();
        // The painter's own text rectangle holds it.
        EXPECT_GE(g->CellTextRect(1, c.row, g->CellRect(1, c.row)).width(), need - kTextInset);
        // Not more than a few pixels of slack either.
        EXPECT_LE(g->ColWidths(1), need + margin + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoSizeText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The painter draws the whole text: a right-aligned text in an auto-sized
// column leaves ink at its left end just as in a wide column.
TEST(AutoSize, ThePaintedTextIsNotCut)
{
    auto g = lookedGrid(3, 2);
    g->OnGetAlignment = [](QObject*, int, int, TAlignment& h, TVAlignment&) { h = taLeftJustify; };
    g->SetCells(1, 1, QStringLiteral("1.09E-05"));
    g->AutoSizeColumns(false, 0);
    auto inkColumns = [&](int width) {
        g->SetColWidths(1, width);
        QImage image(g->CellRect(1, 1).size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        g->DrawCell(painter, 1, 1, QRect(QPoint(0, 0), image.size()), false, false);
        painter.end();
        // Ink of the text (not the grid lines): columns left of the right
        // grid line with a dark pixel.
        int columns = 0;
        for (int x = 0; x < image.width() - 1; ++x) {
            for (int y = 0; y < image.height() - 1; ++y) {
                if (qGray(image.pixel(x, y)) < 128) {
                    ++columns;
                    break;
                }
            }
        }
        return columns;
    };
    const int fitted = g->ColWidths(1);
    EXPECT_EQ(inkColumns(fitted), inkColumns(fitted + 60));
}

TEST(AutoSize, CheckBoxAndButtonColumnsHoldTheirWidgets)
{
    auto g = lookedGrid(4, 3);
    g->SetCells(1, 0, QStringLiteral("棄却"));
    g->SetCells(2, 0, QStringLiteral("詳細"));
    g->AddCheckBox(1, 1, true);
    g->AddCheckBox(1, 2, false);
    g->SetCells(1, 2, QStringLiteral("一部棄却あり"));
    g->AddButton(2, 1, 50, 20, QStringLiteral("詳細"), taCenter, vtaCenter);
    g->AutoSizeColumns(false, 0);

    // The box and the text right of it, inside the cell.
    const QRect cell = g->CellRect(1, 2);
    const QRect box = g->CheckBoxRect(cell);
    EXPECT_LT(box.right(), cell.right());
    const QRect text = g->CellTextRect(1, 2, cell);
    EXPECT_GT(text.left(), box.right());
    EXPECT_GE(text.width(), textWidth(g->Font, QStringLiteral("一部棄却あり")));
    // The button at its full width inside the cell, whose caption alone
    // would ask for much less.
    EXPECT_LT(textWidth(g->FixedFont, QStringLiteral("詳細")) + kTextInset, 50);
    const QRect button = g->ButtonRect(2, 1, g->CellRect(2, 1));
    EXPECT_EQ(button.width(), 50);
    EXPECT_TRUE(g->CellRect(2, 1).contains(button));
}

TEST(AutoSize, MergedHeadersSpreadWhatTheyLackOverTheirColumns)
{
    auto g = lookedGrid(5, 3);
    g->SetFixedRows(2);
    const QString caption = QStringLiteral("有効応力による正規圧密の強度定数");
    g->MergeCells(1, 0, 3, 1);
    g->SetCells(1, 0, caption);
    g->SetCells(1, 1, QStringLiteral("c"));
    g->SetCells(2, 1, QStringLiteral("φ"));
    g->SetCells(3, 1, QStringLiteral("c'"));
    g->SetCells(4, 0, QStringLiteral("備考"));
    g->AutoSizeColumns(false, 0);
    const int need = textWidth(g->FixedFont, caption) + kTextInset;
    EXPECT_GE(g->CellRect(1, 0).width(), need);
    EXPECT_LE(g->CellRect(1, 0).width(), need + 3);
    // Spread evenly, not all on one column: each grows by a third of the lack.
    const QString symbols[] = {QStringLiteral("c"), QStringLiteral("φ"), QStringLiteral("c'")};
    int own = 0;
    for (const QString& symbol : symbols)
        own += textWidth(g->FixedFont, symbol) + kTextInset;
    for (int k = 0; k < 3; ++k) {
        const int grown = g->ColWidths(1 + k) - (textWidth(g->FixedFont, symbols[k]) + kTextInset);
        EXPECT_LE(std::abs(grown - (need - own) / 3), 1) << k;
    }
    // A column outside keeps its own width.
    EXPECT_EQ(g->ColWidths(4), textWidth(g->FixedFont, QStringLiteral("備考")) + kTextInset);

    // A range with a floor: the floor where the contents fit, wider where
    // not; an area reaching outside widens only the columns inside.
    auto r = lookedGrid(5, 2);
    r->SetCells(1, 1, QStringLiteral("1"));
    r->SetCells(2, 1, QStringLiteral("123456789.123"));
    r->MergeCells(3, 0, 2, 1);
    r->SetCells(3, 0, caption);
    r->AutoSizeColumnRange(1, 3, 0, 40);
    EXPECT_EQ(r->ColWidths(1), 40);
    EXPECT_EQ(r->ColWidths(2), textWidth(r->Font, QStringLiteral("123456789.123")) + kTextInset);
    EXPECT_EQ(r->ColWidths(3) + r->ColWidths(4), textWidth(r->FixedFont, caption) + kTextInset);
    EXPECT_EQ(r->ColWidths(4), 64);
}

// Rows fitted to their texts: one of several lines grows until each line is
// whole in the painted text rectangle, a row of one line keeps the floor, a
// row shrinks back once its text is shortened, and an area merged over two
// rows leaves them alone.
TEST(AutoSize, FittedRowsShowEveryLineAndShrinkBack)
{
    auto g = lookedGrid(4, 5);
    const int floor = g->DefaultRowHeight();
    const QFontMetrics fm(g->Font);
    auto showsEveryLine = [&](int col, int row) {
        const QString text = g->DisplayText(col, row);
        const QRect needed = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text);
        return g->CellTextRect(col, row, g->CellRect(col, row)).height() >= needed.height();
    };
    g->SetCells(1, 1, QStringLiteral("one"));
    g->SetCells(2, 2, QStringLiteral("first\r\nsecond"));
    g->SetCells(3, 3, QStringLiteral("a\nb\nc"));
    g->SetRowHeights(4, 60);
    g->MergeCells(1, 3, 1, 2);
    g->SetCells(1, 3, QStringLiteral("x\ny\nz\nw"));
    g->FitRowsToText(1, 4, floor);
    EXPECT_EQ(g->RowHeights(1), floor);
    EXPECT_GE(g->RowHeights(2), 2 * fm.lineSpacing());
    EXPECT_TRUE(showsEveryLine(2, 2)) << g->RowHeights(2);
    EXPECT_GE(g->RowHeights(3), 3 * fm.lineSpacing());
    EXPECT_TRUE(showsEveryLine(3, 3)) << g->RowHeights(3);
    // The four lines of the merged area are not the rows' to show.
    EXPECT_LT(g->RowHeights(3), 4 * fm.lineSpacing());
    EXPECT_EQ(g->RowHeights(4), floor);

    g->SetCells(2, 2, QStringLiteral("first"));
    g->FitRowsToText(2, 2, floor);
    EXPECT_EQ(g->RowHeights(2), floor);
    // Rows outside the range keep their heights.
    const int three = g->RowHeights(3);
    g->SetCells(3, 3, QString());
    g->FitRowsToText(1, 2, floor);
    EXPECT_EQ(g->RowHeights(3), three);
}

} // namespace
