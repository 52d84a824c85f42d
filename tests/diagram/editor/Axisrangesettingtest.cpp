// The axis rows the depth and dispersion settings sheets share, driven
// offscreen with real key events: "対数目盛" shows and takes its yes/no
// choices on every axis page that has it and the axis then ticks by decades;
// a range of no height or upside down is refused; a depth range the user
// types stops the depth axis from following the samples.

#include "diagram/Depthdiagramgraph.h"
#include "diagram/Dispersiondiagramgraph.h"
#include "diagram/editor/Depthdiagramgraphsettingmanager.h"
#include "graph/Graphlayoutparam.h"
#include "grid/Advstringgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Binds one settings manager to a grid and a graph so that a test can work the rows like a user.
// The graph is not owned and must outlive the sheet. Members are destroyed in reverse order, so
// the manager goes before the grid it was given; keep the grid declared above it.
struct Sheet {
    Sheet(quarn::graph::TBasicGraph* target, std::unique_ptr<graph_::TDiagramSettingManager> editor,
          std::function<void(int)> showPage)
        : graph(target), manager(std::move(editor)), show(std::move(showPage))
    {
        grid.SetColCount(3);
        grid.SetRowCount(2);
        grid.SetFixedCols(1);
        grid.SetFixedRows(1);
        grid.SetColWidths(1, 200);
        grid.SetColWidths(2, 160);
        grid.SetEditing(true);
        grid.resize(500, 900);
        manager->SetGrid(&grid);
        manager->AttachGraph(graph, true);
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        (void)QTest::qWaitForWindowExposed(&grid);
    }
    // Row 0 of the grid is the fixed heading, so item 0 stands in row 1. The result is -1 for a
    // name not on the page, which is why callers check for more than 0. Look rows up after show,
    // as the manager's items depend on the page.
    int RowOf(const QString& name) const
    {
        const auto& items = manager->Items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->name == name)
                return int(i) + 1;
        }
        return -1;
    }
    QString Value(int row) const { return grid.Cells(2, row); }
    // Works for Latin-1 text only, since each character is sent as a single key.
    void type(int row, const QString& text)
    {
        grid.setFocus();
        grid.SetCol(2);
        grid.SetRow(row);
        for (const QChar ch : text) {
            // Chosen anew for each key: the first one goes to the grid and opens the editor, and
            // from then on the editor has the focus and takes the rest. Return goes the same way
            // and enters the value.
            QWidget* target = grid.EditMode() ? QApplication::focusWidget() : &grid;
            QTest::keyClick(target, ch.toLatin1());
        }
        QWidget* target = grid.EditMode() ? QApplication::focusWidget() : &grid;
        QTest::keyClick(target, Qt::Key_Return);
    }
    // Opens the row's drop-down, steps to the choice with the arrow keys and
    // confirms it with Return; false when the row offers no such choice.
    bool choose(int row, const QString& text)
    {
        grid.setFocus();
        grid.FocusCell(2, row);
        if (!grid.ShowInplaceEdit())
            return false;
        auto* combo = qobject_cast<QComboBox*>(grid.InplaceEditor());
        if (!combo || combo->findText(text) < 0)
            return false;
        // Moves towards the wanted entry one key at a time. The count bounds the loop, so a
        // drop-down that does not react to the keys ends in a false result and not in an endless
        // loop.
        for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
            QTest::keyClick(combo, combo->currentIndex() < combo->findText(text) ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Return);
        grid.HideInplaceEdit();
        return combo->currentText() == text;
    }

    TAdvStringGrid grid;
    quarn::graph::TBasicGraph* graph;
    std::unique_ptr<graph_::TDiagramSettingManager> manager;
    std::function<void(int)> show;
};

// The primary tick values the axis is drawn with.
std::vector<double> TickValues(quarn::graph::TBasicGraph& graph, quarn::graph::TAxis& axis, bool horizontal)
{
    graph.UpdatePlotArea();
    std::vector<quarn::graph::TAxisTick> primary;
    std::vector<double> auxiliary;
    // The auxiliary ticks have to be received as well, but are dropped; the tests compare the
    // primary ones.
    graph.ComputeTicks(axis, 0, 0, primary, auxiliary, horizontal);
    std::vector<double> values;
    for (const auto& tick : primary)
        values.push_back(tick.value);
    return values;
}

