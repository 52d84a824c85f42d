// The overburden stress window on the real sheet (kind 101): the location
// tabs with their add tab, a cancelled set-up that asks no more, deleting
// and renaming, the five edits' key filter, the layer sheet edited with
// real keys (derived weights, marks, undo, an inserted row), leaving the
// layer page, the single instance, closing under document changes, and
// the document's modified mark.

#include "../../calc/Overburdentestsupport.h"
#include "windows/calc/Calcwindowtestsupport.h"

#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgrid.h"
#include "windows/calc/Modifygrouptabdlg.h"
#include "windows/calc/Overburdenstressdlg.h"
#include "windows/calc/Overburdenstresssetupdlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using calc::TOverburdenStressCalcData;
using calc::TOverburdenStressCalcObject;
using calcwindowtest::dialogs;

// Row of the first layer in LayerSheet. The rows above it are headings, so an empty location with
// its one blank row has RowCount 3. CommonSheet differs: its first depth point stands in row 1.
constexpr int kFirst = 2;

// The add tab is an ordinary tab of the bar and comes back with the others, so expected lists for
// the location tabs end with AddSiteTabText.
QStringList TabTexts(const QTabBar* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts.append(tabs->tabText(i));
    return texts;
}

// Sends a real mouse click to the middle of the tab instead of calling setCurrentIndex, so the
// window also hears a click on a tab that is already current. The index must exist, because
// tabRect gives an empty rectangle for any other.
void ClickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

// Enters text the way a user does: the first key goes to the grid and opens the cell editor, and
// the following ones go to the editor. Checks and derived values therefore run as they do for
// typed input, which setting the cell text directly would not guarantee.
void TypeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    grid->setFocus();
    grid->FocusCell(col, row);
    // Looked up again for each key, because the receiver changes in the middle of the text: before
    // the first character it is the grid, afterwards the editor that took the focus.
    auto target = [grid]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return grid->EditMode() && focus ? focus : grid;
    };
    // With no character to type nothing would open the editor, so F2 opens it and the old content
    // is selected and deleted.
    if (text.isEmpty()) {
        QTest::keyClick(target(), Qt::Key_F2);
        QWidget* editor = target();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
    }
    for (const QChar ch : text)
        QTest::keyClicks(target(), QString(ch));
    // Taken as when the focus leaves the cell; Return would also move on
    // (and append a row on the last one).
    grid->HideInplaceEdit();
}

// Replaces the text by key events, so the edit's key filter sees each character. The new text is
// not yet stored: the caller still has to leave the edit, for example with Tab or Return, or click
// a tab.
void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The mark is kept as the cell's comment. In the saturated weight column "false" stands for a
// derived value and an empty mark for an entered one; in the wet weight column a mark means that
// the weight was taken from the unit weights.
QString Mark(const TAdvStringGrid* grid, int col, int row)
{
    return quarn::advstringgrid::GetCellComment(grid, col, row);
}

// Runs the window against the document of the base fixture, with modal forms and message boxes
// answered from queues. A test queues its answers first and triggers the action afterwards, since
// a modal form or question is answered while the triggering call is still running.
class OverburdenWindowTest : public calctest::OverburdenTest {
protected:
    void SetUp() override
    {
        calctest::OverburdenTest::SetUp();
        // Forms scripted or counted by an earlier test are dropped before the runner is installed;
        // TearDown removes the runner again.
        dialogs().clear();
        dialogs().install();
        // ShowCalcDialog finds the window by the sheet's kind, so without this registration Open
        // could not reach the class under test.
        calc::RegisterCalcDialog(101, &TOverburdenStressDialog::Show, &TOverburdenStressDialog::Notify);
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        // Cleared last, so that whatever the set-up recorded does not count in the test's own
        // expectations.
        messages().clear();
    }
    void TearDown() override
    {
        // The window goes before the base fixture takes down the document that it shows. Instance
        // is null when the test already closed the window, and deleting null does nothing.
        delete TOverburdenStressDialog::Instance();
        // Objects given to deleteLater normally wait for the event loop, which does not run here,
        // so their deletion is forced while the document still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Checked for each test: a form that appears without a queued script fails the test even
        // if the test body expected nothing about forms.
        EXPECT_EQ(dialogs().unscripted(), 0) << "a form came that no step expected";
        EXPECT_EQ(messages().unscriptedQuestions(), 0);
        quarn::platform::setModalRunner({});
        calctest::OverburdenTest::TearDown();
    }
    // Opens the window through the registry. When the data set shown has no location, the set-up
    // form comes up during this call, so its script must be queued beforehand. The result can be
    // null, which callers check with ASSERT_NE.
    TOverburdenStressDialog* Open()
    {
        EXPECT_TRUE(calc::ShowCalcDialog(nullptr, StressSheet()));
        TOverburdenStressDialog* w = TOverburdenStressDialog::Instance();
        if (w)
            calcwindowtest::Expose(w);
        return w;
    }
    // Queues one answer for the next modal form. The cast to a reference throws if another kind of
    // form appears, so a wrong form cannot pass unnoticed.
    void ScriptCancel()
    {
        dialogs().script([](QDialog& dialog) {
            auto& d = dynamic_cast<TSetupOverburdenStressSiteDialog&>(dialog);
            calcwindowtest::Click(d.CancelButton);
            return d.result();
        });
    }
    // The index counts the entries of the site combo box, not the location tabs: 0 takes the first
    // site offered.
    void ScriptSite(int index)
    {
        dialogs().script([index](QDialog& dialog) {
            auto& d = dynamic_cast<TSetupOverburdenStressSiteDialog&>(dialog);
            d.SiteCombo->setCurrentIndex(index);
            calcwindowtest::Click(d.OkButton);
            return d.result();
        });
    }
    // Queues two scripts, because adding a typed position passes through two forms: the set-up
    // form with the position choice, then the form for the name. One call therefore adds two to
    // the number of forms shown.
    void ScriptPosition(const QString& name)
    {
        dialogs().script([](QDialog& dialog) {
            auto& d = dynamic_cast<TSetupOverburdenStressSiteDialog&>(dialog);
            calcwindowtest::Click(d.SelPosRadio);
            calcwindowtest::Click(d.OkButton);
            return d.result();
        });
        dialogs().script([name](QDialog& dialog) {
            auto& d = dynamic_cast<TSetupOverburdenStressPosDialog&>(dialog);
            // The form is brought on screen first, because Retype sends real keys to an edit that
            // needs the focus.
            calcwindowtest::Expose(&d);
            Retype(d.PosNameEdit, name);
            calcwindowtest::Click(d.OkButton);
            return d.result();
        });
    }
    // A typed position with the top stress given and the (lower depth, wet
    // weight) entries, water at 1.0.
    TOverburdenStressCalcData* Position(TOverburdenStressCalcObject* object, const QString& name, double topStress,
                                        const std::vector<std::pair<double, double>>& entries = {})
    {
        // AddPositionData hands back an id, so the row is looked up again to fill it. The cast
        // holds for rows of this calculation kind.
        auto* row = dynamic_cast<TOverburdenStressCalcData*>(object->FindDataById(object->AddPositionData(name)));
        row->SetWaterLevel(quarn::TDepth(1.0));
        row->SetTopStress(topStress);
        // The entries must come with growing lower depths. Each layer begins where the one before
        // ends, and the window treats a depth that does not go further down as a wrongly set
        // sheet.
        for (const auto& [lower, wet] : entries) {
            auto entry = calctest::TypedEntry(row, lower, wet);
            // Named by the count before adding: the first entry finds 0 layers and becomes L1, the
            // second L2.
            entry->SetLayerName(QStringLiteral("L%1").arg(row->GetLayerCount() + 1));
            row->AddLayer(entry);
        }
        // Calculated here so that the stresses are already there when the window opens.
        row->CalculateColumns(false);
        return row;
    }

