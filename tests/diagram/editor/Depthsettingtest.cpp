// The depth figure's settings sheet on a shown grid, driven offscreen with
// real key events: its pages, the decimals adapter, the length rows and
// their refusals, and the hand placement of the legend.

#include "diagram/Depthdiagramgraph.h"
#include "diagram/editor/Depthdiagramgraphsettingmanager.h"
#include "graph/Graphlayoutparam.h"
#include "grid/Advstringgrid.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using graph_::TDepthDiagramGraph;
using graph_::TDepthDiagramGraphSettingManager;

// Joins a grid, a depth figure and its settings manager the way the dialog does, so a test can
// switch pages, type into column 2 and then look at the figure. ShowPage fills the manager's item
// list and the grid together, and RowOf turns an item name into the grid row that Value and type()
// work on. A row number is therefore good only for the page on which it was looked up. Edits
// travel from key events through the grid to the manager, which writes the figure and calls the
// change handler.
struct Sheet {
    Sheet()
    {
        grid.SetColCount(3);
        grid.SetRowCount(2);
        grid.SetFixedCols(1);
        grid.SetFixedRows(1);
        grid.SetColWidths(1, 200);
        grid.SetColWidths(2, 160);
        grid.SetEditing(true);
        grid.resize(500, 700);
        manager.SetGrid(&grid);
        // The handler captures this, so a Sheet must stay where it was built; copying or moving it
        // would leave the counter pointing at the old object.
        manager.SetChangeHandler([this](QObject*, int, int) { ++changes; });
        manager.AttachGraph(&graph, true);
        graph.AutoPlaceLegend();
    }
    void show()
    {
        // Kept out of the constructor because only typing needs a shown grid with the focus. The
        // result of the wait is dropped, so a timeout shows up later as a failed expectation.
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        (void)QTest::qWaitForWindowExposed(&grid);
    }
    // The row of the n-th item named so (0 = first).
    int RowOf(const QString& name, int n = 0) const
    {
        const auto& items = manager.Items();
        for (size_t i = 0; i < items.size(); ++i) {
            // The countdown runs only on a name match, because && stops at a mismatch. With n = 1
            // the first match takes n to 0 and is passed over, and the second is returned. Item i
            // sits in row i + 1, below the fixed row 0; too few matches give -1.
            if (items[i]->name == name && n-- == 0)
                return int(i) + 1;
        }
        return -1;
    }
    QStringList Names() const
    {
        QStringList names;
        for (const auto& item : manager.Items())
            names << item->name;
        return names;
    }
    QString Value(int row) const { return grid.Cells(2, row); }
    void type(int row, const QString& text)
    {
        grid.SetCol(2);
        grid.SetRow(row);
        for (const QChar ch : text) {
            // The target is chosen anew for every key: the first one goes to the grid, and once
            // that has opened an editor the rest must go to the widget holding the focus. toLatin1
            // limits the text to Latin-1 characters.
            QWidget* target = grid.EditMode() ? QApplication::focusWidget() : &grid;
            QTest::keyClick(target, ch.toLatin1());
        }
        QWidget* target = grid.EditMode() ? QApplication::focusWidget() : &grid;
        QTest::keyClick(target, Qt::Key_Return);
    }

    // Members are destroyed in reverse order, so the manager goes before the figure and the grid
    // whose addresses it was given.
    TAdvStringGrid grid;
    TDepthDiagramGraph graph;
    TDepthDiagramGraphSettingManager manager;
    int changes = 0;
};

TEST(DepthSetting, PagesAndTheirRows)
{
    Sheet s;
    s.manager.ShowPage(7);
    ASSERT_FALSE(s.manager.Items().empty());
    EXPECT_EQ(s.manager.Items()[0]->name, QStringLiteral("図サイズ"));
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("幅(mm)"))), QStringLiteral("75.00"));
    // Lengths are held in hundredths of a millimetre: 7500 is shown as 75.00.
    EXPECT_EQ(s.graph.size.x, 7500) << "the editor keeps the paper when attached";

    s.manager.ShowPage(2);
    const QStringList y = s.Names();
    for (const char* absent : {"小数点下桁数", "指数表記", "対数目盛", "逆転"})
        EXPECT_FALSE(y.contains(QString::fromUtf8(absent))) << absent;
    EXPECT_EQ(y.count(QStringLiteral("テキスト")), 1) << "the label only, no unit text";

    s.manager.ShowPage(1);
    const QStringList x = s.Names();
    EXPECT_TRUE(x.contains(QStringLiteral("小数点下桁数")));
    EXPECT_EQ(x.count(QStringLiteral("テキスト")), 2);
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("目盛サイズ"))), QStringLiteral("1.20"));
}

