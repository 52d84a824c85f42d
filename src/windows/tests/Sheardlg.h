#pragma once
// The shear test's list window "せん断試験" and edit window
// "せん断試験編集画面": the frames with a header of three rows that groups
// the eight strength constants by stress basis ("全応力", "有効応力") and
// consolidation state ("正規圧密", "過圧密") over the symbols c, φ, c', φ'.
// The edit window's copy is a shear test of its own with TShearTestUndo, and
// its test-method column offers the three method names.

#include "organize/Sheartestundo.h"
#include "windows/tests/Testeditdlg.h"
#include "windows/tests/Testlistdlg.h"

#include <QStringList>
#include <memory>

class TShearDialog : public TTestListDialog {
    Q_OBJECT
public:
    TShearDialog(QWidget* owner, TTestWindowCloseCallback closeCallback);
    ~TShearDialog() override;

protected:
    bool AcceptsTest(organize::TBasicTest* test) const override;
    QString WrongTestMessage() const override;
    bool RunEditor(organize::TBasicTest* test) override;
    void LayoutHeader() override;
};

class TShearTestEditDialog : public TTestEditDialog {
    Q_OBJECT
public:
    explicit TShearTestEditDialog(QWidget* owner);
    ~TShearTestEditDialog() override;

    organize::TBasicTest* Copy() const override;

    // "土の中空円筒供試体によるねじり剪断試験", "土の圧密定体積一面剪断試験",
    // "土の圧密定圧一面剪断試験".
    std::shared_ptr<QStringList> TestMethods;

protected:
    bool MakeCopy(organize::TBasicTest* test) override;
    void RecordStep() override;
    bool UndoStep() override;
    int NewRowForSite(int32_t siteId) override;
    void DeleteCopyRows(std::vector<int> rows) override;
    void MoveRowsToEnd(const std::vector<int>& rows) override;
    bool AreRowsComplete() const override;
    void CopyRowsBack(organize::TBasicTest* test) override;
    bool ChoiceColumn(int testColumn, TEditorType& editor, QStringList& choices) const override;
    void LayoutHeader() override;

private:
    std::shared_ptr<organize::TShearTest> holder_;
    TShearTestUndo undo_;
};

// Makes the list window when there is none and binds it; shows it. A null
// owner while it exists forgets it (its close). Always true.
bool ShowShearDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowShearTestEditDialog(QWidget* owner, organize::TBasicTest* test);
// The open list window, or null.
TShearDialog* ShearDialog();

namespace testwindows {
// The grouped header over the eight strength columns from firstColumn, the
// columns outside them merged down over the header rows.
void LayoutStrengthHeader(TAdvStringGrid* grid, int firstColumn);
} // namespace testwindows
