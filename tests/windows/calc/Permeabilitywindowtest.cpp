// The representative permeability window "透水係数" (kind 10) on the real
// sheet: the display unit on the settings page, the particle-size sheet and
// its coefficient C, the test pages, the direct values, the settings and
// which edits mark the project; and a delivered boring with two field
// permeability tests.

#include "../../calc/Permeabilitytestsupport.h"
#include "windows/calc/Calcwindowtestsupport.h"

#include "app/takein/Takeininstall.h"
#include "calc/Calckind.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Importseam.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Particlesizetest.h"
#include "values/Depthrecord.h"
#include "windows/calc/Representivepermeabilitydlg.h"
#include "windows/calc/Strengthpages.h"
#include "windows/calc/Userinputpage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <map>
#include <tuple>

namespace P = calc::representive_permeability;
using ecMethod = P::ecParticleSizeCalcMethod;

namespace {

// Clicks a cell with real mouse events, so the grid's own handling runs. CellRect gives the cell
// in grid coordinates, while the click goes to the viewport, hence the mapping at the end.
void clickCell(TAdvStringGrid* grid, int col, int row)
{
    QRect rect = grid->CellRect(col, row);
    bool state = false;
    // The state read here is not used; the return value tells that the cell holds a check box. The
    // click then aims at the box itself, since a click beside it in the cell need not toggle it.
    if (grid->GetCheckBoxState(col, row, state))
        rect = grid->CheckBoxRect(rect);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, rect.center()));
}

// Text as the user types it: keys for plain letters, the input method's
// commit for the Japanese ones.
void typeText(QWidget* target, const QString& text)
{
    // A mixed text such as "粒径のそろった砂(150)" goes out as eight input method commits followed by five
    // key clicks. The loop takes one UTF-16 unit at a time, so the text has to stay within
    // characters of one unit.
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClicks(target, QString(ch));
        } else {
            // QTest's key clicks are made from ASCII characters, so other characters arrive as a
            // committed string, the way an input method delivers them.
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(target, &commit);
        }
    }
}

// Replaces the cell's text as the user does: a click, a key that opens the
// editor, all of it selected and typed over, Return.
void typeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    // The ASSERT macros below return from this helper only; the calling test runs on and fails at
    // its own checks. They also require the helper to return void.
    clickCell(grid, col, row);
    QTest::keyClick(grid, Qt::Key_Space);
    QWidget* editor = grid->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    auto* line = qobject_cast<QLineEdit*>(editor);
    // A cell with a pick list opens a combo box; its inner line edit then takes the keys, so list
    // cells and plain text cells go the same way. A combo box without an editable line gives null
    // and stops at the assertion.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        line = combo->lineEdit();
    ASSERT_NE(line, nullptr);
    // Selecting everything first makes the typed text replace the old value instead of being added
    // to it.
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    typeText(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // If Return leaves the grid in edit mode, the edit is ended here, so that callers can check
    // the stored value straight away.
    if (grid->EditMode())
        grid->HideInplaceEdit();
}

// Changes the page through the tab bar as the user does, so the window's page change handling
// runs. The page has to be in the tab widget with its tab shown, for the click goes to the centre
// of that tab.
void clickPage(QTabWidget* pages, QWidget* page)
{
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      pages->tabBar()->tabRect(pages->indexOf(page)).center());
}

// The texts of row 0 from left to right. Comparing the whole list checks the number, the order and
// the wording of the columns at once.
QStringList heads(const TAdvStringGrid* grid)
{
    QStringList texts;
    for (int c = 0; c < grid->ColCount(); ++c)
        texts.append(grid->Cells(c, 0));
    return texts;
}

// The first grid column whose head row carries the text, -1 for none.
int columnOf(const TAdvStringGrid* grid, const QString& head, int headRow = 0)
{
    // The text has to match exactly, unit included. The summary sheet has two head rows, so its
    // column names are looked up with headRow 1.
    for (int c = 0; c < grid->ColCount(); ++c)
        if (grid->Cells(c, headRow) == head)
            return c;
    return -1;
}

} // namespace

// Sets up one site "B-1" with the layers A and B, the dialog registered for kind 10, and the
// display unit cm/s. Coefficients are stored for m/s, so a stored 1.0E-04 is expected on screen as
// 1.0E-02 unless a test changes the unit. Tests add their samples and a data set, call Open, work
// the window with mouse and keys, then compare the window with the stored objects.
class PermeabilityWindowTest : public calctest::PermeabilityTest {
protected:
    // The base fixture comes first because the layers, the site and the options below are made
    // through it.
    void SetUp() override
    {
        PermeabilityTest::SetUp();
        // Cleared before being installed, so no scripted answer or count from an earlier test is
        // carried into this one.
        calcwindowtest::dialogs().clear();
        calcwindowtest::dialogs().install();
        // ShowCalcDialog in Open reaches the window through this registration, so it has to be
        // made before any test opens the sheet.
        calc::RegisterCalcDialog(10, &TRepresentivePermeabilityDialog::Show, &TRepresentivePermeabilityDialog::Notify);
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        site = SiteWithLayers(QStringLiteral("B-1"), {{a, 5.0}, {b, 10.0}});
        GetCurrentOptions().SetPermeabilityUnit(ecPermeabilityUnit::centimeter);
    }
    // The order matters: the window goes while the document and its sheet still exist, then
    // pending deletions run, then the form count is checked, and the base fixture is taken down
    // last.
    void TearDown() override
    {
        if (TRepresentivePermeabilityDialog* w = TRepresentivePermeabilityDialog::Instance())
            delete w;
        // deleteLater only posts an event. Sending the deferred deletions here destroys the
        // objects now instead of leaving them for a later event loop, when the document would be
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(calcwindowtest::dialogs().unscripted(), 0) << "a form came that no step expected";
        // An empty runner is set so that none set during this test outlives it.
        quarn::platform::setModalRunner({});
        PermeabilityTest::TearDown();
    }
    // Shows the sheet through the same entry as the program and gives back the window, or null if
    // none came. It uses EXPECT because ASSERT cannot stand in a function that returns a value;
    // callers therefore assert on the pointer themselves.
    TRepresentivePermeabilityDialog* Open()
    {
        EXPECT_TRUE(calc::ShowCalcDialog(nullptr, PSheet()));
        TRepresentivePermeabilityDialog* w = TRepresentivePermeabilityDialog::Instance();
        if (w) {
            calcwindowtest::Expose(w);
            // Called directly, so the loading of the sheet does not depend on the platform really
            // activating the window.
            w->FormActivate();
        }
        return w;
    }
    // A real click on a settings control, scrolled into view first.
    void clickSetting(TRepresentivePermeabilityDialog* w, QAbstractButton* button)
    {
        // The scroll and the events it posts have to be finished before the click, or the position
        // would be taken from the old layout.
        w->SetupScrollBox->ensureWidgetVisible(button);
        QCoreApplication::processEvents();
        // Radio buttons and check boxes react only over their indicator and text, and the widget
        // may be much wider than both. The click therefore goes 6 pixels from the left edge at
        // half height, onto the indicator, not to the centre.
        if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button))
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
        else
            calcwindowtest::Click(button);
    }
    // Replaces the whole text of a settings field by keys, so the field's edit signals come as
    // they do for a user. The text has to be ASCII, as it goes through keyClicks. It does not
    // press the apply button; the caller does.
    void typeSetting(TRepresentivePermeabilityDialog* w, QLineEdit* edit, const QString& text)
    {
        w->SetupScrollBox->ensureWidgetVisible(edit);
        QCoreApplication::processEvents();
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // A delivered folder taken in afresh, in m/s, with one layer "A" over
    // every boring of the whole data set.
    bool TakeInWithOneLayer(const QString& index)
    {
        // The take-in has to be installed before ImportBoringFolder is called. Clear drops the
        // content made in SetUp, so a, b and site must not be used after this method; its callers
        // fetch the layer again by name. On a failed import the document stays cleared and false
        // is returned.
        takein::InstallTakeIn();
        document()->Clear();
        if (!document()->ImportBoringFolder(index))
            return false;
        // Set after the import and not before Clear, so that m/s is the unit in force when the
        // window opens.
        GetCurrentOptions().SetPermeabilityUnit(ecPermeabilityUnit::meter);
        TLayer* layerA = Layer(QStringLiteral("A"));
        TProjectSiteManager* sites = document()->GetProjectSiteManager();
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            TSite* s = sites->GetSite(i);
            // A site already in the group is not added twice.
            if (!WholeGroup()->ContainsSite(s->GetId()))
                WholeGroup()->AddSite(s->GetId());
            // The site's layer depths are replaced by a single record. Its depth of 999.00 is
            // meant to lie below the end of any boring, so every test and sample falls into A.
            quarn::TDepthIntObject record;
            record.Value = layerA->GetId();
            record.Depth = quarn::TDepth(QStringLiteral("999.00"));
            s->SetLayerDepths({record});
        }
        return true;
    }

    // Borrowed pointers filled by SetUp and never deleted here. They hold only as long as the
    // document's content is not cleared or replaced.
    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TSite* site = nullptr;
};