    // Strata layers made afresh by SetUp for each test; tests place them in a site or give them
    // unit weights.
    TLayer* a = nullptr;
    TLayer* b = nullptr;
};

// Follows one window from a refused set-up to an accepted one. The number of forms shown is the
// measure of whether it asked again.
TEST_F(OverburdenWindowTest, ACancelledSetUpLeavesTheAddTabAndAsksNoMore)
{
    SiteWithLayers(QStringLiteral("No.1"), {{a, 2.0}, {b, 5.0}}, 1.0);
    AddStressSet();
    // The preparation may itself mark the document, so the mark is cleared here and any later mark
    // comes from the window.
    document()->SetModified(false);
    messages().clear();

    ScriptCancel();
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dialogs().shown().size(), 1) << "a data set without locations asks at once";
    EXPECT_EQ(TabTexts(w->SiteTabs), QStringList{TOverburdenStressDialog::AddSiteTabText()});
    EXPECT_FALSE(w->SiteBasePanel->isVisible());
    EXPECT_EQ(w->GetCurrentSite(), nullptr);

    // Coming back to the window finds the tabs current: no question again.
    w->FormActivate();
    // Activated twice, since a question could also return on a later activation and not on the
    // first.
    w->FormActivate();
    EXPECT_EQ(dialogs().shown().size(), 1);

    // Without a location, delete and rename are not offered and do nothing.
    EXPECT_FALSE(w->stpmDeleteSite->isVisible());
    EXPECT_FALSE(w->stpmChangeSiteName->isVisible());
    // The methods are called directly instead of through their hidden menu items, so it is their
    // own check for a missing location that is tested.
    w->stpmDeleteSiteClick();
    w->stpmChangeSiteNameClick();
    w->mfSaveClick();
    w->mfPrintClick();
    // Covers all four calls at once: no question about deleting, no name box, no file choice and
    // no print question.
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join('|').toStdString();
    EXPECT_FALSE(document()->IsModified());

    // A click on the lone add tab asks again; the site comes with its layers.
    ScriptSite(0);
    // The lone tab is already the current one, so QTabBar reports no change of index. The window
    // has to react to the click itself.
    ClickTab(w->SiteTabs, 0);
    EXPECT_EQ(dialogs().shown().size(), 2);
    // The new location goes in front of the add tab, which moves from index 0 to 1 and stays last.
    EXPECT_EQ(TabTexts(w->SiteTabs), (QStringList{"No.1", TOverburdenStressDialog::AddSiteTabText()}));
    EXPECT_EQ(w->SiteTabs->currentIndex(), 0);
    EXPECT_TRUE(w->SiteBasePanel->isVisible());
    ASSERT_NE(w->GetCurrentSite(), nullptr);
    EXPECT_EQ(w->WaterLevelEdit->text(), QStringLiteral("1.00"));
    EXPECT_EQ(w->LayerSheet->Cells(1, kFirst), QStringLiteral("A"));
    EXPECT_EQ(w->LayerSheet->Cells(1, kFirst + 1), QStringLiteral("B"));
    EXPECT_TRUE(w->stpmDeleteSite->isVisible());
    EXPECT_FALSE(w->stpmChangeSiteName->isVisible()) << "a site keeps the project's name";
    EXPECT_TRUE(document()->IsModified());
}

