// The grain-size and soil-state chart settings sheets on a shown grid,
// driven offscreen with real key events: their pages and rows, typed sizes,
// the axis headings set together, the legend position and its hand
// placement, and the I_L range.

#include "diagram/Grainsizeadditioncurvegraph.h"
#include "diagram/Sensitivityratiograph.h"
#include "diagram/editor/Grainsizeadditioncurvegraphsettingmanager.h"
#include "diagram/editor/Sensitivityratiographsettingmanager.h"
#include "graph/Graphlayoutparam.h"
#include "grid/Advstringgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using graph_::TGrainSizeAdditionCurveGraph;
using graph_::TGrainSizeAdditionCurveGraphSettingManager;
using graph_::TSensitivityRatioGraph;
using graph_::TSensitivityRatioGraphSettingManager;

// Holds a chart, its settings manager and a shown grid for either of the two chart kinds, which
// differ only in the template arguments. The constructor wires them and shows the grid, so a test
// can start with ShowPage. Rows are then found by item name, changed by type() for free text or
// choose() for a drop-down, and the outcome is read from the chart or through Value. Row numbers
// hold for the current page only. Accepted edits also reach the change handler, which counts them.
template <typename Manager, typename Graph> struct Sheet {
    Sheet()
    {
        grid.SetColCount(3);
        grid.SetRowCount(2);
        grid.SetFixedCols(1);
        grid.SetFixedRows(1);
        grid.SetColWidths(1, 200);
        grid.SetColWidths(2, 160);
        grid.SetEditing(true);
        grid.resize(500, 900);
        // The grid gets its columns and size first, then the manager gets the grid and the
        // handler, and the chart is attached last, when everything it may be displayed with is in
        // place.
        manager.SetGrid(&grid);
        manager.SetChangeHandler([this](QObject*, int, int) { ++changes; });
        manager.AttachGraph(&graph, true);
        graph.AutoPlaceLegend();
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        (void)QTest::qWaitForWindowExposed(&grid);
    }
    int RowOf(const QString& name, int n = 0) const
    {
        const auto& items = manager.Items();
        for (size_t i = 0; i < items.size(); ++i) {
            // n drops only on a matching name, so it counts the matches still to be passed over.
            // Row 0 is the fixed row, hence the + 1.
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
            // Asked again for each character, because the first key may open an editor that then
            // has the focus and must receive the rest.
            QWidget* target = grid.EditMode() ? QApplication::focusWidget() : &grid;
            QTest::keyClick(target, ch.toLatin1());
        }
        QWidget* target = grid.EditMode() ? QApplication::focusWidget() : &grid;
        QTest::keyClick(target, Qt::Key_Return);
    }
    // Picks the choice in the row's drop-down and confirms it with Return.
    bool choose(int row, const QString& text)
    {
        grid.setFocus();
        // The cell has to be the current one before its editor can be opened. False means that no
        // editor opened, that it is no drop-down or that the text is not offered, so callers wrap
        // the call in ASSERT_TRUE.
        grid.FocusCell(2, row);
        if (!grid.ShowInplaceEdit())
            return false;
        auto* combo = qobject_cast<QComboBox*>(grid.InplaceEditor());
        if (!combo || combo->findText(text) < 0)
            return false;
        // Setting the index only changes the drop-down; the Return key hands the choice over. A
        // true result says the key was sent, not that the value was stored, so tests check the
        // chart afterwards.
        combo->setCurrentIndex(combo->findText(text));
        QTest::keyClick(combo, Qt::Key_Return);
        grid.HideInplaceEdit();
        return true;
    }

    // The manager is declared last and so destroyed first, before the chart and grid it points to.
    TAdvStringGrid grid;
    Graph graph;
    Manager manager;
    int changes = 0;
};

using GrainSheet = Sheet<TGrainSizeAdditionCurveGraphSettingManager, TGrainSizeAdditionCurveGraph>;
using StateSheet = Sheet<TSensitivityRatioGraphSettingManager, TSensitivityRatioGraph>;