// The constant a= is stored for m/s and shown in the chosen unit: 0.00361 stored is 0.361 in cm/s.
// The steps go through apply, a unit change with an edit pending, a reset and a repeated apply,
// and each builds on the state the one before has left.
TEST_F(PermeabilityWindowTest, TheCreagerAIsShownInTheUnitAndOnlyItFollowsAUnitChange)
{
    // Creager's estimate needs the 20 % size, so this sample gives the layer a result that can
    // change later on.
    AddParticle(site, a, {.d20 = QStringLiteral("0.2")});
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, false, false, ecMethod::creager, true);
    ASSERT_DOUBLE_EQ(object->GetCreagerA(), 0.00361);
    ASSERT_FALSE(quarn::IsNoValueDouble(RowOf(object, a)->GetResult()));
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->SetupTab);
    EXPECT_TRUE(w->muCmSec->isChecked());
    EXPECT_EQ(w->CreagerAEdit->text(), QStringLiteral("0.361"));
    EXPECT_EQ(w->RecomValALabel->text(), QStringLiteral("a= 0.361"));
    // Filling the fields while loading must not count as an edit.
    EXPECT_FALSE(w->ApplyButton->isEnabled());

    // Typed as shown (cm/s), stored for m/s.
    typeSetting(w, w->CreagerAEdit, QStringLiteral("0.5"));
    EXPECT_TRUE(w->ApplyButton->isEnabled());
    // Read before the apply, since typing alone leaves the object as it was. The mark is cleared
    // next, so a mark found afterwards comes from the apply.
    const double before = RowOf(object, a)->GetResult();
    document()->SetModified(false);
    calcwindowtest::Click(w->ApplyButton);
    EXPECT_DOUBLE_EQ(object->GetCreagerA(), 0.005);
    EXPECT_FALSE(w->ApplyButton->isEnabled());
    EXPECT_TRUE(document()->IsModified());
    // The estimates follow the new constant at once.
    EXPECT_NE(RowOf(object, a)->GetResult(), before);

    // An unapplied edit survives the unit change; only a= is converted.
    clickSetting(w, w->ByRoomPermeabilityCheck);
    // This tick is the pending edit that the unit change must leave alone.
    ASSERT_TRUE(w->ByRoomPermeabilityCheck->isChecked());
    // The field's 0.5 is divided by 100 to 0.005, and the recommended 0.361 becomes 0.00361.
    w->muMSec->trigger();
    EXPECT_EQ(GetCurrentOptions().GetPermeabilityUnit(), ecPermeabilityUnit::meter);
    EXPECT_EQ(w->CreagerAEdit->text(), QStringLiteral("0.005"));
    EXPECT_EQ(w->RecomValALabel->text(), QStringLiteral("a= 0.00361"));
    EXPECT_TRUE(w->ByRoomPermeabilityCheck->isChecked());
    EXPECT_TRUE(w->ApplyButton->isEnabled());
    // The tick is still only in the window; the data set keeps its old setting until an apply.
    EXPECT_FALSE(object->GetCalcByRoomPermeability());

    // Back to cm/s, 0.005 times 100 is 0.5. The second trigger chooses the unit already in force
    // and must not convert again, which would show 50.
    w->muCmSec->trigger();
    EXPECT_EQ(w->CreagerAEdit->text(), QStringLiteral("0.5"));
    w->muCmSec->trigger();
    EXPECT_EQ(w->CreagerAEdit->text(), QStringLiteral("0.5"));

    // 戻す drops the unapplied edits.
    calcwindowtest::Click(w->ResetButton);
    EXPECT_FALSE(w->ByRoomPermeabilityCheck->isChecked());
    EXPECT_FALSE(w->ApplyButton->isEnabled());
    EXPECT_DOUBLE_EQ(object->GetCreagerA(), 0.005);

    // The same a= typed and applied again changes nothing: no mark.
    document()->SetModified(false);
    typeSetting(w, w->CreagerAEdit, QStringLiteral("0.5"));
    calcwindowtest::Click(w->ApplyButton);
    EXPECT_DOUBLE_EQ(object->GetCreagerA(), 0.005);
    EXPECT_FALSE(document()->IsModified());
}

// With the automatic unit the window behaves as for m/s: the menu marks m/s, and numbers are
// neither multiplied when shown nor divided when read.
TEST_F(PermeabilityWindowTest, AutomaticUnitReadsAndShowsAsMetersEverywhere)
{
    GetCurrentOptions().SetPermeabilityUnit(ecPermeabilityUnit::automatic);
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, false, false, ecMethod::hazen, true);
    AddParticle(site, a, {.d10 = QStringLiteral("0.1"), .d20 = QStringLiteral("0.2")});
    // The sample was added after the data set, so the estimate has to be calculated once more
    // before the window opens.
    object->Recalculate();
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->muMSec->isChecked());
    clickPage(w->Pages, w->SetupTab);
    EXPECT_EQ(w->CreagerAEdit->text(), QStringLiteral("0.00361"));
    EXPECT_EQ(w->RecomValALabel->text(), QStringLiteral("a= 0.00361"));

    clickPage(w->Pages, w->EstimateFromParticleSizeTab);
    TAdvStringGrid* g = w->EstimateFromParticleSizeTab->Sheet;
    // The column for C exists for the Hazen estimate; a negative number would mean that the sheet
    // has none.
    ASSERT_GE(w->PsCoefficientCCol, 0);
    // The stored C of 1.0 is shown with two decimals in m/s; in cm/s the same value reads 100.
    EXPECT_EQ(g->Cells(w->PsCoefficientCCol, 1), QStringLiteral("1.00"));
    EXPECT_EQ(w->CoefficientCNames().at(1), QStringLiteral("粒径のそろった砂(1.5)"));
    // A value typed as labelled is stored as it is, not a hundredth of it.
    typeIntoCell(g, w->PsCoefficientCCol, 1, QStringLiteral("1.3"));
    // 1.3 has to arrive as 1.3. Read as cm/s it would be stored as 0.013.
    calc::TRepresentivePermeabilityCalcData* row = RowOf(object, a);
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->GetParticleSizeColumn()->GetCell(0)->GetHazenC(), 1.3);
}

