// The four deformation-modulus windows on real sheets: opening by kind, the
// summary's layout, the settings page, the direct-value page in either
// unit, the N-value page, the document's modified mark and the windows'
// end when the document's sheets are replaced.

#include "../../calc/Deformationtestsupport.h"

#include "app/Buttongroup.h"
#include "app/Pelorummainfrm.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calckind.h"
#include "calc/Findrepresentivenvaluecalc.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "organize/Organizemanager.h"
#include "organize/Plateloadingtest.h"
#include "organize/Triaxialcompressiondata.h"
#include "organize/Triaxialcompressiontest.h"
#include "platform/Optionschanged.h"
#include "platform/widgets/Modaldialog.h"
#include "values/Depthrecord.h"
#include "values/Numtext.h"
#include "windows/calc/Adddefinedcalcdlg.h"
#include "windows/calc/Calcwindowsinstall.h"
#include "windows/calc/Deformationmoduluse0dlg.h"
#include "windows/calc/Deformationmoduluseddlg.h"
#include "windows/calc/Deformationmodulusedlg.h"
#include "windows/calc/Deformationmodulusesdlg.h"
#include "windows/calc/Deformationmodulusutil.h"
#include "windows/calc/Explanationtestsupport.h"
#include "windows/calc/Userinputpage.h"
#include <QFile>
#include <QProcess>
#include <QPushButton>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <iostream>
#include <optional>

using calc::deformation_modulus::ecSoilType;

namespace {

// Lists the captions in tab order. QTabWidget counts hidden tabs as well, so the list is the same
// whether a method's page is switched on or off. That lets the opening test compare the full page
// list while most of the pages are still hidden.
QStringList pageCaptions(const QTabWidget* pages)
{
    QStringList texts;
    for (int i = 0; i < pages->count(); ++i)
        texts.append(pages->tabText(i));
    return texts;
}

// Reads one whole row from column 0, fixed column included, which is why the expected lists begin
// with an empty text. It works for any row; the summary has two heading rows, so the tests ask for
// row 0 and row 1 there.
QStringList headerRow(const TAdvStringGrid* grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->ColCount(); ++c)
        texts.append(grid->Cells(c, row));
    return texts;
}

// Types text into the cell's own editor, opened by a double click as the
// user opens it, and leaves the editor with Return.
void typeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    // The cell's rectangle is mapped from the grid to its viewport, because the mouse events below
    // are sent to the viewport and are read in its coordinates. Without the mapping a click could
    // land on a neighbouring cell.
    const QPoint at = grid->viewport()->mapFrom(grid, grid->CellRect(col, row).center());
    // The first click may already open the editor. The double click follows only when it did not,
    // so an editor that is open is not clicked a second time.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (!grid->InplaceEditor())
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QWidget* editor = grid->InplaceEditor();
    if (!editor) {
        // This failure is recorded but ends only the helper. The calling test goes on, and its own
        // checks of the stored value then fail as well.
        ADD_FAILURE() << "no editor opens in cell " << col << ", " << row;
        return;
    }
    // Selecting everything first makes the typed text replace what the cell held. Return then ends
    // the editing, which is what hands the text to the grid's validation.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// Clicks six pixels from the left edge at half height, where the indicator of a check box or radio
// button sits. The middle of a wide box can lie to the right of its caption, and Qt does not count
// a click there. A disabled box stays as it was, so tests that need one checked call setChecked
// instead.
void clickBox(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

// Changes the page through the tab bar, so the window's own page handling runs as it does for a
// user. The page's tab has to be visible. A click that hits no tab is silent, so tests that depend
// on the change assert ActivePage() afterwards.
void clickPage(TDeformationModulusDialogBase* w, QWidget* page)
{
    QTabBar* bar = w->Pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(w->Pages->indexOf(page)).center());
}

// Maps a sheet kind to the one open window of its class. The result is null for another kind and
// for a window that is not open, and TearDown relies on that to find what a test left behind.
TDeformationModulusDialogBase* windowOf(int kind)
{
    switch (kind) {
    case 6:
        return TDeformationModulusE0Dialog::Instance();
    case 7:
        return TDeformationModulusEdDialog::Instance();
    case 8:
        return TDeformationModulusEsDialog::Instance();
    case 9:
        return TDeformationModulusEDialog::Instance();
    }
    return nullptr;
}

// "symbol = aN + b", then "(note)" or " (note)", as a label or a line of
// the method text (after its tabs) writes it.
struct TLinearFormula {
    // Both numbers are in the unit the line is written in, not in a fixed one, so a caller that
    // compares them with the model has to scale them. A formula without a constant leaves add at
    // 0.
    double coefficient = 0;
    double add = 0;
    QString note;
};

// Reads one line as a linear formula of the given symbol. "E0 = 0.7N(建築基礎構造物設計指針)" gives
// coefficient 0.7, add 0 and the bracketed text as note. "Ed = En/γ(...)" gives nothing, because a
// number followed by N must stand after the equals sign. A formula with an exponent written after
// N gives nothing either, since the pattern is anchored at the end.
std::optional<TLinearFormula> formulaOf(const QString& line, const QString& symbol)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\S+) = ([0-9.]+)N(?: \\+ ([0-9.]+))? ?(?:\\((.*)\\))?$"));
    const QRegularExpressionMatch m = pattern.match(line.trimmed());
    // The symbol has to match exactly. "E" does not accept a line that begins with "E_{0}", so the
    // formulas of one quantity are not taken for another's.
    if (!m.hasMatch() || m.captured(1) != symbol)
        return std::nullopt;
    TLinearFormula f;
    f.coefficient = m.captured(2).toDouble();
    f.add = m.captured(3).isEmpty() ? 0.0 : m.captured(3).toDouble();
    f.note = m.captured(4);
    return f;
}

// Keeps the matching lines in their order and drops the others without a word. The formula test
// pairs the first label with the first line of the method text and so on, so it depends on this
// order and compares the two counts first.
std::vector<TLinearFormula> formulasOf(const QStringList& lines, const QString& symbol)
{
    std::vector<TLinearFormula> found;
    for (const QString& line : lines)
        if (std::optional<TLinearFormula> f = formulaOf(line, symbol))
            found.push_back(*f);
    return found;
}

} // namespace

