// The shear resistance angle window on the real sheets (kinds 1, 4, 101):
// the settings it shows and writes, the corrected-N page's choice of
// overburden stress sheets, and the site data selection dialog.

#include "../../calc/Sheartestsupport.h"
#include "windows/calc/Calcwindowtestsupport.h"

#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Tablecalcmethod.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightdata.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"
#include "grid/Advstringgrid.h"
#include "organize/Sptdata.h"
#include "windows/calc/Selectsitedatadlg.h"
#include "windows/calc/Shearresistanceangledlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace calc::shear_resistance_angle;

namespace {

// The click goes to the middle of the tab's rectangle, so a page change runs through the tab bar
// as it does for a user, unlike a direct call of the page setter.
void ClickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

// A real click on a settings control, scrolled into view first.
void ClickSetting(TShearResistanceAngleDialog* w, QAbstractButton* button)
{
    // The scroll is followed by a round of events so that the control has its final place before
    // the click is sent.
    w->SetupScrollBox->ensureWidgetVisible(button);
    QCoreApplication::processEvents();
    // A box or radio stretched across its group takes clicks on its mark.
    if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button))
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    else
        calcwindowtest::Click(button);
}

// The ids run from 100 by position, so three texts give 100, 101 and 102. An id can then not be
// mistaken for an index in the checks. A selected index of -1 stands for no choice.
TSiteDataChoice Entry(const char* name, QStringList texts, int selected)
{
    TSiteDataChoice entry;
    entry.siteName = QString::fromUtf8(name);
    *entry.choiceTexts = texts;
    for (int i = 0; i < texts.size(); ++i)
        entry.choiceIds.push_back(100 + i);
    entry.selectedIndex = selected;
    return entry;
}

// Fixture for the window with two sites, each with layer A down to 10 m and one test row, and with
// real overburden stress sheets. Dialogs are answered by scripts queued in advance; one that no
// script expects is counted and fails the test in TearDown.
class ShearWindowTest : public calctest::ShearTest {
protected:
    // Kind 101 gets its maker as a member, which is built after the base and before SetUp, so a
    // stress sheet created at any point of a test is a real one.
    ShearWindowTest() : realStress_(std::vector<int32_t>{101}, [](int32_t) { return calc::MakeOverburdenStressCalc(); })
    {
    }
    void SetUp() override
    {
        calctest::ShearTest::SetUp();
        // The dialog scripts live outside the fixture and are shared between tests, so they are
        // emptied before they are installed.
        calcwindowtest::dialogs().clear();
        calcwindowtest::dialogs().install();
        // Open goes through ShowCalcDialog, which finds the window by the sheet's kind; without
        // this entry for kind 4 there would be no window to open.
        calc::RegisterCalcDialog(4, &TShearResistanceAngleDialog::Show, &TShearResistanceAngleDialog::Notify);
        a = Layer(QStringLiteral("A"));
        first = SiteWithLayers(QStringLiteral("B-1"), {{a, 10.0}});
        second = SiteWithLayers(QStringLiteral("B-2"), {{a, 10.0}});
        // The two sites differ in their N value, 10 at B-1 and 20 at B-2.
        AddRow(first, a, 10, 300);
        AddRow(second, a, 20, 300);
        AddDataSet();
    }
    void TearDown() override
    {
        // The window is deleted first and pending deferred deletions are carried out next, while
        // the document still exists. The base tear-down comes last, because the window works on
        // the document's sheets, sites and layers.
        if (TShearResistanceAngleDialog* w = TShearResistanceAngleDialog::Instance())
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(calcwindowtest::dialogs().unscripted(), 0) << "a form came that no step expected";
        // The modal runner is global, so an empty one is set to keep this test's scripts from
        // answering dialogs of a later test.
        quarn::platform::setModalRunner({});
        calctest::ShearTest::TearDown();
    }
    TShearResistanceAngleDialog* Open()
    {
        // EXPECT is used because an ASSERT can only stand in a function that returns void. A
        // failed opening comes back as null, which the caller has to check before using the
        // window.
        EXPECT_TRUE(calc::ShowCalcDialog(nullptr, ShearSheet()));
        TShearResistanceAngleDialog* w = TShearResistanceAngleDialog::Instance();
        if (w)
            calcwindowtest::Expose(w);
        return w;
    }
    void ShowPage(TShearResistanceAngleDialog* w, QWidget* page)
    {
        // The index is looked up from the page, so the tests do not depend on the order of the
        // tabs. The ASSERT leaves only this helper; the calling test goes on.
        ClickTab(w->Pages->tabBar(), w->Pages->indexOf(page));
        ASSERT_EQ(w->ActivePage(), page);
    }
    // Looked up anew at each call, as the stress sheet may come into being during a test. Null
    // means either that there is no sheet of kind 101 or that it has no data set for the whole
    // group. The sheet owns the object.
    calc::TOverburdenStressCalcObject* StressObject()
    {
        calc::TBasicCalc* sheet = calcs()->FindByKind(101);
        return sheet ? dynamic_cast<calc::TOverburdenStressCalcObject*>(sheet->FindObjectByGroup(WholeGroup()->GetId()))
                     : nullptr;
    }