// C is stored for m/s, so cm/s shows it a hundred times larger. Each accepted value has to reach
// the cell, the layer's value and the project mark in one step, and a refused one has to leave all
// three alone.
TEST_F(PermeabilityWindowTest, CoefficientCIsShownAndReadInTheUnitAndRecalculatesTheLayer)
{
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, false, false, ecMethod::hazen, true);
    AddParticle(site, a, {.d10 = QStringLiteral("0.1")});
    // The sample came after the data set, so the rows are rebuilt to take it in and then
    // calculated.
    object->RebuildDatas();
    object->Recalculate();
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->EstimateFromParticleSizeTab);
    TAdvStringGrid* g = w->EstimateFromParticleSizeTab->Sheet;
    // The literal column numbers below rest on this order: 2 is C, 3 the 10 % size, 4 the
    // coefficient and 5 the reject box.
    EXPECT_EQ(heads(g),
              (QStringList{"地点・孔番", "試料番号", "係数C", "10%粒径(mm)", "透水係数(cm/秒)", "棄却", "備考"}));
    calc::TRepresentivePermeabilityCalcData* row = RowOf(object, a);
    ASSERT_NE(row, nullptr);
    P::TParticleSizeCell* cell = row->GetParticleSizeColumn()->GetCell(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("100"));
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("0.1"));

    // One text typed into C and what must follow. marks defaults to the opposite of refused,
    // because an accepted value normally changes the project; the repeated value overrides it with
    // false, being accepted without a change.
    struct Case {
        const char* typed;
        double stored;
        const char* shown;
        bool refused;
        bool marks = !refused;
    };
    // The cases depend on their order. The list entry gives its bracketed number, 150 / 100 = 1.5;
    // then 120 gives 1.2; the repeat has to find 1.2 already stored; and "abc" has to leave that
    // 1.2 in place.
    const Case cases[] = {
        {"粒径のそろった砂(150)", 1.5, "150", false},
        {"120", 1.2, "120", false},
        {"120", 1.2, "120", false, false}, // the same value again
        {"abc", 1.2, "120", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        document()->SetModified(false);
        // Messages are cleared for each case, so the comparison below asks for exactly one message
        // on a refusal and none otherwise.
        messages().clear();
        const double before = row->GetResult();
        typeIntoCell(g, 2, 1, QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ(cell->GetHazenC(), c.stored);
        EXPECT_EQ(g->Cells(2, 1), QString::fromUtf8(c.shown));
        EXPECT_EQ(messages().texts(), c.refused ? QStringList{"値が不正です"} : QStringList{});
        EXPECT_EQ(document()->IsModified(), c.marks);
        // The layer's adopted value follows at once, not at the next activation.
        if (c.marks) {
            // Checked only where C really changes; for the repeated and the refused text the
            // result rightly stays the same.
            EXPECT_NE(row->GetResult(), before);
            EXPECT_EQ(w->EstimateFromParticleSizeTab->RepValueEdit->text(),
                      row->GetParticleSizeColumn()->GetValueText());
            // The row's coefficient is compared with the cell's own result, formatted by the
            // sheet, so unit and digits are those of the display.
            EXPECT_EQ(g->Cells(4, 1), PSheet()->FormatValue(quarn::TValiant(cell->GetResult())));
        }
    }

    // The stored 1.2 is only shown differently, 120 as 1.20, and the names in the pick list change
    // their number from 150 to 1.5.
    w->muMSec->trigger();
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("1.20"));
    EXPECT_EQ(w->CoefficientCNames().at(1), QStringLiteral("粒径のそろった砂(1.5)"));

    // The only sample rejected: the layer has no estimate left.
    document()->SetModified(false);
    // Column 5 is the reject box. No other method gives this layer a value, so its result becomes
    // the no-value number and the field is emptied; a zero would be wrong.
    clickCell(g, 5, 1);
    EXPECT_TRUE(cell->GetReject());
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(w->EstimateFromParticleSizeTab->RepValueEdit->text(), QString());
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
}

// The size columns come from the estimate: Creager uses the 20 % size, the simple Hazen formula
// the 10 % size, and a user formula the variables it names. A change of the sheet's columns has to
// keep this order, since the reject column is counted from it.
TEST_F(PermeabilityWindowTest, ParticleSizeColumnsFollowTheEstimateAndTheFormulaInAFixedOrder)
{
    // All three values are given, so a column that is absent is absent because of the method, not
    // for lack of data.
    AddParticle(site, a, {.d10 = QStringLiteral("0.1"), .d20 = QStringLiteral("0.2"), .uc = QStringLiteral("3")});
    struct Case {
        ecMethod method;
        const char* formula;
        QStringList heads;
    };
    // "$D10*$D10" gives one column although the variable stands there twice. "$UC*$D20" names the
    // uniformity first, yet the 20 % size column stays in front. A plain number gives no size
    // column at all.
    const Case cases[] = {
        {ecMethod::creager, "", {"地点・孔番", "試料番号", "20%粒径(mm)", "透水係数(cm/秒)", "棄却", "備考"}},
        {ecMethod::simple_hazen, "", {"地点・孔番", "試料番号", "10%粒径(mm)", "透水係数(cm/秒)", "棄却", "備考"}},
        {ecMethod::user_define,
         "$D10*$D10",
         {"地点・孔番", "試料番号", "10%粒径(mm)", "透水係数(cm/秒)", "棄却", "備考"}},
        {ecMethod::user_define,
         "$UC*$D20",
         {"地点・孔番", "試料番号", "20%粒径(mm)", "均等係数", "透水係数(cm/秒)", "棄却", "備考"}},
        {ecMethod::user_define, "0.001", {"地点・孔番", "試料番号", "透水係数(cm/秒)", "棄却", "備考"}},
    };
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, false, false, ecMethod::creager, false);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        // The formula is set before the method, so it is already in place when the user estimate
        // is switched on.
        object->SetExpression(QString::fromUtf8(c.formula));
        object->SetMethods(false, false, c.method, false);
        // The data set was changed behind the window; activating it again makes the window read
        // the new method.
        w->FormActivate();
        clickPage(w->Pages, w->EstimateFromParticleSizeTab);
        TAdvStringGrid* g = w->EstimateFromParticleSizeTab->Sheet;
        EXPECT_EQ(heads(g), c.heads);
        // The reject column is the last but one: 5 for seven heads, 3 for five.
        EXPECT_EQ(w->PsRejectCol, c.heads.size() - 2);
        EXPECT_EQ(g->Cells(0, 1), QStringLiteral("B-1"));
        // Leaving the page makes the click of the next round a real page change, which fills the
        // sheet anew.
        clickPage(w->Pages, w->SummaryTab);
    }
    // The variable columns show the cell's sizes.
    TAdvStringGrid* g = w->EstimateFromParticleSizeTab->Sheet;
    // The method is still the user formula from the last case, and the summary is shown. Entering
    // the page has to rebuild the columns for the changed formula, so the column numbers are read
    // only after the click.
    object->SetExpression(QStringLiteral("$UC*$D20"));
    clickPage(w->Pages, w->EstimateFromParticleSizeTab);
    EXPECT_EQ(g->Cells(w->PsD20Col, 1), QStringLiteral("0.2"));
    EXPECT_EQ(g->Cells(w->PsUniformityCol, 1), QStringLiteral("3"));
}

