#pragma once
// The class bounds of one layer's frequency graph "頻度設定": equal or
// logarithmic steps up to a maximum, or a list typed by the user. Nothing
// reaches the row before 設定; an empty or damaged list is refused.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace calc {
class TRepresentiveNValueCalcData;
}

using TFrequencySteps = std::vector<int32_t>;

TFrequencySteps MakeEqualSteps(int32_t count, int32_t maximum);
TFrequencySteps MakeLogSteps(int32_t count, int32_t maximum);
QString StepsToText(const TFrequencySteps& steps);
// False with the message for a list that is no ascending list of whole
// numbers from 1; an empty list fails too.
bool ParseUserSteps(const QString& text, TFrequencySteps& steps, QString& message);

class TFrequencyStepSetupDialog : public QDialog {
public:
    explicit TFrequencyStepSetupDialog(QWidget* owner);

    // True when new bounds were stored into the row.
    static bool Run(QWidget* owner, calc::TRepresentiveNValueCalcData& row);

    bool LoadSteps(const TFrequencySteps& steps);
    // The bounds the dialog stands for; false in user mode with a failing
    // list.
    bool StoreSteps(TFrequencySteps& steps) const;

    void SimpleRadioClick();
    void LogRadioClick();
    void UserRadioClick();
    void MaxEditChange();
    void CountEditChange();
    void UserFrequencyEditChange();
    void OkButtonClick();

    QRadioButton* SimpleRadio;
    QRadioButton* LogRadio;
    QLineEdit* MaxEdit;
    QSpinBox* CountUpDown;
    QLabel* FrequencyList;
    QRadioButton* UserRadio;
    QLineEdit* UserFrequencyEdit;
    QLabel* UserInfoLabel;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    int32_t MaxValue = 5;
    int32_t StepCount = 5;

private:
    void SetUserMode(bool user);
    void ShowModeSteps();
};
