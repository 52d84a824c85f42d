// The list window of the simple test kinds on the real test classes, driven
// by clicks and keys: the layer tabs, the open and fixed columns, the stores
// of clear, cut, paste and the grid undo, the show functions and the
// document notice.

#include "Testwindowstestsupport.h"

#include "document/Layer.h"
#include "document/Registryseam.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Simpletest.h"
#include "organize/Testcodes.h"
#include "organize/Testwindowhooks.h"
#include "platform/Documentchanging.h"
#include "windows/tests/Simpletestdlg.h"
#include "windows/tests/Simpletesteditdlg.h"
#include "windows/tests/Testwindowutil.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTabBar>

namespace wintest {
namespace {

// Grid columns of the water-content list: the row header, then the test's
// columns (site, sample, top, bottom, water content, reject, comment).
constexpr int kSiteCol = 1;
// Grid columns lie one above the test's own, because the row header is column 0. The cases use
// both counts: water content is 5 here and 4 in SetCellText, reject is 6 and 5, comment is 7 and
// 6.
constexpr int kWaterCol = 5;
constexpr int kRejectCol = 6;
constexpr int kCommentCol = 7;

// Fixture for the water-content list. SetUp prepares the test, two layers and a site, but no rows,
// so each case decides what the list holds before it calls Open. Cases that need another kind look
// up their own test and leave the test field alone.
class SimpleListTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        test = SimpleTest(QStringLiteral("A1203"));
        ASSERT_NE(test, nullptr);
        TStrataRegistry* strata = document()->GetStrataRegistry();
        // The layers are registered before any sample, as AddSample takes the layer's id. Ac1
        // comes first and is expected on tab 1, As1 on tab 2, after the tab for the whole list.
        ac1 = strata->FindOrAddLayerByName(QStringLiteral("Ac1"))->GetId();
        as1 = strata->FindOrAddLayerByName(QStringLiteral("As1"))->GetId();
        site = AddSite(QStringLiteral("B-1"));
    }

    // Shows the list for the fixture's test and hands back its window, which is null if none of
    // kind 3 is found; callers assert on that before they use it. The window is activated because
    // the cases send keys that depend on focus. The result of the wait is dropped, so a slow
    // activation does not end the case here.
    TSimpleTestDialog* Open()
    {
        EXPECT_TRUE(organize::ShowTestListWindow(owner.get(), test));
        TSimpleTestDialog* window = SimpleTestDialogOfKind(3);
        if (window) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window);
        }
        return window;
    }

    organize::TSimpleTest* test = nullptr;
    TSite* site = nullptr;
    int32_t ac1 = 0;
    int32_t as1 = 0;
};

// Needs no document or window, hence no fixture. The array holds one editor for each kind from 0
// to 10, so it and the loop's bound must change together. Kinds 3 and 4 share edFloat, and a kind
// below the range gives edNone.
TEST(TestWindowUtil, EditorOfEachColumnKind)
{
    const TEditorType expected[] = {edNormal,   edNumeric,   edPositiveNumeric, edFloat,  edFloat, edNormal,
                                    edCheckBox, edComboEdit, edComboList,       edButton, edNone};
    for (int kind = 0; kind <= 10; ++kind)
        EXPECT_EQ(testwindows::EditorOfColumnKind(kind), expected[kind]) << kind;
    EXPECT_EQ(testwindows::EditorOfColumnKind(-1), edNone);
}

