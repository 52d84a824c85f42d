// The soil-laboratory check dialog and the project and site wizard,
// offscreen, driven through their handlers.

#include "app/Apptestsupport.h"
#include "app/Checklabotestdlg.h"
#include "app/Projectsitedlg.h"
#include "app/takein/Laboteststate.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

using namespace apptest;
using takein::TLaboTestItemState;
using takein::TLaboTestState;

namespace {

// An empty text gives a depth without a value, which the sheet shows as an empty cell.
TLaboTestState makeSample(const QString& name, const QString& top, const QString& bottom)
{
    TLaboTestState sample;
    sample.SetSampleInfo(nullptr, name, quarn::TDepth(top), quarn::TDepth(bottom));
    return sample;
}

// Tests here mostly call the dialog's handlers directly, without showing it. Each test gets a new
// dialog but has to call Setup itself, so that it can choose the flag and the samples.
class CheckDialog : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        dialog = std::make_unique<TCheckLaboTestDialog>(nullptr);
    }
    void TearDown() override
    {
        // The dialog goes before the base class takes down what its SetUp prepared.
        dialog.reset();
        AppTest::TearDown();
    }
    // Three samples; the second of general kind 4 with two tests.
    std::vector<TLaboTestState> samples() const
    {
        std::vector<TLaboTestState> list{
            makeSample(QStringLiteral("S-1"), QStringLiteral("1.00"), QStringLiteral("1.50")),
            makeSample(QStringLiteral("S-2"), QStringLiteral("2.00"), QStringLiteral("2.50")),
            makeSample(QStringLiteral("S-3"), QString(), QStringLiteral("3.50"))};
        // The reference stays valid because nothing is added to the list after this.
        TLaboTestState& second = list[1];
        second.AddGeneralItem(QStringLiteral("土粒子の密度"), takein::LaboItemParticleDensity,
                              takein::LaboStateReadable, nullptr);
        second.AddGeneralItem(QStringLiteral("自然含水比"), takein::LaboItemWaterContent, takein::LaboStateExisting,
                              nullptr);
        // Called once both general items are in. In the test sheet they come first, followed by
        // the two tests added below.
        second.DecideGeneralTest();
        second.AddTestItem(QStringLiteral("粒度"), takein::LaboItemParticleSize, takein::LaboStateInvalid, nullptr);
        second.AddTestItem(QStringLiteral("液塑性"), takein::LaboItemConsistency, 7, nullptr);
        return list;
    }
    // A key press in the cell with the text it holds.
    void press(int col, int row, const QString& text)
    {
        // The handler judges the text of the cell that has the focus, so text and focus must be
        // set before it is called. The x is only there to trigger the check; it does not become
        // part of the text.
        dialog->SampleSheet->SetCells(col, row, text);
        dialog->SampleSheet->FocusCell(col, row);
        QChar key(u'x');
        dialog->SampleSheetKeyPress(dialog->SampleSheet, key);
    }
    void colour(int col, int row, int& background, int& font)
    {
        // The handler may leave a colour alone. Starting from -1 makes that visible and keeps the
        // colour of an earlier call from passing for a new one.
        background = -1;
        font = -1;
        dialog->SampleSheetGetCellColor(dialog->SampleSheet, col, row, 0, background, font);
    }
    void setChecked(int row, bool state)
    {
        // Setting the box from code is followed by a direct call of the handler, so that the
        // checks run as they would after a click. Column 4 is the "取込" column.
        dialog->SampleSheet->SetCheckBoxState(4, row, state);
        dialog->SampleSheetCheckBoxChange(dialog->SampleSheet, 4, row, state);
    }

    // Built in SetUp without samples; the sheets have their content only after Setup.
    std::unique_ptr<TCheckLaboTestDialog> dialog;
};