TEST(DepthSetting, DecimalsAdapter)
{
    TDepthDiagramGraph graph;
    auto io = graph_::MakeAxisDecimalsIo(&graph.horz_axis_scale.left_top_axis, nullptr);
    // The choices map to decimals as index minus one: 整数 is index 1 and stores 0, "8" is index 9
    // and stores 8. Index 0 is the automatic setting.
    io->AssignItems({"自動", "整数", "1", "2", "3", "4", "5", "6", "7", "8"});
    EXPECT_EQ(io->GetText(), QStringLiteral("自動"));
    QString text = QStringLiteral("整数");
    EXPECT_TRUE(io->SetText(text));
    EXPECT_EQ(graph.horz_axis_scale.left_top_axis.sub_decimals.GetValue(), 0);
    text = QStringLiteral("8");
    EXPECT_TRUE(io->SetText(text));
    EXPECT_EQ(graph.horz_axis_scale.left_top_axis.sub_decimals.GetValue(), 8);
    // 12 has no choice of its own and reads as automatic. Neither reading it nor the refused
    // indexes 10 and -1, just outside the ten choices, may alter the stored value.
    graph.horz_axis_scale.left_top_axis.sub_decimals = 12;
    EXPECT_EQ(io->GetText(), QStringLiteral("自動"));
    EXPECT_FALSE(io->SetIndex(10));
    EXPECT_FALSE(io->SetIndex(-1));
    EXPECT_EQ(graph.horz_axis_scale.left_top_axis.sub_decimals.GetValue(), 12);
}

TEST(DepthSetting, TypedLengthsAreStoredAndRelaidOutOrRefused)
{
    Sheet s;
    s.manager.ShowPage(0);
    s.show();
    const int width = s.RowOf(QStringLiteral("幅(mm)"));
    ASSERT_GT(width, 0);
    // Taken before the edit, since storing a new paper width lays the figure out again.
    const int32_t plotWidth = s.graph.graph_size.x;
    s.type(width, QStringLiteral("80.00"));
    EXPECT_EQ(s.graph.size.x, 8000);
    EXPECT_GT(s.graph.graph_size.x, plotWidth) << "the plot area follows at once";
    EXPECT_GE(s.changes, 1);
    // A refused entry must leave the figure alone and also put the last good text back into the
    // cell.
    s.type(width, QStringLiteral("0"));
    EXPECT_EQ(s.graph.size.x, 8000);
    EXPECT_EQ(s.Value(width), QStringLiteral("80.00"));

    s.manager.ShowPage(1);
    const int tick = s.RowOf(QStringLiteral("目盛サイズ"));
    s.type(tick, QStringLiteral("2.5"));
    EXPECT_EQ(s.graph.horz_axis_scale.left_top_axis.primary_width.GetValue(), 250);
    s.type(tick, QStringLiteral("-1"));
    EXPECT_EQ(s.graph.horz_axis_scale.left_top_axis.primary_width.GetValue(), 250);
    // The same row name on page 2 belongs to the vertical axis, so the row is looked up again
    // after the page change.
    s.manager.ShowPage(2);
    s.type(s.RowOf(QStringLiteral("目盛サイズ")), QStringLiteral("3"));
    EXPECT_EQ(s.graph.vert_axis_scale.left_top_axis.primary_width.GetValue(), 300);
}

TEST(DepthSetting, HandPlacementShowsThenHidesTheFrame)
{
    Sheet s;
    QWidget host;
    host.resize(800, 800);
    // The label and the frame are stack objects with a parent. Declared after the host, they are
    // destroyed before it and leave its child list; in the other order the host would try to
    // delete them.
    QLabel preview(&host);
    preview.setGeometry(10, 20, 375, 500);
    preview.setPixmap(QPixmap(375, 500));
    QFrame frame(&host);
    frame.hide();
    s.manager.SetPreviewImage(&preview);
    s.manager.SetShapeControl(&frame);
    // isVisible() is true only when the parents are shown too, so without this the check on the
    // frame could not succeed.
    host.show();
    s.graph.legend.org = quarn::graph::TPoint{1000, 2000};
    s.graph.legend.size = quarn::graph::TPoint{2000, 1000};
    s.manager.ShowPage(4);
    // Each call switches the frame over. The first shows it on top of the legend and makes the
    // position user-defined, which the position row reports at once.
    EXPECT_TRUE(s.manager.OnManualLegend());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(s.graph.legend.pos.GetValue(), quarn::graph::lpUserDefined);
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("位置"))), QStringLiteral("手動設定"));
    // s = 375 / 7500 = 0.05.
    EXPECT_EQ(frame.geometry(), QRect(10 + 50, 20 + 100, 100, 50));
    // 50 pixels to the right of the old place: (110 - 10) / 0.05 = 2000 becomes the legend's new
    // x.
    frame.move(10 + 100, 20 + 100);
    s.manager.ApplyLegendPlacement();
    EXPECT_EQ(s.graph.legend.org.x, 2000);
    EXPECT_TRUE(s.manager.OnManualLegend());
    EXPECT_FALSE(frame.isVisible());

    // A paper of no width is never placed against.
    s.graph.size.x = 0;
    // True is returned here as well, so the result does not tell whether the frame was shown; the
    // visibility has to be checked separately.
    EXPECT_TRUE(s.manager.OnManualLegend());
    EXPECT_FALSE(frame.isVisible());
}

} // namespace
