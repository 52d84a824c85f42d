// The cohesion window on the real cohesion sheet: opening by kind, the
// settings page and what it writes, the per-layer pages with real clicks,
// the summary's type markers, the general values and print-all.

#include "../../calc/Viscositytestsupport.h"
#include "windows/calc/Calcwindowtestsupport.h"

#include "calc/Calckind.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgrid.h"
#include "windows/calc/Userinputpage.h"
#include "windows/calc/Viscositydlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace calc::viscosity;

namespace {

// Clicks the middle of a cell, or of its check box when it has one.
void ClickCell(TAdvStringGrid* grid, int col, int row)
{
    QRect rect = grid->CellRect(col, row);
    bool state = false;
    // GetCheckBoxState tells whether the cell has a box; the state itself is not used. The box can
    // be much smaller than the cell, so a click in the cell's middle could miss it.
    if (grid->GetCheckBoxState(col, row, state))
        rect = grid->CheckBoxRect(rect);
    // CellRect and CheckBoxRect work in grid coordinates, the click in those of the viewport.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, rect.center()));
}

// Key by key; a character without a key of its own comes as the text of a
// key event, as an input method gives it.
void TypeText(QWidget* target, const QString& text)
{
    for (const QChar ch : text) {
        // Only ASCII goes through key clicks. In "$N値" the $ and the N are clicks, while 値 travels
        // as the text of an event with an unknown key.
        if (ch.unicode() < 0x80)
            QTest::keyClicks(target, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Enters a text into one cell and ends the edit with Return. It goes through TypeText, so Japanese
// text works as well as digits.
void TypeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    grid->setFocus();
    grid->FocusCell(col, row);
    // Asked again for every character, as the keys belong to the grid before editing starts and to
    // the focused editor afterwards.
    auto target = [grid]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return grid->EditMode() && focus ? focus : grid;
    };
    for (const QChar ch : text)
        TypeText(target(), QString(ch));
    QTest::keyClick(target(), Qt::Key_Return);
    grid->HideInplaceEdit();
}

// Clicks near the left edge, where the indicator is. A check box or radio button reacts only on
// its indicator and label, so the middle of a widely stretched one could be dead space.
void ClickBox(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

void ClickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

// Hidden pages stay in the tab widget and still count in count() and indexOf(), so they are
// filtered out here. The texts come in tab order, which the comparisons rely on.
QStringList VisibleTabs(QTabWidget* pages)
{
    QStringList texts;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            texts.append(pages->tabText(i));
    return texts;
}

// Takes the place of the grid's shared print function for as long as it lives and notes each job
// in order. The function it installs holds this object's address, so the recorder must stay where
// it is until the last print.
struct PrintRecorder {
    PrintRecorder()
    {
        // Kept before it is replaced, so that the destructor can put it back.
        saved = TAdvStringGrid::PrintRunner();
        TAdvStringGrid::PrintRunner() = [this](TAdvStringGrid* grid) {
            jobs.append(grid->PrintSettings.TitleText);
            // What the sheet holds when it goes to paper: its first data row.
            QStringList cells;
            // FixedRows() is the number of heading rows and thus the index of the first data row,
            // whether a sheet has one heading row or two.
            for (int c = 0; c < grid->ColCount(); ++c)
                cells.append(grid->Cells(c, grid->FixedRows()));
            rows.append(cells.join('|'));
            // Tells the grid that the job was done.
            return true;
        };
    }
    // Puts the earlier function back even when a failed ASSERT leaves the test early; otherwise
    // later prints would call into a dead object.
    ~PrintRecorder() { TAdvStringGrid::PrintRunner() = saved; }
    std::function<bool(TAdvStringGrid*)> saved;
    QStringList jobs;
    QStringList rows;
};

// Sets up one clay layer "A" at one site, on the sheet that the base class gives. Tests change
// that sheet, open the window through the registry and compare both sides.
class ViscosityWindowTest : public calctest::ViscosityTest {
protected:
    void SetUp() override
    {
        calctest::ViscosityTest::SetUp();
        calcwindowtest::dialogs().clear();
        calcwindowtest::dialogs().install();
        // The fixture's stand-in window gives way to the real one.
        calc::RegisterCalcDialog(3, &TViscosityDialog::Show, &TViscosityDialog::Notify);
        a = SoilLayer(QStringLiteral("A"), ecRockSoilType::cray);
        site = SiteWithLayers(QStringLiteral("B-1"), {{a, 10.0}});
        AddRow(site, a, 10, 300);
        AddDataSet();
    }
    void TearDown() override
    {
        // The window is a single shared instance and would outlive the test. It is deleted here,
        // while the sheet and the layers it shows still exist.
        if (TViscosityDialog* w = TViscosityDialog::Instance())
            delete w;
        // Objects given to deleteLater() are freed only when this event is delivered. No event
        // loop is running here, so it is sent by hand before the base class removes the data.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Fails the test when a dialog came up that no step was written for.
        EXPECT_EQ(calcwindowtest::dialogs().unscripted(), 0);
        quarn::platform::setModalRunner({});
        calctest::ViscosityTest::TearDown();
    }
    // Opens through the registry like the program does, so the registration made in SetUp is
    // tested along the way. Returns null when there is no window; the caller checks that.
    TViscosityDialog* Open()
    {
        EXPECT_TRUE(calc::ShowCalcDialog(nullptr, VSheet()));
        TViscosityDialog* w = TViscosityDialog::Instance();
        if (w)
            calcwindowtest::Expose(w);
        return w;
    }
    // The row of layer "A" in the given data set, looked up afresh on each call, so it also holds
    // good after a recalculation or an apply.
    calc::TViscosityCalcData* Row(int object = 0) { return VRowOf(VSheet()->GetViscosityObject(object), a); }
    // Switches pages with a real click, so the tab must be visible. indexOf() counts hidden tabs
    // too, which is the numbering that tabRect() expects.
    void ShowPage(TViscosityDialog* w, QWidget* page)
    {
        ClickTab(w->Pages->tabBar(), w->Pages->indexOf(page));
        ASSERT_EQ(w->ActivePage(), page);
    }

    TLayer* a = nullptr;
    TSite* site = nullptr;
};

TEST_F(ViscosityWindowTest, OpensOnTheOnlyDataSetAndShowsOnce)
{
    TViscosityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("粘着力"));
    // The test added no cohesion data set itself; one must be there once the window is open.
    ASSERT_EQ(VSheet()->GetObjectCount(), 1);
    EXPECT_EQ(w->ActivePage(), w->SetupTab) << "a new data set opens on the settings page";
    // A new data set uses only the N value and the direct values.
    EXPECT_EQ(VisibleTabs(w->Pages), (QStringList{"総括表", "代表N値", "直接指定・参照値", "計算方法の設定"}));
    // Showing it a second time must succeed and give the same window, not another one.
    EXPECT_TRUE(calc::ShowCalcDialog(nullptr, VSheet()));
    EXPECT_EQ(TViscosityDialog::Instance(), w);
    EXPECT_FALSE(w->IsSettingsModified());
}

TEST_F(ViscosityWindowTest, SettingsFollowTheStandardAndKeepTheMultiplier)
{
    // Pairs a standard with the two radio buttons it should preselect, one for the N value method
    // and one for the table. The buttons are found by their object names.
    struct Case {
        ecCompliantStandard standard;
        const char* nRadio;
        const char* tableRadio;
    } cases[] = {
        {ecCompliantStandard::nexco, "TerzaghiRadio", "NexcoRadio"},
        {ecCompliantStandard::road_earthwork, "OldRoadBridgeStandardRadio", "RoadEarthwork2bRadio"},
        {ecCompliantStandard::construction, "OsakiRadio", "GroundMaterialRadio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRadio);
        // Removes the data set of the previous round, so that index 0 is again the only one.
        if (VSheet()->GetObjectCount() > 0)
            VSheet()->RemoveObjectAt(0);
        // Set before AddVDataSet(), because the test is about what a new data set takes over from
        // the standard when it is made.
        WholeGroup()->SetCompliantStandard(c.standard);
        AddVDataSet();
        TViscosityDialog* w = Open();
        ASSERT_NE(w, nullptr);
        ShowPage(w, w->SetupTab);
        EXPECT_TRUE(w->findChild<QRadioButton*>(QString::fromUtf8(c.nRadio))->isChecked());
        EXPECT_TRUE(w->findChild<QRadioButton*>(QString::fromUtf8(c.tableRadio))->isChecked());
        // As there is only one window at a time, the next Open() would otherwise return this one.
        delete w;
    }

    // 6.8 shows truncated and stays 6.8 through an apply of something else.
    VSheet()->GetViscosityObject(0)->SetOldRoadBridgeMul(6.8);
    TViscosityDialog* w = Open();
    ShowPage(w, w->SetupTab);
    EXPECT_EQ(w->OldBridgeMulEdit->text(), QStringLiteral("6"));
    // Any other setting will do to make the apply possible. If the apply read the multiplier back
    // from its field, the shown 6 would replace the stored 6.8.
    ClickBox(w->RockCalcCheck);
    ASSERT_TRUE(w->IsSettingsModified());
    calcwindowtest::Click(w->ApplyButton);
    EXPECT_DOUBLE_EQ(VSheet()->GetViscosityObject(0)->GetOldRoadBridgeMul(), 6.8);
    EXPECT_TRUE(VSheet()->GetViscosityObject(0)->GetRockCalc());
    // A typed multiplier is stored as typed.
    w->OldBridgeMulEdit->setFocus();
    // Selecting all makes the typed text replace the old one; otherwise "8.5" would be added to
    // the shown number.
    w->OldBridgeMulEdit->selectAll();
    QTest::keyClicks(w->OldBridgeMulEdit, QStringLiteral("8.5"));
    EXPECT_TRUE(w->IsSettingsModified());
    calcwindowtest::Click(w->ApplyButton);
    EXPECT_DOUBLE_EQ(VSheet()->GetViscosityObject(0)->GetOldRoadBridgeMul(), 8.5);
}

TEST_F(ViscosityWindowTest, ApplyChangesPagesAndApplyToAllKeepsTableMethods)
{
    group::TGroup* second = AddGroup(QStringLiteral("B"));
    AddVDataSet();
    AddVDataSet(second);
    // The second data set gets a table method of its own, different from the one chosen below, to
    // show whether applying to all overwrites it.
    VSheet()->GetViscosityObject(1)->SetTableMethod(calc::by_table::ecCalcMethod::by_nexco_1_earthwork);
    TViscosityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, w->SetupTab);
    document()->SetModified(false);

    // An unchanged apply leaves the modified mark alone.
    ClickBox(w->CoarseIsZeroCheck);
    ClickBox(w->CoarseIsZeroCheck);
    calcwindowtest::Click(w->ApplyButton);
    EXPECT_FALSE(document()->IsModified());

    // Two methods are switched on and another table is chosen. Applied to all, the methods reach
    // both data sets, but the table goes only to the one on show.
    ClickBox(w->CalcByTriaxialCompressionCheck);
    ClickBox(w->SetByTableCheck);
    ClickBox(w->RoadEarthwork2bRadio);
    calcwindowtest::Click(w->ApplyAllTabsButton);
    EXPECT_TRUE(document()->IsModified());
    EXPECT_FALSE(w->IsSettingsModified());
    // The pages of the two new methods have appeared at their fixed places among the others, not
    // at the end.
    EXPECT_EQ(VisibleTabs(w->Pages),
              (QStringList{"総括表", "三軸圧縮試験", "代表N値", "一般値", "直接指定・参照値", "計算方法の設定"}));
    calc::TViscosityCalcObject* other = VSheet()->GetViscosityObject(1);
    EXPECT_TRUE(other->IsMethodOn(MethodTriaxial));
    EXPECT_TRUE(other->IsMethodOn(MethodTable));
    EXPECT_EQ(other->GetTableMethod(), calc::by_table::ecCalcMethod::by_nexco_1_earthwork);
    EXPECT_EQ(VSheet()->GetViscosityObject(0)->GetTableMethod(),
              calc::by_table::ecCalcMethod::by_road_earthwork_embank_b);

    // The formula is checked while typed, and only leaving it is a change.
    w->UserExpressionEdit->setFocus();
    w->UserExpressionEdit->selectAll();
    // The bracket is left open on purpose, so the message appears during typing while the settings
    // still count as unchanged.
    TypeText(w->UserExpressionEdit, QStringLiteral("0.5*( 40 + 5*$N値"));
    EXPECT_FALSE(w->ExpressionMsgLabel->text().isEmpty());
    EXPECT_FALSE(w->IsSettingsModified());
    // Moving the focus away ends the edit, and only then does the text count as a change, even
    // though it is faulty.
    w->CoarseIsZeroCheck->setFocus();
    EXPECT_TRUE(w->IsSettingsModified());
    // Reset takes the text from the data set again, which the faulty formula never reached.
    calcwindowtest::Click(w->ResetButton);
    EXPECT_EQ(w->UserExpressionEdit->text(), VSheet()->GetViscosityObject(0)->GetCalcExpression());
}

TEST_F(ViscosityWindowTest, RejectOnTheTriaxialPageAndAReadOnlyShearSheet)
{
    // Two results of one kind and a third of another. The triaxial page must list only the first
    // two, so its value is (20 + 30) / 2 = 25.
    TestRow(QStringLiteral("B0521"), Sample(site, a), {{"total_stress_regular_compression_c", "20"}});
    TestRow(QStringLiteral("B0521"), Sample(site, a), {{"total_stress_regular_compression_c", "30"}});
    TestRow(QStringLiteral("B0560"), Sample(site, a), {{"total_stress_regular_compression_c", "12"}});
    calc::TViscosityCalcObject* object = AddVDataSet();
    object->SetMethods(false, true, true, true, false, true);
    // Run after the test results and the methods are in place and before the window opens, so that
    // the pages find calculated rows.
    VSheet()->RecalculateAll();
    TViscosityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    TStrengthLayerPage* page = w->CalcByTriaxialCompressionTab;
    ShowPage(w, page);
    EXPECT_EQ(page->LayerTabs->count(), 1);
    EXPECT_EQ(page->LayerTabs->tabText(0), QStringLiteral("A"));
    EXPECT_EQ(page->RepValueEdit->text(), QStringLiteral("25.0"));
    // Three rows are the heading and the two items; the result of 12 is not among them.
    ASSERT_EQ(page->Sheet->RowCount(), 3);
    EXPECT_EQ(page->Sheet->Cells(2, 1), QStringLiteral("20"));
    EXPECT_EQ(page->Sheet->Cells(1, 0), QStringLiteral("試料番号"));

    document()->SetModified(false);
    // Column 3 holds the reject box. Grid row 1 is source 0, the item of 20; without it only 30 is
    // left for the mean.
    ClickCell(page->Sheet, 3, 1);
    EXPECT_EQ(page->RepValueEdit->text(), QStringLiteral("30.0")) << "the value follows at once";
    EXPECT_TRUE(document()->IsModified());
    // The column is found by its type in the row's data, so the checks below look at what was
    // stored and not at the grid.
    auto* triaxial = ColumnOf<TByTriaxialCompressionColumn>(Row());
    ASSERT_NE(triaxial, nullptr);
    EXPECT_TRUE(triaxial->GetSource(0)->GetReject());
    // The spaces around the text are dropped when it is stored. Grid row 2 is source 1.
    TypeIntoCell(page->Sheet, 4, 2, QStringLiteral(" 乱れ "));
    EXPECT_EQ(triaxial->GetSource(1)->GetComment(), QStringLiteral("乱れ"));

    // The shear sheet takes no edit: the triaxial items stay as they are.
    TStrengthLayerPage* shear = w->CalcByShearTestTab;
    ShowPage(w, shear);
    // The same cells as on the triaxial page are clicked and typed into. Nothing may change,
    // neither in the shear items nor, through a mix-up of pages, in the triaxial ones.
    ClickCell(shear->Sheet, 3, 1);
    TypeIntoCell(shear->Sheet, 4, 1, QStringLiteral("x"));
    EXPECT_TRUE(triaxial->GetSource(0)->GetReject());
    EXPECT_FALSE(triaxial->GetSource(1)->GetReject());
    EXPECT_EQ(triaxial->GetSource(0)->GetComment(), QString());
    auto* shearColumn = ColumnOf<TByShearTestColumn>(Row());
    ASSERT_NE(shearColumn, nullptr);
    EXPECT_FALSE(shearColumn->GetSource(0)->GetReject());
    EXPECT_EQ(shear->Sheet->Cells(4, 1), QString());
}

TEST_F(ViscosityWindowTest, SummaryMarksLayerTypesAndTitlesTheMethods)
{
    TViscosityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, w->SummaryTab);
    TAdvStringGrid* grid = w->SummarySheet;
    // SummaryColumn() turns a fixed column number into the present grid column. Columns come and
    // go with the methods in use, so a plain grid index would not hold.
    EXPECT_EQ(grid->Cells(w->SummaryColumn(3), 0), QStringLiteral("粘着力(kN/㎡)"));
    EXPECT_EQ(grid->Cells(w->SummaryColumn(3), 1), QStringLiteral("代表N値より"));
    // The summary has two heading rows, so the first layer is on grid row 2.
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("A"));
    EXPECT_EQ(grid->Cells(3, 2), QStringLiteral("粘性土"));
    // The cell shows the type of the layer itself, and the comment marks it as taken from there,
    // not chosen in this sheet.
    EXPECT_EQ(quarn::advstringgrid::GetCellComment(grid, 3, 2), QStringLiteral("層参照"));
    EXPECT_EQ(grid->CommentColor(3, 2), 0xFF0000);