// Runs the deletions on one data set, each in a fresh window. The top stress tells which location
// is on display: P1 has 10, P2 has 20 and P3 has 30.
TEST_F(OverburdenWindowTest, DeletingSelectsTheSiteBeforeTheLastOrTheOneThatFollowed)
{
    struct Case {
        // Number of locations before the deletion; they are named P1, P2 and so on.
        int sites;
        // Index of the tab to delete, counted from 0, so 2 stands for P3.
        int deleted;
        QStringList tabsAfter;
        QString topStressAfter; // empty: no location shown
    };
    const QString add = TOverburdenStressDialog::AddSiteTabText();
    // After a deletion the index stays where it was unless it would point past the end. Deleting 1
    // of three moves P3 to index 1 and shows 30.0; deleting 2 leaves no location at 2, so index 1
    // with 20.0 is shown.
    const std::vector<Case> cases = {
        {3, 2, {"P1", "P2", add}, "20.0"}, // the last: the one before it
        {3, 1, {"P1", "P3", add}, "30.0"}, // a middle one: the one that followed
        {3, 0, {"P2", "P3", add}, "20.0"},
        {1, 0, {add}, ""}, // the only one: the add tab alone
    };
    TOverburdenStressCalcObject* object = AddStressSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        // The data set is shared by the cases, so what the case before left over is removed. The
        // former window is already deleted at this point and cannot be showing one of these rows.
        while (object->GetDataCount() > 0)
            object->RemoveDataAt(0);
        for (int i = 0; i < c.sites; ++i)
            Position(object, QStringLiteral("P%1").arg(i + 1), 10.0 * (i + 1));
        TOverburdenStressDialog* w = Open();
        ASSERT_NE(w, nullptr);
        ClickTab(w->SiteTabs, c.deleted);
        ASSERT_EQ(w->GetCurrentSiteIndex(), c.deleted);

        // No keeps it.
        document()->SetModified(false);
        // The answer is queued first, because the question is asked and answered inside trigger.
        messages().scriptAnswer(quarn::platform::Answer::No);
        w->stpmDeleteSite->trigger();
        EXPECT_EQ(object->GetDataCount(), c.sites);
        EXPECT_FALSE(document()->IsModified());
        EXPECT_EQ(messages().texts().back(), QStringLiteral("P%1を削除しても宜しいですか?").arg(c.deleted + 1));

        messages().scriptAnswer(quarn::platform::Answer::Yes);
        w->stpmDeleteSite->trigger();
        EXPECT_EQ(object->GetDataCount(), c.sites - 1);
        EXPECT_TRUE(document()->IsModified());
        EXPECT_EQ(TabTexts(w->SiteTabs), c.tabsAfter);
        if (c.topStressAfter.isEmpty()) {
            EXPECT_FALSE(w->SiteBasePanel->isVisible());
            EXPECT_EQ(w->GetCurrentSite(), nullptr);
            EXPECT_EQ(w->GetCurrentSiteIndex(), -1);
            EXPECT_FALSE(w->stpmDeleteSite->isVisible());
        } else {
            EXPECT_TRUE(w->SiteBasePanel->isVisible());
            EXPECT_EQ(w->TopStressEdit->text(), c.topStressAfter);
            // With locations left, tab index and row index agree, since the add tab stands behind
            // all locations.
            EXPECT_EQ(w->SiteTabs->currentIndex(), w->GetCurrentSiteIndex());
            EXPECT_EQ(w->GetCurrentSite(), object->GetRow(w->GetCurrentSiteIndex()));
        }
        // A window still open would merely be raised by the next Open, keeping its former state,
        // so each case ends by deleting it.
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Three ways through the set-up: cancelled from the add tab, accepted from the pop-up and accepted
// from the add tab. The add tab's index grows with the locations, from 2 to 3.
TEST_F(OverburdenWindowTest, AddingFromTheAddTabOrThePopUpAndCancelling)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    Position(object, QStringLiteral("P1"), 10.0);
    Position(object, QStringLiteral("P2"), 20.0);
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    ClickTab(w->SiteTabs, 1);
    ASSERT_EQ(w->TopStressEdit->text(), QStringLiteral("20.0"));

    // A cancelled add tab goes back to the former tab and its values.
    ScriptCancel();
    // The click makes the add tab current for a moment. After the cancel the window must select
    // the former tab again, or the tab bar and the values shown would disagree.
    ClickTab(w->SiteTabs, 2);
    EXPECT_EQ(w->SiteTabs->currentIndex(), 1);
    EXPECT_EQ(w->TopStressEdit->text(), QStringLiteral("20.0"));
    EXPECT_EQ(object->GetDataCount(), 2);

    // The pop-up adds a position and shows it with its tab selected.
    ScriptPosition(QStringLiteral("Q"));
    w->stpmAddSite->trigger();
    EXPECT_EQ(TabTexts(w->SiteTabs), (QStringList{"P1", "P2", "Q", TOverburdenStressDialog::AddSiteTabText()}));
    EXPECT_EQ(w->SiteTabs->currentIndex(), 2);
    EXPECT_EQ(w->GetCurrentSite(), object->GetRow(2));
    EXPECT_EQ(w->TopDepthEdit->text(), QStringLiteral("0.00"));
    // A new position starts at depth 0 but has no top stress; no value shows as an empty edit, not
    // as 0.0.
    EXPECT_TRUE(w->TopStressEdit->text().isEmpty());

    // The add tab chosen and accepted: the same.
    ScriptPosition(QStringLiteral("R"));
    ClickTab(w->SiteTabs, 3);
    EXPECT_EQ(TabTexts(w->SiteTabs), (QStringList{"P1", "P2", "Q", "R", TOverburdenStressDialog::AddSiteTabText()}));
    EXPECT_EQ(w->SiteTabs->currentIndex(), 3);
    EXPECT_EQ(w->GetCurrentSite(), object->GetRow(3));

    // The window re-activated finds the tabs current and keeps the choice.
    w->FormActivate();
    EXPECT_EQ(w->SiteTabs->currentIndex(), 3);
    // One form for the cancel and two each for Q and R make five; a sixth would mean that the
    // activation asked again.
    EXPECT_EQ(dialogs().shown().size(), 5);
}

// Runs the name box through its outcomes on the first tab. The typed name is trimmed before it is
// checked and stored.
TEST_F(OverburdenWindowTest, RenamingAPosition)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    TOverburdenStressCalcData* p1 = Position(object, QStringLiteral("P1"), 10.0);
    Position(object, QStringLiteral("P2"), 20.0);
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->stpmChangeSiteName->isVisible());
    struct Case {
        // A null string differs from an empty one here: null means that no text is scripted at
        // all, while an empty or blank text would be an accepted box.
        QString typed; // null: the box is cancelled
        QString message;
        QString nameAfter;
    };
    // The order matters. The rename to R comes last because it changes the location's name and
    // sets the modified mark, neither of which is reset between cases. Typing the location's own
    // name with blanks around it counts as no change and not as a name already in use.
    const std::vector<Case> cases = {
        {QString(), "", "P1"},
        {" P1 ", "", "P1"},
        {"  ", "名称が入力されませんでした", "P1"},
        {"P2", "P2はすでに使われています", "P1"},
        {" R ", "", "R"},
    };
    document()->SetModified(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Cleared for each case, so that the first recorded call is this case's name box.
        messages().clear();
        if (!c.typed.isNull())
            messages().scriptText(c.typed);
        w->stpmChangeSiteName->trigger();
        ASSERT_FALSE(messages().calls().empty());
        EXPECT_EQ(messages().calls().front().caption, QStringLiteral("場所の名称"));
        EXPECT_EQ(messages().calls().front().text, QStringLiteral("場所の名称を入力してください"));
        EXPECT_EQ(messages().messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(p1->GetPosName(), c.nameAfter);
        EXPECT_EQ(w->SiteTabs->tabText(0), c.nameAfter);
        EXPECT_EQ(document()->IsModified(), c.nameAfter != QStringLiteral("P1"));
        if (c.typed.isNull()) { // the cancelled box is not a question left unanswered
            EXPECT_EQ(messages().unscriptedQuestions(), 1);
        }
    }
    // TearDown accepts no unanswered question, so the records of this test are dropped before it
    // looks.
    messages().clear();
}

