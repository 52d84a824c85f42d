// The graph settings sheet on a shown grid, driven offscreen with real key
// and mouse events: rows, validation, choices, colours, formats, fitting the
// graph to its picture; and the shape mouse with an injected cursor.

#include "foundation/Param.h"
#include "graph/Basicgraph.h"
#include "graph/editor/Graphsettingmanager.h"
#include "grid/Advstringgrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>

using namespace quarn;
using namespace quarn::graph;

namespace {

// Answers the colour dialog from a script: each run takes the next answer;
// a cancelled run is an empty answer.
class TScriptedColorDialog : public TColorDialogIF {
public:
    void SetColor(TColor color) override { color_ = color; }
    TColor Color() const override { return color_; }
    bool Execute() override
    {
        ++runs;
        // A script that has run out counts as a cancel, but the run is still counted, so an
        // unexpected extra dialog shows up in runs.
        if (answers.empty())
            return false;
        const int answer = answers.front();
        answers.pop_front();
        // A negative entry is a cancel: it is used up and the colour stays. With {-1, 0x00FF00}
        // the first run is refused and the second returns green.
        if (answer < 0)
            return false;
        color_ = answer;
        return true;
    }
    std::deque<int> answers;
    int runs = 0;

private:
    TColor color_ = 0;
};

// The common setup: a grid with one fixed row and one fixed column, captions in column 1 and
// values in column 2, so the first item stands in row 1. The change handler captures this, so a
// Sheet must stay where it was built.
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
        grid.resize(500, 400);
        manager.SetGrid(&grid);
        manager.SetColorDialog(&dialog);
        manager.SetChangeHandler([this](QObject*, int, int) { ++changes; });
        manager.InitColorChoices();
        manager.InitColorChoicesWithWhite();
    }
    // Focus is needed because typing is sent to the application's focus widget once an editor is
    // open. The result of the wait is dropped, so a window that isn't exposed in time does not
    // fail the test here.
    void show()
    {
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        (void)QTest::qWaitForWindowExposed(&grid);
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    // Types into the current cell as the user does (the first key opens the
    // editor), then Enter.
    void type(const QString& text)
    {
        for (const QChar ch : text) {
            // Looked up again for each character: the first key goes to the grid and opens the
            // editor, the following ones have to go to the editor that now holds the focus.
            QWidget* target = grid.EditMode() ? focus() : &grid;
            // toLatin1 gives 0 for a character outside Latin-1, so only Latin-1 texts can be typed
            // this way.
            QTest::keyClick(target, ch.toLatin1());
        }
        QWidget* target = grid.EditMode() ? focus() : &grid;
        QTest::keyClick(target, Qt::Key_Return);
    }
    void select(int row)
    {
        grid.SetCol(2);
        grid.SetRow(row);
    }
    void doubleClick(int col, int row)
    {
        const QPoint p = grid.CellRect(col, row).center();
        // The test event goes straight to the widget it is given, with no search for the child
        // under the point. The child covering the cell is therefore found first and the point
        // mapped into it.
        QWidget* w = grid.childAt(p);
        if (!w)
            w = &grid;
        const QPoint local = w->mapFrom(&grid, p);
        QTest::mouseDClick(w, Qt::LeftButton, {}, local);
    }

    TAdvStringGrid grid;
    TBasicGraphSettingManager manager;
    TScriptedColorDialog dialog;
    TBasicGraph graph{QStringLiteral("graph")};
    int changes = 0;
};

} // namespace