// Four rows cover the filter: 0 in Ac1, 1 in As1, 2 without a sample, 3 in Ac1 but disabled. The
// whole list shows 0, 1 and 2; the Ac1 tab shows 0 alone, and the As1 tab 1 alone. A row without a
// sample therefore appears on the first tab only, and a disabled one on none.
TEST_F(SimpleListTest, LayerTabsListTheirRowsOnly)
{
    organize::TSimpleData* inAc1 =
        AddRow(*test, AddSample(site, QStringLiteral("T1"), QStringLiteral("1.00"), QStringLiteral("1.50"), ac1));
    AddRow(*test, AddSample(site, QStringLiteral("T2"), QStringLiteral("2.00"), QStringLiteral("2.50"), as1));
    organize::TSimpleData* noSample = AddRow(*test, nullptr);
    organize::TSimpleData* disabled =
        AddRow(*test, AddSample(site, QStringLiteral("T4"), QStringLiteral("4.00"), QStringLiteral("4.50"), ac1));
    disabled->SetEnabled(false);
    test->SetCheckCell(5, 0, true); // T1 rejected
    (void)inAc1;
    (void)noSample;

    TSimpleTestDialog* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("含水比試験"));
    ASSERT_EQ(window->LayerTabs->count(), 3);
    EXPECT_EQ(window->LayerTabs->tabText(0), QStringLiteral("(全体)"));
    EXPECT_EQ(window->LayerTabs->tabText(1), QStringLiteral("Ac1"));
    EXPECT_EQ(window->DataIndices(), (std::vector<int>{0, 1, 2}));
    // Starts as the opposite of the expected value, so the tick must really be read from the grid.
    bool state = false;
    ASSERT_TRUE(window->DataSheet->GetCheckBoxState(kRejectCol, 1, state));
    EXPECT_TRUE(state);
    EXPECT_EQ(window->DataSheet->Cells(2, 0), QStringLiteral("試料番号"));
    // Grid row 2 is data row 1, because the header takes a single row here.
    EXPECT_EQ(window->DataSheet->Cells(2, 2), QStringLiteral("T2"));

    QTest::mouseClick(window->LayerTabs, Qt::LeftButton, {}, window->LayerTabs->tabRect(1).center());
    EXPECT_EQ(window->DataIndices(), (std::vector<int>{0}));
    QTest::mouseClick(window->LayerTabs, Qt::LeftButton, {}, window->LayerTabs->tabRect(2).center());
    EXPECT_EQ(window->DataIndices(), (std::vector<int>{1}));
}

// With no data the sheet still has two rows, the header and one blank. Typing into the blank one
// must neither create a row in the test nor mark the document as changed.
TEST_F(SimpleListTest, AnEmptyListShowsOneRowThatTakesNothing)
{
    TSimpleTestDialog* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->DataSheet->RowCount(), 2);
    TypeIntoCell(window->DataSheet, kCommentCol, 1, QStringLiteral("abc"));
    EXPECT_EQ(test->GetDataCount(), 0);
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(SimpleListTest, FixedColumnsRefuseTheEditCommands)
{
    AddRow(*test, AddSample(site, QStringLiteral("T1"), QStringLiteral("1.00"), QStringLiteral("1.50")));
    TSimpleTestDialog* window = Open();
    ASSERT_NE(window, nullptr);
    // The site column is read from the sample, so the commands that would change it go off, while
    // copy stays on. Moving to the comment has to switch them on again.
    ClickCell(window->DataSheet, kSiteCol, 1);
    EXPECT_FALSE(window->aDelete->isEnabled());
    EXPECT_FALSE(window->aCut->isEnabled());
    EXPECT_FALSE(window->aPaste->isEnabled());
    EXPECT_TRUE(window->aCopy->isEnabled());
    ClickCell(window->DataSheet, kCommentCol, 1);
    EXPECT_TRUE(window->aDelete->isEnabled());
    EXPECT_TRUE(window->aCut->isEnabled());
    EXPECT_TRUE(window->aPaste->isEnabled());
}

