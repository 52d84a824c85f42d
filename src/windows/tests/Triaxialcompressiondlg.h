#pragma once
// The triaxial compression test's windows: the list "三軸圧縮試験" and the
// edit window "三軸圧縮試験編集画面", both with the grouped three-row header
// over the eight strength constants; the list's "詳細" button on rows with
// specimens opens "三軸圧縮試験詳細データ", the specimens of the row with the
// consolidation and axial compression points of the selected one.

#include "organize/Triaxialcompressiontest.h"
#include "windows/tests/Curveeditdlg.h"
#include "windows/tests/Testlistdlg.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class TTriaxialCompressionDialog : public TTestListDialog {
    Q_OBJECT
public:
    TTriaxialCompressionDialog(QWidget* owner, TTestWindowCloseCallback closeCallback);
    ~TTriaxialCompressionDialog() override;

protected:
    bool AcceptsTest(organize::TBasicTest* test) const override;
    QString WrongTestMessage() const override;
    bool RunEditor(organize::TBasicTest* test) override;
    void DetailButtonClick(int testRow, int gridCol, int gridRow) override;
    bool RowHasDetail(int testRow) const override;
    void LayoutHeader() override;
};

class TTriaxialCompressionTestEditDialog : public TCurveEditDialog<organize::TTriaxialCompressionTest> {
public:
    explicit TTriaxialCompressionTestEditDialog(QWidget* owner);

    // The seven test names offered for "試験方法", in order.
    QStringList TestNames;

protected:
    bool ChoiceColumn(int testColumn, TEditorType& editor, QStringList& choices) const override;
    bool AlwaysMakesBlankRow() const override { return true; }
    void LayoutHeader() override;
};

class TTriaxialCompressionDetailDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTriaxialCompressionDetailDialog(QWidget* owner);
    ~TTriaxialCompressionDetailDialog() override;

    // False after its message when there is nothing to show.
    bool Setup(int rowIndex);
    void FillSpecimenList();
    // A specimen index not below the count shows "(無し)".
    void FillConsolidationProcess(int specimen);
    void FillAxialCompressionProcess(int specimen);
    void DataListSelectCell(int row);

    TAdvStringGrid* DataList = nullptr;
    TAdvStringGrid* CpSheet = nullptr;
    TAdvStringGrid* AcpSheet = nullptr;

private:
    organize::TTriaxialCompressionData* row_ = nullptr;
    bool filling_ = false;
};

bool ShowTriaxialCompressionDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowTriaxialCompressionTestEditDialog(QWidget* owner, organize::TBasicTest* test);
// False when there was nothing to show.
bool ShowTriaxialCompressionDetailDialog(QWidget* owner, int rowIndex);
TTriaxialCompressionDialog* TriaxialCompressionDialog();
// What a "詳細" button runs (replaceable for tests).
std::function<bool(QWidget* owner, int rowIndex)>& TriaxialDetailRunner();
