// Open calculation windows while another window changes what they read: an
// Ed window made before the N sheet says what it lacks and shows N and En
// once the N sheet's window adds its data set; a unit-weight window shows
// one state after a stored wet-density edit (the row, the representative
// value and the summary alike).

#include "../../calc/Deformationtestsupport.h"
#include "../../calc/Unitvolumeweighttestsupport.h"
#include "windows/calc/Calcwindowtestsupport.h"

#include "calc/Calckind.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "windows/calc/Calcwindowsinstall.h"
#include "windows/calc/Deformationmoduluseddlg.h"
#include "windows/calc/Modifygrouptabdlg.h"
#include "windows/calc/Representivenvaluedlg.h"
#include "windows/calc/Strengthpages.h"
#include "windows/calc/Unitvolumeweightdlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Column 0 is left out. A later contains() on the result compares whole cells, so "18.2" does not
// match "118.2".
QStringList rowTexts(const TAdvStringGrid* grid, int row)
{
    QStringList texts;
    for (int c = 1; c < grid->ColCount(); ++c)
        texts.append(grid->Cells(c, row));
    return texts;
}

// Another top-level window takes the focus, as the main window or a test
// window has it while the user works there.
class TElsewhere {
public:
    // The constructor waits until the platform reports the window active, so the steps after it
    // run with the calculation window in the background. The widget is a member, so the focus is
    // lent until the object goes out of scope.
    TElsewhere()
    {
        widget_.resize(200, 100);
        widget_.show();
        widget_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget_));
    }

private:
    QWidget widget_;
};

// The fixture leaves the project with one site, one layer A down to 10.0 and two records, but no
// sheet of kind 1. The test adds that sheet itself while the Ed window is already open.
class LateNSheetWindowTest : public calctest::DeformationTest {
protected:
    void SetUp() override
    {
        DeformationTest::SetUp();
        calc::InstallCalcWindows();
        // Scripts are cleared before the runner is installed, so that nothing queued by an earlier
        // test answers a dialog of this one.
        calcwindowtest::dialogs().clear();
        calcwindowtest::dialogs().install();
        GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
        a = Layer(QStringLiteral("A"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}});
        // Both records carry 10, so the representative value read later is 10 however the two are
        // averaged.
        AddRecord(site, "1.00", "1.30", 10, 300);
        AddRecord(site, "2.00", "2.30", 10, 300);
        RebuildRows();
        // With a sheet of kind 1 already there, the Ed window would find its N value at once and
        // the first half of the test would check nothing.
        ASSERT_EQ(calcs()->FindByKind(1), nullptr);
    }
    void TearDown() override
    {
        // The windows go before the base fixture takes down the project they show. Deleting a null
        // Instance() does nothing, so a test that stopped early is covered too.
        delete TDeformationModulusEdDialog::Instance();
        delete TRepresentiveNValueDialog::Instance();
        // No event loop runs between tests, so objects waiting on deleteLater() are destroyed here
        // by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(calcwindowtest::dialogs().unscripted(), 0);
        quarn::platform::setModalRunner({});
        DeformationTest::TearDown();
        calc::InstallCalcWindows();
    }
};

TEST_F(LateNSheetWindowTest, EdWindowSaysWhatIsMissingThenShowsEnOnceTheNSheetIsMade)
{
    // Kind 7 gets its data set first; this order is what the test is about.
    ASSERT_NE(AddSet(7), nullptr);
    ASSERT_TRUE(calc::ShowCalcDialog(nullptr, calcs()->FindByKind(7)));
    TDeformationModulusEdDialog* ed = TDeformationModulusEdDialog::Instance();
    ASSERT_NE(ed, nullptr);
    calcwindowtest::Expose(ed);
    // The page is changed through its tab, as a user does it, and the active page is asserted
    // because the cells read below belong to that page's grid.
    calcwindowtest::ClickPageTab(ed->Pages, ed->EstimateFromNValueTab);
    ASSERT_EQ(ed->ActivePage(), ed->EstimateFromNValueTab);
    TAdvStringGrid* grid = ed->NValueSheet;
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("A"));
    // Column 3 holds the N value or, lacking one, the reason; column 4 holds En and has to stay
    // empty rather than show a number made from nothing.
    EXPECT_EQ(grid->Cells(3, 1), QStringLiteral("「代表N値」の計算シートがありません"));
    EXPECT_TRUE(grid->Cells(4, 1).isEmpty()) << "no En without N";

    // The user turns to the main window, adds the N sheet and, in its
    // window, the data set.
    TElsewhere elsewhere;
    // The script captures this name by reference. It runs inside the ShowCalcDialog call below,
    // while the string is still alive.
    const QString dataSet = WholeGroup()->GetName();
    // The script is queued before the window is opened, because the group dialog is modal and
    // ShowCalcDialog does not return until it is answered.
    calcwindowtest::dialogs().script([&](QDialog& form) {
        // A cast to a reference throws when another dialog turns up, so the script cannot work on
        // the wrong form.
        auto& dialog = dynamic_cast<TModifyGroupTabDialog&>(form);
        calcwindowtest::Expose(&dialog);
        EXPECT_TRUE(calcwindowtest::ClickItem(dialog.GroupList, dataSet));
        // The click makes the item current; Space then toggles its check mark, and Apply takes the
        // checked data set over.
        QTest::keyClick(dialog.GroupList, Qt::Key_Space);
        calcwindowtest::Click(dialog.ApplyButton);
        return dialog.result();
    });
    ASSERT_TRUE(calc::ShowCalcDialog(nullptr, calcs()->GetOrCreate(1)));
    ASSERT_NE(TRepresentiveNValueDialog::Instance(), nullptr);
    // The one object shows that Apply really added the data set, so a failure below lies in the Ed
    // window and not in the script.
    ASSERT_EQ(NSheet()->GetObjectCount(), 1);

    // The Ed window, not reopened, shows the N value and En.
    EXPECT_EQ(grid->Cells(3, 1), QStringLiteral("10"));
    // The grid pointer dates from before the N sheet existed, so these cells show that the open
    // window refreshed itself. En is checked for presence only; its amount is not pinned here.
    EXPECT_FALSE(grid->Cells(4, 1).isEmpty());
    EXPECT_FALSE(grid->Cells(7, 1).isEmpty()) << rowTexts(grid, 1).join(u'|').toStdString();
}