TEST_F(SimpleListTest, PasteClearAndUndoReachTheTest)
{
    AddRow(*test, AddSample(site, QStringLiteral("T1"), QStringLiteral("1.00"), QStringLiteral("1.50")));
    AddRow(*test, AddSample(site, QStringLiteral("T2"), QStringLiteral("2.00"), QStringLiteral("2.50")));
    TSimpleTestDialog* window = Open();
    ASSERT_NE(window, nullptr);
    TAdvStringGrid* grid = window->DataSheet;

    // A pasted comment, repeated over a two-row selection.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    grid->setFocus();
    ClickCell(grid, kCommentCol, 1);
    // The selection is set after the click, which would otherwise reduce it to one cell. One value
    // on the clipboard then fills grid rows 1 and 2, data rows 0 and 1.
    grid->SetSelection(TGridRect{kCommentCol, 1, kCommentCol, 2});
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(test->GetCellText(6, 0), QStringLiteral("pasted"));
    EXPECT_EQ(test->GetCellText(6, 1), QStringLiteral("pasted"));
    EXPECT_TRUE(document()->IsModified());

    // Del clears the comment in the test, not only on screen.
    grid->FocusCell(kCommentCol, 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->Cells(kCommentCol, 1), QString());
    EXPECT_EQ(test->GetCellText(6, 0), QString());

    // A paste of letters into the water content is refused cell by cell and
    // shows the stored text again.
    QString water = QStringLiteral("12.3");
    test->SetCellText(4, 1, water);
    // SetCellText changed the test behind the open window, so the sheet is filled again to show
    // 12.3 before the paste is tried.
    window->LayerTabsChange();
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    grid->FocusCell(kWaterCol, 2);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    // The sheet and the test are checked separately: a refused paste must leave no letters on
    // screen and must not blank the stored value.
    EXPECT_EQ(grid->Cells(kWaterCol, 2), QStringLiteral("12.3"));
    EXPECT_EQ(test->GetCellText(4, 1), QStringLiteral("12.3"));

    // Tick, then Ctrl+Z: the row is not rejected.
    ClickCell(grid, kRejectCol, 1);
    EXPECT_TRUE(test->IsDataRejected(0));
    // Focus goes back to the grid so that Ctrl+Z reaches it after the click on the check box.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    // Starts true, so the false expected below must come from the grid. The test is asked as well,
    // since undoing only the picture of the tick would leave the row rejected.
    bool state = true;
    ASSERT_TRUE(grid->GetCheckBoxState(kRejectCol, 1, state));
    EXPECT_FALSE(state);
    EXPECT_FALSE(test->IsDataRejected(0));
}

TEST_F(SimpleListTest, TypedCommentIsStoredAndNoticedOnClose)
{
    AddRow(*test, AddSample(site, QStringLiteral("T1"), QStringLiteral("1.00"), QStringLiteral("1.50")));
    TSimpleTestDialog* window = Open();
    ASSERT_NE(window, nullptr);
    // The baseline: adding the row and opening the window have not set the mark, so the later one
    // comes from the typing.
    EXPECT_FALSE(document()->IsModified());
    TypeIntoCell(window->DataSheet, kCommentCol, 1, QStringLiteral("memo"));
    EXPECT_EQ(test->GetCellText(6, 0), QStringLiteral("memo"));
    // The mark on the document is already set while the window still holds its notice; the two are
    // separate states.
    EXPECT_TRUE(window->HasPendingNotice());
    EXPECT_TRUE(document()->IsModified());
    window->mfCloseClick();
    // The window is looked up only after Settle, when the close has been carried through.
    Settle();
    EXPECT_EQ(SimpleTestDialogOfKind(3), nullptr);
}

// Selecting a cell, switching tabs and deactivating the window are all mere looking and must leave
// the document unmarked. The tick follows on the same window, so a mark that appears then belongs
// to it.
TEST_F(SimpleListTest, LookingLeavesTheMarkAndOneTickSetsIt)
{
    AddRow(*test, AddSample(site, QStringLiteral("T1"), QStringLiteral("1.00"), QStringLiteral("1.50")));
    TSimpleTestDialog* window = Open();
    ASSERT_NE(window, nullptr);
    ClickCell(window->DataSheet, kCommentCol, 1);
    QTest::mouseClick(window->LayerTabs, Qt::LeftButton, {}, window->LayerTabs->tabRect(1).center());
    QTest::mouseClick(window->LayerTabs, Qt::LeftButton, {}, window->LayerTabs->tabRect(0).center());
    // Called directly, so the check does not depend on another window taking the focus.
    window->FormDeactivate();
    EXPECT_FALSE(document()->IsModified());
    ClickCell(window->DataSheet, kRejectCol, 1);
    EXPECT_TRUE(document()->IsModified());
    EXPECT_TRUE(test->IsDataRejected(0));
}

TEST_F(SimpleListTest, OneWindowPerKindAndAFreshOneAfterClosing)
{
    TSimpleTestDialog* first = Open();
    ASSERT_NE(first, nullptr);
    // A QPointer turns null when its object is destroyed. Comparing addresses would not prove a
    // fresh window, as a new object may be given the old one's address.
    QPointer<TSimpleTestDialog> watch(first);
    EXPECT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    // Showing the same test again reports success but must reuse the open window.
    EXPECT_EQ(SimpleTestDialogOfKind(3), first);
    first->close();
    Settle();
    EXPECT_TRUE(watch.isNull());
    TSimpleTestDialog* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Test(), test);
}