// Follows one reject from the check box through the layer's value to the summary, with two field
// tests whose mean is geometric.
TEST_F(PermeabilityWindowTest, FieldRejectChangesTheLayerAndTheSummarysAdoptedValue)
{
    organize::TSimpleData* first = AddField(site, a, QStringLiteral("1.0E-04"));
    AddField(site, a, QStringLiteral("1.0E-06"));
    // Values 1 and 2 are the ends of the test's depth range. The second test gets none, so its row
    // shows only the mark between them.
    first->SetValueText(1, QStringLiteral("1.00"));
    first->SetValueText(2, QStringLiteral("2.00"));
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, true, false, ecMethod::undefined, true);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    // With the field method and direct values on, the other test pages hide.
    EXPECT_FALSE(w->Pages->isTabVisible(w->Pages->indexOf(w->CalcByRoomPermeabilityTab)));
    EXPECT_FALSE(w->Pages->isTabVisible(w->Pages->indexOf(w->EstimateFromParticleSizeTab)));
    EXPECT_TRUE(w->Pages->isTabVisible(w->Pages->indexOf(w->UserInputTab)));
    // Cleared once the window is open, so the check further down covers just the showing of the
    // page.
    document()->SetModified(false);

    clickPage(w->Pages, w->CalcBySitePermeabilityTab);
    TStrengthLayerPage* page = w->CalcBySitePermeabilityTab;
    TAdvStringGrid* g = page->Sheet;
    EXPECT_EQ(heads(g), (QStringList{"地点・孔番", "深度", "透水係数(cm/秒)", "棄却", "備考"}));
    // The head row and one row for each test; sheet row 2 is therefore source 1.
    ASSERT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("B-1"));
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral("1.00～2.00"));
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("～"));
    // Shown in cm/s: the mean of 1e-4 and 1e-6 m/s is 1e-5 m/s.
    EXPECT_EQ(page->RepValueEdit->text(), QStringLiteral("1.0E-03"));
    EXPECT_FALSE(document()->IsModified()) << "showing stores nothing";

    // Column 3 is the reject box. Only 1.0E-04 m/s remains of the two tests, which is 1.0E-02 in
    // cm/s.
    clickCell(g, 3, 2);
    calc::TRepresentivePermeabilityCalcData* row = RowOf(object, a);
    EXPECT_TRUE(row->GetSiteColumn()->GetSource(1)->GetReject());
    EXPECT_EQ(page->RepValueEdit->text(), QStringLiteral("1.0E-02"));
    EXPECT_TRUE(document()->IsModified());

    // A remark typed into the cell is trimmed; the one above the sheet not.
    typeIntoCell(g, 4, 1, QStringLiteral(" dry "));
    EXPECT_EQ(row->GetSiteColumn()->GetSource(0)->GetComment(), QStringLiteral("dry"));
    // This field holds the remark of the whole layer for this method, kept apart from the remarks
    // of the single tests.
    QTest::mouseClick(page->CommentEdit, Qt::LeftButton);
    QTest::keyClicks(page->CommentEdit, QStringLiteral("x "));
    EXPECT_EQ(row->GetSiteColumn()->GetComment(), QStringLiteral("x "));

    clickPage(w->Pages, w->SummaryTab);
    TAdvStringGrid* s = w->SummarySheet;
    // The summary's row 0 carries the group heads and row 1 the column names, so layer A starts at
    // row 2 and B at row 3.
    const int adopted = columnOf(s, QStringLiteral("採用値"), 1);
    ASSERT_GE(adopted, 0);
    EXPECT_EQ(s->Cells(adopted, 2), QStringLiteral("1.0E-02"));
    EXPECT_EQ(s->Cells(0, 0).isEmpty(), true);
    EXPECT_EQ(s->Cells(3, 0), QStringLiteral("透水係数(cm/秒)"));
}

// Each test row shows its own test's coefficient, so that the user sees
// which test to reject; the layer's mean stays in 代表値 and the summary.
TEST_F(PermeabilityWindowTest, TestRowsShowTheirOwnTestsValueInTheUnit)
{
    // The pairs show which mean is used: the room tests 4.0E-08 and 1.0E-08 give 2.0E-08 as
    // geometric mean, where an arithmetic one would give 2.5E-08.
    AddField(site, a, QStringLiteral("1.0E-04"));
    AddField(site, a, QStringLiteral("1.0E-06"));
    AddRoom(site, a, QStringLiteral("4.0E-08"));
    AddRoom(site, a, QStringLiteral("1.0E-08"));
    AddDataSet(nullptr, true, true, ecMethod::undefined, true);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        ecPermeabilityUnit unit;
        QStringList field;
        QString fieldMean;
        QStringList room;
        QString roomMean;
    };
    // The rows show three digits and the mean two. The m/s case comes last, and the summary checks
    // after the loop rely on that unit still being set.
    const Case cases[] = {
        {ecPermeabilityUnit::centimeter, {"1.00E-02", "1.00E-04"}, "1.0E-03", {"4.00E-06", "1.00E-06"}, "2.0E-06"},
        {ecPermeabilityUnit::meter, {"1.00E-04", "1.00E-06"}, "1.0E-05", {"4.00E-08", "1.00E-08"}, "2.0E-08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        (c.unit == ecPermeabilityUnit::centimeter ? w->muCmSec : w->muMSec)->trigger();
        // Both test pages go through the same checks. The two tuples have to be of one type to
        // stand in one list, so both pages need the same class.
        for (const auto& [page, values, mean] : {std::tuple{w->CalcBySitePermeabilityTab, c.field, c.fieldMean},
                                                 std::tuple{w->CalcByRoomPermeabilityTab, c.room, c.roomMean}}) {
            clickPage(w->Pages, page);
            TAdvStringGrid* g = page->Sheet;
            ASSERT_EQ(g->RowCount(), 3);
            EXPECT_EQ((QStringList{g->Cells(2, 1), g->Cells(2, 2)}), values);
            EXPECT_EQ(page->RepValueEdit->text(), mean);
        }
    }
    clickPage(w->Pages, w->SummaryTab);
    EXPECT_EQ(w->SummarySheet->Cells(w->SummaryBySiteCol, 2), QStringLiteral("1.0E-05"));
    EXPECT_EQ(w->SummarySheet->Cells(w->SummaryByRoomCol, 2), QStringLiteral("2.0E-08"));
}

