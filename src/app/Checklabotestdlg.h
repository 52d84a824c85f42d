#pragma once
// "試料および試験の取り込み設定": the check of one soil-laboratory test list
// before it is taken in. The samples stand on the left (name, depths, a
// take-in box), the tests of the sample under the cursor on the right with
// their state and, where they can be taken in, a take-in box. The dialog
// edits its own copy; on "設定" the caller gets the checked samples in order
// with the trimmed names, the depths as edited and the take-in flags as the
// user left them (a toggle in the test sheet sets its entry's flag, and the
// sheet is rebuilt from the flags when the sample changes).

#include "app/takein/Laboteststate.h"

#include <QDialog>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TAdvStringGrid;

class TCheckLaboTestDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCheckLaboTestDialog(QWidget* owner);
    ~TCheckLaboTestDialog() override;

    // False without showing anything when there are no samples ("読み込み
    // 可能なデータがありません"); the samples change only on a true result.
    static bool Run(QWidget* owner, bool emptyDepth, std::vector<takein::TLaboTestState>& samples);

    bool Setup(bool emptyDepth, const std::vector<takein::TLaboTestState>& samples);
    void FillSampleSheet();
    void ShowTests(int sampleIndex);
    void FillTestRow(int row, const QString& name, takein::TLaboTestItemState* entry);
    bool IsDuplicateSampleName(int row) const;
    void SetCellError(int col, int row, bool valid);
    void UpdateOkButton(bool flag);
    bool CollectSamples(std::vector<takein::TLaboTestState>& samples);

    // SampleSheet
    void SampleSheetKeyPress(QObject* sender, QChar& key);
    void SampleSheetCellValidate(QObject* sender, int col, int row, QString& value, bool& valid);
    void SampleSheetGetCellColor(QObject* sender, int col, int row, int state, int& background, int& fontColor);
    void SampleSheetGetEditorType(QObject* sender, int col, int row, int& editor);
    void SampleSheetGetFloatFormat(QObject* sender, int col, int row, bool& isFloat, QString& format);
    void SampleSheetCheckBoxChange(QObject* sender, int col, int row, bool state);
    void SampleSheetSelectCell(QObject* sender, int col, int row, bool& canSelect);
    // TestSheet
    void TestSheetCheckBoxCanToggle(QObject* sender, int col, int row, bool& canToggle);
    void TestSheetCheckBoxChange(QObject* sender, int col, int row, bool state);

    int CurrentSample() const { return current_; }
    const std::vector<std::pair<int, int>>& Errors() const { return errors_; }

    QWidget* SamplePanel;
    QLabel* SamplesLabel;
    TAdvStringGrid* SampleSheet;
    QGroupBox* TestsGroup;
    QLabel* TestInfoLabel;
    TAdvStringGrid* TestSheet;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    // Colours in the class library's form (blue in the high byte).
    static constexpr int EmptyCellColor = 13158655;    // 255, 200, 200
    static constexpr int DuplicateFontColor = 4163021; // 205, 133, 63
    static constexpr int InvalidFontColor = 255;       // red

private:
    // Whether the text is a number; the value when it is.
    static bool DepthOf(const QString& text, double& value);

    bool emptyDepth_ = false;
    std::vector<takein::TLaboTestState> samples_;
    int current_ = -1;
    std::vector<std::pair<int, int>> errors_; // (column, row), rows ascending
    // The entry each row of the test sheet shows, null for none.
    std::vector<takein::TLaboTestItemState*> lineEntries_;
};