    // Choosing a type drops the marker and offers the way back.
    document()->SetModified(false);
    grid->FocusCell(3, 2);
    // The grid's handler is called directly with the chosen text, as if the combo had been used.
    grid->OnComboChange(grid, 3, 2, 1, QStringLiteral("砂質土"));
    EXPECT_EQ(Row()->GetRockSoilType(), ecRockSoilType::sandy_soil);
    EXPECT_EQ(quarn::advstringgrid::GetCellComment(grid, 3, 2), QString());
    EXPECT_EQ(grid->Cells(3, 2), QStringLiteral("砂質土"));
    EXPECT_TRUE(document()->IsModified());
    bool select = true;
    // Selecting the cell brings the menu entry up to date: it is offered while the row has a type
    // of its own and hidden again after the reset.
    grid->OnSelectCell(grid, 3, 2, select);
    EXPECT_TRUE(w->spmResetToLayer->isVisible());
    w->spmResetToLayer->trigger();
    EXPECT_EQ(Row()->GetRockSoilType(), ecRockSoilType::by_layer);
    EXPECT_EQ(quarn::advstringgrid::GetCellComment(grid, 3, 2), QStringLiteral("層参照"));
    EXPECT_FALSE(w->spmResetToLayer->isVisible());
    // A text that is no type changes nothing.
    grid->OnComboChange(grid, 3, 2, 0, QStringLiteral("不明なもの"));
    EXPECT_EQ(Row()->GetRockSoilType(), ecRockSoilType::by_layer);

