// The representative wave-velocity window on the real sheets: opening by
// kind with its pages and digits, the S/P summary, the PS-logging page, the
// N-and-depth page, the representative-N page, the direct values, the
// settings, the document's modified mark, and one delivered boring.

#include "../../calc/Wavetestsupport.h"

#include "app/takein/Takeininstall.h"
#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Importseam.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgrid.h"
#include "values/Depthrecord.h"
#include "windows/calc/Calcwindowsinstall.h"
#include "windows/calc/Representivepsdlg.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <vector>

using calc::TRepresentivePSCalcData;
using calc::TRepresentivePSCalcObject;
using calc::representive_ps::ecCalcMethod;
using calc::representive_ps::TByNValueColumn;
using calc::representive_ps::TByNValueColumn2;
using calc::representive_ps::TByPSColumn;
using calc::representive_ps::TByPSUserColumn;

namespace {

// Declared ahead of its definition because typeInCell calls it before the body appears further
// down.
void typeText(QWidget* target, const QString& text);

// Clicks the middle of a cell, or of its check box when it has one, since a click elsewhere in the
// cell need not toggle the box. GetCheckBoxState serves to tell whether a box exists; the state it
// fills in is not used.
void clickCell(TAdvStringGrid* grid, int col, int row)
{
    QRect rect = grid->CellRect(col, row);
    bool state = false;
    if (grid->GetCheckBoxState(col, row, state))
        rect = grid->CheckBoxRect(rect);
    // CellRect is in the grid's coordinates while the mouse event goes to the viewport, so the
    // point is mapped first; unmapped it would be off by whatever lies between the two origins.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, rect.center()));
}

// Clicks near the left edge, where the indicator sits. Check boxes and radio buttons react only
// over the indicator and label, so the centre of a widely stretched one could miss.
void clickButton(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

// Switches pages through the tab bar, so the window gets the same signals as from a user's click.
// The page's tab has to be visible: a hidden tab has no usable rectangle to click.
void clickPage(QTabWidget* pages, QWidget* page)
{
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      pages->tabBar()->tabRect(pages->indexOf(page)).center());
}

void clickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

// Picks the item of the text in a combo box as the user does: the list
// dropped, moved to the item by keys and taken with Enter, so that only the
// chosen item is reported.
bool pickByKeys(QComboBox* combo, const QString& text)
{
    // findText gives -1 for a text that is not in the list; the function then returns false before
    // the list is dropped, leaving the combo as it was.
    const int target = combo->findText(text);
    if (target < 0)
        return false;
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // Home puts the list on row 0 whatever was current, so the number of Down keys equals the
    // target row: for row 2, Home and then two Downs.
    QTest::keyClick(view, Qt::Key_Home);
    for (int k = 0; k < target; ++k)
        QTest::keyClick(view, Qt::Key_Down);
    // Read before Return, because Return closes the list and may run handlers that change the
    // combo or end a cell editor. After that key the function touches neither combo nor view.
    const bool reached = view->currentIndex().row() == target;
    QTest::keyClick(view, Qt::Key_Return);
    return reached;
}

// Picks the item of the text in the cell's combo editor.
bool chooseInCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    // The focus and the current cell are set before the editor is asked for, so that it opens in
    // this cell. A false from ShowInplaceEdit means that the cell refuses editing.
    grid->setFocus();
    grid->FocusCell(col, row);
    if (!grid->ShowInplaceEdit())
        return false;
    auto* combo = qobject_cast<QComboBox*>(grid->InplaceEditor());
    if (!combo)
        return false;
    const bool reached = pickByKeys(combo, text);
    // Enter may already have closed the editor, so the grid is asked again instead of using the
    // old combo pointer. The result says that the list reached the item, not that the window
    // stored it.
    if (grid->InplaceEditor())
        grid->HideInplaceEdit();
    return reached;
}

// Types the text into the cell's editor and ends the edit with Enter.
bool typeInCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    grid->setFocus();
    grid->FocusCell(col, row);
    if (!grid->ShowInplaceEdit())
        return false;
    auto* edit = qobject_cast<QLineEdit*>(grid->InplaceEditor());
    // The editor may be a line edit itself or a widget that holds one, so its children are
    // searched before giving up.
    if (!edit)
        edit = grid->InplaceEditor() ? grid->InplaceEditor()->findChild<QLineEdit*>() : nullptr;
    if (!edit)
        return false;
    // Clearing first makes the text replace the old content. An empty text therefore empties the
    // cell, which a plain typing of nothing would not do.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    if (grid->InplaceEditor())
        grid->HideInplaceEdit();
    return true;
}

