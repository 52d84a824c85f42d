// The road through the unit weight and overburden stress windows on
// delivered data: a BORING folder taken in, two layers, both sheets added
// from the analysis tab and opened, a wet density rejected with a real
// click, the stresses following, all of it kept by a save and a reopen,
// and a cancelled set-up and a reset leaving the saved project as it was.

#include "windows/calc/Calcwindowtestsupport.h"

#include "app/takein/Takeininstall.h"
#include "calc/Calcinstall.h"
#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Overburdenstresslayer.h"
#include "common/Savedentries.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "platform/widgets/Tabrunner.h"
#include "values/Depthrecord.h"
#include "windows/calc/Adddefinedcalcdlg.h"
#include "windows/calc/Overburdenstressdlg.h"
#include "windows/calc/Overburdenstresssetupdlg.h"
#include "windows/calc/Strengthpages.h"
#include "windows/calc/Unitvolumeweightdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace calcwindowtest;

namespace {

// Two header rows come first in the stress window's layer grid, so its data starts at row 2 and
// two layers make four rows.
constexpr int kFirst = 2;

// Every entry of a saved project by name.
QMap<QString, QByteArray> Entries(const QString& path)
{
    // Comparing two of these maps compares names and bytes alike, so an added, lost or altered
    // entry makes them differ.
    return QMap<QString, QByteArray>(testsupport::SavedEntries(path));
}

// The click goes to the middle of the tab as a mouse event, so the window's own handling of a tab
// change runs, which setting the index in code could bypass.
void ClickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

// In a cell with a check box the click has to land on the box, so the target narrows from the cell
// to the box. The rectangle is in the grid's coordinates while the viewport receives the click,
// hence the mapFrom.
void ClickCell(TAdvStringGrid* grid, int col, int row)
{
    QRect rect = grid->CellRect(col, row);
    bool state = false;
    if (grid->GetCheckBoxState(col, row, state))
        rect = grid->CheckBoxRect(rect);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, rect.center()));
}

bool GridHolds(const TAdvStringGrid* grid, int row, const QString& text)
{
    for (int c = 0; c < grid->ColCount(); ++c)
        if (grid->Cells(c, row) == text)
            return true;
    return false;
}

// Columns 7 and 8 of both layers, upper layer first: the total stress and the stress less the
// water pressure. For A, 437.0 - 208.0 = 229.0, which is 10 per metre over the 22.90 m below the
// water level of 0.90.
QStringList Stresses(const TAdvStringGrid* grid)
{
    return {grid->Cells(7, kFirst), grid->Cells(8, kFirst), grid->Cells(7, kFirst + 1), grid->Cells(8, kFirst + 1)};
}

} // namespace

