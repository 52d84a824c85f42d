#pragma once
// The unconfined compression test's list window "一軸圧縮試験" and edit window
// "一軸圧縮試験編集画面". A row of the test is one sample with one line per
// specimen: the list shows one grid line per specimen, with a "詳細" button
// on the lines of samples that have curves, which opens the strain-stress
// curve window on that specimen. The edit window shows one grid row per
// sample row, its cells those of the row's first line; the other lines are
// kept as they are and written back with the row.

#include "organize/Uniaxialcompressiontestundo.h"
#include "windows/tests/Testeditdlg.h"
#include "windows/tests/Testlistdlg.h"

#include <functional>
#include <memory>

class TUniaxialCompressionDialog : public TTestListDialog {
    Q_OBJECT
public:
    TUniaxialCompressionDialog(QWidget* owner, TTestWindowCloseCallback closeCallback);
    ~TUniaxialCompressionDialog() override;

    // Whether the grid line's sample has curves (its "詳細" cell is open).
    bool LineHasCurves(int gridRow) const;

protected:
    bool AcceptsTest(organize::TBasicTest* test) const override;
    QString WrongTestMessage() const override;
    bool RunEditor(organize::TBasicTest* test) override;
    void DetailButtonClick(int testRow, int gridCol, int gridRow) override;
    bool RowHasDetail(int testRow) const override;
};

class TUniaxialCompressionTestEditDialog : public TTestEditDialog {
    Q_OBJECT
public:
    explicit TUniaxialCompressionTestEditDialog(QWidget* owner);
    ~TUniaxialCompressionTestEditDialog() override;

    organize::TBasicTest* Copy() const override;

protected:
    bool MakeCopy(organize::TBasicTest* test) override;
    void RecordStep() override;
    bool UndoStep() override;
    int NewRowForSite(int32_t siteId) override;
    void DeleteCopyRows(std::vector<int> rows) override;
    void MoveRowsToEnd(const std::vector<int>& rows) override;
    bool AreRowsComplete() const override;
    void CopyRowsBack(organize::TBasicTest* test) override;
    bool IsShownIndex(int index) const override;
    QString DetailCaption() const override;
    bool AlwaysMakesBlankRow() const override { return true; }

private:
    // The row position that holds a line, or -1; the first line of a row.
    int rowOfLine(int line) const;
    int firstLineOfRow(int rowIndex) const;

    std::shared_ptr<organize::TUniaxialCompressionTest> holder_;
    TUniaxialCompressionTestUndo undo_;
};

// Makes the list window when there is none and binds it; shows it. A null
// owner while it exists forgets it (its close). Always true.
bool ShowUniaxialCompressionDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowUniaxialCompressionTestEditDialog(QWidget* owner, organize::TBasicTest* test);
TUniaxialCompressionDialog* UniaxialCompressionDialog();

// What a "詳細" button runs: the strain-stress curve window of the line's
// sample (Uniaxialcompressiondetaildlg.h); replaceable so that the list can
// be tested alone.
std::function<bool(QWidget* owner, int dataIndex)>& UniaxialDetailRunner();