TEST_F(CheckDialog, NoSamplesGiveTheMessageWithoutTheDialog)
{
    // An empty list ends Run early: it returns false after one message, and no dialog is recorded
    // as shown.
    std::vector<TLaboTestState> none;
    EXPECT_FALSE(TCheckLaboTestDialog::Run(nullptr, false, none));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("読み込み可能なデータがありません")});
    EXPECT_TRUE(dialogs().shown().isEmpty());
}

TEST_F(CheckDialog, SheetsFollowTheColumnTables)
{
    ASSERT_TRUE(dialog->Setup(false, samples()));
    TAdvStringGrid* sheet = dialog->SampleSheet;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("試料および試験の取り込み設定"));
    // Three samples and the heading row. Sample i of the list therefore stands in row i + 1, and
    // S-2, with index 1, in row 2.
    EXPECT_EQ(sheet->RowCount(), 4);
    EXPECT_EQ(sheet->FixedRows(), 1);
    EXPECT_EQ(sheet->FixedCols(), 1);
    EXPECT_EQ(sheet->RowHeights(0), 22);
    const QStringList headers{QString(), QStringLiteral("試料名"), QStringLiteral("上端深度"),
                              QStringLiteral("下端深度"), QStringLiteral("取込")};
    const int widths[] = {30, 154, 70, 70, 45};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(sheet->Cells(c, 0), headers[c]);
        EXPECT_EQ(sheet->ColWidths(c), widths[c]);
    }
    EXPECT_EQ(sheet->Cells(1, 2), QStringLiteral("S-2"));
    EXPECT_EQ(sheet->Cells(2, 1), QStringLiteral("1.00"));
    EXPECT_EQ(sheet->Cells(2, 3), QString());
    for (int row = 1; row <= 3; ++row) {
        // GetCheckBoxState returns whether the cell has a box and writes its state to the
        // argument. Starting from false makes sure that the true checked below comes from the
        // sheet.
        bool state = false;
        EXPECT_TRUE(sheet->GetCheckBoxState(4, row, state));
        EXPECT_TRUE(state);
    }
    const int testWidths[] = {10, 111, 107, 45};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(dialog->TestSheet->ColWidths(c), testWidths[c]);
    EXPECT_EQ(dialog->TestSheet->Cells(2, 0), QStringLiteral("状態"));
    // The name column takes free text, the depth columns take numbers, and the "取込" column has no
    // editor because it only holds the box.
    int editor = -1;
    dialog->SampleSheetGetEditorType(sheet, 1, 1, editor);
    EXPECT_EQ(editor, edNormal);
    dialog->SampleSheetGetEditorType(sheet, 3, 1, editor);
    EXPECT_EQ(editor, edFloat);
    dialog->SampleSheetGetEditorType(sheet, 4, 1, editor);
    EXPECT_EQ(editor, edNone);
    bool isFloat = false;
    QString format;
    dialog->SampleSheetGetFloatFormat(sheet, 2, 1, isFloat, format);
    EXPECT_TRUE(isFloat);
    EXPECT_EQ(format, QStringLiteral("%.2f"));
    // Opening: "設定" is enabled although a depth is missing.
    EXPECT_TRUE(dialog->OkButton->isEnabled());
}