// The numbers of every page follow the unit option, so every value head
// says the unit shown, and follows a change of the option on the page.
TEST_F(PermeabilityWindowTest, EveryValueHeadCarriesTheUnitUnderBothOptions)
{
    AddField(site, a, QStringLiteral("1.0E-04"));
    AddRoom(site, a, QStringLiteral("4.0E-08"));
    AddParticle(site, a, {.d10 = QStringLiteral("0.1")});
    // All methods are switched on, because a page whose method is off hides its tab and could not
    // be clicked.
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, true, true, ecMethod::hazen, true);
    object->RebuildDatas();
    object->Recalculate();
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* unit;
        QAction* menu;
        QString k;
    };
    // The actions belong to the window, so the cases are built after it has opened. The first one
    // chooses the unit already in force, the second really changes it.
    const Case cases[] = {{"cm/s", w->muCmSec, QStringLiteral("透水係数(cm/秒)")},
                          {"m/s", w->muMSec, QStringLiteral("透水係数(m/秒)")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // The option changed while a test page is shown: its head follows at once.
        clickPage(w->Pages, w->CalcBySitePermeabilityTab);
        c.menu->trigger();
        EXPECT_EQ(heads(w->CalcBySitePermeabilityTab->Sheet), (QStringList{"地点・孔番", "深度", c.k, "棄却", "備考"}));
        clickPage(w->Pages, w->CalcByRoomPermeabilityTab);
        EXPECT_EQ(heads(w->CalcByRoomPermeabilityTab->Sheet), (QStringList{"地点・孔番", "深度", c.k, "棄却", "備考"}));
        clickPage(w->Pages, w->EstimateFromParticleSizeTab);
        EXPECT_EQ(heads(w->EstimateFromParticleSizeTab->Sheet),
                  (QStringList{"地点・孔番", "試料番号", "係数C", "10%粒径(mm)", c.k, "棄却", "備考"}));
        clickPage(w->Pages, w->UserInputTab);
        // The direct value head differs only in its first word, so "透水係数(cm/秒)" becomes
        // "設定値(cm/秒)" with the unit kept.
        EXPECT_EQ(w->UserInputTab->UserSheet->Cells(4, 0),
                  QString(c.k).replace(QStringLiteral("透水係数"), QStringLiteral("設定値")));
        clickPage(w->Pages, w->SummaryTab);
        EXPECT_EQ(w->SummarySheet->Cells(3, 0), c.k);
    }
}

// Direct values and remarks are stored while they are typed, with no apply step. Both therefore
// have to go to the row selected at that moment.
TEST_F(PermeabilityWindowTest, DirectValuesAreTypedInTheUnitAndRemarksStayWithTheirRow)
{
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, false, false, ecMethod::undefined, true);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->UserInputTab);
    TUserInputPage* page = w->UserInputTab;
    ASSERT_EQ(page->UserLayerEdit->text(), QStringLiteral("A"));
    document()->SetModified(false);

    // 0.001 typed in cm/s is stored as 0.00001 m/s, and the sheet shows it again in cm/s as
    // 1.0E-03.
    QTest::mouseClick(page->UserInputEdit, Qt::LeftButton);
    QTest::keyClicks(page->UserInputEdit, QStringLiteral("0.001"));
    calc::TRepresentivePermeabilityCalcData* rowA = RowOf(object, a);
    EXPECT_DOUBLE_EQ(rowA->GetUserColumn()->GetResultValue(), 0.00001);
    EXPECT_EQ(page->UserSheet->Cells(4, 1), QStringLiteral("1.0E-03"));
    EXPECT_TRUE(document()->IsModified());

    // Emptied: no value.
    page->UserInputEdit->selectAll();
    QTest::keyClick(page->UserInputEdit, Qt::Key_Delete);
    // An empty field means no value; a stored 0 would count as a coefficient.
    EXPECT_TRUE(quarn::IsNoValueDouble(rowA->GetUserColumn()->GetResultValue()));
    EXPECT_EQ(page->UserSheet->Cells(4, 1), QString());

    // A remark of A does not follow the selection into B.
    QTest::mouseClick(page->UserCommentEdit, Qt::LeftButton);
    QTest::keyClicks(page->UserCommentEdit, QStringLiteral("a"));
    // Row 2 is layer B. Its remark is still empty, so the field must not keep the "a" typed for A.
    clickCell(page->UserSheet, 1, 2);
    ASSERT_EQ(page->UserLayerEdit->text(), QStringLiteral("B"));
    EXPECT_EQ(page->UserCommentEdit->text(), QString());
    QTest::mouseClick(page->UserCommentEdit, Qt::LeftButton);
    QTest::keyClicks(page->UserCommentEdit, QStringLiteral("b"));
    calc::TRepresentivePermeabilityCalcData* rowB = RowOf(object, b);
    // Both rows are read at the end, so writing B's remark over A's would show as well.
    EXPECT_EQ(rowA->GetUserColumn()->GetComment(), QStringLiteral("a"));
    EXPECT_EQ(rowB->GetUserColumn()->GetComment(), QStringLiteral("b"));
}

// Two data sets in two groups tell the two apply buttons apart: one writes to the data set shown,
// the other to every data set of the sheet.
TEST_F(PermeabilityWindowTest, SettingsLoadApplyAndReachEveryDataSet)
{
    group::TGroup* second = AddGroup(QStringLiteral("B"));
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, true, false, ecMethod::undefined, true);
    calc::TRepresentivePermeabilityCalcObject* other = AddDataSet(second, true, false, ecMethod::undefined, true);
    ASSERT_NE(other, nullptr);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->SetupTab);
    // With no estimate chosen the radio still stands on Creager; the check box alone says whether
    // an estimate is made.
    EXPECT_TRUE(w->CreagerRadio->isChecked());
    EXPECT_FALSE(w->EstimateFromParticleSizeCheck->isChecked());
    document()->SetModified(false);

    // A radio without the estimate box still means no estimate.
    clickSetting(w, w->HazenRadio);
    calcwindowtest::Click(w->ApplyButton);
    // The Hazen radio alone must neither switch the estimate on nor mark the project.
    EXPECT_EQ(object->GetCalcByParticleSize(), ecMethod::undefined);
    EXPECT_FALSE(document()->IsModified()) << "nothing changed";

    clickSetting(w, w->EstimateFromParticleSizeCheck);
    clickSetting(w, w->HazenRadio);
    typeSetting(w, w->HazenTEdit, QStringLiteral("20"));
    clickSetting(w, w->ByRoomPermeabilityCheck);
    calcwindowtest::Click(w->ApplyAllTabsButton);
    // The second data set is not shown in the window, so its values can only have come through the
    // button for all of them.
    for (calc::TRepresentivePermeabilityCalcObject* o : {object, other}) {
        EXPECT_EQ(o->GetCalcByParticleSize(), ecMethod::hazen);
        EXPECT_TRUE(o->GetCalcByRoomPermeability());
        EXPECT_DOUBLE_EQ(o->GetHazenT(), 20.0);
    }
    EXPECT_TRUE(document()->IsModified());
    // The pages of the newly chosen methods appear with the apply; the window need not be opened
    // again.
    EXPECT_TRUE(w->Pages->isTabVisible(w->Pages->indexOf(w->EstimateFromParticleSizeTab)));
    EXPECT_TRUE(w->Pages->isTabVisible(w->Pages->indexOf(w->CalcByRoomPermeabilityTab)));

    // A formula with an error shows the checker's message and is stored all
    // the same.
    clickSetting(w, w->UserRadio);
    typeSetting(w, w->UserExpressionEdit, QStringLiteral("$D10*("));
    EXPECT_FALSE(w->ExpressionMsgLabel->text().isEmpty());
    calcwindowtest::Click(w->ApplyButton);
    EXPECT_EQ(object->GetExpression(), QStringLiteral("$D10*("));
    EXPECT_EQ(object->GetCalcByParticleSize(), ecMethod::user_define);
    // Nothing is compared here: the stored, unfinished formula just has to go through a
    // calculation without bringing the program down.
    object->Recalculate();
}

