// A calculation window's activation work runs only when the user comes back
// from another window, and the windows close before the document frees
// what they show: by the notice itself, and on a real open and take-in.

#include "windows/calc/Calcwindowtestsupport.h"

#include "document/Datamanager.h"
#include "document/Importseam.h"
#include "platform/Datasetschanged.h"
#include "platform/Documentchanging.h"
#include "platform/widgets/Calcsheetlisthook.h"
#include "platform/widgets/Tabrunner.h"
#include "windows/calc/Calcwindowwatch.h"
#include "windows/calc/Expofcalcmethoddlg.h"
#include "windows/calc/Groundconstantlistdlg.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <functional>

using namespace calcwindowtest;
using quarn::platform::TDocumentChange;

TEST(ActivationGuard, RunsOnlyWhenComingBackFromAnotherWindowAndNeverWithinItself)
{
    QWidget window;
    QDialog own(&window);
    QWidget other;
    int runs = 0;
    TActivationGuard* guard = nullptr;
    guard = new TActivationGuard(&window, [&] {
        ++runs;
        // The work's own message box closes and Qt activates the window
        // again while the work still runs.
        guard->Deactivated(&own);
        guard->Activated();
        guard->Deactivated(nullptr);
        EXPECT_FALSE(guard->Activated());
    });

    EXPECT_TRUE(guard->Activated());
    EXPECT_EQ(runs, 1);

    // Back from the window's own modal form: nothing runs.
    guard->Deactivated(&own);
    EXPECT_FALSE(guard->Activated());
    // Back from another window: the work runs.
    guard->Deactivated(&other);
    EXPECT_TRUE(guard->Activated());
    EXPECT_EQ(runs, 2);
}

class DocumentWatchTest : public CalcWindowTest {};

TEST_F(DocumentWatchTest, ClosesOnTheDocumentsReplacementNotOnASiteOrAnotherDocument)
{
    struct Case {
        const char* name;
        TDocumentChange change;
        bool ownDocument;
        bool closes;
    };
    const Case cases[] = {
        {"clearing", TDocumentChange::Clearing, true, true},
        {"opening", TDocumentChange::Opening, true, true},
        {"taking_over", TDocumentChange::TakingOver, true, true},
        {"deleting_site", TDocumentChange::DeletingSite, true, false},
        {"working_copy", TDocumentChange::Clearing, false, false},
    };
    for (const Case& c : cases) {
        int closes = 0;
        TDocumentWatch watch([&] { ++closes; }, false);
        int other = 0;
        quarn::platform::TDocumentChanging notice;
        notice.change = c.change;
        notice.document = c.ownDocument ? static_cast<const void*>(document()) : &other;
        quarn::platform::NotifyDocumentChanging(notice);
        quarn::platform::NotifyDocumentChanging(notice);
        EXPECT_EQ(closes, c.closes ? 1 : 0) << c.name << ": once at most";
    }
}

TEST_F(DocumentWatchTest, DataSetChangesCloseOnlyTheWindowsThatAskForIt)
{
    int asked = 0;
    int notAsked = 0;
    {
        TDocumentWatch closing([&] { ++asked; }, true);
        TDocumentWatch staying([&] { ++notAsked; }, false);
        quarn::platform::NotifyDataSetsChanged();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(notAsked, 0);
    // Gone with its window: no handler is left behind.
    quarn::platform::NotifyDataSetsChanged();
    EXPECT_EQ(asked, 1);
}

TEST_F(DocumentWatchTest, AWindowFreedByItsOwnCloseIsNotTouchedAgain)
{
    auto* window = new QWidget;
    TDocumentWatch* watch = nullptr;
    watch = new TDocumentWatch(
        [&] {
            delete watch;
            delete window;
        },
        false);
    quarn::platform::TDocumentChanging notice;
    notice.document = document();
    quarn::platform::NotifyDocumentChanging(notice);
    quarn::platform::NotifyDocumentChanging(notice);
}

// The explanation and the ground constant list, opened from the analysis
// tab over a sheet of the document, and the document then replaced by File
// > Open of a saved project or by a take-in taken over. Under ASan a window
// that read its freed sheet on the way out would fail here.
class DocumentReplacedTest : public CalcWindowTest {
protected:
    void TearDown() override
    {
        delete TGroundConstantListDialog::Instance();
        delete TExpOfCalcMethodDialog::Instance();
        SetImportHooks({});
        CalcWindowTest::TearDown();
    }

    template <class Window> static QPointer<Window> Show(const char* runner)
    {
        QString name;
        EXPECT_TRUE(quarn::platform::RunTabRunner(QString::fromLatin1(runner), nullptr, 0, name)) << runner;
        Window* window = Window::Instance();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << runner;
        }
        return window;
    }
};

TEST_F(DocumentReplacedTest, OpeningAProjectAndATakeInCloseTheExplanationAndTheList)
{
    TLayer* a = Layer(QStringLiteral("A"));
    AddObject(Sheet(1), WholeGroup(), {a});
    const QString path = tempPath(QStringLiteral("project.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    TImportHooks hooks;
    hooks.ImportBoringLogFile = [](const QString&, TDataManager*) { return true; };
    SetImportHooks(hooks);

    struct Case {
        const char* name;
        std::function<bool()> replace;
    };
    const Case cases[] = {
        {"open", [&] { return document()->Open(path); }},
        {"take-in", [&] { return document()->ImportBoringLogFile(tempPath(QStringLiteral("log.xml"))); }},
    };
    for (const Case& c : cases) {
        QPointer<TGroundConstantListDialog> list = Show<TGroundConstantListDialog>("TGroundConstantListDialog::Show");
        QPointer<TExpOfCalcMethodDialog> explanation = Show<TExpOfCalcMethodDialog>("TExpOfCalcMethodDialog::Show");
        ASSERT_TRUE(list) << c.name;
        ASSERT_TRUE(explanation) << c.name;
        ASSERT_NE(calcs()->FindByKind(1), nullptr) << c.name << ": the sheet the windows show";

        ASSERT_TRUE(c.replace()) << c.name;
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(list) << c.name;
        EXPECT_FALSE(explanation) << c.name;
        EXPECT_EQ(TGroundConstantListDialog::Instance(), nullptr) << c.name;
        EXPECT_EQ(TExpOfCalcMethodDialog::Instance(), nullptr) << c.name;
    }

    // Opened again, both show the document now held.
    QPointer<TGroundConstantListDialog> list = Show<TGroundConstantListDialog>("TGroundConstantListDialog::Show");
    ASSERT_TRUE(list);
    list->FormActivate();
    EXPECT_TRUE(Show<TExpOfCalcMethodDialog>("TExpOfCalcMethodDialog::Show"));
}

TEST(CalcSheetListHook, RunsTheInstalledRefresherAndNothingWithout)
{
    int runs = 0;
    quarn::platform::SetCalcSheetListRefresher([&] { ++runs; });
    quarn::platform::RequestCalcSheetListRefresh();
    quarn::platform::SetCalcSheetListRefresher({});
    quarn::platform::RequestCalcSheetListRefresh();
    EXPECT_EQ(runs, 1);
}