// Covers the filter while typing and the moment of storing. The filter decides key by key from the
// text so far and the cursor position, and the value reaches the data when the edit is left.
TEST_F(OverburdenWindowTest, TheEditsFilterKeysAndStoreOnLeaving)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    TOverburdenStressCalcData* p = Position(object, QStringLiteral("P"), 10.0, {{2.0, 18.0}});
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        QString typed;
        QString shown;
    };
    // In "1-2" the minus comes after a digit and is refused, leaving 12. In "1.2.5" the second
    // point is refused, leaving 1.25. Letters are dropped, even the e of an exponent.
    const std::vector<Case> cases = {
        {"-12", "-12"}, {"1-2", "12"}, {"1.2.5", "1.25"}, {"x5e", "5"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Retype(w->TopStressEdit, c.typed);
        EXPECT_EQ(w->TopStressEdit->text(), c.shown);
    }
    // "-" is taken at the start, also in front of digits.
    Retype(w->TopStressEdit, QStringLiteral("5"));
    // Home puts the cursor in front of the 5. The minus is judged by its position, not by whether
    // the edit is empty.
    QTest::keyClick(w->TopStressEdit, Qt::Key_Home);
    QTest::keyClick(w->TopStressEdit, Qt::Key_Minus);
    EXPECT_EQ(w->TopStressEdit->text(), QStringLiteral("-5"));

    // Enter moves on and stores; the stress at the layer's bottom follows.
    Retype(w->TopStressEdit, QStringLiteral("12.34"));
    QTest::keyClick(w->TopStressEdit, Qt::Key_Return);
    EXPECT_FALSE(w->TopStressEdit->hasFocus());
    // The stored value keeps all its digits and the edit rounds to one decimal, so 12.34 is stored
    // while 12.3 is shown.
    EXPECT_DOUBLE_EQ(p->GetTopStress(), 12.34);
    EXPECT_EQ(w->TopStressEdit->text(), QStringLiteral("12.3"));
    // The water at 1.0 divides the layer, which reaches down to 2.0: one metre with the wet weight
    // 18 and one with the derived saturated weight 19. The sum 49.34 is shown as 49.3.
    EXPECT_EQ(w->LayerSheet->Cells(7, kFirst), QStringLiteral("49.3")) << "12.34 + 18×1 + 19×1";

    // An emptied edit stores no value and stays empty.
    Retype(w->TopStressEdit, QString());
    QTest::keyClick(w->TopStressEdit, Qt::Key_Tab);
    // No value must stay distinct from zero, which would be a real top stress.
    EXPECT_TRUE(quarn::IsNoValueDouble(p->GetTopStress()));
    EXPECT_TRUE(w->TopStressEdit->text().isEmpty());

    // A value typed and a site tab clicked: stored before the tab changes.
    Position(object, QStringLiteral("Q"), 1.0);
    // Q was added to the data directly, past the window, so the tabs have to be rebuilt before
    // there is one to click.
    w->RebuildSiteTabs();
    Retype(w->WaterLevelEdit, QStringLiteral("1.5"));
    // A QTabBar by default takes the focus by the Tab key and not by a click, so the edit need not
    // lose it here. The window has to store the typed text while P is still current, or 1.5 would
    // be lost or land in Q.
    ClickTab(w->SiteTabs, 1);
    EXPECT_EQ(p->GetWaterLevel().GetText(), QStringLiteral("1.50"));
}

// One long session on a single location, in which each step builds on the sheet the former step
// left. LayerSheet columns used: 1 name, 2 lower depth, 4 wet weight, 5 saturated weight, 6
// submerged weight, 7 stress at the layer's bottom.
TEST_F(OverburdenWindowTest, LayerSheetEditsDeriveWeightsKeepEntriesAndUndo)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    TOverburdenStressCalcData* p = Position(object, QStringLiteral("P"), 0.0);
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    TAdvStringGrid* g = w->LayerSheet;
    // The blank row has no layer behind it yet; the typing below creates the entry, and the count
    // of 1 afterwards confirms it.
    ASSERT_EQ(g->RowCount(), kFirst + 1) << "an empty location shows one empty row";

    TypeIntoCell(g, 1, kFirst, QStringLiteral("Sand"));
    TypeIntoCell(g, 2, kFirst, QStringLiteral("3"));
    TypeIntoCell(g, 4, kFirst, QStringLiteral("18"));
    ASSERT_EQ(p->GetLayerCount(), 1);
    EXPECT_EQ(g->Cells(2, kFirst), QStringLiteral("3.00"));
    EXPECT_EQ(g->Cells(4, kFirst), QStringLiteral("18.0"));
    EXPECT_EQ(g->Cells(5, kFirst), QStringLiteral("19.0")) << "γt2 = γt1 + 1.0";
    EXPECT_EQ(Mark(g, 5, kFirst), QStringLiteral("false"));
    EXPECT_EQ(g->Cells(6, kFirst), QStringLiteral("9.0")) << "γt3 = γt2 − 10.0";
    EXPECT_EQ(g->Cells(7, kFirst), QStringLiteral("56.0")) << "18×1 + 19×2";

    // An entered γt2 loses its mark; undo brings the derived one back.
    TypeIntoCell(g, 5, kFirst, QStringLiteral("20"));
    EXPECT_TRUE(Mark(g, 5, kFirst).isEmpty());
    // The layer itself remembers that the weight was entered. The mark in the sheet follows from
    // this flag, so sheet and data are both checked.
    EXPECT_TRUE(p->GetLayer(0)->IsUserSaturatedWeight());
    EXPECT_EQ(g->Cells(6, kFirst), QStringLiteral("10.0"));
    w->amUndo->trigger();
    EXPECT_EQ(g->Cells(5, kFirst), QStringLiteral("19.0"));
    // Undo must bring back the cell and the data together. The count is asserted first because
    // GetLayer(0) is used next.
    ASSERT_EQ(p->GetLayerCount(), 1);
    EXPECT_FALSE(p->GetLayer(0)->IsUserSaturatedWeight());
    EXPECT_DOUBLE_EQ(p->GetLayer(0)->GetSaturatedWeight(), 19.0);

    // Entered again, it survives leaving and re-entering the page.
    TypeIntoCell(g, 5, kFirst, QStringLiteral("20"));
    // Leaving and returning shows the sheet against the stored data. The entered 20 must not turn
    // back into the derived 18 + 1 = 19.
    ClickTab(w->Pages->tabBar(), 1);
    ASSERT_EQ(w->ActivePage(), w->CommonTab);
    ClickTab(w->Pages->tabBar(), 0);
    ASSERT_EQ(w->ActivePage(), w->LayerTab);
    EXPECT_EQ(g->Cells(5, kFirst), QStringLiteral("20.0"));
    EXPECT_TRUE(Mark(g, 5, kFirst).isEmpty());
    EXPECT_EQ(g->Cells(1, kFirst), QStringLiteral("Sand"));

    // The down arrow on the last row appends a row and an entry; a depth
    // not below the one above keeps the layer page.
    g->setFocus();
    g->FocusCell(2, kFirst);
    // Down on the last row is the user's way to add a layer, so both the sheet and the list of
    // layers grow by one.
    QTest::keyClick(g, Qt::Key_Down);
    ASSERT_EQ(g->RowCount(), kFirst + 2);
    EXPECT_EQ(p->GetLayerCount(), 2);
    TypeIntoCell(g, 1, kFirst + 1, QStringLiteral("Clay"));
    // The first layer ends at 3, so a second one ending at 2 would have a negative thickness. The
    // page change below is refused until the depth becomes 5.
    TypeIntoCell(g, 2, kFirst + 1, QStringLiteral("2"));
    TypeIntoCell(g, 4, kFirst + 1, QStringLiteral("17"));
    messages().clear();
    ClickTab(w->Pages->tabBar(), 1);
    // The tab bar has to stay on the layer page too, so that the user remains where the mistake
    // can be corrected.
    EXPECT_EQ(w->ActivePage(), w->LayerTab);
    EXPECT_EQ(messages().messages(), QStringList{"層別計算表が正しく設定されていないので計算できません"});
    TypeIntoCell(g, 2, kFirst + 1, QStringLiteral("5"));
    messages().clear();
    ClickTab(w->Pages->tabBar(), 1);
    EXPECT_EQ(w->ActivePage(), w->CommonTab);
    EXPECT_TRUE(messages().messages().isEmpty());
    ASSERT_EQ(p->GetLayerCount(), 2);
    EXPECT_EQ(p->GetLayer(1)->GetLowerDepth().GetText(), QStringLiteral("5.00"));

    // A remark and a depth on the depth-point sheet.
    TAdvStringGrid* c = w->CommonSheet;
    // CommonSheet takes a depth in column 1 and fills in the layer and the stresses there; column
    // 5 holds a free remark.
    TypeIntoCell(c, 1, 1, QStringLiteral("4"));
    TypeIntoCell(c, 5, 1, QStringLiteral("mid"));
    EXPECT_EQ(c->Cells(2, 1), QStringLiteral("Clay"));
    // At depth 4: Sand above the water gives 18×1, Sand from 1 to 3 with the entered weight gives
    // 20×2, and Clay from 3 to 4 with its derived 17 + 1 gives 18×1.
    EXPECT_EQ(c->Cells(3, 1), QStringLiteral("76.0")) << "18×1 + 20×2 + 18×1";
    // Going to the layer page and back checks that depth and remark are held as an entry of the
    // location and not in the cells alone.
    ClickTab(w->Pages->tabBar(), 0);
    ClickTab(w->Pages->tabBar(), 1);
    EXPECT_EQ(c->Cells(5, 1), QStringLiteral("mid"));
    ASSERT_EQ(p->GetEntryCount(), 1);
    EXPECT_EQ(p->GetEntry(0)->GetComment(), QStringLiteral("mid"));
}

