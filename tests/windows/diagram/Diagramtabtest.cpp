// The main window's diagram list opens the diagram windows this library
// registers: one window per dispersion diagram, one for the plasticity
// chart, fronted again by a second click.

#include "diagram/Diagramtestsupport.h"

#include "app/Appinstall.h"
#include "app/Buttongroup.h"
#include "app/Pelorummainfrm.h"
#include "diagram/Dispersiondiagramdata.h"
#include "diagram/Plasticitydiagramdata.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Depthdiagramdlg.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Dispersiondiagramdlg.h"
#include "windows/diagram/Grainsizeadditioncurvedlg.h"
#include "windows/diagram/Plasticitydiagramdlg.h"
#include "windows/diagram/Sensitivityratiodlg.h"
#include "windows/diagram/Siteselectdlg.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace diagramtest {
namespace {

// Drives the main form's graph list end to end, from filled document to open window. SetUp
// registers the diagram windows and dialogs, then builds the form without showing it. A test adds
// diagrams through graphs(), calls RefreshGraphList so that the buttons match them, and clicks a
// button. The window is then looked up through the dialog class (FindWindow or Instance), and
// OpenFrames counts what is open over the whole application.
class DiagramTabTest : public DiagramTest {
protected:
    void SetUp() override
    {
        graph_::InstallDiagramWindows();
        app::InstallAppDialogs();
        form_ = std::make_unique<TPelorumMainForm>();
        form_->SetStartUpOnShow(false);
        form_->SetCommandLineArguments({});
    }
    void TearDown() override
    {
        // The diagram windows are owned by the form: they go with it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The form is reset by hand: as a member it would otherwise live until the fixture's
        // destructor, after the window registrations were cleared and the base TearDown had run.
        // Deletions already posted are flushed first, while the form still exists.
        form_.reset();
        quarn::platform::ClearDiagramWindows();
        DiagramTest::TearDown();
    }
    // One site with one sample and one A1205 row, liquid limit 43.0 and plasticity index 18.5, so
    // that the chart has a point to work with. Refresh comes last, after the row is in.
    void AddChartData()
    {
        TSite* site = AddSite(QStringLiteral("No.1"));
        TSampleId* t1 = AddSample(site, QStringLiteral("T-1"), QStringLiteral("2.00"), QStringLiteral("2.45"));
        AddRow(QStringLiteral("A1205"), t1,
               {{QStringLiteral("liquid_limit"), QStringLiteral("43.0")},
                {QStringLiteral("plasticity_index"), QStringLiteral("18.5")}});
        GetCurrentTestDataManager()->Refresh();
    }
    // Counts diagram windows of whatever kind by walking the application's top-level widgets and
    // keeping those that cast to the common frame class. Being application-wide, the count would
    // also include a window left open by an earlier test.
    static int OpenFrames()
    {
        int n = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* frame = dynamic_cast<TDiagramWindowFrame*>(widget);
            // && binds tighter than ?:, so this adds 1 for a live frame and 0 otherwise. The null
            // test comes first because most casts here may fail, and IsGone leaves out a closed
            // window that Qt still lists.
            n += frame && !frame->IsGone() ? 1 : 0;
        }
        return n;
    }
    std::unique_ptr<TPelorumMainForm> form_;
};

