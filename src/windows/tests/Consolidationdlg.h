#pragma once
// The consolidation test's windows: the list "圧密試験" with a "詳細" button
// on the rows that have loading stages, opening the two stage tables of
// "圧密試験詳細データ"; and the edit window "圧密試験結果編集".

#include "organize/Consolidationtest.h"
#include "windows/tests/Curveeditdlg.h"
#include "windows/tests/Testlistdlg.h"

#include <QDialog>
#include <functional>

class TConsolidationDialog : public TTestListDialog {
    Q_OBJECT
public:
    TConsolidationDialog(QWidget* owner, TTestWindowCloseCallback closeCallback);
    ~TConsolidationDialog() override;

protected:
    bool AcceptsTest(organize::TBasicTest* test) const override;
    QString WrongTestMessage() const override;
    // The caption stays "圧密試験".
    QString CaptionOf(organize::TBasicTest* test) const override;
    bool RunEditor(organize::TBasicTest* test) override;
    void DetailButtonClick(int testRow, int gridCol, int gridRow) override;
    bool RowHasDetail(int testRow) const override;
};

class TConsolidationTestEditDialog : public TCurveEditDialog<organize::TConsolidationTest> {
public:
    explicit TConsolidationTestEditDialog(QWidget* owner);

protected:
    bool AlwaysMakesBlankRow() const override { return true; }
};

class TConsolidationDetailDialog : public QDialog {
    Q_OBJECT
public:
    explicit TConsolidationDetailDialog(QWidget* owner);
    ~TConsolidationDetailDialog() override;

    // False after its message when there is nothing to show.
    bool Setup(int dataIndex);

    TAdvStringGrid* EpSheet = nullptr;
    TAdvStringGrid* MCvSheet = nullptr;

private:
    bool busy_ = false;
};

bool ShowConsolidationDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowConsolidationTestEditDialog(QWidget* owner, organize::TBasicTest* test);
// False unless it was set up and closed with OK (it has no OK control).
bool ShowConsolidationDetailDialog(QWidget* owner, int dataIndex);
TConsolidationDialog* ConsolidationDialog();
// What a "詳細" button runs (replaceable for tests).
std::function<bool(QWidget* owner, int dataIndex)>& ConsolidationDetailRunner();