// Key events carrying the characters, Japanese ones included.
void typeText(QWidget* target, const QString& text)
{
    for (const QChar ch : text) {
        // Kana and kanji have no key code, so the key is left unknown and the character travels as
        // the event's text, which a line edit inserts. Sending one QChar at a time suits the
        // characters used in these tests.
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Replaces the text of a free-standing edit without pressing Enter. Tests that read the data
// straight afterwards thus prove that the window stores while the user types, not when the edit is
// finished.
void typeInto(QLineEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// Picks a combo box's item by keys; the window may refuse the choice.
void chooseInCombo(QComboBox* combo, const QString& text)
{
    combo->setFocus();
    // A fatal assertion in a helper leaves the helper alone, not the calling test, so a missing
    // item is reported here and the test goes on with its own checks.
    ASSERT_GE(combo->findText(text), 0) << text.toStdString();
    // The result is dropped on purpose: reaching the item says nothing about whether the window
    // accepts it, so callers compare the stored setting and the combo's text.
    pickByKeys(combo, text);
}

// Reads the whole row, leading columns included; callers cut out the part they need, as mid(4, 6)
// does for the summary's method, selection and adopted columns.
QStringList headerRow(TAdvStringGrid* grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->ColCount(); ++c)
        texts << grid->Cells(c, row);
    return texts;
}

} // namespace

// Site No.1 with A to 5 m (sand) and B to 10 m; SPT N 10 and 20 in A and 4
// in B; S intervals 150 over 1 m, 200 over 2.5 m and 150 over 1.5 m in A
// (two modes), 300 in B; P 1500 in A and 1800 in B. The N sheet and a wave data set with every method on.
class RepresentivePSWindowTest : public calctest::WaveTest {
protected:
    // Builds the data from the ground up: layers with their depths, then the N records and
    // velocity intervals lying in them, then the data sets that compute from both. A fatal failure
    // in here keeps the test body from running, so tests may use object unchecked.
    void SetUp() override
    {
        WaveTest::SetUp();
        calc::InstallCalcWindows();
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        // Sand makes A's class derive to 砂質土, the value the tests expect wherever the class is
        // left to the layer. B gets no class here.
        a->SetSoilType(ecRockSoilType::sand);
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 5.0}, {b, 10.0}});
        AddRecord(site, "1.00", "1.30", 10, 300);
        AddRecord(site, "2.00", "2.30", 20, 300);
        AddRecord(site, "6.00", "6.30", 4, 300);
        RebuildRows();
        AddInterval(site, 0.0, 1.0, ecPSType::s, 150);
        AddInterval(site, 1.0, 3.5, ecPSType::s, 200);
        AddInterval(site, 3.5, 5.0, ecPSType::s, 150);
        AddInterval(site, 5.0, 10.0, ecPSType::s, 300);
        AddInterval(site, 0.0, 5.0, ecPSType::p, 1500);
        AddInterval(site, 5.0, 10.0, ecPSType::p, 1800);
        Divide();
        // The data set of representative N-values is added before the wave set, whose 代表N値より
        // method takes its N from it: (10 + 20) / 2 = 15 for A.
        nObject = AddDataSet();
        object = AddWaveSet(nullptr, true, true, true, true);
        ASSERT_NE(object, nullptr);
        // The setter is followed by an explicit Recalculate so that the stored velocities belong
        // to the road-bridge standard before a test reads them.
        object->SetNValueCalcCompliantStandard(ecCompliantStandard::road_bridge);
        object->Recalculate();
        // Building the data counts as changes. The mark is cleared last, so that a test finding it
        // set knows that the window did it.
        document()->SetModified(false);
    }
    void TearDown() override
    {
        // The window shows the document's sheets, so it goes before the base class takes the
        // document down.
        if (TRepresentivePSDialog* w = TRepresentivePSDialog::Instance())
            delete w;
        // Objects given to deleteLater wait for an event loop, which is not running here. Sending
        // the deferred deletes by hand finishes them while the document still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WaveTest::TearDown();
        calc::InstallCalcWindows();
    }
    // Shows the window for the wave sheet and waits until it is exposed, since mouse positions and
    // drop-down lists need a laid-out window. It may return null, so callers assert on the result;
    // a function that returns a value cannot use ASSERT itself.
    TRepresentivePSDialog* Open(QWidget* page = nullptr)
    {
        EXPECT_TRUE(calc::ShowCalcDialog(nullptr, WaveSheet()));
        TRepresentivePSDialog* w = TRepresentivePSDialog::Instance();
        if (w) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // Looks the layer's row up in object, the fixture's own data set. It is of no use to a test
    // that clears the document and builds another set.
    TRepresentivePSCalcData* Row(TLayer* layer) const { return WaveRow(object, layer); }
    // Finds the logging column by its heading together with its type, so p chooses between the P
    // and the S column of the same row.
    TByPSColumn* PSColumn(TLayer* layer, bool p) const
    {
        return ColumnOf<TByPSColumn>(Row(layer),
                                     p ? QStringLiteral("P波速度検層より") : QStringLiteral("S波速度検層より"));
    }
    // The same lookup for the direct-value columns. S and P are separate columns with their own
    // value, reference and remark, which is why the tests check both.
    TByPSUserColumn* User(TLayer* layer, bool p) const
    {
        return ColumnOf<TByPSUserColumn>(Row(layer), p ? QStringLiteral("直接指定-参照値P波")
                                                       : QStringLiteral("直接指定-参照値S波"));
    }

    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* nObject = nullptr;
    TRepresentivePSCalcObject* object = nullptr;
};

// Goes through several openings of the window, because the digit items and the visible tabs are
// expected to match the sheet and the data set at the moment of opening.
TEST_F(RepresentivePSWindowTest, OpensByKindWithItsPagesDigitsAndHiddenMethods)
{
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("代表せん断速度"));
    QStringList tabs;
    for (int i = 0; i < w->Pages->count(); ++i)
        tabs << w->Pages->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"総括表", "PS検層", "N値と深度", "代表N値", "直接指定・参照値", "計算方法の設定"}));
    EXPECT_TRUE(calc::ShowCalcDialog(nullptr, WaveSheet()));
    EXPECT_EQ(TRepresentivePSDialog::Instance(), w) << "a second Show brings up the same window";
    EXPECT_FALSE(document()->IsModified()) << "opening stores nothing";
    delete w;

    // The digit items by the sheet's accuracy; any other value checks 2.
    struct {
        // The sheet's accuracy code beside the index of the item expected to be checked: 7, 8 and
        // 9 give items 0, 1 and 2, while 1 stands for a code outside that range and falls back to
        // item 1.
        int accuracy;
        int item;
    } const cases[] = {{7, 0}, {8, 1}, {9, 2}, {1, 1}};
    for (const auto& c : cases) {
        WaveSheet()->SetAccuracy(static_cast<quarn::ecAccuracy>(c.accuracy));
        w = Open();
        ASSERT_NE(w, nullptr);
        // All three items are compared in each round, so a second item left checked fails as well
        // as a wrong one.
        QAction* items[] = {w->maDigit1, w->maDigit2, w->maDigit3};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(items[i]->isChecked(), i == c.item) << c.accuracy << " item " << i;
        delete w;
    }

    // Three digits: stored, and the shown summary redrawn.
    WaveSheet()->SetAccuracy(quarn::ecAccuracy::sig_degit_2);
    w = Open();
    ASSERT_NE(w, nullptr);
    // Adopts the PS-logging velocity and the plain mean directly on the data. The open window has
    // not been told, so the adopted cell can be right only if the digit item redraws it.
    Row(a)->GetSResultColumn()->SetSelectedIndex(0);
    Row(a)->SetCalcMethod(ecCalcMethod::average);
    w->maDigit3->trigger();
    EXPECT_EQ(static_cast<int>(WaveSheet()->GetAccuracy()), 9);
    // Rows 0 and 1 are headings, so A is row 2. (150 + 200 + 150) / 3 = 166.7 gives 167 by three
    // digits; the thickness-weighted mean would be 175, so the figure also shows which statistic
    // was used.
    EXPECT_EQ(w->SummarySheet->Cells(w->SummaryResultCol, 2), QStringLiteral("167")) << "the mean of 150, 200 and 150";
    delete w;

    // A data set with no method on shows the summary and the settings only.
    object->SetMethods(false, false, false, false);
    w = Open();
    ASSERT_NE(w, nullptr);
    QStringList shown;
    for (int i = 0; i < w->Pages->count(); ++i)
        if (w->Pages->isTabVisible(i))
            shown << w->Pages->tabText(i);
    EXPECT_EQ(shown, (QStringList{"総括表", "計算方法の設定"}));
    // Save and copy take the grid of the page shown, whichever tabs hide.
    object->SetMethods(false, true, true, false);
    delete w;
    w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->EstimateFromNValue2Tab);
    EXPECT_EQ(w->GetShownSheet(), w->NValue2Sheet);
    clickPage(w->Pages, w->EstimateFromNValueTab);
    EXPECT_EQ(w->GetShownSheet(), w->NValueSheet);
}