    calc::TScopedCalcMaker realStress_;
    TLayer* a = nullptr;
    TSite* first = nullptr;
    TSite* second = nullptr;
};

TEST_F(ShearWindowTest, SettingsShowAndWriteTheirMethods)
{
    calc::TShearResistanceAngleCalcObject* object = AddShearDataSet(nullptr, [](auto& o) {
        // dunham is chosen because no radio stands for it: the window must still show something,
        // and Apply then writes what is shown.
        o.SetNValueCalcMethod(ecNValueCalcMethod::dunham);
        o.SetMax(45.0);
    });
    TShearResistanceAngleDialog* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, w->SetupTab);
    EXPECT_TRUE(w->OsakiRadio->isChecked()) << "dunham has no control of its own";
    EXPECT_EQ(w->MaxEdit->text(), QStringLiteral("45"));
    // isHidden reads the widget's own flag. A mere "not visible" would also be true for a shown
    // group on a page that is not in front.
    EXPECT_TRUE(w->ShearGroup->isHidden());
    // The rock formulas take the natural logarithm, and their labels say so.
    QStringList rockLabels;
    // Labels with either log or ln are collected, so a rock formula written with log would turn up
    // in the list and fail the comparison, not drop out of it unnoticed.
    for (const QLabel* label : w->SetupTab->findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("Φ =")) && label->text().contains(u'N') &&
            (label->text().contains(QStringLiteral("log")) || label->text().contains(QStringLiteral("ln"))))
            rockLabels << label->text();
    EXPECT_EQ(rockLabels, (QStringList{"砂岩・れき岩・深成岩類: Φ = 5.10lnN + 29.3", "安山岩: Φ = 6.82lnN + 21.5",
                                       "泥岩・凝灰岩・凝灰角礫岩: Φ = 0.888lnN + 19.3"}));

    // Only the N1 radio is clicked, yet Apply writes both methods: N1 becomes railroad_soil, and
    // the N value method goes from dunham to osaki, the radio that was standing checked.
    ClickSetting(w, w->RailroadSoilRadio);
    ASSERT_TRUE(w->IsSettingsModified());
    ClickSetting(w, w->ApplyButton);
    EXPECT_EQ(object->GetNValueCalcMethod(), ecNValueCalcMethod::osaki) << "applied as 4";
    EXPECT_EQ(object->GetN1ValueCalcMethod(), ecN1ValueCalcMethod::railroad_soil);
    // The object is changed behind the window's back. Reset is disabled after Apply and its click
    // does nothing, so the new 42.5 can only arrive by leaving the page and coming back.
    object->SetMax(42.5);
    calcwindowtest::Click(w->ResetButton); // disabled: nothing reloads
    ShowPage(w, w->SummaryTab);
    ShowPage(w, w->SetupTab);
    EXPECT_EQ(w->MaxEdit->text(), QStringLiteral("42.5"));

    // Under a railway method the corrected-N sheet shows the quake limit.
    object->SetMethods(false, false, true, true, false, true);
    // A stress sheet is put in directly, so that the corrected-N page finds one and does not open
    // the choice dialog, for which no script is queued.
    object->GetOverburdenStressIds().Add(StressRow(first, 50.0)->GetId());
    ShowPage(w, w->SummaryTab);
    ShowPage(w, w->EstimateFromN1ValueTab);
    EXPECT_EQ(w->EstimateFromN1ValueTab->Sheet->Cells(4, 0), QStringLiteral("地震時の上限値"));
    object->SetN1ValueCalcMethod(ecN1ValueCalcMethod::construction);
    // The corrected-N page is already in front, and a click on the current tab changes no page.
    // The way round by the summary makes the page load again with the new method.
    ShowPage(w, w->SummaryTab);
    ShowPage(w, w->EstimateFromN1ValueTab);
    EXPECT_EQ(w->EstimateFromN1ValueTab->Sheet->Cells(4, 0), QStringLiteral("補正N値"));
    EXPECT_EQ(w->EstimateFromN1ValueTab->Sheet->Cells(3, 0), QStringLiteral("有効上載圧(kN/㎡)"));
}

