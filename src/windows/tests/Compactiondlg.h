#pragma once
// The compaction test's windows: the list "突き固めによる締固め試験" with a
// "詳細" button on the rows that have measurement points, opening the
// detail table "突固めによる締固め試験詳細データ" of that row; and the edit
// window, whose test-method column offers the thirteen method codes.

#include "organize/Compactiontest.h"
#include "windows/tests/Curveeditdlg.h"
#include "windows/tests/Testlistdlg.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class TCompactionDialog : public TTestListDialog {
    Q_OBJECT
public:
    TCompactionDialog(QWidget* owner, TTestWindowCloseCallback closeCallback);
    ~TCompactionDialog() override;

protected:
    bool AcceptsTest(organize::TBasicTest* test) const override;
    QString WrongTestMessage() const override;
    bool RunEditor(organize::TBasicTest* test) override;
    void DetailButtonClick(int testRow, int gridCol, int gridRow) override;
    bool RowHasDetail(int testRow) const override;
};

class TCompactionTestEditDialog : public TCurveEditDialog<organize::TCompactionTest> {
public:
    explicit TCompactionTestEditDialog(QWidget* owner);

    // "A-a" ... "E-c", thirteen codes (method D has "D-a" only).
    QStringList MethodCodes;

protected:
    bool ChoiceColumn(int testColumn, TEditorType& editor, QStringList& choices) const override;
    bool AlwaysMakesBlankRow() const override { return true; }
};

class TCompactionDetailDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCompactionDetailDialog(QWidget* owner);
    ~TCompactionDetailDialog() override;

    // False after its message when there is nothing to show.
    bool Setup(int rowIndex);

    TAdvStringGrid* DataSheet = nullptr;
};

bool ShowCompactionDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowCompactionTestEditDialog(QWidget* owner, organize::TBasicTest* test);
// Always true; the window is gone when it returns.
bool ShowCompactionDetailDialog(QWidget* owner, int rowIndex);
TCompactionDialog* CompactionDialog();
// What a "詳細" button runs (replaceable for tests).
std::function<bool(QWidget* owner, int rowIndex)>& CompactionDetailRunner();