// A row inserted between two layers has to behave like a typed one: its saturated weight is
// derived and marked, and the layer below it is still calculated.
TEST_F(OverburdenWindowTest, AnInsertedRowDerivesItsSaturatedWeight)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    TOverburdenStressCalcData* p = Position(object, QStringLiteral("P"), 0.0, {{2.0, 17.0}, {5.0, 18.0}});
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    TAdvStringGrid* g = w->LayerSheet;
    g->setFocus();
    g->FocusCell(1, kFirst + 1);
    // Inserting works on rows, so the whole second row is selected. The new row takes its place
    // and the former second layer moves to kFirst + 2.
    g->SelectRows(kFirst + 1, 1);
    w->amInsertRow->trigger();
    ASSERT_EQ(g->RowCount(), kFirst + 3);
    ASSERT_EQ(p->GetLayerCount(), 3);
    // The depth has to fit between the neighbours, 2 above and 5 below, for the stresses to be
    // calculated through to the last layer.
    TypeIntoCell(g, 2, kFirst + 1, QStringLiteral("3"));
    TypeIntoCell(g, 4, kFirst + 1, QStringLiteral("17.5"));
    EXPECT_FALSE(p->GetLayer(1)->IsUserSaturatedWeight());
    // 17.5 + 1.0 gives 18.5.
    EXPECT_EQ(g->Cells(5, kFirst + 1), QStringLiteral("18.5"));
    EXPECT_EQ(Mark(g, 5, kFirst + 1), QStringLiteral("false"));
    // Below the water the stresses go on.
    EXPECT_FALSE(g->Cells(8, kFirst + 2).isEmpty());
}