TEST_F(RepresentivePSWindowTest, SummaryFollowsTheMethodsAndWavesAndStoresTheUsersChoices)
{
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    TAdvStringGrid* g = w->SummarySheet;
    // Four leading columns, four S methods, then selection, adopted value and remark make 4 + 4 +
    // 3 = 11. The P page has two methods, hence 4 + 2 + 3 = 9.
    EXPECT_EQ(g->ColCount(), 11);
    EXPECT_EQ(headerRow(g, 1).mid(4, 6),
              (QStringList{"S波速度検層より", "N値より", "代表N値より", "直接指定-参照値S波", "選択", "採用値"}));
    EXPECT_EQ(g->Cells(4, 0), QStringLiteral("せん断速度(m/sec)"));
    clickTab(w->SummaryPSTab, 1);
    EXPECT_EQ(g->ColCount(), 9) << "no N-value method on the P page";
    EXPECT_EQ(headerRow(g, 1).mid(4, 4), (QStringList{"P波速度検層より", "直接指定-参照値P波", "選択", "採用値"}));
    // Back to S, because the column positions and the adopted method checked below belong to the S
    // layout.
    clickTab(w->SummaryPSTab, 0);

    // A follows its layer: the derived class with the blue remark.
    EXPECT_EQ(g->Cells(3, 2), QStringLiteral("砂質土"));
    EXPECT_EQ(quarn::advstringgrid::GetCellComment(g, 3, 2), QStringLiteral("層参照"));
    // The colour number keeps blue in its high byte, so 0xFF0000 is blue and not red.
    EXPECT_EQ(g->CommentColor(3, 2), 0xFF0000) << "blue";

    // The user's choices by keys: class, adopted method, remark.
    document()->SetModified(false);
    // Choosing a class by hand replaces the one derived from the layer, so the 層参照 remark has to
    // vanish together with it.
    ASSERT_TRUE(chooseInCell(g, 3, 2, QStringLiteral("粘性土")));
    EXPECT_EQ(Row(a)->GetRockSoilTypeSetting(), ecRockSoilType::fine_soil);
    EXPECT_TRUE(quarn::advstringgrid::GetCellComment(g, 3, 2).isEmpty());
    EXPECT_TRUE(document()->IsModified());
    ASSERT_TRUE(chooseInCell(g, 3, 2, QStringLiteral("層定義")));
    EXPECT_EQ(Row(a)->GetRockSoilTypeSetting(), ecRockSoilType::by_layer);
    // After 層定義 the cell shows the class derived from the layer again, not the words picked in the
    // list.
    EXPECT_EQ(g->Cells(3, 2), QStringLiteral("砂質土"));

    ASSERT_TRUE(chooseInCell(g, w->SummarySelectCol, 2, QStringLiteral("代表N値より")));
    ASSERT_NE(Row(a)->GetSResultColumn(), nullptr);
    // The selection counts the offered methods from 0: logging, N and depth, representative N,
    // direct value. 代表N値より is therefore 2, although it stands in grid column 6.
    EXPECT_EQ(Row(a)->GetSResultColumn()->GetSelectCol(), 2);
    EXPECT_EQ(g->Cells(w->SummaryResultCol, 2), Row(a)->GetSResultText());
    EXPECT_FALSE(Row(a)->GetSResultText().isEmpty());

    ASSERT_TRUE(typeInCell(g, w->SummaryCommentCol, 2, QStringLiteral("  備考 ")));
    // The summary's remark is stored without its outer blanks.
    EXPECT_EQ(Row(a)->GetComment(), QStringLiteral("備考"));

    // The left-most offered method with a value wins on every row.
    w->msSelectLeft->trigger();
    // A had method 2 selected and goes back to 0, because its logging column holds a velocity. B,
    // which was not touched before, gets 0 for the same reason.
    EXPECT_EQ(Row(a)->GetSResultColumn()->GetSelectCol(), 0);
    EXPECT_EQ(g->Cells(w->SummarySelectCol, 2), QStringLiteral("S波速度検層より"));
    EXPECT_EQ(Row(b)->GetSResultColumn()->GetSelectCol(), 0);
}

TEST_F(RepresentivePSWindowTest, PSLoggingPageStatisticsRejectsRemarksAndTheStatistic)
{
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->CalcByPSTab);
    ASSERT_EQ(w->PSLayerTabs->count(), 2);
    clickTab(w->PSLayerTabs, 0);
    EXPECT_EQ(w->SWaveMinEdit->text(), QStringLiteral("150"));
    EXPECT_EQ(w->SWaveMaxEdit->text(), QStringLiteral("200"));
    // 150 covers 1.0 + 1.5 = 2.5 m and 200 covers 2.5 m, so the two tie by thickness even though
    // 150 comes from two intervals and 200 from one.
    EXPECT_EQ(w->SWaveModeEdit->text(), QStringLiteral("150,200"));
    EXPECT_EQ(w->PWaveAverageEdit->text(), QStringLiteral("1500"));
    EXPECT_EQ(w->CalcMethodCombo->currentText(), QStringLiteral("重み付け平均値"));
    TAdvStringGrid* list = w->PSListSheet;
    EXPECT_EQ(list->Cells(0, 1), QStringLiteral("No.1"));
    EXPECT_EQ(list->Cells(2, 1), QStringLiteral("1.00"));
    // (150 x 1.0 + 200 x 2.5 + 150 x 1.5) / 5.0 = 175, which two digits round to 180.
    EXPECT_EQ(w->SWaveWeightedAverageEdit->text(), QStringLiteral("180")) << "175 by two digits";
    EXPECT_EQ(list->Cells(3, 2), QStringLiteral("200"));
    // The wave tab changes the interval list alone; the statistics panel has edits for S and P
    // side by side and keeps its values.
    clickTab(w->PSPSTab, 1);
    EXPECT_EQ(list->Cells(3, 1), QStringLiteral("1500"));
    EXPECT_EQ(w->SWaveMinEdit->text(), QStringLiteral("150")) << "the panel shows both waves";
    clickTab(w->PSPSTab, 0);
    EXPECT_FALSE(document()->IsModified()) << "showing stores nothing";

    // Two modes refuse 最頻値: message, statistic and mark as they were.
    messages().clear();
    chooseInCombo(w->CalcMethodCombo, QStringLiteral("最頻値"));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("最頻値が複数あるため選択できません")});
    EXPECT_EQ(Row(a)->GetCalcMethod(), ecCalcMethod::weighted_average);
    // The combo must fall back to the stored statistic. If it kept 最頻値, the window would show a
    // setting that the row does not have.
    EXPECT_EQ(w->CalcMethodCombo->currentText(), QStringLiteral("重み付け平均値"));
    EXPECT_FALSE(document()->IsModified());

    chooseInCombo(w->CalcMethodCombo, QStringLiteral("平均値"));
    EXPECT_EQ(Row(a)->GetCalcMethod(), ecCalcMethod::average);
    EXPECT_EQ(w->RepresentiveSWaveSpeedEdit->text(), QStringLiteral("170")) << "166.7 by two digits";
    EXPECT_TRUE(document()->IsModified());

    // Rejecting 200 by mouse: statistics, velocity and the adopted value.
    Row(a)->GetSResultColumn()->SetSelectedIndex(0);
    document()->SetModified(false);
    // Column 4 holds the reject box. Grid row 2 is interval 1, because the heading takes row 0.
    clickCell(list, 4, 2);
    EXPECT_TRUE(PSColumn(a, false)->GetSpeedData(1)->GetReject());
    // The two intervals left are both 150, so the largest value, the mean and the adopted velocity
    // agree. With one mode left, 最頻値 is accepted below.
    EXPECT_EQ(w->SWaveMaxEdit->text(), QStringLiteral("150"));
    EXPECT_EQ(w->RepresentiveSWaveSpeedEdit->text(), QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(Row(a)->GetSResultValue(), 150);
    EXPECT_TRUE(document()->IsModified());
    // Now one mode: accepted.
    chooseInCombo(w->CalcMethodCombo, QStringLiteral("最頻値"));
    EXPECT_EQ(Row(a)->GetCalcMethod(), ecCalcMethod::mode);

    // The layer remark goes to both waves as typed; an interval remark
    // trimmed; other cells refuse edits.
    typeInto(w->CommentEdit, QStringLiteral("検層 "));
    EXPECT_EQ(PSColumn(a, false)->GetComment(), QStringLiteral("検層 "));
    EXPECT_EQ(PSColumn(a, true)->GetComment(), QStringLiteral("検層 "));
    ASSERT_TRUE(typeInCell(list, 5, 1, QStringLiteral(" 確認 ")));
    EXPECT_EQ(PSColumn(a, false)->GetSpeedData(0)->GetComment(), QStringLiteral("確認"));
    // The velocity column opens no editor, so nothing is typed; the stored value is compared too,
    // in case the keys got through some other way.
    EXPECT_FALSE(typeInCell(list, 3, 1, QStringLiteral("999")));
    EXPECT_DOUBLE_EQ(PSColumn(a, false)->GetSpeedData(0)->GetSpeed(), 150);

    // Another layer and back: the remark stays as stored.
    clickTab(w->PSLayerTabs, 1);
    EXPECT_TRUE(w->CommentEdit->text().isEmpty());
    clickTab(w->PSLayerTabs, 0);
    EXPECT_EQ(w->CommentEdit->text(), QStringLiteral("検層 "));
}