TEST_F(DiagramTabTest, ListButtonsOpenOneWindowPerDispersionDiagramAndOneChart)
{
    AddChartData();
    graph_::TDispersionDiagram* a = graphs()->AddDispersionDiagram(QStringLiteral("A"));
    graph_::TDispersionDiagram* b = graphs()->AddDispersionDiagram(QStringLiteral("B"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Kind 4 is the graph behind the third button, the one that opens the plasticity chart further
    // down.
    ASSERT_NE(graphs()->FindOrAddGraphOfKind(4), nullptr);
    form_->RefreshGraphList();
    // Fatal on purpose: the loop and the clicks below index buttons 0 to 2 and would reach past
    // the list if it were shorter.
    ASSERT_EQ(form_->GraphList->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(form_->GraphList->Button(i)->isEnabled()) << i;

    QTest::mouseClick(form_->GraphList->Button(0), Qt::LeftButton);
    TDispersionDiagramDialog* first = TDispersionDiagramDialog::FindWindow(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("A"));
    // The first figure of an empty dispersion diagram, asked nothing.
    ASSERT_EQ(a->GetObjectCount(), 1);
    // The figure takes the diagram's name plus a number in parentheses. The stored name and the
    // tab's text are checked separately, since the tab is filled from the object.
    EXPECT_EQ(a->GetObject(0)->sheet_tab.GetValue(), QStringLiteral("A(1)"));
    EXPECT_EQ(first->GraphTabs->tabText(0), QStringLiteral("A(1)"));
    QTest::mouseClick(form_->GraphList->Button(0), Qt::LeftButton);
    // The same pointer and an unchanged frame count together show that the second click made no
    // window, neither for this diagram nor hidden beside it.
    EXPECT_EQ(TDispersionDiagramDialog::FindWindow(a), first);
    EXPECT_EQ(OpenFrames(), 1);
    QTest::mouseClick(form_->GraphList->Button(1), Qt::LeftButton);
    ASSERT_NE(TDispersionDiagramDialog::FindWindow(b), nullptr);
    EXPECT_NE(TDispersionDiagramDialog::FindWindow(b), first);
    EXPECT_EQ(OpenFrames(), 2);

    QTest::mouseClick(form_->GraphList->Button(2), Qt::LeftButton);
    TPlasticityDiagramDialog* chart = TPlasticityDiagramDialog::Instance();
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->GetPreview().isNull());
    QTest::mouseClick(form_->GraphList->Button(2), Qt::LeftButton);
    EXPECT_EQ(TPlasticityDiagramDialog::Instance(), chart);
    EXPECT_EQ(OpenFrames(), 3);

    // After closing, a new window; the old one is not handed out again.
    first->close();
    // Checked straight after close, with no event loop in between: the lookup has to drop a window
    // at once and not wait for its deferred deletion.
    EXPECT_EQ(TDispersionDiagramDialog::FindWindow(a), nullptr);
    QTest::mouseClick(form_->GraphList->Button(0), Qt::LeftButton);
    TDispersionDiagramDialog* again = TDispersionDiagramDialog::FindWindow(a);
    ASSERT_NE(again, nullptr);
    // The figure belongs to the diagram and outlives the window, so reopening finds A(1) there and
    // adds no A(2). The three frames are the new window, the one for B and the chart.
    EXPECT_EQ(a->GetObjectCount(), 1);
    EXPECT_EQ(OpenFrames(), 3);
}

TEST_F(DiagramTabTest, GrainSizeAndSensitivityWindowsOncePerKind)
{
    AddChartData();
    graph_::TDoBasicGraph* grain = graphs()->FindOrAddGraphOfKind(3);
    graph_::TDoBasicGraph* ratio = graphs()->FindOrAddGraphOfKind(6);
    ASSERT_NE(grain, nullptr);
    ASSERT_NE(ratio, nullptr);
    form_->RefreshGraphList();
    ASSERT_EQ(form_->GraphList->Count(), 2);
    struct Case {
        int button;
        QString caption;
        QString figure;
    };
    // The button index is taken from the graph's position in graphs(), so the cases don't depend
    // on the order in which the list holds the two kinds. Here the figure number follows the
    // caption without parentheses, unlike the dispersion and depth diagrams.
    const Case cases[] = {
        {graphs()->IndexOf(grain), QStringLiteral("粒径加積曲線図"), QStringLiteral("粒径加積曲線図1")},
        {graphs()->IndexOf(ratio), QStringLiteral("土の状態図(鋭敏比)"), QStringLiteral("土の状態図(鋭敏比)1")},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(form_->GraphList->Button(c.button), Qt::LeftButton);
        // Both branches are cast to the frame class because ?: needs one common type and the two
        // dialog pointers have none. A null instance stays null through the cast, so the assertion
        // below still catches it.
        TDiagramWindowFrame* window = c.button == graphs()->IndexOf(grain)
                                          ? static_cast<TDiagramWindowFrame*>(TGrainSizeAdditionCurveDialog::Instance())
                                          : static_cast<TDiagramWindowFrame*>(TSensitivityRatioDialog::Instance());
        ASSERT_NE(window, nullptr) << c.caption.toStdString();
        EXPECT_EQ(window->windowTitle(), c.caption);
        // One tab for the figure and one more after it; the count must still be 2 after the second
        // click.
        ASSERT_EQ(window->GraphTabs->count(), 2);
        EXPECT_EQ(window->GraphTabs->tabText(0), c.figure);
        window->resize(900, 500);
        // Activation is called directly so that the drawing doesn't hang on the window system
        // giving the window focus. The document has no grain-size row, yet a preview must come
        // out.
        window->FormActivate();
        EXPECT_FALSE(window->GetPreview().isNull());
        EXPECT_GT(window->GetDrawCount(), 0);
        // A second click fronts the same window and adds nothing.
        QTest::mouseClick(form_->GraphList->Button(c.button), Qt::LeftButton);
        EXPECT_EQ(window->GraphTabs->count(), 2);
    }
    EXPECT_EQ(OpenFrames(), 2);
}

} // namespace
} // namespace diagramtest