TEST(SettingManager, EmptySheetAndIndents)
{
    Sheet s;
    EXPECT_TRUE(s.manager.AttachGraph(&s.graph, false));
    EXPECT_EQ(s.grid.RowCount(), 2) << "fixed rows + 1";
    EXPECT_EQ(s.grid.Col(), 2);
    EXPECT_EQ(s.grid.Row(), 1);
    EXPECT_EQ(TBasicGraphSettingManager::IndentCaption(0, u"a"_qs), u"a");
    EXPECT_EQ(TBasicGraphSettingManager::IndentCaption(1, u"a"_qs), u"  a");
    // Two spaces a level, up to level 6. Level 9 would ask for 18 spaces but gets the same 12.
    EXPECT_EQ(TBasicGraphSettingManager::IndentCaption(6, u"a"_qs), QString(12, u' ') + u'a');
    EXPECT_EQ(TBasicGraphSettingManager::IndentCaption(9, u"a"_qs), QString(12, u' ') + u'a');

    s.grid.SetCells(2, 1, u"keep"_qs);
    s.manager.ClearSheet();
    EXPECT_EQ(s.grid.Cells(2, 1), u"keep") << "no items: the grid is left alone";

    s.manager.AddNode(1, u"軸"_qs, 0xEEEEEE);
    // The added node reaches the cells through this call.
    s.manager.Refresh();
    EXPECT_EQ(s.grid.Cells(1, 1), u"  軸");
    EXPECT_EQ(s.grid.Cells(2, 1), u"-");
    int brush = 0, font = 0;
    // Colours come back through the reference arguments. 12632256 is 0xC0C0C0: in the value column
    // silver wins over the node's own colour, while the caption cell below keeps 0xEEEEEE.
    s.manager.SheetGetCellColor(&s.grid, 2, 1, 0, brush, font);
    EXPECT_EQ(brush, 12632256) << "read-only rows are silver";
    s.manager.SheetGetCellColor(&s.grid, 1, 1, 0, brush, font);
    EXPECT_EQ(brush, 0xEEEEEE);
    // Starts as another editor type, so edNone must have been set by the call.
    TEditorType editor = edNormal;
    s.manager.SheetGetEditorType(&s.grid, 2, 1, editor);
    EXPECT_EQ(editor, edNone);
}