TEST_F(RepresentivePSWindowTest, NAndDepthPageEditsMoveSectionLayerAndAdoptedVelocity)
{
    // Index 1 is 「N値より」, the estimate of this page. With it adopted, an edit here has to show in
    // the row's S result as well.
    Row(a)->GetSResultColumn()->SetSelectedIndex(1);
    // The estimate from N and depth needs the age.
    Row(a)->SetGeologicalAge(ecGeologicalAge::holocene);
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    document()->SetModified(false);
    clickPage(w->Pages, w->EstimateFromNValue2Tab);
    ASSERT_EQ(w->NLayer2Tabs->count(), 2);
    clickTab(w->NLayer2Tabs, 0);
    TByNValueColumn2* column = ColumnOf<TByNValueColumn2>(Row(a), QStringLiteral("N値より"));
    ASSERT_NE(column, nullptr);
    // A is one section from 0.00 to 5.00 m, and 2.50 in the next cell is its middle. With a single
    // section the layer's velocity equals the section's, which the comparisons below rely on.
    ASSERT_EQ(column->GetSectionCount(), 1);
    TAdvStringGrid* g = w->NValue2Sheet;
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("No.1"));
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral("0.00～5.00"));
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("2.50"));
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("5.00"));
    EXPECT_EQ(w->NValue2RockSoilTypeCombo->currentText(), QStringLiteral("砂質土"));
    EXPECT_FALSE(document()->IsModified()) << "showing stores nothing";

    // A reference depth moves section, layer and adopted velocity at once.
    const QString vsBefore = g->Cells(6, 1);
    ASSERT_TRUE(typeInCell(g, 4, 1, QStringLiteral("10")));
    TRepresentivePSCalcData* row = Row(a);
    // The typed 10 is stored as a depth and reads back with two decimals.
    EXPECT_EQ(column->GetSection(0)->GetReferenceDepth().GetText(), QStringLiteral("10.00"));
    EXPECT_NE(g->Cells(6, 1), vsBefore);
    EXPECT_EQ(w->NValue2Edit->text(), g->Cells(6, 1));
    // The same velocity must appear in three places: the section's cell, the layer's edit and the
    // row's adopted result. A missed recalculation would leave one of them behind.
    EXPECT_EQ(row->GetSResultText(), w->NValue2Edit->text());
    EXPECT_TRUE(document()->IsModified());

    // The class by the list; its velocity follows.
    document()->SetModified(false);
    chooseInCombo(w->NValue2RockSoilTypeCombo, QStringLiteral("粘性土"));
    EXPECT_EQ(row->GetRockSoilTypeSetting(), ecRockSoilType::fine_soil);
    EXPECT_TRUE(document()->IsModified());
    chooseInCombo(w->NValue2RockSoilTypeCombo, QStringLiteral("層定義"));
    EXPECT_EQ(row->GetRockSoilTypeSetting(), ecRockSoilType::by_layer);
    // After 層定義 the combo shows the derived class, like the summary's cell, while the stored
    // setting stays by_layer.
    EXPECT_EQ(w->NValue2RockSoilTypeCombo->currentText(), QStringLiteral("砂質土"));

    // Rejecting the only section leaves the layer without a velocity.
    clickCell(g, 7, 1);
    EXPECT_TRUE(column->GetSection(0)->GetReject());
    // With no section left to take a value from, both texts are empty. An empty text means no
    // velocity, which differs from a velocity of zero.
    EXPECT_TRUE(w->NValue2Edit->text().isEmpty());
    EXPECT_TRUE(row->GetSResultText().isEmpty());

    // Remarks: the section's trimmed, the layer's as typed.
    ASSERT_TRUE(typeInCell(g, 8, 1, QStringLiteral(" 区間 ")));
    // The remark is accepted although the section is rejected: a reject leaves the row editable.
    EXPECT_EQ(column->GetSection(0)->GetComment(), QStringLiteral("区間"));
    typeInto(w->NComment2Edit, QStringLiteral("層 "));
    EXPECT_EQ(column->GetComment(), QStringLiteral("層 "));
}