// The helpers go the user's way: AddFromTab makes a sheet through the dialog, OpenWeights and
// OpenStresses show the window of a sheet that exists already, and CloseWindows must run before
// the project is cleared. The stress window reads the weights that the other window's sheet
// yields.
class OverburdenRoadTest : public CalcWindowTest {
protected:
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        calc::InstallCalcFramework();
        takein::InstallTakeIn();
        calc::RegisterCalcDialog(2, &TUnitVolumeWeightDialog::Show, &TUnitVolumeWeightDialog::Notify);
        calc::RegisterCalcDialog(101, &TOverburdenStressDialog::Show, &TOverburdenStressDialog::Notify);
    }
    void TearDown() override
    {
        CloseWindows();
        CalcWindowTest::TearDown();
    }
    void CloseWindows()
    {
        if (auto* w = TOverburdenStressDialog::Instance())
            w->close();
        if (auto* w = TUnitVolumeWeightDialog::Instance())
            w->close();
        // Closing may only post a window's deletion. Carrying it out here means that the next
        // opening starts with a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A sheet by its kind's item in the predefined-sheet dialog (mode 1:
    // the auxiliary sheets).
    QString AddFromTab(const QString& kindName, int mode)
    {
        // The script is queued before the tab runner is called, since that call opens the modal
        // dialog and waits for its result.
        dialogs().script([kindName](QDialog& form) {
            auto& dialog = dynamic_cast<TAddDefinedCalcDialog&>(form);
            // An unmatched name clicks no item, and the callers notice because they compare the
            // returned sheet name.
            for (QRadioButton* item : dialog.Items)
                if (item->text() == kindName)
                    Click(item);
            Click(dialog.CreateButton);
            return dialog.result();
        });
        QString name;
        // The runner is found by its registered text and writes the new sheet's name into the last
        // argument.
        EXPECT_TRUE(quarn::platform::RunTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"), nullptr, mode, name));
        return name;
    }
    // The sheet must have been added before. A missing window comes back as null, so callers
    // assert on the result.
    TUnitVolumeWeightDialog* OpenWeights()
    {
        EXPECT_TRUE(calc::ShowCalcDialog(nullptr, calcs()->FindByKind(2)));
        TUnitVolumeWeightDialog* w = TUnitVolumeWeightDialog::Instance();
        if (w)
            Expose(w);
        return w;
    }
    TOverburdenStressDialog* OpenStresses()
    {
        EXPECT_TRUE(calc::ShowCalcDialog(nullptr, calcs()->FindByKind(101)));
        TOverburdenStressDialog* w = TOverburdenStressDialog::Instance();
        if (w)
            Expose(w);
        return w;
    }
};

TEST_F(OverburdenRoadTest, DeliveredBoringThroughUnitWeightsToOverburdenStressAndBack)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML");
    ASSERT_TRUE(document()->ImportBoringFolder(index));
    ASSERT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
    TSite* site = document()->GetProjectSiteManager()->GetSite(0);
    EXPECT_EQ(site->GetName(), QStringLiteral("No.1"));
    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    // The depths are layer bottoms: A reaches 23.80 and B 40.30, so B is 16.50 m thick.
    quarn::TDepthIntObject upper;
    upper.Value = a->GetId();
    upper.Depth = quarn::TDepth(QStringLiteral("23.80"));
    quarn::TDepthIntObject lower;
    lower.Value = b->GetId();
    lower.Depth = quarn::TDepth(QStringLiteral("40.30"));
    ASSERT_TRUE(site->SetLayerDepths({upper, lower}));

    ASSERT_EQ(AddFromTab(QStringLiteral("代表N値"), 0), QStringLiteral("代表N値"));
    ASSERT_EQ(AddFromTab(QStringLiteral("単位体積重量"), 0), QStringLiteral("単位体積重量"));
    ASSERT_EQ(AddFromTab(QStringLiteral("上載圧"), 1), QStringLiteral("上載圧"));

    TUnitVolumeWeightDialog* weights = OpenWeights();
    ASSERT_NE(weights, nullptr);
    ClickTab(weights->Pages->tabBar(), weights->Pages->indexOf(weights->SummaryTab));
    ASSERT_EQ(weights->ActivePage(), weights->SummaryTab);
    TAdvStringGrid* summary = weights->SummarySheet;
    ASSERT_GE(summary->RowCount(), summary->FixedRows() + 2);
    // A weighs 17.4 and B 18.6; the stresses expected further down rest on these two.
    EXPECT_TRUE(GridHolds(summary, summary->FixedRows(), QStringLiteral("17.4")));
    EXPECT_TRUE(GridHolds(summary, summary->FixedRows() + 1, QStringLiteral("18.6")));

    // The data set has no location yet: the site is asked for at once.
    dialogs().script([](QDialog& form) {
        auto& d = dynamic_cast<TSetupOverburdenStressSiteDialog&>(form);
        // The only boring is already selected, so OK alone is enough to place the data set.
        EXPECT_EQ(d.SiteCombo->currentText(), QStringLiteral("No.1"));
        Click(d.OkButton);
        return d.result();
    });
    TOverburdenStressDialog* stresses = OpenStresses();
    ASSERT_NE(stresses, nullptr);
    EXPECT_EQ(stresses->SiteTabs->tabText(0), QStringLiteral("No.1"));
    EXPECT_EQ(stresses->WaterLevelEdit->text(), QStringLiteral("0.90"));
    TAdvStringGrid* layers = stresses->LayerSheet;
    ASSERT_EQ(layers->RowCount(), kFirst + 2);
    EXPECT_EQ(layers->Cells(2, kFirst), QStringLiteral("23.80"));
    EXPECT_EQ(layers->Cells(2, kFirst + 1), QStringLiteral("40.30"));
    // The figures agree with the summary's weights, raised by 1 below the water level: 0.90 x 17.4
    // + 22.90 x 18.4 = 437.0 for A, and B adds 16.50 x 19.6 = 323.4 to make 760.4. Taking off 10 x
    // 39.40 leaves 366.4.
    EXPECT_EQ(Stresses(layers), (QStringList{"437.0", "208.0", "760.4", "366.4"}));

    // One wet density of A rejected with a real click: A's weight moves,
    // and the stresses follow once the window comes back.
    document()->SetModified(false);
    TStrengthLayerPage* page = weights->CalcByWetDensityTab;
    ClickTab(weights->Pages->tabBar(), weights->Pages->indexOf(page));
    ASSERT_EQ(weights->ActivePage(), page);
    ClickTab(page->LayerTabs, 0);
    const QString before = page->RepValueEdit->text();
    // Column 4 holds the box that rejects a value; the first data row is one of A's densities.
    ClickCell(page->Sheet, 4, page->Sheet->FixedRows());
    const QString after = page->RepValueEdit->text();
    EXPECT_NE(after, before);
    // The flag was cleared just before, so it is the click that set it.
    EXPECT_TRUE(document()->IsModified());
    // Called directly, so that the refresh on return does not depend on the platform activating
    // the window.
    stresses->FormActivate();
    const QStringList moved = Stresses(layers);
    EXPECT_NE(moved, (QStringList{"437.0", "208.0", "760.4", "366.4"}));
    // The weight in the stress sheet must be the very text the other window shows, which ties the
    // moved stresses to the rejected density.
    EXPECT_EQ(layers->Cells(4, kFirst), after);

    CloseWindows();
    const QString path = tempPath(QStringLiteral("road.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));

    // The earlier windows are destroyed, so window and page pointers are fetched again; the old
    // grid pointers are not used any more.
    weights = OpenWeights();
    ASSERT_NE(weights, nullptr);
    page = weights->CalcByWetDensityTab;
    ClickTab(weights->Pages->tabBar(), weights->Pages->indexOf(page));
    ClickTab(page->LayerTabs, 0);
    bool rejected = false;
    // The return value says that the cell has a check box; its state comes back through the last
    // argument.
    ASSERT_TRUE(page->Sheet->GetCheckBoxState(4, page->Sheet->FixedRows(), rejected));
    EXPECT_TRUE(rejected);
    EXPECT_EQ(page->RepValueEdit->text(), after);
    stresses = OpenStresses();
    ASSERT_NE(stresses, nullptr);
    // No set-up dialog is scripted this time, because the site chosen earlier came back with the
    // file.
    EXPECT_EQ(Stresses(stresses->LayerSheet), moved);

    // Nothing stored: a cancelled set-up from the add tab and a look at both
    // pages leave the saved project as it was, byte for byte.
    document()->SetModified(false);
    const QString first = tempPath(QStringLiteral("first.gxr"));
    // This save is the baseline for both comparisons below. It is made with the windows already
    // open, so whatever opening them does is part of it.
    ASSERT_TRUE(document()->SaveToFile(first));
    document()->SetModified(false);
    dialogs().script([](QDialog& form) {
        auto& d = dynamic_cast<TSetupOverburdenStressSiteDialog&>(form);
        Click(d.CancelButton);
        return d.result();
    });
    // Tab 0 is the boring and the tab after it asks for a new one. Cancelling has to bring the
    // selection back to 0.
    ClickTab(stresses->SiteTabs, 1);
    EXPECT_EQ(stresses->SiteTabs->currentIndex(), 0);
    ClickTab(stresses->Pages->tabBar(), 1);
    ClickTab(stresses->Pages->tabBar(), 0);
    stresses->FormActivate();
    EXPECT_FALSE(document()->IsModified());
    const QString second = tempPath(QStringLiteral("second.gxr"));
    ASSERT_TRUE(document()->SaveToFile(second));
    const QMap<QString, QByteArray> was = Entries(first);
    // Two unreadable files would both give empty maps and compare as equal, so the baseline must
    // hold something.
    EXPECT_FALSE(was.isEmpty());
    EXPECT_EQ(Entries(second), was);

    // A reset of the unit weight's settings page: nothing stored either, the
    // id counter included (the page's column look-up takes no ids).
    ClickTab(weights->Pages->tabBar(), weights->Pages->indexOf(weights->SetupTab));
    ASSERT_EQ(weights->ActivePage(), weights->SetupTab);
    // Any check box of the page will do; the test needs some change that a reset can take back.
    QCheckBox* box = weights->SetupTab->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    weights->SetupScrollBox->ensureWidgetVisible(box);
    // A click in the middle of a wide check box can miss its clickable part, so this one lands 6
    // pixels from the left, on the mark itself.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    // An enabled button shows that the box really changed; otherwise the reset would have nothing
    // to undo and the checks after it would pass for no reason.
    ASSERT_TRUE(weights->ResetButton->isEnabled());
    Click(weights->ResetButton);
    EXPECT_FALSE(weights->ResetButton->isEnabled());
    EXPECT_FALSE(document()->IsModified());
    const QString third = tempPath(QStringLiteral("third.gxr"));
    ASSERT_TRUE(document()->SaveToFile(third));
    // Compared with the first baseline and not with the second save, so this covers the cancelled
    // set-up and the reset together.
    EXPECT_EQ(Entries(third), was);
}
