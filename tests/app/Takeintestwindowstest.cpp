// The take-in tab's test list opening the real laboratory list windows: a
// mouse click on a kind's button, offscreen, on the real document.

#include "app/Apptestsupport.h"
#include "app/Buttongroup.h"
#include "app/takein/Takeininstall.h"
#include "document/Datamanager.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Testwindowhooks.h"
#include "platform/widgets/Takeintabhooks.h"
#include "strata/Stratainstall.h"
#include "windows/tests/Testlistdlg.h"
#include "windows/tests/Testwindowsinstall.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace apptest;

namespace {

// The folded kinds whose list windows the test windows register.
constexpr int32_t kListKinds[] = {2,  3,  4,  6,  7,  9,  10, 11, 12, 13, 15, 16, 17, 18,
                                  19, 20, 22, 23, 30, 33, 34, 35, 36, 37, 38, 42, 45, 52};

// Each test starts on an emptied default document with the real list windows installed. The hooks
// are set through free functions and not held by the fixture, so TearDown has to undo them itself.
class TakeInTestWindows : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        organize::InstallOrganizeFramework();
        stratagraphy::InstallStrataFramework();
        takein::InstallTakeIn();
        InstallTestWindows();
        SetProjectDocument(nullptr);
        GetDefaultDataManager()->Clear();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test body early, possibly with a list still open, so windows
        // are closed here too. This comes before Clear(), so that no window is left showing a test
        // the document has dropped.
        closeListWindows();
        // The other take-in tests install their own stand-ins.
        for (int32_t kind : kListKinds)
            organize::SetTestWindowHook(kind, {});
        quarn::platform::SetTakeInTabHooks({});
        GetDefaultDataManager()->Clear();
        AppTest::TearDown();
    }

    static void settle()
    {
        // processEvents() alone does not carry out deleteLater() requests made at this event loop
        // level, so they are sent explicitly. The null receiver means every object with such a
        // request pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Finds the open lists by scanning the application's top-level widgets. Hidden ones are
    // skipped, so a closed window still waiting for deletion does not count as open.
    static std::vector<TTestListDialog*> listWindows()
    {
        std::vector<TTestListDialog*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* list = dynamic_cast<TTestListDialog*>(w); list && list->isVisible())
                found.push_back(list);
        return found;
    }
    static void closeListWindows()
    {
        // listWindows() returns its own vector, so closing windows does not disturb the loop.
        // Pending deletions are run only after the last close().
        for (TTestListDialog* w : listWindows())
            w->close();
        settle();
    }
    // The button of the only test in the document, on whichever group tab
    // lists it.
    QPushButton* onlyButton()
    {
        CountingMainForm& form = window();
        // The tests add their entry straight to the document, so the tab is refreshed before its
        // buttons are read.
        form.RefreshTakeInTab();
        // TestList is read again after each tab switch. The search stops at the first tab with a
        // button and leaves that tab current, which the in-situ test uses to check the group. If
        // no tab lists anything the result is null.
        for (int tab = 0; tab < form.TestGroupTabs->count(); ++tab) {
            form.TestGroupTabs->setCurrentIndex(tab);
            if (form.TestList->Count() > 0)
                return form.TestList->Button(0);
        }
        return nullptr;
    }
};