TEST_F(CheckDialog, TestLinesAndStates)
{
    ASSERT_TRUE(dialog->Setup(false, samples()));
    // Setup already shows the tests of the first sample, so no call of ShowTests is needed for the
    // first checks.
    TAdvStringGrid* tests = dialog->TestSheet;
    // The first sample has no lines: one empty, disabled row.
    EXPECT_EQ(tests->RowCount(), 2);
    EXPECT_FALSE(tests->isEnabled());
    EXPECT_EQ(tests->Cells(1, 1), QString());

    // ShowTests takes the index in the sample list, not the row in the sheet: 1 is S-2. Its two
    // general items and two tests with the heading make 5 rows.
    dialog->ShowTests(1);
    EXPECT_TRUE(tests->isEnabled());
    ASSERT_EQ(tests->RowCount(), 5);
    // The general items appear under names of the dialog's own, such as "含水比試験" for "自然含水比", while
    // the tests keep the text they were added with.
    const QStringList names{QStringLiteral("土粒子の密度試験"), QStringLiteral("含水比試験"), QStringLiteral("粒度"),
                            QStringLiteral("液塑性")};
    const QStringList states{QStringLiteral("読み込み可"), QStringLiteral("既往データ有り"),
                             QStringLiteral("不正なデータ"), QStringLiteral("不明なデータ")};
    // Only readable and existing data can be taken in, so the invalid entry and the one with the
    // unknown state 7 have no box.
    const bool boxes[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tests->Cells(1, i + 1), names[i]);
        EXPECT_EQ(tests->Cells(2, i + 1), states[i]);
        EXPECT_EQ(tests->HasCheckBox(3, i + 1), boxes[i]) << i;
    }
    bool state = true;
    ASSERT_TRUE(tests->GetCheckBoxState(3, 2, state));
    EXPECT_FALSE(state); // existing data starts unticked
    // The list has three samples, so index 5 selects none: the current sample becomes -1 and the
    // label is emptied.
    dialog->ShowTests(5);
    EXPECT_EQ(dialog->CurrentSample(), -1);
    EXPECT_EQ(dialog->TestInfoLabel->text(), QString());
}

TEST_F(CheckDialog, DuplicateNamesBlockOnlyCheckedRows)
{
    ASSERT_TRUE(dialog->Setup(false, samples()));
    // Row 2 becomes "S-1 " with a blank at the end. It still counts as equal to the S-1 in row 1,
    // so names are compared without outer blanks.
    press(1, 2, QStringLiteral("S-1 "));
    EXPECT_FALSE(dialog->OkButton->isEnabled());
    int background = 0;
    int font = 0;
    colour(1, 2, background, font);
    EXPECT_EQ(font, TCheckLaboTestDialog::DuplicateFontColor);
    // A row that is not taken in cannot clash. Ticking it again brings the block back without a
    // key press, so the box handler has to repeat the name check.
    setChecked(2, false);
    EXPECT_TRUE(dialog->OkButton->isEnabled());
    setChecked(2, true);
    EXPECT_FALSE(dialog->OkButton->isEnabled());
    // Several presses, then the corrected name.
    press(1, 2, QStringLiteral("S-1"));
    // The presses before this reported the same duplicate more than once. One corrected name must
    // clear it completely, or "設定" would stay disabled.
    press(1, 2, QStringLiteral("S-2"));
    EXPECT_TRUE(dialog->OkButton->isEnabled());
    EXPECT_TRUE(dialog->Errors().empty());
}

