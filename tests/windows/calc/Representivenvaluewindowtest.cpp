// The representative N value window on the real sheet: opening by kind,
// the accuracy menu, the examination page (statistics, reject by mouse,
// refused edits, the method shown), the direct value with its wait, the
// settings page and the document's modified mark.

#include "../../calc/Nvaluetestsupport.h"
#include "../../draw/Metafileparser.h"

#include "app/takein/Takeininstall.h"
#include "dataio/Zipfileio.h"
#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "document/Projectsitemanager.h"
#include "values/Depthrecord.h"
#include "windows/calc/Frequencygraph.h"
#include "document/Datamanager.h"
#include "document/Importseam.h"
#include "foundation/Delayevaluation.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "grid/Advstringgrid.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/calc/Calcwindowsinstall.h"
#include "windows/calc/Representivenvaluedlg.h"
#include "windows/calc/Frequencystepsetupdlg.h"
#include "windows/calc/Selectlayergroupdlg.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <iostream>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <map>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

using calc::representive_n_value::ecCalcMethod;
using calc::representive_n_value::ecLimit;

namespace {

// Sends a left click to the middle of a cell. CellRect() is taken in the grid's coordinates, while
// the event goes to the viewport, so the point is mapped before it is sent; without the mapping
// the click would be off by whatever the frame and margins add.
void clickCell(TAdvStringGrid* grid, int col, int row)
{
    QRect rect = grid->CellRect(col, row);
    bool state = false;
    // For a cell with a check box the target shrinks to the box itself, since the middle of a wide
    // cell may lie beside it. The state written here is not used; the return value alone tells
    // whether there is a box.
    if (grid->GetCheckBoxState(col, row, state))
        rect = grid->CheckBoxRect(rect);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, rect.center()));
}

// Types text into the cell's own editor, opened by a double click as the
// user opens it, and leaves the editor with Return.
void typeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    const QPoint at = grid->viewport()->mapFrom(grid, grid->CellRect(col, row).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    // The double click is sent only if the first click has not already opened the editor, because
    // another click inside an open editor would merely move its cursor.
    if (!grid->InplaceEditor())
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QWidget* editor = grid->InplaceEditor();
    if (!editor) {
        // ADD_FAILURE records the failure without ending the test, so the caller carries on after
        // this early return and its own checks then fail too.
        ADD_FAILURE() << "no editor opens in cell " << col << ", " << row;
        return;
    }
    // Selecting everything first makes the typed text replace the old content instead of being
    // added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// Clicks 6 pixels from the left edge at half height, where the round mark is. A radio button
// reacts only within its mark and label, so a click in the middle of one laid out much wider than
// its label could miss.
void clickRadio(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

// Finds the tab by its page widget rather than by number, so the tests go on working if the pages
// change their order. The page must belong to the tab widget: indexOf() gives -1 otherwise, and
// the click would have no tab to hit.
void clickPage(QTabWidget* pages, QWidget* page)
{
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      pages->tabBar()->tabRect(pages->indexOf(page)).center());
}

// Used for the layer tabs, whose index follows the order of the layers in the fixture: 0 is A, 1
// is B.
void clickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

} // namespace

// Gives each test one site with two layers and a single data set. A reaches down to 5 m and holds
// 10, 20 and 30, which average 20 with a sample deviation of 10; B reaches down to 10 m and holds
// a single 4, the case without a deviation. Most expected numbers in the tests below come from
// these four values.
class RepresentiveNValueWindowTest : public calctest::NValueTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the layers, the site and the data set below are all
        // made through its helpers. The windows are installed before any test asks
        // ShowCalcDialog() for one.
        NValueTest::SetUp();
        calc::InstallCalcWindows();
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 5.0}, {b, 10.0}});
        // A: 10, 20, 30; B: 4.
        AddRecord(site, "1.00", "1.30", 10, 300);
        // The last argument is the driven length in millimetres and agrees with the two depths:
        // 2.00 to 2.30 m is 300. A record from 4.00 to 4.25 m would take 250.
        AddRecord(site, "2.00", "2.30", 20, 300);
        AddRecord(site, "3.00", "3.30", 30, 300);
        AddRecord(site, "6.00", "6.30", 4, 300);
        // The rows are rebuilt once the records are in, and the data set is added after that, so
        // it starts from all four values.
        RebuildRows();
        object = AddDataSet();
    }
    void TearDown() override
    {
        // Many tests end with the window still open. It is deleted here while the document it
        // shows still exists, before the base fixture takes that down; a test that has already
        // deleted it finds a null instance.
        if (TRepresentiveNValueDialog* w = TRepresentiveNValueDialog::Instance())
            delete w;
        // Objects given to deleteLater() are destroyed only when their deferred-delete event is
        // delivered, and no event loop runs between tests. Delivering the events here keeps
        // widgets of one test from living on into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Some tests install a scripted runner that is a local variable of the test. An empty
        // runner replaces it so that nothing refers to the finished test's object.
        quarn::platform::setModalRunner({});
        NValueTest::TearDown();
        calc::InstallCalcWindows();
    }
    // Shows the window and waits until it is exposed, since the mouse clicks and the painted graph
    // need a window that is really on screen. It returns a value, so the fatal ASSERT macros
    // cannot be used inside; it may return null, and each caller checks that itself.
    TRepresentiveNValueDialog* Open()
    {
        EXPECT_TRUE(calc::ShowCalcDialog(nullptr, NSheet()));
        TRepresentiveNValueDialog* w = TRepresentiveNValueDialog::Instance();
        if (w) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // Goes to the examination page by a click on its tab, so the page change takes the same path
    // as the user's. It passes on the null of a failed Open().
    TRepresentiveNValueDialog* OpenExamination()
    {
        TRepresentiveNValueDialog* w = Open();
        if (w)
            clickPage(w->Pages, w->ExaminationTab);
        return w;
    }
    // Looks the row up in the current data set at each call. A test that replaces the document has
    // to renew both object and the layer pointer before it calls this again.
    calc::TRepresentiveNValueCalcData* Row(TLayer* layer) const { return RowOf(object, layer); }

    // These four are plain pointers into the document and are not freed by the fixture. They go
    // stale once the document is cleared or replaced.
    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* object = nullptr;
};

// Checks the three page titles, that a second request reuses the open window, and that the
// accuracy menu shows exactly one check mark for a stored accuracy.
TEST_F(RepresentiveNValueWindowTest, OpensByKindOnceWithItsPagesAndAccuracyMenu)
{
    TRepresentiveNValueDialog* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("代表N値"));
    ASSERT_EQ(w->Pages->count(), 3);
    EXPECT_EQ(w->Pages->tabText(0), QStringLiteral("総括表"));
    EXPECT_EQ(w->Pages->tabText(1), QStringLiteral("検討表"));
    EXPECT_EQ(w->Pages->tabText(2), QStringLiteral("計算方法の設定"));
    EXPECT_TRUE(calc::ShowCalcDialog(nullptr, NSheet()));
    EXPECT_EQ(TRepresentiveNValueDialog::Instance(), w) << "a second Show brings up the same window";
    // Deleting the window clears the way for the loop below, where each accuracy has to be read by
    // a newly built window.
    delete w;

    // The accuracy's check mark, any other value on 有効桁数を2桁とする.
    struct {
        quarn::ecAccuracy accuracy;
        int item;
    } const cases[] = {{static_cast<quarn::ecAccuracy>(1), 0},
                       {static_cast<quarn::ecAccuracy>(2), 2},
                       {static_cast<quarn::ecAccuracy>(8), 1},
                       {static_cast<quarn::ecAccuracy>(7), 1}};
    // The accuracy is set before the window opens, so the check mark comes from loading and not
    // from a menu click. The item number indexes the array below: accuracy 2 has to check entry 2,
    // the one-decimal item, while 8 and 7 both land on entry 1.
    for (const auto& c : cases) {
        NSheet()->SetAccuracy(c.accuracy);
        w = Open();
        ASSERT_NE(w, nullptr);
        QAction* items[] = {w->maNumeric, w->maDigit2, w->maSubDecimal1};
        // All three items are compared, so a second check mark left on fails as well as a missing
        // one.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(items[i]->isChecked(), i == c.item) << static_cast<int>(c.accuracy) << " item " << i;
        delete w;
    }
}

// Triggers the whole-number accuracy while neither of the two pages it affects is visible, then
// reads both. The value of A goes from "20.0" to "20" without either page being opened again.
TEST_F(RepresentiveNValueWindowTest, IntegerAccuracyRedrawsBothPagesEvenOnTheSettingsPage)
{
    NSheet()->SetAccuracy(static_cast<quarn::ecAccuracy>(2));
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->RepresentiveNValueEdit->text(), QStringLiteral("20.0"));
    // Copying the graph is offered on the examination page and is off on the settings page, so the
    // two checks around the page change belong together.
    EXPECT_TRUE(w->meFrequencyGraphCopy->isEnabled());
    clickPage(w->Pages, w->SetupTab);
    EXPECT_FALSE(w->meFrequencyGraphCopy->isEnabled());
    w->maNumeric->trigger();
    EXPECT_EQ(static_cast<int>(NSheet()->GetAccuracy()), 1);
    EXPECT_EQ(w->RepresentiveNValueEdit->text(), QStringLiteral("20"));
    EXPECT_EQ(w->SummarySheet->Cells(10, 2), QStringLiteral("20"));
}