// Three clicks per kind: the first opens a list, the second must keep that same window, and the
// third, after a close, must open another one for the same test.
TEST_F(TakeInTestWindows, AClickOpensTheKindsListOnceAndAFreshOneAfterClosing)
{
    struct Kind {
        const char16_t* code;
        const char16_t* caption;
    };
    const Kind kinds[] = {
        {u"A1202", u"土粒子の密度試験"},
        {u"A1203", u"含水比試験"},
        {u"A1223", u"細粒分含有率試験"},
        {u"A1205", u"液性限界・塑性限界試験"},
        {u"A1209", u"収縮定数試験"},
        {u"B0151", u"保水性試験"},
        {u"A1224", u"最小密度・最大密度試験"},
        {u"A1225", u"湿潤密度試験"},
        {u"B0211", u"pH・電気伝導率試験"},
        {u"A1226", u"強熱減量試験"},
        {u"B0231", u"有機炭素含有率試験"},
        {u"B0241", u"水溶性成分試験"},
        {u"B0051", u"地盤材料の工学的分類"},
        {u"A1218", u"室内透水試験"},
        {u"A1228", u"締め固めた土のコーン指数試験"},
        {u"A1211", u"CBR試験"},
        {u"A1204", u"粒度試験"},
        {u"A1217", u"圧密試験"},
        {u"A1216", u"一軸圧縮試験"},
        {u"B0521", u"三軸圧縮試験"},
        {u"A1210", u"突固めによる土の締固め試験"},
        {u"B0560", u"せん断試験"},
    };
    for (const Kind& k : kinds) {
        const QString code = QString::fromUtf16(k.code);
        // Names the code in any failure. A failed ASSERT returns from the whole test, so the kinds
        // after it are not tried.
        SCOPED_TRACE(code.toStdString());
        // onlyButton() takes the first button it finds, so the previous kind's test must be gone.
        GetDefaultDataManager()->Clear();
        organize::TBasicTest* test = GetOrganizeManager(GetDefaultDataManager())->GetOrCreateTest(code);
        ASSERT_NE(test, nullptr);
        QPushButton* button = onlyButton();
        ASSERT_NE(button, nullptr);

        QTest::mouseClick(button, Qt::LeftButton);
        std::vector<TTestListDialog*> open = listWindows();
        // Must be an ASSERT, since open[0] is read next and an empty vector has no such element.
        ASSERT_EQ(open.size(), 1u);
        // QPointer becomes null when the window is destroyed, so it can be checked after the
        // close, when a raw pointer would dangle.
        QPointer<TTestListDialog> first(open[0]);
        EXPECT_EQ(first->windowTitle(), QString::fromUtf16(k.caption));
        EXPECT_EQ(first->Test(), test);

        QTest::mouseClick(button, Qt::LeftButton);
        open = listWindows();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0], first.data());

        first->close();
        settle();
        // Null here means the closed window was really deleted and not just hidden.
        EXPECT_TRUE(first.isNull());
        // The tab is not refreshed in between, so the button found before the first click must
        // still work.
        QTest::mouseClick(button, Qt::LeftButton);
        open = listWindows();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]->windowTitle(), QString::fromUtf16(k.caption));
        EXPECT_EQ(open[0]->Test(), test);
        closeListWindows();
    }
    // Checked once after the loop, so it covers all kinds; on failure the texts are printed joined
    // by "|".
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().texts().join(u'|').toStdString();
}

TEST_F(TakeInTestWindows, AClickOnAnInSituKindOpensItsListOnceUnderItsGroup)
{
    struct Kind {
        const char16_t* code;
        const char16_t* caption;
        const char16_t* group;
    };
    const Kind kinds[] = {
        {u"B1323", u"ルジオン試験", u"原位置試験"},     {u"B1314", u"現場透水試験", u"原位置試験"},
        {u"B1521", u"平板載荷試験", u"サウンディング"}, {u"B1531", u"孔内載荷試験", u"原位置試験"},
        {u"B1122", u"PS検層", u"サウンディング"},       {u"A1219", u"標準貫入試験", u"サウンディング"},
    };
    for (const Kind& k : kinds) {
        const QString code = QString::fromUtf16(k.code);
        SCOPED_TRACE(code.toStdString());
        GetDefaultDataManager()->Clear();
        organize::TBasicTest* test = GetOrganizeManager(GetDefaultDataManager())->GetOrCreateTest(code);
        ASSERT_NE(test, nullptr);
        QPushButton* button = onlyButton();
        ASSERT_NE(button, nullptr);
        CountingMainForm& form = window();
        // onlyButton() left the tab that lists the test current, so its text is the group. For
        // B1122 that must be サウンディング, for B1323 原位置試験.
        EXPECT_EQ(form.TestGroupTabs->tabText(form.TestGroupTabs->currentIndex()), QString::fromUtf16(k.group));

        QTest::mouseClick(button, Qt::LeftButton);
        std::vector<TTestListDialog*> open = listWindows();
        ASSERT_EQ(open.size(), 1u);
        QPointer<TTestListDialog> first(open[0]);
        EXPECT_EQ(first->windowTitle(), QString::fromUtf16(k.caption));
        EXPECT_EQ(first->Test(), test);
        QTest::mouseClick(button, Qt::LeftButton);
        open = listWindows();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0], first.data());
        closeListWindows();
        // closeListWindows() has already run the deferred deletions, so the pointer must be null
        // by now.
        EXPECT_TRUE(first.isNull());
    }
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().texts().join(u'|').toStdString();
}

} // namespace
