// A calculation window's activation work runs only when the user comes back
// from another window, and the windows close before the document frees
// what they show.

#include "windows/calc/Calcwindowtestsupport.h"

#include "platform/Datasetschanged.h"
#include "platform/Documentchanging.h"
#include "platform/widgets/Calcsheetlisthook.h"
#include "windows/calc/Calcwindowwatch.h"

#include <QDialog>
#include <QWidget>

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

TEST(CalcSheetListHook, RunsTheInstalledRefresherAndNothingWithout)
{
    int runs = 0;
    quarn::platform::SetCalcSheetListRefresher([&] { ++runs; });
    quarn::platform::RequestCalcSheetListRefresh();
    quarn::platform::SetCalcSheetListRefresher({});
    quarn::platform::RequestCalcSheetListRefresh();
    EXPECT_EQ(runs, 1);
}