// Looking at the sheet must never ask the user to save. The first half takes steps that change
// nothing; the second shows that a real change of digits or unit does mark the project.
TEST_F(PermeabilityWindowTest, OpeningClosingAndMenusWithoutChangeLeaveTheMark)
{
    AddField(site, a, QStringLiteral("1.0E-04"));
    AddDataSet(nullptr, true, true, ecMethod::creager, true);
    // Cleared before Open, so a mark set by the opening itself would be found too.
    document()->SetModified(false);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    // The casts give the list one element type, since the pages are of different classes. Every
    // method is on, so each tab can be clicked.
    for (QWidget* page : {static_cast<QWidget*>(w->SummaryTab), static_cast<QWidget*>(w->CalcBySitePermeabilityTab),
                          static_cast<QWidget*>(w->CalcByRoomPermeabilityTab),
                          static_cast<QWidget*>(w->EstimateFromParticleSizeTab),
                          static_cast<QWidget*>(w->UserInputTab), w->SetupTab})
        clickPage(w->Pages, page);
    // cm/s and two digits are already in force, so choosing them again is no change.
    w->muCmSec->trigger();
    w->maDigit2->trigger();
    calcwindowtest::Click(w->ResetButton);
    EXPECT_FALSE(document()->IsModified());

    w->maDigit3->trigger();
    EXPECT_EQ(PSheet()->GetAccuracy(), quarn::ecAccuracy::sig_degit_3);
    EXPECT_TRUE(document()->IsModified());
    document()->SetModified(false);
    w->muMSec->trigger();
    EXPECT_TRUE(document()->IsModified());
    document()->SetModified(false);
    // Closing leaves the deletion of the window to a posted event, which is sent at once so that
    // Instance can be checked.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(TRepresentivePermeabilityDialog::Instance(), nullptr);
}

// A delivered boring with two field permeability tests, one layer over the
// whole data set.
TEST_F(PermeabilityWindowTest, DeliveredFieldTestsGiveTheLayerValueAndARejectIsKept)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(
        TakeInWithOneLayer(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210451704803/BORING.XML")));
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, true, false, ecMethod::undefined, true);
    ASSERT_NE(object, nullptr);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->CalcBySitePermeabilityTab);
    TStrengthLayerPage* page = w->CalcBySitePermeabilityTab;
    // The head row and two tests.
    ASSERT_EQ(page->Sheet->RowCount(), 3) << "two field tests";
    EXPECT_EQ(page->RepValueEdit->text(), QStringLiteral("1.0E-04"));
    document()->SetModified(false);
    clickCell(page->Sheet, 3, 1);
    EXPECT_TRUE(document()->IsModified());
    // Taken before the window closes, to be compared with the value after the project is read
    // back.
    const QString afterReject = page->RepValueEdit->text();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Saving, clearing and opening replaces every object. The sheet, the layer and the row are
    // looked up again below, as object and page no longer stand for anything.
    const QString path = tempPath(QStringLiteral("road-k.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    auto* sheet = dynamic_cast<calc::TRepresentivePermeabilityCalc*>(calcs()->FindByKind(10));
    ASSERT_NE(sheet, nullptr);
    calc::TRepresentivePermeabilityCalcData* row = RowOf(sheet->GetPermeabilityObject(0), Layer(QStringLiteral("A")));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetSiteColumn(), nullptr);
    // Sheet row 1 was clicked, which is source 0; the other test has to come back unrejected.
    EXPECT_TRUE(row->GetSiteColumn()->GetSource(0)->GetReject());
    EXPECT_FALSE(row->GetSiteColumn()->GetSource(1)->GetReject());
    EXPECT_EQ(row->GetSiteColumn()->GetValueText(), afterReject);
}