// Follows one value from the keyboard to the bound parameter: Enter ends the edit, the validation
// parses the text, stores it in width and calls the change handler. The handler runs for a real
// change only, which the counter checks after each step.
TEST(SettingManager, TypedIntegerRow)
{
    Sheet s;
    param::TParam<int32_t> width(QStringLiteral("primary_width"), 120);
    s.manager.AddIntItem(1, u"目盛長"_qs, u"ヒント"_qs, 0xFFFFFF, width, 120, 0, 1000);
    s.manager.AttachGraph(&s.graph, false);
    s.show();
    s.select(1);
    s.type(u"25"_qs);
    EXPECT_EQ(width.GetValue(), 25);
    EXPECT_EQ(s.changes, 1);
    EXPECT_EQ(s.grid.Cells(2, 1), u"25");

    s.select(1);
    s.type(u"25"_qs);
    EXPECT_EQ(s.changes, 1) << "the current value again calls nothing";

    // Letters never reach the numeric editor; what is left is refused and the
    // remembered text stays.
    s.select(1);
    s.type(u"abc"_qs);
    EXPECT_EQ(width.GetValue(), 25);
    EXPECT_EQ(s.grid.Cells(2, 1), u"25");
    EXPECT_EQ(s.changes, 1);

    // Texts the editor could not produce, through the validation itself.
    QString value = u" 40 "_qs;
    bool valid = true;
    // The blanks around 40 are accepted. Called directly, the validation sets the parameter but
    // does not write the cell, which is why the cell still shows 25 further down although width is
    // 40.
    s.manager.SheetCellValidate(&s.grid, 2, 1, value, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(width.GetValue(), 40);
    EXPECT_EQ(s.changes, 2);
    value = u"abc"_qs;
    // A refused text is replaced through the reference argument, so the caller gets back the
    // remembered text and not "abc".
    s.manager.SheetCellValidate(&s.grid, 2, 1, value, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(value, s.manager.GridHandler().currentText) << "the text of the cell when it was selected";
    EXPECT_FALSE(value.isEmpty());
    EXPECT_EQ(s.grid.Cells(2, 1), u"25");
    QString hint;
    s.manager.SheetGridHint(&s.grid, 2, 1, hint);
    EXPECT_EQ(hint, u"ヒント");
}

// The row reads and writes the pen through its io object, with the list position standing for the
// style: a step from solid lands on the second entry, dash. The four names must therefore stay in
// the order of the styles.
TEST(SettingManager, ChoiceRowsStepOnDoubleClick)
{
    Sheet s;
    TPenSet pen;
    auto styles = std::make_shared<QStringList>(QStringList{u"実線"_qs, u"破線"_qs, u"点線"_qs, u"一点鎖線"_qs});
    s.manager.AddListItem(1, u"線種"_qs, QString(), 0xFFFFFF, MakeStrokeStyleIo(&pen, styles), false);
    s.manager.AttachGraph(&s.graph, false);
    s.show();
    s.doubleClick(2, 1);
    EXPECT_EQ(pen.Style, TPenSet::StyleDash);
    EXPECT_EQ(s.grid.Cells(2, 1), u"破線");
    EXPECT_EQ(s.changes, 1);
    // The pen is changed behind the sheet's back, so Refresh is needed to bring the row into line
    // before the next step.
    pen.Style = TPenSet::StyleDashDot;
    s.manager.Refresh();
    s.doubleClick(2, 1);
    EXPECT_EQ(pen.Style, TPenSet::StyleSolid) << "wraps from the last to the first";
    EXPECT_EQ(s.grid.Cells(2, 1), u"実線");
    // Loads the choices of this row into the grid's shared combo box; until then the box need not
    // hold them.
    s.manager.SheetGetEditorProp(&s.grid, 2, 1);
    EXPECT_EQ(s.grid.EditCombo.Items, *styles);
}

// A double click on the caption cell is enough to start the dialog. A cancel must leave pen, width
// and counter alone; an accepted colour changes the pen's colour and nothing else of it.
TEST(SettingManager, ColourRowsRunTheDialog)
{
    Sheet s;
    TPenParam pen(QStringLiteral("pen"));
    pen.Width = 5;
    s.manager.AddPenColorItem(1, u"線色"_qs, QString(), 0xFFFFFF, &pen, s.manager.colorChoices);
    s.manager.AttachGraph(&s.graph, false);
    s.show();
    s.dialog.answers = {-1, 0x00FF00};
    s.doubleClick(1, 1);
    EXPECT_EQ(s.dialog.runs, 1);
    EXPECT_EQ(pen.Color, 0) << "cancelled";
    EXPECT_EQ(s.changes, 0);
    s.doubleClick(1, 1);
    EXPECT_EQ(pen.Color, 0x00FF00);
    EXPECT_EQ(pen.Width, 5);
    EXPECT_EQ(s.grid.Colors(1, 1), 0x00FF00) << "the clicked cell takes the colour";
    EXPECT_EQ(s.changes, 1);
    // The way in for a colour picked in the grid itself. It compares with the pen first, so the
    // handler is not called again.
    s.manager.SheetColorSelected(&s.grid, 2, 1, 0x00FF00);
    EXPECT_EQ(s.changes, 1) << "the colour already set changes nothing";
    // ItemAt counts in grid rows: the only item is found at 1, below the fixed row. It is
    // null-checked by an ASSERT because choices is read through it next.
    auto* row = dynamic_cast<TColorDefine*>(s.manager.ItemAt(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->choices, (QStringList{u"黒"_qs, u"赤"_qs, u"青"_qs, u"緑"_qs}));
}

// The number of decimals becomes zeros after the point, at most eight: 2 gives "0.00" and 10 gives
// "0.00000000". With 0 decimals the point itself remains.
TEST(SettingManager, FormatsAndConversions)
{
    Sheet s;
    auto getter = [] { return TFixFloat(2, 0, 0x202); };
    auto setter = [](TFixFloat) { return true; };
    s.manager.AddFixFloatItem(1, u"a"_qs, QString(), 0xFFFFFF, getter, setter, 2, 0);
    s.manager.AddFixFloatItem(1, u"b"_qs, QString(), 0xFFFFFF, getter, setter, 10, 0);
    s.manager.AddFixFloatItem(1, u"c"_qs, QString(), 0xFFFFFF, getter, setter, 0, 0);
    s.manager.AttachGraph(&s.graph, false);
    const QString expected[] = {u"0.00"_qs, u"0.00000000"_qs, u"0."_qs};
    for (int i = 0; i < 3; ++i) {
        bool isFloat = false;
        QString format;
        s.manager.SheetGetFloatFormat(&s.grid, 2, 1 + i, isFloat, format);
        EXPECT_TRUE(isFloat);
        EXPECT_EQ(format, expected[i]);
    }
    TBasicGraphSettingManager& m = s.manager;
    EXPECT_EQ(m.IndexToStrokeWidth(10), 1);
    EXPECT_EQ(m.StrokeStyleToIndex(0), 0);
    // An index of -1 still gives a usable number, so these conversions need no check by the
    // caller.
    EXPECT_EQ(m.IndexToGaugeType(-1), 2);
    EXPECT_EQ(m.IndexToTitlePos(5), 2);
    EXPECT_EQ(m.TitlePosToIndex(0), 1);
}

// The current value 5 differs from the default 3, so GetDefault can't be reading v. The range is 0
// to 9 with both the refusal of 10 and the acceptance of 9 tested, so the upper limit belongs to
// it.
TEST(SettingManager, IntDefineTakesEachValueByName)
{
    int32_t v = 5;
    // Without a manager no list takes the definition, and the returned pointer is what keeps it
    // alive.
    TItemPtr item = MakeIntDefine(nullptr, u"n"_qs, u"n"_qs, QString(), 0, &v, 3, 0, 9, false);
    auto* row = dynamic_cast<TIntDefine*>(item.get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->io->GetDefault(), 3);
    QString text = u"10"_qs;
    EXPECT_FALSE(item->TrySetValueText(text));
    text = u"9"_qs;
    EXPECT_TRUE(item->TrySetValueText(text));
    EXPECT_EQ(v, 9);

    TBasicGraphSettingManager manager;
    // Given a manager, the call itself enters the definition in that manager's list.
    TItemPtr kept = MakeNodeDefine(&manager, u"x"_qs, u"x"_qs, QString(), 0, true);
    kept.reset();
    EXPECT_EQ(manager.Items().size(), 1u) << "the list keeps a definition whose pointer was dropped";
}

// The device has 1000 units to 100 pixels, ten a pixel, so a picture 800 pixels high makes the
// graph 8000 high. The 500 gained goes to the plot's origin, the plot's height and the legend
// alike; the plot's width stays.
TEST(SettingManager, ManualFitMovesPlotAndLegend)
{
    Sheet s;
    QLabel picture;
    picture.setPixmap(QPixmap(1000, 800));
    s.manager.SetDeviceSizeFunc([](double& hs, double& hp, double& vs, double& vp) {
        hs = 1000;
        hp = 100;
        vs = 1000;
        vp = 100;
        return true;
    });
    s.graph.graph_pos_type = gptManual;
    s.graph.legend.org = TPoint{7000, 3000};
    s.manager.SetViewImage(&picture, false);
    // Passing true fits the graph while attaching, so the type, legend position and picture must
    // be set before. The whole fit reports one change, not one for each moved member.
    s.manager.AttachGraph(&s.graph, true);
    EXPECT_EQ(s.graph.size.y, 8000);
    EXPECT_EQ(s.graph.graph_org.y, 6900 + 500);
    EXPECT_EQ(s.graph.graph_size.y, 6400 + 500);
    EXPECT_EQ(s.graph.graph_size.x, 8700);
    EXPECT_EQ(s.graph.legend.org.y, 3500);
    EXPECT_EQ(s.changes, 1);

    TBasicGraphSettingManager bare;
    // With no graph and no picture there is nothing to fit, and the call answers false.
    EXPECT_FALSE(bare.FitGraphToImage());
}

TEST(SettingManager, SelectingACellHidesTheShape)
{
    Sheet s;
    QWidget shape;
    s.manager.AddNode(0, u"a"_qs, 0);
    s.manager.AddNode(0, u"b"_qs, 0);
    s.manager.SetShapeControl(&shape);
    EXPECT_FALSE(shape.isVisible());
    s.manager.AttachGraph(&s.graph, false);
    s.show();
    // Shown after attaching and after the grid's own show, so that the row change below is what
    // hides it. The two nodes are there to give the grid a row 2.
    shape.show();
    EXPECT_TRUE(s.manager.IsShapeVisible());
    s.grid.SetRow(2);
    EXPECT_FALSE(shape.isVisible());
}

// ---------------------------------------------------------------------------
// Shape mouse

namespace {

// The mouse gets its screen position from the cursor member, so a drag can be played without
// moving a real pointer. The control belongs to its parent widget, which deletes it.
struct Shape {
    Shape()
    {
        parent.resize(400, 300);
        control = new QWidget(&parent);
        control->setGeometry(50, 60, 100, 50);
        mouse.SetCursorPosProvider([this] { return cursor; });
    }
    // The move comes first because it sets the zone from x and y; the press then starts the drag
    // in that zone from cursor position 500, 500.
    void press(int x, int y)
    {
        cursor = QPoint(500, 500);
        mouse.MouseMove(control, {}, x, y);
        mouse.MouseDown(control, Qt::LeftButton, {}, x, y);
    }
    // The offsets count from the press and not from the last drag, so dragBy(0, 50) followed by
    // dragBy(0, 20) ends at 20. The event's own coordinates are passed as 0, 0 since the drag
    // follows the cursor.
    void dragBy(int dx, int dy)
    {
        cursor = QPoint(500 + dx, 500 + dy);
        mouse.MouseMove(control, {}, 0, 0);
    }
    QWidget parent;
    QWidget* control;
    TShapeMouse mouse;
    QPoint cursor;
};

} // namespace

// The control is 100 by 50 and its zones are numbered by rows, column + 3 * row: 97, 25 lies in
// the right column of the middle row, so zone 5. Opposite corners share a cursor.
TEST(ShapeMouse, ZonesAndCursors)
{
    Shape s;
    struct Case {
        int x, y, zone, cursor;
    };
    const Case cases[] = {
        {2, 2, 0, TShapeMouse::crSizeNWSE},  {50, 2, 1, TShapeMouse::crSizeNS},   {97, 2, 2, TShapeMouse::crSizeNESW},
        {2, 25, 3, TShapeMouse::crSizeWE},   {50, 25, 4, TShapeMouse::crSizeAll}, {97, 25, 5, TShapeMouse::crSizeWE},
        {2, 48, 6, TShapeMouse::crSizeNESW}, {50, 48, 7, TShapeMouse::crSizeNS},  {97, 48, 8, TShapeMouse::crSizeNWSE},
    };
    for (const Case& c : cases) {
        s.mouse.MouseMove(s.control, {}, c.x, c.y);
        EXPECT_EQ(s.mouse.zone, c.zone) << c.x << "," << c.y;
        EXPECT_EQ(s.mouse.CurrentCursor(), c.cursor) << c.zone;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), TShapeMouse::QtCursor(c.cursor));
    }
    // Nine moves are undone by one leave. Had each move pushed another override cursor, eight
    // would remain for the whole application.
    s.mouse.MouseLeave(s.control);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one override cursor, never stacked";
}

TEST(ShapeMouse, DraggingEdges)
{
    {
        Shape s;
        s.press(50, 2);
        // The full height would leave nothing, so the top edge refuses the step and the geometry
        // stays as it was.
        s.dragBy(0, 50);
        EXPECT_EQ(s.control->geometry(), QRect(50, 60, 100, 50)) << "top edge down by the full height";
        // The bottom stays at 110: the top goes from 60 to 80 and the height from 50 to 30.
        s.dragBy(0, 20);
        EXPECT_EQ(s.control->geometry(), QRect(50, 80, 100, 30));
        s.mouse.MouseUp(s.control, Qt::LeftButton, {}, 0, 0);
    }
    {
        Shape s;
        s.press(50, 48);
        // The bottom edge has another limit than the top one: here a height of 0 is accepted.
        s.dragBy(0, -50);
        EXPECT_EQ(s.control->height(), 0) << "bottom edge up by the height";
        EXPECT_EQ(s.control->y(), 60);
        s.mouse.MouseUp(s.control, Qt::LeftButton, {}, 0, 0);
    }
    {
        Shape s;
        s.press(50, 25);
        // The middle zone moves without regard to the parent's 400 by 300: 50 - 300 is -250 and 60
        // + 400 is 460.
        s.dragBy(-300, 400);
        EXPECT_EQ(s.control->geometry(), QRect(-250, 460, 100, 50)) << "moved far outside, size kept";
        s.mouse.MouseLeave(s.control);
        EXPECT_FALSE(s.mouse.pressed);
        EXPECT_EQ(s.mouse.CurrentCursor(), TShapeMouse::crDefault);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        s.dragBy(10, 10);
        EXPECT_EQ(s.control->geometry(), QRect(-250, 460, 100, 50)) << "the drag ended";
    }
    {
        Shape s;
        // Pressed without a move before it, so no zone has been set and the drag has nothing to
        // act on.
        s.mouse.MouseDown(s.control, Qt::LeftButton, {}, 5, 5);
        s.dragBy(30, 30);
        EXPECT_EQ(s.control->geometry(), QRect(50, 60, 100, 50)) << "no zone: nothing moves";
    }
}
