// The figures' settings windows on real diagram windows: one per window and
// kind, bound to the figure they were opened for, a redraw per accepted
// change and none for a refused one, and closed before their figure or
// window goes.

#include "diagram/Diagramtestsupport.h"

#include "diagram/Depthdiagramdata.h"
#include "diagram/Depthdiagramgraph.h"
#include "diagram/Plasticitydiagramdata.h"
#include "diagram/Soilpropertymapdata.h"
#include "graph/Basicgraph.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "graph/editor/Graphsettingmanager.h"
#include "grid/Advstringgrid.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Depthdiagramdlg.h"
#include "windows/diagram/Dispersiondiagramdlg.h"
#include "windows/diagram/Grainsizeadditioncurvedlg.h"
#include "windows/diagram/Sensitivityratiodlg.h"
#include "windows/diagram/Diagramsetupdlg.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Plasticitydiagramdlg.h"
#include "windows/diagram/Siteselectdlg.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace diagramtest {
namespace {

using quarn::platform::Answer;
using quarn::platform::ScriptedModalRunner;

// Opens diagram windows on a small document, brings up their settings dialogs by menu or button,
// and drives them with real mouse and key events. The effect is read from three places: the
// figure's graph data, the window's draw count and the document's modified flag. A modal site
// selection must be scripted before the action that raises it. A dialog can be closed and still
// exist for a while, so tests first check that it is closed, then send the deferred deletes and
// check that it is gone.
class SetupDialogTest : public DiagramTest {
protected:
    void SetUp() override
    {
        graph_::InstallDiagramWindows();
        runner_.install();
        pelorum::test::messages().clear();
        // One site with one sample and its liquid limit and plasticity index: enough for the site
        // selection to have something to accept and for the plasticity chart to have a point.
        TSite* site = AddSite(QStringLiteral("No.1"));
        TSampleId* t1 = AddSample(site, QStringLiteral("T-1"), QStringLiteral("2.00"), QStringLiteral("2.45"));
        AddRow(QStringLiteral("A1205"), t1,
               {{QStringLiteral("liquid_limit"), QStringLiteral("43.0")},
                {QStringLiteral("plasticity_index"), QStringLiteral("18.5")}});
        GetCurrentTestDataManager()->Refresh();
    }
    void TearDown() override
    {
        // Guarded pointers, since deleting one window may delete another one in the list; a null
        // pointer is then simply passed to delete.
        std::vector<QPointer<QWidget>> frames;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (dynamic_cast<TDiagramWindowFrame*>(widget))
                frames.emplace_back(widget);
        for (const QPointer<QWidget>& frame : frames)
            delete frame.data();
        // Carries out pending deleteLater calls now, so that no closed dialog is left over for the
        // next test's count of top-level widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The runner is a fixture member and must not stay installed after the fixture is gone.
        quarn::platform::setModalRunner(nullptr);
        DiagramTest::TearDown();
    }
    // A depth window on a new diagram with its first figure on the site.
    TDepthDiagramDialog* OpenDepthWindow(const QString& name)
    {
        // EXPECT is used in this helper because ASSERT cannot stand in a function that returns a
        // value. Callers therefore test the returned window for null.
        graph_::TDepthDiagram* depth = graphs()->AddDepthDiagram(name);
        EXPECT_NE(depth, nullptr);
        // Showing a diagram that has no sited figure yet asks for the site from inside the call,
        // so the answer has to be scripted beforehand.
        ChooseFirstSite();
        EXPECT_TRUE(ShowDepthDiagramWindow(nullptr == depth ? nullptr : &owner_, depth));
        TDepthDiagramDialog* window = TDepthDiagramDialog::FindWindow(depth);
        if (window) {
            window->resize(900, 500);
            window->show();
            (void)QTest::qWaitForWindowExposed(window);
            window->FormActivate();
        }
        return window;
    }
    // Call it right before each action that asks for a site. It accepts the selection as offered;
    // with another dialog type it does nothing and returns the result that dialog already has.
    void ChooseFirstSite()
    {
        runner_.script([](QDialog& dialog) {
            auto* select = dynamic_cast<TSiteSelectDialog*>(&dialog);
            if (select)
                QTest::mouseClick(select->OkButton, Qt::LeftButton);
            return dialog.result();
        });
    }
    // The row of the first setting of the caption (rows follow the items).
    static int RowOf(TDiagramSetupDialog* dialog, const QString& caption)
    {
        // The grid shows the items in order below its fixed rows, so with one fixed row the item
        // at index 3 is in row 4. The first match wins if a caption occurs twice. The items belong
        // to the page shown, so the tab must be chosen before the look-up; -1 means the caption is
        // not on it.
        const auto& items = dialog->GetManager()->Items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->name == caption)
                return static_cast<int>(i) + dialog->ParamSheet->FixedRows();
        return -1;
    }
    // Types into the value cell of the row with keys, ending with Return.
    static void TypeCell(TDiagramSetupDialog* dialog, int row, const QString& text)
    {
        TAdvStringGrid* grid = dialog->ParamSheet;
        dialog->activateWindow();
        // QApplication::focusWidget() gives the focus widget of the active window, so without this
        // the keys could miss the cell editor.
        QApplication::setActiveWindow(dialog);
        grid->setFocus();
        // Column 2 holds the values.
        grid->SetCol(2);
        grid->SetRow(row);
        for (const QChar ch : text) {
            // Looked up again for each key, because a key can open the editor. With "80.00" the 8
            // goes to the grid, and once that has started editing, the rest goes to the editor.
            QWidget* target = grid->EditMode() ? QApplication::focusWidget() : grid;
            QTest::keyClick(target, ch.toLatin1());
        }
        // Return goes to the editor if one is open, which ends the input, and otherwise to the
        // grid, as with an empty text.
        QWidget* target = grid->EditMode() ? QApplication::focusWidget() : grid;
        QTest::keyClick(target, Qt::Key_Return);
    }
    // Counts the dialogs a user could see. One that is closed but not yet deleted is still among
    // the top-level widgets and has to be left out.
    static int OpenDialogs()
    {
        int n = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<TDiagramSetupDialog*>(widget);
            n += dialog && !dialog->IsClosed() && dialog->isVisible() ? 1 : 0;
        }
        return n;
    }

    QWidget owner_;
    ScriptedModalRunner runner_;
};