// A delivered boring log with two field permeability tests of 1.09E-3 and
// 2.18E-3 cm/s in one layer: each row shows its own test, 代表値 the mean;
// and the grain-size estimates of its sand samples, by every estimate, lie
// where sands lie and within a factor of ten of Creager's.
TEST_F(PermeabilityWindowTest, DeliveredTestsShowTheirOwnValuesAndSandEstimatesAgree)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(
        TakeInWithOneLayer(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230752003839/BORING.XML")));
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, true, false, ecMethod::creager, true);
    ASSERT_NE(object, nullptr);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->CalcBySitePermeabilityTab);
    TStrengthLayerPage* page = w->CalcBySitePermeabilityTab;
    ASSERT_EQ(page->Sheet->RowCount(), 3) << "two field tests";
    // The log's 1.09E-3 cm/s is 1.09E-05 in m/s, the unit set by the take-in helper.
    EXPECT_EQ((QStringList{page->Sheet->Cells(2, 1), page->Sheet->Cells(2, 2)}), (QStringList{"1.09E-05", "2.18E-05"}));
    // The geometric mean of 1.09 and 2.18 is about 1.54, shown as 1.5; an arithmetic mean of about
    // 1.64 would show 1.6.
    EXPECT_EQ(page->RepValueEdit->text(), QStringLiteral("1.5E-05"));

    // The sand samples (sand at least half, fines below 15 %: sands and
    // sands with some fines), by their sheet row, per estimate, as the
    // particle-size page shows them.
    const auto estimates = [&](ecMethod method) {
        object->SetMethods(true, false, method, true);
        w->FormActivate();
        clickPage(w->Pages, w->EstimateFromParticleSizeTab);
        std::map<std::pair<QString, QString>, double> byRow;
        // Fetched after the method is set, since the column belongs to that choice. Without a
        // column the loop does not run and the map stays empty.
        P::TByParticleSizeColumn* column = RowOf(object, Layer(QStringLiteral("A")))->GetParticleSizeColumn();
        TAdvStringGrid* g = w->EstimateFromParticleSizeTab->Sheet;
        for (int i = 0; column && i < column->GetCellCount(); ++i) {
            organize::TParticleSizeData* data = column->GetCell(i)->GetParticleSizeData();
            if (!data)
                continue;
            const quarn::TValiant fines = data->GetValue(organize::TParticleSizeTest::kFinePc);
            // A negative index means that the sample has no sand share; the empty value made from
            // it drops the sample below.
            const int32_t sandAt = data->FindValueIndex(QStringLiteral("sand"));
            const quarn::TValiant sand = sandAt < 0 ? quarn::TValiant() : data->GetValue(sandAt);
            // Fines of exactly 15 % are left out and sand of exactly 50 % is kept. A sample with
            // 12 % fines and 60 % sand counts; one with either share missing does not.
            if (fines.IsEmpty() || sand.IsEmpty() || fines.ToDouble() >= 15.0 || sand.ToDouble() < 50.0)
                continue;
            // Cell i stands in sheet row i + 1, below the head.
            const QString shown = g->Cells(w->PsPermeabilityCol, i + 1);
            EXPECT_FALSE(shown.isEmpty()) << i;
            byRow[{g->Cells(0, i + 1), g->Cells(1, i + 1)}] = shown.toDouble();
        }
        // Back to the summary, so the click of the next call enters the page anew and fills it for
        // the new estimate.
        clickPage(w->Pages, w->SummaryTab);
        return byRow;
    };
    const auto creager = estimates(ecMethod::creager);
    ASSERT_FALSE(creager.empty()) << "sand samples with D20";
    // Counts the samples found under both estimates. Without it the loops could compare nothing
    // and the test would still pass.
    int compared = 0;
    for (ecMethod method : {ecMethod::simple_hazen, ecMethod::hazen}) {
        for (const auto& [sample, k] : estimates(method)) {
            SCOPED_TRACE(QString(sample.first + u' ' + sample.second).toStdString());
            EXPECT_GE(k, 1e-6);
            EXPECT_LE(k, 1e-3);
            // A sample may have the size one formula needs and lack the other's, so one without a
            // Creager value is passed over.
            const auto other = creager.find(sample);
            if (other == creager.end())
                continue;
            EXPECT_LE(k / other->second, 10.0);
            EXPECT_GE(k / other->second, 0.1);
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

// A method chosen in 選択 is adopted, and a layer that refers to this one
// shows the new value in its own row at once.
TEST_F(PermeabilityWindowTest, SummaryChoiceUpdatesTheReferringRowsAtOnce)
{
    AddField(site, a, QStringLiteral("1.0E-04"));
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, true, false, ecMethod::undefined, true);
    calc::TRepresentivePermeabilityCalcData* rowA = RowOf(object, a);
    calc::TRepresentivePermeabilityCalcData* rowB = RowOf(object, b);
    // A has a field value of 1.0E-02 cm/s and a direct value of 2.0E-04 cm/s. Method 0 adopts the
    // field tests and 3 the direct value; B adopts 3 and takes its value from A, so it has to
    // follow A's choice.
    rowA->SetUserValue(0.000002);
    rowA->SetSelectedMethod(0);
    rowB->SetUserReference(rowA->GetId());
    rowB->SetSelectedMethod(3);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->SummaryTab);
    TAdvStringGrid* s = w->SummarySheet;
    ASSERT_GE(w->SummarySelectCol, 0);
    // The unit stands on the first column of the group only; the next head is blank.
    EXPECT_EQ(heads(s).mid(3, 2), (QStringList{"透水係数(cm/秒)", ""}));
    EXPECT_EQ(s->Cells(w->SummarySelectCol, 2), QStringLiteral("現場透水試験より"));
    EXPECT_EQ(s->Cells(w->SummaryResultCol, 2), QStringLiteral("1.0E-02"));
    EXPECT_EQ(s->Cells(w->SummaryUserCol, 3), QStringLiteral("1.0E-02"));
    document()->SetModified(false);

    // The choice by keys in the open list: the next item is the direct value.
    clickCell(s, w->SummarySelectCol, 2);
    // The click may already have opened the list. Space is sent only if it has not, because an
    // open editor would take the key itself.
    if (!s->EditMode())
        QTest::keyClick(s, Qt::Key_Space);
    auto* combo = qobject_cast<QComboBox*>(s->InplaceEditor());
    ASSERT_NE(combo, nullptr);
    // With the list closed the Down key goes to the combo box and moves its current item by one.
    combo->hidePopup();
    QTest::keyClick(combo, Qt::Key_Down);
    s->HideInplaceEdit();
    // One step leads from method 0 to 3, because the laboratory and particle-size methods are off
    // and are not offered in between.
    EXPECT_EQ(rowA->GetTypedResultColumn()->GetSelectCol(), 3);
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(s->Cells(w->SummarySelectCol, 2), QStringLiteral("直接指定・参照値"));
    EXPECT_EQ(s->Cells(w->SummaryResultCol, 2), QStringLiteral("2.0E-04"));
    EXPECT_EQ(s->Cells(w->SummaryUserCol, 3), QStringLiteral("2.0E-04"));
    // B's own adopted value has changed as well, although only A's row was edited.
    EXPECT_EQ(s->Cells(w->SummaryResultCol, 3), QStringLiteral("2.0E-04"));

    // The remark, trimmed.
    typeIntoCell(s, w->SummaryCommentCol, 3, QStringLiteral(" see A "));
    EXPECT_EQ(rowB->GetComment(), QStringLiteral("see A"));
}

