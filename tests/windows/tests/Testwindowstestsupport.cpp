/*
 * Gives each window test an empty, unmarked document and lets it act as a user with mouse and
 * keys. The constructor renews the default document and puts the scripted runner in place of modal
 * dialogs; TearDown fails a test that met a dialog or question it had no script for; the
 * destructor closes the windows and takes the runners out again. Document, messages and runners
 * are shared by the whole process, so each test has to leave them ready for the next.
 */
#include "Testwindowstestsupport.h"

#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "platform/Documentchanging.h"
#include "platform/widgets/Takeintabhooks.h"
#include "strata/Stratainstall.h"
#include "values/Numeric.h"
#include "windows/tests/Testwindowsinstall.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QWidget>

namespace wintest {

namespace {

// The default manager itself stays the same object and only takes over the contents of a new one,
// so pointers to the manager remain good.
void renewDefaultDocument()
{
    TDataManager* target = GetDefaultDataManager();
    TDataManagerHolder holder;
    TDataManager* fresh = holder.Make(false);
    target->TakeOver(*fresh);
    holder.Release();
}

} // namespace

// Runs for every test, so the install calls have to bear being repeated. The mark is cleared after
// Clear, so that tests can rely on IsModified.
TestWindowsTest::TestWindowsTest()
{
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    InstallTestWindows();
    GetCurrentDataManager();
    renewDefaultDocument();
    document()->Clear();
    document()->SetModified(false);
    messages().clear();
    runner.install();
    owner = std::make_unique<QWidget>();
}

TestWindowsTest::~TestWindowsTest()
{
    // Windows left open close before the next test's document.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    // Windows that delete themselves on closing do so here, while their owner still exists. The
    // second call handles what deleting the owner leaves behind.
    Settle();
    owner.reset();
    Settle();
    // The hooks outlive the test, so they are emptied to keep its script from answering in the
    // next.
    quarn::platform::setModalRunner({});
    quarn::platform::SetAddSiteRunner({});
}

void TestWindowsTest::TearDown()
{
    EXPECT_EQ(runner.unscripted(), 0) << runner.shown().join(u',').toStdString();
    EXPECT_EQ(messages().unscriptedQuestions(), 0) << messages().texts().join(u'|').toStdString();
}

// Uses the first project without a check; the cleared document must have one.
TSite* TestWindowsTest::AddSite(const QString& name)
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    site->SetName(name);
    return site;
}

TSampleId* TestWindowsTest::AddSample(TSite* site, const QString& name, const QString& top, const QString& bottom,
                                      int32_t layerId)
{
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), name);
    sample->SetDepthRange(quarn::TDepth(top), quarn::TDepth(bottom), quarn::NoValueInt);
    if (layerId != quarn::NoValueInt)
        sample->SetLayerId(layerId);
    return sample;
}

// Without a sample the row stays empty. The id is set first, because the refresh reads the sample
// it names.
organize::TSimpleData* TestWindowsTest::AddRow(organize::TSimpleTest& test, TSampleId* sample)
{
    auto* row = static_cast<organize::TSimpleData*>(test.NewData());
    if (sample) {
        row->SetSampleId(sample->GetId());
        row->RefreshFromSample();
    }
    return row;
}

// Null when the code names another kind of test, which AnyTest has then created all the same.
organize::TSimpleTest* TestWindowsTest::SimpleTest(const QString& code)
{
    return dynamic_cast<organize::TSimpleTest*>(AnyTest(code));
}

organize::TBasicTest* TestWindowsTest::AnyTest(const QString& code)
{
    return GetCurrentOrganizeManager()->GetOrCreateTest(code);
}

void ClickCell(TAdvStringGrid* grid, int col, int row)
{
    QRect rect = grid->CellRect(col, row);
    bool state = false;
    if (grid->GetCheckBoxState(col, row, state))
        rect = grid->CheckBoxRect(rect);
    // The cell's rectangle is in the grid's coordinates, but the viewport receives the click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, rect.center()));
}

void TypeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    // Keys go to the active window only; typing into another would send
    // them to whatever holds the focus there.
    if (QApplication::activeWindow() != grid->window())
        ADD_FAILURE() << "keys typed into a grid whose window is not active";
    grid->setFocus();
    grid->FocusCell(col, row);
    // Asked again for each key, since the first one opens the editor and moves the focus.
    auto target = [grid]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return grid->EditMode() && focus && grid->isAncestorOf(focus) ? focus : grid;
    };
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClicks(target(), QString(ch));
            continue;
        }
        // A character no key gives (a kanji) comes as the input method
        // commits it, into the open editor.
        if (!grid->EditMode())
            grid->ShowInplaceEdit();
        QInputMethodEvent commit;
        commit.setCommitString(QString(ch));
        QApplication::sendEvent(target(), &commit);
    }
    QTest::keyClick(target(), Qt::Key_Return);
    grid->HideInplaceEdit();
}

// The text must match exactly, and a null window gives null.
QAction* ActionOf(QWidget* window, const QString& text)
{
    for (QAction* action : window ? window->findChildren<QAction*>() : QList<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void Settle()
{
    // processEvents alone can leave deleteLater objects alive outside an event loop, so their
    // deletion is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace wintest