// The fixture puts the real windows over the model fixture's document with its two layers A and B.
// Modal forms go to a scripted runner, so a question or file dialog is answered by the test and
// does not wait for a user.
class DeformationWindowTest : public calctest::DeformationTest {
protected:
    // The base set-up runs first because the calls after it replace what it installed. The unit is
    // set explicitly, since many tests here switch it and the expected headers and numbers start
    // from kN/㎡. The layers come last, on the prepared document.
    void SetUp() override
    {
        DeformationTest::SetUp();
        // The real windows, not the model tests' recording hooks.
        calc::InstallCalcWindows();
        runner_.install();
        GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
        MakeTwoLayers();
    }
    // Takes things down in the reverse direction: windows first, while the document and sheets
    // they show still exist, then the modal runner, then the base fixture.
    void TearDown() override
    {
        for (int kind : {6, 7, 8, 9})
            if (TDeformationModulusDialogBase* w = windowOf(kind))
                delete w;
        // Carries out pending deleteLater calls now. No event loop runs between tests, so a window
        // that was closed but not yet freed would otherwise live on past the document it shows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The installed runner belongs to this fixture object and dies with it, so it is taken out
        // before that.
        quarn::platform::setModalRunner({});
        DeformationTest::TearDown();
        calc::InstallCalcWindows();
    }
    // Creates the sheet if there is none, opens its window through the same entry the program uses
    // and waits until it is exposed, which real mouse and key events need. A fatal assertion
    // cannot stand in a function that returns a value, so failures here are only recorded. The
    // result may be null and callers check it where they must.
    TDeformationModulusDialogBase* Open(int kind)
    {
        calc::TBasicCalc* sheet = calcs()->GetOrCreate(kind);
        EXPECT_TRUE(calc::ShowCalcDialog(nullptr, sheet));
        TDeformationModulusDialogBase* w = windowOf(kind);
        if (w) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // Tests use it to script forms that messages() does not cover, such as the form for adding a
    // sheet. It has to stay alive for as long as it is installed.
    quarn::platform::ScriptedModalRunner runner_;
};

TEST_F(DeformationWindowTest, OpensByKindWithItsPagesAndOnlyOnce)
{
    struct Case {
        int kind;
        const char* caption;
        QStringList pages;
    };
    // The nine pages that E0 and Ed share, in tab order. Es has its own order, with the shear-wave
    // page second and no triaxial page, and E has no page for any kind of test, so those two lists
    // are written out.
    const QStringList all{"総括表",         "平板載荷試験", "孔内載荷試験",     "一軸圧縮試験",  "三軸圧縮試験",
                          "代表せん断速度", "代表N値",      "直接指定・参照値", "計算方法の設定"};
    const Case cases[] = {
        {6, "変形係数(E0)", all},
        {7, "変形係数(Ed)", all},
        {8,
         "変形係数(Es)",
         {"総括表", "代表せん断速度", "平板載荷試験", "孔内載荷試験", "一軸圧縮試験", "代表N値", "直接指定・参照値",
          "計算方法の設定"}},
        {9, "変形係数(E)", {"総括表", "代表N値", "直接指定・参照値", "計算方法の設定"}},
    };
    // Each window stays open while the next one is opened, so the four exist side by side until
    // TearDown. That also shows that the single instance is kept for each kind and not for all of
    // them together.
    for (const Case& c : cases) {
        AddSet(c.kind);
        EXPECT_TRUE(calc::HasCalcDialog(c.kind));
        TDeformationModulusDialogBase* w = Open(c.kind);
        ASSERT_NE(w, nullptr) << c.kind;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(pageCaptions(w->Pages), c.pages);
        EXPECT_EQ(w->ActivePage(), w->SummaryTab);
        // The second call must report success and leave the same window in place. A second window
        // over one sheet would give two views that edit the same data.
        EXPECT_TRUE(calc::ShowCalcDialog(nullptr, calcs()->GetOrCreate(c.kind)));
        EXPECT_EQ(windowOf(c.kind), w) << "a second show only raises";
        // Only the N-value page is on by default (and the summary/settings).
        EXPECT_TRUE(w->Pages->isTabVisible(w->Pages->indexOf(w->EstimateFromNValueTab)));
        EXPECT_FALSE(w->Pages->isTabVisible(w->Pages->indexOf(w->UserInputTab)));
        // The pointer is null in a window without a borehole loading page, here the E window, so
        // it is tested before use. Code that treats the four windows alike needs the same check.
        if (w->CalcByPoreLoadingTab) {
            EXPECT_FALSE(w->Pages->isTabVisible(w->Pages->indexOf(w->CalcByPoreLoadingTab)));
        }
    }
}

TEST_F(DeformationWindowTest, AccuracyAndUnitMenusFollowTheSheet)
{
    struct Case {
        quarn::ecAccuracy accuracy;
        int checked;
    };
    // The last case is a stored value outside the three menu items. The window then marks two
    // digits, the item at index 1, but leaves the sheet's own value as it was, so looking at a
    // sheet does not alter it.
    const Case cases[] = {{quarn::ecAccuracy::sig_degit_1, 0},
                          {quarn::ecAccuracy::sig_degit_2, 1},
                          {quarn::ecAccuracy::sig_degit_3, 2},
                          {static_cast<quarn::ecAccuracy>(5), 1}};
    AddSet(6);
    for (const Case& c : cases) {
        // The accuracy is set before the window is opened, since the menu marks are checked right
        // after opening. Deleting the window at the end of each round makes the next Open build a
        // new one that reads the sheet afresh.
        E0Sheet()->SetAccuracy(c.accuracy);
        TDeformationModulusDialogBase* w = Open(6);
        QAction* items[] = {w->maDigit1, w->maDigit2, w->maDigit3};
        EXPECT_TRUE(items[c.checked]->isChecked()) << static_cast<int>(c.accuracy);
        EXPECT_EQ(E0Sheet()->GetAccuracy(), c.accuracy) << "showing never stores";
        EXPECT_TRUE(w->muKN->isChecked());
        delete w;
    }
}

TEST_F(DeformationWindowTest, SummaryLayoutByMethodsStandardAndUnit)
{
    // The number of columns depends on the methods in use. Three leading columns are followed by
    // one per method, 選択 when there are two methods, 採用値, two factor columns under some standards,
    // and 備考. The column numbers below hold only for the methods set just before them.
    auto* object = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(AddSet(6));
    ASSERT_NE(object, nullptr);
    TDeformationModulusDialogBase* w = Open(6);
    // One method (N value): no 選択.
    EXPECT_EQ(headerRow(w->SummarySheet, 0), (QStringList{"", "層名", "記号", "変形係数kN/㎡", "", "備考"}));
    EXPECT_EQ(headerRow(w->SummarySheet, 1), (QStringList{"", "", "", "代表N値より", "採用値", ""}));
    EXPECT_EQ(w->SummarySheet->Cells(1, 2), QStringLiteral("A"));
    // With one method, column 4 is the adopted value, and row 2 is the first layer below the two
    // heading rows. The same cell is read again at the end for the unit change, after the methods
    // have been set back to one.
    const QString kn = w->SummarySheet->Cells(4, 2);
    EXPECT_FALSE(kn.isEmpty());

    // No method at all.
    object->SetMethods(ecCompliantStandard::construction, false, false, false, false, false, false, false, false);
    // SetMethods was called on the data set directly, past the settings page, so the grid is
    // rebuilt by hand before it is read. In the flag list the fifth switch turns on the N value
    // and the sixth the direct value, as the headings in the following cases show.
    w->ShowSummary();
    EXPECT_EQ(headerRow(w->SummarySheet, 1), (QStringList{"", "", "", "採用値", ""}));
    EXPECT_EQ(headerRow(w->SummarySheet, 0), (QStringList{"", "層名", "記号", "変形係数kN/㎡", "備考"}));

    // Road bridge: the factor columns between 採用値 and 備考.
    object->SetMethods(ecCompliantStandard::road_bridge, false, false, false, false, true, true, false, false);
    w->ShowSummary();
    QStringList row0 = headerRow(w->SummarySheet, 0);
    QStringList row1 = headerRow(w->SummarySheet, 1);
    // Two methods give ten columns here: methods in 3 and 4, 選択 in 5, 採用値 in 6, the factors in 7
    // and 8 and 備考 in 9. That is why the list starts at 3 and the factor heading is looked up at
    // 7.
    EXPECT_EQ(row1.mid(3),
              (QStringList{"代表N値より", "直接指定-参照値", "選択", "採用値", "地震時以外", "地震時", ""}));
    EXPECT_EQ(row0[7], QStringLiteral("換算係数α"));
    EXPECT_EQ(row0.last(), QStringLiteral("備考"));
    object->SetMethods(ecCompliantStandard::railroad, false, false, false, false, true, true, false, false);
    w->ShowSummary();
    // The railway standard keeps the same ten columns and changes only what the two factor columns
    // are called, so the headings are read at 7 and 8 again.
    row1 = headerRow(w->SummarySheet, 1);
    EXPECT_EQ(row1.mid(7, 2), (QStringList{"永久作用検討時", "その他"}));

    // The unit menu rescales values and the title.
    object->SetMethods(ecCompliantStandard::construction, false, false, false, false, true, false, false, false);
    w->ShowSummary();
    // The text is taken in kN/㎡ and compared after the menu has switched to MN/㎡. The menu also
    // has to write the shared option, because the other windows and the method text read the unit
    // from there.
    const QString before = w->SummarySheet->Cells(4, 2);
    w->muMN->trigger();
    EXPECT_EQ(w->SummarySheet->Cells(3, 0), QStringLiteral("変形係数MN/㎡"));
    EXPECT_NE(w->SummarySheet->Cells(4, 2), before);
    EXPECT_EQ(GetCurrentOptions().GetDeformationModulusUnit(), quarn::ecPressureUnit::MN_m2);
}

// The shear-wave method adopted under the road-bridge standard: its factors
// 0.125 and 0.25 as they are, not rounded to 0.
TEST_F(DeformationWindowTest, SummaryShowsTheShearWaveFactorsAsTheirValues)
{
    auto* object = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(AddSet(6));
    ASSERT_NE(object, nullptr);
    object->SetMethods(ecCompliantStandard::road_bridge, false, false, false, true, true, false, false, false);
    // Switching the shear-wave method on through the model does not by itself give the rows their
    // new results, so the sheet is recalculated before the window reads them.
    E0Sheet()->RecalculateAll();
    TDeformationModulusDialogBase* w = Open(6);
    const QStringList row1 = headerRow(w->SummarySheet, 1);
    // The column is looked up by its heading because its position moves with the number of
    // methods. indexOf gives -1 when the heading is missing, and the assertion stops the test
    // before that could be used as a column.
    const auto factorColumn = static_cast<int>(row1.indexOf(QStringLiteral("地震時以外")));
    ASSERT_GT(factorColumn, 0) << row1.join(u'|').toStdString();
    EXPECT_EQ(w->SummarySheet->Cells(factorColumn, 2), QStringLiteral("0.125"));
    EXPECT_EQ(w->SummarySheet->Cells(factorColumn + 1, 2), QStringLiteral("0.25"));
}

TEST_F(DeformationWindowTest, SummaryRemarkIsTrimmedAndMarksOnlyWhenChanged)
{
    AddSet(9);
    TDeformationModulusDialogBase* w = Open(9);
    document()->SetModified(false);
    QString value = QStringLiteral("  粘土  ");
    bool valid = false;
    // Calls the grid's validation handler as the grid does when an edit ends. The text is passed
    // in and out, so the trimmed remark comes back in the same variable. The flag starts as false,
    // so the handler has to set it to true itself.
    w->SummarySheet->OnCellValidate(w->SummarySheet, w->SummaryCommentCol, 2, value, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(value, QStringLiteral("粘土"));
    EXPECT_EQ(w->GetCalcData(0)->GetComment(), QStringLiteral("粘土"));
    EXPECT_TRUE(document()->IsModified());
    // The mark is cleared and the remark already stored is given once more. Without a comparison
    // with the old text, each visit to the cell would mark the document as changed.
    document()->SetModified(false);
    value = QStringLiteral("粘土");
    w->SummarySheet->OnCellValidate(w->SummarySheet, w->SummaryCommentCol, 2, value, valid);
    EXPECT_FALSE(document()->IsModified());
    // Asks which editor column 3, a method's value, would get. A computed cell must answer with
    // none, since a number typed there would have no place in the model.
    TEditorType editor = edNormal;
    w->SummarySheet->OnGetEditorType(w->SummarySheet, 3, 2, editor);
    EXPECT_EQ(editor, edNone) << "a value cell cannot be edited";

    // Typed by the user into the cell.
    document()->SetModified(false);
    // Runs the same path with real key events. Row 3 is the second layer: two heading rows come
    // before the data, so a grid row is the data index plus 2, here GetCalcData(1).
    typeIntoCell(w->SummarySheet, w->SummaryCommentCol, 3, QStringLiteral(" sandy  "));
    EXPECT_EQ(w->GetCalcData(1)->GetComment(), QStringLiteral("sandy"));
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(DeformationWindowTest, E0SettingsByStandardAndUnit)
{
    AddSet(6);
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    auto* w = dynamic_cast<TDeformationModulusE0Dialog*>(Open(6));
    ASSERT_NE(w, nullptr);
    // The settings page is opened by its tab and not by SetActivePage, so that the window fills it
    // as it would for a user before the labels are read.
    QTest::mouseClick(w->Pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      w->Pages->tabBar()->tabRect(w->Pages->indexOf(w->SetupTab)).center());
    ASSERT_EQ(w->ActivePage(), w->SetupTab);
    EXPECT_EQ(w->NValueExpressionLabel->text(), QStringLiteral("E0 = 0.7N(建築基礎構造物設計指針)"));
    EXPECT_EQ(w->RockCalcExpressionLabel3->text(), QStringLiteral(" = 2.71N"));
    EXPECT_FALSE(w->ByPlateLoadingCheck->isEnabled()) << "construction: no plate loading";
    EXPECT_FALSE(w->IsSettingsModified());

    // Toggling only the direct-value box is an edit.
    clickBox(w->UserInputCheck);
    EXPECT_TRUE(w->IsSettingsModified());
    // ShowSettings fills the controls from the data set again and so discards what was changed on
    // the page. The modified state is expected to follow the controls and to need no separate
    // reset.
    w->ShowSettings();
    EXPECT_FALSE(w->IsSettingsModified()) << "戻す restores";

    // Plate checked under construction stores off; its tab stays hidden.
    w->ByPlateLoadingCheck->setChecked(true);
    // The plate box is disabled under this standard, so it was checked by call, while the borehole
    // box is enabled and is clicked. The apply below then has one refused and one accepted setting
    // to handle.
    clickBox(w->ByPoreLoadingCheck);
    w->ApplyButton->click();
    auto* object = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(w->GetDeformationObject());
    // Storing depends on the standard and not only on the box: plate loading stays off although
    // its box is checked. The visible tabs follow what was stored, so the plate tab stays hidden
    // and the borehole tab appears.
    EXPECT_FALSE(object->GetCalcByPlateLoading());
    EXPECT_TRUE(object->GetCalcByPoreLoading());
    EXPECT_FALSE(w->Pages->isTabVisible(w->Pages->indexOf(w->CalcByPlateLoadingTab)));
    EXPECT_TRUE(w->Pages->isTabVisible(w->Pages->indexOf(w->CalcByPoreLoadingTab)));
    EXPECT_FALSE(w->IsSettingsModified());

    // Road bridge: a checked Poisson box stays checked, disabled, and stores on.
    w->AutoPoissonCheck->setChecked(true);
    // The second standard item is the road bridge one, as the value stored further down shows.
    // Choosing it disables the Poisson box without clearing it, and the labels change at once
    // while the data set keeps its old standard until the apply.
    clickBox(w->StandardItems[1]);
    EXPECT_TRUE(w->AutoPoissonCheck->isChecked());
    EXPECT_FALSE(w->AutoPoissonCheck->isEnabled());
    EXPECT_EQ(w->NValueExpressionLabel->text(), QStringLiteral("E0 = 2.8N(道路橋示方書・同解説)"));
    EXPECT_EQ(object->GetCompliantStandard(), ecCompliantStandard::construction) << "nothing before 設定";
    w->ApplyButton->click();
    EXPECT_EQ(object->GetCompliantStandard(), ecCompliantStandard::road_bridge);
    // For this box, being disabled does not mean off. The stored value comes from the check mark,
    // unlike plate loading above, where the standard decides.
    EXPECT_TRUE(object->GetAutoPoisson());
}

TEST_F(DeformationWindowTest, ESettingsEmptyCoefficientStoresNoValueAndUnchangedAnnouncesNothing)
{
    auto* object = dynamic_cast<calc::TDeformationModulusECalcObject*>(AddSet(9));
    TDeformationModulusDialogBase* w = Open(9);
    w->SetActivePage(w->SetupTab);
    w->ShowSettings();
    // The field takes the coefficient in kN/㎡, so the default reads 700 and not 0.7.
    EXPECT_EQ(w->NValueCoeffEdit->text(), QStringLiteral("700"));
    // The sheet stores its own switches on the first apply.
    w->ApplyButton->setEnabled(true);
    w->ApplyButton->click();
    document()->SetModified(false);
    // A click on a disabled button does nothing, so the button is enabled by hand to get an apply
    // without an edit. That apply writes the same settings again and must leave the document
    // unmarked.
    w->ApplyButton->setEnabled(true);
    w->ApplyButton->click();
    EXPECT_FALSE(document()->IsModified()) << "unchanged settings change nothing";
    w->NValueCoeffEdit->clear();
    w->ApplyButton->setEnabled(true);
    w->ApplyButton->click();
    // An empty field is stored as the no-value mark and not as 0. A zero would be a real
    // coefficient that makes the moduli 0, and the page would show it again as a number when
    // reopened.
    EXPECT_TRUE(quarn::IsNoValue(object->GetNValueCoefficient()));
    w->ShowSettings();
    EXPECT_TRUE(w->NValueCoeffEdit->text().isEmpty());
}

TEST_F(DeformationWindowTest, DirectValuesInEitherUnit)
{
    auto* object = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(AddSet(6));
    object->SetMethods(ecCompliantStandard::construction, false, false, false, false, true, true, false, false);
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    TDeformationModulusDialogBase* w = Open(6);
    w->SetActivePage(w->UserInputTab);
    // The change handler is called by hand after SetActivePage, as in many tests here, so that the
    // page is filled before its controls are read.
    w->PagesChange(w->Pages);
    TUserInputPage* page = w->UserInputTab;
    ASSERT_TRUE(page->UserInputEdit->isEnabled());
    page->UserInputEdit->setFocus();
    QTest::keyClicks(page->UserInputEdit, QStringLiteral("2.5"));
    calc::TBasicByUserColumn* user = w->DeformationUtil()->GetUserColumnOfRow(0);
    ASSERT_NE(user, nullptr);
    // The model holds the value in kN/㎡ whatever the display unit is: 2.5 typed under MN/㎡ is
    // stored as 2500. Changing the unit afterwards only changes the text in the grid, from 2.5 to
    // 2500, and not the stored number.
    EXPECT_DOUBLE_EQ(user->GetFloat(), 2500.0);
    EXPECT_EQ(page->UserSheet->Cells(4, 1), QStringLiteral("2.5"));
    w->muKN->trigger();
    EXPECT_EQ(page->UserSheet->Cells(4, 1), QStringLiteral("2500"));

    page->UserInputEdit->selectAll();
    QTest::keyClicks(page->UserInputEdit, QStringLiteral("abc"));
    // A text that is no number clears the value instead of keeping the last good one. The row
    // still says that its value is given directly, so the kind of input and the value are kept
    // apart.
    EXPECT_TRUE(quarn::IsNoValueDouble(user->GetFloat()));
    EXPECT_TRUE(page->UserSheet->Cells(4, 1).isEmpty());
    EXPECT_EQ(page->UserSheet->Cells(3, 1), QStringLiteral("直接指定"));
}

TEST_F(DeformationWindowTest, NValuePageSoilTypeAndLookups)
{
    struct Case {
        const char* text;
        ecSoilType type;
    };
    // The last text names none of the types and must give undefined, not the nearest match. The
    // cases below go the other way: numbers that stand for no named type must still give a text
    // that can be shown.
    const Case cases[] = {{"土質", ecSoilType::soil},
                          {"岩盤", ecSoilType::rock},
                          {"正規圧密砂質土", ecSoilType::regular_consolidation_sand},
                          {"過圧密砂質土", ecSoilType::overconsolidation_sand},
                          {"その他", ecSoilType::other},
                          {"未定義", ecSoilType::undefined},
                          {"粘土", ecSoilType::undefined}};
    for (const Case& c : cases)
        EXPECT_EQ(calc::deformation_modulus::SoilTypeFromText(QString::fromUtf8(c.text)), c.type) << c.text;
    for (int v : {0, 6, -1})
        EXPECT_EQ(calc::deformation_modulus::SoilTypeText(static_cast<ecSoilType>(v)), QStringLiteral("未定義")) << v;

    // Only kind 1 is answered with the N-value sheet. An existing sheet of another kind and a
    // missing sheet list both give null, so callers can test the result without asking for the
    // kind first.
    EXPECT_EQ(calc::FindRepresentiveNValueCalc(calcs(), 1), NSheet());
    AddSet(9);
    EXPECT_EQ(calc::FindRepresentiveNValueCalc(calcs(), 9), nullptr) << "another kind gives none";
    EXPECT_EQ(calc::FindRepresentiveNValueCalc(nullptr, 1), nullptr);

    TDeformationModulusDialogBase* w = Open(9);
    w->SetActivePage(w->EstimateFromNValueTab);
    w->PagesChange(w->Pages);
    EXPECT_EQ(headerRow(w->NValueSheet, 0),
              (QStringList{"", "層名", "記号", "土質・岩盤", "代表N値", "変形係数(kN/㎡)", "備考"}));
    EXPECT_EQ(w->NValueSheet->Cells(1, 1), QStringLiteral("A"));
    document()->SetModified(false);
    const QString before = w->NValueSheet->Cells(5, 1);
    // The arguments are the column, the row, the item's index and its text. This grid has one
    // heading row, so row 1 is the first layer, unlike the summary, where the first layer is in
    // row 2.
    w->NValueSheet->OnComboChange(w->NValueSheet, 3, 1, 1, QStringLiteral("岩盤"));
    EXPECT_EQ(w->GetCalcData(0)->GetSoilType(), ecSoilType::rock);
    EXPECT_TRUE(document()->IsModified());
    document()->SetModified(false);
    w->NValueSheet->OnComboChange(w->NValueSheet, 3, 1, 1, QStringLiteral("岩盤"));
    EXPECT_FALSE(document()->IsModified()) << "the same type changes nothing";
    (void)before;
}

// The label states the coefficient the N-value column computes with under
// the railway standard the window stores, in the document's unit.
TEST_F(DeformationWindowTest, EdNValueLabelStatesTheCoefficientTheSheetUses)
{
    auto* object = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(AddSet(7));
    ASSERT_NE(object, nullptr);
    auto* w = dynamic_cast<TDeformationModulusEdDialog*>(Open(7));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->Pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      w->Pages->tabBar()->tabRect(w->Pages->indexOf(w->SetupTab)).center());
    ASSERT_EQ(w->ActivePage(), w->SetupTab);
    // The option is set directly, which sends no notice to the window, so each round calls
    // ShowSettings to rewrite the label. The stored coefficient is in kN/㎡, and only the label
    // divides it by 1000, so 2500 is shown as 2.5.
    for (bool mn : {true, false}) {
        GetCurrentOptions().SetDeformationModulusUnit(mn ? quarn::ecPressureUnit::MN_m2 : quarn::ecPressureUnit::kN_m2);
        w->ShowSettings();
        // The N formula gives En, as the N sheet heads it; Ed is En over γ.
        EXPECT_EQ(w->NValueExpressionLabel->text(),
                  (mn ? QStringLiteral("En = 2.5N(鉄道構造物等設計標準・同解説 基礎構造物)")
                      : QStringLiteral("En = 2500N(鉄道構造物等設計標準・同解説 基礎構造物)")) +
                      QStringLiteral("\nEd = En/γ(γ:地盤調査係数)"));
    }
    w->ByNValueCheck->setChecked(true);
    // The N-value box may already be checked, in which case nothing has changed and the button is
    // off. It is enabled by hand so that the click applies the page, which stores the railway
    // standard asserted below.
    w->ApplyButton->setEnabled(true);
    w->ApplyButton->click();
    ASSERT_EQ(object->GetCompliantStandard(), ecCompliantStandard::railroad);
    calc::TBasicDeformationModulusCalcData* row = RowOf(object, a);
    ASSERT_NE(row, nullptr);
    // The column is fetched by its class name and then cast, as a row can hold columns of several
    // methods. The cast gives null when the N-value column is absent.
    auto* column =
        dynamic_cast<calc::deformation_modulus::TByNValueColumn*>(row->FindColumnByClass(QStringLiteral("by_n_value")));
    ASSERT_NE(column, nullptr);
    EXPECT_DOUBLE_EQ(column->GetCoefficient(), 2500);
    // The modulus is read only after the column has been calculated. The check is on the stored
    // kN/㎡ value, so it holds in whichever unit the labels were shown last.
    column->EnsureCalculated(true);
    EXPECT_DOUBLE_EQ(column->GetEx(), 2500 * column->GetNValue());

    // A coefficient given to the rows (an older project's) is what they
    // compute with: the label states it, and names no standard.
    for (int i = 0; i < object->GetDataCount(); ++i)
        if (auto* n = w->GetNValueColumn(object->GetRow(i)))
            n->SetCoefficient(3000);
    // The rows now hold 3000, which is not the standard's own coefficient. Expected is "En =
    // 3000N", or "En = 3N" in MN/㎡, with no standard in brackets, because naming one would credit
    // it with a figure it does not give.
    for (bool mn : {false, true}) {
        GetCurrentOptions().SetDeformationModulusUnit(mn ? quarn::ecPressureUnit::MN_m2 : quarn::ecPressureUnit::kN_m2);
        w->ShowSettings();
        EXPECT_EQ(w->NValueExpressionLabel->text(), (mn ? QStringLiteral("En = 3N") : QStringLiteral("En = 3000N")) +
                                                        QStringLiteral("\nEd = En/γ(γ:地盤調査係数)"));
    }
}

// The label, the N sheet and the numbers agree on one En: the N sheet's
// "変形係数En" is the label's coefficient times N, and its "変形係数Ed" is
// that En over the sheet's γ, in the unit both headers name.
TEST_F(DeformationWindowTest, EdLabelAndNSheetNameOneEnAndStateEdAsEnOverGamma)
{
    auto* object = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(AddSet(7));
    ASSERT_NE(object, nullptr);
    auto* w = dynamic_cast<TDeformationModulusEdDialog*>(Open(7));
    ASSERT_NE(w, nullptr);
    // Three digits keep the shown texts close enough to the computed numbers to be checked against
    // each other. The whole comparison works on what the window displays and not on the model.
    w->maDigit3->trigger();
    for (bool mn : {false, true}) {
        SCOPED_TRACE(mn ? "MN/㎡" : "kN/㎡");
        const QString unit = mn ? QStringLiteral("MN/㎡") : QStringLiteral("kN/㎡");
        GetCurrentOptions().SetDeformationModulusUnit(mn ? quarn::ecPressureUnit::MN_m2 : quarn::ecPressureUnit::kN_m2);
        clickPage(w, w->SetupTab);
        const QStringList label = w->NValueExpressionLabel->text().split(u'\n');
        // The label holds two lines, En from N and then Ed from En. They are split because only
        // the first is a formula in N that can be read as coefficient and constant.
        ASSERT_EQ(label.size(), 2);
        const std::optional<TLinearFormula> en = formulaOf(label[0], QStringLiteral("En"));
        ASSERT_TRUE(en.has_value()) << label[0].toStdString();
        EXPECT_EQ(label[1], TDeformationModulusEdDialog::EdFromEnLine());
        clickPage(w, w->EstimateFromNValueTab);
        EXPECT_EQ(w->NValueSheet->Cells(4, 0), QStringLiteral("変形係数En(") + unit + QLatin1Char(')'));
        EXPECT_EQ(w->NValueSheet->Cells(7, 0), QStringLiteral("変形係数Ed(") + unit + QLatin1Char(')'));
        // The first row below the headings is the first layer. In the Ed window N is in column 3,
        // En in 4, γ in 6 and Ed in 7; the other windows have a soil type column before N, so
        // these numbers do not carry over to them.
        const int g = w->NValueSheet->FixedRows();
        const double n = w->NValueSheet->Cells(3, g).toDouble();
        ASSERT_GT(n, 0);
        const double shownEn = w->NValueSheet->Cells(4, g).toDouble();
        EXPECT_NEAR(shownEn, en->coefficient * n + en->add, 1e-9);
        const double gamma = w->NValueSheet->Cells(6, g).toDouble();
        // Layer A has N 10 in this fixture, so En is 25000 kN/㎡ and En over 1.3 is 19230.8, shown
        // as 19200 at three digits. The difference of 30.8 is within the 0.5 percent allowed
        // below, 96 here, which is the largest relative error that rounding to three digits can
        // bring.
        EXPECT_DOUBLE_EQ(gamma, 1.3);
        // Ed as shown, at the sheet's three significant digits.
        EXPECT_NEAR(w->NValueSheet->Cells(7, g).toDouble(), shownEn / gamma, shownEn / gamma * 0.005);
    }
}

// Every modulus column of the four windows heads the display unit it shows
// its values in: the N sheet, the direct-value page and the test lists.
TEST_F(DeformationWindowTest, ModulusColumnsHeadTheDisplayUnit)
{
    for (int kind : {6, 7, 8, 9}) {
        AddSet(kind);
        TDeformationModulusDialogBase* w = Open(kind);
        ASSERT_NE(w, nullptr) << kind;
        for (bool mn : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (mn ? " MN" : " kN"));
            const QString unit =
                QLatin1Char('(') + (mn ? QStringLiteral("MN/㎡") : QStringLiteral("kN/㎡")) + QLatin1Char(')');
            // The unit is switched through the option with the window open and no notice sent, so
            // each page below is shown again before its heading is read.
            GetCurrentOptions().SetDeformationModulusUnit(mn ? quarn::ecPressureUnit::MN_m2
                                                             : quarn::ecPressureUnit::kN_m2);
            w->SetActivePage(w->EstimateFromNValueTab);
            w->PagesChange(w->Pages);
            // Ed is the one window with two modulus columns on the N sheet, En before γ and Ed
            // after it. The other three have a single one in column 5.
            if (kind == 7) {
                EXPECT_EQ(w->NValueSheet->Cells(4, 0), QStringLiteral("変形係数En") + unit);
                EXPECT_EQ(w->NValueSheet->Cells(7, 0), QStringLiteral("変形係数Ed") + unit);
            } else {
                EXPECT_EQ(w->NValueSheet->Cells(5, 0), QStringLiteral("変形係数") + unit);
            }
            w->ShowUserInputTab();
            EXPECT_EQ(w->UserSheet->Cells(4, 0), QStringLiteral("設定値") + unit);
            // The borehole page need not be switched on for this check. ShowLayerPage fills the
            // grid and its headings directly, and the window without such a page has a null
            // pointer here.
            if (w->CalcByPoreLoadingTab) {
                w->SetActivePage(w->CalcByPoreLoadingTab);
                w->ShowLayerPage(ecDeformationPage::pore);
                EXPECT_EQ(w->PoreLoadingSheet->Cells(3, 0), QStringLiteral("変形係数") + unit);
            }
        }
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A unit changed in the general settings while an Ed window shows its
// settings page: the formula label restates En in the new unit at once,
// without leaving the page, and an unapplied edit on the page stays.
TEST_F(DeformationWindowTest, FormulaLabelsFollowAUnitChangeOfTheGeneralSettingsAtOnce)
{
    AddSet(7);
    auto* w = dynamic_cast<TDeformationModulusEdDialog*>(Open(7));
    ASSERT_NE(w, nullptr);
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
    clickPage(w, w->SetupTab);
    ASSERT_EQ(w->ActivePage(), w->SetupTab);
    ASSERT_TRUE(w->NValueExpressionLabel->text().startsWith(QStringLiteral("En = 2500N(")));
    // The state of the box is recorded and not assumed, so the test checks that the user's change
    // survives and does not depend on what the data set starts with.
    const bool userBefore = w->UserInputCheck->isChecked();
    clickBox(w->UserInputCheck);
    ASSERT_NE(w->UserInputCheck->isChecked(), userBefore);

    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    // The option is written first and announced second, because the windows read the new unit from
    // the option while they handle the notice. The label has to change in place: filling the whole
    // page again would also lose the box just clicked.
    quarn::platform::NotifyOptionsChanged();
    EXPECT_EQ(w->ActivePage(), w->SetupTab);
    EXPECT_TRUE(w->NValueExpressionLabel->text().startsWith(QStringLiteral("En = 2.5N(")))
        << w->NValueExpressionLabel->text().toStdString();
    EXPECT_TRUE(w->muMN->isChecked()) << "the window's own unit menu follows too";
    EXPECT_NE(w->UserInputCheck->isChecked(), userBefore) << "the unapplied edit stays";
    EXPECT_TRUE(w->ApplyButton->isEnabled());

    // On another page, that page's headers follow.
    QTest::mouseClick(w->ResetButton, Qt::LeftButton);
    // The reset just before has dropped the pending change, so the settings page is left with
    // nothing unapplied. The second half then looks at a page that shows a grid instead of labels.
    clickPage(w, w->EstimateFromNValueTab);
    ASSERT_EQ(w->ActivePage(), w->EstimateFromNValueTab);
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
    quarn::platform::NotifyOptionsChanged();
    EXPECT_EQ(w->NValueSheet->Cells(4, 0), QStringLiteral("変形係数En(kN/㎡)"));

    // A closed window hears no more.
    w->close();
    // The window is freed for certain before the last notice goes out. A handler still registered
    // for it would then run on freed memory, so getting through the final call is itself the
    // check.
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    quarn::platform::NotifyOptionsChanged();
}

TEST_F(DeformationWindowTest, EdFactorCellRefusesOutOfRangeAndAdoptedValueFollows)
{
    AddSet(7);
    TDeformationModulusDialogBase* w = Open(7);
    w->SetActivePage(w->EstimateFromNValueTab);
    w->PagesChange(w->Pages);
    struct Case {
        const char* text;
        bool valid;
    };
    // An empty text, a text that is no number and 1.5 are refused, while 1.2 and 1.4 are taken.
    // The accepted cases stand between refused ones, so the test also shows that the result
    // returns after a refusal and goes away again.
    const Case cases[] = {{"", false}, {"abc", false}, {"1.2", true}, {"1.4", true}, {"1.5", false}};
    for (const Case& c : cases) {
        QString value = QString::fromUtf8(c.text);
        bool valid = true;
        // The flag starts as true, the opposite of the remark test, so here a refusal has to be
        // written by the handler. A refused factor also empties the Ed cell, so no result of the
        // earlier factor is left beside an invalid input.
        w->NValueSheet->OnCellValidate(w->NValueSheet, 6, 1, value, valid);
        EXPECT_EQ(valid, c.valid) << c.text;
        EXPECT_EQ(w->NValueSheet->Cells(7, 1).isEmpty(), !c.valid) << c.text;
        // The adopted value follows the factor at once.
        EXPECT_EQ(w->GetCalcData(0)->GetResultText(), w->NValueSheet->Cells(7, 1)) << c.text;
    }
}

TEST_F(DeformationWindowTest, OpeningAndClosingLeaveTheMarkAndOutputNames)
{
    AddSet(6);
    // The data set's name begins each output name, so it is set to something recognisable before
    // the names are compared.
    WholeGroup()->SetName(QStringLiteral("全体"));
    document()->SetModified(false);
    TDeformationModulusDialogBase* w = Open(6);
    w->FormActivate();
    EXPECT_FALSE(document()->IsModified()) << "opening and activation store nothing";
    EXPECT_EQ(w->MakePageOutputName(QString()), QStringLiteral("全体変形係数E0総括表"));
    w->SetActivePage(w->EstimateFromNValueTab);
    EXPECT_EQ(w->MakePageOutputName(QString()), QStringLiteral("全体変形係数E0(代表N値による)検討結果一覧表"));
    w->SetActivePage(w->CalcByPoreLoadingTab);
    // A page for one layer puts the layer's name into the output name, so the layer has to be
    // shown first. Without it the outputs of two layers would be named alike.
    w->ShowLayerPage(ecDeformationPage::pore);
    EXPECT_EQ(w->MakePageOutputName(QString()),
              QStringLiteral("全体変形係数E0(A層_孔内載荷試験による)層別検討結果一覧表"));
    messages().clear();
    // The scripted Cancel ends the print at its question. The test needs only the wording, which
    // puts の after the data set's name, unlike the plain output name above.
    messages().scriptAnswer(quarn::platform::Answer::Cancel);
    w->mfPrintClick();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("全体の変形係数E0(A層_孔内載荷試験による)層別検討結果一覧表を印刷します")});
    w->close();
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(DeformationWindowTest, ClearingTheDocumentClosesWithoutTouchingTheOldSheet)
{
    AddSet(8);
    TDeformationModulusDialogBase* w = Open(8);
    ASSERT_NE(w, nullptr);
    document()->Clear();
    // The single instance must be gone as soon as Clear returns, not only after the pending
    // deletion below has run. Code that asks for the window in between would otherwise get one
    // whose sheet no longer exists.
    EXPECT_EQ(TDeformationModulusEsDialog::Instance(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A notice after the replacement finds no window.
    TDeformationModulusEsDialog::Notify(QStringLiteral("変形係数(Es)"));
}

namespace {

void clickCell(TAdvStringGrid* grid, int col, int row)
{
    QRect rect = grid->CellRect(col, row);
    // The grid's answer tells whether the cell has a check box at all; the box's state is not
    // needed here. Where there is one, the click goes to the box and not to the middle of the
    // cell, which may lie beside it.
    bool state = false;
    if (grid->GetCheckBoxState(col, row, state))
        rect = grid->CheckBoxRect(rect);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, rect.center()));
}

// Opens the cell's combo by a click (a double click where a click only
// selects) and steps to the item with the arrow keys, as the user picks it.
bool chooseInCell(TAdvStringGrid* grid, int col, int row, const QString& item)
{
    clickCell(grid, col, row);
    if (!grid->InplaceEditor()) {
        const QRect rect = grid->CellRect(col, row);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, rect.center()));
    }
    // The cast gives null both when no editor has opened and when the editor is not a combo box.
    // Either way the helper answers false, and the caller's assertion reports it.
    auto* combo = qobject_cast<TGridCombo*>(grid->InplaceEditor());
    if (!combo)
        return false;
    // An item that is not offered gives -1 and the helper stops there. A method that is switched
    // off is therefore reported and not replaced by another item.
    const int target = combo->findText(item);
    if (target < 0)
        return false;
    // An open list would receive the arrow keys itself, so it is closed first and the keys go to
    // the combo box.
    if (combo->DroppedDown())
        combo->hidePopup();
    // Steps one item per key towards the target: from item 0 to item 2 it sends Down twice. Return
    // afterwards closes the editor with the new choice.
    while (combo->currentIndex() != target)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(combo, Qt::Key_Return);
    return true;
}

// Gives the captions in the order of the list. The road test takes them before and after adding a
// sheet and finds the new one by the difference.
QStringList sheetButtons(const TPelorumMainForm& form)
{
    QStringList names;
    for (int i = 0; i < form.CalcSheetList->Count(); ++i)
        names.append(form.CalcSheetList->Button(i)->text());
    return names;
}

// The E0 window by its sheet's button in the analysis tab's sheet list.
TDeformationModulusE0Dialog* openFromList(TPelorumMainForm& form, const QString& sheetName)
{
    // The list is rebuilt first so that it shows the document as it now is, for example after a
    // reopen. When no button has the name, nothing is clicked and the result is null unless the
    // window was already open.
    form.RefreshCalcSheetList();
    for (int i = 0; i < form.CalcSheetList->Count(); ++i)
        if (form.CalcSheetList->Button(i)->text() == sheetName)
            QTest::mouseClick(form.CalcSheetList->Button(i), Qt::LeftButton);
    TDeformationModulusE0Dialog* w = TDeformationModulusE0Dialog::Instance();
    if (w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    return w;
}

} // namespace

// The road through the E0 window over a delivered folder with three
// borehole loading tests, one layer over the whole data set.
TEST_F(DeformationWindowTest, RoadBoreholeLoadingInTheE0Window)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    ASSERT_TRUE(document()->ImportBoringFolder(
        realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210451704803/BORING.XML")));
    TLayer* layerA = Layer(QStringLiteral("A"));
    TProjectSiteManager* sites = document()->GetProjectSiteManager();
    for (int i = 0; i < sites->GetSiteCount(); ++i) {
        TSite* s = sites->GetSite(i);
        if (!WholeGroup()->ContainsSite(s->GetId()))
            WholeGroup()->AddSite(s->GetId());
        // A record's depth is the lower end of its layer. A single record at 999.00 therefore puts
        // a borehole into layer A down to that depth, and the loading tests fall into it without
        // any knowledge of the real strata.
        quarn::TDepthIntObject record;
        record.Value = layerA->GetId();
        record.Depth = quarn::TDepth(QStringLiteral("999.00"));
        s->SetLayerDepths({record});
    }
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    const QString path = tempPath(QStringLiteral("road.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));

    // Added from the analysis tab's sheet list, a sheet without data set in
    // a project of one data set opens on the settings page with the data set
    // made.
    TPelorumMainForm form;
    // Start-up work and command-line arguments are switched off, so showing the main form leaves
    // the imported document in place.
    form.SetStartUpOnShow(false);
    form.SetCommandLineArguments({});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.JobTabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      form.JobTabs->tabBar()->tabRect(form.JobTabs->indexOf(form.AnalysisPage)).center());
    ASSERT_EQ(form.JobTabs->currentWidget(), form.AnalysisPage);
    // Stands in for the user in the form for adding a sheet, which opens further down when the
    // button is clicked. It has to be scripted before that click. It picks the E0 item by its
    // caption, presses the create button and returns the form's own result.
    runner_.script([](QDialog& dialog) {
        auto& add = dynamic_cast<TAddDefinedCalcDialog&>(dialog);
        bool found = false;
        for (QRadioButton* item : add.Items)
            if (item->text() == QStringLiteral("変形係数(E0)")) {
                clickBox(item);
                found = true;
            }
        EXPECT_TRUE(found) << "the E0 sheet is offered";
        QTest::mouseClick(add.CreateButton, Qt::LeftButton);
        return add.result();
    });
    form.RefreshCalcSheetList();
    const QStringList listed = sheetButtons(form);
    QTest::mouseClick(form.AddDefinedSheetButton, Qt::LeftButton);
    QStringList added = sheetButtons(form);
    // Takes out one entry for each earlier caption, so what remains is the new sheet, even if two
    // sheets should have the same caption. Exactly one must be left.
    for (const QString& name : listed)
        added.removeOne(name);
    ASSERT_EQ(added.size(), 1) << "the new sheet is listed";
    const QString sheetName = added.front();
    calc::TBasicCalc* sheet = calcs()->FindByKind(6);
    ASSERT_NE(sheet, nullptr);
    auto* w = TDeformationModulusE0Dialog::Instance();
    ASSERT_NE(w, nullptr) << "the new sheet's window opens";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->ActivePage(), w->SetupTab);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    // Only the borehole method is added. The N-value method is on by default, so the data set now
    // has two methods and the summary gets its 選択 column.
    clickBox(w->ByPoreLoadingCheck);
    ASSERT_TRUE(w->IsSettingsModified());
    QTest::mouseClick(w->ApplyButton, Qt::LeftButton);
    EXPECT_FALSE(w->IsSettingsModified());

    clickPage(w, w->SummaryTab);
    ASSERT_EQ(w->ActivePage(), w->SummaryTab);
    // The selection column exists only when there is something to choose from. The assertion stops
    // the test before a missing column could be used as an index.
    ASSERT_GE(w->SummarySelectCol, 0);
    ASSERT_TRUE(chooseInCell(w->SummarySheet, w->SummarySelectCol, 2, QStringLiteral("孔内載荷試験より")));
    EXPECT_EQ(w->SummarySheet->Cells(w->SummarySelectCol, 2), QStringLiteral("孔内載荷試験より"));
    EXPECT_EQ(w->SummarySheet->Cells(w->SummaryResultCol, 2), QStringLiteral("3.7"));
    EXPECT_TRUE(document()->IsModified());

    clickPage(w, w->CalcByPoreLoadingTab);
    ASSERT_EQ(w->ActivePage(), w->CalcByPoreLoadingTab);
    // One heading row and the three loading tests of the delivery.
    ASSERT_EQ(w->PoreLoadingSheet->RowCount(), 4);
    const QString representative = w->PoreRepresentLabel->text();
    EXPECT_EQ(representative, QStringLiteral("3.7"));
    // Column 4 holds the reject box and row 1 is the first test. Rejecting it changes the
    // representative value, and because the layer has adopted this method, its adopted value has
    // to change in the same step.
    clickCell(w->PoreLoadingSheet, 4, 1);
    bool rejected = false;
    ASSERT_TRUE(w->PoreLoadingSheet->GetCheckBoxState(4, 1, rejected));
    EXPECT_TRUE(rejected);
    EXPECT_NE(w->PoreRepresentLabel->text(), representative);
    const QString adopted = w->GetCalcData(0)->GetResultText();
    EXPECT_EQ(adopted, w->PoreRepresentLabel->text()) << "the adopted value follows at once";
    clickPage(w, w->SummaryTab);
    EXPECT_EQ(w->SummarySheet->Cells(w->SummaryResultCol, 2), adopted);
    w->close();
    // Frees the closed window before the document is cleared and opened again below, so that the
    // reopened project is read with no window on its old sheets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(document()->IsModified());

    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    auto* e0 = dynamic_cast<calc::TDeformationModulusE0Calc*>(calcs()->FindByKind(6));
    ASSERT_NE(e0, nullptr);
    calc::TBasicDeformationModulusCalcData* row =
        dynamic_cast<calc::TBasicDeformationModulusCalcData*>(e0->GetObject(0)->GetData(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetResultText(), adopted);
    auto* column = dynamic_cast<calc::deformation_modulus::TByPoreLoadingColumn*>(row->GetColumn(0));
    ASSERT_NE(column, nullptr);
    // Three things have to survive the file: the adopted text, the rejected test and the chosen
    // method. The text alone could be right by chance while the choice behind it was lost.
    EXPECT_TRUE(column->GetSource(0)->GetReject());
    auto* adoptedColumn = dynamic_cast<calc::deformation_modulus::TBasicResultColumn*>(row->GetResultColumn());
    ASSERT_NE(adoptedColumn, nullptr);
    EXPECT_EQ(adoptedColumn->GetSelectedMethodName(), QStringLiteral("孔内載荷試験より"))
        << "the chosen method is kept";

    // Settings edited, 戻す and closing leave the saved project as it was.
    // A load renumbers the ids, and the first recalculation after a load
    // settles the last digits of values read back from text: the saved form
    // of the reopened project, once opened, is the reference.
    w = openFromList(form, sheetName);
    ASSERT_NE(w, nullptr);
    w->FormActivate();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->SetModified(false);
    const QString sheetBefore = EntryOf(QStringLiteral("deformation_modulus_E0"));
    ASSERT_FALSE(sheetBefore.isEmpty());
    // The second opening is the one under test. The first settled the values and its saved form is
    // the reference, so a difference found at the end comes from the edit that was reset.
    w = openFromList(form, sheetName);
    ASSERT_NE(w, nullptr);
    w->FormActivate();
    clickPage(w, w->SetupTab);
    ASSERT_EQ(w->ActivePage(), w->SetupTab);
    clickBox(w->ByNValueCheck);
    ASSERT_TRUE(w->IsSettingsModified());
    QTest::mouseClick(w->ResetButton, Qt::LeftButton);
    EXPECT_FALSE(w->IsSettingsModified());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(document()->IsModified());
    ASSERT_TRUE(document()->SaveToFile(path));
    const QString sheetAfter = EntryOf(QStringLiteral("deformation_modulus_E0"));
    // Compared as one condition, with both texts printed by hand, so that a failure shows the two
    // saved sheets in full, one below the other.
    EXPECT_TRUE(sheetAfter == sheetBefore) << "the saved sheet is as it was:\n"
                                           << sheetBefore.toStdString() << "\n----\n"
                                           << sheetAfter.toStdString();
}

// Every edit of the windows marks the document exactly when it changed a
// value; the same edit again leaves the mark alone.
// Layer B takes its direct value from layer A on the direct-value page and
// adopts it; A then switches to a method without value. B's direct value
// and adopted value follow at once, in the summary, on the direct-value
// page and in the model, and stay empty after a save and a reopen. Every
// deformation window, each with a method that has no value here.
TEST_F(DeformationWindowTest, ARowReferringToAnotherFollowsItsMethodChange)
{
    struct Case {
        int kind;
        const char* empty; // a method of layer A without value
    };
    const Case cases[] = {
        {6, "平板載荷試験より"}, {7, "平板載荷試験より"}, {8, "平板載荷試験より"}, {9, "直接指定-参照値"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        calc::TBasicDeformationModulusCalcObject* object = AddSet(c.kind);
        ASSERT_NE(object, nullptr);
        // Each window's data set has its own SetMethods with its own list of switches, so the
        // class is found by trying the casts in turn. Every branch turns on the N value, the
        // direct value and, except for E, plate loading, for which no test exists here. E gets its
        // own coefficient and constant back unchanged.
        if (auto* e0 = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(object))
            e0->SetMethods(ecCompliantStandard::construction, true, false, false, false, true, true, false, false);
        else if (auto* ed = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(object))
            ed->SetMethods(ecCompliantStandard::construction, true, false, false, false, true, true);
        else if (auto* es = dynamic_cast<calc::TDeformationModulusEsCalcObject*>(object))
            // Es has no N coefficient under construction.
            es->SetMethods(ecCompliantStandard::road_bridge, false, true, false, false, true, true, false, false);
        else if (auto* e = dynamic_cast<calc::TDeformationModulusECalcObject*>(object))
            e->SetMethods(ecCompliantStandard::construction, true, true, e->GetNValueCoefficient(),
                          e->GetNValueAddition(), false);
        TDeformationModulusDialogBase* w = Open(c.kind);
        ASSERT_NE(w, nullptr);
        // The caption of the direct-value method is taken from the window, so the same steps run
        // for all four kinds.
        const QString userName = w->Traits().userColumnName;
        clickPage(w, w->SummaryTab);
        ASSERT_GE(w->SummarySelectCol, 0);
        TAdvStringGrid* summary = w->SummarySheet;
        ASSERT_TRUE(chooseInCell(summary, w->SummarySelectCol, 2, QStringLiteral("代表N値より")));
        const QString fromA = summary->Cells(w->SummaryResultCol, 2);
        ASSERT_FALSE(fromA.isEmpty());

        // B refers to A on the direct-value page and adopts that value.
        clickPage(w, w->UserInputTab);
        TAdvStringGrid* users = w->UserSheet;
        // Row 2 is layer B here, because this grid has one heading row. In the summary B is in row
        // 3. The radio button below acts on the selected row, so the selection is asserted first.
        QTest::mouseClick(users->viewport(), Qt::LeftButton, Qt::NoModifier,
                          users->viewport()->mapFrom(users, users->CellRect(1, 2).center()));
        ASSERT_EQ(users->Row(), 2);
        ASSERT_TRUE(w->UserInputTab->RefOtherLayerRadio->isEnabled());
        QTest::mouseClick(w->UserInputTab->RefOtherLayerRadio, Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, w->UserInputTab->RefOtherLayerRadio->height() / 2));
        calc::TBasicDeformationModulusCalcData* rowA = w->GetCalcData(0);
        calc::TBasicDeformationModulusCalcData* rowB = w->GetCalcData(1);
        calc::TBasicByUserColumn* userB = w->DeformationUtil()->GetUserColumnOfRow(1);
        ASSERT_NE(userB, nullptr);
        // The reference is stored as the id of A's row and not as a copy of its value, which is
        // why B can follow A later.
        ASSERT_EQ(userB->GetReferenceId(), rowA->GetId());
        clickPage(w, w->SummaryTab);
        ASSERT_TRUE(chooseInCell(summary, w->SummarySelectCol, 3, userName));
        const int userCol = w->SummaryResultCol - 2; // the direct value stands before 選択 and 採用値
        ASSERT_EQ(summary->Cells(userCol, 1), userName);
        EXPECT_EQ(summary->Cells(userCol, 3), fromA);
        EXPECT_EQ(summary->Cells(w->SummaryResultCol, 3), fromA);

        // A switches to a method without value: B follows at once.
        ASSERT_TRUE(chooseInCell(summary, w->SummarySelectCol, 2, QString::fromUtf8(c.empty)));
        // A has no adopted value now, so B's direct value and B's adopted value are both empty. B
        // keeps its chosen method and its reference, and only the number is gone, which is what
        // lets it come back below.
        EXPECT_EQ(summary->Cells(w->SummaryResultCol, 2), QString());
        EXPECT_EQ(summary->Cells(userCol, 3), QString());
        EXPECT_EQ(summary->Cells(w->SummaryResultCol, 3), QString());
        EXPECT_EQ(summary->Cells(w->SummarySelectCol, 3), userName);
        EXPECT_TRUE(quarn::IsNoValueDouble(userB->GetFloat()));
        EXPECT_TRUE(rowB->GetResultText().isEmpty());
        EXPECT_TRUE(quarn::IsNoValueDouble(rowB->GetResultColumn()->GetFloat()));
        clickPage(w, w->UserInputTab);
        EXPECT_EQ(users->Cells(3, 2), QStringLiteral("他の層を参照"));
        EXPECT_EQ(users->Cells(4, 2), QString());

        // And back: B takes A's value again.
        clickPage(w, w->SummaryTab);
        ASSERT_TRUE(chooseInCell(summary, w->SummarySelectCol, 2, QStringLiteral("代表N値より")));
        EXPECT_EQ(summary->Cells(userCol, 3), fromA);
        EXPECT_EQ(summary->Cells(w->SummaryResultCol, 3), fromA);

        // A adopts its own direct value, typed on the direct-value page: B's
        // line there shows it at once, and so does the summary.
        ASSERT_TRUE(chooseInCell(summary, w->SummarySelectCol, 2, userName));
        // A adopts its own direct value, which has not been given yet, so there is nothing for B
        // to take at this point. The number typed next must then reach B without a further step.
        EXPECT_EQ(summary->Cells(userCol, 3), QString());
        clickPage(w, w->UserInputTab);
        QTest::mouseClick(users->viewport(), Qt::LeftButton, Qt::NoModifier,
                          users->viewport()->mapFrom(users, users->CellRect(1, 1).center()));
        ASSERT_EQ(users->Row(), 1);
        QLineEdit* edit = w->UserInputTab->UserInputEdit;
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("12"));
        ASSERT_FALSE(users->Cells(4, 1).isEmpty());
        EXPECT_EQ(users->Cells(4, 2), users->Cells(4, 1));
        clickPage(w, w->SummaryTab);
        EXPECT_EQ(summary->Cells(userCol, 3), users->Cells(4, 1));
        EXPECT_EQ(summary->Cells(w->SummaryResultCol, 3), users->Cells(4, 1));
        clickPage(w, w->UserInputTab);
        // Deleting the text removes the value from A and, through the reference, from B's line as
        // well. An old 12 left in B would be a value that no longer has a source.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        EXPECT_EQ(users->Cells(4, 2), QString());
        clickPage(w, w->SummaryTab);
        // Puts A back on the method without value, so that the project saved after the loop holds
        // the empty state for each kind.
        ASSERT_TRUE(chooseInCell(summary, w->SummarySelectCol, 2, QString::fromUtf8(c.empty)));
        EXPECT_EQ(summary->Cells(w->SummaryResultCol, 3), QString());

        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Kept by a save and a reopen, in the model and in the windows.
    const QString path = tempPath(QStringLiteral("reference.gxr"));
    // Saved once, after the loop, with the sheets of all four kinds in one project. The second
    // loop reads the model before it opens a window, so a wrong value cannot be hidden by a
    // recalculation on opening.
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        calc::TBasicCalc* sheet = calcs()->FindByKind(c.kind);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetObjectCount(), 1);
        // Layer B is looked up by name and its row by that layer's present id, because loading
        // renumbers the ids and those taken before the save no longer fit.
        auto* rowB = dynamic_cast<calc::TBasicDeformationModulusCalcData*>(
            sheet->GetObject(0)->FindDataByLayer(Layer(QStringLiteral("B"))->GetId()));
        ASSERT_NE(rowB, nullptr);
        EXPECT_TRUE(quarn::IsNoValueDouble(rowB->GetResultColumn()->GetFloat()));
        TDeformationModulusDialogBase* w = Open(c.kind);
        ASSERT_NE(w, nullptr);
        clickPage(w, w->SummaryTab);
        EXPECT_EQ(w->SummarySheet->Cells(w->SummaryResultCol - 2, 3), QString());
        EXPECT_EQ(w->SummarySheet->Cells(w->SummaryResultCol, 3), QString());
        EXPECT_EQ(w->SummarySheet->Cells(w->SummarySelectCol, 3), w->Traits().userColumnName);
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DeformationWindowTest, EditsMarkTheDocumentOnlyWhenAValueChanged)
{
    auto* e0 = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(AddSet(6));
    e0->SetMethods(ecCompliantStandard::construction, false, false, false, false, true, true, false, false);
    AddSet(7);
    TDeformationModulusDialogBase* w = Open(6);
    TDeformationModulusDialogBase* ed = Open(7);
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    // The index to choose is held outside the lambda so that the case in the table can set it. The
    // handler gets an empty text here, so the index has to decide.
    int item = 0;
    const auto select = [&] {
        w->SetActivePage(w->SummaryTab);
        w->ShowSummary();
        w->SummarySheet->OnComboChange(w->SummarySheet, w->SummarySelectCol, 2, item, QString());
    };
    QString remark = QStringLiteral("メモ");
    const auto remarkEdit = [&] {
        // A fresh copy each time, because the handler may write the trimmed text back into the
        // variable it is given.
        QString value = remark;
        bool valid = true;
        w->SummarySheet->OnCellValidate(w->SummarySheet, w->SummaryCommentCol, 2, value, valid);
    };
    const auto soil = [&] {
        w->SetActivePage(w->EstimateFromNValueTab);
        w->PagesChange(w->Pages);
        w->NValueSheet->OnComboChange(w->NValueSheet, 3, 1, 1, QStringLiteral("岩盤"));
    };
    const auto gamma = [&] {
        ed->SetActivePage(ed->EstimateFromNValueTab);
        ed->PagesChange(ed->Pages);
        QString value = QStringLiteral("1.25");
        bool valid = true;
        ed->NValueSheet->OnCellValidate(ed->NValueSheet, 6, 1, value, valid);
    };
    const auto direct = [&] {
        w->SetActivePage(w->UserInputTab);
        w->PagesChange(w->Pages);
        w->UserInputTab->UserInputEdit->setText(QStringLiteral("12"));
        // QLineEdit does not emit textEdited when its text is set by call, so the value is handed
        // to the sheet explicitly and does not depend on the field's signals.
        w->DeformationUtil()->ApplyUserValue(w->UserSheet, w->UserInputTab->UserInputEdit, w->Accuracy());
    };
    const auto digits = [&] { w->maDigit3->trigger(); };
    const auto unit = [&] { w->muMN->trigger(); };
    // ShowSettings reloads the page on each run, so the second apply starts from what the first
    // one stored and truly repeats it.
    const auto apply = [&] {
        w->SetActivePage(w->SetupTab);
        w->ShowSettings();
        w->ByPoreLoadingCheck->setChecked(true);
        w->ApplyButton->setEnabled(true);
        w->ApplyButton->click();
    };
    const Case cases[] = {{"selection",
                           [&] {
                               item = 1;
                               select();
                           }},
                          {"remark", remarkEdit},
                          {"soil_type", soil},
                          {"gamma", gamma},
                          {"direct_value", direct},
                          {"digits", digits},
                          {"unit", unit},
                          {"apply", apply}};
    // Each edit runs twice with the mark cleared before each run. The first run must change
    // something, so every value in the table has to differ from the state it meets, such as 1.25
    // against the default γ of 1.3. The second run meets its own result. The cases share one
    // document and build on each other in order.
    for (const Case& c : cases) {
        document()->SetModified(false);
        c.edit();
        EXPECT_TRUE(document()->IsModified()) << c.name << " changed a value";
        document()->SetModified(false);
        c.edit();
        EXPECT_FALSE(document()->IsModified()) << c.name << " again changes nothing";
    }
    // The model's own helpers.
    calc::TBasicDeformationModulusCalcData* row = w->GetCalcData(0);
    document()->SetModified(false);
    // The remark case above has already stored this text, so the helper must find it equal. The
    // other text after it shows that the helper does mark a real change.
    calc::deformation_modulus::SetRowRemark(row, QStringLiteral("メモ"));
    EXPECT_FALSE(document()->IsModified());
    calc::deformation_modulus::SetRowRemark(row, QStringLiteral("別"));
    EXPECT_TRUE(document()->IsModified());
    EXPECT_FALSE(calc::deformation_modulus::SelectAdoptedMethod(nullptr, 0));
}

namespace {

// Replaces the grid's print step for its lifetime and notes each job's title, so nothing is sent
// to a printer. The earlier step is kept and put back by the destructor. The installed function
// refers to this object, so it must stay where it was made and not be copied.
struct PrintRecorder {
    PrintRecorder()
    {
        saved = TAdvStringGrid::PrintRunner();
        TAdvStringGrid::PrintRunner() = [this](TAdvStringGrid* grid) {
            jobs.append(grid->PrintSettings.TitleText);
            return true;
        };
    }
    ~PrintRecorder() { TAdvStringGrid::PrintRunner() = saved; }
    std::function<bool(TAdvStringGrid*)> saved;
    QStringList jobs;
};

} // namespace

TEST_F(DeformationWindowTest, PrintAllCoversEveryPageAndLayerAndSaveWritesTheShownGrid)
{
    struct Case {
        int kind;
        int jobs; // two layers: each layer page prints twice
    };
    // E has three pages to print: summary, N value and direct value. The others add the shear-wave
    // page, which makes four, and their layer pages once per layer: four such pages for E0 and Ed
    // give 4 + 8 = 12, three for Es give 4 + 6 = 10. Pages of methods that are switched off are
    // counted too, and the settings page is not.
    const Case cases[] = {{9, 3}, {6, 4 + 4 * 2}, {7, 4 + 4 * 2}, {8, 4 + 3 * 2}};
    for (const Case& c : cases) {
        AddSet(c.kind);
        TDeformationModulusDialogBase* w = Open(c.kind);
        w->SetActivePage(w->EstimateFromNValueTab);
        w->PagesChange(w->Pages);
        PrintRecorder printer;
        w->mfPrintAllClick();
        EXPECT_EQ(printer.jobs.size(), c.jobs) << c.kind << ": " << printer.jobs.join(',').toStdString();
        // Printing all has to walk through the pages to fill their grids, and the page the user
        // was on must be the active one afterwards.
        EXPECT_EQ(w->ActivePage(), w->EstimateFromNValueTab) << c.kind;
    }

    TDeformationModulusDialogBase* w = windowOf(9);
    w->SetActivePage(w->SummaryTab);
    w->ShowSummary();
    const QString path = tempPath(QStringLiteral("summary.csv"));
    messages().clear();
    // Answers the save dialog with this path in advance. The file's ending is what asks for the
    // CSV form here, as the later test does for a workbook and a page.
    messages().scriptFile(path);
    w->mfSaveClick();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("層名"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("代表N値より")));
    // On the settings page nothing is saved or copied.
    w->SetActivePage(w->SetupTab);
    messages().clear();
    w->mfSaveClick();
    EXPECT_TRUE(messages().calls().empty());
}

namespace {

// The rows of a saved workbook's first sheet or of a saved page's table, each
// row's cell texts joined by tabs, read by Python's own readers (openpyxl, the
// standard library's HTML parser); ok false when the reader failed.
QStringList readBackRows(const QString& path, bool html, bool* ok)
{
    // Prints one line per row, with an empty cell as an empty text. Without that, Python would
    // print the word None, and the rows would not match the grid's.
    static const char* workbook = R"(import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in sheet.iter_rows(values_only=True):
    print("\t".join("" if v is None else str(v) for v in row))
)";
    // Collects text only while a cell is open, so titles and the space between tags stay out. The
    // encoding chosen for reading also accepts a byte order mark at the start of the file, which
    // would otherwise be read as part of the text.
    static const char* page = R"(import sys, html.parser
class Rows(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(); self.rows = []; self.cell = None
    def handle_starttag(self, tag, attrs):
        if tag == "tr": self.rows.append([])
        elif tag in ("td", "th"): self.cell = ""
        elif tag == "br" and self.cell is not None: self.cell += "\n"
    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append(self.cell.strip()); self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
reader = Rows()
reader.feed(open(sys.argv[1], encoding="utf-8-sig").read())
for row in reader.rows:
    print("\t".join(row))
)";
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QString::fromUtf8(html ? page : workbook), path});
    *ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!*ok)
        ADD_FAILURE() << process.readAllStandardError().toStdString();
    QStringList rows = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    // Output that ends in a line break splits into a last empty entry, and empty lines at the end
    // are dropped with it. A row whose cells are all empty still has its tabs and so stays. This
    // matters because the caller compares the rows from the end.
    while (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();
    return rows;
}