namespace diagramtest {
namespace {

using quarn::platform::ScriptedModalRunner;

// Adds scripted modal dialogs to the form tests. Opening a depth figure asks for a site, which
// would block a test with nobody to answer, so ChooseSite stores the answer before the click that
// brings the dialog up.
class DepthWindowTest : public DiagramTabTest {
protected:
    void SetUp() override
    {
        DiagramTabTest::SetUp();
        runner_.install();
    }
    void TearDown() override
    {
        // runner_ is a member of the fixture, so the global hook is taken back before the fixture
        // goes and leaves it dangling.
        quarn::platform::setModalRunner(nullptr);
        DiagramTabTest::TearDown();
    }
    // Chooses the site at index in the site dialog, or cancels it (-1).
    void ChooseSite(int index, QStringList* offered = nullptr)
    {
        // The script runs later, when the dialog opens. It holds offered as a bare pointer, so the
        // caller's list must live until the click is done. A dialog of another type is rejected.
        runner_.script([index, offered](QDialog& dialog) {
            auto* select = dynamic_cast<TSiteSelectDialog*>(&dialog);
            if (!select)
                return int(QDialog::Rejected);
            if (offered) {
                // The item texts are followed by the preselected index as a last entry, read
                // before the choice below changes it: three sites give No.1, No.2, No.3, 0.
                for (int i = 0; i < select->SiteCombo->count(); ++i)
                    *offered << select->SiteCombo->itemText(i);
                *offered << QString::number(select->SiteCombo->currentIndex());
            }
            if (index < 0) {
                QTest::mouseClick(select->CancelButton, Qt::LeftButton);
            } else {
                select->SiteCombo->setCurrentIndex(index);
                QTest::mouseClick(select->OkButton, Qt::LeftButton);
            }
            // The button click has already set the dialog's result, so the script passes on what
            // the dialog itself decided.
            return select->result();
        });
    }
    ScriptedModalRunner runner_;
};

TEST_F(DepthWindowTest, EveryFigureAsksForItsSiteAndIsNumberedInParentheses)
{
    TSite* a = AddSite(QStringLiteral("No.1"));
    AddSite(QStringLiteral("No.2"));
    TSite* c = AddSite(QStringLiteral("No.3"));
    graph_::TDepthDiagram* depth = graphs()->AddDepthDiagram(QStringLiteral("深度分布図"));
    ASSERT_NE(depth, nullptr);
    form_->RefreshGraphList();
    ASSERT_TRUE(form_->GraphList->Button(0)->isEnabled());

    QStringList offered;
    ChooseSite(2, &offered);
    QTest::mouseClick(form_->GraphList->Button(0), Qt::LeftButton);
    EXPECT_EQ(offered, (QStringList{"No.1", "No.2", "No.3", "0"}));
    TDepthDiagramDialog* window = TDepthDiagramDialog::FindWindow(depth);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("深度分布図"));
    ASSERT_EQ(depth->GetObjectCount(), 1);
    EXPECT_EQ(depth->GetObject(0)->sheet_tab.GetValue(), QStringLiteral("深度分布図(1)"));
    // Index 2 of the combo is No.3, so the figure must carry the id of c and not that of the
    // preselected first site.
    EXPECT_EQ(depth->GetObject(0)->site_id.GetId(), c->GetId());