// First the single instance, its output names and a notice that leaves it open, then five ways in
// which the sheet or the document disappears beneath it.
TEST_F(OverburdenWindowTest, ShowsOnceAndClosesOnNoticesAndDocumentChanges)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    Position(object, QStringLiteral("P"), 10.0, {{2.0, 18.0}});
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("上載圧"));
    // Null arguments do no harm here, because with an instance present Show does not open a sheet.
    EXPECT_TRUE(TOverburdenStressDialog::Show(nullptr, nullptr)) << "a second show only raises";
    EXPECT_EQ(TOverburdenStressDialog::Instance(), w);
    // The text passed in is put between the data set in brackets and the location, so an empty one
    // joins them directly. The table's title follows the page on display.
    EXPECT_EQ(w->MakeOutputName(QString()), QStringLiteral("(全体)P 層別上載圧計算表"));
    ClickTab(w->Pages->tabBar(), 1);
    EXPECT_EQ(w->MakeOutputName(QStringLiteral("の")), QStringLiteral("(全体)のP 上載圧計算表"));
    TOverburdenStressDialog::Notify(QStringLiteral("site"));
    EXPECT_EQ(TOverburdenStressDialog::Instance(), w);
    delete w;

    // Each way the sheet goes: the window closes, touching nothing freed.
    for (int way = 0; way < 5; ++way) {
        SCOPED_TRACE(way);
        // Some of the ways remove the data set and others leave it, so it is set up again only
        // where it is missing.
        if (StressSheet()->GetObjectCount() == 0)
            Position(AddStressSet(), QStringLiteral("P"), 10.0, {{2.0, 18.0}});
        w = Open();
        ASSERT_NE(w, nullptr);
        switch (way) {
        case 0:
            TOverburdenStressDialog::Notify(QStringLiteral("CALC_REMOVED"));
            break;
        case 1:
            // The data set is already gone when the notice arrives, so the window must close
            // without reading its current location.
            StressSheet()->RemoveObjectAt(0);
            TOverburdenStressDialog::Notify(QStringLiteral("group"));
            break;
        case 2:
            // No notice is sent here; the window has to find out on its next activation that its
            // sheet is no longer in the list.
            calcs()->ApplyCalcList({});
            w->FormActivate();
            break;
        // Opening a file replaces the document's content, so even the same data read back is not
        // the sheet that the window was showing.
        case 3: {
            const QString path = tempPath(QStringLiteral("other.gxr"));
            ASSERT_TRUE(document()->SaveToFile(path));
            ASSERT_TRUE(document()->Open(path));
            break;
        }
        case 4:
            document()->Clear();
            break;
        }
        // Instance has to be null at once, before the deferred deletion runs. After the switch w
        // may no longer be used; the next round fetches a new pointer.
        EXPECT_EQ(TOverburdenStressDialog::Instance(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Looking around must not make the user save: pages, activation, a cancelled set-up and an edit
// left unchanged. The second half checks that real changes do set the mark.
TEST_F(OverburdenWindowTest, OpeningLookingAndCancellingLeaveTheModifiedMark)
{
    TSite* site = SiteWithLayers(QStringLiteral("No.1"), {{a, 2.0}, {b, 5.0}}, 1.0);
    TOverburdenStressCalcObject* object = AddStressSet();
    object->BuildLayersFromSite(site->GetId());
    UnitWeightRow(a, 17.0);
    UnitWeightRow(b, 18.0);
    // Everything is calculated before the mark is cleared, so that opening the window finds
    // nothing new to store.
    StressSheet()->RecalculateAll();
    document()->SetModified(false);

    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    ClickTab(w->Pages->tabBar(), 1);
    ClickTab(w->Pages->tabBar(), 0);
    w->FormActivate();
    ScriptCancel();
    // One site is present, so index 1 is the add tab, and the queued cancel answers its form.
    ClickTab(w->SiteTabs, 1);
    // The edit is entered and left without typing, which must not count as storing a new value.
    w->TopStressEdit->setFocus();
    QTest::keyClick(w->TopStressEdit, Qt::Key_Tab);
    EXPECT_FALSE(document()->IsModified());

    // The wet weights from the unit weights: the marks name their rows.
    w->mdSetAllFromUnitVolume->trigger();
    TAdvStringGrid* g = w->LayerSheet;
    // A got 17 and B got 18 in the unit weight table, and each row takes the weight of its own
    // strata layer.
    EXPECT_EQ(g->Cells(4, kFirst), QStringLiteral("17.0"));
    EXPECT_FALSE(Mark(g, 4, kFirst).isEmpty());
    EXPECT_EQ(g->Cells(4, kFirst + 1), QStringLiteral("18.0"));
    EXPECT_TRUE(document()->IsModified());

    document()->SetModified(false);
    Retype(w->TopStressEdit, QStringLiteral("5"));
    QTest::keyClick(w->TopStressEdit, Qt::Key_Tab);
    EXPECT_TRUE(document()->IsModified());
}

// The data is changed past the window, so the old 47.0 in the sheet shows whether a notice was
// followed.
TEST_F(OverburdenWindowTest, ANoticeRefreshesOnlyWhileAnotherWindowIsActive)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    TOverburdenStressCalcData* p = Position(object, QStringLiteral("P"), 10.0, {{2.0, 18.0}});
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // 10 at the top, then 18×1 above the water and 19×1 below it.
    ASSERT_EQ(w->LayerSheet->Cells(7, kFirst), QStringLiteral("47.0"));
    // The derived saturated weight follows to 21, but the sheet still shows the former result
    // until it is refilled.
    p->GetLayer(0)->SetUserUnitWeight(20.0);
    p->CalculateColumns(false);
    TOverburdenStressDialog::Notify(QStringLiteral("上載圧"));
    EXPECT_EQ(w->LayerSheet->Cells(7, kFirst), QStringLiteral("47.0")) << "ignored while active";

    // A second window must really be active before the notice is sent, which is why the activation
    // is waited for and not assumed.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    TOverburdenStressDialog::Notify(QStringLiteral("単位体積重量"));
    EXPECT_EQ(w->LayerSheet->Cells(7, kFirst), QStringLiteral("47.0")) << "not its own text";
    TOverburdenStressDialog::Notify(QStringLiteral("上載圧"));
    EXPECT_EQ(w->LayerSheet->Cells(7, kFirst), QStringLiteral("51.0")) << "10 + 20×1 + 21×1";
}

// Text that arrives in one piece by paste does not pass the checks made while typing, so storing
// must turn unusable numbers into no value.
TEST_F(OverburdenWindowTest, PastedAndTypedBadNumbersStoreNoValue)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    TOverburdenStressCalcData* p = Position(object, QStringLiteral("P"), 10.0, {{2.0, 18.0}});
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    TAdvStringGrid* g = w->LayerSheet;

    // Paste passes the cell check: what it would refuse is no value, and
    // the layer page keeps the user with its message.
    struct Case {
        int col;
        QString pasted;
    };
    // 1e999 lies beyond the range of a double, which ends near 1.8e308, and 10000 nines do so
    // without an exponent. Negative weights and depths are numbers, but not acceptable ones.
    const std::vector<Case> cases = {
        {4, "-5"}, {4, "1e999"}, {5, "-1"}, {2, "-3"}, {4, QString(10000, QLatin1Char('9'))}, {4, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.left(12).toStdString());
        // Refills the sheet from the layer that the end of the former round put back.
        w->FillLayerSheet();
        QApplication::clipboard()->setText(c.pasted);
        g->setFocus();
        g->FocusCell(c.col, kFirst);
        w->amPaste->trigger();
        ASSERT_EQ(p->GetLayerCount(), 1);
        const calc::overburden_stress::TOsLayer* layer = p->GetLayer(0);
        if (c.col == 4)
            EXPECT_TRUE(quarn::IsNoValueDouble(layer->GetUnitWeight()));
        else if (c.col == 5)
            EXPECT_TRUE(quarn::IsNoValueDouble(layer->GetSaturatedWeight()));
        else
            EXPECT_TRUE(layer->GetLowerDepth().IsNoValue());
        messages().clear();
        ClickTab(w->Pages->tabBar(), 1);
        // With a value missing the sheet cannot be calculated, so the page change is refused just
        // as for a depth in the wrong order.
        EXPECT_EQ(w->ActivePage(), w->LayerTab);
        EXPECT_EQ(messages().messages(), QStringList{"層別計算表が正しく設定されていないので計算できません"});
        // Put the layer back for the next case.
        layer = nullptr;
        // The pointer to the layer was reset first, since it refers to an entry of the list that
        // is cleared here.
        p->ClearLayers();
        p->AddLayer(calctest::TypedEntry(p, 2.0, 18.0));
    }

    // The edits: a pasted huge or endless number stores no value.
    for (const QString& text : {QStringLiteral("1e999"), QString(10000, QLatin1Char('9')), QStringLiteral("a-b")}) {
        SCOPED_TRACE(text.left(12).toStdString());
        w->FillSiteEdits();
        QApplication::clipboard()->setText(text);
        for (QLineEdit* edit : {w->TopDepthEdit, w->TopStressEdit}) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        EXPECT_TRUE(p->GetTopDepth().IsNoValue());
        EXPECT_TRUE(quarn::IsNoValueDouble(p->GetTopStress()));
        EXPECT_TRUE(w->TopDepthEdit->text().isEmpty());
        // The top depth gets a value again, so that the next text has something to replace.
        p->SetTopDepth(quarn::TDepth(0.0));
    }
}

// Each data set belongs to a group and has its own location tabs. Changing the group tab has to
// exchange the tabs, the current location and the values in the edits together.
TEST_F(OverburdenWindowTest, DataSetTabsShowTheirOwnLocations)
{
    WholeGroup()->SetName(QStringLiteral("A"));
    group::TGroup* groupB = AddGroup(QStringLiteral("B"));
    Position(AddStressSet(), QStringLiteral("P1"), 10.0);
    TOverburdenStressCalcObject* second = AddStressSet(groupB);
    Position(second, QStringLiteral("Q1"), 20.0);
    Position(second, QStringLiteral("Q2"), 30.0);
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    const QString add = TOverburdenStressDialog::AddSiteTabText();
    // No add tab here: both groups already have a data set, so there is nothing to add until group
    // C exists.
    EXPECT_EQ(TabTexts(w->GroupTabs), (QStringList{"A", "B"}));
    EXPECT_EQ(TabTexts(w->SiteTabs), (QStringList{"P1", add}));
    ClickTab(w->GroupTabs, 1);
    EXPECT_EQ(TabTexts(w->SiteTabs), (QStringList{"Q1", "Q2", add}));
    EXPECT_EQ(w->GetCurrentSite(), second->GetRow(0));
    EXPECT_EQ(w->TopStressEdit->text(), QStringLiteral("20.0"));

    // A third data set: the add tab comes; the new data set has no
    // location, so the site is asked for, and a cancel leaves the add tab.
    AddGroup(QStringLiteral("C"));
    TOverburdenStressDialog::Notify(QStringLiteral("group"));
    ASSERT_EQ(TabTexts(w->GroupTabs), (QStringList{"A", "B", AddGroupTabText()}));
    // Two forms follow from one click, so both scripts are queued in the order of their
    // appearance: first the choice of the group, then the set-up form for its first location.
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TModifyGroupTabDialog&>(form);
        calcwindowtest::Expose(&dialog);
        EXPECT_TRUE(calcwindowtest::ClickItem(dialog.GroupList, QStringLiteral("C")));
        // The click makes C the current item and the space bar ticks it; Apply takes the ticked
        // groups.
        QTest::keyClick(dialog.GroupList, Qt::Key_Space);
        calcwindowtest::Click(dialog.ApplyButton);
        return dialog.result();
    });
    ScriptCancel();
    ClickTab(w->GroupTabs, 2);
    EXPECT_EQ(dialogs().shown().size(), 2);
    EXPECT_EQ(TabTexts(w->GroupTabs), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(w->GroupTabs->currentIndex(), 2);
    // The cancel concerns the location alone. The data set for C stays, with its tab selected and
    // no location.
    EXPECT_EQ(TabTexts(w->SiteTabs), QStringList{add});
    EXPECT_FALSE(w->SiteBasePanel->isVisible());
    w->FormActivate();
    EXPECT_EQ(dialogs().shown().size(), 2) << "no new question";
}