// Asks the same interpreter that does the reading, so the answer fits it. A missing interpreter, a
// timeout and a failed import all give false.
bool hasOpenpyxl()
{
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

} // namespace

// The summary saved as a workbook and as a page reads back, through readers
// that are not ours, with the layer rows the grid shows.
TEST_F(DeformationWindowTest, SavedWorkbookAndPageReadBackWithTheShownRows)
{
    AddSet(6);
    TDeformationModulusDialogBase* w = Open(6);
    ASSERT_NE(w, nullptr);
    w->SetActivePage(w->SummaryTab);
    w->PagesChange(w->Pages);
    const TAdvStringGrid* grid = w->SummarySheet;
    ASSERT_GE(grid->RowCount(), 4);
    QStringList layerRows;
    // The expected rows are joined in the same way the Python readers print them, so the
    // comparison is on whole lines, with the empty first column included.
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->ColCount(); ++c)
            cells.append(grid->Cells(c, r));
        layerRows.append(cells.join(u'\t'));
    }
    for (const bool html : {false, true}) {
        SCOPED_TRACE(html ? "html" : "xlsx");
        if (!html && !hasOpenpyxl()) {
            std::cout << "openpyxl not installed (python3-openpyxl): the workbook is not read back\n";
            continue;
        }
        const QString path = tempPath(html ? QStringLiteral("summary.html") : QStringLiteral("summary.xlsx"));
        messages().clear();
        messages().scriptFile(path);
        w->mfSaveClick();
        ASSERT_TRUE(QFile::exists(path));
        bool ok = false;
        const QStringList rows = readBackRows(path, html, &ok);
        ASSERT_TRUE(ok);
        const QString all = rows.join(u'\n');
        EXPECT_TRUE(all.contains(QStringLiteral("層名"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("採用値"))) << all.toStdString();
        // The layer rows, in order, after the header rows and title lines.
        ASSERT_GE(rows.size(), layerRows.size());
        // Compares the tail only. The title lines and headings before it differ between the two
        // formats, while the layer rows have to be the last thing in both.
        EXPECT_EQ(rows.mid(rows.size() - layerRows.size()), layerRows) << all.toStdString();
    }
}