    // Two methods: a selection column whose choice rewrites the adopted value.
    ShowPage(w, w->SetupTab);
    ClickBox(w->SetByTableCheck);
    calcwindowtest::Click(w->ApplyButton);
    ShowPage(w, w->SummaryTab);
    // Asked for only after the apply, since the selection column exists when two methods are on. A
    // negative number means that there is no such column.
    const int select6 = w->SummaryColumn(6);
    ASSERT_GE(select6, 0);
    EXPECT_EQ(grid->Cells(select6, 1), QStringLiteral("選択"));
    const int adopted = w->SummaryColumn(7);
    grid->OnComboChange(grid, select6, 2, 1, QStringLiteral("一般値より"));
    EXPECT_EQ(grid->Cells(select6, 2), QStringLiteral("一般値より"));
    // The adopted cell is compared with the row's own result, so this also fails when the data has
    // changed but the grid was not redrawn.
    EXPECT_EQ(grid->Cells(adopted, 2), Row()->GetResultText());
}

TEST_F(ViscosityWindowTest, GeneralValuesTakeATypedValueAndGiveItBack)
{
    calc::TViscosityCalcObject* object = AddVDataSet();
    // Table and methods are set before the window opens, so the general values page is visible
    // from the start.
    object->SetTableMethod(calc::by_table::ecCalcMethod::by_ground_material_book);
    object->SetMethods(false, false, false, true, true, true);
    TViscosityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, w->SetByTableTab);
    TAdvStringGrid* grid = w->SetByTableTab->TableSheet;
    auto* column = ColumnOf<TByTableColumn>(Row());
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("A"));
    // The estimate is kept as it is shown, to be compared when the typed value is taken away
    // again.
    const QString estimate = grid->Cells(6, 1);

    document()->SetModified(false);
    TypeIntoCell(grid, 6, 1, QStringLiteral("33"));
    EXPECT_TRUE(column->IsUserValue());
    // Checked in the column's data, since the grid would show the typed 33 in either case.
    EXPECT_DOUBLE_EQ(column->GetResult(), 33.0);
    EXPECT_EQ(quarn::advstringgrid::GetCellComment(grid, 6, 1), QStringLiteral("ユーザー設定"));
    EXPECT_EQ(grid->CommentColor(6, 1), 0x0000FF);
    EXPECT_TRUE(document()->IsModified());

    // Bad numbers are refused: nothing stored.
    for (const char* text : {"1e999", "abc"}) {
        QString value = QString::fromUtf8(text);
        bool valid = true;
        // The check is called directly. It answers through the valid argument, and the 33 typed
        // before must survive both texts.
        grid->OnCellValidate(grid, 6, 1, value, valid);
        EXPECT_FALSE(valid) << text;
        EXPECT_DOUBLE_EQ(column->GetResult(), 33.0) << text;
    }
    // Emptied: the estimate again, without a marker.
    QString empty;
    bool valid = true;
    // An empty text is not refused like "abc": it removes the user's value, and with it the
    // marker.
    grid->OnCellValidate(grid, 6, 1, empty, valid);
    EXPECT_FALSE(column->IsUserValue());
    EXPECT_EQ(grid->Cells(6, 1), estimate);
    EXPECT_EQ(quarn::advstringgrid::GetCellComment(grid, 6, 1), QString());

    // An edit below the rows is refused.
    QString text = QStringLiteral("5");
    // Set to true again so that only this call can turn it false. There is one layer, so the rows
    // end at 1 and row 5 belongs to nothing.
    valid = true;
    grid->OnCellValidate(grid, 6, 5, text, valid);
    EXPECT_FALSE(valid);
}