class WetDensityEditWindowTest : public calctest::UvwTest {
protected:
    void SetUp() override
    {
        calctest::UvwTest::SetUp();
        calcwindowtest::dialogs().clear();
        calcwindowtest::dialogs().install();
        // Only the window of kind 2 is registered here, the one this fixture opens.
        calc::RegisterCalcDialog(2, &TUnitVolumeWeightDialog::Show, &TUnitVolumeWeightDialog::Notify);
        a = Layer(QStringLiteral("As1"));
        site = SiteWithLayers(QStringLiteral("B-1"), {{a, 10.0}});
        AddRow(site, a, 10, 300);
        AddDataSet();
    }
    void TearDown() override
    {
        delete TUnitVolumeWeightDialog::Instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(calcwindowtest::dialogs().unscripted(), 0);
        quarn::platform::setModalRunner({});
        calctest::UvwTest::TearDown();
    }
    // Both pointers are borrowed from the project; the fixture does not delete them.
    TLayer* a = nullptr;
    TSite* site = nullptr;
};

// The expected texts agree with density times about 9.8, to one decimal: 1.853 gives 18.16, shown
// as 18.2, and 1.900 gives 18.62, shown as 18.6. The two differ in the shown digits, so a stale
// value cannot pass for a new one.
TEST_F(WetDensityEditWindowTest, RowRepresentativeValueAndSummaryAgreeAfterTheEdit)
{
    organize::TSimpleData* wet = AddWetDensity(site, a, QStringLiteral("1.853"));
    ASSERT_NE(wet, nullptr);
    // The edit finds its record by id, so the pointer is not needed after this line.
    const int32_t wetId = wet->GetId();
    AddUvwDataSet();
    ASSERT_TRUE(calc::ShowCalcDialog(nullptr, UvwSheet()));
    TUnitVolumeWeightDialog* w = TUnitVolumeWeightDialog::Instance();
    ASSERT_NE(w, nullptr);
    calcwindowtest::Expose(w);
    TStrengthLayerPage* page = w->CalcByWetDensityTab;

    struct TShown {
        QString row;
        QString representative;
        QStringList summary;
    };
    // Each call clicks through the layer page and then the summary, and leaves the summary in
    // front. The edit below relies on that last step, since it reads the summary without touching
    // the window.
    auto shown = [&] {
        TShown out;
        calcwindowtest::ClickPageTab(w->Pages, page);
        EXPECT_EQ(w->ActivePage(), page);
        out.row = page->Sheet->Cells(3, 1);
        out.representative = page->RepValueEdit->text();
        calcwindowtest::ClickPageTab(w->Pages, w->SummaryTab);
        EXPECT_EQ(w->ActivePage(), w->SummaryTab);
        // Header rows take the indexes below FixedRows(), so that index is the first layer's line.
        out.summary = rowTexts(w->SummarySheet, w->SummarySheet->FixedRows());
        return out;
    };
    const TShown before = shown();
    EXPECT_EQ(before.row, QStringLiteral("18.2"));
    EXPECT_EQ(before.representative, QStringLiteral("18.2"));
    EXPECT_TRUE(before.summary.contains(QStringLiteral("18.2"))) << before.summary.join(u'|').toStdString();

    // The edit is made elsewhere while the sheet's window shows its summary.
    {
        // The inner scope ends the other window's life before shown() clicks in the sheet's window
        // again.
        TElsewhere elsewhere;
        calctest::EditWetDensity(WetDensityTest(), wetId, QStringLiteral("1.900"));
        // The layer's name is still in the line, so the missing 18.2 below cannot come from an
        // emptied summary.
        EXPECT_TRUE(w->SummarySheet->Cells(1, w->SummarySheet->FixedRows()) == QStringLiteral("As1"));
        const QStringList summary = rowTexts(w->SummarySheet, w->SummarySheet->FixedRows());
        EXPECT_FALSE(summary.contains(QStringLiteral("18.2"))) << summary.join(u'|').toStdString();
        EXPECT_TRUE(summary.contains(QStringLiteral("18.6"))) << summary.join(u'|').toStdString();
    }
    // The second reading goes back to the layer page, which was hidden during the edit, and so
    // catches a page that kept its old row or representative value.
    const TShown after = shown();
    EXPECT_EQ(after.row, QStringLiteral("18.6"));
    EXPECT_EQ(after.representative, QStringLiteral("18.6"));
    EXPECT_FALSE(after.summary.contains(QStringLiteral("18.2"))) << after.summary.join(u'|').toStdString();
    EXPECT_TRUE(after.summary.contains(QStringLiteral("18.6"))) << after.summary.join(u'|').toStdString();
}

} // namespace