TEST_F(RepresentivePSWindowTest, RepresentativeNPageAgeOnlyUnderConstruction)
{
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->EstimateFromNValueTab);
    TAdvStringGrid* g = w->NValueSheet;
    EXPECT_EQ(headerRow(g, 0),
              (QStringList{"", "層名", "記号", "堆積時代", "土質・岩種", "代表N値", "推定速度(S波)", "備考"}));
    // The fixture gives A no age, so the cell reads 不明 until one is chosen.
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("不明"));
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("砂質土"));
    EXPECT_EQ(g->Cells(5, 1), QStringLiteral("15"));
    TByNValueColumn* column = ColumnOf<TByNValueColumn>(Row(a), QStringLiteral("代表N値より"));
    ASSERT_NE(column, nullptr);
    // Option 8 is the accuracy code that goes with the two-digit item, so the cell is compared
    // with the column's own value formatted the way the sheet does it.
    EXPECT_EQ(g->Cells(6, 1), FormatFixedByOption(column->GetFloat(), 8));

    // Road bridge: the age is a fixed cell.
    bool fixed = false;
    // The grid's callback is asked directly, and then an edit is tried. The first shows that the
    // cell counts as fixed, the second that the user really cannot open it.
    g->OnIsFixedCell(g, 3, 1, fixed);
    EXPECT_TRUE(fixed);
    g->FocusCell(3, 1);
    EXPECT_FALSE(g->ShowInplaceEdit());

    // A class choice recomputes the velocity at once; the N cell stays.
    const QString before = g->Cells(6, 1);
    ASSERT_TRUE(chooseInCell(g, 4, 1, QStringLiteral("粘性土")));
    EXPECT_EQ(Row(a)->GetRockSoilTypeSetting(), ecRockSoilType::fine_soil);
    EXPECT_NE(g->Cells(6, 1), before);
    // The class enters the velocity estimate but not the representative N, so 15 stays while the
    // velocity changes.
    EXPECT_EQ(g->Cells(5, 1), QStringLiteral("15"));

    // Under construction the age is a list of two.
    object->ChangeNValueCalcCompliantStandard(ecCompliantStandard::construction);
    ASSERT_TRUE(chooseInCell(g, 3, 1, QStringLiteral("更新世")));
    EXPECT_EQ(Row(a)->GetGeologicalAge(), ecGeologicalAge::pleistocene);
    // The cell is compared with the column after the choice, so a cell left at the velocity for
    // the former age would fail.
    EXPECT_EQ(g->Cells(6, 1), FormatFixedByOption(column->GetFloat(), 8));

    ASSERT_TRUE(typeInCell(g, 7, 1, QStringLiteral(" 推定 ")));
    EXPECT_EQ(column->GetComment(), QStringLiteral("推定"));
}

TEST_F(RepresentivePSWindowTest, DirectValuesReferBothWavesAndTypeEachAlone)
{
    // A adopts its direct values: typing them moves the adopted velocities.
    Row(a)->GetSResultColumn()->SetSelectedIndex(3);
    Row(a)->GetPResultColumn()->SetSelectedIndex(1);
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    document()->SetModified(false);
    clickPage(w->Pages, w->UserInputTab);
    TAdvStringGrid* g = w->UserSheet;
    EXPECT_EQ(headerRow(g, 0), (QStringList{"", "層名", "記号", "設定条件", "S波", "P波", "備考"}));
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("直接指定"));
    EXPECT_FALSE(document()->IsModified()) << "showing stores nothing";

    // A: values typed one wave at a time.
    clickCell(g, 1, 1);
    typeInto(w->SWaveUserInputEdit, QStringLiteral("250"));
    typeInto(w->PWaveUserInputEdit, QStringLiteral("1600"));
    // Both values are read after both were typed, which also shows that typing P left S at 250.
    EXPECT_DOUBLE_EQ(User(a, false)->GetFloat(), 250);
    EXPECT_DOUBLE_EQ(User(a, true)->GetFloat(), 1600);
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("250"));
    EXPECT_EQ(g->Cells(5, 1), QStringLiteral("1600"));
    EXPECT_DOUBLE_EQ(Row(a)->GetSResultValue(), 250);
    EXPECT_DOUBLE_EQ(Row(a)->GetPResultValue(), 1600);
    EXPECT_TRUE(document()->IsModified());

    // B refers to A: one reference on both waves.
    clickCell(g, 1, 2);
    // Another layer exists to refer to, so this choice is enabled; referring to another group
    // would need a second data set.
    ASSERT_TRUE(w->RefOtherLayerRadio->isEnabled());
    EXPECT_FALSE(w->RefOtherGroupRadio->isEnabled()) << "one data set only";
    clickButton(w->RefOtherLayerRadio);
    EXPECT_EQ(User(b, false)->GetReferencedData(), Row(a));
    EXPECT_EQ(User(b, true)->GetReferencedData(), Row(a));
    EXPECT_EQ(g->Cells(3, 2), QStringLiteral("他の層を参照"));
    // A reference takes A's adopted velocity.
    EXPECT_FALSE(Row(a)->GetSResultText().isEmpty());
    // A adopts its direct value of 250, so B shows 250 through the reference. The comparison uses
    // A's adopted text and not the direct value as such.
    EXPECT_EQ(g->Cells(4, 2), Row(a)->GetSResultText());

    // Typing S drops only S's reference.
    clickCell(g, 1, 1);
    clickCell(g, 1, 2);
    EXPECT_TRUE(w->RefOtherLayerRadio->isChecked());
    typeInto(w->SWaveUserInputEdit, QStringLiteral("abc"));
    // The wave typed into loses its reference and holds the no-value mark, while P still refers to
    // A. In this mixed state the setting cell reads 直接指定.
    EXPECT_TRUE(quarn::IsNoValue(User(b, false)->GetReferenceId()));
    EXPECT_TRUE(quarn::IsNoValueDouble(User(b, false)->GetFloat())) << "letters store no value";
    EXPECT_EQ(User(b, true)->GetReferencedData(), Row(a));
    EXPECT_EQ(g->Cells(3, 2), QStringLiteral("直接指定"));
    EXPECT_TRUE(g->Cells(4, 2).isEmpty());

    // The remark edit shows the selected row's remark: typing into B never
    // writes A's remark into it, and it reaches both waves.
    clickCell(g, 1, 1);
    typeInto(w->UserCommentEdit, QStringLiteral("Aの値"));
    EXPECT_EQ(User(a, false)->GetComment(), QStringLiteral("Aの値"));
    EXPECT_EQ(User(a, true)->GetComment(), QStringLiteral("Aの値"));
    clickCell(g, 1, 2);
    EXPECT_TRUE(w->UserCommentEdit->text().isEmpty());
    // Typed straight after the row change, without clearing the edit first. Had A's text been left
    // in it, B would get that text with a b added.
    QTest::keyClick(w->UserCommentEdit, Qt::Key_B);
    EXPECT_EQ(User(b, false)->GetComment(), QStringLiteral("b"));
    EXPECT_EQ(User(a, false)->GetComment(), QStringLiteral("Aの値"));
}

TEST_F(RepresentivePSWindowTest, AReferenceThatNoLongerResolvesCountsAsDirect)
{
    // B's values refer to a data set that is gone.
    User(b, false)->SetReference(987654);
    User(b, true)->SetReference(987654);
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->UserInputTab);
    TAdvStringGrid* g = w->UserSheet;
    EXPECT_EQ(g->Cells(3, 2), QStringLiteral("直接指定"));
    EXPECT_TRUE(g->Cells(4, 2).isEmpty());
    clickCell(g, 1, 2);
    EXPECT_TRUE(w->UserUserInputRadio->isChecked());
    // Selecting the row shows the direct choice, and by then neither wave holds the dead id any
    // longer.
    EXPECT_TRUE(quarn::IsNoValue(User(b, false)->GetReferenceId()));
    EXPECT_TRUE(quarn::IsNoValue(User(b, true)->GetReferenceId()));
}