TEST_F(ViscosityWindowTest, PrintAllShowsTheCurrentDataSetAndSkipsHiddenPages)
{
    group::TGroup* second = AddGroup(QStringLiteral("B"));
    // The second data set has a layer with a name of its own, so the printed rows reveal which
    // data set they came from.
    TLayer* b = SoilLayer(QStringLiteral("Bl"), ecRockSoilType::cray);
    TSite* other = SiteWithLayers(QStringLiteral("B-2"), {{b, 5.0}});
    second->AddSite(other->GetId());
    AddRow(other, b, 20, 300);
    AddDataSet(second);
    AddVDataSet();
    AddVDataSet(second);
    TViscosityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, w->UserInputTab);
    // The second data set is chosen while the direct values page is open. Both, data set and page,
    // have to hold through the printing.
    ClickTab(w->GroupTabs, 1);
    ASSERT_EQ(w->FormUtil()->GetCurrentIndex(), 1);

    // Installed before the print call, so each job ends up in the lists.
    PrintRecorder printer;
    w->mfPrintAllClick();
    // One job for each visible result page, in tab order. The pages of unused methods and the
    // settings page give none.
    EXPECT_EQ(printer.jobs, (QStringList{"粘着力総括表", "粘着力(代表N値による)検討結果一覧表",
                                         "粘着力(指定値による)検討結果一覧表"}));
    // Each sheet must have been filled for the current data set, also those whose page was not
    // open: a stale one would show "A" here.
    for (const QString& row : printer.rows)
        EXPECT_TRUE(row.contains(QStringLiteral("Bl"))) << row.toStdString();
    EXPECT_EQ(w->ActivePage(), w->UserInputTab);
}