// One axis on one settings page. The sheet is made by a function so that each case gets a new grid
// and manager, though cases may share a graph.
struct AxisPage {
    const char* name;
    std::function<std::unique_ptr<Sheet>()> make;
    int page;
    // Must give the graph's own axis, as the tests set ranges on it. The lambdas therefore name
    // the reference as their return type; a deduced one would be a copy, which this function type
    // does not accept.
    std::function<quarn::graph::TAxis&(quarn::graph::TBasicGraph&)> axis;
    bool horizontal;
};

// The returned functions refer to the two graphs, so both must outlive the list. The depth axis is
// not among the pages; the last test covers it.
std::vector<AxisPage> ValueAxisPages(graph_::TDepthDiagramGraph& depth, graph_::TDispersionDiagramGraph& dispersion)
{
    auto depthSheet = [&depth] {
        auto editor = std::make_unique<graph_::TDepthDiagramGraphSettingManager>();
        // Taken before the move, after which editor is empty. The manager itself stays where it
        // is, now owned by the sheet, so the pointer is good for as long as the sheet lives.
        auto* raw = editor.get();
        return std::make_unique<Sheet>(&depth, std::move(editor), [raw](int page) { raw->ShowPage(page); });
    };
    auto dispersionSheet = [&dispersion] {
        auto editor = std::make_unique<graph_::TDispersionDiagramGraphSettingManager>();
        auto* raw = editor.get();
        return std::make_unique<Sheet>(&dispersion, std::move(editor), [raw](int page) { raw->ShowPage(page); });
    };
    return {
        {"depth X", depthSheet, 1,
         [](quarn::graph::TBasicGraph& g) -> quarn::graph::TAxis& { return g.horz_axis_scale.left_top_axis; }, true},
        {"dispersion X", dispersionSheet, 1,
         [](quarn::graph::TBasicGraph& g) -> quarn::graph::TAxis& { return g.horz_axis_scale.right_bottom_axis; },
         true},
        {"dispersion Y", dispersionSheet, 2,
         [](quarn::graph::TBasicGraph& g) -> quarn::graph::TAxis& { return g.vert_axis_scale.left_top_axis; }, false},
    };
}

TEST(AxisRowSetting, LogScaleRowTakesYesAndNoAndTheAxisTicksByDecades)
{
    graph_::TDepthDiagramGraph depth;
    graph_::TDispersionDiagramGraph dispersion;
    for (const AxisPage& c : ValueAxisPages(depth, dispersion)) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Sheet> s = c.make();
        quarn::graph::TAxis& axis = c.axis(*s->graph);
        // Set before the page is shown, so the rows start from known values. This also clears what
        // the previous case left, as both dispersion pages use one graph.
        axis.SetMinValue(0.0);
        axis.SetMaxValue(1000.0);
        axis.SetLogScale(false);
        s->show(c.page);
        const int row = s->RowOf(QStringLiteral("対数目盛"));
        ASSERT_GT(row, 0);
        EXPECT_EQ(s->Value(row), QStringLiteral("しない"));
        EXPECT_EQ(s->Value(s->RowOf(QStringLiteral("指数表記"))), QStringLiteral("しない"));

        ASSERT_TRUE(s->choose(row, QStringLiteral("する")));
        EXPECT_TRUE(axis.log_scale.GetValue());
        EXPECT_EQ(s->Value(row), QStringLiteral("する"));
        // The stored range stays; the drawn one becomes whole decades.
        EXPECT_DOUBLE_EQ(axis.min_value.GetValue(), 0.0);
        // Zero has no logarithm, so the drawn range starts at 0.1 and runs over four decades to
        // 1000, which makes five ticks. These values are read before TickValues runs, so the
        // choice itself must already have renewed them.
        EXPECT_DOUBLE_EQ(axis.effective_min, 0.1);
        EXPECT_DOUBLE_EQ(axis.effective_max, 1000.0);
        EXPECT_EQ(TickValues(*s->graph, axis, c.horizontal), (std::vector<double>{0.1, 1.0, 10.0, 100.0, 1000.0}));

        ASSERT_TRUE(s->choose(row, QStringLiteral("しない")));
        EXPECT_FALSE(axis.log_scale.GetValue());
        // With the scale linear again the drawn minimum returns to the stored 0, which is why the
        // logarithmic scale must not overwrite the stored range.
        EXPECT_DOUBLE_EQ(axis.effective_min, 0.0);
    }
}