// Reads the examination page of A before and after the 30 is rejected by a real mouse click, then
// tries the list's columns for editing.
TEST_F(RepresentiveNValueWindowTest, ExaminationShowsTheLayerAndARejectByMouseUpdatesIt)
{
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->LayerTabs->count(), 2);
    EXPECT_EQ(w->LayerTabs->tabText(0), QStringLiteral("A"));
    TAdvStringGrid* g = w->NValueListSheet;
    // Two heading lines and one line for each of A's three records. List line r therefore shows
    // record r - 2 of the layer.
    ASSERT_EQ(g->RowCount(), 5);
    EXPECT_EQ(g->Cells(0, 0), QStringLiteral("孔番"));
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("実測"));
    EXPECT_EQ(g->Cells(0, 2), QStringLiteral("No.1"));
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("1.00～1.30"));
    // Worked from 10, 20, 30: the average is 60 / 3 = 20, the deviation is the square root of (100
    // + 0 + 100) / 2 = 10, dividing by one less than the count, and the coefficient is 10 / 20 =
    // 0.50.
    EXPECT_EQ(w->CountEdit->text(), QStringLiteral("3"));
    EXPECT_EQ(w->MinEdit->text(), QStringLiteral("10.0"));
    EXPECT_EQ(w->MaxEdit->text(), QStringLiteral("30.0"));
    EXPECT_EQ(w->AverageEdit->text(), QStringLiteral("20.0"));
    EXPECT_EQ(w->StdDevEdit->text(), QStringLiteral("10.0"));
    EXPECT_EQ(w->CoVarEdit->text(), QStringLiteral("0.50"));
    EXPECT_TRUE(w->DefaultMethodRadio->isChecked());
    EXPECT_EQ(w->CalcMethodEdit->text(), QStringLiteral("平均値"));
    EXPECT_TRUE(w->RepresentiveNValueEdit->isReadOnly());

    // Looks for at least one pixel of exactly this colour. The comparison has no tolerance, so it
    // works for solid fills and not for blended edges.
    const auto hasColour = [](const QImage& image, const QColor& colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) == colour)
                    return true;
        return false;
    };
    const QColor grey(0xbf, 0xbf, 0xbf);
    // Without this check before the click, the same search after it could succeed on a grey that
    // had been in the picture from the start.
    EXPECT_FALSE(hasColour(w->GraphView->pixmap().toImage(), grey)) << "nothing rejected yet";
    // The representative value follows the sheet's accuracy and reads "20", while the average
    // beside it has its own fixed decimal and reads "20.0".
    EXPECT_EQ(w->RepresentiveNValueEdit->text(), QStringLiteral("20"));

    // Cleared right before the click, so the mark tested further down can come only from the
    // reject.
    document()->SetModified(false);
    clickCell(g, 4, 4); // the 30
    // Without the 30 the layer holds 10 and 20: the average is 15, the count 2 and the maximum 20.
    // The rejected record stays listed, so that the user can take it back.
    EXPECT_EQ(w->RepresentiveNValueEdit->text(), QStringLiteral("15"));
    EXPECT_TRUE(hasColour(w->GraphView->pixmap().toImage(), grey)) << "the 30 drawn as rejected";
    bool state = false;
    ASSERT_TRUE(g->GetCheckBoxState(4, 4, state));
    EXPECT_TRUE(state);
    EXPECT_TRUE(Row(a)->GetNValue(2)->GetReject());
    EXPECT_EQ(w->CountEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(w->AverageEdit->text(), QStringLiteral("15.0"));
    EXPECT_EQ(w->MaxEdit->text(), QStringLiteral("20.0"));
    EXPECT_EQ(g->RowCount(), 5) << "the list keeps its lines";
    EXPECT_TRUE(document()->IsModified());

    // Only the remark column takes an edit; it is stored trimmed.
    QString text = QStringLiteral("  x ");
    bool valid = true;
    // The validation callback is called directly, as the grid would call it: it gets the text and
    // the verdict by reference and may change both.
    g->OnCellValidate(g, 5, 2, text, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(Row(a)->GetNValue(0)->GetComment(), QStringLiteral("x"));
    for (int col : {0, 1, 2, 3}) {
        // The flag is set again on each round because the refusal of the column before has left it
        // false.
        valid = true;
        text = QStringLiteral("9");
        g->OnCellValidate(g, col, 2, text, valid);
        EXPECT_FALSE(valid) << col;
    }
    // Typed by the user into the remark cell.
    typeIntoCell(g, 5, 3, QStringLiteral(" typed "));
    EXPECT_EQ(Row(a)->GetNValue(1)->GetComment(), QStringLiteral("typed"));
}

// A count stopped short of 30 cm ("60/250") shows whole in the list's
// "実測" column: the column widens to the text as it is painted, in the
// cell's font and within its inset, and no column gets narrower than laid
// out. Another layer's shorter texts give the laid-out widths back.
TEST_F(RepresentiveNValueWindowTest, ListColumnsFitTheirTexts)
{
    // A length of 250 instead of 300 makes the count appear as "60/250", which is wider than the
    // plain numbers that the column is laid out for.
    AddRecord(site, "4.00", "4.25", 60, 250);
    RebuildRows();
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    TAdvStringGrid* g = w->NValueListSheet;
    // The laid-out widths in pixels, one for each column of the list. The loops below index this
    // array by the grid's column count, so a new column needs an entry here.
    const int laidOut[] = {92, 94, 42, 45, 49, 176};
    int line = -1;
    for (int r = g->FixedRows(); r < g->RowCount(); ++r)
        if (g->Cells(2, r) == u"60/250")
            line = r;
    // The line stays -1 if the text was not found. Stopping here keeps the width checks from
    // passing on a list that lacks the long text.
    ASSERT_GE(line, 0) << "the short count is listed";
    for (int r = 0; r < g->RowCount(); ++r) {
        for (int c = 0; c < g->ColCount(); ++c) {
            // A merged cell draws its text across several cells, so comparing that text with the
            // width of one column would say nothing.
            if (g->IsMergedCell(c, r))
                continue;
            const QString text = g->Cells(c, r);
            // Measured with the font of the cell itself and on the viewport, the widget that is
            // painted on, so the result matches the drawn width. The room below is the cell less
            // its inset, not the full column.
            const int needed = QFontMetrics(g->CellFont(c, r), g->viewport()).horizontalAdvance(text);
            const int room = g->CellTextRect(c, r, g->CellRect(c, r)).width();
            EXPECT_GE(room, needed) << c << ", " << r << ": " << text.toStdString();
        }
    }
    // Strictly greater, to prove that the column really grew; if the laid-out width had been
    // enough for the text, the rest of the test would show nothing.
    EXPECT_GT(g->ColWidths(2), laidOut[2]);
    for (int c = 0; c < g->ColCount(); ++c)
        EXPECT_GE(g->ColWidths(c), laidOut[c]) << c;

    clickTab(w->LayerTabs, 1);
    // Confirms that the list now shows B before the widths are compared. They must be equal here
    // and not just large enough, so a column that stays wide after a long text fails.
    ASSERT_EQ(g->Cells(2, 2), QStringLiteral("4"));
    for (int c = 0; c < g->ColCount(); ++c)
        EXPECT_EQ(g->ColWidths(c), laidOut[c]) << c;
}

// Shows a layer first with a method that has no button, then with a reference to the other layer,
// and follows the reference into the summary.
TEST_F(RepresentiveNValueWindowTest, MethodsAndReferencesAreShown)
{
    calc::TRepresentiveNValueCalcData* rowB = Row(b);
    rowB->SetCalcMethod(ecCalcMethod::mode);
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    clickTab(w->LayerTabs, 1);
    EXPECT_TRUE(w->DefaultMethodRadio->isChecked());
    EXPECT_EQ(w->CalcMethodEdit->text(), QStringLiteral("不明"));

    calc::TLayerReferenceChoice choice;
    // A reference is made in three steps: collect the possible targets, pick one by its layer id,
    // and apply the choice. Both calls report failure by their result.
    ASSERT_TRUE(rowB->CollectReferenceChoices(choice));
    choice.chosenLayer = a->GetId();
    ASSERT_TRUE(rowB->ApplyReference(choice));
    rowB->SetCalcMethod(ecCalcMethod::altanative);
    // The row was changed behind the window's back. Going to the other tab and returning makes the
    // page load it again.
    clickTab(w->LayerTabs, 0);
    clickTab(w->LayerTabs, 1);
    EXPECT_TRUE(w->AltanativeValueRadio->isChecked());
    EXPECT_EQ(w->ReferenceSourceEdit->text(), QStringLiteral("Aを参照"));
    EXPECT_TRUE(w->SetAltanativeValueButton->isEnabled());
    clickPage(w->Pages, w->SummaryTab);
    EXPECT_EQ(w->SummarySheet->Cells(9, 3), QStringLiteral("参照値"));
    EXPECT_EQ(w->SummarySheet->Cells(9, 2), QStringLiteral("平均値"));
}

// The method field and the summary say the method a layer's value was
// formed by: a layer of one value has no deviation and takes the value.
TEST_F(RepresentiveNValueWindowTest, TheMethodShownIsTheOneTheLayerApplied)
{
    // One method and one layer with the three texts expected for them. The tab number also gives
    // the summary line, 2 + tab. The examination page and the summary word the same method
    // differently, so each has its own text.
    struct Case {
        ecCalcMethod method;
        int tab;
        const char* field;
        const char* summary;
        const char* value;
    };
    // For A the value is 20 - 10 / 2 = 15. B has one value and so no deviation: the same method
    // falls back to the average, 4.0. The discriminant method comes out as the reduced average for
    // A and as the plain average for B.
    const Case cases[] = {
        {ecCalcMethod::average_minus_half_s_dev, 0, "平均値-(標準偏差/2)", "平均値-標準偏差/2", "15"},
        {ecCalcMethod::average_minus_half_s_dev, 1, "平均値", "平均値", "4.0"},
        {ecCalcMethod::average, 1, "平均値", "平均値", "4.0"},
        {ecCalcMethod::discriminant, 0, "平均値-(標準偏差/2)", "平均値-標準偏差/2", "15"},
        {ecCalcMethod::discriminant, 1, "平均値", "平均値", "4.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " tab " << c.tab);
        // The default method is set on the data set before the window opens; both layers follow it
        // because neither has a method of its own here.
        object->SetDefaultMethod(c.method);
        TRepresentiveNValueDialog* w = OpenExamination();
        ASSERT_NE(w, nullptr);
        clickTab(w->LayerTabs, c.tab);
        EXPECT_EQ(w->CalcMethodEdit->text(), QString::fromUtf8(c.field));
        EXPECT_EQ(w->RepresentiveNValueEdit->text(), QString::fromLatin1(c.value));
        clickPage(w->Pages, w->SummaryTab);
        EXPECT_EQ(w->SummarySheet->Cells(9, 2 + c.tab), QString::fromUtf8(c.summary));
        delete w;
        // Each case builds a new window, so what the previous one left for deferred deletion is
        // destroyed before the next opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Follows a typed value through its wait: it is stored when the wait ends, also when the field was
// emptied, and a change of layer in between stores it in the layer it was typed for. Merely
// showing a value must store nothing.
TEST_F(RepresentiveNValueWindowTest, DirectValueIsStoredByTypingOnlyAndIntoItsOwnLayer)
{
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    // Only A is switched to the direct value. B stays on the default method, which the last part
    // of the test relies on.
    clickRadio(w->UserInputRadio);
    ASSERT_EQ(Row(a)->GetCalcMethod(), ecCalcMethod::user);
    EXPECT_FALSE(w->RepresentiveNValueEdit->isReadOnly());
    w->RepresentiveNValueEdit->setFocus();
    w->RepresentiveNValueEdit->selectAll();
    QTest::keyClicks(w->RepresentiveNValueEdit, QStringLiteral("15"));
    EXPECT_TRUE(w->DelayEvaluation().IsPending());
    // Calls the handler directly instead of letting the time pass, which keeps the test quick and
    // independent of the clock.
    w->OnDelayedEvaluation(w->RepresentiveNValueEdit); // the wait fires
    EXPECT_DOUBLE_EQ(Row(a)->GetResult(), 15.0);
    // Storing a direct value also writes a standard remark, in the row and in the field. The part
    // on the user's own remark below depends on that.
    EXPECT_EQ(Row(a)->GetComment(), QStringLiteral("値を指定した"));
    EXPECT_EQ(w->CommentEdit->text(), QStringLiteral("値を指定した"));

    // Emptied: no value.
    w->RepresentiveNValueEdit->selectAll();
    QTest::keyClick(w->RepresentiveNValueEdit, Qt::Key_Backspace);
    w->OnDelayedEvaluation(w->RepresentiveNValueEdit);
    // An empty field is stored as the special no-value number, not as 0, and has to be asked for
    // by its own test function.
    EXPECT_TRUE(quarn::IsNoValueDouble(Row(a)->GetResult()));

    // A user remark survives showing the layer again and a stray wait.
    QTest::keyClicks(w->RepresentiveNValueEdit, QStringLiteral("123"));
    w->OnDelayedEvaluation(w->RepresentiveNValueEdit);
    w->CommentEdit->setFocus();
    w->CommentEdit->selectAll();
    QTest::keyClicks(w->CommentEdit, QStringLiteral("mine"));
    // The remark has no wait: it is in the row as soon as it is typed.
    EXPECT_EQ(Row(a)->GetComment(), QStringLiteral("mine"));
    document()->SetModified(false);
    clickTab(w->LayerTabs, 1);
    clickTab(w->LayerTabs, 0);
    // No key was pressed since the layer was shown again, so this call has nothing to store. If it
    // stored the shown 123 regardless, the standard remark would replace "mine" and the project
    // would be marked.
    w->OnDelayedEvaluation(w->RepresentiveNValueEdit);
    EXPECT_DOUBLE_EQ(Row(a)->GetResult(), 123.0) << "showing stores nothing";
    EXPECT_EQ(Row(a)->GetComment(), QStringLiteral("mine"));
    EXPECT_FALSE(document()->IsModified());

    // Typed in A, then B shown before the wait: A takes the value, B nothing.
    const double bBefore = Row(b)->GetResult();
    w->RepresentiveNValueEdit->setFocus();
    w->RepresentiveNValueEdit->selectAll();
    QTest::keyClicks(w->RepresentiveNValueEdit, QStringLiteral("7"));
    clickTab(w->LayerTabs, 1);
    // The change of tab ends the wait by storing the 7 in A first. If the page changed layers with
    // the wait still running, the value could land in B.
    EXPECT_FALSE(w->DelayEvaluation().IsPending());
    EXPECT_DOUBLE_EQ(Row(a)->GetResult(), 7.0);
    EXPECT_DOUBLE_EQ(Row(b)->GetResult(), bBefore);

    // Read-only in the default mode: typing changes nothing.
    EXPECT_TRUE(w->RepresentiveNValueEdit->isReadOnly());
    QTest::keyClicks(w->RepresentiveNValueEdit, QStringLiteral("9"));
    EXPECT_FALSE(w->DelayEvaluation().IsPending());
    EXPECT_DOUBLE_EQ(Row(b)->GetResult(), bBefore);
}

// Leaving the direct value's edit, by a click elsewhere or by Return,
// stores the typed text at once; text that is no integer, or far too long a
// number, stores no value.
TEST_F(RepresentiveNValueWindowTest, LeavingTheDirectValueStoresItAtOnce)
{
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    clickRadio(w->UserInputRadio);
    const double bBefore = Row(b)->GetResult();
    // One way of leaving the field and what the row must hold afterwards. The name appears in the
    // failure messages.
    struct Case {
        const char* name;
        QString typed;
        bool byReturn;
        double stored; // the no-value real for none
    };
    // "1a" is refused as a whole instead of being read as 1. The ten thousand digits fit a line
    // edit's default length limit, so the text arrives uncut and fails as a number that is far too
    // large.
    const Case cases[] = {
        {"a click on the remark", QStringLiteral("15"), false, 15.0},
        {"Return", QStringLiteral("16"), true, 16.0},
        {"emptied", QString(), false, quarn::NoValueDouble},
        {"no number", QStringLiteral("1a"), true, quarn::NoValueDouble},
        {"ten thousand digits", QString(10000, u'9'), false, quarn::NoValueDouble},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 7 with the remark "x", which differ from every expected outcome. A
        // case that stored nothing would therefore be noticed.
        Row(a)->ChangeDirectValue(7.0, QStringLiteral("x"));
        // The row was set directly, so the page is made to load it again by going to B and back;
        // the field must then show the row's own text.
        clickTab(w->LayerTabs, 1);
        clickTab(w->LayerTabs, 0);
        ASSERT_EQ(w->RepresentiveNValueEdit->text(), Row(a)->GetResultText());
        QTest::mouseClick(w->RepresentiveNValueEdit, Qt::LeftButton);
        w->RepresentiveNValueEdit->selectAll();
        // Deleting the old text is already an edit, so the wait is running even in the case that
        // types nothing more.
        QTest::keyClick(w->RepresentiveNValueEdit, Qt::Key_Delete);
        if (!c.typed.isEmpty())
            w->RepresentiveNValueEdit->insert(c.typed); // one edit, as a paste
        ASSERT_TRUE(w->DelayEvaluation().IsPending());
        if (c.byReturn)
            QTest::keyClick(w->RepresentiveNValueEdit, Qt::Key_Return);
        else
            QTest::mouseClick(w->CommentEdit, Qt::LeftButton);
        EXPECT_FALSE(w->DelayEvaluation().IsPending());
        // The no-value number is recognised by its own function, not by comparing it as an
        // ordinary real.
        if (quarn::IsNoValueDouble(c.stored))
            EXPECT_TRUE(quarn::IsNoValueDouble(Row(a)->GetResult()));
        else
            EXPECT_DOUBLE_EQ(Row(a)->GetResult(), c.stored);
        // Also holds for the three cases that store no value: clearing the direct value writes the
        // standard remark just as setting one does.
        EXPECT_EQ(Row(a)->GetComment(), QStringLiteral("値を指定した"));
        EXPECT_EQ(w->CommentEdit->text(), QStringLiteral("値を指定した"));
        EXPECT_DOUBLE_EQ(Row(b)->GetResult(), bBefore) << "only the shown layer";
    }
}

// Loads the settings, applies one change and takes another back. The stored default method is the
// mode, which has no button, so it also shows what the page does with that.
TEST_F(RepresentiveNValueWindowTest, SettingsLoadApplyAndApplyToAll)
{
    object->SetDefaultMethod(ecCalcMethod::mode);
    TRepresentiveNValueDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->SetupTab);
    EXPECT_TRUE(w->AverageRadio->isChecked());
    EXPECT_TRUE(w->LimitationSoilRadio->isChecked());
    EXPECT_EQ(w->MaxSoilEdit->text(), QStringLiteral("50"));
    EXPECT_FALSE(w->IsSettingsModified());
    clickRadio(w->RejectSoilRadio);
    EXPECT_TRUE(w->IsSettingsModified());
    EXPECT_TRUE(w->ResetButton->isEnabled());
    QTest::mouseClick(w->ApplyButton, Qt::LeftButton);
    EXPECT_FALSE(w->IsSettingsModified());
    EXPECT_EQ(object->GetLimitSoil(), ecLimit::reject);
    // Only the soil limit was clicked, yet the method changes too: the page had loaded the mode as
    // the average, and applying stores the page as it is shown.
    EXPECT_EQ(object->GetDefaultMethod(), ecCalcMethod::average);

    // A second edit that is not applied. The reset returns to the value stored a moment ago, the
    // reject, not to the limitation that was there when the window opened.
    clickRadio(w->NoLimitSoilRadio);
    QTest::mouseClick(w->ResetButton, Qt::LeftButton);
    EXPECT_TRUE(w->RejectSoilRadio->isChecked()) << "戻す reloads the stored settings";
    EXPECT_FALSE(w->IsSettingsModified());
}

// A stored default method without a button (none, the mode) loads as the
// average, which applying stores; 全てのデータセットに設定 carries the
// settings to the other data set and recalculates its rows.
TEST_F(RepresentiveNValueWindowTest, DefaultMethodOutsideTheButtonsAndApplyToEveryDataSet)
{
    for (const int method : {0, 4}) {
        SCOPED_TRACE(method);
        object->SetDefaultMethod(static_cast<ecCalcMethod>(method));
        TRepresentiveNValueDialog* w = Open();
        ASSERT_NE(w, nullptr);
        clickPage(w->Pages, w->SetupTab);
        EXPECT_TRUE(w->AverageRadio->isChecked());
        EXPECT_EQ(static_cast<int>(object->GetDefaultMethod()), method) << "showing stores nothing";
        // Clicking away and back leaves the soil limit as it was loaded but counts as an edit, so
        // applying is left with the default method as the one thing that differs.
        clickRadio(w->RejectSoilRadio);
        clickRadio(w->LimitationSoilRadio);
        QTest::mouseClick(w->ApplyButton, Qt::LeftButton);
        EXPECT_EQ(object->GetDefaultMethod(), ecCalcMethod::average);
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    group::TGroup* other = AddGroup(QStringLiteral("G2"));
    // The second group takes in the same site, so its data set has rows for the same layers and
    // they can be looked up with the same layer pointers.
    other->AddSite(site->GetId());
    calc::TRepresentiveNValueCalcObject* second = AddDataSet(other);
    ASSERT_NE(second, nullptr);
    // Starts from a method other than the one applied below, so that the new value can come only
    // from applying to both sets.
    second->SetDefaultMethod(ecCalcMethod::average);
    TRepresentiveNValueDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->SetupTab);
    clickRadio(w->RejectSoilRadio);
    clickRadio(w->AverageMinusHalfStdDevRadio);
    QTest::mouseClick(w->ApplyAllTabsButton, Qt::LeftButton);
    EXPECT_FALSE(w->IsSettingsModified());
    for (calc::TRepresentiveNValueCalcObject* set : {object, second}) {
        EXPECT_EQ(set->GetLimitSoil(), ecLimit::reject);
        EXPECT_EQ(set->GetDefaultMethod(), ecCalcMethod::average_minus_half_s_dev);
        // Checks the results as well as the settings: both sets must have been recalculated and
        // not just been given the new method.
        EXPECT_DOUBLE_EQ(RowOf(set, a)->GetResult(), 15.0) << "10, 20, 30: 20 - 10 / 2";
    }
}

// Visits both layers and all three pages and closes the window. Loading fields from code must not
// pass for a user's edit, or looking at a sheet would be enough to mark the project.
TEST_F(RepresentiveNValueWindowTest, OpeningAndClosingLeaveTheMarkClear)
{
    document()->SetModified(false);
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    clickTab(w->LayerTabs, 1);
    clickPage(w->Pages, w->SummaryTab);
    clickPage(w->Pages, w->SetupTab);
    clickPage(w->Pages, w->ExaminationTab);
    w->close();
    EXPECT_FALSE(document()->IsModified());
}

// Chooses a reference through the modal dialog, which is answered by scripts, then confirms the
// same choice and cancels. Only the first of the three may change the row or mark the project.
TEST_F(RepresentiveNValueWindowTest, ReferenceIsChosenInTheDialog)
{
    quarn::platform::ScriptedModalRunner runner;
    runner.install();
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    clickTab(w->LayerTabs, 1);
    // Choosing the reference mode stores the method at once and enables the button, while the
    // target is still to be chosen in the dialog.
    clickRadio(w->AltanativeValueRadio);
    ASSERT_EQ(Row(b)->GetCalcMethod(), ecCalcMethod::altanative);
    ASSERT_TRUE(w->SetAltanativeValueButton->isEnabled());

    // OK under the layer choice: B refers to A.
    runner.script([](QDialog& form) {
        // The cast is to a reference, so it throws if some other dialog opens here instead of
        // going on with a null pointer.
        auto& d = dynamic_cast<TSelectLayerGroupDialog&>(form);
        EXPECT_TRUE(d.RefOtherLayerRadio->isChecked());
        EXPECT_EQ(d.RefOtherLayerCombo->currentText(), QStringLiteral("A"));
        EXPECT_FALSE(d.RefOtherGroupRadio->isEnabled()) << "one data set only";
        QTest::mouseClick(d.OkButton, Qt::LeftButton);
        return d.result();
    });
    // Cleared after the radio button, whose click had already changed the method, so that the mark
    // below belongs to the dialog.
    document()->SetModified(false);
    QTest::mouseClick(w->SetAltanativeValueButton, Qt::LeftButton);
    // Taking the reference fills in the rest: the source, a remark naming A, and A's value in A's
    // own notation.
    EXPECT_EQ(Row(b)->GetReferencedData(), Row(a));
    EXPECT_EQ(w->ReferenceSourceEdit->text(), QStringLiteral("Aを参照"));
    EXPECT_EQ(w->CommentEdit->text(), QStringLiteral("Aの値とした"));
    EXPECT_EQ(w->RepresentiveNValueEdit->text(), Row(a)->GetResultText());
    EXPECT_TRUE(document()->IsModified());

    // Confirming the same choice changes nothing; Cancel neither.
    runner.script([](QDialog& form) {
        auto& d = dynamic_cast<TSelectLayerGroupDialog&>(form);
        QTest::mouseClick(d.OkButton, Qt::LeftButton);
        return d.result();
    });
    // Both scripts are queued before the buttons are pressed, because each click blocks until its
    // dialog ends. They are used in order: OK for the first dialog, Cancel for the second.
    runner.script([](QDialog& form) {
        auto& d = dynamic_cast<TSelectLayerGroupDialog&>(form);
        QTest::mouseClick(d.CancelButton, Qt::LeftButton);
        return d.result();
    });
    document()->SetModified(false);
    QTest::mouseClick(w->SetAltanativeValueButton, Qt::LeftButton);
    QTest::mouseClick(w->SetAltanativeValueButton, Qt::LeftButton);
    EXPECT_EQ(Row(b)->GetReferencedData(), Row(a));
    EXPECT_FALSE(document()->IsModified());
    // Shows that no dialog opened beyond the three that had a script.
    EXPECT_EQ(runner.unscripted(), 0);
}

// Stored methods without a button of their own (none, the mode, a value of
// a damaged project) show the default button with "不明".
TEST_F(RepresentiveNValueWindowTest, MethodsWithoutAButtonShowTheDefaultAsUnknown)
{
    for (const int method : {0, 4, 9}) {
        SCOPED_TRACE(method);
        // The method is set directly in the row, since no button leads to these numbers, and the
        // mark is cleared afterwards so that it can only tell about the showing.
        Row(b)->SetCalcMethod(static_cast<ecCalcMethod>(method));
        document()->SetModified(false);
        TRepresentiveNValueDialog* w = OpenExamination();
        ASSERT_NE(w, nullptr);
        clickTab(w->LayerTabs, 1);
        EXPECT_TRUE(w->DefaultMethodRadio->isChecked());
        EXPECT_EQ(w->CalcMethodEdit->text(), QStringLiteral("不明"));
        // The default button appears checked, but the odd number must stay in the row: what the
        // page shows is not written back until the user chooses something.
        EXPECT_EQ(static_cast<int>(Row(b)->GetCalcMethod()), method) << "showing stores nothing";
        EXPECT_FALSE(document()->IsModified());
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A layer referring to its layer of another data set, chosen in the dialog,
// names that data set.
TEST_F(RepresentiveNValueWindowTest, AReferenceIntoAnotherDataSetNamesIt)
{
    group::TGroup* other = AddGroup(QStringLiteral("G2"));
    other->AddSite(site->GetId());
    // With a second data set over the same site, layer A exists in both, which is what enables the
    // choice of another group in the dialog.
    ASSERT_NE(AddDataSet(other), nullptr);
    quarn::platform::ScriptedModalRunner runner;
    runner.install();
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    // A is the layer shown when the page opens, so no tab is clicked first.
    clickRadio(w->AltanativeValueRadio);
    runner.script([](QDialog& form) {
        auto& d = dynamic_cast<TSelectLayerGroupDialog&>(form);
        EXPECT_TRUE(d.RefOtherGroupRadio->isEnabled());
        QTest::mouseClick(d.RefOtherGroupRadio, Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, d.RefOtherGroupRadio->height() / 2));
        EXPECT_EQ(d.RefOtherGroupCombo->currentText(), QStringLiteral("G2"));
        QTest::mouseClick(d.OkButton, Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(w->SetAltanativeValueButton, Qt::LeftButton);
    EXPECT_EQ(runner.unscripted(), 0);
    ASSERT_NE(Row(a)->GetReferencedData(), nullptr);
    // The target must be a row of the other set. Comparing the parent is needed because a row for
    // the same layer exists in this set too.
    EXPECT_NE(Row(a)->GetReferencedData()->GetParent(), object);
    EXPECT_EQ(w->ReferenceSourceEdit->text(), QStringLiteral("グループG2を参照"));
    EXPECT_EQ(w->CommentEdit->text(), QStringLiteral("G2の値とした"));
    clickPage(w->Pages, w->SummaryTab);
    EXPECT_EQ(w->SummarySheet->Cells(9, 2), QStringLiteral("参照値"));
}

// A has no other layer to refer to (B refers to A) but has its layer of
// another data set: OK on the empty layer choice is refused with its
// message and nothing is stored.
TEST_F(RepresentiveNValueWindowTest, OkWithoutAChosenItemIsRefusedWithItsMessage)
{
    group::TGroup* other = AddGroup(QStringLiteral("G2"));
    other->AddSite(site->GetId());
    ASSERT_NE(AddDataSet(other), nullptr);
    calc::TLayerReferenceChoice choice;
    // The reference from B to A is made directly in the data. From then on A cannot refer to B,
    // since the two would refer to each other in a circle.
    ASSERT_TRUE(Row(b)->CollectReferenceChoices(choice));
    choice.chosenLayer = a->GetId();
    ASSERT_TRUE(Row(b)->ApplyReference(choice));
    Row(b)->SetCalcMethod(ecCalcMethod::altanative);
    quarn::platform::ScriptedModalRunner runner;
    runner.install();
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    clickRadio(w->AltanativeValueRadio);
    // Read after the change of mode, so the comparison at the end covers the refused dialog alone.
    const double before = Row(a)->GetResult();
    messages().clear();
    document()->SetModified(false);
    runner.script([](QDialog& form) {
        auto& d = dynamic_cast<TSelectLayerGroupDialog&>(form);
        // The layer list is empty but the group choice is available, so the dialog still opens.
        // That is the difference from the case where the button itself refuses.
        EXPECT_EQ(d.RefOtherLayerCombo->count(), 0);
        EXPECT_TRUE(d.RefOtherGroupRadio->isEnabled());
        QTest::mouseClick(d.OkButton, Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(w->SetAltanativeValueButton, Qt::LeftButton);
    EXPECT_EQ(runner.unscripted(), 0);
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("代替値が選択されていません")});
    EXPECT_EQ(Row(a)->GetReferencedData(), nullptr);
    EXPECT_DOUBLE_EQ(Row(a)->GetResult(), before);
    EXPECT_TRUE(w->ReferenceSourceEdit->text().isEmpty());
}

// Asks for a reference when there is nothing to refer to: B, set to a direct value, is not
// offered, and there is no second data set. The message then comes in place of the dialog, so no
// runner is scripted.
TEST_F(RepresentiveNValueWindowTest, NoCandidateIsRefusedWithItsMessage)
{
    Row(b)->SetCalcMethod(ecCalcMethod::user);
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    clickRadio(w->AltanativeValueRadio);
    messages().clear();
    document()->SetModified(false);
    const double before = Row(a)->GetResult();
    QTest::mouseClick(w->SetAltanativeValueButton, Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("選択できる別層・別グループがありません")});
    EXPECT_EQ(Row(a)->GetReferencedData(), nullptr);
    EXPECT_DOUBLE_EQ(Row(a)->GetResult(), before);
}

namespace {

// Works on an imported boring, so unlike the other fixture it builds no layers or records. The
// tests bring in the boring and divide it into layers themselves.
class RepresentiveNValueRoadTest : public calctest::NValueTest {
protected:
    void SetUp() override
    {
        NValueTest::SetUp();
        calc::InstallCalcWindows();
    }
    void TearDown() override
    {
        // The same order as in the other fixture: the window first, then what it left for deferred
        // deletion, and the base with the document last.
        if (TRepresentiveNValueDialog* w = TRepresentiveNValueDialog::Instance())
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NValueTest::TearDown();
        calc::InstallCalcWindows();
    }
};

} // namespace

// One delivered boring with 31 SPT records, layers A to 23.80 m and B to
// 40.30 m: the examination page of A, a reject by mouse, and the flag after
// a save and a reopen.
TEST_F(RepresentiveNValueRoadTest, DeliveredBoringThroughTheExaminationPage)
{
    PELORUM_REQUIRE_REALDATA(realData);
    // Installed before the import below, which goes through the take-in code.
    takein::InstallTakeIn();
    ASSERT_TRUE(document()->ImportBoringFolder(
        realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML")));
    ASSERT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
    TSite* s = document()->GetProjectSiteManager()->GetSite(0);
    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    a->SetType(ecRockSoilType::unknown);
    b->SetType(ecRockSoilType::unknown);
    quarn::TDepthIntObject upper;
    upper.Value = a->GetId();
    upper.Depth = quarn::TDepth(QStringLiteral("23.80"));
    quarn::TDepthIntObject lower;
    lower.Value = b->GetId();
    lower.Depth = quarn::TDepth(QStringLiteral("40.30"));
    // Each entry gives a layer id and the depth of the layer's lower end, from the top down. B
    // therefore runs from 23.80 to 40.30 m.
    ASSERT_TRUE(s->SetLayerDepths({upper, lower}));
    calc::TRepresentiveNValueCalcObject* object = AddDataSet();
    ASSERT_NE(object, nullptr);

    ASSERT_TRUE(calc::ShowCalcDialog(nullptr, NSheet()));
    TRepresentiveNValueDialog* w = TRepresentiveNValueDialog::Instance();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    clickPage(w->Pages, w->ExaminationTab);
    ASSERT_EQ(w->LayerTabs->tabText(w->LayerTabs->currentIndex()), QStringLiteral("A"));
    // Eighteen of the records lie in A. The coefficient is formed from the unrounded numbers: the
    // shown 8.5 / 5.2 would give 1.63, not 1.64.
    EXPECT_EQ(w->CountEdit->text(), QStringLiteral("18"));
    EXPECT_EQ(w->MinEdit->text(), QStringLiteral("2.0"));
    EXPECT_EQ(w->MaxEdit->text(), QStringLiteral("39.0"));
    EXPECT_EQ(w->AverageEdit->text(), QStringLiteral("5.2"));
    EXPECT_EQ(w->StdDevEdit->text(), QStringLiteral("8.5"));
    EXPECT_EQ(w->CoVarEdit->text(), QStringLiteral("1.64"));
    calc::TRepresentiveNValueCalcData* row = RowOf(object, a);
    EXPECT_EQ(row->GetFrequencySteps(), (std::vector<int32_t>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
    std::vector<int> counts;
    row->CountFrequencies(counts);
    // One class holds 17 of the 18 values, and the axis then ends at 20, above the highest bar.
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 17);
    EXPECT_EQ(FrequencyAxisOf(17).top, 20);

    // The 39 rejected by mouse.
    TAdvStringGrid* g = w->NValueListSheet;
    int line = -1;
    for (int r = g->FixedRows(); r < g->RowCount(); ++r)
        if (g->Cells(3, r) == QStringLiteral("39"))
            line = r;
    ASSERT_GE(line, 0);
    document()->SetModified(false);
    clickCell(g, 4, line);
    EXPECT_EQ(w->CountEdit->text(), QStringLiteral("17"));
    // Eighteen values averaging 5.2 add up to about 94; without the 39 about 55 remain, and over
    // 17 values that is 3.2.
    EXPECT_EQ(w->AverageEdit->text(), QStringLiteral("3.2"));
    EXPECT_TRUE(document()->IsModified());
    w->close();
    // The window and its leftovers go before the document is saved and cleared, so nothing still
    // shows rows that are about to be freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString path = tempPath(QStringLiteral("road-n.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // Emptied first, so that the reject found afterwards can come only from the file.
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    auto* sheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(calcs()->FindByKind(1));
    ASSERT_NE(sheet, nullptr);
    // The rows and layers from before belong to the cleared document, so the row is looked up
    // again from the reopened sheet, with the layer found by name.
    row = RowOf(sheet->GetNValueObject(0), Layer(QStringLiteral("A")));
    ASSERT_NE(row, nullptr);
    int rejected = 0;
    for (int i = 0; i < row->GetNValueCount(); ++i)
        rejected += row->GetNValue(i)->GetReject() ? 1 : 0;
    EXPECT_EQ(rejected, 1);
    EXPECT_EQ(row->GetCount(), 17);

    // A settings edit taken back with 戻す, and closing, leave the saved
    // project byte for byte as it was: every entry the same (the archive's
    // time stamps aside). The reopened project is saved first, since a save
    // after an open numbers the ids afresh.
    EXPECT_FALSE(document()->IsModified());
    const QString control = tempPath(QStringLiteral("road-n-control.gxr"));
    ASSERT_TRUE(document()->SaveToFile(control));
    ASSERT_TRUE(calc::ShowCalcDialog(nullptr, sheet));
    w = TRepresentiveNValueDialog::Instance();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    clickPage(w->Pages, w->ExaminationTab);
    clickPage(w->Pages, w->SetupTab);
    clickRadio(w->RejectSoilRadio);
    ASSERT_TRUE(w->IsSettingsModified());
    QTest::mouseClick(w->ResetButton, Qt::LeftButton);
    EXPECT_FALSE(w->IsSettingsModified());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(document()->IsModified());
    const QString again = tempPath(QStringLiteral("road-n-again.gxr"));
    ASSERT_TRUE(document()->SaveToFile(again));
    // Reads an archive into a map from entry name to content, so two files can be compared without
    // regard to the order or time stamps of their entries. A file that does not open gives an
    // empty map.
    const auto entries = [](const QString& file) {
        std::map<QString, QByteArray> contents;
        quarn::TZipFileIo zip;
        if (!zip.Open(file, 0))
            return contents;
        // Indexing the map creates the entry and hands its buffer to the reader to fill.
        for (const auto& e : zip.Entries())
            zip.ReadEntry(e->name, contents[e->name], true);
        zip.Close(true);
        return contents;
    };
    const std::map<QString, QByteArray> saved = entries(control);
    // Two archives that both failed to open would compare as equal, so the first must be shown to
    // hold something.
    EXPECT_FALSE(saved.empty());
    EXPECT_TRUE(saved == entries(again)) << "the project changed";
}

// The summary's statistics on the delivered boring: for every layer the
// count, average, minimum, maximum, standard deviation and coefficient of
// variation that the examination page shows (each page rounds by its own
// rule), at either accuracy; and a workbook saved from the summary holds
// the same cells, read back by openpyxl.
TEST_F(RepresentiveNValueRoadTest, SummaryStatisticsAreTheExaminationPagesAndReachTheWorkbook)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    ASSERT_TRUE(document()->ImportBoringFolder(
        realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML")));
    ASSERT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
    TSite* s = document()->GetProjectSiteManager()->GetSite(0);
    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    quarn::TDepthIntObject upper;
    upper.Value = a->GetId();
    upper.Depth = quarn::TDepth(QStringLiteral("23.80"));
    quarn::TDepthIntObject lower;
    lower.Value = b->GetId();
    lower.Depth = quarn::TDepth(QStringLiteral("40.30"));
    ASSERT_TRUE(s->SetLayerDepths({upper, lower}));
    calc::TRepresentiveNValueCalcObject* object = AddDataSet();
    ASSERT_NE(object, nullptr);
    // Both layers are needed, since the test later asks for at least two layers with values.
    ASSERT_GE(object->GetDataCount(), 2);

    ASSERT_TRUE(calc::ShowCalcDialog(nullptr, NSheet()));
    TRepresentiveNValueDialog* w = TRepresentiveNValueDialog::Instance();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    TAdvStringGrid* g = w->SummarySheet;
    const int fixed = g->FixedRows();
    const auto number = [](const QString& text, bool* ok) { return text.toDouble(ok); };

    struct Accuracy {
        QAction* item;
        const char* name;
    };
    for (const Accuracy& accuracy :
         {Accuracy{w->maDigit2, "sig_degit_2"}, Accuracy{w->maSubDecimal1, "sub_decimal_1"}}) {
        SCOPED_TRACE(accuracy.name);
        // The accuracy is changed from the menu of the open window. Going to the examination page
        // and back makes the summary be shown anew, whichever page was in front.
        accuracy.item->trigger();
        clickPage(w->Pages, w->ExaminationTab);
        clickPage(w->Pages, w->SummaryTab);
        ASSERT_EQ(w->Pages->currentWidget(), w->SummaryTab);
        ASSERT_EQ(g->RowCount(), fixed + object->GetDataCount());
        // Collected by layer name, because the two pages are read one after the other. Columns 3
        // to 8 are the count, average, minimum, maximum, deviation and coefficient, so the count
        // is entry 0 of each list.
        std::map<QString, QStringList> summary;
        for (int line = fixed; line < g->RowCount(); ++line) {
            QStringList cells;
            for (int c = 3; c <= 8; ++c)
                cells.append(g->Cells(c, line));
            summary[g->Cells(1, line)] = cells;
        }

        clickPage(w->Pages, w->ExaminationTab);
        ASSERT_EQ(w->LayerTabs->count(), object->GetDataCount());
        int withValues = 0;
        for (int t = 0; t < w->LayerTabs->count(); ++t) {
            clickTab(w->LayerTabs, t);
            const QString layer = w->LayerTabs->tabText(t);
            SCOPED_TRACE(layer.toStdString());
            ASSERT_EQ(summary.count(layer), 1u);
            const QStringList& cells = summary[layer];
            EXPECT_EQ(cells[0], w->CountEdit->text());
            // A layer without values has no statistics to compare; only its count is checked.
            if (w->CountEdit->text().toInt() <= 0)
                continue;
            ++withValues;
            // Average, minimum, maximum and deviation to one decimal on the
            // examination page, the coefficient to two.
            const QLabel* shown[] = {w->AverageEdit, w->MinEdit, w->MaxEdit, w->StdDevEdit, w->CoVarEdit};
            for (int k = 0; k < 5; ++k) {
                bool okSummary = false;
                bool okShown = false;
                // Entry 0 is the count, so statistic k stands at k + 1 here and in summary column
                // k + 4.
                const double inSummary = number(cells[k + 1], &okSummary);
                const double onPage = number(shown[k]->text(), &okShown);
                ASSERT_TRUE(okSummary) << "summary column " << k + 4 << ": \"" << cells[k + 1].toStdString() << '"';
                ASSERT_TRUE(okShown) << shown[k]->objectName().toStdString();
                // Two significant digits round within 5 % of the value; one
                // decimal within 0.05.
                const double tolerance = (k == 4 ? 0.005 : 0.05) + 0.05 * std::abs(onPage) + 1e-9;
                // For an average shown as 5.2 the allowed difference is about 0.05 + 0.05 * 5.2 =
                // 0.31. The coefficient starts from 0.005 because the page shows it with two
                // decimals.
                EXPECT_NEAR(inSummary, onPage, tolerance) << "summary column " << k + 4;
            }
            // With one decimal on both pages the texts themselves must agree. mid(1, 4) takes the
            // average to the deviation and leaves out the coefficient, which the examination page
            // gives with two decimals.
            if (std::string(accuracy.name) == "sub_decimal_1") {
                // The same rounding on both pages: the same texts.
                EXPECT_EQ(cells.mid(1, 4), (QStringList{w->AverageEdit->text(), w->MinEdit->text(), w->MaxEdit->text(),
                                                        w->StdDevEdit->text()}));
            }
        }
        // Keeps the loop from passing by skipping the layers as empty.
        EXPECT_GE(withValues, 2);
    }

    // Saved from the summary as a workbook; openpyxl reads the same cells.
    clickPage(w->Pages, w->SummaryTab);
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    // A Python that cannot be started, hangs for 30 seconds or lacks the module ends the test here
    // without a failure. The comparison of the two pages above has been made by then.
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        std::cout << "openpyxl not installed (python3-openpyxl): the workbook is not read back\n";
        return;
    }
    const QString path = tempPath(QStringLiteral("summary-n.xlsx"));
    messages().clear();
    // Sets the path with which the file question of the save command will be answered; it has to
    // be there before the command is triggered.
    messages().scriptFile(path);
    w->mfSave->trigger();
    ASSERT_TRUE(QFile::exists(path));
    QProcess reader;
    // The script prints the first sheet as one line of tab-separated cells for each row, with an
    // empty text for an empty cell, so the cells keep their column numbers when the line is split
    // again.
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import sys, openpyxl\n"
                                         "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                         "for row in ws.iter_rows(values_only=True):\n"
                                         "    print('\\t'.join('' if v is None else str(v) for v in row))\n"),
                          path});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n');
    int found = 0;
    for (int line = fixed; line < g->RowCount(); ++line) {
        const QString layer = g->Cells(1, line);
        SCOPED_TRACE(layer.toStdString());
        for (const QString& text : lines) {
            const QStringList cells = text.split(u'\t');
            // Nine cells are needed to reach column 8. This also passes over heading rows, whose
            // second cell is not the layer's name, and the empty text after the last line break.
            if (cells.size() < 9 || cells[1] != layer)
                continue;
            ++found;
            for (int c = 3; c <= 8; ++c) {
                const QString grid = g->Cells(c, line);
                if (grid.isEmpty()) {
                    EXPECT_TRUE(cells[c].isEmpty()) << c;
                    continue;
                }
                // Asked before the numbers are compared, because an empty text converts to 0 and
                // would pass for a real 0 in the grid.
                EXPECT_FALSE(cells[c].isEmpty()) << "workbook column " << c;
                EXPECT_DOUBLE_EQ(cells[c].toDouble(), grid.toDouble()) << "workbook column " << c;
            }
        }
    }
    // Without this count, a workbook in which no row matched would go through the loops without a
    // single check.
    EXPECT_EQ(found, g->RowCount() - fixed);
}

// Clears the document while a typed value is still in its wait. The window has to give up its
// place as the current instance at once and end the wait with it.
TEST_F(RepresentiveNValueWindowTest, ClearingTheDocumentEndsThePendingWaitWithTheWindow)
{
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    clickRadio(w->UserInputRadio);
    w->RepresentiveNValueEdit->setFocus();
    w->RepresentiveNValueEdit->selectAll();
    QTest::keyClicks(w->RepresentiveNValueEdit, QStringLiteral("15"));
    ASSERT_TRUE(w->DelayEvaluation().IsPending());
    document()->Clear();
    EXPECT_EQ(TRepresentiveNValueDialog::Instance(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Gives the deferred deletions and anything still queued the chance to run, so a leftover of
    // the wait would show here.
    QCoreApplication::processEvents();
    // A notice with no window open has nobody to reach and must simply return.
    TRepresentiveNValueDialog::Notify(QStringLiteral("代表N値"));
}

// File > Open of a saved project and a take-in replace the document: the
// window closes before the old sheet is freed, and the value pending in its
// wait lands nowhere, neither in the old row nor in the new document's.
TEST_F(RepresentiveNValueWindowTest, OpeningAProjectOrATakeInClosesTheWindowAndItsPendingWait)
{
    const QString path = tempPath(QStringLiteral("replaced-n.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // The hooks are shared by the whole program, so the present ones are kept and put back at the
    // end of the test.
    const TImportHooks before = GetImportHooks();
    TImportHooks hooks;
    // Stands in for the reading of a log file and reports success, so the take-in runs without any
    // file at the path.
    hooks.ImportBoringLogFile = [](const QString&, TDataManager*) { return true; };
    SetImportHooks(hooks);
    uint32_t now = 0;
    // The delay reads its time from this variable, so the test can let ten seconds pass at once
    // instead of waiting.
    TDelayEvaluationThread::SetTickSource([&now] { return now; });
    struct Case {
        const char* name;
        std::function<bool()> replace;
    };
    // Both cases run the same checks. The second works on the project opened by the first, which
    // is why the pointers are renewed at the end of each round.
    const Case cases[] = {
        {"open", [&] { return document()->Open(path); }},
        {"take-in", [&] { return document()->ImportBoringLogFile(tempPath(QStringLiteral("log.xml"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A QPointer turns null when its window is destroyed, which shows the end of the object
        // itself; Instance() only shows that the window is no longer the current one.
        QPointer<TRepresentiveNValueDialog> w = OpenExamination();
        ASSERT_TRUE(w);
        clickRadio(w->UserInputRadio);
        w->RepresentiveNValueEdit->setFocus();
        w->RepresentiveNValueEdit->selectAll();
        QTest::keyClicks(w->RepresentiveNValueEdit, QStringLiteral("15"));
        ASSERT_TRUE(w->DelayEvaluation().IsPending());

        ASSERT_TRUE(c.replace());
        EXPECT_EQ(TRepresentiveNValueDialog::Instance(), nullptr);
        // The clock is moved past the wait and events are then processed for a moment, so a wait
        // that was still alive would fire now.
        now += 10000; // long past the wait
        QTest::qWait(30);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        TRepresentiveNValueDialog::Notify(QStringLiteral("代表N値"));

        // The old pointers belong to the replaced document. Row() below uses object, so that is
        // renewed together with the layers.
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        object = NSheet()->GetNValueObject(0);
        ASSERT_NE(object, nullptr);
        EXPECT_NE(Row(a)->GetResult(), 15.0) << "the pending value reached the new document";
    }
    // The tick source reads the local variable by reference, so it is taken out before the test
    // ends.
    TDelayEvaluationThread::SetTickSource(nullptr);
    SetImportHooks(before);

    // Opened again, the window shows the document now held.
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CountEdit->text(), QStringLiteral("3"));
}

// Another window's notice reaches an inactive window: "代表N値" redraws the
// shown page, another sheet's name does nothing, and the settings page keeps
// the user's unapplied edits.
TEST_F(RepresentiveNValueWindowTest, NoticesRedrawAnInactiveWindowOnTheSheetsOwnName)
{
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    QWidget other;
    other.show();
    other.activateWindow();
    // The window has to be inactive for this test. Where the platform does not hand the activation
    // over, the test is skipped, as it would examine a different situation.
    if (!QTest::qWaitForWindowActive(&other) || w->isActiveWindow())
        GTEST_SKIP() << "the platform does not move the activation to another window";
    ASSERT_EQ(w->CountEdit->text(), QStringLiteral("3"));
    // Changes the row without telling the window. The page therefore still shows 3 until the
    // notice with the sheet's own name arrives, and the other names must leave it at that.
    Row(a)->GetNValue(2)->SetReject(true);
    Row(a)->CalculateColumns(true);
    for (const char* name : {"代表せん断速度", "透水係数", "site"}) {
        TRepresentiveNValueDialog::Notify(QString::fromUtf8(name));
        EXPECT_EQ(w->CountEdit->text(), QStringLiteral("3")) << name;
    }
    TRepresentiveNValueDialog::Notify(QStringLiteral("代表N値"));
    // Without the 30, the values 10 and 20 remain: two of them, averaging 15.
    EXPECT_EQ(w->CountEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(w->AverageEdit->text(), QStringLiteral("15.0"));

    // The settings page keeps its unapplied edit.
    w->SetActivePage(w->SetupTab);
    w->RejectSoilRadio->setChecked(true);
    // Checking a button from code sends no click signal, so the change is reported to the window
    // by hand. The mouse is not used on a window that should stay inactive.
    w->SettingsModified();
    TRepresentiveNValueDialog::Notify(QStringLiteral("代表N値"));
    EXPECT_TRUE(w->RejectSoilRadio->isChecked());
    EXPECT_TRUE(w->IsSettingsModified());
    EXPECT_EQ(w->ActivePage(), w->SetupTab);
}

// Reads the summary for a layer with values and for one whose only value is rejected, then edits
// the remark through the callback and through the cell editor.
TEST_F(RepresentiveNValueWindowTest, SummaryShowsMethodsCountsAndTakesTrimmedRemarks)
{
    object->SetDefaultMethod(ecCalcMethod::average_minus_half_s_dev);
    // Rejecting B's only value leaves a count of 0. The columns for the average to the coefficient
    // must then be empty, not show zeros.
    Row(b)->GetNValue(0)->SetReject(true);
    Row(b)->SetCalcMethod(ecCalcMethod::user);
    Row(b)->CalculateColumns(true);
    TRepresentiveNValueDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->ExaminationTab);
    clickPage(w->Pages, w->SummaryTab);
    TAdvStringGrid* g = w->SummarySheet;
    EXPECT_EQ(g->Cells(3, 0), QStringLiteral("収集N値"));
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("データ数"));
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("A"));
    EXPECT_EQ(g->Cells(3, 2), QStringLiteral("3"));
    EXPECT_EQ(g->Cells(9, 2), QStringLiteral("平均値-標準偏差/2"));
    EXPECT_EQ(g->Cells(10, 2), QStringLiteral("15"));
    EXPECT_EQ(g->Cells(3, 3), QStringLiteral("0"));
    for (int col = 4; col <= 8; ++col)
        EXPECT_TRUE(g->Cells(col, 3).isEmpty()) << col;
    EXPECT_EQ(g->Cells(9, 3), QStringLiteral("直接指定"));

    QString text = QStringLiteral("  note ");
    bool valid = true;
    g->OnCellValidate(g, 11, 2, text, valid);
    EXPECT_TRUE(valid);
    // The callback also rewrites the text it was given, so the cell shows the trimmed remark just
    // as the row stores it.
    EXPECT_EQ(text, QStringLiteral("note"));
    EXPECT_EQ(Row(a)->GetComment(), QStringLiteral("note"));
    valid = true;
    // Column 10 is the representative value. It comes from the calculation and cannot be typed
    // over here.
    g->OnCellValidate(g, 10, 2, text, valid);
    EXPECT_FALSE(valid);

    // Typed by the user into the cell.
    typeIntoCell(g, 11, 3, QStringLiteral(" typed  "));
    EXPECT_EQ(Row(b)->GetComment(), QStringLiteral("typed"));
    EXPECT_EQ(g->Cells(11, 3), QStringLiteral("typed"));
}

// Leaves the settings page with an unapplied change and answers the question with Yes: the change
// is stored and the page change then goes through.
TEST_F(RepresentiveNValueWindowTest, LeavingModifiedSettingsAsksAndYesApplies)
{
    TRepresentiveNValueDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->SetupTab);
    clickRadio(w->RejectSoilRadio);
    ASSERT_TRUE(w->IsSettingsModified());
    messages().clear();
    // The answer is prepared before the click, since the question comes up while the page is
    // changing.
    messages().scriptAnswer(quarn::platform::Answer::Yes);
    clickPage(w->Pages, w->SummaryTab);
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("設定が変更されています。変更を反映させますか?")});
    EXPECT_EQ(object->GetLimitSoil(), ecLimit::reject);
    EXPECT_EQ(w->ActivePage(), w->SummaryTab);
    EXPECT_FALSE(w->IsSettingsModified());
}

namespace {

// Replaces the cell's text as the user does: a click, a key that opens the
// editor, all of it selected and typed over, Return.
void typeOverCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    clickCell(grid, col, row);
    // The key goes to the grid, not to an editor: it is what opens one in the selected cell.
    // Whatever the editor holds afterwards is replaced by the selection and typing below.
    QTest::keyClick(grid, Qt::Key_Space);
    auto* line = qobject_cast<QLineEdit*>(grid->InplaceEditor());
    // A fatal check ends only this helper, not the test that called it.
    ASSERT_NE(line, nullptr);
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // If the grid is still editing after Return, the editor is closed here so that the next step
    // starts from a plain grid.
    if (grid->EditMode())
        grid->HideInplaceEdit();
}

} // namespace

// Every user edit of the window marks the project exactly when it changed a
// stored value; the same value again, a cancelled dialog and 戻す do not.
TEST_F(RepresentiveNValueWindowTest, EachEditMarksTheProjectExactlyWhenAValueChanged)
{
    quarn::platform::ScriptedModalRunner runner;
    runner.install();
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    TAdvStringGrid* g = w->NValueListSheet;
    // Types a direct value and ends its wait by calling the handler, so the result is stored
    // before the mark is read.
    const auto typeDirect = [w](const char* text) {
        w->RepresentiveNValueEdit->setFocus();
        w->RepresentiveNValueEdit->selectAll();
        QTest::keyClicks(w->RepresentiveNValueEdit, QString::fromLatin1(text));
        w->OnDelayedEvaluation(w->RepresentiveNValueEdit);
    };
    // Queues one answer to the dialog for the class bounds: enter the list, then OK or Cancel. The
    // list and the flag are copied into the script because it runs later, when the button opens
    // the dialog.
    const auto steps = [&runner](const char* list, bool ok) {
        runner.script([list, ok](QDialog& form) {
            auto& d = dynamic_cast<TFrequencyStepSetupDialog&>(form);
            d.UserRadio->setChecked(true);
            d.UserFrequencyEdit->setText(QString::fromLatin1(list));
            QTest::mouseClick(ok ? d.OkButton : d.CancelButton, Qt::LeftButton);
            return d.result();
        });
    };
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool marks;
    };
    // The order matters, as each case builds on the state left by those before it: "the same
    // remark" needs the remark just typed, a direct value needs the direct mode, and the settings
    // are applied on the page opened by the case before.
    const Case cases[] = {
        {"reject the 10", [&] { clickCell(g, 4, 2); }, true},
        {"remark of the 20", [&] { typeOverCell(g, 5, 3, QStringLiteral("x")); }, true},
        {"the same remark", [&] { typeOverCell(g, 5, 3, QStringLiteral("x")); }, false},
        {"the default method again", [&] { clickRadio(w->DefaultMethodRadio); }, false},
        {"the layer's remark", [&] {
             w->CommentEdit->setFocus();
             QTest::keyClicks(w->CommentEdit, QStringLiteral("r"));
         }, true},
        {"direct mode", [&] { clickRadio(w->UserInputRadio); }, true},
        {"a direct value", [&] { typeDirect("15"); }, true},
        {"the same direct value", [&] { typeDirect("15"); }, false},
        {"class bounds", [&] {
             // The answer must be queued before the button is pressed, as the click does not
             // return until the dialog has ended.
             steps("3,6,12", true);
             QTest::mouseClick(w->GraphSetupButton, Qt::LeftButton);
             EXPECT_EQ(Row(a)->GetFrequencySteps(), (std::vector<int32_t>{3, 6, 12}));
         }, true},
        {"class bounds cancelled", [&] {
             steps("1,2", false);
             QTest::mouseClick(w->GraphSetupButton, Qt::LeftButton);
         }, false},
        {"digits", [&] { w->maNumeric->trigger(); }, true},
        {"the same digits", [&] { w->maNumeric->trigger(); }, false},
        {"a settings edit and 戻す", [&] {
             clickPage(w->Pages, w->SetupTab);
             clickRadio(w->RejectSoilRadio);
             QTest::mouseClick(w->ResetButton, Qt::LeftButton);
         }, false},
        {"settings applied", [&] {
             clickRadio(w->RejectSoilRadio);
             QTest::mouseClick(w->ApplyButton, Qt::LeftButton);
         }, true},
        {"settings applied unchanged", [&] {
             // Goes to another choice and back, so the page counts as edited while its settings
             // equal the stored ones. Applying them must then leave the project unmarked.
             clickRadio(w->NoLimitSoilRadio);
             clickRadio(w->RejectSoilRadio);
             QTest::mouseClick(w->ApplyButton, Qt::LeftButton);
         }, false},
        {"a remark typed into the summary", [&] {
             clickPage(w->Pages, w->SummaryTab);
             typeOverCell(w->SummarySheet, 11, 3, QStringLiteral(" s "));
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each edit, so that a mark set by one case is not taken for the next
        // one's.
        document()->SetModified(false);
        c.edit();
        EXPECT_EQ(document()->IsModified(), c.marks);
    }
    // A last look at the rows, to show that the edits reached their places. The result 15 is the
    // direct value; the average of the remaining 20 and 30 would be 25.
    EXPECT_TRUE(Row(a)->GetNValue(0)->GetReject());
    EXPECT_EQ(Row(a)->GetNValue(1)->GetComment(), QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(Row(a)->GetResult(), 15.0);
    EXPECT_EQ(Row(b)->GetComment(), QStringLiteral("s"));
    EXPECT_EQ(object->GetLimitSoil(), ecLimit::reject);
    EXPECT_EQ(runner.unscripted(), 0);
}

// The copy of the frequency graph goes to the clipboard as a metafile that
// an independent reader plays back with the bar's colour, and as a picture.
TEST_F(RepresentiveNValueWindowTest, CopiedFrequencyGraphReadsBackAsMetafileAndPicture)
{
    TRepresentiveNValueDialog* w = OpenExamination();
    ASSERT_NE(w, nullptr);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Emptied first, so that what is read below can only come from this copy.
    clipboard->clear();
    ASSERT_TRUE(w->meFrequencyGraphCopy->isEnabled());
    w->meFrequencyGraphCopy->trigger();
    const QMimeData* mime = clipboard->mimeData();
    ASSERT_NE(mime, nullptr);
    const QByteArray emf = mime->data(QStringLiteral("image/x-emf"));
    QVector<metafiletest::EmfRecord> records;
    ASSERT_TRUE(metafiletest::parseEmf(emf, records));
    ASSERT_FALSE(records.isEmpty());
    // In the EMF format the header record has type 1 and the closing record type 14, so a stream
    // that was cut off fails here.
    EXPECT_EQ(records.front().type, 1u) << "a header first";
    EXPECT_EQ(records.back().type, 14u) << "an end last";
    // The records are played onto a picture of their own, and the bar's exact fill colour is
    // looked for in it. This shows that the metafile really draws the graph and is not just well
    // formed.
    const QImage played = metafiletest::playEmf(records, QSize(1000, 440));
    bool bar = false;
    for (int y = 0; y < played.height() && !bar; ++y)
        for (int x = 0; x < played.width() && !bar; ++x)
            bar = QColor(played.pixel(x, y)) == QColor(149, 179, 215);
    EXPECT_TRUE(bar) << "the bar's fill";

    // The second form on the clipboard, for programs that take pictures instead of metafiles.
    const QImage picture = qvariant_cast<QImage>(mime->imageData());
    ASSERT_FALSE(picture.isNull());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("identify"));
    // Without the program the test ends as skipped, after the metafile and the presence of the
    // picture have been checked.
    if (program.isEmpty())
        GTEST_SKIP() << "ImageMagick's identify is not installed (package imagemagick)";
    const QString file = tempPath(QStringLiteral("graph.png"));
    ASSERT_TRUE(picture.save(file, "PNG"));
    QProcess identify;
    identify.start(program, {QStringLiteral("-format"), QStringLiteral("%m %w %h"), file});
    ASSERT_TRUE(identify.waitForFinished(60000));
    // The format asked for prints the file type, width and height, so an outside program confirms
    // both that the file is a PNG and that its size is the picture's.
    EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()),
              QStringLiteral("PNG %1 %2").arg(picture.width()).arg(picture.height()));
    EXPECT_GT(picture.width(), picture.height()) << "the graph's paper is wider than high";

    // Elsewhere the command is off.
    clickPage(w->Pages, w->SummaryTab);
    EXPECT_FALSE(w->meFrequencyGraphCopy->isEnabled());
}