TEST(GrainSizeSetting, PagesAndTheirRows)
{
    GrainSheet s;
    s.manager.ShowPage(7);
    // The grain-size tests call Refresh after each ShowPage before they read rows; the soil-state
    // tests further down read straight after ShowPage.
    s.manager.Refresh();
    EXPECT_EQ(s.Names().value(0), QStringLiteral("図サイズ"));
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("幅(mm)"))), QStringLiteral("100.00"));
    s.manager.ShowPage(1);
    s.manager.Refresh();
    // The whole list is compared because names repeat and RowOf depends on their order: 表示 stands
    // at items 1, 9 and 21, so a plain lookup gives row 2, the one under the axis headings.
    EXPECT_EQ(s.Names(),
              (QStringList{"軸見出し", "表示", "単位", "粒度目盛り", "目盛の種類", "線幅", "線色", "目盛サイズ",
                           "粒度補助目盛り", "表示", "線幅", "線色", "目盛サイズ", "土質基準", "石分範囲",
                           "百分率目盛り", "目盛の種類", "線幅", "線色", "目盛サイズ", "百分率補助目盛り", "表示",
                           "線幅", "線色", "目盛サイズ"}));
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("土質基準"))), QStringLiteral("表示する"));
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("石分範囲"))), QStringLiteral("表示しない"));
    s.manager.ShowPage(2);
    s.manager.Refresh();
    EXPECT_EQ(s.Names().count(QStringLiteral("補助罫線")), 2);
    s.manager.ShowPage(3);
    s.manager.Refresh();
    EXPECT_EQ(s.Names().mid(0, 3), (QStringList{"表示", "位置", "手動設定"}));
}

TEST(GrainSizeSetting, SizesHeadingsAndStoneRange)
{
    GrainSheet s;
    s.manager.ShowPage(0);
    s.manager.Refresh();
    const int width = s.RowOf(QStringLiteral("幅(mm)"));
    // 85.5 mm is stored as 8550 hundredths. After the refused 0 the cell goes back to 85.5 as it
    // was typed, not to 85.50.
    s.type(width, QStringLiteral("85.5"));
    EXPECT_EQ(s.graph.size.x, 8550);
    EXPECT_GE(s.changes, 1);
    s.type(width, QStringLiteral("0"));
    EXPECT_EQ(s.graph.size.x, 8550);
    EXPECT_EQ(s.Value(width), QStringLiteral("85.5"));

    s.manager.ShowPage(1);
    s.manager.Refresh();
    const int heading = s.RowOf(QStringLiteral("表示"));
    // One choice sets the headings of both axes, the vertical left one and the horizontal bottom
    // one.
    ASSERT_TRUE(s.choose(heading, QStringLiteral("しない")));
    EXPECT_FALSE(s.graph.vert_axis_scale.left_top_axis.show_label.GetValue());
    EXPECT_FALSE(s.graph.horz_axis_scale.right_bottom_axis.show_label.GetValue());
    // Makes the two axes disagree: only the vertical heading is still off, and the shared row must
    // go on reading しない.
    s.graph.horz_axis_scale.right_bottom_axis.show_label = true;
    s.manager.Refresh();
    EXPECT_EQ(s.Value(heading), QStringLiteral("しない"));
    ASSERT_TRUE(s.choose(s.RowOf(QStringLiteral("単位")), QStringLiteral("しない")));
    EXPECT_FALSE(s.graph.horz_axis_scale.right_bottom_axis.show_unit.GetValue());

    // Showing the stone range also moves the upper end of the grain-size axis to 1000, with no
    // further call from the test.
    ASSERT_TRUE(s.choose(s.RowOf(QStringLiteral("石分範囲")), QStringLiteral("表示する")));
    EXPECT_TRUE(s.graph.show_stone_range.GetValue());
    EXPECT_EQ(s.graph.horz_axis_scale.right_bottom_axis.effective_max, 1000);
}