TEST_F(ShearWindowTest, CorrectedNPageAsksOnceAndNotAfterCancel)
{
    calc::TShearResistanceAngleCalcObject* object =
        AddShearDataSet(nullptr, [](auto& o) { o.SetMethods(false, false, true, true, false, true); });
    TShearResistanceAngleDialog* w = Open();
    ASSERT_NE(w, nullptr);
    QStringList seen;
    // The script notes each site's row, name in column 0 and choice in column 1, and then cancels.
    // It is queued once, so a second question would be counted as unscripted.
    calcwindowtest::dialogs().script([&seen](QDialog& dialog) {
        auto* select = dynamic_cast<TSelectSiteDataDialog*>(&dialog);
        EXPECT_NE(select, nullptr);
        if (select)
            for (int r = 1; r < select->Sheet->RowCount(); ++r)
                seen.append(select->Sheet->Cells(0, r) + "=" + select->Sheet->Cells(1, r));
        return int(QDialog::Rejected);
    });
    // Showing the page while no stress sheet is chosen is what brings up the dialog.
    ShowPage(w, w->EstimateFromN1ValueTab);
    // With no stress sheet in the document, each site starts with the new-sheet choice already
    // set.
    EXPECT_EQ(seen, (QStringList{"B-1=新規作成", "B-2=新規作成"}));
    EXPECT_EQ(object->GetOverburdenStressIds().GetCount(), 0);
    // The refreshes that follow the closed dialog ask nothing (an unscripted
    // dialog would be counted).
    w->FormActivate();
    w->NotifyMessage(QStringLiteral("せん断抵抗角"));
    EXPECT_EQ(calcwindowtest::dialogs().unscripted(), 0);
}

TEST_F(ShearWindowTest, NewSheetsForTwoSitesAndAnEntryWithoutChoice)
{
    calc::TShearResistanceAngleCalcObject* object =
        AddShearDataSet(nullptr, [](auto& o) { o.SetMethods(false, false, true, true, false, true); });
    TShearResistanceAngleDialog* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, w->SetupTab);

    // Accepted without a change, the dialog hands back its preset choices, here a new sheet for
    // each site.
    calcwindowtest::dialogs().script([](QDialog&) { return int(QDialog::Accepted); });
    // Emptied so that the message check below sees only what this choice raised.
    messages().clear();
    ClickSetting(w, w->SetupOverburdenStressReferenceButton);
    ASSERT_NE(StressObject(), nullptr);
    EXPECT_EQ(StressObject()->GetDataCount(), 2) << "one new sheet per site";
    ASSERT_EQ(object->GetOverburdenStressIds().GetCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(StressObject()->FindDataById(object->GetOverburdenStressIds().GetIdAt(i)), nullptr);
    // The test does not fix whether the new sheets can be calculated. It asks the sheets and then
    // demands that the panel and the message agree: both are there if at least one of the two
    // cannot be calculated, and neither if both can.
    bool calculable = true;
    for (int i = 0; i < 2; ++i)
        calculable = calculable && dynamic_cast<calc::TOverburdenStressCalcData*>(
                                       StressObject()->FindDataById(object->GetOverburdenStressIds().GetIdAt(i)))
                                       ->IsCalculable();
    // The settings page is in front, so isVisible would be false in either case. isVisibleTo tells
    // whether the panel would show once its own page does.
    EXPECT_EQ(w->NoAvailableOverburdenStressSheetMsgPanel->isVisibleTo(w->EstimateFromN1ValueTab), !calculable);
    EXPECT_EQ(!messages()
                   .messages()
                   .filter(QStringLiteral("計算できない上載圧計算表があります。上載圧を設定してください"))
                   .isEmpty(),
              !calculable);

    // The first site's choice emptied: that site gets no sheet.
    calcwindowtest::dialogs().script([](QDialog& dialog) {
        auto* select = dynamic_cast<TSelectSiteDataDialog*>(&dialog);
        // Column 1, row 1 is the choice of the first site, B-1; index -1 with an empty text takes
        // the choice away.
        select->Sheet->OnComboChange(select->Sheet, 1, 1, -1, QString());
        return int(QDialog::Accepted);
    });
    ClickSetting(w, w->SetupOverburdenStressReferenceButton);
    // The count goes from 2 to 1: an accepted dialog replaces the list of stress sheets and does
    // not add to it.
    ASSERT_EQ(object->GetOverburdenStressIds().GetCount(), 1);
    auto* kept = dynamic_cast<calc::TOverburdenStressCalcData*>(
        StressObject()->FindDataById(object->GetOverburdenStressIds().GetIdAt(0)));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetSiteId(), second->GetId());
}

