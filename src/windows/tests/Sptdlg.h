#pragma once
// The list window of the standard penetration test: the in-situ list frame
// on an organize::TSpt, without edit window; its "設定(&S)" menu opens the
// N-value settings ("N値設定") and each row's "詳細" button the detail
// window. The rows are derived again from the records when the window is
// made and after the settings were confirmed; the list is filled again
// after the detail window, which may have re-derived rows. Each of these
// sends the test's change notice only when the test's stored form changed.

#include "windows/tests/Insitutestdlg.h"

class TSptDialog : public TInsituTestListDialog {
    Q_OBJECT
public:
    TSptDialog(QWidget* owner, TTestWindowCloseCallback closeCallback);
    ~TSptDialog() override;

    void msSetupClick();

    // TakeInFromOriginals on an SPT test; the notice when it changed.
    static void Rederive(organize::TBasicTest* test);

    QMenu* mSetup = nullptr;
    QAction* msSetup = nullptr;

protected:
    bool RunEditor(organize::TBasicTest*) override { return false; }
    void DetailButtonClick(int testRow, int gridCol, int gridRow) override;
};

bool ShowSptDialog(QWidget* owner, organize::TBasicTest* test);