TEST(AxisRowSetting, RangeOfNoHeightOrUpsideDownIsRefused)
{
    graph_::TDepthDiagramGraph depth;
    graph_::TDispersionDiagramGraph dispersion;
    for (const AxisPage& c : ValueAxisPages(depth, dispersion)) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Sheet> s = c.make();
        quarn::graph::TAxis& axis = c.axis(*s->graph);
        axis.SetMinValue(0.0);
        axis.SetMaxValue(100.0);
        s->show(c.page);
        const int min = s->RowOf(QStringLiteral("最小値"));
        const int max = s->RowOf(QStringLiteral("最大値"));
        ASSERT_GT(min, 0);
        ASSERT_GT(max, 0);
        // min and max are the range expected after the edit, not before it.
        struct Edit {
            bool upper;
            const char* text;
            double min, max;
        };
        // The edits run one after another on the same axis, so each starts from the range the last
        // one left. The first four leave 0 to 100; 60 then makes it 0 to 60, and -20 makes it -20
        // to 60. Changing the order changes the expected numbers.
        const Edit edits[] = {
            {true, "0", 0.0, 100.0},     // no height
            {true, "-5", 0.0, 100.0},    // upside down
            {false, "100", 0.0, 100.0},  // no height
            {false, "150", 0.0, 100.0},  // upside down
            {true, "60", 0.0, 60.0},     // taken
            {false, "-20", -20.0, 60.0}, // taken
        };
        for (const Edit& e : edits) {
            SCOPED_TRACE(e.text);
            s->type(e.upper ? max : min, QString::fromLatin1(e.text));
            EXPECT_DOUBLE_EQ(axis.min_value.GetValue(), e.min);
            EXPECT_DOUBLE_EQ(axis.max_value.GetValue(), e.max);
            // After a refused entry the cell has to go back: typing 0 as the maximum must show 100
            // again and not the 0 that was typed.
            EXPECT_DOUBLE_EQ(s->Value(max).toDouble(), e.max) << "the cell shows what the axis holds";
        }
    }
}

TEST(AxisRowSetting, TypedDepthRangeStopsTheAxisFollowingTheSamples)
{
    struct Case {
        const char* row;
        const char* text;
        // Whether the axis still follows the samples once the text has been entered. A change of
        // the tick size does not touch the range, and a refused range counts as no change.
        bool followsAfter;
    };
    const Case cases[] = {
        {"最大値", "30", false},
        {"最小値", "5", false},
        {"最大値", "0", true}, // refused: nothing set
        {"目盛サイズ", "2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new graph for each case: following, once stopped, would stay off for the cases after
        // it. It is declared before the sheet and so outlives it.
        graph_::TDepthDiagramGraph depth;
        depth.SetDepthRangeAuto(true);
        auto editor = std::make_unique<graph_::TDepthDiagramGraphSettingManager>();
        auto* raw = editor.get();
        Sheet s(&depth, std::move(editor), [raw](int page) { raw->ShowPage(page); });
        s.show(2);
        // The row names are Japanese and need UTF-8; the typed texts are plain digits, for which
        // Latin-1 is enough.
        const int row = s.RowOf(QString::fromUtf8(c.row));
        ASSERT_GT(row, 0);
        s.type(row, QString::fromLatin1(c.text));
        EXPECT_EQ(depth.IsDepthRangeAuto(), c.followsAfter);
    }
}

} // namespace