// Ac1 (clay, 0–3 m) over As1 (sand, 3–10 m) at No.1, the water at 0.9 m,
// a penetration test of N 5 around 4.3 m; the unit volume weight sheet
// adopts 17.9 for As1 and nothing for Ac1.
class ShearWindowMissingWeightTest : public ShearWindowTest {
protected:
    // Kind 2 gets its maker before SetUp runs, where GetOrCreate(2) needs it.
    ShearWindowMissingWeightTest()
        : realWeights_(std::vector<int32_t>{2}, [](int32_t) { return calc::MakeUnitVolumeWeightCalc(); })
    {
    }
    void SetUp() override
    {
        // The base brings B-1 and B-2, so with No.1 there are three sites here, and the choice
        // dialog has a row for each of them.
        ShearWindowTest::SetUp();
        ac1 = Layer(QStringLiteral("Ac1"));
        ac1->SetSoilType(ecRockSoilType::cray);
        as1 = Layer(QStringLiteral("As1"));
        as1->SetSoilType(ecRockSoilType::sand);
        site = SiteWithLayers(QStringLiteral("No.1"), {{ac1, 3.0}, {as1, 10.0}});
        site->SetWaterLevel(quarn::TDepth(0.9));
        // The test runs from 4.15 to 4.45, and its middle, (4.15 + 4.45) / 2 = 4.30, is the depth
        // shown in the corrected-N sheet. It lies in As1, 1.3 m below Ac1.
        organize::TSptData* spt = AddRow(site, as1, 5, 300);
        spt->SetStDepth(quarn::TDepth(QStringLiteral("4.15")));
        spt->SetEdDepth(quarn::TDepth(QStringLiteral("4.45")));

        auto* weights = dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->GetOrCreate(2));
        ASSERT_NE(weights, nullptr);
        auto weightSet = std::make_shared<calc::TUnitVolumeWeightCalcObject>(weights);
        weightSet->SetGroup(WholeGroup()->GetId());
        // The direct value is the only source switched on, so a layer without a typed weight has
        // no weight at all. The methods and the group are set before the rows are built.
        weightSet->SetMethods(false, calc::by_table::ecCalcMethod::undefined, true, false, false, false);
        weightSet->RebuildDatas();
        weights->AddObject(weightSet);
        // The object is fetched back from the sheet it was added to; the pointer kept for the
        // tests does not own it.
        weightObject = weights->FindObjectByGroup(WholeGroup()->GetId());
        ASSERT_NE(weightObject, nullptr);
        SetWeight(as1, 17.9);
    }
    // Stands in for typing a weight on the unit weight page. NoValueDouble takes the weight away
    // again.
    void SetWeight(TLayer* layer, double weight)
    {
        auto* row = dynamic_cast<calc::TUnitVolumeWeightCalcData*>(weightObject->FindDataByLayer(layer->GetId()));
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetUserColumn(), nullptr);
        row->GetUserColumn()->SetUserValue(weight);
        // The row is recalculated before the change is announced, so that whoever listens reads
        // the new result and not the old one.
        row->Recalculate();
        GetCurrentIdManager()->NotifyChange(row->GetId(), 2, row);
    }
    // The choice of sheets accepted with No.1 alone: the other sites get none.
    void ChooseNo1Only(TShearResistanceAngleDialog* w)
    {
        // Row 0 is the heading, so the loop starts at 1. The rows of B-1 and B-2 are emptied,
        // while No.1 keeps whatever the dialog has preset.
        calcwindowtest::dialogs().script([](QDialog& dialog) {
            auto* select = dynamic_cast<TSelectSiteDataDialog*>(&dialog);
            EXPECT_NE(select, nullptr);
            if (select)
                for (int r = 1; r < select->Sheet->RowCount(); ++r)
                    if (select->Sheet->Cells(0, r) != QStringLiteral("No.1"))
                        select->Sheet->OnComboChange(select->Sheet, 1, r, -1, QString());
            return int(QDialog::Accepted);
        });
        // From here on the messages are those of this choice and of what follows it, which lets
        // the tests count them.
        messages().clear();
        ShowPage(w, w->SetupTab);
        ClickSetting(w, w->SetupOverburdenStressReferenceButton);
    }
    // The corrected-N sheet of As1: depth, σ'v and φ of its one test.
    QStringList As1Cells(TShearResistanceAngleDialog* w)
    {
        // The summary is shown first so that the corrected-N page is loaded afresh even if it was
        // already in front. This call is therefore a refresh in itself, which matters to tests
        // that check when something is updated.
        ShowPage(w, w->SummaryTab);
        ShowPage(w, w->EstimateFromN1ValueTab);
        QTabBar* tabs = w->EstimateFromN1ValueTab->LayerTabs;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).contains(QStringLiteral("As1")))
                ClickTab(tabs, i);
        // If no tab carried the name, the old tab would still be current and the cells would
        // belong to another layer; this check reports that.
        EXPECT_TRUE(tabs->tabText(tabs->currentIndex()).contains(QStringLiteral("As1")));
        TAdvStringGrid* sheet = w->EstimateFromN1ValueTab->Sheet;
        return {sheet->Cells(1, 1), sheet->Cells(3, 1), sheet->Cells(5, 1)};
    }

    TLayer* ac1 = nullptr;
    TLayer* as1 = nullptr;
    TSite* site = nullptr;
    // Owned by the unit weight sheet; set in SetUp and used by SetWeight.
    calc::TBasicCalcObject* weightObject = nullptr;

