/*
 * Checks tooltips, automatic sizing, clipboard copy and column resizing by mouse. The first test
 * works without showing the grid and reads results through the model, the size getters and the
 * clipboard; its steps build on each other, as the texts set for sizing are copied later. The
 * second shows the grid and sends mouse events to the widget under the point.
 */
#include "Gridtestsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

using gridtest::makeGrid;

TEST(GridExtras, HintsSizingAndWholeGridCopy)
{
    auto g = makeGrid(3, 3, 1, 1, true);
    g->AddColorComment(1, 1, QStringLiteral("注記"), 0x0000FF);
    const QModelIndex i = g->model()->index(1, 1);
    EXPECT_EQ(g->model()->data(i, Qt::ToolTipRole).toString(), QStringLiteral("注記"));
    g->OnGridHint = [](QObject*, int c, int r, QString& hint) {
        if (c == 2)
            hint = QStringLiteral("hint %1").arg(r);
    };
    EXPECT_EQ(g->model()->data(g->model()->index(2, 2), Qt::ToolTipRole).toString(), QStringLiteral("hint 2"));

    g->SetCells(2, 1, QStringLiteral("a rather long text for the column"));
    g->SetCells(1, 2, QStringLiteral("one\r\ntwo\r\nthree"));
    g->AutoSizeColumns(false, 10);
    EXPECT_GT(g->ColWidths(2), 150);
    // The fixed column keeps its 64 pixels.
    EXPECT_EQ(g->ColWidths(0), 64);
    g->AutoSizeRows(false, 4);
    EXPECT_GT(g->RowHeights(2), 2 * g->RowHeights(1));

    ASSERT_TRUE(g->CopyGridToClipboard());
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("0,0\t1,0\t2,0\r\n")));
    // Three rows end in a line break each and cell (1,2) holds two more: 3 + 2 = 5.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 5);
}

TEST(GridExtras, ColumnsSizedByDragInTheFixedRowAndDoubleClicks)
{
    auto g = makeGrid(4, 4, 1, 1, true);
    gridtest::show(*g);
    std::vector<QPoint> doubles;
    g->OnDblClickCell = [&](QObject*, int c, int r) { doubles.emplace_back(c, r); };
    const QRect header = g->CellRect(1, 0);
    // QRect::right() is the last pixel inside the cell, so one more is the edge to drag.
    const QPoint border(header.right() + 1, header.center().y());
    QPoint local;
    QWidget* band = gridtest::widgetAt(*g, border - QPoint(1, 0), local);
    // The fixed row has its own widget; the press must go there and not to the viewport.
    ASSERT_NE(band, g->viewport());
    const QPoint start = band->mapFrom(g.get(), border);
    QTest::mousePress(band, Qt::LeftButton, {}, start);
    // Built by hand so that the event names the left button as held, which makes the move a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(40, 0)), band->mapToGlobal(QPointF(start + QPoint(40, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(band, &move);
    QTest::mouseRelease(band, Qt::LeftButton, {}, start + QPoint(40, 0));
    // 64 pixels plus the drag of 40.
    EXPECT_EQ(g->ColWidths(1), 104);
    EXPECT_EQ(g->CellRect(2, 1).left(), g->CellRect(1, 1).left() + 104);

    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g.get(), g->CellRect(2, 2).center()));
    ASSERT_FALSE(doubles.empty());
    EXPECT_EQ(doubles.back(), QPoint(2, 2));
}
