// The sheets of the test windows keep every text whole: an edit window's
// column widens to a value typed, pasted or delivered into it (a width the
// user dragged wider stays), and a row of the edit and the list windows
// grows with a remark of several lines and shrinks back once it is shortened.

#include "Testwindowstestsupport.h"

#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Columninfo.h"
#include "organize/Plateloadingtest.h"
#include "organize/Testwindowhooks.h"
#include "windows/tests/Insitutestdlg.h"
#include "windows/tests/Insitutesteditdlg.h"
#include "windows/tests/Simpletesteditdlg.h"
#include "windows/tests/Testeditdlg.h"
#include "windows/tests/Testlistdlg.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMouseEvent>
#include <functional>
#include <string>

namespace wintest {
namespace {

using quarn::platform::Answer;

// The room the painter leaves beside a text: 2 pixels left, 3 right (the grid
// line included); above and below, 1 and 2.
constexpr int kTextInset = 5;
constexpr int kTextInsetVertical = 3;

int columnOf(const organize::TBasicTest& test, const QString& key)
{
    for (int c = 0; c < test.GetColumnCount(); ++c)
        if (test.GetColumn(c)->key == key)
            return c;
    return -1;
}

// The first cell of the sheet whose text is cut by its column, as
// "column,row: text", or empty. Check boxes and buttons are the grid's own
// tests; merged cells are left out.
std::string firstCutCell(TAdvStringGrid* grid)
{
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = grid->FixedCols(); c < grid->ColCount(); ++c) {
            const QString text = grid->DisplayText(c, r);
            if (text.isEmpty() || grid->HasCheckBox(c, r) || grid->IsMergedCell(c, r))
                continue;
            const QFontMetrics fm(grid->CellFont(c, r));
            int widest = 0;
            for (const QString& line : text.split(u'\n'))
                widest = std::max(widest, fm.horizontalAdvance(line));
            if (grid->ColWidths(c) < widest + kTextInset)
                return QStringLiteral("%1,%2: %3 (%4 < %5)")
                    .arg(c)
                    .arg(r)
                    .arg(text)
                    .arg(grid->ColWidths(c))
                    .arg(widest + kTextInset)
                    .toStdString();
        }
    return {};
}

// Whether every line of the cell shows inside the rectangle its text is
// painted in.
bool showsEveryLine(TAdvStringGrid* grid, int col, int row)
{
    const QString text = grid->DisplayText(col, row);
    const QFontMetrics fm(grid->CellFont(col, row));
    const int lines = int(text.count(u'\n')) + 1;
    const QRect area = grid->CellTextRect(col, row, grid->CellRect(col, row));
    const QRect needed = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text);
    return grid->RowHeights(row) >= lines * fm.lineSpacing() + kTextInsetVertical && area.height() >= needed.height();
}

// Types the lines into the cell with the keys a user presses: Ctrl+Enter
// between lines, Enter at the end. The first key opens the editor and
// replaces what the cell held.
void typeLines(TAdvStringGrid* grid, int col, int row, const QStringList& lines)
{
    grid->setFocus();
    grid->FocusCell(col, row);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (k > 0)
            QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return, Qt::ControlModifier);
        for (const QChar ch : lines[k])
            QTest::keyClicks(grid->EditMode() ? grid->InplaceEditor() : static_cast<QWidget*>(grid), QString(ch));
    }
    QTest::keyClick(grid->EditMode() ? grid->InplaceEditor() : static_cast<QWidget*>(grid), Qt::Key_Return);
}

