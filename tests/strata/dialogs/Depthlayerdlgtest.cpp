// The layer-depth dialog: its panes and tabs, what a store writes into a
// site and what it leaves as it was, and the keys of the left sheet.

#include "strata/Stratatestsupport.h"

#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "strata/dialogs/Depthlayerdlg.h"

#include <QAction>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <functional>

using namespace stratatest;
using quarn::platform::Answer;

namespace {

// Plays a user in the layer-depth dialog and checks what reaches the document. A test fills layers
// and sites through the fixture, then hands RunDialog a body that works the open dialog's grids,
// tabs and actions. RunDialog closes the dialog once the body ends, and that close is what stores
// the rows, since no test here presses a button for it. The checks that follow read the site back
// as raw numbers, so rounding for display can't hide a change.
class DepthLayerDialogTest : public StrataTest {
protected:
    TLayer* AddLayer(const QString& name)
    {
        TLayer* layer = strata()->GetLayerManager().AddLayer();
        layer->SetName(name);
        return layer;
    }
    bool RunDialog(const std::function<void(TDepthLayerDialog&)>& body)
    {
        quarn::platform::ScriptedModalRunner runner;
        runner.script([&](QDialog& dialog) {
            // The downcast is unchecked. It holds because TDepthLayerDialog::Run below is what
            // opens the dialog while this runner is installed.
            auto& d = static_cast<TDepthLayerDialog&>(dialog);
            body(d);
            // The close comes after the body, so a body has to leave the sheet in the state it
            // wants stored.
            d.close();
            return d.result();
        });
        runner.install();
        const bool result = TDepthLayerDialog::Run(nullptr);
        // The runner is a local of this method, so the hook is emptied before it goes out of
        // scope.
        quarn::platform::setModalRunner({});
        shown_ = runner.shown().size();
        return result;
    }
    static QStringList Tabs(const QTabBar* bar)
    {
        QStringList captions;
        for (int i = 0; i < bar->count(); ++i)
            captions << bar->tabText(i);
        return captions;
    }
    // Raw depths count 100000 to the unit: "5.0" reads back as 500000 and "3.125" as 312500, which
    // keeps the third decimal that the sheet doesn't show.
    static std::vector<std::pair<int32_t, int32_t>> Boundaries(const TSite* site)
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int i = 0; i < site->GetLayerDepthCount(); ++i)
            out.emplace_back(site->GetLayerDepth(i)->GetLayerId(),
                             site->GetLayerDepth(i)->GetLowerDepth().GetRawValue());
        return out;
    }
    qsizetype shown_ = 0;
};

// The body stays empty because Run returns false before any window opens; shown_ at 0 proves that.
TEST_F(DepthLayerDialogTest, NoSiteGivesAMessageAndNoWindow)
{
    EXPECT_FALSE(RunDialog([](TDepthLayerDialog&) {}));
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("地点・ボーリングがありません")});
}