TEST_F(CheckDialog, DepthChecksAndColours)
{
    ASSERT_TRUE(dialog->Setup(false, samples()));
    int background = 0;
    int font = 0;
    // Top above bottom: both depth cells red, the cell blocks "設定".
    press(2, 1, QStringLiteral("2.00"));
    EXPECT_FALSE(dialog->OkButton->isEnabled());
    // The top 2.00 lies below the bottom 1.50. Only the top cell was edited, yet the bottom cell
    // changes colour too, because the error belongs to the pair.
    colour(2, 1, background, font);
    EXPECT_EQ(font, TCheckLaboTestDialog::InvalidFontColor);
    colour(3, 1, background, font);
    EXPECT_EQ(font, TCheckLaboTestDialog::InvalidFontColor);
    // Equal depths are valid.
    press(2, 1, QStringLiteral("1.50"));
    EXPECT_TRUE(dialog->OkButton->isEnabled());
    // While the other depth is no number nothing changes.
    dialog->SampleSheet->SetCells(3, 2, QStringLiteral("abc"));
    // The top 9.00 cannot be compared with "abc", so no error is entered. The bottom cell is still
    // painted as invalid: the colour follows the cell's own text and not only the error list.
    press(2, 2, QStringLiteral("9.00"));
    EXPECT_TRUE(dialog->Errors().empty());
    colour(3, 2, background, font);
    EXPECT_EQ(font, TCheckLaboTestDialog::InvalidFontColor);
    // Without the empty-depth flag an empty depth is invalid; pink anyway.
    press(2, 3, QString());
    EXPECT_FALSE(dialog->OkButton->isEnabled());
    colour(2, 3, background, font);
    EXPECT_EQ(background, TCheckLaboTestDialog::EmptyCellColor);

    // A second dialog with the empty-depth flag set. The same empty top of S-3 now passes the
    // check and leaves "設定" enabled, while the pink background stays as a hint.
    TCheckLaboTestDialog boring(nullptr);
    ASSERT_TRUE(boring.Setup(true, samples()));
    boring.SampleSheet->FocusCell(2, 3);
    QChar key(u'x');
    boring.SampleSheetKeyPress(boring.SampleSheet, key);
    EXPECT_TRUE(boring.OkButton->isEnabled());
    EXPECT_TRUE(boring.Errors().empty());
    // Reset so that the colour found by the first dialog cannot satisfy the check.
    background = font = -1;
    boring.SampleSheetGetCellColor(boring.SampleSheet, 2, 3, 0, background, font);
    EXPECT_EQ(background, TCheckLaboTestDialog::EmptyCellColor);

    // An edit that ends with no number is refused; a name may be anything.
    QString value = QStringLiteral(" 1.5 ");
    bool valid = false;
    // The handler may change the value as well as judge it: the blanks around 1.5 are removed, but
    // no second decimal is added.
    dialog->SampleSheetCellValidate(dialog->SampleSheet, 2, 1, value, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(value, QStringLiteral("1.5"));
    value = QString();
    // This dialog was set up without the empty-depth flag, so an empty depth is refused.
    dialog->SampleSheetCellValidate(dialog->SampleSheet, 3, 1, value, valid);
    EXPECT_FALSE(valid);
    value = QStringLiteral("  ");
    dialog->SampleSheetCellValidate(dialog->SampleSheet, 1, 1, value, valid);
    EXPECT_TRUE(valid);
}

TEST_F(CheckDialog, ErrorListKeepsRowOrder)
{
    ASSERT_TRUE(dialog->Setup(false, samples()));
    // The arguments are column, row and whether the cell is valid; false enters the cell, true
    // takes it out. Entries are sorted by row and then by column, so (3, 1) comes before (2, 3)
    // although its column is higher. Entering (3, 1) twice leaves one entry.
    dialog->SetCellError(2, 3, false);
    dialog->SetCellError(1, 1, false);
    dialog->SetCellError(3, 3, false);
    dialog->SetCellError(3, 1, false);
    dialog->SetCellError(3, 1, false);
    const std::vector<std::pair<int, int>> expected{{1, 1}, {3, 1}, {2, 3}, {3, 3}};
    EXPECT_EQ(dialog->Errors(), expected);
    dialog->SetCellError(3, 1, true);
    EXPECT_EQ(dialog->Errors().size(), 3u);
}

TEST_F(CheckDialog, CollectHandsBackCheckedSamplesAndToggles)
{
    ASSERT_TRUE(dialog->Setup(false, samples()));
    // The cells are changed without a key press. CollectSamples reads the sheet itself, so it must
    // find these texts although no handler has seen them.
    dialog->SampleSheet->SetCells(1, 3, QStringLiteral("  S-3b "));
    dialog->SampleSheet->SetCells(2, 3, QString());
    setChecked(1, false);
    // A toggle in the test sheet is the entry's flag, also after another
    // sample was shown.
    dialog->ShowTests(1);
    dialog->TestSheet->SetCheckBoxState(3, 1, false);
    dialog->TestSheetCheckBoxChange(dialog->TestSheet, 3, 1, false);
    dialog->TestSheet->SetCheckBoxState(3, 2, true);
    dialog->TestSheetCheckBoxChange(dialog->TestSheet, 3, 2, true);
    // Showing another sample replaces the rows of the test sheet. When S-2 is shown again, the
    // boxes can only come from the flags stored in its entries.
    dialog->ShowTests(0);
    dialog->ShowTests(1);
    bool state = true;
    ASSERT_TRUE(dialog->TestSheet->GetCheckBoxState(3, 1, state));
    EXPECT_FALSE(state);
    ASSERT_TRUE(dialog->TestSheet->GetCheckBoxState(3, 2, state));
    EXPECT_TRUE(state);

    // Starts as a fresh copy of the three samples, so the new names and flags below can only have
    // come from the dialog.
    std::vector<TLaboTestState> result = samples();
    ASSERT_TRUE(dialog->CollectSamples(result));
    // S-1 was unticked, so two samples are left and S-2 moves to index 0.
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].sampleNumber, QStringLiteral("S-2"));
    EXPECT_FALSE(result[0].FindGeneralItem(2)->takeIn);
    EXPECT_TRUE(result[0].FindGeneralItem(3)->takeIn);
    EXPECT_EQ(result[1].sampleNumber, QStringLiteral("S-3b"));
    // The emptied cell comes back as a depth without a value, not as zero.
    EXPECT_TRUE(result[1].topDepth.IsNoValue());
    EXPECT_EQ(result[1].bottomDepth.GetText(), QStringLiteral("3.50"));
}