// Works first on a location built from a site, whose layers belong to strata layers with unit
// weights, then on a typed position, whose layer has none.
TEST_F(OverburdenWindowTest, TheSheetMenuTakesAndDerivesWeights)
{
    TSite* site = SiteWithLayers(QStringLiteral("No.1"), {{a, 2.0}, {b, 5.0}}, 1.0);
    TOverburdenStressCalcObject* object = AddStressSet();
    object->BuildLayersFromSite(site->GetId());
    UnitWeightRow(a, 17.0);
    UnitWeightRow(b, 18.0);
    TOverburdenStressCalcData* p = Position(object, QStringLiteral("P"), 0.0, {{3.0, 16.0}});
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    TAdvStringGrid* g = w->LayerSheet;
    // The site's location was added before P, so it is row 0 and the one on display when the
    // window opens.
    TOverburdenStressCalcData* s = object->GetRow(0);

    // Typed wet weights over both layers: "blank" takes none, "all" both.
    TypeIntoCell(g, 4, kFirst, QStringLiteral("15"));
    TypeIntoCell(g, 4, kFirst + 1, QStringLiteral("16"));
    EXPECT_TRUE(Mark(g, 4, kFirst).isEmpty());
    // Both cells hold a typed weight, so the item for blank cells has nothing to fill and 15.0
    // must stay.
    w->mdSetBlankFromUnitVolume->trigger();
    EXPECT_EQ(g->Cells(4, kFirst), QStringLiteral("15.0"));
    w->mdSetAllFromUnitVolume->trigger();
    EXPECT_EQ(g->Cells(4, kFirst), QStringLiteral("17.0"));
    EXPECT_EQ(g->Cells(4, kFirst + 1), QStringLiteral("18.0"));
    EXPECT_FALSE(Mark(g, 4, kFirst + 1).isEmpty());
    EXPECT_DOUBLE_EQ(s->GetLayer(1)->GetUnitWeight(), 18.0);

    // On an unmarked wet weight the item to take it is offered.
    TypeIntoCell(g, 4, kFirst, QStringLiteral("15"));
    g->setFocus();
    // The menu items are brought up to date when the current cell changes, so the focus goes to
    // another column and back.
    g->FocusCell(1, kFirst);
    g->FocusCell(4, kFirst);
    EXPECT_TRUE(w->spmRefLayerUvw->isVisible());
    w->spmRefLayerUvw->trigger();
    EXPECT_EQ(g->Cells(4, kFirst), QStringLiteral("17.0"));
    g->FocusCell(1, kFirst);
    g->FocusCell(4, kFirst);
    EXPECT_FALSE(w->spmRefLayerUvw->isVisible()) << "a taken weight is marked";

    // An entered saturated weight: the item derives it again.
    TypeIntoCell(g, 5, kFirst, QStringLiteral("22"));
    g->FocusCell(1, kFirst);
    g->FocusCell(5, kFirst);
    EXPECT_TRUE(w->spmCalcFromWetUvw->isVisible());
    w->spmCalcFromWetUvw->trigger();
    // Derived from the wet weight now in the row, 17.0 + 1.0, and marked again as derived.
    EXPECT_EQ(g->Cells(5, kFirst), QStringLiteral("18.0"));
    EXPECT_EQ(Mark(g, 5, kFirst), QStringLiteral("false"));
    g->FocusCell(1, kFirst);
    g->FocusCell(5, kFirst);
    EXPECT_FALSE(w->spmCalcFromWetUvw->isVisible());

    // A typed position's layer has no strata layer: nothing is taken.
    ClickTab(w->SiteTabs, 1);
    ASSERT_EQ(w->GetCurrentSite(), p);
    g->FocusCell(4, kFirst);
    // There is no unit weight to look up for this layer, so its typed 16 must survive.
    w->spmRefLayerUvw->trigger();
    EXPECT_DOUBLE_EQ(p->GetLayer(0)->GetUnitWeight(), 16.0);

    // A click on a row header selects the row: the row commands show.
    const QRect header = g->CellRect(0, kFirst);
    // CellRect is given in the grid's own coordinates while the mouse events go to its viewport,
    // so the point has to be converted.
    const QPoint at = g->viewport()->mapFrom(g, header.center());
    QTest::mouseMove(g->viewport(), at);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseMove(g->viewport(), at + QPoint(0, 1));
    // With a whole row selected the row commands take the place of the cell commands, so Insert
    // appears and Cut goes.
    EXPECT_TRUE(w->amInsertRow->isVisible());
    EXPECT_FALSE(w->amCut->isVisible());
}