// Drags the right border of the column's header by dx pixels.
void dragColumnBorder(TAdvStringGrid* grid, int col, int dx)
{
    const QRect header = grid->CellRect(col, 0);
    const QPoint border(header.right() + 1, header.center().y());
    QWidget* band = grid->childAt(border - QPoint(1, 0));
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band, grid->viewport());
    const QPoint start = band->mapFrom(grid, border);
    const QPoint end = start + QPoint(dx, 0);
    QTest::mousePress(band, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(end), band->mapToGlobal(QPointF(end)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(band, &move);
    QTest::mouseRelease(band, Qt::LeftButton, {}, end);
}

class SheetFitTest : public TestWindowsTest {
protected:
    using TShow = std::function<bool(QWidget*, organize::TBasicTest*)>;

    bool Edit(const TShow& show, organize::TBasicTest* test, const std::function<void(TTestEditDialog&)>& body)
    {
        return RunModal<TTestEditDialog>([&] { return show(owner.get(), test); }, body);
    }

    // A plate loading row of the site with its depths; its index.
    int PlateRow(organize::TBasicTest* test, TSite* site)
    {
        organize::TBasicData* row = dynamic_cast<organize::TPlateLoadingTest*>(test)->AppendData();
        row->SetSiteId(site->GetId());
        const int index = test->GetDataCount() - 1;
        QString top = QStringLiteral("1.00");
        QString bottom = QStringLiteral("1.30");
        test->SetCellText(columnOf(*test, QStringLiteral("st_depth")), index, top);
        test->SetCellText(columnOf(*test, QStringLiteral("ed_depth")), index, bottom);
        return index;
    }
};

// Values typed into a blank row of each kind of edit window: every column
// still shows every text whole, the plate's area ("0.070", shown with five
// decimals) among them, where the header alone had sized the column.
TEST_F(SheetFitTest, AValueTypedIntoAnEditWindowShowsWhole)
{
    struct Case {
        const char* what;
        const char16_t* code;
        TShow show;
        const char* key;
        const char16_t* typed;
    };
    const Case cases[] = {
        {"plate area", u"B1521", ShowPlateLoadingTestEditDialog, "area", u"0.070"},
        {"plate modulus", u"B1521", ShowPlateLoadingTestEditDialog, "deformation_modulus", u"123456.789"},
        {"plate remark", u"B1521", ShowPlateLoadingTestEditDialog, "comment", u"loaded twice after rain"},
        {"Lugeon value", u"B1323", ShowLugeonTestEditDialog, "lugeon_value", u"123456789.25"},
        {"PS speed", u"B1122", ShowPSLoggingTestEditDialog, "speed", u"-1234567"},
        {"water content", u"A1203",
         [](QWidget* owner, organize::TBasicTest* test) { return ShowSimpleTestEditDialog(owner, test, 3); },
         "water_content", u"1234567.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document()->Clear();
        AddSite(QStringLiteral("B-1"));
        organize::TBasicTest* test = AnyTest(QString::fromUtf16(c.code));
        const int column = columnOf(*test, QString::fromLatin1(c.key));
        ASSERT_GE(column, 0);
        messages().scriptAnswer(Answer::Yes);
        EXPECT_TRUE(Edit(c.show, test, [&](TTestEditDialog& e) {
            TAdvStringGrid* grid = e.DataSheet;
            const int gridCol = column + grid->FixedCols() - 1;
            ASSERT_EQ(grid->Cells(gridCol, 0), test->GetColumn(column)->caption);
            const int before = grid->ColWidths(gridCol);
            TypeIntoCell(grid, gridCol, 1, QString::fromUtf16(c.typed));
            ASSERT_FALSE(grid->DisplayText(gridCol, 1).isEmpty());
            EXPECT_GT(grid->ColWidths(gridCol), before);
            EXPECT_EQ(firstCutCell(grid), "");
        }));
    }
}

// A delivered area at the opening, a value pasted with Ctrl+V over two rows:
// whole. A column the user dragged wider keeps its width when a short text
// is typed, and widens further for a text longer than it.
TEST_F(SheetFitTest, DeliveredAndPastedValuesShowWholeAndADraggedWidthStays)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    organize::TBasicTest* test = AnyTest(QStringLiteral("B1521"));
    const int area = columnOf(*test, QStringLiteral("area"));
    const int comment = columnOf(*test, QStringLiteral("comment"));
    const int row = PlateRow(test, site);
    ASSERT_TRUE(
        test->GetData(row)->SetDeliveredText(test->GetColumn(area)->GetSourceIndex(0), QStringLiteral("0.070")));
    PlateRow(test, site);
    messages().scriptAnswer(Answer::Yes);
    EXPECT_TRUE(Edit(ShowPlateLoadingTestEditDialog, test, [&](TTestEditDialog& e) {
        TAdvStringGrid* grid = e.DataSheet;
        EXPECT_TRUE(grid->DisplayText(area, 1).startsWith(QStringLiteral("0.07")));
        EXPECT_EQ(firstCutCell(grid), "");

        QApplication::clipboard()->setText(QStringLiteral("98765.4321\r\n0.5\r\n"));
        grid->setFocus();
        grid->FocusCell(area, 1);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(grid->DisplayText(area, 1), QStringLiteral("98765.43210"));
        EXPECT_EQ(firstCutCell(grid), "");

        dragColumnBorder(grid, comment, 120);
        const int dragged = grid->ColWidths(comment);
        ASSERT_GE(dragged, 120);
        TypeIntoCell(grid, comment, 1, QStringLiteral("ok"));
        ASSERT_EQ(grid->Cells(comment, 1), QStringLiteral("ok"));
        EXPECT_EQ(grid->ColWidths(comment), dragged);
        const QString longer(60, u'x');
        TypeIntoCell(grid, comment, 2, longer);
        ASSERT_EQ(grid->Cells(comment, 2), longer);
        EXPECT_GT(grid->ColWidths(comment), dragged);
        EXPECT_EQ(firstCutCell(grid), "");
    }));
}

// A remark of two lines typed with Ctrl+Enter in the edit window: its row
// grows to show both, the other rows stay; one line again, the row shrinks
// back. The remark kept in the test shows its lines in the list window at
// the opening; three lines typed there grow the row, one shrinks it.
TEST_F(SheetFitTest, ARowShowsEveryLineOfItsRemarkAndShrinksBack)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    organize::TBasicTest* test = AnyTest(QStringLiteral("B1521"));
    const int comment = columnOf(*test, QStringLiteral("comment"));
    PlateRow(test, site);
    PlateRow(test, site);
    const int plain = 22;
    messages().scriptAnswer(Answer::Yes);
    EXPECT_TRUE(Edit(ShowPlateLoadingTestEditDialog, test, [&](TTestEditDialog& e) {
        TAdvStringGrid* grid = e.DataSheet;
        ASSERT_EQ(grid->RowHeights(1), plain);
        typeLines(grid, comment, 1, {QStringLiteral("soft"), QStringLiteral("settled")});
        ASSERT_EQ(grid->Cells(comment, 1), QStringLiteral("soft\r\nsettled"));
        EXPECT_GT(grid->RowHeights(1), plain);
        EXPECT_TRUE(showsEveryLine(grid, comment, 1)) << grid->RowHeights(1);
        EXPECT_EQ(grid->RowHeights(2), plain);

        typeLines(grid, comment, 1, {QStringLiteral("soft")});
        ASSERT_EQ(grid->Cells(comment, 1), QStringLiteral("soft"));
        EXPECT_EQ(grid->RowHeights(1), plain);

        typeLines(grid, comment, 2, {QStringLiteral("a"), QStringLiteral("b")});
        EXPECT_TRUE(showsEveryLine(grid, comment, 2)) << grid->RowHeights(2);
        // An undo fills the sheet again: the step before had one line.
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(grid->Cells(comment, 2), QString());
        EXPECT_EQ(grid->RowHeights(2), plain);
        typeLines(grid, comment, 2, {QStringLiteral("a"), QStringLiteral("b")});
        ASSERT_EQ(grid->Cells(comment, 2), QStringLiteral("a\r\nb"));
    }));
    ASSERT_EQ(test->GetDataCount(), 2);

    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    TTestListDialog* list = InsituTestDialogOfKind(52);
    ASSERT_NE(list, nullptr);
    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list));
    TAdvStringGrid* grid = list->DataSheet;
    const int listCol = comment + 1;
    ASSERT_EQ(grid->Cells(listCol, 2), QStringLiteral("a\r\nb"));
    EXPECT_TRUE(showsEveryLine(grid, listCol, 2)) << grid->RowHeights(2);
    EXPECT_EQ(grid->RowHeights(1), plain);
    typeLines(grid, listCol, 1, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    ASSERT_EQ(grid->Cells(listCol, 1), QStringLiteral("x\r\ny\r\nz"));
    EXPECT_TRUE(showsEveryLine(grid, listCol, 1)) << grid->RowHeights(1);
    EXPECT_GT(grid->RowHeights(1), grid->RowHeights(2));
    typeLines(grid, listCol, 1, {QStringLiteral("x")});
    ASSERT_EQ(grid->Cells(listCol, 1), QStringLiteral("x"));
    EXPECT_EQ(grid->RowHeights(1), plain);
    list->close();
    Settle();
}

} // namespace
} // namespace wintest
