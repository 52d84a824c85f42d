// Diagram windows across the document's changes: a take-in copies the
// registry, so a window moves to the copy's diagram of the same position,
// kind and name (its setup dialog following) or closes; New and Open close
// every window. Run under ASan: nothing may touch a released diagram.

#include "diagram/Diagramtestsupport.h"

#include "diagram/Depthdiagramdata.h"
#include "diagram/Grainsizeadditioncurvedata.h"
#include "document/Groupmanager.h"
#include "document/Importseam.h"
#include "document/Datamanager.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Depthdiagramdlg.h"
#include "windows/diagram/Diagramsetupdlg.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Grainsizeadditioncurvedlg.h"
#include "windows/diagram/Siteselectdlg.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace diagramtest {
namespace {

using quarn::platform::ScriptedModalRunner;

// Puts a depth window and a grain-size window on a freshly filled document, changes the document
// under them, and checks which windows stay open and which diagram each then points at. Tests call
// Fill, then OpenWindows, then make the change, either through TakeIn or directly on the document.
// Qt's posted events are sent by hand after a change, because redraws and deletions are queued and
// no event loop runs in between. The window pointers are shared by the helpers and the tests and
// turn null when a window is deleted.
class DiagramRebindTest : public DiagramTest {
protected:
    void SetUp() override
    {
        // The import hooks are global and TakeIn replaces one of them, so the set found here is
        // kept for TearDown to put back.
        savedHooks_ = GetImportHooks();
        graph_::InstallDiagramWindows();
        runner_.install();
    }
    void TearDown() override
    {
        // The windows go first, while the modal runner and the hooks they were opened under are
        // still in place.
        CloseWindows();
        // The runner is a member of this fixture, so it is unhooked before the fixture is
        // destroyed.
        quarn::platform::setModalRunner(nullptr);
        SetImportHooks(savedHooks_);
        DiagramTest::TearDown();
    }
    // A fresh document with a site and a plasticity row.
    void Fill()
    {
        // Called once per case, not once per test: the looping tests need a new document each
        // round, as the previous round changed or replaced the old one.
        RenewDefaultDocument();
        pelorum::test::messages().clear();
        TSite* site = AddSite(QStringLiteral("No.1"));
        TSampleId* t1 = AddSample(site, QStringLiteral("T-1"), QStringLiteral("2.00"), QStringLiteral("2.45"));
        AddRow(QStringLiteral("A1205"), t1,
               {{QStringLiteral("liquid_limit"), QStringLiteral("43.0")},
                {QStringLiteral("plasticity_index"), QStringLiteral("18.5")}});
        GetCurrentTestDataManager()->Refresh();
    }
    static void CloseWindows()
    {
        // Collected first, deleted afterwards: deleting one window may take another with it, and a
        // QPointer to a widget already gone reads null, which delete ignores.
        std::vector<QPointer<QWidget>> frames;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (dynamic_cast<TDiagramWindowFrame*>(widget))
                frames.emplace_back(widget);
        for (const QPointer<QWidget>& frame : frames)
            delete frame.data();
        // Objects released with deleteLater stay until this event is sent to them; a plain
        // sendPostedEvents() does not do it here, outside an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The depth window on diagram "A" (first figure on the site, two figures,
    // the second one current, its setup dialog open) and the grain-size
    // window, in this registry order.
    void OpenWindows()
    {
        graph_::TDepthDiagram* depth = graphs()->AddDepthDiagram(QStringLiteral("A"));
        ASSERT_NE(depth, nullptr);
        // Presses OK in the site selection without touching what it preselects. A dialog of
        // another type is left alone and hands back the result it already has.
        auto chooseSite = [](QDialog& dialog) {
            if (auto* select = dynamic_cast<TSiteSelectDialog*>(&dialog))
                QTest::mouseClick(select->OkButton, Qt::LeftButton);
            return dialog.result();
        };
        // Scripted before the call, since the modal dialog runs inside ShowDepthDiagramWindow.
        runner_.script(chooseSite);
        ASSERT_TRUE(ShowDepthDiagramWindow(&owner_, depth));
        depth_ = TDepthDiagramDialog::FindWindow(depth);
        ASSERT_FALSE(depth_.isNull());
        depth_->resize(900, 500);
        (void)QTest::qWaitForWindowExposed(depth_);
        runner_.script(chooseSite);
        depth_->meAddGraph->trigger();
        ASSERT_EQ(depth->GetObjectCount(), 2);
        ASSERT_EQ(depth_->GraphTabs->currentIndex(), 1);
        depth_->msSetup->trigger();
        ASSERT_NE(FindDiagramSetupDialog(depth_), nullptr);

        // Kind 3 is the grain-size diagram. Created after "A", it takes position 1 in the
        // registry, and the take-in cases count on that order.
        graph_::TDoBasicGraph* grain = graphs()->FindOrAddGraphOfKind(3);
        ASSERT_NE(grain, nullptr);
        ASSERT_TRUE(ShowGrainSizeAdditionCurveWindow(&owner_, grain));
        grain_ = TGrainSizeAdditionCurveDialog::Instance();
        ASSERT_FALSE(grain_.isNull());
        (void)QTest::qWaitForWindowExposed(grain_);
        ASSERT_EQ(graphs()->GetCount(), 2);
    }

    // A take-in through the document's own path; change works on the copy
    // before it replaces the document's registries.
    bool TakeIn(const std::function<void(TDataManager* copy)>& change)
    {
        // Starts from the current hooks so that the others stay as they are. The replacement
        // ignores the path it is given and reports success, so the take-in goes on with the copy
        // as change left it. It stays installed until the next TakeIn or TearDown.
        TImportHooks hooks = GetImportHooks();
        hooks.ImportBoringFolder = [change](const QString&, TDataManager* copy) {
            if (change)
                change(copy);
            return true;
        };
        SetImportHooks(hooks);
        const bool ok = document()->ImportBoringFolder(tempPath(QStringLiteral("BORING.XML")));
        // The rebinding windows refresh and draw once the take-in is done.
        QCoreApplication::sendPostedEvents();
        return ok;
    }

    // False for a window already deleted and also for one that has closed but still waits for its
    // deferred delete.
    static bool Open(const TDiagramWindowFrame* frame) { return frame && !frame->IsGone(); }

    // Passed to the Show functions as the windows' owner. It dies with the fixture, after TearDown
    // has deleted the windows.
    QWidget owner_;
    ScriptedModalRunner runner_;
    TImportHooks savedHooks_;
    // Guarded pointers, because the code under test may delete these windows itself; the tests
    // then see null instead of a stale address.
    QPointer<TDepthDiagramDialog> depth_;
    QPointer<TGrainSizeAdditionCurveDialog> grain_;
};

// One change made to the copy and what must become of the two windows. An empty change leaves the
// copy as it was made.
struct TakeInCase {
    const char* what;
    // Applied to the copy's registry.
    std::function<void(TGraphManager* copy)> change;
    bool depthStays;
    bool grainStays;
};

// Each case gets a new document and new windows, takes in a copy changed in one way, and checks
// every window that stays from its diagram down to typing into it.
TEST_F(DiagramRebindTest, TakeInRebindsWindowsToTheCopysDiagramsOrClosesThem)
{
    // Before the take-in "A" is at position 0 and the grain-size diagram at 1. Renaming position 0
    // fails the depth window on the name alone. Dropping "A" puts the grain-size diagram at 0: the
    // depth window finds the wrong kind there, the grain-size window finds nothing at 1, so both
    // close although the grain-size diagram still exists.
    const std::vector<TakeInCase> cases = {
        {"nothing changed", nullptr, true, true},
        {"grain-size diagram dropped", [](TGraphManager* copy) { copy->SetOrder({QStringLiteral("A")}); }, true,
         false},
        {"depth diagram renamed",
         [](TGraphManager* copy) { copy->GetGraph(0)->SetName(QStringLiteral("B")); }, false, true},
        {"depth diagram dropped: the grain-size one moved up a place",
         [](TGraphManager* copy) { copy->SetOrder({copy->GetGraph(1)->GetName()}); }, false, false},
    };
    for (const TakeInCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fill();
        OpenWindows();
        // A failed ASSERT inside OpenWindows returns from that helper alone, so the test has to
        // stop itself before it uses null windows.
        if (HasFatalFailure())
            return;
        // Kept as addresses to compare with; the diagrams behind them may be released by the
        // take-in and must not be read afterwards.
        graph_::TDoBasicGraph* oldDepth = depth_->GetDiagram();
        graph_::TDoBasicGraph* oldGrain = grain_->GetDiagram();
        QPointer<TDiagramSetupDialog> oldSetup = FindDiagramSetupDialog(depth_);
        const int depthDraws = depth_->GetDrawCount();
        const int grainDraws = grain_->GetDrawCount();

        // The hook hands over the copied data manager, and the case works on the registry that
        // belongs to it.
        ASSERT_TRUE(TakeIn([&](TDataManager* copy) {
            if (c.change)
                c.change(GetGraphManager(copy));
        }));
        // The setup dialog on the old figure is closed either way.
        EXPECT_TRUE(oldSetup.isNull() || oldSetup->IsClosed());

        EXPECT_EQ(Open(depth_), c.depthStays);
        if (c.depthStays) {
            auto* now = dynamic_cast<graph_::TDepthDiagram*>(graphs()->FindByName(QStringLiteral("A")));
            ASSERT_NE(now, nullptr);
            // The copy was made while the old diagram still existed, so the two cannot share an
            // address.
            EXPECT_NE(now, oldDepth);
            EXPECT_EQ(depth_->GetDiagram(), now);
            // Looking up the new diagram gives the same window as before: it was moved, not closed
            // and replaced.
            EXPECT_EQ(TDepthDiagramDialog::FindWindow(now), depth_.data());
            // Two figures but three tabs: the strip holds one tab more than there are figures.
            ASSERT_EQ(depth_->GraphTabs->count(), 3);
            EXPECT_EQ(depth_->GraphTabs->currentIndex(), 1);
            EXPECT_EQ(depth_->GetCurrentObject(), now->GetObject(1));
            EXPECT_EQ(depth_->GraphNameEdit->text(), now->GetObject(1)->name.GetValue());
            EXPECT_GT(depth_->GetDrawCount(), depthDraws);
            // The setup dialog follows to the copy's figure of the same tab.
            TDiagramSetupDialog* setup = FindDiagramSetupDialog(depth_);
            ASSERT_NE(setup, nullptr);
            EXPECT_EQ(setup->GetFigure(), now->GetObject(1));
            // The window works on what it now shows.
            depth_->GraphTabs->setCurrentIndex(0);
            EXPECT_EQ(depth_->GetCurrentObject(), now->GetObject(0));
            // Activated and focused first, with End to set the cursor behind the last character;
            // the typed x must then end the name of the copy's first figure.
            depth_->FormActivate();
            depth_->GraphNameEdit->setFocus();
            QTest::keyClick(depth_->GraphNameEdit, Qt::Key_End);
            QTest::keyClick(depth_->GraphNameEdit, 'x');
            EXPECT_TRUE(now->GetObject(0)->name.GetValue().endsWith(u'x'));
        }
        EXPECT_EQ(Open(grain_), c.grainStays);
        if (c.grainStays) {
            std::shared_ptr<graph_::TDoBasicGraph> now = graphs()->FindByKind(3);
            ASSERT_NE(now, nullptr);
            EXPECT_NE(now.get(), oldGrain);
            EXPECT_EQ(grain_->GetDiagram(), now.get());
            EXPECT_GT(grain_->GetDrawCount(), grainDraws);
            // Adding a figure through the menu must reach the copy's diagram, whose count goes to
            // 2.
            grain_->meAddGraph->trigger();
            EXPECT_EQ(static_cast<graph_::TGrainSizeAdditionCurve*>(now.get())->GetObjectCount(), 2);
        }
        // A closed window is still allocated up to here; the null checks below hold only after the
        // deferred deletes have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!c.depthStays) {
            EXPECT_TRUE(depth_.isNull());
        }
        if (!c.grainStays) {
            EXPECT_TRUE(grain_.isNull());
        }
        // Windows that survived the case go before Fill renews the document for the next one.
        CloseWindows();
    }
}

// The take-over happens between two other data managers while the document stays as it is, so the
// windows must keep the very diagrams they had, setup dialog included.
TEST_F(DiagramRebindTest, AnotherDocumentsTakeOverLeavesTheWindowsAlone)
{
    Fill();
    OpenWindows();
    graph_::TDoBasicGraph* depth = depth_->GetDiagram();
    graph_::TDoBasicGraph* grain = grain_->GetDiagram();
    {
        // A working copy that takes over a fresh document: its registries
        // hold none of the windows' diagrams.
        TDataManagerHolder copyHolder;
        TDataManager* copy = copyHolder.MakeCopy(*document());
        ASSERT_NE(copy, nullptr);
        TDataManagerHolder freshHolder;
        copy->TakeOver(*freshHolder.Make(false));
        freshHolder.Release();
        copyHolder.Release();
    }
    // A rebind wrongly posted by the take-over would run here, before the checks.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(Open(depth_));
    EXPECT_TRUE(Open(grain_));
    EXPECT_EQ(depth_->GetDiagram(), depth);
    EXPECT_EQ(grain_->GetDiagram(), grain);
    EXPECT_NE(FindDiagramSetupDialog(depth_), nullptr);
}

// Unlike a take-in, these changes must not rebind: after reopening, the project may again hold a
// diagram "A" at position 0, and the window still has to close.
TEST_F(DiagramRebindTest, NewAndOpenCloseEveryWindowAndSetupDialog)
{
    struct Case {
        const char* what;
        std::function<bool()> change;
    };
    const std::vector<Case> cases = {
        {"File > New", [this] { return document()->Clear(); }},
        {"Open", [this] { return SaveAndReopen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill();
        OpenWindows();
        if (HasFatalFailure())
            return;
        QPointer<TDiagramSetupDialog> setup = FindDiagramSetupDialog(depth_);
        ASSERT_TRUE(c.change());
        // Runs what the change has posted, but not the deferred deletes, so the checks that follow
        // accept a closed window that still exists.
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(Open(depth_));
        EXPECT_FALSE(Open(grain_));
        EXPECT_TRUE(setup.isNull() || setup->IsClosed());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(depth_.isNull());
        EXPECT_TRUE(grain_.isNull());
        EXPECT_TRUE(setup.isNull());
        CloseWindows();
    }
}


// A figure's data set deleted and its site removed while the depth window
// (with its setup dialog) and the grain-size window are open: each window
// goes on drawing from what is left, and nothing reads a released object.
TEST_F(DiagramRebindTest, ADeletedDataSetOrRemovedSiteLeavesTheWindowsDrawing)
{
    Fill();
    OpenWindows();
    ASSERT_FALSE(depth_.isNull());
    group::TGroup* group = GetCurrentGroupManager()->AddGroup();
    ASSERT_NE(group, nullptr);
    auto* figure = dynamic_cast<graph_::TDepthDiagramObject*>(depth_->GetCurrentObject());
    ASSERT_NE(figure, nullptr);
    figure->group.SetId(group->GetId());

    // Activating a window makes it draw, so a higher draw count shows that drawing still works.
    // The casts give the list one element type, and a failed ASSERT leaves just this lambda.
    const auto activateBoth = [&] {
        for (TDiagramWindowFrame* window : {static_cast<TDiagramWindowFrame*>(depth_.data()),
                                            static_cast<TDiagramWindowFrame*>(grain_.data())}) {
            ASSERT_NE(window, nullptr);
            const int draws = window->GetDrawCount();
            window->FormActivate();
            EXPECT_GT(window->GetDrawCount(), draws);
        }
    };
    // DeleteGroup takes a position, and the group added above is the last one.
    GetCurrentGroupManager()->DeleteGroup(GetCurrentGroupManager()->GetGroupCount() - 1);
    QCoreApplication::sendPostedEvents();
    activateBoth();
    // The figure refers to its group by id, so after the deletion the look-up gives null and no
    // stale object.
    EXPECT_EQ(figure->group.GetObject(), nullptr);

    TSite* site = GetCurrentProjectSiteManager()->GetSite(0);
    ASSERT_NE(site, nullptr);
    GetCurrentProjectSiteManager()->DeleteSite(site->GetId());
    QCoreApplication::sendPostedEvents();
    activateBoth();
    // The dialog may or may not have stayed open; if it has, its page is run once more with the
    // site gone.
    if (TDiagramSetupDialog* dialog = FindDiagramSetupDialog(depth_))
        dialog->ParameterTabsChange();
    EXPECT_EQ(runner_.unscripted(), 0);
}

} // namespace
} // namespace diagramtest