private:
    calc::TScopedCalcMaker realWeights_;
};

TEST_F(ShearWindowMissingWeightTest, LayerWithoutWeightRaisesThePanelAndLeavesTheAngleEmpty)
{
    calc::TShearResistanceAngleCalcObject* object = AddShearDataSet(nullptr, [](auto& o) {
        // Only the third method is on, and the construction method is used for N1, so the angle
        // rests on the corrected N value and with it on the stress.
        o.SetMethods(false, false, true, false, false, false);
        o.SetN1ValueCalcMethod(ecN1ValueCalcMethod::construction);
    });
    TShearResistanceAngleDialog* w = Open();
    ASSERT_NE(w, nullptr);
    const QString notCalculable = QStringLiteral("計算できない上載圧計算表があります。上載圧を設定してください");

    ChooseNo1Only(w);
    ASSERT_EQ(object->GetOverburdenStressIds().GetCount(), 1);
    auto* location = dynamic_cast<calc::TOverburdenStressCalcData*>(
        StressObject()->FindDataById(object->GetOverburdenStressIds().GetIdAt(0)));
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->GetSiteId(), site->GetId());
    // As1, where the test lies, has its weight. The sheet still cannot be calculated, because the
    // stress at 4.30 m includes the weight of Ac1 above it.
    EXPECT_FALSE(location->IsCalculable());
    EXPECT_TRUE(w->NoAvailableOverburdenStressSheetMsgPanel->isVisibleTo(w->EstimateFromN1ValueTab));
    // The box and the panel name the location and the layer without a weight.
    const QString missing = QStringLiteral("上載圧計算表(No.1)の層「Ac1」に単位体積重量がありません");
    EXPECT_EQ(location->MissingText(), missing);
    // The whole list is compared, so a second message would fail too. The general text and the
    // named layer come in one message, parted by a line break.
    EXPECT_EQ(messages().messages(), QStringList{notCalculable + u'\n' + missing});
    EXPECT_TRUE(w->NoAvailableOverburdenStressSheetMsgPanel->text().endsWith(u'\n' + missing))
        << qPrintable(w->NoAvailableOverburdenStressSheetMsgPanel->text());
    // The depth does not need the stress and stays. Counting Ac1 as zero would give too small a
    // stress, and a small stress raises the corrected N value and the angle.
    EXPECT_EQ(As1Cells(w), (QStringList{"4.30", "", ""})) << "no low stress and no high angle";
    EXPECT_TRUE(w->NoAvailableOverburdenStressSheetMsgPanel->isVisible());

    // Ac1 given its weight and the sheet chosen again: the panel goes and
    // the stress is the full one.
    SetWeight(ac1, 17.5);
    ChooseNo1Only(w);
    // The pointer from the first choice is still used: choosing again takes up the same stress
    // sheet for No.1.
    EXPECT_TRUE(location->IsCalculable());
    EXPECT_FALSE(w->NoAvailableOverburdenStressSheetMsgPanel->isVisibleTo(w->EstimateFromN1ValueTab));
    EXPECT_TRUE(messages().messages().filter(notCalculable).isEmpty());
    EXPECT_EQ(location->MissingText(), QString());
    const QStringList cells = As1Cells(w);
    ASSERT_EQ(cells.size(), 3);
    // The figure adds up with 9 kN/m³ taken off below the water at 0.9 m: 17.5 x 0.9 = 15.75, then
    // 8.5 x 2.1 = 17.85 down to 3 m, then 8.9 x 1.3 = 11.57 down to 4.3 m, together 45.17.
    EXPECT_EQ(cells[1], QStringLiteral("45.17"));
    EXPECT_TRUE(cells[2].startsWith(QStringLiteral("32"))) << cells[2].toStdString();
}

