// The dispersion and plasticity settings sheets: their pages, the plasticity
// chart's own page, and a typed paper width.

#include "diagram/Dispersiondiagramgraph.h"
#include "diagram/Plasticitydiagramgraph.h"
#include "diagram/editor/Depthdiagramgraphsettingmanager.h"
#include "graph/Graphlayoutparam.h"
#include "grid/Advstringgrid.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Puts a settings manager of the given type on a grid for a figure that the test owns. The test
// declares the figure before the sheet, so the figure outlives the manager that points to it.
// ShowPage fills the rows, RowOf finds them by item name, Value reads column 2 and type() edits it
// with key events. There is no change counter here: these tests look only at the rows and at the
// figure itself.
template <typename Manager> struct Sheet {
    explicit Sheet(quarn::graph::TBasicGraph* graph)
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
        // Comes after SetGrid, so that the manager already has its grid when the figure arrives.
        manager.AttachGraph(graph, true);
    }
    int RowOf(const QString& name, int n = 0) const
    {
        const auto& items = manager.Items();
        for (size_t i = 0; i < items.size(); ++i) {
            // Only a matching name lowers n, so n = 1 finds the second row of that name. The fixed
            // row 0 shifts the result by one.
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
        // The grid is shown on the first typed entry, so tests that only read need no window.
        // Showing it again for later entries changes nothing.
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        (void)QTest::qWaitForWindowExposed(&grid);
        grid.SetCol(2);
        grid.SetRow(row);
        for (const QChar ch : text) {
            // Once the first key has opened the editor, the grid no longer has the focus and the
            // remaining keys must go to the editor.
            QWidget* target = grid.EditMode() ? QApplication::focusWidget() : &grid;
            QTest::keyClick(target, ch.toLatin1());
        }
        QWidget* target = grid.EditMode() ? QApplication::focusWidget() : &grid;
        QTest::keyClick(target, Qt::Key_Return);
    }

    TAdvStringGrid grid;
    Manager manager;
};

TEST(DispersionSetting, AxesArePagesOneAndTwo)
{
    graph_::TDispersionDiagramGraph graph;
    Sheet<graph_::TDispersionDiagramGraphSettingManager> s(&graph);
    s.manager.ShowPage(0);
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("幅(mm)"))), QStringLiteral("100.00"));
    s.type(s.RowOf(QStringLiteral("幅(mm)")), QStringLiteral("150.00"));
    EXPECT_EQ(graph.size.x, 15000);
    // A new width must not pull the height along: 150.00 mm becomes 15000, while the height stays
    // at 10000.
    EXPECT_EQ(graph.size.y, 10000);

    s.manager.ShowPage(1);
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("目盛の種類"))), QStringLiteral("内側"));
    // Page 1 edits the horizontal axis at the bottom and page 2 the vertical one on the left.
    // Different sizes are typed, 2 and 3, so that a mix-up of the axes would show.
    s.type(s.RowOf(QStringLiteral("目盛サイズ")), QStringLiteral("2"));
    EXPECT_EQ(graph.horz_axis_scale.right_bottom_axis.primary_width.GetValue(), 200);
    s.manager.ShowPage(2);
    EXPECT_TRUE(s.Names().contains(QStringLiteral("小数点下桁数")));
    s.type(s.RowOf(QStringLiteral("目盛サイズ")), QStringLiteral("3"));
    EXPECT_EQ(graph.vert_axis_scale.left_top_axis.primary_width.GetValue(), 300);
    // Checked again after the edit on page 2, which must leave the other axis at 200.
    EXPECT_EQ(graph.horz_axis_scale.right_bottom_axis.primary_width.GetValue(), 200);
}

TEST(PlasticitySetting, OwnPageAxisPagesAndTitlePosition)
{
    graph_::TPlasticityDiagramGraph graph;
    Sheet<graph_::TPlasticityDiagramGraphSettingManager> s(&graph);
    s.manager.ShowPage(7);
    EXPECT_EQ(s.manager.Items()[0]->name, QStringLiteral("図サイズ"));
    // Set before ShowPage, since that is what fills the rows. An undefined title position has to
    // appear as 下側 and not as an empty cell.
    graph.title.pos = quarn::graph::gipUndefined;
    s.manager.ShowPage(0);
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("位置"))), QStringLiteral("下側"));

    s.manager.ShowPage(1);
    // The chart's own page repeats its names, so n chooses the group: the first ラベル表示 is on and
    // the second off, and the first 線幅 is 0.35 and the second 0.25.
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("ラベル表示"), 0)), QStringLiteral("する"));
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("表示"))), QStringLiteral("しない"));
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("ラベル表示"), 1)), QStringLiteral("しない"));
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("線幅"), 0)), QStringLiteral("0.35"));
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("線幅"), 1)), QStringLiteral("0.25"));

    // The chart's own page takes number 1, so the axes follow as pages 2 and 3, one higher than on
    // the dispersion sheet. Of the range only the maximum can be edited.
    for (int page : {2, 3}) {
        s.manager.ShowPage(page);
        const QStringList names = s.Names();
        for (const char* absent : {"最小値", "小数点下桁数", "指数表記", "対数目盛", "逆転"})
            EXPECT_FALSE(names.contains(QString::fromUtf8(absent))) << page << absent;
        EXPECT_TRUE(names.contains(QStringLiteral("最大値")));
    }
    s.manager.ShowPage(5);
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("位置"))), QStringLiteral("右端"));
}

} // namespace