// The borehole page of the Ed window over the delivered folder: γ typed into
// the header recomputes 代表値 = 平均値 × 2.5 ÷ γ and the adopted value at
// once; a refused γ paints the edit red and empties 代表値; showing another
// layer writes that layer's γ.
TEST_F(DeformationWindowTest, EdBoreholeGammaRecomputesAtOnce)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    ASSERT_TRUE(document()->ImportBoringFolder(
        realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210451704803/BORING.XML")));
    TLayer* layerA = Layer(QStringLiteral("A"));
    TProjectSiteManager* sites = document()->GetProjectSiteManager();
    for (int i = 0; i < sites->GetSiteCount(); ++i) {
        TSite* s = sites->GetSite(i);
        if (!WholeGroup()->ContainsSite(s->GetId()))
            WholeGroup()->AddSite(s->GetId());
        quarn::TDepthIntObject record;
        record.Value = layerA->GetId();
        record.Depth = quarn::TDepth(QStringLiteral("999.00"));
        s->SetLayerDepths({record});
    }
    auto* ed = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(AddSet(7));
    ed->SetMethods(ecCompliantStandard::railroad, false, true, false, false, false, false);
    TDeformationModulusDialogBase* w = Open(7);
    w->SetActivePage(w->CalcByPoreLoadingTab);
    w->PagesChange(w->Pages);
    int tab = -1;
    // The layer's tab is found by its caption. The same index is then used for the data row, since
    // tabs and rows stand in the same order.
    for (int i = 0; i < w->PoreLayerTabs->count(); ++i)
        if (w->PoreLayerTabs->tabText(i) == QStringLiteral("A"))
            tab = i;
    ASSERT_GE(tab, 0);
    w->PoreLayerTabs->setCurrentIndex(tab);
    // This label is fetched by its object name, so renaming it in the window breaks the lookup.
    // The assertion reports that before the pointer is used.
    auto* average = w->CalcByPoreLoadingTab->findChild<QLabel*>(QStringLiteral("PoreEpEdit"));
    ASSERT_NE(average, nullptr);
    EXPECT_EQ(w->PoreGammaEdit->text(), QStringLiteral("1.3")) << "showing writes the layer's γ";
    calc::TBasicDeformationModulusCalcData* row = w->GetCalcData(tab);
    auto* column = w->GetPoreLoadingColumn(row);
    ASSERT_NE(column, nullptr);
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {{"1.5", false}, {"", false}, {"1.2", true}, {"1.3", true}};
    for (const Case& c : cases) {
        w->PoreGammaEdit->selectAll();
        // The old text is selected, so typing replaces it. For the empty case there is nothing to
        // type, and Delete removes the selection instead.
        if (QString::fromUtf8(c.text).isEmpty())
            QTest::keyClick(w->PoreGammaEdit, Qt::Key_Delete);
        else
            QTest::keyClicks(w->PoreGammaEdit, QString::fromUtf8(c.text));
        // The field's property carries the verdict on the typed γ, so the test does not depend on
        // a colour. After a refusal 代表値 is empty, and so is the adopted value checked at the end
        // of the round.
        EXPECT_EQ(w->PoreGammaEdit->property("valueAccepted").toBool(), c.accepted) << c.text;
        EXPECT_EQ(w->PoreRepresentLabel->text().isEmpty(), !c.accepted) << c.text;
        if (c.accepted) {
            // With γ 1.2 the representative value is the average times 2.5 / 1.2, about 2.083
            // times; with 1.3 it is about 1.923 times. The comparison is made on the model's
            // numbers, since the labels are rounded.
            EXPECT_NEAR(column->GetResultValue(),
                        column->GetEx() * 2.5 / TDeformationModulusDialogBase::TextToValue(QString::fromUtf8(c.text)),
                        1e-6);
        }
        EXPECT_EQ(row->GetResultText(), column->GetValueText()) << "the adopted value follows: " << c.text;
    }
    EXPECT_FALSE(average->text().isEmpty());
}

// The shear-wave page of the Es window: velocities and weight from the read
// sheets, Eps in the display unit with two significant digits, and a
// cleared ratio handing the estimate back to the sheet at once.
TEST_F(DeformationWindowTest, EsShearWavePageFollowsTheUnitAndTheRatio)
{
    auto* es = dynamic_cast<calc::TDeformationModulusEsCalcObject*>(AddSet(8));
    ASSERT_NE(es, nullptr);
    es->SetMethods(ecCompliantStandard::construction, true, false, false, false, true, false, true, false);
    // Gives the layer its wave velocities and unit weight after the methods are set and before the
    // window opens, so that the first display already has its input.
    GiveWaveAndWeight(200.0, 1500.0, 18.0);
    TDeformationModulusDialogBase* w = Open(8);
    w->SetActivePage(w->CalcByPSTab);
    w->PagesChange(w->Pages);
    EXPECT_EQ(headerRow(w->PsSheet, 1).mid(3, 2), (QStringList{"Vs", "Vp"}));
    EXPECT_EQ(w->PsSheet->Cells(7, 0), QStringLiteral("変形係数kN/㎡"));
    EXPECT_EQ(w->PsSheet->Cells(1, 2), QStringLiteral("A"));
    EXPECT_FALSE(w->PsSheet->Cells(3, 2).isEmpty());
    EXPECT_FALSE(w->PsSheet->Cells(5, 2).isEmpty());
    auto* column = w->GetPSColumn(w->GetCalcData(0));
    ASSERT_NE(column, nullptr);
    const QString kn = w->PsSheet->Cells(7, 2);
    ASSERT_FALSE(kn.isEmpty());
    w->muMN->trigger();
    const QString mn = w->PsSheet->Cells(7, 2);
    EXPECT_EQ(mn, FormatByPattern(column->GetEPs(), 8));
    // Each text is rounded to two digits on its own, once in kN/㎡ and once in MN/㎡, so dividing
    // the first by 1000 need not give the second exactly. The tolerance allows for that rounding.
    EXPECT_NEAR(quarn::TextToFloat(kn, 0) / 1000.0, quarn::TextToFloat(mn, 0), quarn::TextToFloat(mn, 0) * 0.06)
        << kn.toStdString() << " / " << mn.toStdString();

    // A ratio typed, then cleared: the user flag goes off and the row shows
    // the sheet's estimate with its blue marker at once.
    QString value = QStringLiteral("0.3");
    bool valid = false;
    w->PsSheet->OnCellValidate(w->PsSheet, 6, 2, value, valid);
    EXPECT_TRUE(column->GetUserPoisson());
    EXPECT_DOUBLE_EQ(column->GetPoisson(), 0.3);
    EXPECT_EQ(w->PsSheet->GetComment(6, 2), QString());
    value = QStringLiteral("  ");
    // A text of spaces counts as cleared. The user flag has to go off with it, or the row would
    // keep the typed 0.3 instead of going back to the estimate.
    w->PsSheet->OnCellValidate(w->PsSheet, 6, 2, value, valid);
    EXPECT_FALSE(column->GetUserPoisson());
    EXPECT_EQ(w->PsSheet->CommentColor(6, 2), 0xFF0000);
    EXPECT_EQ(w->PsSheet->Cells(8, 2), column->GetValueText());
}

// The plate page of the Ed window: the loading kind sets γ and the ground
// correction factor, a typed γ is checked against the kind's range, and the
// adopted value follows each edit at once; rejecting every test empties
// 代表値 and 平均値.
TEST_F(DeformationWindowTest, EdPlateLoadingKindAndGamma)
{
    auto* plate = dynamic_cast<organize::TPlateLoadingTest*>(
        GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B1521")));
    ASSERT_NE(plate, nullptr);
    // Two tests in layer A with different moduli, so the page has an average to show and two boxes
    // to reject. Each record is tied to a borehole and a layer, through which the sheet finds it.
    for (double modulus : {30000.0, 34000.0}) {
        organize::TPlateLoadingData* datum = plate->AppendData();
        datum->SetSiteId(site->GetId());
        datum->SetLayerId(a->GetId());
        datum->SetReal(datum->FindValueIndex(QStringLiteral("deformation_modulus")), modulus);
    }
    auto* ed = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(AddSet(7));
    ed->SetMethods(ecCompliantStandard::railroad, true, false, false, false, false, false);
    TDeformationModulusDialogBase* w = Open(7);
    w->SetActivePage(w->CalcByPlateLoadingTab);
    w->PagesChange(w->Pages);
    ASSERT_EQ(w->PlateLayerTabs->tabText(w->PlateLayerTabs->currentIndex()), QStringLiteral("A"));
    ASSERT_EQ(w->PlateLoadingSheet->RowCount(), 3);
    auto* repetition = w->CalcByPlateLoadingTab->findChild<QRadioButton*>(QStringLiteral("RepetitionLoadsRadio"));
    auto* factor = w->CalcByPlateLoadingTab->findChild<QLabel*>(QStringLiteral("PlateRhoGEEdit"));
    auto* average = w->CalcByPlateLoadingTab->findChild<QLabel*>(QStringLiteral("PlateEpEdit"));
    ASSERT_TRUE(repetition && factor && average);
    calc::TBasicDeformationModulusCalcData* row = w->GetCalcData(0);
    auto* column = w->GetPlateLoadingColumn(row);
    ASSERT_NE(column, nullptr);

    // Choosing the loading kind writes a new γ and a new correction factor into the column, and
    // the page and the adopted value follow at once. The click goes through the button, so the
    // window's own handler does the work.
    repetition->click();
    EXPECT_EQ(column->GetMode(), calc::deformation_modulus::ecPlateLoadingMode::repetition_loads);
    EXPECT_DOUBLE_EQ(column->GetGamma(), 1.0);
    EXPECT_EQ(w->PlateGammaEdit->text(), QStringLiteral("1.0"));
    EXPECT_EQ(factor->text(), QStringLiteral("0.33"));
    EXPECT_EQ(row->GetResultText(), w->PlateRepresentLabel->text());
    struct Case {
        const char* text;
        bool accepted;
    };
    // 1.2 is refused here although the borehole page takes it, because the range depends on the
    // chosen loading kind. 1.05 shows that a value above this kind's 1.0 can still be accepted.
    for (const Case& c : {Case{"1.2", false}, Case{"1.05", true}}) {
        w->PlateGammaEdit->selectAll();
        QTest::keyClicks(w->PlateGammaEdit, QString::fromUtf8(c.text));
        EXPECT_EQ(w->PlateGammaEdit->property("valueAccepted").toBool(), c.accepted) << c.text;
        EXPECT_EQ(w->PlateRepresentLabel->text().isEmpty(), !c.accepted) << c.text;
        EXPECT_EQ(row->GetResultText(), w->PlateRepresentLabel->text()) << c.text;
    }
    // Reject both tests by mouse: no test value is left.
    clickCell(w->PlateLoadingSheet, 4, 1);
    // Each click lands on the reject box in column 4 of its test. With both rejected there is
    // nothing to average, so the labels must be empty and not 0.
    clickCell(w->PlateLoadingSheet, 4, 2);
    EXPECT_TRUE(column->GetSource(0)->GetReject());
    EXPECT_TRUE(column->GetSource(1)->GetReject());
    EXPECT_TRUE(w->PlateRepresentLabel->text().isEmpty());
    EXPECT_TRUE(average->text().isEmpty());
    // A print shows "棄却" on paper and the check boxes again afterwards.
    PrintRecorder printer;
    QStringList printed;
    // Replaces the recorder's function with one that reads the cell while the print is running,
    // when the text stands in place of the box. The recorder is still needed, as its destructor
    // puts the earlier print step back.
    TAdvStringGrid::PrintRunner() = [&](TAdvStringGrid* grid) {
        printed.append(grid->Cells(4, 1));
        return true;
    };
    messages().scriptAnswer(quarn::platform::Answer::Ok);
    w->mfPrintClick();
    EXPECT_EQ(printed, QStringList{QStringLiteral("棄却")});
    bool state = false;
    EXPECT_TRUE(w->PlateLoadingSheet->GetCheckBoxState(4, 1, state));
}

namespace {

// Plate loading tests of the site in the layers, one per modulus.
void addPlateTests(TSite* site, const std::vector<std::pair<TLayer*, std::vector<double>>>& layers)
{
    // A failed assertion in this helper ends only the helper, as it returns nothing. The test
    // would go on with no plate tests and fail at its first row count.
    auto* plate = dynamic_cast<organize::TPlateLoadingTest*>(
        GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B1521")));
    ASSERT_NE(plate, nullptr);
    for (const auto& [layer, moduli] : layers)
        for (double modulus : moduli) {
            organize::TPlateLoadingData* datum = plate->AppendData();
            datum->SetSiteId(site->GetId());
            datum->SetLayerId(layer->GetId());
            datum->SetReal(datum->FindValueIndex(QStringLiteral("deformation_modulus")), modulus);
        }
}

QStringList tabTexts(const QTabBar* bar)
{
    QStringList texts;
    for (int i = 0; i < bar->count(); ++i)
        texts.append(bar->tabText(i));
    return texts;
}

// Gives an empty text when the bar has no current tab, so a comparison fails with a readable
// message and no invalid index is used.
QString shownTab(const QTabBar* bar)
{
    return bar->currentIndex() >= 0 ? bar->tabText(bar->currentIndex()) : QString();
}

// The E0 window with its four test pages on.
TDeformationModulusDialogBase* openE0WithTestPages(calc::TBasicDeformationModulusCalcObject* object,
                                                   const std::function<TDeformationModulusDialogBase*()>& open)
{
    auto* e0 = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(object);
    if (!e0)
        return nullptr;
    // Three switches bring on the four test pages. The railway standard is used because the
    // settings page offers no plate loading under construction. The methods are set before the
    // window is opened, so its tabs are visible from the start. Opening is passed in as a
    // function, as Open is a protected member of the fixture.
    e0->SetMethods(ecCompliantStandard::railroad, true, true, true, false, false, false, false, false);
    return open();
}

} // namespace

// The four test pages share one layer tab bar, which goes on top of the page
// shown: each page shows the layer it showed last, and a click or an arrow
// key on the bar changes the layer of the page it sits on only, whose
// handlers then act on that layer.
TEST_F(DeformationWindowTest, TestPagesShareTheLayerTabsAndKeepTheirOwnLayer)
{
    // A gets one test and B two, so the number of rows in the plate grid tells which layer it
    // shows.
    addPlateTests(site, {{a, {30000.0}}, {b, {50000.0, 52000.0}}});
    TDeformationModulusDialogBase* w = openE0WithTestPages(AddSet(6), [this] { return Open(6); });
    ASSERT_NE(w, nullptr);
    QTabBar* bar = w->PlateLayerTabs;
    ASSERT_NE(bar, nullptr);
    // The four names are kept for the code of the four pages but point to one bar. Changing the
    // current tab through one of them changes it for the page on show, whatever name is used.
    for (QTabBar* other : {w->PoreLayerTabs, w->UniaxialLayerTabs, w->TriaxialLayerTabs})
        EXPECT_EQ(other, bar);
    QWidget* layerPages[] = {w->CalcByPlateLoadingTab, w->CalcByPoreLoadingTab, w->CalcByUniaxialCompressionTab,
                             w->CalcByTriaxialCompressionTab};
    const char* barNames[] = {"PlateLayerTabs", "PoreLayerTabs", "UniaxialLayerTabs", "TriaxialLayerTabs"};
    // Each page shown by mouse, the bar on top of it, named after it.
    auto show = [&](int page) {
        clickPage(w, layerPages[page]);
        EXPECT_EQ(w->ActivePage(), layerPages[page]) << page;
        EXPECT_EQ(bar->parentWidget(), layerPages[page]) << page;
        EXPECT_TRUE(bar->isVisible()) << page;
        EXPECT_EQ(bar->objectName(), QString::fromLatin1(barNames[page]));
        TAdvStringGrid* grid = layerPages[page]->findChild<TAdvStringGrid*>();
        EXPECT_TRUE(grid && bar->geometry().bottom() < grid->geometry().top()) << "the bar heads page " << page;
        EXPECT_EQ(tabTexts(bar), (QStringList{"A", "B"})) << page;
    };
    auto plateTests = [&] { return w->PlateLoadingSheet->RowCount() - w->PlateLoadingSheet->FixedRows(); };

    show(0);
    EXPECT_EQ(shownTab(bar), QStringLiteral("A"));
    EXPECT_EQ(plateTests(), 1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(plateTests(), 2) << "B's two tests";
    auto* columnB = w->GetPlateLoadingColumn(w->GetCalcData(1));
    ASSERT_NE(columnB, nullptr);
    EXPECT_EQ(w->PlateRepresentLabel->text(), columnB->GetValueText());

    // The borehole page shows its own first layer, and an arrow key on the
    // bar moves that page's layer, not the plate page's.
    show(1);
    EXPECT_EQ(shownTab(bar), QStringLiteral("A")) << "not the plate page's B";
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(shownTab(bar), QStringLiteral("B"));
    // The plate grid still has B's two rows while the borehole page's layer is moved. Had the key
    // reached the plate page's handler as well, the count would have changed.
    EXPECT_EQ(plateTests(), 2);
    QTest::keyClick(bar, Qt::Key_Left);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(shownTab(bar), QStringLiteral("B"));

    // Shown again, each page has its own layer back.
    struct Step {
        int page;
        const char* shown;
        int click; // the tab then clicked, -1 for none
    };
    // Each step names a page, the layer it must come back with and the tab then clicked. Page 0
    // comes back with B and is set to A; page 2 starts on A and is set to B. The last two steps
    // show that each kept its own setting while the other pages were visited.
    const Step steps[] = {{0, "B", 0}, {1, "B", -1}, {2, "A", 1}, {3, "A", -1}, {0, "A", -1}, {2, "B", -1}};
    for (const Step& s : steps) {
        show(s.page);
        EXPECT_EQ(shownTab(bar), QString::fromUtf8(s.shown)) << "page " << s.page;
        if (s.click >= 0)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(s.click).center());
    }
    EXPECT_EQ(plateTests(), 1) << "A's one test";

    // A reject clicked on the plate page lands on the layer that page shows.
    show(0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    show(1);
    // The borehole page is moved to A while the plate page stays on B. If the reject below used
    // the bar's last layer and not the plate page's own, it would land on A.
    QTest::keyClick(bar, Qt::Key_Left);
    show(0);
    ASSERT_EQ(plateTests(), 2);
    clickCell(w->PlateLoadingSheet, 4, 2);
    EXPECT_TRUE(columnB->GetSource(1)->GetReject());
    auto* columnA = w->GetPlateLoadingColumn(w->GetCalcData(0));
    ASSERT_NE(columnA, nullptr);
    EXPECT_FALSE(columnA->GetSource(0)->GetReject());
    EXPECT_EQ(w->MakePageOutputName(QString()).contains(QStringLiteral("B層")), true)
        << w->MakePageOutputName(QString()).toStdString();
}

// Layers renamed, added and removed in the document show on every test page
// when it is shown next; a page whose layer went shows the first one.
TEST_F(DeformationWindowTest, LayerChangesShowOnEveryTestPage)
{
    addPlateTests(site, {{a, {30000.0}}, {b, {50000.0, 52000.0}}});
    calc::TBasicDeformationModulusCalcObject* object = AddSet(6);
    TDeformationModulusDialogBase* w = openE0WithTestPages(object, [this] { return Open(6); });
    ASSERT_NE(w, nullptr);
    QTabBar* bar = w->PlateLayerTabs;
    QWidget* layerPages[] = {w->CalcByPlateLoadingTab, w->CalcByPoreLoadingTab, w->CalcByUniaxialCompressionTab,
                             w->CalcByTriaxialCompressionTab};
    clickPage(w, w->CalcByPlateLoadingTab);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    ASSERT_EQ(shownTab(bar), QStringLiteral("B"));
    // Visits the other three pages once, so that each has been filled before the layers change. A
    // page that was filled earlier is the case that could show old tabs.
    for (QWidget* page : {w->CalcByPoreLoadingTab, w->CalcByUniaxialCompressionTab, w->CalcByTriaxialCompressionTab})
        clickPage(w, page);

    // Layer C comes with a second site; the site losing its layers takes C
    // out of the data set's layers.
    TSite* second = nullptr;
    auto rebuild = [&] {
        object->RebuildDatas();
        object->Recalculate();
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        QStringList tabs;
        const char* plateShows; // the plate page's layer after the change
        int plateTests;
    };
    // The changes build on each other. The plate page stays on B while other layers are renamed,
    // added or removed, and its two tests show that. When B itself is renamed, the page no longer
    // finds the layer it showed and falls back to the first, A1, with one test.
    const Change changes[] = {
        {"renamed", [&] { a->SetName(QStringLiteral("A1")); }, {"A1", "B"}, "B", 2},
        {"added",
         [&] {
             second = SiteWithLayers(QStringLiteral("No.2"), {{Layer(QStringLiteral("C")), 5.0}});
             rebuild();
         },
         {"A1", "B", "C"},
         "B",
         2},
        {"removed",
         [&] {
             // Uses the site made by the case before, so the two cases cannot be swapped. C occurs
             // at this site alone, and without its depths it leaves the data set's layers at the
             // rebuild.
             second->SetLayerDepths({});
             rebuild();
         },
         {"A1", "B"},
         "B",
         2},
        {"renamed again",
         [&] {
             b->SetName(QStringLiteral("B1"));
             rebuild();
         },
         {"A1", "B1"},
         "A1",
         1},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // Goes to the summary first, so that each test page is newly shown after the change. The
        // tabs are brought up to date on showing, not at the moment the layer changes.
        clickPage(w, w->SummaryTab);
        for (QWidget* page : layerPages) {
            clickPage(w, page);
            ASSERT_EQ(bar->parentWidget(), page);
            EXPECT_EQ(tabTexts(bar), change.tabs) << page->objectName().toStdString();
            if (page == w->CalcByPlateLoadingTab) {
                EXPECT_EQ(shownTab(bar), QString::fromUtf8(change.plateShows));
                EXPECT_EQ(w->PlateLoadingSheet->RowCount() - w->PlateLoadingSheet->FixedRows(), change.plateTests);
            }
        }
    }
}

TEST_F(DeformationWindowTest, TriaxialTabShowsTheDepthRangeInTheDepthsOwnText)
{
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T-1"));
    ASSERT_NE(sample, nullptr);
    sample->SetDepthRange(quarn::TDepth(3.0), quarn::TDepth(3.7), a->GetId());
    auto* test = dynamic_cast<organize::TTriaxialCompressionTest*>(
        GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B0521")));
    ASSERT_NE(test, nullptr);
    auto* datum = dynamic_cast<organize::TTriaxialCompressionData*>(test->NewData());
    ASSERT_NE(datum, nullptr);
    datum->SetSampleId(sample->GetId());
    // The record takes its place from the sample, so this has to follow SetSampleId, and the
    // sample's depth range and layer have to be set before it. The page finds the test under layer
    // A through them.
    datum->RefreshFromSample();
    auto peace = std::make_shared<organize::TTriaxialCompressionPeaceData>();
    peace->maxCompressionForce = 200.0;
    organize::TTAxleCompressionProcess point;
    point.acForce = 100.0;
    point.strain = 0.5;
    peace->AddAxleProcess(point);
    datum->AddPeace(peace);

    auto* ed = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(AddSet(7));
    ASSERT_NE(ed, nullptr);
    ed->SetMethods(ecCompliantStandard::railroad, false, false, true, false, false, false);
    TDeformationModulusDialogBase* w = Open(7);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->CalcByTriaxialCompressionTab, nullptr);
    w->SetActivePage(w->CalcByTriaxialCompressionTab);
    w->PagesChange(w->Pages);
    ASSERT_EQ(w->TriaxialLayerTabs->tabText(w->TriaxialLayerTabs->currentIndex()), QStringLiteral("A"));
    ASSERT_EQ(w->TriaxialSheet->RowCount(), 2);
    EXPECT_EQ(w->TriaxialSheet->Cells(1, 1), QStringLiteral("No.1"));
    // The depths are given as 3.0 and 3.7 but must appear with the two decimals of the depth
    // type's own text. Formatting them as plain numbers would drop the zeros.
    EXPECT_EQ(w->TriaxialSheet->Cells(2, 1), QStringLiteral("3.00 ～ 3.70"));
}

// Every formula label of the settings page states what the rows of the
// shown data set compute, and what the method text states, under each
// standard a data set can start under, in both units, before and after the
// settings are applied. Layer A has N 10.
TEST_F(DeformationWindowTest, FormulaLabelsStateWhatTheRowsCompute)
{
    using S = ecCompliantStandard;
    const char* const textSymbols[] = {"E_{0}", "E_{n}", "E_{s}", "E"};
    const char* const labelSymbols[] = {"E0", "En", "Es", "E"};
    for (int kind : {6, 7, 8, 9}) {
        for (S standard : {S::construction, S::road_earthwork, S::road_bridge, S::nexco, S::railroad}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " standard " << static_cast<int>(standard));
            // The standard is set both in the options and on the group, so that the new data set
            // starts under it whichever of the two it is taken from.
            GetCurrentOptions().CompliantStandard() = standard;
            WholeGroup()->SetCompliantStandard(standard);
            GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
            calc::TBasicDeformationModulusCalcObject* object = AddSet(kind);
            ASSERT_NE(object, nullptr);
            calc::TBasicDeformationModulusCalcData* row = RowOf(object, a);
            ASSERT_NE(row, nullptr);
            TDeformationModulusDialogBase* w = Open(kind);
            ASSERT_NE(w, nullptr);
            QTest::mouseClick(w->Pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                              w->Pages->tabBar()->tabRect(w->Pages->indexOf(w->SetupTab)).center());
            ASSERT_EQ(w->ActivePage(), w->SetupTab);
            const QString textSymbol = QString::fromLatin1(textSymbols[kind - 6]);
            const QString labelSymbol = QString::fromLatin1(labelSymbols[kind - 6]);

            // Checks the shown labels against row A and the method text, in
            // the unit the document shows.
            const auto check = [&](const char* phase) {
                SCOPED_TRACE(phase);
                const bool mn = GetCurrentOptions().GetDeformationModulusUnit() == quarn::ecPressureUnit::MN_m2;
                const double scale = mn ? 0.001 : 1.0;
                std::vector<TLinearFormula> labels;
                double labelScale = scale;
                // The E page has entry fields instead of a label, and these stay in kN/㎡ in either
                // display unit. Its numbers therefore get their own scale of 1, while the method
                // text follows the display unit.
                if (kind == 9) {
                    // The fields take kN/m² and say so.
                    EXPECT_EQ(w->NValueUnitLabel->text(), QStringLiteral("(kN/㎡)"));
                    labels.push_back({w->NValueCoeffEdit->text().toDouble(), w->NValueAddEdit->text().toDouble(), {}});
                    labelScale = 1.0;
                } else if (kind == 8) {
                    // A label that cannot be read becomes a formula with coefficient -1, which no
                    // real formula has, so the comparison fails. Leaving it out would only shorten
                    // the list and could hide the label that was wrong.
                    for (QLabel* label : {w->NValueExpressionLabel1, w->NValueExpressionLabel2})
                        if (!label->text().isEmpty())
                            labels.push_back(formulaOf(label->text(), labelSymbol).value_or(TLinearFormula{-1, 0, {}}));
                } else {
                    labels = formulasOf(w->NValueExpressionLabel->text().split(QLatin1Char('\n')), labelSymbol);
                }
                ASSERT_FALSE(labels.empty());
                calcwindowtest::TLineWriter writer;
                TExpOfCalcMethodText(writer, GetCurrentOptions()).WriteSection(w->GetCalc(), object);
                const std::vector<TLinearFormula> texts = formulasOf(writer.lines, textSymbol);
                ASSERT_EQ(texts.size(), labels.size());
                const bool sands = labels.size() == 2;
                for (size_t i = 0; i < labels.size(); ++i) {
                    const TLinearFormula& label = labels[i];
                    // Brings the label to kN/㎡ and then to the display unit of the method text.
                    // For E, 700 divided by 1 and times 0.001 gives 0.7 in MN/㎡. For the other
                    // windows the two factors cancel, since label and text use the same unit.
                    EXPECT_NEAR(label.coefficient / labelScale * scale, texts[i].coefficient, 1e-9) << i;
                    EXPECT_NEAR(label.add / labelScale * scale, texts[i].add, 1e-9) << i;
                    // Two labels stand for the two kinds of sand, normally consolidated first. The
                    // row is given the matching soil type, so that it computes with the formula
                    // the label states.
                    if (sands)
                        row->SetSoilType(i == 0 ? ecSoilType::regular_consolidation_sand
                                                : ecSoilType::overconsolidation_sand);
                    auto* column = w->GetNValueColumn(row);
                    ASSERT_NE(column, nullptr);
                    ASSERT_TRUE(column->EnsureCalculated(true)) << i;
                    // The model computes in kN/㎡, so the label's result is divided by its scale:
                    // "En = 2.5N" with N 10 gives 25, and 25 / 0.001 is 25000, the column's value.
                    const double n = column->GetNValue();
                    ASSERT_DOUBLE_EQ(n, 10);
                    // The label's formula, read in its unit, gives the row's value.
                    EXPECT_NEAR((label.coefficient * n + label.add) / labelScale, column->GetEx(), 1e-6) << i;
                }
                // Puts the row back to the soil type it is checked with as a rule, undefined for
                // Es and soil for the others. A sand left behind would change the results of the
                // next phase.
                row->SetSoilType(kind == 8 ? ecSoilType::undefined : ecSoilType::soil);
                // Rock rows take the rock formula while the data set says so,
                // and then a label states it.
                if (kind == 8 || kind == 9) {
                    EXPECT_EQ(w->NValueRockExpressionLabel->isVisibleTo(w), object->GetRockCalc());
                    if (object->GetRockCalc()) {
                        EXPECT_EQ(w->NValueRockExpressionLabel->text(),
                                  labelSymbol + (mn ? QStringLiteral(" = 2.71N") : QStringLiteral(" = 2710N")) +
                                      QStringLiteral("<sup>0.69</sup> (岩盤)"));
                        const ecSoilType soil = row->GetSoilType();
                        row->SetSoilType(ecSoilType::rock);
                        auto* column = w->GetNValueColumn(row);
                        ASSERT_TRUE(column->EnsureCalculated(true));
                        // The rock formula is not linear: N 10 gives 2710 times 10 to the power
                        // 0.69, about 13273. The value is in kN/㎡ in either display unit. The soil
                        // type found before is put back afterwards.
                        EXPECT_NEAR(column->GetEx(), 2710 * std::pow(10.0, 0.69), 0.01);
                        row->SetSoilType(soil);
                    }
                }
            };
            check("as made");
            w->muMN->trigger();
            check("as made, the unit switched");

            // The choice of the standard item states at once what applying
            // gives; applying brings the rows to it.
            QString pending;
            if (kind == 9) {
                // Two clicks leave the box as it was but count as a change on the page, so the
                // apply button is enabled and the unchanged settings can be stored.
                clickBox(w->ByNValueCheck);
                clickBox(w->ByNValueCheck);
            } else {
                clickBox(w->StandardItems[static_cast<size_t>(w->StandardItem())]);
                // The windows use different labels for their formulas, so the three texts are
                // joined and compared as one, whichever of them are filled. The text before the
                // apply must equal the text after it.
                pending = w->NValueExpressionLabel->text() + w->NValueExpressionLabel1->text() +
                          w->NValueExpressionLabel2->text();
            }
            ASSERT_TRUE(w->ApplyButton->isEnabled());
            QTest::mouseClick(w->ApplyButton, Qt::LeftButton);
            ASSERT_FALSE(w->IsSettingsModified());
            if (kind != 9) {
                EXPECT_EQ(w->NValueExpressionLabel->text() + w->NValueExpressionLabel1->text() +
                              w->NValueExpressionLabel2->text(),
                          pending);
            }
            // The row is looked up again, since applying the settings may have rebuilt the data
            // set's rows and the old pointer could be stale.
            row = RowOf(object, a);
            check("applied");
            w->muKN->trigger();
            check("applied, the unit switched");
            delete w;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The window is gone before its data set is removed. The sheet is emptied so that the
            // next round's data set starts under the next standard and is the only one.
            calcs()->GetOrCreate(kind)->ClearObjects();
        }
    }
    // Both settings reach beyond this test's own objects, so they are put back to the construction
    // standard that other tests here start from.
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::construction;
    WholeGroup()->SetCompliantStandard(ecCompliantStandard::construction);
}

// A delivery under the building guide: the Ed sheet made as a new user
// makes it gives En = 2.5N MN/m² (2500N kN/m²), its label says so. As1 at
// R2B-10 from 3 m to 12 m holds nine N values of mean 19.
TEST_F(DeformationWindowTest, EdOnADeliveryUnderTheBuildingGuideTakesTheRailwayCoefficient)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    ASSERT_TRUE(document()->ImportBoringFolder(
        realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230752003839/BORING.XML")));
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::construction;
    WholeGroup()->SetCompliantStandard(ecCompliantStandard::construction);
    TLayer* ac = Layer(QStringLiteral("Ac"));
    TLayer* as1 = Layer(QStringLiteral("As1"));
    TLayer* dg = Layer(QStringLiteral("Dg"));
    TProjectSiteManager* sites = document()->GetProjectSiteManager();
    int bound = 0;
    for (int i = 0; i < sites->GetSiteCount(); ++i) {
        TSite* s = sites->GetSite(i);
        // Builds one boundary from a layer and the depth of its lower end. A list of them runs
        // from top to bottom, each layer beginning where the one before it ends.
        const auto boundary = [](TLayer* layer, const char* depth) {
            quarn::TDepthIntObject record;
            record.Value = layer->GetId();
            record.Depth = quarn::TDepth(QString::fromLatin1(depth));
            return record;
        };
        if (s->GetName() == u"R2B-10") {
            // Ac reaches down to 3 m, As1 from there to 12 m and Dg takes the rest, down to
            // 999.00. Only the N values between 3 m and 12 m count for As1, which gives the mean
            // of 19 checked below.
            s->SetLayerDepths({boundary(ac, "3.00"), boundary(as1, "12.00"), boundary(dg, "999.00")});
            ++bound;
        } else if (s->GetName() == u"R2B-12") {
            s->SetLayerDepths({boundary(dg, "999.00")});
        } else {
            // The other boreholes of the delivery are left without layers and outside the group,
            // so they cannot add N values to the mean.
            continue;
        }
        if (!WholeGroup()->ContainsSite(s->GetId()))
            WholeGroup()->AddSite(s->GetId());
    }
    ASSERT_EQ(bound, 1);
    // The N-value data set made by the fixture covers its own small example. It is dropped and
    // made again, so that the Ed sheet takes its N from the delivery's boreholes.
    NSheet()->ClearObjects();
    nObject = AddDataSet();
    ASSERT_NE(nObject, nullptr);
    // Named with its class because the deformation fixture has its own RowOf for modulus rows,
    // which hides the one for N-value rows.
    calc::TRepresentiveNValueCalcData* n = NValueTest::RowOf(nObject, as1);
    ASSERT_NE(n, nullptr);
    ASSERT_DOUBLE_EQ(n->GetResult(), 19);

    // Nothing is set on the new data set by hand. The document is under the construction standard,
    // and the test checks that the Ed sheet still takes the railway coefficient by itself.
    auto* object = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(AddSet(7));
    ASSERT_NE(object, nullptr);
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    TDeformationModulusDialogBase* w = Open(7);
    ASSERT_NE(w, nullptr);
    w->maDigit3->trigger();
    QTest::mouseClick(w->Pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      w->Pages->tabBar()->tabRect(w->Pages->indexOf(w->EstimateFromNValueTab)).center());
    ASSERT_EQ(w->ActivePage(), w->EstimateFromNValueTab);
    // The row is found by the layer's name, since its position depends on the order of the layers.
    // It stays at -1 when As1 is not listed, and the assertion catches that.
    int gridRow = -1;
    for (int r = 1; r < w->NValueSheet->RowCount(); ++r)
        if (w->NValueSheet->Cells(1, r) == u"As1")
            gridRow = r;
    ASSERT_GT(gridRow, 0);
    EXPECT_EQ(w->NValueSheet->Cells(4, gridRow), QStringLiteral("47.5")) << "En = 2.5 × 19 MN/m²";
    EXPECT_EQ(w->NValueSheet->Cells(7, gridRow), QStringLiteral("36.5")) << "Ed = En / 1.3";
    QTest::mouseClick(w->Pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      w->Pages->tabBar()->tabRect(w->Pages->indexOf(w->SetupTab)).center());
    EXPECT_EQ(w->NValueExpressionLabel->text(), QStringLiteral("En = 2.5N(鉄道構造物等設計標準・同解説 基礎構造物)\n"
                                                               "Ed = En/γ(γ:地盤調査係数)"));
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::construction;
}