// The panel follows the chosen sheet, not the moment of the choice: once
// Ac1 has its weight the next refresh of the window takes the panel away and
// shows the angle; with the weight taken away again it comes back. No new
// choice is made in between.
TEST_F(ShearWindowMissingWeightTest, ThePanelFollowsTheChosenSheetAtEveryRefresh)
{
    calc::TShearResistanceAngleCalcObject* object = AddShearDataSet(nullptr, [](auto& o) {
        o.SetMethods(false, false, true, false, false, false);
        o.SetN1ValueCalcMethod(ecN1ValueCalcMethod::construction);
    });
    TShearResistanceAngleDialog* w = Open();
    ASSERT_NE(w, nullptr);
    QLabel* panel = w->NoAvailableOverburdenStressSheetMsgPanel;
    // The panel warns of a chosen sheet that cannot be calculated, not of the lack of a choice.
    EXPECT_FALSE(panel->isVisibleTo(w->EstimateFromN1ValueTab)) << "no sheet chosen yet";

    ChooseNo1Only(w);
    ASSERT_EQ(object->GetOverburdenStressIds().GetCount(), 1);
    auto* location = dynamic_cast<calc::TOverburdenStressCalcData*>(
        StressObject()->FindDataById(object->GetOverburdenStressIds().GetIdAt(0)));
    ASSERT_NE(location, nullptr);
    EXPECT_TRUE(panel->isVisibleTo(w->EstimateFromN1ValueTab));

    // Ac1 given its weight: the page shown again (tabs clicked) drops the
    // panel and shows the angle.
    SetWeight(ac1, 17.5);
    // The sheet itself answers anew as soon as the weight is set, before the window has done
    // anything; the panel waits for the refresh.
    ASSERT_TRUE(location->IsCalculable());
    QStringList cells = As1Cells(w);
    EXPECT_FALSE(panel->isVisibleTo(w->EstimateFromN1ValueTab));
    // The corrected-N page is in front now, so the panel must be gone from the screen as well, not
    // only by its own flag.
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[1], QStringLiteral("45.17"));
    EXPECT_FALSE(cells[2].isEmpty());

    // The weight taken away again: the window activated (its recalculation
    // and refresh) shows the panel again on the page as it stands.
    SetWeight(ac1, quarn::NoValueDouble);
    ASSERT_FALSE(location->IsCalculable());
    // No tab is clicked here, so it is the activation alone that has to bring the panel back.
    w->FormActivate();
    EXPECT_EQ(w->ActivePage(), w->EstimateFromN1ValueTab);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->text().contains(QStringLiteral("上載圧計算表(No.1)の層「Ac1」に単位体積重量がありません")))
        << qPrintable(panel->text());
    // The cell is read directly, since As1Cells would click through the pages and refresh them
    // itself. Column 5 is the angle.
    EXPECT_EQ(w->EstimateFromN1ValueTab->Sheet->Cells(5, 1), QString());

    // The same after a refresh that starts on another page.
    SetWeight(ac1, 17.5);
    ShowPage(w, w->SummaryTab);
    // The summary is in front, so this shows that the panel is also updated while its page lies
    // behind another.
    EXPECT_FALSE(panel->isVisibleTo(w->EstimateFromN1ValueTab));
    // The messages were last emptied at the one choice made in this test. The panel has since
    // gone, come back and gone again, and the count is still 1.
    EXPECT_EQ(messages()
                  .messages()
                  .filter(QStringLiteral("計算できない上載圧計算表があります。上載圧を設定してください"))
                  .size(),
              1)
        << "the message comes with a choice only";
}