TEST_F(CheckDialog, RunHandsBackOnlyOnSetting)
{
    std::vector<TLaboTestState> list = samples();
    // Leaving without "設定" must keep the caller's list at its three samples.
    dialogs().script([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(TCheckLaboTestDialog::Run(nullptr, false, list));
    EXPECT_EQ(list.size(), 3u);
    dialogs().script([](QDialog& form) {
        auto& check = static_cast<TCheckLaboTestDialog&>(form);
        // Only the box is set here, and its handler is not called. Run still leaves out S-2, so
        // the state is read from the sheet when the dialog closes.
        check.SampleSheet->SetCheckBoxState(4, 2, false);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(TCheckLaboTestDialog::Run(nullptr, false, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].sampleNumber, QStringLiteral("S-3"));
}

TEST_F(CheckDialog, KeysTypedIntoTheEditorAreChecked)
{
    ASSERT_TRUE(dialog->Setup(false, samples()));
    dialog->show();
    // The key below is sent as a real event, so the window has to be on screen and the sheet must
    // have the focus first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->SampleSheet->setFocus();
    dialog->SampleSheet->FocusCell(1, 2);
    // Makes row 2 a duplicate of row 1. The text alone is not what is tested: the key event must
    // reach the same check that the other tests call by hand.
    dialog->SampleSheet->SetCells(1, 2, QStringLiteral("S-1"));
    QTest::keyClick(dialog->SampleSheet, Qt::Key_Space);
    EXPECT_FALSE(dialog->OkButton->isEnabled());
}

// --- the wizard -----------------------------------------------------------------

class Wizard : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The default document is shared, so it is cleared before and after each test; projects
        // left by one test would be offered in the next.
        document = GetDefaultDataManager();
        document->Clear();
        registry = document->GetProjectSiteManager();
        dialog = std::make_unique<TProjectSiteDialog>(nullptr);
    }
    void TearDown() override
    {
        // The dialog was given the document and perhaps its projects and sites, so it goes before
        // they are cleared.
        dialog.reset();
        document->Clear();
        AppTest::TearDown();
    }
    TProject* addProject(const QString& name)
    {
        TProject* project = registry->AddProject();
        project->SetName(name);
        return project;
    }
    TSite* addSite(TProject* project, const QString& name)
    {
        // A site is tied to its project by the id, not by a pointer.
        TSite* site = registry->AddSite(project->GetId());
        site->SetName(name);
        return site;
    }
    // Gives nullptr when no choice has this text. Some tests use the result directly, so for them
    // the name must be on offer.
    QRadioButton* choiceNamed(const std::vector<QRadioButton*>& choices, const QString& name)
    {
        for (QRadioButton* choice : choices) {
            if (choice->text() == name)
                return choice;
        }
        return nullptr;
    }

    TDataManager* document = nullptr;
    TProjectSiteManager* registry = nullptr;
    std::unique_ptr<TProjectSiteDialog> dialog;
};

TEST_F(Wizard, NewProjectNameEnablesNext)
{
    // The built-in first project has no name and is not offered.
    dialog->Setup(document, nullptr, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("業務/地点の確認"));
    EXPECT_TRUE(dialog->ProjectChoices().empty());
    // With no project to choose from, the wizard starts on the new-project choice, and only the
    // name is missing for the next step.
    EXPECT_TRUE(dialog->NewProjectRadio->isChecked());
    EXPECT_FALSE(dialog->NextToPage2Button->isEnabled());
    EXPECT_EQ(dialog->Pages->currentWidget(), dialog->SelectProjectPage);
    dialog->ProjectNameEdit->setText(QStringLiteral("業務X"));
    EXPECT_TRUE(dialog->NextToPage2Button->isEnabled());
    dialog->ProjectNameEdit->clear();
    EXPECT_FALSE(dialog->NextToPage2Button->isEnabled());
}

TEST_F(Wizard, NewNamesMustDifferFromTheOffered)
{
    addProject(QStringLiteral("Alpha"));
    dialog->Setup(document, nullptr, nullptr);
    ASSERT_EQ(dialog->ProjectChoices().size(), 1u);
    dialog->ProjectNameEdit->setText(QStringLiteral("Alpha"));
    EXPECT_FALSE(dialog->NextToPage2Button->isEnabled());
    // The comparison is exact: another case or full-width letters make a different name, so both
    // are accepted as new.
    dialog->ProjectNameEdit->setText(QStringLiteral("alpha"));
    EXPECT_TRUE(dialog->NextToPage2Button->isEnabled());
    dialog->ProjectNameEdit->setText(QStringLiteral("Ａｌｐｈａ"));
    EXPECT_TRUE(dialog->NextToPage2Button->isEnabled());
}

TEST_F(Wizard, KnownProjectWithoutSite)
{
    TProject* project = addProject(QStringLiteral("Alpha"));
    TSite* site1 = addSite(project, QStringLiteral("B-1"));
    addSite(project, QStringLiteral("B-2"));
    TProject* other = addProject(QStringLiteral("Beta"));
    addSite(other, QStringLiteral("C-1"));
    dialog->Setup(document, project, nullptr);
    EXPECT_FALSE(dialog->NewProjectRadio->isChecked());
    EXPECT_FALSE(dialog->ProjectNameEdit->isEnabled());
    EXPECT_TRUE(choiceNamed(dialog->ProjectChoices(), QStringLiteral("Alpha"))->isChecked());
    EXPECT_TRUE(dialog->NextToPage2Button->isEnabled());
    dialog->NextToPage2ButtonClick();
    EXPECT_EQ(dialog->Pages->currentWidget(), dialog->SelectSitePage);
    ASSERT_EQ(dialog->SiteChoices().size(), 2u);
    // The choices are placed by their position, 25 apart from 120 on, so the second one is at 145.
    EXPECT_EQ(dialog->SiteChoices()[1]->y(), 120 + 25);
    // The project has sites but the caller named none, so nothing is preselected, not even the new
    // site. The user has to choose before "next" is enabled.
    for (QRadioButton* choice : dialog->SiteChoices())
        EXPECT_FALSE(choice->isChecked());
    EXPECT_FALSE(dialog->NewSiteRadio->isChecked());
    EXPECT_FALSE(dialog->NextToPage3Button->isEnabled());

    // A site chosen survives a return to the same project.
    dialog->SiteChoices()[0]->click();
    EXPECT_TRUE(dialog->NextToPage3Button->isEnabled());
    dialog->BackToPage1ButtonClick();
    dialog->NextToPage2ButtonClick();
    EXPECT_TRUE(dialog->SiteChoices()[0]->isChecked());
    dialog->NextToPage3ButtonClick();
    EXPECT_EQ(dialog->ProjectEdit->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(dialog->SiteEdit->text(), QStringLiteral("B-1"));
    // Apply takes what the caller has now and writes the choice to the same variables. It returns
    // true here because the site changes from nullptr to B-1, although the project stays the same.
    TProject* p = project;
    TSite* s = nullptr;
    EXPECT_TRUE(dialog->Apply(p, s));
    EXPECT_EQ(p, project);
    EXPECT_EQ(s, site1);

    // Another project clears it.
    dialog->BackToPage2ButtonClick();
    dialog->BackToPage1ButtonClick();
    // B-1 belongs to Alpha, so its selection must not carry over to Beta's list, where C-1 stands
    // at the same index.
    choiceNamed(dialog->ProjectChoices(), QStringLiteral("Beta"))->click();
    dialog->NextToPage2ButtonClick();
    ASSERT_EQ(dialog->SiteChoices().size(), 1u);
    EXPECT_FALSE(dialog->SiteChoices()[0]->isChecked());
    EXPECT_EQ(dialog->ChosenProject(), other);
}

TEST_F(Wizard, NewSiteKindAndApply)
{
    TProject* project = addProject(QStringLiteral("Alpha"));
    addSite(project, QStringLiteral("B-1"));
    // Taken before the wizard runs, so the check below counts only what Apply adds, whatever else
    // the document contains.
    const int sites = registry->GetSiteCount();
    dialog->Setup(document, project, nullptr);
    dialog->NextToPage2ButtonClick();
    dialog->NewSiteRadio->click();
    EXPECT_TRUE(dialog->SiteNameEdit->isEnabled());
    // The name is already used in this project, so the step is blocked; "b-1" differs in case and
    // passes.
    dialog->SiteNameEdit->setText(QStringLiteral("B-1"));
    EXPECT_FALSE(dialog->NextToPage3Button->isEnabled());
    dialog->SiteNameEdit->setText(QStringLiteral("b-1"));
    EXPECT_TRUE(dialog->NextToPage3Button->isEnabled());
    EXPECT_TRUE(dialog->SiteTypeBoringRadio->isChecked());
    dialog->NextToPage3ButtonClick();
    EXPECT_EQ(dialog->SiteEdit->text(), QStringLiteral("b-1"));
    TProject* p = project;
    TSite* s = nullptr;
    ASSERT_TRUE(dialog->Apply(p, s));
    // The user left the type alone, so the new site gets the preselected type, boring.
    EXPECT_EQ(s->GetType(), ecSiteType::boring);
    EXPECT_EQ(registry->GetSiteCount(), sites + 1);

    TProjectSiteDialog second(nullptr);
    second.Setup(document, nullptr, nullptr);
    second.ProjectNameEdit->setText(QStringLiteral("Gamma"));
    second.NextToPage2ButtonClick();
    // A project that is only being created has no sites yet, so the new site is preselected,
    // unlike for Alpha above.
    EXPECT_TRUE(second.NewSiteRadio->isChecked());
    second.SiteNameEdit->setText(QStringLiteral("P-1"));
    second.SiteTypeSiteRadio->setChecked(true);
    second.NextToPage3ButtonClick();
    EXPECT_EQ(second.ProjectEdit->text(), QStringLiteral("Gamma"));
    // Both start as nullptr, so Apply has to create the project first and then the site with the
    // id of that project.
    p = nullptr;
    s = nullptr;
    ASSERT_TRUE(second.Apply(p, s));
    EXPECT_EQ(p->GetName(), QStringLiteral("Gamma"));
    EXPECT_EQ(s->GetType(), ecSiteType::site);
    EXPECT_EQ(s->GetProjectId(), p->GetId());
}

TEST_F(Wizard, UnnamedProjectKeepsThePositionsAfterIt)
{
    // The built-in project at index 0 has no name.
    TProject* second = addProject(QStringLiteral("Alpha"));
    TProject* third = addProject(QStringLiteral("Beta"));
    dialog->Setup(document, nullptr, nullptr);
    ASSERT_EQ(dialog->ProjectChoices().size(), 2u);
    QRadioButton* beta = choiceNamed(dialog->ProjectChoices(), QStringLiteral("Beta"));
    ASSERT_NE(beta, nullptr);
    // Beta is the second choice but has index 2 in the registry, and the position follows the
    // registry: 88 + 25 * 2 = 138. The unnamed project leaves its gap.
    EXPECT_EQ(beta->y(), 88 + 25 * 2);
    // The width comes from the length of the name: four letters at 10 each and 25 more give 65.
    EXPECT_EQ(beta->width(), 10 * 4 + 25);
    beta->click();
    EXPECT_TRUE(dialog->NextToPage2Button->isEnabled());
    dialog->NextToPage2ButtonClick();
    // The choice must lead back to the registry index as well. Using its place among the choices,
    // 1, would give Alpha.
    EXPECT_EQ(dialog->ChosenProject(), third);
    EXPECT_NE(dialog->ChosenProject(), second);
}

TEST_F(Wizard, OnlySettingCreatesAnything)
{
    const int projects = registry->GetProjectCount();
    TProject* p = nullptr;
    TSite* s = nullptr;
    dialogs().script([](QDialog& form) {
        auto& wizard = static_cast<TProjectSiteDialog&>(form);
        wizard.ProjectNameEdit->setText(QStringLiteral("New"));
        wizard.NextToPage2ButtonClick();
        // Both names are filled in, so only the rejected result keeps the project and the site
        // from being created.
        wizard.SiteNameEdit->setText(QStringLiteral("S"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(TProjectSiteDialog::Run(nullptr, document, p, s));
    EXPECT_EQ(registry->GetProjectCount(), projects);
    EXPECT_EQ(p, nullptr);

    // Confirming what the caller passed gives false.
    TProject* project = addProject(QStringLiteral("Alpha"));
    TSite* site = addSite(project, QStringLiteral("B-1"));
    dialog->Setup(document, project, site);
    // The variables hold the same project and site that Setup received. Apply compares its choice
    // with them and finds no change.
    p = project;
    s = site;
    EXPECT_FALSE(dialog->Apply(p, s));
}

} // namespace
// At the default font every heading shows whole: each column is at least
// as wide as its heading's text, and the grids' last column ("取込") lies
// inside the visible part of its grid, beside the group box's margins.
TEST_F(CheckDialog, EveryHeadingShowsWhole)
{
    ASSERT_TRUE(dialog->Setup(false, samples()));
    dialog->show();
    // Lets the events of showing the dialog run, so that the layout is done before widths and cell
    // positions are read.
    QCoreApplication::processEvents();
    for (TAdvStringGrid* grid : {dialog->SampleSheet, dialog->TestSheet}) {
        const int last = grid->ColCount() - 1;
        // The visibility check below is about the "取込" column, so the test stops if another column
        // has become the last one.
        ASSERT_EQ(grid->Cells(last, 0), QStringLiteral("取込"));
        for (int c = 0; c <= last; ++c) {
            const QString text = grid->Cells(c, 0);
            // Measured twice: by the grid's own content width and by the font metrics of the
            // heading alone, so the test does not rest on the grid's calculation only.
            EXPECT_GE(grid->ColWidths(c), grid->CellContentWidth(c, 0)) << qPrintable(text);
            EXPECT_GE(grid->ColWidths(c), QFontMetrics(grid->CellFont(c, 0)).horizontalAdvance(text))
                << qPrintable(text);
        }
        const QRect heading = grid->CellRect(last, 0);
        EXPECT_LE(heading.right(), grid->viewport()->geometry().right());
    }
    // The width may grow beyond 812 to make room for the columns, while the height has to be
    // exactly 568.
    EXPECT_GE(dialog->width(), 812);
    EXPECT_EQ(dialog->height(), 568);
}