// Each entry pairs a window kind with the code of its test and the caption expected. The windows
// are not closed between passes, so by the end all of them stand side by side and each lookup has
// to pick the right one by kind.
TEST_F(SimpleListTest, EverySimpleKindOpensWithItsCaption)
{
    struct Kind {
        int kind;
        const char16_t* code;
        const char16_t* caption;
    };
    const Kind kinds[] = {
        {2, u"A1202", u"土粒子の密度試験"},
        {3, u"A1203", u"含水比試験"},
        {6, u"A1223", u"細粒分含有率試験"},
        {7, u"A1205", u"液性限界・塑性限界試験"},
        {9, u"A1209", u"収縮定数試験"},
        {10, u"B0151", u"保水性試験"},
        {11, u"A1224", u"最小密度・最大密度試験"},
        {12, u"A1225", u"湿潤密度試験"},
        {13, u"B0211", u"pH・電気伝導率試験"},
        {15, u"A1226", u"強熱減量試験"},
        {16, u"B0231", u"有機炭素含有率試験"},
        {17, u"B0241", u"水溶性成分試験"},
        {18, u"B0051", u"地盤材料の工学的分類"},
        {19, u"A1218", u"室内透水試験"},
        {34, u"A1228", u"締め固めた土のコーン指数試験"},
        {35, u"A1211", u"CBR試験"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        organize::TBasicTest* kindTest = AnyTest(QString::fromUtf16(k.code));
        ASSERT_NE(kindTest, nullptr);
        EXPECT_TRUE(organize::ShowTestListWindow(owner.get(), kindTest));
        TSimpleTestDialog* window = SimpleTestDialogOfKind(k.kind);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf16(k.caption));
        EXPECT_EQ(window->Test(), kindTest);
    }
    // Asked once after the loop: not one of the openings may have raised a message.
    EXPECT_TRUE(messages().messages().isEmpty());
}

// A null test still gives a window and a true result, but nothing is bound to it: it carries the
// general caption and Test() stays null. The whole message list is compared, so exactly one
// message is expected.
TEST_F(SimpleListTest, AWrongTestLeavesTheWindowUnbound)
{
    EXPECT_TRUE(ShowSimpleTestDialog3(owner.get(), nullptr));
    TSimpleTestDialog* window = SimpleTestDialogOfKind(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Test(), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("室内試験"));
    EXPECT_EQ(messages().messages(),
              QStringList{QStringLiteral("与えられたデータはTSimpleTestデータタイプではありません")});
}

// Runs the same steps for three kinds of document change. Two windows are open each time, one with
// a freshly typed comment and one without rows, and both must be gone afterwards.
TEST_F(SimpleListTest, TheDocumentNoticeClosesEveryListWindow)
{
    struct Case {
        const char* name;
        std::function<void(SimpleListTest&)> change;
    };
    const Case cases[] = {
        {"new", [](SimpleListTest&) { GetDefaultDataManager()->Clear(); }},
        {"open or take-in",
         [](SimpleListTest&) {
             TDataManagerHolder holder;
             TDataManager* fresh = holder.Make(false);
             // TakeOver works on the fresh manager by reference, so the holder releases it only
             // afterwards.
             GetDefaultDataManager()->TakeOver(*fresh);
             holder.Release();
         }},
        {"site deletion",
         [](SimpleListTest&) {
             // Sends the notice alone and deletes no site, so the windows must close on the notice
             // itself.
             GetDefaultDataManager()->NotifyChanging(quarn::platform::TDocumentChange::DeletingSite, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Looked up anew in each pass instead of using the fixture's pointer, because the change
        // made in the pass before may have replaced the tests.
        organize::TSimpleTest* water = SimpleTest(QStringLiteral("A1203"));
        organize::TBasicTest* density = AnyTest(QStringLiteral("A1202"));
        TSite* b = AddSite(QStringLiteral("B-9"));
        AddRow(*water, AddSample(b, QStringLiteral("T1"), QStringLiteral("1.00"), QStringLiteral("1.50")));
        ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), water));
        ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), density));
        TSimpleTestDialog* w = SimpleTestDialogOfKind(3);
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        // Leaves an edit in the window, so the change meets a list that has just been written to.
        TypeIntoCell(w->DataSheet, kCommentCol, 1, QStringLiteral("x"));
        c.change(*this);
        Settle();
        EXPECT_EQ(SimpleTestDialogOfKind(3), nullptr);
        EXPECT_EQ(SimpleTestDialogOfKind(2), nullptr);
        // The next open binds the document's test as it is now.
        organize::TSimpleTest* now = SimpleTest(QStringLiteral("A1203"));
        ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), now));
        ASSERT_NE(SimpleTestDialogOfKind(3), nullptr);
        EXPECT_EQ(SimpleTestDialogOfKind(3)->Test(), now);
        // Closed here so that the next pass does not find a window left over from this one.
        SimpleTestDialogOfKind(3)->close();
        Settle();
    }
}

