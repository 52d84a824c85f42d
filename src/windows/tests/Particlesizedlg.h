#pragma once
// The particle-size test's list window "粒度試験" and edit window
// "粒度試験結果入力". Every row has a "詳細" button that opens the row's curve
// in the data input (read-only from the list). A row whose silt is empty
// shows its fine fraction in one cell over the silt and clay columns; the
// edit window joins silt and clay into that fine fraction and splits it
// again, always on the silt cell, each as one undo step, and stores a number
// typed into the joined cell as the fine fraction.

#include "organize/Particlesizetest.h"
#include "windows/tests/Curveeditdlg.h"
#include "windows/tests/Testlistdlg.h"

#include <functional>

class QAction;

namespace testwindows {
// The joined fine-fraction cell of a shown row: silt and clay at siltCol and
// siltCol + 1. True when the row shows the joined cell.
bool ShowFineFraction(TAdvStringGrid* grid, const organize::TBasicTest& test, int siltCol, int gridRow, int testRow);
} // namespace testwindows

class TParticleSizeTestDialog : public TTestListDialog {
    Q_OBJECT
public:
    TParticleSizeTestDialog(QWidget* owner, TTestWindowCloseCallback closeCallback);
    ~TParticleSizeTestDialog() override;

protected:
    bool AcceptsTest(organize::TBasicTest* test) const override;
    QString WrongTestMessage() const override;
    bool RunEditor(organize::TBasicTest* test) override;
    void DetailButtonClick(int testRow, int gridCol, int gridRow) override;
    void FillGrid() override;
    // Only check boxes and buttons respond.
    TEditorType EditorOfCell(int gridCol, int gridRow) const override;
};

class TParticleSizeTestEditDialog : public TCurveEditDialog<organize::TParticleSizeTest> {
public:
    explicit TParticleSizeTestEditDialog(QWidget* owner);

    void aMergeFineParticleExecute();
    void aPartSiltAndClayExecute();

    QAction* aMergeFineParticle = nullptr;
    QAction* aPartSiltAndClay = nullptr;

protected:
    bool AlwaysMakesBlankRow() const override { return true; }
    bool IsBlankRow(int rowIndex) const override;
    void AfterFill() override;
    void CellSelected(int gridCol, int gridRow) override;
    void DetailButtonClick(int copyRow) override;
    bool StoreCellText(int gridCol, int gridRow, QString& text) override;
};

bool ShowParticleSizeTestDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowParticleSizeTestEditDialog(QWidget* owner, organize::TBasicTest* test);
TParticleSizeTestDialog* ParticleSizeTestDialog();
// What a "詳細" button runs (row, read-only); replaceable for tests.
std::function<bool(QWidget* owner, organize::TParticleSizeData* row, bool readOnly)>& ParticleInputRunner();