TEST_F(ViscosityWindowTest, ClosesWithoutTouchingASheetTheDocumentLetGo)
{
    // The registry drops the sheet (a new or opened document, a take-in, the
    // sheet deleted); ASan sees any later use of it, its rows or layers.
    for (int way = 0; way < 2; ++way) {
        AddVDataSet();
        TViscosityDialog* w = Open();
        ASSERT_NE(w, nullptr);
        w->SetActivePage(w->CalcByTriaxialCompressionTab);
        // An empty list makes the document drop the sheet while the window is still open and
        // showing it.
        calcs()->ApplyCalcList({});
        if (way == 0)
            w->NotifyMessage(QStringLiteral("粘着力"));
        else
            w->FormActivate();
        EXPECT_EQ(TViscosityDialog::Instance(), nullptr) << way;
        // Finishes the window's deletion inside this round, so that anything it still touches
        // shows up here and the next round starts without it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}


// Every per-layer sheet shows its headings whole at the default font ("一軸
// 圧縮強さ", "粘着力(全応力・正規圧密)"), also before it has items: a page of
// a method the data set does not use, and a data set whose layer has no row.
TEST_F(ViscosityWindowTest, EveryLayerSheetShowsItsHeadingsWhole)
{
    calc::TViscosityCalcObject* object = AddVDataSet();
    object->SetMethods(true, false, false, true, false, true);
    VSheet()->RecalculateAll();
    TViscosityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    // Measures each heading twice, by the grid's own content width and by the plain text width in
    // the cell's font, so a mistake in the grid's own measure cannot hide a cut heading.
    const auto fits = [](TStrengthLayerPage* page, const char* when) {
        TAdvStringGrid* sheet = page->Sheet;
        for (int c = 0; c < sheet->ColCount(); ++c) {
            const QString text = sheet->Cells(c, 0);
            EXPECT_GE(sheet->ColWidths(c), sheet->CellContentWidth(c, 0)) << when << ' ' << qPrintable(text);
            EXPECT_GE(sheet->ColWidths(c), QFontMetrics(sheet->CellFont(c, 0)).horizontalAdvance(text))
                << when << ' ' << qPrintable(text);
        }
    };
    EXPECT_EQ(w->CalcByUniaxialCompressionTab->Sheet->Cells(2, 0), QStringLiteral("一軸圧縮強さ"));
    // Measured before either page was shown; the widths must already be right then, not just after
    // the first showing.
    fits(w->CalcByUniaxialCompressionTab, "unused");
    fits(w->CalcByTriaxialCompressionTab, "unused");
    ShowPage(w, w->CalcByUniaxialCompressionTab);
    // Measured again because showing the page can fill and lay out the sheet anew, which must not
    // make the columns narrower than their headings.
    fits(w->CalcByUniaxialCompressionTab, "shown");
}

} // namespace
