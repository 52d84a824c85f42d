/*
 * Puts the SPT test on top of the shared in-situ list frame. The constructor reshapes the frame's
 * menus, msSetupClick and DetailButtonClick open the two modal windows, and both end in
 * LayerTabsChange so that the list shows what those windows left behind.
 */
#include "windows/tests/Sptdlg.h"

#include "organize/Basictest.h"
#include "organize/Spt.h"
#include "windows/tests/Sptdetaildlg.h"
#include "windows/tests/Sptsetupdlg.h"
#include "windows/tests/Testwindowutil.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

TSptDialog::TSptDialog(QWidget* owner, TTestWindowCloseCallback closeCallback)
    : TInsituTestListDialog(owner, 36, std::move(closeCallback))
{
    // No edit window: the file menu starts with saving.
    const QList<QAction*> fileItems = mFile->actions();
    if (fileItems.size() >= 2) {
        // fileItems is a list of its own, so taking out the first entry does not shift the second;
        // removeAction only unhooks an action and does not delete it.
        mFile->removeAction(fileItems[0]);
        mFile->removeAction(fileItems[1]);
    }
    mfShowEditor->setEnabled(false);
    mfShowEditor->setVisible(false);
    mSetup = new QMenu(QStringLiteral("設定(&S)"), MainMenu);
    msSetup = mSetup->addAction(QStringLiteral("計算設定(&S)"));
    connect(msSetup, &QAction::triggered, this, [this] { msSetupClick(); });
    MainMenu->insertMenu(mHelp->menuAction(), mSetup);
}

TSptDialog::~TSptDialog() = default;

void TSptDialog::Rederive(organize::TBasicTest* test)
{
    if (!dynamic_cast<organize::TSpt*>(test))
        return;
    // Taken before and after, the stored form lets a derivation that ends in the same values pass
    // without a notice.
    const QString before = testwindows::StoredFormOf(test);
    test->TakeInFromOriginals();
    if (testwindows::StoredFormOf(test) != before)
        test->NotifyChanged();
}

void TSptDialog::msSetupClick()
{
    if (!Test())
        return;
    if (!ShowSptSetupDialog(this))
        return;
    Rederive(Test());
    LayerTabsChange();
}

void TSptDialog::DetailButtonClick(int testRow, int, int)
{
    organize::TBasicTest* test = Test();
    if (!test)
        return;
    // Taken before the window opens, since the window writes into the test at once.
    const QString before = testwindows::StoredFormOf(test);
    ShowSptDetailDialog(this, GetCurrentLayerId(), testRow);
    // The detail window may have re-derived rows of any layer.
    if (!Test())
        return;
    if (testwindows::StoredFormOf(test) != before)
        test->NotifyChanged();
    LayerTabsChange();
}

bool ShowSptDialog(QWidget* owner, organize::TBasicTest* test)
{
    return testwindows::ShowInsituKind(36, owner, test);
}