// File > New (the document cleared) closes the window.
TEST_F(PermeabilityWindowTest, ClearingTheDocumentClosesTheWindow)
{
    AddDataSet(nullptr, true, false, ecMethod::undefined, true);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->CalcBySitePermeabilityTab);
    document()->Clear();
    // Instance has to be null right after the clearing, before the deferred deletion runs, so
    // nothing can reach a window that is on its way out.
    EXPECT_EQ(TRepresentivePermeabilityDialog::Instance(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A notice with no window open has to pass without effect.
    TRepresentivePermeabilityDialog::Notify(QStringLiteral("透水係数"));
}

// File > Open of a saved project and a take-in replace the document: the
// window closes before the old sheet is freed, a remark left open in its
// editor reaches neither document, and the window opened again shows the
// new one.
TEST_F(PermeabilityWindowTest, OpeningAProjectOrATakeInClosesTheWindowWithoutTouchingTheOldSheet)
{
    AddDataSet(nullptr, true, false, ecMethod::undefined, true);
    const QString path = tempPath(QStringLiteral("replaced-k.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // The import hooks are shared by the whole program, so the present ones are kept and put back
    // at the end.
    const TImportHooks before = GetImportHooks();
    TImportHooks hooks;
    // A take-in that reads nothing and reports success; only the replacing of the document around
    // it is of interest.
    hooks.ImportBoringLogFile = [](const QString&, TDataManager*) { return true; };
    SetImportHooks(hooks);
    // One way of replacing the document; replace returns whether it succeeded.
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
        // A QPointer turns null when its object is destroyed, so it can tell a window really
        // deleted from one only closed.
        QPointer<TRepresentivePermeabilityDialog> w = Open();
        ASSERT_TRUE(w);
        clickPage(w->Pages, w->SummaryTab);
        TAdvStringGrid* s = w->SummarySheet;
        ASSERT_GE(w->SummaryCommentCol, 0);
        clickCell(s, w->SummaryCommentCol, 2);
        QTest::keyClick(s, Qt::Key_Space);
        auto* line = qobject_cast<QLineEdit*>(s->InplaceEditor());
        ASSERT_NE(line, nullptr);
        // No Return follows: the editor stays open with unsaved text while the document is
        // replaced beneath it.
        typeText(line, QStringLiteral("pending"));

        ASSERT_TRUE(c.replace());
        EXPECT_EQ(TRepresentivePermeabilityDialog::Instance(), nullptr);
        // Lets the event loop handle what is waiting, then carries out the deferred deletion,
        // after which the pointer has to be null.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        TRepresentivePermeabilityDialog::Notify(QStringLiteral("透水係数"));

        w = Open();
        ASSERT_TRUE(w);
        clickPage(w->Pages, w->SummaryTab);
        // Row 2 is layer A. An empty remark shows that closing did not write the pending text into
        // the new document.
        EXPECT_EQ(w->SummarySheet->Cells(w->SummaryCommentCol, 2), QString()) << "the open editor's text was stored";
    }
    SetImportHooks(before);
}

// Another window's notice reaches an inactive window: the shown page is
// redrawn on this sheet's own name only, and the settings page keeps the
// user's unapplied edits.
TEST_F(PermeabilityWindowTest, NoticesRedrawAnInactiveWindowOnTheSheetsOwnName)
{
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, true, false, ecMethod::undefined, true);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    clickPage(w->Pages, w->SummaryTab);
    QWidget other;
    other.show();
    other.activateWindow();
    // The test needs the window to be inactive. Where the platform does not move the activation
    // there is nothing to check, so it is skipped and does not fail.
    if (!QTest::qWaitForWindowActive(&other) || w->isActiveWindow())
        GTEST_SKIP() << "the platform does not move the activation to another window";
    // Set on the row directly, so the window cannot know of it until a notice makes it redraw.
    RowOf(object, a)->SetComment(QStringLiteral("外から"));
    for (const char* name : {"代表N値", "代表せん断速度", "site"}) {
        TRepresentivePermeabilityDialog::Notify(QString::fromUtf8(name));
        EXPECT_TRUE(w->SummarySheet->Cells(w->SummaryCommentCol, 2).isEmpty()) << name;
    }
    TRepresentivePermeabilityDialog::Notify(QStringLiteral("透水係数"));
    EXPECT_EQ(w->SummarySheet->Cells(w->SummaryCommentCol, 2), QStringLiteral("外から"));

    // The settings page keeps its unapplied edit.
    w->SetActivePage(w->SetupTab);
    const bool checked = w->ByRoomPermeabilityCheck->isChecked();
    // setChecked sends no clicked signal, so the edit is reported through SettingsModified by
    // hand. The notice must then leave the tick, the apply button and the shown page alone.
    w->ByRoomPermeabilityCheck->setChecked(!checked);
    w->SettingsModified();
    TRepresentivePermeabilityDialog::Notify(QStringLiteral("透水係数"));
    EXPECT_EQ(w->ByRoomPermeabilityCheck->isChecked(), !checked);
    EXPECT_TRUE(w->ApplyButton->isEnabled());
    EXPECT_EQ(w->ActivePage(), w->SetupTab);
}

// The laboratory page: the tests of the layer's samples, the layer value in
// each row, and a reject that moves the layer's value.
TEST_F(PermeabilityWindowTest, LaboratoryTestsShowTheirSamplesAndARejectMovesTheLayer)
{
    AddRoom(site, a, QStringLiteral("1.0E-04"));
    AddRoom(site, a, QStringLiteral("1.0E-06"));
    calc::TRepresentivePermeabilityCalcObject* object = AddDataSet(nullptr, false, true, ecMethod::undefined, false);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    // Only the laboratory method is on, so the field page and the direct value page are hidden.
    EXPECT_FALSE(w->Pages->isTabVisible(w->Pages->indexOf(w->CalcBySitePermeabilityTab)));
    EXPECT_FALSE(w->Pages->isTabVisible(w->Pages->indexOf(w->UserInputTab)));
    clickPage(w->Pages, w->CalcByRoomPermeabilityTab);
    TStrengthLayerPage* page = w->CalcByRoomPermeabilityTab;
    TAdvStringGrid* g = page->Sheet;
    ASSERT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("B-1"));
    // The geometric mean of 1.0E-04 and 1.0E-06 m/s is 1.0E-05 m/s, shown in cm/s.
    EXPECT_EQ(page->RepValueEdit->text(), QStringLiteral("1.0E-03"));
    // Each test its own value; the layer's mean is 代表値.
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("1.00E-02"));
    EXPECT_EQ(g->Cells(2, 2), QStringLiteral("1.00E-04"));
    document()->SetModified(false);
    clickCell(g, 3, 2);
    calc::TRepresentivePermeabilityCalcData* row = RowOf(object, a);
    EXPECT_TRUE(row->GetRoomColumn()->GetSource(1)->GetReject());
    EXPECT_EQ(page->RepValueEdit->text(), QStringLiteral("1.0E-02"));
    // The laboratory tests are the only method here, so the layer's final result moves with them
    // to the one test left.
    EXPECT_EQ(row->GetResultText(), QStringLiteral("1.0E-02"));
    EXPECT_TRUE(document()->IsModified());
    // Layer B has no tests: one empty row.
    QTest::mouseClick(page->LayerTabs, Qt::LeftButton, Qt::NoModifier, page->LayerTabs->tabRect(1).center());
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->Cells(0, 1), QString());
}

// The digit menu's check mark by the stored accuracy; any other value (an
// older or damaged project) on two digits, the value itself kept.
TEST_F(PermeabilityWindowTest, DigitMenuMarksTheStoredAccuracy)
{
    AddDataSet(nullptr, true, false, ecMethod::undefined, true);
    struct Case {
        int accuracy;
        int item;
    };
    // 7, 8 and 9 stand for the three menu items in order; 2 and 0 match none of them and fall to
    // the middle item.
    const Case cases[] = {{7, 0}, {8, 1}, {9, 2}, {2, 1}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accuracy);
        PSheet()->SetAccuracy(static_cast<quarn::ecAccuracy>(c.accuracy));
        // Cleared after the accuracy is set, so the check below concerns only the opening of the
        // window.
        document()->SetModified(false);
        TRepresentivePermeabilityDialog* w = Open();
        ASSERT_NE(w, nullptr);
        QAction* items[] = {w->maDigit1, w->maDigit2, w->maDigit3};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(items[i]->isChecked(), i == c.item) << i;
        // Marking an item for an unknown value must not write that item's accuracy back to the
        // sheet.
        EXPECT_EQ(static_cast<int>(PSheet()->GetAccuracy()), c.accuracy);
        EXPECT_FALSE(document()->IsModified());
        // Each case needs a new window that reads the accuracy afresh, so this one is removed
        // before the next Open.
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Save, copy and print take the shown page's sheet under its title (a layer
// page's names its shown layer); the settings page has none.
TEST_F(PermeabilityWindowTest, OutputTakesTheShownPagesSheetAndTitle)
{
    AddField(site, a, QStringLiteral("1.0E-04"));
    // The laboratory method is off, so its page is hidden and has no case below.
    AddDataSet(nullptr, true, false, ecMethod::creager, true);
    TRepresentivePermeabilityDialog* w = Open();
    ASSERT_NE(w, nullptr);
    // A page, the sheet it has to offer for output and a part of its title. For the settings page
    // the sheet is null, and its title is not checked.
    struct Case {
        QWidget* page;
        TAdvStringGrid* sheet;
        const char* title;
    };
    const Case cases[] = {
        {w->SummaryTab, w->SummarySheet, "代表透水係数総括表"},
        {w->CalcBySitePermeabilityTab, w->CalcBySitePermeabilityTab->Sheet,
         "代表透水係数(A層_現場透水試験による)層別検討結果一覧表"},
        {w->EstimateFromParticleSizeTab, w->EstimateFromParticleSizeTab->Sheet,
         "代表透水係数(A層_粒度による)層別検討結果一覧表"},
        {w->UserInputTab, w->UserInputTab->UserSheet, "代表透水係数(指定値による)検討結果一覧表"},
        {w->SetupTab, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        clickPage(w->Pages, c.page);
        ASSERT_EQ(w->ActivePage(), c.page);
        EXPECT_EQ(w->GetShownSheet(), c.sheet);
        if (c.sheet) {
            // The name only has to contain the title, so other parts around it are allowed.
            EXPECT_TRUE(w->MakePageOutputName(QString()).contains(QString::fromUtf8(c.title)))
                << w->MakePageOutputName(QString()).toStdString();
        }
    }
}
