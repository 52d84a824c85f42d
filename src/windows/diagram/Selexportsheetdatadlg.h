#pragma once
// "データの選択": which rows a diagram window's data export writes. The
// choice is remembered for the next export of any window until the program
// ends (never saved).

#include <QDialog>

class QRadioButton;
class QPushButton;

class TSelExportSheetDataDialog : public QDialog {
public:
    explicit TSelExportSheetDataDialog(QWidget* owner);
    ~TSelExportSheetDataDialog() override;

    // 0 "表示データのみ", 1 "全て", 2 "全て(選択情報出力)"; becomes the
    // remembered kind.
    int GetSelection();
    // The kind the next dialog opens with.
    static int RememberedKind();
    static void SetRememberedKind(int kind);

    QRadioButton* SelectedRadio = nullptr;
    QRadioButton* AllRadio = nullptr;
    QRadioButton* AllWithSelectionRadio = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};

// True on 保存 with the chosen kind; false on キャンセル, kind untouched.
bool RunSelExportSheetDataDialog(QWidget* owner, int& kind);