// The edit window the list opens sits over the list window, which is active:
// 1.700 typed over a delivered 1.648 takes every key, and the list, active
// again when the edit window is gone, shows it and takes a remark typed next.
TEST_F(SimpleListTest, ANumberTypedInTheEditWindowOverTheListTakesEveryKey)
{
    organize::TSimpleTest* wet = SimpleTest(QStringLiteral("A1225"));
    ASSERT_NE(wet, nullptr);
    // Columns are found by key, not by fixed numbers as for the water content; a negative result
    // would mean the key is not there, and the asserts stop before it is used as an index.
    const int density = wet->FindColumn(QStringLiteral("wet_density"));
    const int comment = wet->FindColumn(QStringLiteral("comment"));
    ASSERT_GE(density, 0);
    ASSERT_GE(comment, 0);
    organize::TSimpleData* row =
        AddRow(*wet, AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.50")));
    // Delivered text is stored under a source index, not a column number, so the column is asked
    // for its first source.
    ASSERT_TRUE(row->SetDeliveredText(wet->GetColumn(density)->GetSourceIndex(0), QStringLiteral("1.648")));
    // Makes sure that the delivered value is what the column shows before anything is typed over
    // it.
    ASSERT_EQ(wet->GetCellText(density, 0), QStringLiteral("1.648"));

    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), wet));
    TSimpleTestDialog* window = SimpleTestDialogOfKind(12);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    // The action is found by its full menu text, mnemonic included, so a change to that text has
    // to be made here too.
    QAction* edit = ActionOf(window, QStringLiteral("編集画面を表示(&E)"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(RunModal<TSimpleTestEditDialog>(
        [&] {
            // Triggering gives no result of its own, so the lambda supplies true. The second
            // function works on the dialog this opens.
            edit->trigger();
            return true;
        },
        [&](TSimpleTestEditDialog& e) {
            // The row, then the blank row kept for typing.
            ASSERT_FALSE(e.DataIndices().empty());
            ASSERT_EQ(e.DataIndices()[0], 0);
            int gridColumn = -1;
            // The edit sheet maps its own columns to the test's, so the position is searched for
            // and not computed with the list's offset of one.
            for (int g = 0; g < e.DataSheet->ColCount(); ++g) {
                if (e.TestColumnOfGridColumn(g) == density)
                    gridColumn = g;
            }
            ASSERT_GE(gridColumn, 0);
            ASSERT_EQ(e.DataSheet->Cells(gridColumn, 1), QStringLiteral("1.648"));
            TypeIntoCell(e.DataSheet, gridColumn, 1, QStringLiteral("1.700"));
            EXPECT_EQ(e.DataSheet->Cells(gridColumn, 1), QStringLiteral("1.700"));
        }));
    Settle();
    EXPECT_EQ(wet->GetCellText(density, 0), QStringLiteral("1.700"));
    // The remark below is typed with keys, so the list must have become the active window again by
    // itself; nothing here activates it.
    EXPECT_EQ(QApplication::activeWindow(), window);
    ASSERT_EQ(window->DataIndices(), (std::vector<int>{0}));
    // The list was open all along and must show the new number without being reopened. Grid column
    // density + 1 allows for the row header.
    EXPECT_EQ(window->DataSheet->Cells(density + 1, 1), QStringLiteral("1.700"));
    TypeIntoCell(window->DataSheet, comment + 1, 1, QStringLiteral("要確認"));
    EXPECT_EQ(wet->GetCellText(comment, 0), QStringLiteral("要確認"));
    window->close();
    Settle();
}

} // namespace
} // namespace wintest