// With one site there is nothing for a second pane, so the split is off. With three, each pane's
// tab bar leaves out the site the other pane holds, and the bars are refilled on a tab change, a
// flip and the end of the split.
TEST_F(DepthLayerDialogTest, PanesNeverShowTheSameSite)
{
    AddSite(QStringLiteral("B-1"));
    RunDialog([](TDepthLayerDialog& d) { EXPECT_FALSE(d.mvSplit->isEnabled()); });
    AddSite(QStringLiteral("B-2"));
    AddSite(QStringLiteral("B-3"));
    RunDialog([](TDepthLayerDialog& d) {
        EXPECT_TRUE(d.mvSplit->isEnabled());
        EXPECT_FALSE(d.mvFlipSheet->isEnabled());
        EXPECT_EQ(Tabs(d.Main.SheetTab), (QStringList{"B-1", "B-2", "B-3"}));
        d.mvSplit->trigger();
        EXPECT_TRUE(d.IsSplit());
        EXPECT_TRUE(d.mvFlipSheet->isEnabled());
        EXPECT_EQ(Tabs(d.Main.SheetTab), (QStringList{"B-1", "B-3"}));
        EXPECT_EQ(Tabs(d.Sub.SheetTab), (QStringList{"B-2", "B-3"}));
        EXPECT_EQ(d.Sub.Site->GetName(), QStringLiteral("B-2"));
        // Index 1 means B-3 here, not B-2: the bar of this pane lost B-2 when the other pane took
        // it.
        d.Main.SheetTab->setCurrentIndex(1); // B-3
        EXPECT_EQ(d.Main.Site->GetName(), QStringLiteral("B-3"));
        EXPECT_EQ(Tabs(d.Sub.SheetTab), (QStringList{"B-1", "B-2"}));
        // B-2 moved from index 0 to index 1 when B-1 came back into this bar, so the current tab
        // is checked by its caption.
        EXPECT_EQ(d.Sub.SheetTab->tabText(d.Sub.SheetTab->currentIndex()), QStringLiteral("B-2"));
        d.mvFlipSheet->trigger();
        EXPECT_EQ(d.Main.Site->GetName(), QStringLiteral("B-2"));
        EXPECT_EQ(d.Main.SheetTab->tabText(d.Main.SheetTab->currentIndex()), QStringLiteral("B-2"));
        EXPECT_EQ(d.Sub.Site->GetName(), QStringLiteral("B-3"));
        EXPECT_EQ(d.Sub.SheetTab->tabText(d.Sub.SheetTab->currentIndex()), QStringLiteral("B-3"));
        EXPECT_FALSE(Tabs(d.Main.SheetTab).contains(QStringLiteral("B-3")));
        EXPECT_FALSE(Tabs(d.Sub.SheetTab).contains(QStringLiteral("B-2")));
        d.mvSplit->trigger();
        EXPECT_FALSE(d.IsSplit());
        EXPECT_EQ(Tabs(d.Main.SheetTab), (QStringList{"B-1", "B-2", "B-3"}));
    });
}

TEST_F(DepthLayerDialogTest, RowsAndReferenceRows)
{
    const int32_t sand = AddLayer(QStringLiteral("砂"))->GetId();
    TSite* empty = AddSite(QStringLiteral("B-1"));
    TSite* full = AddSite(QStringLiteral("B-2"));
    std::vector<std::pair<int32_t, QString>> eight;
    for (int i = 1; i <= 8; ++i)
        eight.emplace_back(sand, QString::number(i));
    AddLayerDepths(full, eight);
    // The depths are given in falling order, 4.5 before 2, to show that the reference sheet sorts
    // them.
    AddRockSoils(full, {{QStringLiteral("粘土"), QStringLiteral("4.5")}, {QStringLiteral("砂"), QStringLiteral("2")}});
    TRockClassificationDepth rock(full);
    rock.SetClassifications(QStringLiteral("CM"));
    rock.SetLowerDepth(quarn::TDepth(QStringLiteral("4.5")));
    full->AddRockClassification(rock);
    (void)empty;
    RunDialog([](TDepthLayerDialog& d) {
        // A heading, at least five rows, and one spare: 7 for a site without boundaries. The site
        // with eight boundaries gets 1 + 8 + 1 = 10.
        EXPECT_EQ(d.Main.Sheet->RowCount(), 1 + 5 + 1);
        EXPECT_EQ(d.Main.RefSheet->RowCount(), 2);
        EXPECT_EQ(d.Main.RefSheet->Cells(0, 1), QString());
        d.Main.SheetTab->setCurrentIndex(1);
        EXPECT_EQ(d.Main.Sheet->RowCount(), 1 + 8 + 1);
        EXPECT_EQ(d.Main.Sheet->Cells(1, 8), QStringLiteral("8.00"));
        EXPECT_EQ(d.Main.Sheet->Cells(2, 8), QStringLiteral("砂"));
        // Three records make two rows under the heading, because the soil boundary and the rock
        // classification at 4.5 share one.
        ASSERT_EQ(d.Main.RefSheet->RowCount(), 3);
        EXPECT_EQ(d.Main.RefSheet->Cells(0, 1), QStringLiteral("2.00"));
        EXPECT_EQ(d.Main.RefSheet->Cells(1, 1), QStringLiteral("砂"));
        EXPECT_EQ(d.Main.RefSheet->Cells(0, 2), QStringLiteral("4.50"));
        EXPECT_EQ(d.Main.RefSheet->Cells(1, 2), QStringLiteral("粘土"));
        EXPECT_EQ(d.Main.RefSheet->Cells(2, 2), QStringLiteral("CM"));
        EXPECT_TRUE(d.Main.RefSheet->IsFixedCellAt(1, 1));
    });
}