    // (3) by hand, then the "+" tab gives (1); a cancelled choice adds
    // nothing and goes back.
    depth->GetObject(0)->sheet_tab = QStringLiteral("深度分布図(3)");
    pelorum::test::messages().clear();
    pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
    ChooseSite(-1);
    // With one figure at index 0 the "+" tab is at index 1. The click first asks a question,
    // answered Yes by the script, and then for the site, which is cancelled here.
    QTest::mouseClick(window->GraphTabs, Qt::LeftButton, {}, window->GraphTabs->tabRect(1).center());
    EXPECT_EQ(depth->GetObjectCount(), 1);
    EXPECT_EQ(window->GraphTabs->currentIndex(), 0);
    pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
    ChooseSite(0);
    QTest::mouseClick(window->GraphTabs, Qt::LeftButton, {}, window->GraphTabs->tabRect(1).center());
    ASSERT_EQ(depth->GetObjectCount(), 2);
    // The lowest free number is taken, not the highest plus one: with just (3) in use the new
    // figure is (1), not (4).
    EXPECT_EQ(depth->GetObject(1)->sheet_tab.GetValue(), QStringLiteral("深度分布図(1)"));
    EXPECT_EQ(depth->GetObject(1)->site_id.GetId(), a->GetId());
    // With (3) and (1) taken the next is (2); the menu item asks only for
    // the site.
    ChooseSite(1);
    window->meAddGraph->trigger();
    ASSERT_EQ(depth->GetObjectCount(), 3);
    EXPECT_EQ(depth->GetObject(2)->sheet_tab.GetValue(), QStringLiteral("深度分布図(2)"));
    // The two questions come from the two clicks on the "+" tab; the menu item added none. No
    // dialog came up without a script waiting for it.
    EXPECT_EQ(pelorum::test::messages().calls().size(), 2u);
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(DepthWindowTest, CancelledFirstSiteLeavesOnlyThePlusTabAndActivationAsksNothing)
{
    AddSite(QStringLiteral("No.1"));
    graph_::TDepthDiagram* depth = graphs()->AddDepthDiagram(QStringLiteral("D"));
    form_->RefreshGraphList();
    ChooseSite(-1);
    pelorum::test::messages().clear();
    QTest::mouseClick(form_->GraphList->Button(0), Qt::LeftButton);
    TDepthDiagramDialog* window = TDepthDiagramDialog::FindWindow(depth);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(depth->GetObjectCount(), 0);
    ASSERT_EQ(window->GraphTabs->count(), 1);
    EXPECT_EQ(window->GraphTabs->tabText(0), QStringLiteral("+(図の追加)"));
    // With no figure the "+" tab is the current one. Activation must not take that for a request
    // to add, however often it comes.
    window->FormActivate();
    window->FormActivate();
    EXPECT_TRUE(pelorum::test::messages().calls().empty());
    // The user's click on the "+" tab asks, and a chosen site makes (1).
    pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
    ChooseSite(0);
    // The "+" tab is at index 0 here, there being no figure before it.
    QTest::mouseClick(window->GraphTabs, Qt::LeftButton, {}, window->GraphTabs->tabRect(0).center());
    ASSERT_EQ(depth->GetObjectCount(), 1);
    EXPECT_EQ(depth->GetObject(0)->sheet_tab.GetValue(), QStringLiteral("D(1)"));
    EXPECT_EQ(window->GetCurrentObject(), depth->GetObject(0));
}

TEST_F(DepthWindowTest, NoSiteShowsNoDialogAndAddsNothing)
{
    graph_::TDepthDiagram* depth = graphs()->AddDepthDiagram(QStringLiteral("D"));
    form_->RefreshGraphList();
    QTest::mouseClick(form_->GraphList->Button(0), Qt::LeftButton);
    // No script is set: with no site in the document there is nothing to choose from, so the
    // runner must not have seen a dialog at all.
    EXPECT_TRUE(runner_.shown().isEmpty());
    EXPECT_EQ(depth->GetObjectCount(), 0);
}

} // namespace
} // namespace diagramtest