TEST(SelectSiteDataDialog, ChoicesGoBackByPositionAndCancelKeepsThem)
{
    // There is no fixture here, so the test installs the dialog scripts itself and takes the modal
    // runner away again at its end.
    calcwindowtest::dialogs().clear();
    calcwindowtest::dialogs().install();
    std::vector<TSiteDataChoice> none;
    EXPECT_FALSE(ShowSelectSiteDataDialog(nullptr, QStringLiteral("x"), none)) << "an empty list shows nothing";

    // The first entry has the same name twice, so only the position can tell which one was picked;
    // the second starts without a choice.
    std::vector<TSiteDataChoice> entries{Entry("B-1", {"No.1", "No.1", "新規作成"}, 0),
                                         Entry("B-2", {"S", "新規作成"}, -1)};
    QString head;
    QStringList cells;
    calcwindowtest::dialogs().script([&](QDialog& dialog) {
        auto* select = dynamic_cast<TSelectSiteDataDialog*>(&dialog);
        // The title passed in appears as the heading of the choice column.
        head = select->Sheet->Cells(1, 0);
        cells = {select->Sheet->Cells(1, 1), select->Sheet->Cells(1, 2)};
        // The second of two equal names.
        select->Sheet->OnComboChange(select->Sheet, 1, 1, 1, QStringLiteral("No.1"));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(ShowSelectSiteDataDialog(nullptr, QStringLiteral("上載圧計算表"), entries));
    EXPECT_EQ(head, QStringLiteral("上載圧計算表"));
    EXPECT_EQ(cells, (QStringList{"No.1", ""}));
    // Position 1 comes back although its text equals that of position 0; a search by text would
    // have ended at 0.
    EXPECT_EQ(entries[0].selectedIndex, 1);
    EXPECT_EQ(entries[1].selectedIndex, -1);

    calcwindowtest::dialogs().script([](QDialog& dialog) {
        auto* select = dynamic_cast<TSelectSiteDataDialog*>(&dialog);
        // Row 2 is the entry of B-2. The choice is made in the open dialog and then rejected, so
        // it must not have been written to the entries beforehand.
        select->Sheet->OnComboChange(select->Sheet, 1, 2, 0, QStringLiteral("S"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ShowSelectSiteDataDialog(nullptr, QStringLiteral("上載圧計算表"), entries));
    EXPECT_EQ(entries[1].selectedIndex, -1) << "Cancel leaves the entries";
    EXPECT_EQ(calcwindowtest::dialogs().unscripted(), 0);
    quarn::platform::setModalRunner({});
}

// Goes through both ways by which the window can learn of the loss, a notification in the first
// round and an activation in the second. In each the window must close itself.
TEST_F(ShearWindowTest, ClosesWithoutTouchingASheetTheDocumentLetGo)
{
    // The registry drops the sheet (a new or opened document, a take-in, the
    // sheet deleted); ASan sees any later use of it, its rows or layers.
    for (int way = 0; way < 2; ++way) {
        AddShearDataSet();
        TShearResistanceAngleDialog* w = Open();
        ASSERT_NE(w, nullptr);
        // A page that shows the sheet's rows is in front, so the window has something from the
        // sheet on display when it disappears.
        w->SetActivePage(w->EstimateFromNValueTab);
        // An empty list leaves the registry without sheets, while the window is still open on one
        // of them.
        calcs()->ApplyCalcList({});
        if (way == 0)
            w->NotifyMessage(QStringLiteral("せん断抵抗角"));
        else
            w->FormActivate();
        // Instance() must be null at once, before the deferred deletion is carried out, so that
        // nobody reaches the closing window through it.
        EXPECT_EQ(TShearResistanceAngleDialog::Instance(), nullptr) << way;
        // The deferred deletion is forced inside the loop: the destructor then runs now, with the
        // sheet already gone, and before the next round opens a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ShearWindowTest, SummaryTitleFollowsTheAngleNameAndLevelsNeedTheirLeftNeighbour)
{
    // Set before the window opens, so that the summary takes its title from this name; it is put
    // back after the check.
    document()->GetOptions().SetShearResistanceName(ecShearResistanceName::inner_friction_angle);
    calc::TShearResistanceAngleCalcObject* object = AddShearDataSet(nullptr, [](auto& o) {
        o.SetMethods(false, false, false, true, true, true);
        o.SetTableMethod(calc::by_table::ecCalcMethod::by_ground_material_book);
    });
    TShearResistanceAngleDialog* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, w->SummaryTab);
    EXPECT_EQ(w->SummarySheet->Cells(w->SummaryColumn(3), 0), QStringLiteral("内部摩擦角(度)"));
    document()->GetOptions().SetShearResistanceName(ecShearResistanceName::shear_resistance_angle);

    ShowPage(w, w->SetByTableTab);
    TAdvStringGrid* grid = w->SetByTableTab->TableSheet;
    ASSERT_EQ(grid->Cells(1, 1), QStringLiteral("A"));
    // Asks the grid's own handler which editor a cell of row 1 gets, the way the grid does before
    // editing.
    const auto editor = [grid](int col) {
        TEditorType type = edNormal;
        grid->OnGetEditorType(grid, col, 1, type);
        return type;
    };
    EXPECT_EQ(editor(3), edComboList);
    EXPECT_EQ(editor(6), edPositiveFloat);
    EXPECT_EQ(editor(7), edNormal);
    EXPECT_EQ(editor(1), edNone);
    // A new ground kind empties soil and state; the state then has no editor.
    grid->OnComboChange(grid, 3, 1, 1, QString());
    // The handler was given index 1 for column 3, the ground kind. The soil in column 4 and the
    // state in column 5 depend on it and are emptied.
    EXPECT_EQ(grid->Cells(4, 1), QString());
    EXPECT_EQ(grid->Cells(5, 1), QString());
    // The state hangs on the soil to its left; as long as that is empty there is nothing to choose
    // from.
    EXPECT_EQ(editor(5), edNone);
    // The column is found by its name, not by a fixed place, and a missing row gives null, which
    // the ASSERT below catches.
    auto* column = dynamic_cast<calc::shear_resistance_angle::TByTableColumn*>(
        object->GetRow(0) ? object->GetRow(0)->GetColumn(object->GetRow(0)->IndexOfColumn(QStringLiteral("一般値より")))
                          : nullptr);
    ASSERT_NE(column, nullptr);
    // The pick has reached the data as well: level 0 holds the 1 handed to the handler, and level
    // 1 is back at 0, no selection.
    EXPECT_EQ(column->GetSelectionAt(0), 1);
    EXPECT_EQ(column->GetSelectionAt(1), 0);
}

} // namespace