TEST(GrainSizeSetting, LegendPositionAndHandPlacement)
{
    GrainSheet s;
    QWidget host;
    host.resize(800, 800);
    // Child widgets on the stack must come after their parent, so that they are destroyed first
    // and the host does not delete them a second time.
    QLabel preview(&host);
    preview.setGeometry(10, 20, 400, 300);
    preview.setPixmap(QPixmap(400, 300));
    QFrame frame(&host);
    frame.hide();
    s.manager.SetPreviewImage(&preview);
    s.manager.SetShapeControl(&frame);
    // The frame counts as visible only while its parent is shown.
    host.show();
    s.manager.ShowPage(3);
    s.manager.Refresh();
    const int position = s.RowOf(QStringLiteral("位置"));
    ASSERT_TRUE(s.choose(position, QStringLiteral("下端")));
    EXPECT_EQ(s.graph.legend.pos.GetValue(), quarn::graph::lpBottom);
    // Set directly on the chart, past the sheet, so the row needs a Refresh. This sheet displays a
    // stored lpLeft as 右端.
    s.graph.legend.pos = quarn::graph::lpLeft;
    s.manager.Refresh();
    EXPECT_EQ(s.Value(position), QStringLiteral("右端"));

    EXPECT_TRUE(s.manager.OnManualLegend());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(s.graph.legend.pos.GetValue(), quarn::graph::lpUserDefined);
    // The second call only puts the frame away; the position stays user-defined and does not
    // return to an automatic one.
    EXPECT_TRUE(s.manager.OnManualLegend());
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(s.graph.legend.pos.GetValue(), quarn::graph::lpUserDefined);
}

TEST(SensitivitySetting, PagesRefreshThemselves)
{
    StateSheet s;
    s.manager.ShowPage(7);
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("幅(mm)"))), QStringLiteral("100.00"));
    s.manager.ShowPage(1);
    // 表示 and the three line rows occur once under each ruling, so a lookup in the second group
    // needs n = 1.
    EXPECT_EQ(s.Names(), (QStringList{"X軸", "最小値", "最大値", "縦罫", "表示", "線幅", "線色", "線種", "横罫", "表示",
                                      "線幅", "線色", "線種"}));
    s.manager.ShowPage(2);
    EXPECT_EQ(s.Names(),
              (QStringList{"設定項目", "粘土区分", "鋭敏比曲線", "鋭敏粘土-領域色", "超鋭敏粘土-領域色"}));
    EXPECT_EQ(s.Value(s.RowOf(QStringLiteral("粘土区分"))), QStringLiteral("表示する"));
    s.manager.ShowPage(3);
    EXPECT_EQ(s.Names().value(2), QStringLiteral("手動設定"));
}

TEST(SensitivitySetting, RangeAndBand)
{
    StateSheet s;
    s.manager.ShowPage(1);
    // The typed limit has to arrive in both max_value and effective_max; a check on the first
    // alone would miss an axis that was not recalculated.
    s.type(s.RowOf(QStringLiteral("最大値")), QStringLiteral("0.5"));
    EXPECT_EQ(s.graph.horz_axis_scale.right_bottom_axis.max_value.GetValue(), 0.5);
    EXPECT_EQ(s.graph.horz_axis_scale.right_bottom_axis.effective_max, 0.5);
    // The strength axis keeps its range.
    EXPECT_EQ(s.graph.vert_axis_scale.left_top_axis.effective_max, 10000);

    s.manager.ShowPage(2);
    // Measured while the clay division is still shown, which is the starting state. Hiding it
    // hands its 1000 units of width to the plot area.
    const int32_t narrow = s.graph.graph_size.x;
    ASSERT_TRUE(s.choose(s.RowOf(QStringLiteral("粘土区分")), QStringLiteral("表示しない")));
    EXPECT_FALSE(s.graph.show_clay_division.GetValue());
    EXPECT_EQ(s.graph.graph_size.x - narrow, 1000);
}

} // namespace