// The second depth typed is smaller than the first, and the rows still go into the site in typed
// order, without sorting.
TEST_F(DepthLayerDialogTest, RowsAreStoredAsTypedAndAnEmptiedLevelStoresNoValue)
{
    const int32_t sand = AddLayer(QStringLiteral("砂"))->GetId();
    const int32_t clay = AddLayer(QStringLiteral("粘土"))->GetId();
    TSite* site = AddSite(QStringLiteral("B-1"));
    site->SetWaterLevel(quarn::TDepth(QStringLiteral("1.5")));
    // Cleared after the set-up, so that a set flag at the end can come from the dialog alone.
    document()->SetModified(false);
    RunDialog([](TDepthLayerDialog& d) {
        const char16_t* rows[][2] = {{u"5.0", u"砂"}, {u"3.0", u"粘土"}, {u"8", u"砂"}};
        for (int i = 0; i < 3; ++i) {
            d.Main.Sheet->SetCells(1, 1 + i, QString::fromUtf16(rows[i][0]));
            d.Main.Sheet->SetCells(2, 1 + i, QString::fromUtf16(rows[i][1]));
        }
        // An empty level has to read back as "no value", which is not the same as a level of zero.
        d.Main.WaterLevelEdit->clear();
    });
    EXPECT_EQ(Boundaries(site),
              (std::vector<std::pair<int32_t, int32_t>>{{sand, 500000}, {clay, 300000}, {sand, 800000}}));
    EXPECT_TRUE(site->GetWaterLevel().IsNoValue());
    EXPECT_TRUE(document()->IsModified());
}

// What was only shown is stored as it was: a depth of three decimals, a
// boundary of a removed layer and two layers of one name.
TEST_F(DepthLayerDialogTest, OpeningAndClosingChangesNothing)
{
    // The recording registry goes in before the document is renewed, because a document gets its
    // registries when it is made.
    InstallRecordingCalc();
    RenewDefaultDocument();
    const int32_t first = AddLayer(QStringLiteral("砂"))->GetId();
    const int32_t second = AddLayer(QStringLiteral("砂"))->GetId();
    TLayer* gone = AddLayer(QStringLiteral("礫"));
    const int32_t goneId = gone->GetId();
    TSite* site = AddSite(QStringLiteral("B-1"));
    AddLayerDepths(site,
                   {{first, QStringLiteral("1.5")}, {second, QStringLiteral("3.125")}, {goneId, QStringLiteral("6")}});
    site->SetWaterLevel(quarn::TDepth(QStringLiteral("2.345")));
    // The layer leaves the registry but stays held, as the layer dialog's
    // caller would: its id must survive.
    std::shared_ptr<TLayer> hold = strata()->GetLayerManager().GetSharedLayer(2);
    // The list is set again from indexes 0 and 1, so the third layer drops out while its id still
    // stands in the boundary at 6.
    strata()->GetLayerManager().SetLayers(
        {strata()->GetLayerManager().GetSharedLayer(0), strata()->GetLayerManager().GetSharedLayer(1)});
    const auto before = Boundaries(site);
    document()->SetModified(false);
    // The set-up may have announced changes of its own; what is recorded from here on belongs to
    // the dialog.
    calcCalls().clear();
    RunDialog([](TDepthLayerDialog& d) {
        // The cell shows 3.12 for 3.125. Storing the shown text would turn 312500 into 312000, so
        // an untouched row must keep its old depth.
        EXPECT_EQ(d.Main.Sheet->Cells(1, 2), QStringLiteral("3.12"));
        EXPECT_EQ(d.Main.Sheet->Cells(2, 3), QString());
    });
    EXPECT_EQ(Boundaries(site), before);
    EXPECT_EQ(site->GetWaterLevel().GetRawValue(), 234500);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_TRUE(calcCalls().empty());
    // The boundary of the removed layer shows an empty name, but as it was not edited it must not
    // raise the question about incomplete rows.
    EXPECT_EQ(messages().unscriptedQuestions(), 0);
}

