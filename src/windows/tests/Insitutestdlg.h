#pragma once
// The list windows of the in-situ tests: Lugeon, field permeability, plate
// loading, borehole loading and PS logging (the SPT's is in Sptdlg.h). Each
// is the list frame bound to a test of its class, with the kind's edit
// window. One window per kind, kept by its show function.
//
// Layer tabs: "(全体)" lists every enabled row; a tab beyond the layers the
// strata registry holds when it is chosen lists every enabled row as well.
// The PS window switches its test to the layered intervals on a layer tab
// and back to the delivered ones on "(全体)"; the test keeps the last mode.

#include "windows/tests/Testlistdlg.h"

#include <cstdint>

class TInsituTestListDialog : public TTestListDialog {
    Q_OBJECT
public:
    TInsituTestListDialog(QWidget* owner, int kind, TTestWindowCloseCallback closeCallback);
    ~TInsituTestListDialog() override;

    // The layer of the selected tab; no value for "(全体)" and for a tab
    // beyond the present layers.
    int32_t GetCurrentLayerId() const;

protected:
    bool AcceptsTest(organize::TBasicTest* test) const override;
    QString WrongTestMessage() const override;
    bool RunEditor(organize::TBasicTest* test) override;
    void FillGrid() override;
    bool IsOpenColumn(int gridCol) const override;
    bool IsOpenCell(int gridCol, int gridRow) const override;
    // Before the rows of the tab are gathered (PS: the mode).
    virtual void BeforeGather(int tab);
};

using TLugeonDialog = TInsituTestListDialog;
using TPermeabilityDialog = TInsituTestListDialog;
using TPlateLoadingDialog = TInsituTestListDialog;
using TPoreLoadingDialog = TInsituTestListDialog;

class TPSDialog : public TInsituTestListDialog {
    Q_OBJECT
public:
    TPSDialog(QWidget* owner, TTestWindowCloseCallback closeCallback);

protected:
    void BeforeGather(int tab) override;
};

// The show functions: with an owner, or while the kind has no window, the
// window is made (and bound) when missing, then shown and raised; with a
// null owner while the window exists it is forgotten (its close). True.
bool ShowLugeonDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowPermeabilityDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowPlateLoadingDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowPoreLoadingDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowPSDialog(QWidget* owner, organize::TBasicTest* test);

// The open list window of an in-situ folded kind (36 SPT included), or null.
TTestListDialog* InsituTestDialogOfKind(int kind);

namespace testwindows {
// The show function of an in-situ folded kind (36, 37, 38, 42, 45, 52).
bool ShowInsituKind(int kind, QWidget* owner, organize::TBasicTest* test);
} // namespace testwindows