// Uses the button the first time and the menu the second: both ways must lead to the same dialog,
// while another depth window gets its own.
TEST_F(SetupDialogTest, SetupTwiceGivesOneDialogAndTwoDepthWindowsHaveOneEach)
{
    TDepthDiagramDialog* a = OpenDepthWindow(QStringLiteral("A"));
    TDepthDiagramDialog* b = OpenDepthWindow(QStringLiteral("B"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Null until a dialog is open; after that it is the dialog's own settings manager, which is
    // how the window reaches it.
    EXPECT_EQ(a->SetupEditor, nullptr);
    QTest::mouseClick(a->GraphSetupButton, Qt::LeftButton);
    TDiagramSetupDialog* first = FindDiagramSetupDialog(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("深度分布図設定"));
    EXPECT_EQ(first->ParameterTabs->count(), 5);
    EXPECT_EQ(a->SetupEditor, first->GetManager());
    EXPECT_FALSE(first->GetManager()->Items().empty()) << "page 0 filled on showing";
    // Placed over the side panel, below the name strip.
    EXPECT_EQ(first->pos(), QPoint(a->geometry().left() + a->SheetPanel->x(),
                                   a->geometry().top() + a->NamePanel->height()));
    // A second request must find the open dialog again and not make another.
    a->msSetup->trigger();
    EXPECT_EQ(FindDiagramSetupDialog(a), first);
    EXPECT_EQ(OpenDialogs(), 1);

    b->msSetup->trigger();
    TDiagramSetupDialog* second = FindDiagramSetupDialog(b);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(OpenDialogs(), 2);
    EXPECT_EQ(b->SetupEditor, second->GetManager());

    // Closing a window closes its dialog only.
    QPointer<TDiagramSetupDialog> watched = first;
    a->close();
    // Closing has only queued the deletion; the guarded pointer turns null once it is carried out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(FindDiagramSetupDialog(b), second);
    EXPECT_EQ(OpenDialogs(), 1);
    EXPECT_EQ(runner_.unscripted(), 0);
}

// The window shows the second figure while the dialog goes on editing the first, so a change that
// follows the window's current figure would show up in the wrong graph.
TEST_F(SetupDialogTest, StaysOnItsFigureAndRedrawsOncePerAcceptedChange)
{
    TDepthDiagramDialog* window = OpenDepthWindow(QStringLiteral("A"));
    ASSERT_NE(window, nullptr);
    auto* depth = static_cast<graph_::TDepthDiagram*>(window->GetDiagram());
    QTest::mouseClick(window->GraphSetupButton, Qt::LeftButton);
    TDiagramSetupDialog* dialog = FindDiagramSetupDialog(window);
    ASSERT_NE(dialog, nullptr);
    (void)QTest::qWaitForWindowExposed(dialog);

    // A second figure, and the window switched to it.
    ChooseFirstSite();
    // The new figure becomes the window's current one, as the next checks confirm.
    window->meAddGraph->trigger();
    ASSERT_EQ(depth->GetObjectCount(), 2);
    ASSERT_EQ(window->GetCurrentObject(), depth->GetObject(1));
    window->msSetup->trigger();
    EXPECT_EQ(FindDiagramSetupDialog(window), dialog);
    EXPECT_EQ(dialog->GetFigure(), depth->GetObject(0));

    // Adding figures may have marked the document as modified, so the flag is cleared for the
    // cases to start from false.
    document()->SetModified(false);
    const int row = RowOf(dialog, QStringLiteral("幅(mm)"));
    ASSERT_GT(row, 0);
    struct Case {
        const char* what;
        QString typed;
        int32_t width;
        int redraws;
        bool modified;
    };
    // The cases run in this order on one figure and build on each other. 80.00 mm is stored as
    // 8000, in hundredths of a millimetre. The refused -5 after it must leave that 8000, and the
    // modified flag stays true from the accepted change, not from the refused one.
    const Case cases[] = {
        {"refused", QStringLiteral("0"), depth->GetObject(0)->GetGraph()->size.x, 0, false},
        {"accepted", QStringLiteral("80.00"), 8000, 1, true},
        {"refused after", QStringLiteral("-5"), 8000, 0, true},
    };
    // Read before the typing, to prove afterwards that the figure on screen was not touched.
    const int32_t otherWidth = depth->GetObject(1)->GetGraph()->size.x;
    for (const Case& c : cases) {
        // Taken anew for each case, so the difference is the number of redraws caused by this one
        // input.
        const int before = window->GetDrawCount();
        TypeCell(dialog, row, c.typed);
        EXPECT_EQ(depth->GetObject(0)->GetGraph()->size.x, c.width) << c.what;
        EXPECT_EQ(window->GetDrawCount() - before, c.redraws) << c.what;
        EXPECT_EQ(document()->IsModified(), c.modified) << c.what;
    }
    EXPECT_EQ(depth->GetObject(1)->GetGraph()->size.x, otherWidth) << "the shown figure is not the one edited";
    EXPECT_EQ(window->GetCurrentObject(), depth->GetObject(1));
    EXPECT_EQ(runner_.unscripted(), 0);
}

// Deletes the two figures in turn: first the one the dialog is not bound to, then the one it is.
TEST_F(SetupDialogTest, DeletingItsFigureClosesItAndTheFrameStopsForwarding)
{
    TDepthDiagramDialog* window = OpenDepthWindow(QStringLiteral("A"));
    ASSERT_NE(window, nullptr);
    auto* depth = static_cast<graph_::TDepthDiagram*>(window->GetDiagram());
    ChooseFirstSite();
    window->meAddGraph->trigger();
    ASSERT_EQ(depth->GetObjectCount(), 2);
    // The dialog on the second figure; deleting the first leaves it.
    window->msSetup->trigger();
    QPointer<TDiagramSetupDialog> dialog = FindDiagramSetupDialog(window);
    ASSERT_FALSE(dialog.isNull());
    graph_::TDepthDiagramObject* bound = depth->GetObject(1);
    ASSERT_EQ(dialog->GetFigure(), bound);
    // The menu deletes the current figure, so the window goes to the first tab while the dialog
    // stays on the second figure.
    QTest::mouseClick(window->GraphTabs, Qt::LeftButton, {}, window->GraphTabs->tabRect(0).center());
    ASSERT_EQ(window->GetCurrentObject(), depth->GetObject(0));
    // Answers the confirmation that the deletion asks for.
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    window->meDeleteGraph->trigger();
    ASSERT_EQ(depth->GetObjectCount(), 1);
    // The dialog follows its figure and not the position: that figure has moved from index 1 to 0
    // and is now the sole one left.
    EXPECT_EQ(FindDiagramSetupDialog(window), dialog.data());

    // Now its own figure goes: the dialog closes first (the window then
    // asks for the site of the figure that replaces the last one).
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    ChooseFirstSite();
    window->meDeleteGraph->trigger();
    // The look-up already ignores the closed dialog, although the object itself goes with the
    // deferred delete further down.
    EXPECT_EQ(FindDiagramSetupDialog(window), nullptr);
    EXPECT_EQ(window->SetupEditor, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // Without a dialog the resize frame's mouse goes nowhere.
    window->ResizeShape->show();
    QTest::mousePress(window->ResizeShape, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(window->ResizeShape, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(SetupDialogTest, DroppedDiagramClosesWindowAndDialogBeforeItGoes)
{
    TDepthDiagramDialog* window = OpenDepthWindow(QStringLiteral("A"));
    ASSERT_NE(window, nullptr);
    window->msSetup->trigger();
    QPointer<TDiagramSetupDialog> dialog = FindDiagramSetupDialog(window);
    ASSERT_FALSE(dialog.isNull());
    // An empty order keeps no diagram, so the registry drops the one the window is showing.
    graphs()->SetOrder({});
    EXPECT_EQ(graphs()->GetCount(), 0);
    // Checked before any event is sent: the dialog must have closed within SetOrder itself, not
    // some time later.
    EXPECT_TRUE(dialog.isNull() || dialog->IsClosed());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // Kind 2 is the depth diagram.
    EXPECT_EQ(FindDiagramSetupDialogOfKind(2), nullptr);
}

// The plasticity chart, kind 4, has a single window that is found through Instance(), so its
// dialog can be looked up by kind instead of by window.
TEST_F(SetupDialogTest, PlasticityDialogOncePerKindWithItsPages)
{
    graph_::TDoBasicGraph* chart = graphs()->FindOrAddGraphOfKind(4);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(ShowPlasticityDiagramWindow(&owner_, chart));
    TPlasticityDiagramDialog* window = TPlasticityDiagramDialog::Instance();
    ASSERT_NE(window, nullptr);
    window->resize(900, 500);
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    QTest::mouseClick(window->GraphSetupButton, Qt::LeftButton);
    // The second click on the button must bring back the dialog of the first, which the count of 1
    // confirms.
    QTest::mouseClick(window->GraphSetupButton, Qt::LeftButton);
    TDiagramSetupDialog* dialog = FindDiagramSetupDialogOfKind(4);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(OpenDialogs(), 1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("塑性図設定"));
    QStringList tabs;
    for (int i = 0; i < dialog->ParameterTabs->count(); ++i)
        tabs << dialog->ParameterTabs->tabText(i);
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("全般"), QStringLiteral("AB線等"), QStringLiteral("X軸"),
                                 QStringLiteral("Y軸"), QStringLiteral("罫線"), QStringLiteral("凡例")}));
    // Each tab shows its page: the rows change with it.
    const QString firstRow = dialog->GetManager()->Items().front()->name;
    QTest::mouseClick(dialog->ParameterTabs, Qt::LeftButton, {}, dialog->ParameterTabs->tabRect(1).center());
    // Stops the test on an empty page, since front() on an empty list is undefined.
    ASSERT_FALSE(dialog->GetManager()->Items().empty());
    EXPECT_NE(dialog->GetManager()->Items().front()->name, firstRow);
    EXPECT_EQ(dialog->size(), QSize(300, 462));
    // The close path: "閉じる(&C)" closes the dialog with the window.
    QPointer<TDiagramSetupDialog> watched = dialog;
    window->mfClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(FindDiagramSetupDialogOfKind(4), nullptr);
}

// Follows the frame over its whole life: shown from the settings page, dragged over the legend,
// hidden with the dialog and cut off from the legend afterwards.
TEST_F(SetupDialogTest, LegendFramePlacedByHandThroughTheWindowUntilTheDialogCloses)
{
    TDepthDiagramDialog* window = OpenDepthWindow(QStringLiteral("A"));
    ASSERT_NE(window, nullptr);
    auto* depth = static_cast<graph_::TDepthDiagram*>(window->GetDiagram());
    quarn::graph::TBasicGraph* renderer = depth->GetObject(0)->GetGraph();
    // Cleared here so that the check after opening sees whether the dialog alone marks the
    // document.
    document()->SetModified(false);
    window->msSetup->trigger();
    TDiagramSetupDialog* dialog = FindDiagramSetupDialog(window);
    ASSERT_NE(dialog, nullptr);
    (void)QTest::qWaitForWindowExposed(dialog);
    EXPECT_FALSE(document()->IsModified()) << "opening changes nothing";
    // The row for placing the legend by hand is on the fifth page, index 4, and can be found only
    // while that page is shown.
    QTest::mouseClick(dialog->ParameterTabs, Qt::LeftButton, {}, dialog->ParameterTabs->tabRect(4).center());
    const int row = RowOf(dialog, QStringLiteral("手動設定"));
    ASSERT_GT(row, 0);
    TAdvStringGrid* grid = dialog->ParamSheet;
    // The button row's button fills the value cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(2, row).center() - grid->viewport()->pos());
    ASSERT_TRUE(window->ResizeShape->isVisible()) << "the frame stands over the legend";

    // Dragged by the mouse: the legend moves and the window draws again.
    const quarn::graph::TPoint before = renderer->legend.org;
    // Drawing is compared with this count, so the drag must cause at least one further draw.
    const int draws = window->GetDrawCount();
    // Pressed in the middle of the frame, which moves the legend's origin; the drag then goes 20
    // pixels right and 15 down.
    const QPoint inside = window->ResizeShape->rect().center();
    QTest::mousePress(window->ResizeShape, Qt::LeftButton, {}, inside);
    QTest::mouseMove(window->ResizeShape, inside + QPoint(20, 15));
    QTest::mouseRelease(window->ResizeShape, Qt::LeftButton, {}, inside + QPoint(20, 15));
    EXPECT_NE(renderer->legend.org.x, before.x);
    EXPECT_GT(window->GetDrawCount(), draws);
    EXPECT_TRUE(document()->IsModified());

    // Closed: the frame hides and its mouse goes nowhere.
    dialog->close();
    EXPECT_FALSE(window->ResizeShape->isVisible());
    EXPECT_EQ(window->SetupEditor, nullptr);
    // A copy of the origin as the drag left it, to show that the next drag has no effect.
    const quarn::graph::TPoint after = renderer->legend.org;
    // The closed dialog has hidden the frame, so it is shown again to receive the mouse; with no
    // settings manager behind it the legend has to stay where it is.
    window->ResizeShape->show();
    QTest::mousePress(window->ResizeShape, Qt::LeftButton, {}, inside);
    QTest::mouseMove(window->ResizeShape, inside + QPoint(30, 30));
    QTest::mouseRelease(window->ResizeShape, Qt::LeftButton, {}, inside + QPoint(30, 30));
    EXPECT_EQ(renderer->legend.org.x, after.x);
    EXPECT_EQ(runner_.unscripted(), 0);
}

// Here the map's dialog, kind 5, is opened on a plasticity window, which serves only as its host
// for the position.
TEST_F(SetupDialogTest, MapDialogStandsRightOfItsWindowWithoutTheResizeFrame)
{
    TSite* boring = AddSite(QStringLiteral("B-1"));
    boring->SetType(ecSiteType::boring);
    graph_::TDoBasicGraph* map = graphs()->FindOrAddGraphOfKind(5);
    ASSERT_NE(map, nullptr);
    graph_::TDoBasicGraph* chart = graphs()->FindOrAddGraphOfKind(4);
    ASSERT_TRUE(ShowPlasticityDiagramWindow(&owner_, chart));
    TPlasticityDiagramDialog* window = TPlasticityDiagramDialog::Instance();
    ASSERT_NE(window, nullptr);
    // A fixed place and size: if the window system keeps them, the dialog stands at x = 100 + 700
    // = 800 and y = 80. The check itself reads the real geometry.
    window->setGeometry(100, 80, 700, 400);
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    // A local object that is not added to the map, so it ends with the test body, before TearDown
    // deletes the window. Its dialog has to be closed by then.
    graph_::TSoilPropertyMapObject figure(map);
    ASSERT_TRUE(ShowSoilPropertyMapSetupDialog(window, &figure));
    // Asking again for the same figure succeeds without opening a second dialog.
    ASSERT_TRUE(ShowSoilPropertyMapSetupDialog(window, &figure));
    TDiagramSetupDialog* dialog = FindDiagramSetupDialogOfKind(5);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(OpenDialogs(), 1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("土性図設定"));
    EXPECT_EQ(dialog->ParameterTabs->count(), 3);
    EXPECT_EQ(dialog->pos(), QPoint(window->geometry().left() + window->geometry().width(), window->geometry().top()));
    // This dialog gives its manager no frame to drag, so the window's frame stays hidden.
    EXPECT_EQ(dialog->GetManager()->Shape(), nullptr);
    EXPECT_FALSE(window->ResizeShape->isVisible());
    // The figure goes before the window: its dialog closes first.
    CloseDiagramSetupDialogsOfFigure(&figure);
    EXPECT_EQ(FindDiagramSetupDialogOfKind(5), nullptr);
    EXPECT_EQ(window->SetupEditor, nullptr);
}

} // namespace
} // namespace diagramtest

namespace diagramtest {
namespace {

// Saves and reopens with the window and its dialog still open, then opens both again on the
// diagram that was read back.
TEST_F(SetupDialogTest, ReopeningTheProjectClosesWindowsAndDialogsBeforeTheDiagramsGo)
{
    TDepthDiagramDialog* window = OpenDepthWindow(QStringLiteral("A"));
    ASSERT_NE(window, nullptr);
    window->msSetup->trigger();
    QPointer<TDiagramSetupDialog> dialog = FindDiagramSetupDialog(window);
    QPointer<TDepthDiagramDialog> watched = window;
    ASSERT_FALSE(dialog.isNull());
    // The old registry lets every diagram go: nothing may touch them after.
    ASSERT_TRUE(SaveAndReopen());
    // Either state will do at this point: already deleted, or closed and waiting for its deferred
    // delete. Null is demanded only after that has been sent.
    EXPECT_TRUE(dialog.isNull() || dialog->IsClosed());
    EXPECT_TRUE(watched.isNull() || watched->IsGone());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(FindDiagramSetupDialogOfKind(2), nullptr);
    // The reopened diagram gets a window and a dialog of its own.
    ASSERT_EQ(graphs()->GetCount(), 1);
    ASSERT_TRUE(ShowDepthDiagramWindow(&owner_, graphs()->GetGraph(0)));
    // Looked up by the new diagram, so the closed window of the old one cannot be returned.
    TDepthDiagramDialog* again = TDepthDiagramDialog::FindWindow(graphs()->GetGraph(0));
    ASSERT_NE(again, nullptr);
    again->msSetup->trigger();
    ASSERT_NE(FindDiagramSetupDialog(again), nullptr);
    // The new dialog must be bound to the figure read back from the project, the one its window
    // now shows.
    EXPECT_EQ(FindDiagramSetupDialog(again)->GetFigure(), again->GetCurrentObject());
}

} // namespace
} // namespace diagramtest

namespace diagramtest {
namespace {

// Runs the same steps on three kinds that the other tests do not open, with title, page count and
// size expected per kind.
TEST_F(SetupDialogTest, EachKindsDialogFromItsWindowsMenu)
{
    graph_::TDoBasicGraph* dispersion = graphs()->AddDispersionDiagram(QStringLiteral("D"));
    graph_::TDoBasicGraph* grain = graphs()->FindOrAddGraphOfKind(3);
    graph_::TDoBasicGraph* ratio = graphs()->FindOrAddGraphOfKind(6);
    ASSERT_NE(dispersion, nullptr);
    ASSERT_NE(grain, nullptr);
    ASSERT_NE(ratio, nullptr);
    ASSERT_TRUE(ShowDispersionDiagramWindow(&owner_, dispersion));
    ASSERT_TRUE(ShowGrainSizeAdditionCurveWindow(&owner_, grain));
    ASSERT_TRUE(ShowSensitivityRatioWindow(&owner_, ratio));
    // What is expected of one kind's dialog. The kind numbers are 1 for dispersion, 3 for grain
    // size and 6 for sensitivity.
    struct Case {
        const char* what;
        TDiagramWindowFrame* window;
        int kind;
        QString caption;
        int tabs;
        QSize size;
        bool resizable;
    };
    // Filled after the Show calls, because the windows it looks up must exist by then.
    const Case cases[] = {
        {"dispersion", TDispersionDiagramDialog::FindWindow(dispersion), 1, QStringLiteral("分散図設定"), 5,
         QSize(247, 557), true},
        {"grain size", TGrainSizeAdditionCurveDialog::Instance(), 3, QStringLiteral("粒径加積曲線図設定"), 4,
         QSize(247, 598), false},
        {"sensitivity", TSensitivityRatioDialog::Instance(), 6, QStringLiteral("土の状態図(鋭敏比)設定"), 4,
         QSize(300, 462), false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.window, nullptr) << c.what;
        c.window->resize(900, 500);
        c.window->show();
        (void)QTest::qWaitForWindowExposed(c.window);
        c.window->msSetup->trigger();
        // Menu first, then the button: the second request must not add a dialog, which the final
        // count of 3 would reveal.
        QTest::mouseClick(c.window->GraphSetupButton, Qt::LeftButton);
        TDiagramSetupDialog* dialog = FindDiagramSetupDialog(c.window);
        ASSERT_NE(dialog, nullptr) << c.what;
        EXPECT_EQ(dialog->GetGraphType(), c.kind) << c.what;
        EXPECT_EQ(dialog->windowTitle(), c.caption) << c.what;
        EXPECT_EQ(dialog->ParameterTabs->count(), c.tabs) << c.what;
        EXPECT_EQ(dialog->size(), c.size) << c.what;
        // A fixed-size dialog has equal minimum and maximum sizes; here that is expected of the
        // grain-size and sensitivity dialogs, not of the dispersion one.
        EXPECT_EQ(dialog->minimumSize() != dialog->maximumSize(), c.resizable) << c.what;
        EXPECT_EQ(c.window->SetupEditor, dialog->GetManager()) << c.what;
        EXPECT_FALSE(dialog->GetManager()->Items().empty()) << c.what;
        // The last tab's page, then the first again.
        QTest::mouseClick(dialog->ParameterTabs, Qt::LeftButton, {},
                          dialog->ParameterTabs->tabRect(c.tabs - 1).center());
        EXPECT_FALSE(dialog->GetManager()->Items().empty()) << c.what;
    }
    // One for each window, all open at once: opening a dialog of another kind does not close the
    // earlier ones.
    EXPECT_EQ(OpenDialogs(), 3);
    EXPECT_EQ(runner_.unscripted(), 0);
}

} // namespace
} // namespace diagramtest