TEST_F(RepresentivePSWindowTest, SettingsApplyTheStandardWithARecalculationAndHideTabs)
{
    object->SetNValueCalcCompliantStandard(ecCompliantStandard::road_earthwork);
    // Index 2 adopts the velocity from the representative N, so the row's S result depends on the
    // standard changed in this test.
    Row(a)->GetSResultColumn()->SetSelectedIndex(2);
    object->Recalculate();
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    document()->SetModified(false);
    clickPage(w->Pages, w->SetupTab);
    // The stored standard has no button of its own in this check: the page shows it as road
    // bridge, and the stored value stays as it is until it is applied.
    EXPECT_TRUE(w->RoadBridgeRadio->isChecked());
    EXPECT_FALSE(w->ApplyButton->isEnabled());

    // Clicking a box twice still counts as modified; 戻す reloads.
    clickButton(w->CalcByPSCheck);
    clickButton(w->CalcByPSCheck);
    EXPECT_TRUE(w->ApplyButton->isEnabled());
    QTest::mouseClick(w->ResetButton, Qt::LeftButton);
    EXPECT_FALSE(w->ApplyButton->isEnabled());
    EXPECT_FALSE(document()->IsModified()) << "戻す stores nothing";

    // road_earthwork shown as road bridge, applied as road bridge.
    clickButton(w->RoadBridgeRadio);
    QTest::mouseClick(w->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(object->GetNValueCalcCompliantStandard(), ecCompliantStandard::road_bridge);
    EXPECT_TRUE(document()->IsModified());

    // Construction: the adopted velocity follows at once.
    const double roadBridge = Row(a)->GetSResultValue();
    clickButton(w->ConstructionRadio);
    QTest::mouseClick(w->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(object->GetNValueCalcCompliantStandard(), ecCompliantStandard::construction);
    EXPECT_NE(Row(a)->GetSResultValue(), roadBridge);
    // Comparing with the column's result as well as with the former value shows that the row took
    // the new estimate and did not merely change.
    EXPECT_DOUBLE_EQ(Row(a)->GetSResultValue(),
                     ColumnOf<TByNValueColumn>(Row(a), QStringLiteral("代表N値より"))->GetResultValue());

    // A method switched off hides its page.
    clickButton(w->UserInputRadio);
    clickButton(w->CalcByPSCheck);
    QTest::mouseClick(w->ApplyButton, Qt::LeftButton);
    EXPECT_FALSE(w->Pages->isTabVisible(w->Pages->indexOf(w->UserInputTab)));
    EXPECT_FALSE(w->Pages->isTabVisible(w->Pages->indexOf(w->CalcByPSTab)));
    // A page whose method stayed on must remain visible, or hiding too many tabs would pass
    // unnoticed.
    EXPECT_TRUE(w->Pages->isTabVisible(w->Pages->indexOf(w->EstimateFromNValueTab)));
    EXPECT_FALSE(object->GetUserInput());
}

TEST_F(RepresentivePSWindowTest, ApplyToEveryDataSetCopiesStandardAndMethods)
{
    // The second data set sits in its own group with every method off. After the copy, all four
    // methods have to come from the shown set's settings.
    TRepresentivePSCalcObject* other = AddWaveSet(AddGroup(QStringLiteral("B")), false, false, false, false);
    ASSERT_NE(other, nullptr);
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->SetupTab);
    clickButton(w->ConstructionRadio);
    QTest::mouseClick(w->ApplyAllTabsButton, Qt::LeftButton);
    EXPECT_EQ(other->GetNValueCalcCompliantStandard(), ecCompliantStandard::construction);
    EXPECT_TRUE(other->GetCalcByPS());
    EXPECT_TRUE(other->GetCalcByNValue());
    EXPECT_TRUE(other->GetCalcByNValue2());
    EXPECT_TRUE(other->GetUserInput());
}

// One delivered boring with PS logging, layers A to 4.50 m and B to 10.00 m:
// the summary's velocities, an interval rejected by mouse, and the flag after
// a save and a reopen.
TEST_F(RepresentivePSWindowTest, DeliveredBoringThroughThePSLoggingPage)
{
    PELORUM_REQUIRE_REALDATA(realData);
    // Drops the fixture's layers, site and data sets, so a, b, site and object are not used from
    // here on; the test looks up layers of the same names and makes its own set.
    document()->Clear();
    // The take-in is installed before the import, which depends on it to read the boring file.
    takein::InstallTakeIn();
    ASSERT_TRUE(document()->ImportBoringFolder(
        realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000473001900001/BORING.XML")));
    ASSERT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
    TSite* boring = document()->GetProjectSiteManager()->GetSite(0);
    TLayer* la = Layer(QStringLiteral("A"));
    TLayer* lb = Layer(QStringLiteral("B"));
    quarn::TDepthIntObject upper;
    // Each entry pairs a layer's id with the depth of its lower end, from the top down: A ends at
    // 4.50 m and B reaches from there to 10.00 m.
    upper.Value = la->GetId();
    upper.Depth = quarn::TDepth(QStringLiteral("4.50"));
    quarn::TDepthIntObject lower;
    lower.Value = lb->GetId();
    lower.Depth = quarn::TDepth(QStringLiteral("10.00"));
    ASSERT_TRUE(boring->SetLayerDepths({upper, lower}));
    // The intervals are divided among the layers before the wave set is added, so its rows start
    // with the boring's own velocities.
    Divide();
    TRepresentivePSCalcObject* set = AddWaveSet(nullptr, true, false, false, false);
    ASSERT_NE(set, nullptr);

    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    TAdvStringGrid* g = w->SummarySheet;
    EXPECT_EQ(g->Cells(w->SummaryResultCol, 2), QStringLiteral("140"));
    EXPECT_EQ(g->Cells(w->SummaryResultCol, 3), QStringLiteral("360"));
    clickTab(w->SummaryPSTab, 1);
    EXPECT_EQ(g->Cells(w->SummaryResultCol, 2), QStringLiteral("850"));
    EXPECT_EQ(g->Cells(w->SummaryResultCol, 3), QStringLiteral("1900"));

    clickPage(w->Pages, w->CalcByPSTab);
    clickTab(w->PSLayerTabs, 0);
    clickTab(w->PSPSTab, 0);
    // Makes sure that the first row is a real interval, since the click on its reject box would
    // otherwise prove nothing.
    ASSERT_FALSE(w->PSListSheet->Cells(3, 1).isEmpty());
    clickCell(w->PSListSheet, 4, 1);
    auto* column = ColumnOf<TByPSColumn>(WaveRow(set, la), QStringLiteral("S波速度検層より"));
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(column->GetSpeedData(0)->GetReject());
    EXPECT_TRUE(document()->IsModified());
    delete w;

    // Reopening builds new objects, so the sheet, the layer and the column are looked up again;
    // the pointers from before the save no longer apply.
    ASSERT_TRUE(SaveAndReopen());
    auto* sheet = WaveSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TLayer* reopened = Layer(QStringLiteral("A"));
    column = ColumnOf<TByPSColumn>(WaveRow(sheet->GetPSObject(0), reopened), QStringLiteral("S波速度検層より"));
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->GetSpeedData(0)->GetReject());
}

// The document counts as modified exactly when an edit changed a value.
TEST_F(RepresentivePSWindowTest, ModifiedMarkOnlyWhenAValueChanged)
{
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    // Closing only schedules the window's deletion, so the deferred deletes are sent before the
    // mark is checked and before the next opening.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(document()->IsModified()) << "opening and closing unchanged";
    w = Open();
    ASSERT_NE(w, nullptr);
    document()->SetModified(false);

    // An edit with the mark expected after it. The edits share one window and run in order, so a
    // case may rely on the page, row or value left by an earlier one; moving a case can change
    // what it tests.
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool modified;
    };
    const std::vector<Case> cases{
        {"same class", [&] { chooseInCell(w->SummarySheet, 3, 2, QStringLiteral("層定義")); }, false},
        {"class", [&] { chooseInCell(w->SummarySheet, 3, 2, QStringLiteral("砂礫")); }, true},
        {"same digits", [&] { w->maDigit2->trigger(); }, false},
        {"digits", [&] { w->maDigit1->trigger(); }, true},
        {"same statistic",
         [&] {
             // The following logging cases stay on this page. The refused mode has to come before
             // the interval reject, because a reject can break the tie that causes the refusal.
             clickPage(w->Pages, w->CalcByPSTab);
             chooseInCombo(w->CalcMethodCombo, QStringLiteral("重み付け平均値"));
         },
         false},
        {"refused mode", [&] { chooseInCombo(w->CalcMethodCombo, QStringLiteral("最頻値")); }, false},
        {"statistic", [&] { chooseInCombo(w->CalcMethodCombo, QStringLiteral("平均値")); }, true},
        {"interval reject", [&] { clickCell(w->PSListSheet, 4, 1); }, true},
        {"same interval remark", [&] { typeInCell(w->PSListSheet, 5, 1, QString()); }, false},
        {"age",
         [&] {
             clickPage(w->Pages, w->EstimateFromNValue2Tab);
             chooseInCombo(w->NValue2GeologicalAgeCombo, QStringLiteral("更新世"));
         },
         true},
        {"section depth", [&] { typeInCell(w->NValue2Sheet, 4, 1, QStringLiteral("3")); }, true},
        {"same section depth", [&] { typeInCell(w->NValue2Sheet, 4, 1, QStringLiteral("3")); }, false},
        {"direct S",
         [&] {
             clickPage(w->Pages, w->UserInputTab);
             clickCell(w->UserSheet, 1, 1);
             // Selects A's row and leaves the page open; the direct P case types into the same row
             // without selecting it again.
             typeInto(w->SWaveUserInputEdit, QStringLiteral("250"));
         },
         true},
        {"direct P", [&] { typeInto(w->PWaveUserInputEdit, QStringLiteral("1600")); }, true},
        {"a layer shown on the direct page", [&] { clickCell(w->UserSheet, 1, 2); }, false},
        {"settings reset",
         [&] {
             clickPage(w->Pages, w->SetupTab);
             clickButton(w->CalcByPSCheck);
             QTest::mouseClick(w->ResetButton, Qt::LeftButton);
         },
         false},
        {"settings applied unchanged",
         [&] {
             // Two clicks enable 適用 although nothing differs in the end, so applying must compare
             // values before it marks the document.
             clickButton(w->CalcByPSCheck);
             clickButton(w->CalcByPSCheck);
             QTest::mouseClick(w->ApplyButton, Qt::LeftButton);
         },
         false},
        {"settings applied",
         [&] {
             clickButton(w->EstimateFromRepresentiveNValueCheck);
             QTest::mouseClick(w->ApplyButton, Qt::LeftButton);
         },
         true},
    };
    for (const Case& c : cases) {
        // Cleared before each edit, so that a mark left by one case cannot satisfy or spoil the
        // next.
        document()->SetModified(false);
        c.edit();
        EXPECT_EQ(document()->IsModified(), c.modified) << c.name;
    }

    // A new document closes the window.
    document()->Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TRepresentivePSDialog::Instance(), nullptr);
}