// Printing is caught by a replaced runner that notes which grid was handed over, with which title
// and job name, so no printer is needed.
TEST_F(OverburdenWindowTest, SavesAndPrintsTheSheetOnDisplay)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    Position(object, QStringLiteral("P"), 10.0, {{2.0, 18.0}});
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    QStringList printed;
    // The runner is shared by all grids and outlives this test, while the replacement refers to a
    // local list. No ASSERT may stand before the line that puts the old one back, since a failing
    // one would return early and leave that reference behind.
    const auto saved = TAdvStringGrid::PrintRunner();
    TAdvStringGrid::PrintRunner() = [&printed](TAdvStringGrid* grid) {
        printed.append(grid->objectName() + QLatin1Char('|') + grid->PrintSettings.TitleText + QLatin1Char('|') +
                       grid->PrintSettings.JobName);
        return true;
    };
    messages().scriptAnswer(quarn::platform::Answer::Cancel);
    w->mfPrint->trigger();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(messages().texts().back(), QStringLiteral("(全体)のP 層別上載圧計算表を印刷します"));
    messages().scriptAnswer(quarn::platform::Answer::Ok);
    w->mfPrint->trigger();
    ClickTab(w->Pages->tabBar(), 1);
    messages().scriptAnswer(quarn::platform::Answer::Ok);
    w->mfPrint->trigger();
    TAdvStringGrid::PrintRunner() = saved;
    // The Cancel leaves no entry, so there are two, one for each page. The title on the sheet
    // names the location alone, while the job name also carries the data set.
    EXPECT_EQ(printed, (QStringList{"LayerSheet|P 層別上載圧計算表|(全体)P 層別上載圧計算表",
                                    "CommonSheet|P 上載圧計算表|(全体)P 上載圧計算表"}));

    const QString path = tempPath(QStringLiteral("points.csv"));
    messages().scriptFile(path);
    // The depth-point page is still on display from the printing above, so its table is the one
    // saved.
    w->mfSave->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("有効上載圧"))) << text.toStdString();
    messages().scriptFileCancel();
    w->mfSave->trigger();
}

// Two groups and no data set yet: the window has to ask which group to use before it can show
// anything, and a refusal must leave neither a window nor a data set.
TEST_F(OverburdenWindowTest, CancellingTheDataSetChoiceLeavesNoWindow)
{
    AddGroup(QStringLiteral("B"));
    StressSheet();
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TModifyGroupTabDialog&>(form);
        calcwindowtest::Click(dialog.CancelButton);
        return dialog.result();
    });
    EXPECT_FALSE(calc::ShowCalcDialog(nullptr, StressSheet()));
    EXPECT_EQ(TOverburdenStressDialog::Instance(), nullptr);
    EXPECT_EQ(StressSheet()->GetObjectCount(), 0);
}

} // namespace

// With no printer installed the shown sheet goes to the PDF the user names;
// the save dialog offers a workbook.
TEST_F(OverburdenWindowTest, NoPrinterPrintsIntoTheChosenPdfAndTheSaveOffersAWorkbook)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    Position(object, QStringLiteral("POINTP"), 10.0, {{2.0, 18.0}});
    TOverburdenStressDialog* w = Open();
    ASSERT_NE(w, nullptr);
    // The records are emptied before each action, so the counts and positions in calls() refer to
    // that action alone.
    messages().clear();
    messages().scriptFileCancel();
    w->mfSave->trigger();
    ASSERT_EQ(messages().calls().size(), 1u);
    EXPECT_TRUE(messages().calls()[0].filter.contains(QStringLiteral("|Excel ブック (*.xlsx)|*.xlsx|")));

    // Kept as a named object so that it lives until the end of the test; the state it stands for
    // has to last through the printing below.
    const calcwindowtest::TNoPrinter noPrinter;
    const QString pdf = tempPath(QStringLiteral("stress.pdf"));
    messages().clear();
    messages().scriptAnswer(quarn::platform::Answer::Ok);
    // Two answers for one action: Ok to the print question, then the file for the PDF. That makes
    // the two calls counted below, with the file choice second.
    messages().scriptFile(pdf);
    w->mfPrint->trigger();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(u'|').toStdString();
    ASSERT_EQ(messages().calls().size(), 2u);
    // The proposed file name is the print job's name with the ending added.
    EXPECT_EQ(messages().calls()[1].proposal.toStdString(), "(全体)POINTP 層別上載圧計算表.pdf");
    calcwindowtest::ExpectPdfShows(pdf, {QStringLiteral("POINTP 層別上載圧計算表")});
}
