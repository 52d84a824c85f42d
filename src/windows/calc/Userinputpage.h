#pragma once
// The direct-value page "直接指定・参照値" of a calculation window: the grid
// UserSheet of the current object's rows ("", "層名", "記号", "設定条件",
// "設定値", "備考") and the controls that edit the selected row, wired to
// the window's utility. While the page fills itself it holds a flag and
// passes none of its controls' changes on, the comment edit's included: the
// changes are its own, not the user's.

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TAdvStringGrid;
class TCalcFormUtilBase;

class TUserInputPage : public QWidget {
public:
    // accuracy: the sheet's display accuracy, read at each use.
    TUserInputPage(TCalcFormUtilBase* util, std::function<int32_t()> accuracy, QWidget* parent = nullptr);

    // Fills the grid from the current object and shows its first row: when
    // the page is shown and when the data set changes while it is shown.
    void Refresh();

    TAdvStringGrid* UserSheet;
    QLabel* UserLayerEdit;
    QRadioButton* UserUserInputRadio;
    QLineEdit* UserInputEdit;
    QRadioButton* RefOtherLayerRadio;
    QComboBox* RefOtherLayerCombo;
    QRadioButton* RefOtherGroupRadio;
    QComboBox* RefOtherGroupCombo;
    QLineEdit* UserCommentEdit;

private:
    void ShowRow(int gridRow);
    // Runs f unless the page is filling itself; exceptions stay here.
    void Pass(const std::function<void()>& f);

    TCalcFormUtilBase* util_;
    std::function<int32_t()> accuracy_;
    bool filling_ = false;
};