// File > Open of a saved project and a take-in replace the document: the
// window closes before the old sheets are freed, a remark left open in its
// editor reaches neither document, and the window opened again shows the
// new one.
TEST_F(RepresentivePSWindowTest, OpeningAProjectOrATakeInClosesTheWindowWithoutTouchingTheOldSheet)
{
    const QString path = tempPath(QStringLiteral("replaced-ps.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // The hooks are shared by the whole program, so the former ones are kept here and put back at
    // the end for later tests.
    const TImportHooks before = GetImportHooks();
    TImportHooks hooks;
    // Reads no file and reports success, which brings the take-in through its replacing steps
    // without a real log; log.xml need not exist.
    hooks.ImportBoringLogFile = [](const QString&, TDataManager*) { return true; };
    SetImportHooks(hooks);
    struct Case {
        const char* name;
        std::function<bool()> replace;
    };
    const Case cases[] = {
        {"open", [&] { return document()->Open(path); }},
        {"take-in", [&] { return document()->ImportBoringLogFile(tempPath(QStringLiteral("log.xml"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QPointer turns null when the window is destroyed, so the test can check the destruction
        // without touching a dead object.
        QPointer<TRepresentivePSDialog> w = Open();
        ASSERT_TRUE(w);
        clickPage(w->Pages, w->SummaryTab);
        TAdvStringGrid* s = w->SummarySheet;
        ASSERT_GE(w->SummaryCommentCol, 0);
        // The velocity is kept as text because the old sheet is gone by the time the new window is
        // compared with it.
        const QString adopted = s->Cells(w->SummaryResultCol, 2);
        ASSERT_FALSE(adopted.isEmpty());
        s->setFocus();
        s->FocusCell(w->SummaryCommentCol, 2);
        ASSERT_TRUE(s->ShowInplaceEdit());
        auto* line = qobject_cast<QLineEdit*>(s->InplaceEditor());
        ASSERT_NE(line, nullptr);
        // No Enter follows, so the text exists only in the open editor while the document is being
        // replaced. That is the moment when a closing editor could still try to store it.
        typeText(line, QStringLiteral("pending"));

        ASSERT_TRUE(c.replace());
        // The window must already be unregistered when the replacement returns; its destruction
        // may wait for the deferred deletes sent below.
        EXPECT_EQ(TRepresentivePSDialog::Instance(), nullptr);
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        // A notice under the sheet's own name while no window exists has to pass without effect.
        TRepresentivePSDialog::Notify(QStringLiteral("代表せん断速度"));

        w = Open();
        ASSERT_TRUE(w);
        clickPage(w->Pages, w->SummaryTab);
        EXPECT_EQ(w->SummarySheet->Cells(w->SummaryCommentCol, 2), QString()) << "the open editor's text was stored";
        EXPECT_EQ(w->SummarySheet->Cells(w->SummaryResultCol, 2), adopted) << "the new document's A";
    }
    SetImportHooks(before);
}

// Print all: both summaries, every layer and wave of the logging page, every
// layer of the N-and-depth page, the representative-N and direct-value
// sheets, hidden pages included; then the page shown before.
TEST_F(RepresentivePSWindowTest, PrintAllPrintsEveryPageAndComesBack)
{
    // Rejected on the data before opening, so that A's P list has a reject to show on paper.
    PSColumn(a, true)->SetSpeedDataReject(0, true);
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->EstimateFromNValueTab);
    // Direct values hidden: still printed.
    w->Pages->setTabVisible(w->Pages->indexOf(w->UserInputTab), false);
    // For each print job, the title and, for the logging list, the text of the first row's reject
    // cell. The cell is read while printing, because the same grid is refilled for the next layer
    // and wave.
    std::vector<std::pair<QString, QString>> jobs;
    const auto saved = TAdvStringGrid::PrintRunner();
    // The replaced runner records the job and reports success, so nothing reaches a printer.
    TAdvStringGrid::PrintRunner() = [&](TAdvStringGrid* grid) {
        jobs.emplace_back(grid->PrintSettings.TitleText, grid == w->PSListSheet ? grid->Cells(4, 1) : QString());
        return true;
    };
    w->mfPrintAllClick();
    // Put back before the first assertion: the lambda refers to local variables and must not
    // outlive the test if a check fails.
    TAdvStringGrid::PrintRunner() = saved;
    // Two summaries, two layers times two waves of logging, two layers of N and depth, and one
    // sheet each for representative N and direct values: 2 + 4 + 2 + 1 + 1 = 10.
    ASSERT_EQ(jobs.size(), 10u);
    EXPECT_TRUE(jobs[0].first.contains(QStringLiteral("S波")) && jobs[0].first.contains(QStringLiteral("総括表")));
    EXPECT_TRUE(jobs[1].first.contains(QStringLiteral("P波")) && jobs[1].first.contains(QStringLiteral("総括表")));
    // The logging jobs run layer by layer with S before P, so jobs 2 and 3 are A's and jobs 4 and
    // 5 are B's.
    const char* waves[] = {"S波", "P波", "S波", "P波"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(jobs[2 + i].first.contains(QString::fromUtf8(waves[i]) + QStringLiteral(":PS検層による")))
            << jobs[2 + i].first.toStdString();
    EXPECT_TRUE(jobs[2].first.contains(QStringLiteral("A")));
    EXPECT_TRUE(jobs[4].first.contains(QStringLiteral("B")));
    EXPECT_EQ(jobs[3].second, QStringLiteral("棄却")) << "A's rejected P interval on paper";
    EXPECT_TRUE(jobs[6].first.contains(QStringLiteral("平均N値による")));
    EXPECT_TRUE(jobs[7].first.contains(QStringLiteral("平均N値による")));
    EXPECT_TRUE(jobs[8].first.contains(QStringLiteral("代表N値による")));
    EXPECT_TRUE(jobs[9].first.contains(QStringLiteral("指定値による")));
    EXPECT_EQ(w->ActivePage(), w->EstimateFromNValueTab);
    EXPECT_EQ(w->SummaryPSTab->currentIndex(), 0) << "the summary's wave as before";
}

// An inactive window redraws the shown page on its sheet's own name only,
// and never reloads the settings page.
TEST_F(RepresentivePSWindowTest, NoticesRedrawTheShownPageOnTheSheetsOwnName)
{
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    QWidget other;
    other.show();
    other.activateWindow();
    // The rule under test concerns an inactive window. Where the platform keeps the activation in
    // place it cannot be tried, so the test is skipped and not failed.
    if (!QTest::qWaitForWindowActive(&other) || w->isActiveWindow())
        GTEST_SKIP() << "the platform does not move the activation to another window";
    // Written straight to the data, so the window goes on showing an empty remark until a notice
    // makes it redraw; that shows which names it listens to.
    Row(a)->SetComment(QStringLiteral("外から"));
    for (const char* name : {"変形係数(E0)", "せん断抵抗角", "site"}) {
        TRepresentivePSDialog::Notify(QString::fromUtf8(name));
        EXPECT_TRUE(w->SummarySheet->Cells(w->SummaryCommentCol, 2).isEmpty()) << name;
    }
    TRepresentivePSDialog::Notify(QStringLiteral("代表せん断速度"));
    EXPECT_EQ(w->SummarySheet->Cells(w->SummaryCommentCol, 2), QStringLiteral("外から"));

    // The settings page keeps its unapplied edits.
    w->SetActivePage(w->SetupTab);
    w->CalcByPSCheck->setChecked(false);
    // Setting a box by program sends no clicked signal, so the change is reported by hand as a
    // user's click would do.
    w->SettingsModified();
    TRepresentivePSDialog::Notify(QStringLiteral("代表せん断速度"));
    EXPECT_FALSE(w->CalcByPSCheck->isChecked());
    EXPECT_TRUE(w->ApplyButton->isEnabled());
}

// Values outside the lists from older or damaged projects, and text that is
// no depth, are shown and read without harm.
TEST_F(RepresentivePSWindowTest, StoredValuesOutsideTheListsAndBadDepthText)
{
    // One value is the undefined member of the enumeration and the other is no member at all. For
    // both, the combo is expected to show the weighted mean.
    Row(a)->SetCalcMethod(ecCalcMethod::undefined);
    Row(b)->SetCalcMethod(static_cast<ecCalcMethod>(9));
    // Without an age the N-and-depth estimate has no velocity, and the comparison at the end would
    // then merely match two empty texts.
    Row(a)->SetGeologicalAge(ecGeologicalAge::holocene);
    TRepresentivePSDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->CalcByPSTab);
    clickTab(w->PSLayerTabs, 0);
    EXPECT_EQ(w->CalcMethodCombo->currentText(), QStringLiteral("重み付け平均値"));
    clickTab(w->PSLayerTabs, 1);
    EXPECT_EQ(w->CalcMethodCombo->currentText(), QStringLiteral("重み付け平均値"));

    clickPage(w->Pages, w->EstimateFromNValue2Tab);
    clickTab(w->NLayer2Tabs, 0);
    TByNValueColumn2* column = ColumnOf<TByNValueColumn2>(Row(a), QStringLiteral("N値より"));
    ASSERT_NE(column, nullptr);
    // Letters, a lone sign, a number too large for a double, and nothing at all. The edits follow
    // one another in the same cell, so each starts from what the last one left.
    for (const char* text : {"abc", "-", "1e999", ""}) {
        ASSERT_TRUE(typeInCell(w->NValue2Sheet, 4, 1, QString::fromLatin1(text))) << text;
        // With one section, the layer's edit and the section's cell must show the same velocity,
        // whatever the text was taken for.
        EXPECT_EQ(w->NValue2Edit->text(), w->NValue2Sheet->Cells(6, 1)) << text;
    }
}