TEST_F(DepthLayerDialogTest, ChoosingTheSecondOfTwoLayersOfOneNameStoresIt)
{
    AddLayer(QStringLiteral("砂"));
    const int32_t second = AddLayer(QStringLiteral("砂"))->GetId();
    TSite* site = AddSite(QStringLiteral("B-1"));
    RunDialog([](TDepthLayerDialog& d) {
        d.Main.Sheet->SetCells(1, 1, QStringLiteral("2"));
        d.Main.Sheet->SetCells(2, 1, QStringLiteral("砂"));
        // Both layers put the same text into the cell, so the text can't tell them apart. The
        // handler gets column 2, row 1 and item 1, and the item index picks the second layer.
        d.Main.Sheet->OnComboChange(d.Main.Sheet, 2, 1, 1, QStringLiteral("砂"));
    });
    ASSERT_EQ(site->GetLayerDepthCount(), 1);
    EXPECT_EQ(site->GetLayerDepth(0)->GetLayerId(), second);
}

TEST_F(DepthLayerDialogTest, AnIncompleteEditedRowAsksAndNoKeepsThePane)
{
    AddLayer(QStringLiteral("砂"));
    TSite* s1 = AddSite(QStringLiteral("B-1"));
    AddSite(QStringLiteral("B-2"));
    RunDialog([&](TDepthLayerDialog& d) {
        d.Main.Sheet->SetCells(1, 1, QStringLiteral("2"));
        // The answer is queued before the tab changes, because the question is asked inside
        // setCurrentIndex.
        messages().scriptAnswer(Answer::No);
        d.Main.SheetTab->setCurrentIndex(1);
        EXPECT_EQ(messages().texts().last(),
                  QStringLiteral("深度または層区分が未入力の行は設定されません。よろしいですか?"));
        // The answer No puts the tab back to 0, and site and typed text stay as they were.
        EXPECT_EQ(d.Main.SheetTab->currentIndex(), 0);
        EXPECT_EQ(d.Main.Site, s1);
        EXPECT_EQ(d.Main.Sheet->Cells(1, 1), QStringLiteral("2"));
        // The half-filled row is blanked again, so the close after the body finds nothing
        // incomplete to ask about.
        d.Main.Sheet->SetCells(1, 1, QString());
    });
    EXPECT_EQ(s1->GetLayerDepthCount(), 0);
}

TEST_F(DepthLayerDialogTest, EnterMovesAcrossAndDownAddingARow)
{
    AddLayer(QStringLiteral("砂"));
    AddSite(QStringLiteral("B-1"));
    RunDialog([](TDepthLayerDialog& d) {
        TAdvStringGrid* sheet = d.Main.Sheet;
        d.show();
        // Keys need a window that is really on screen. A failure here leaves just this lambda, and
        // RunDialog still closes the dialog.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Row 6 is the last of the seven rows an empty site gets, so Enter in its last column has
        // to add row 7.
        sheet->FocusCell(1, 6);
        auto enter = [sheet] {
            // While a cell is being edited the editor takes the keys, otherwise the grid does. The
            // target is looked up at each press because moving to another cell can change it.
            QWidget* target = sheet->InplaceEditor() ? sheet->InplaceEditor() : sheet;
            QTest::keyClick(target, Qt::Key_Return);
        };
        enter();
        EXPECT_EQ(sheet->Col(), 2);
        EXPECT_EQ(sheet->Row(), 6);
        enter();
        EXPECT_EQ(sheet->Col(), 1);
        EXPECT_EQ(sheet->Row(), 7);
        EXPECT_EQ(sheet->RowCount(), 8);
    });
}

} // namespace
