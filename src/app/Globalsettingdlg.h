#pragma once
// The global-setting dialog "全般設定": the current project's design standard,
// rounding, units and the term for the shear resistance angle. The values
// live in the document's options; the dialog keeps none of its own.

#include <QDialog>

class QPushButton;
class TRadioGroup;

class TGlobalSettingDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGlobalSettingDialog(QWidget* owner);

    // Selects every group's item from the current document's options. A
    // stored value without an item shows item 0.
    void LoadFromOptions();
    // Writes the groups back; true when an option changed. A group whose
    // stored value had no item leaves its option alone unless the user
    // selected an item in it.
    bool ApplyToOptions();

    TRadioGroup* CompliantStandardRadios;
    TRadioGroup* RoundMethodRadios;
    TRadioGroup* SptLengthRadios;
    TRadioGroup* DensityUnitRadios;
    TRadioGroup* DeformationModulusUnitRadios;
    TRadioGroup* PermeabilityUnitRadios;
    TRadioGroup* ShearResistanceNameRadios;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    // Per group, in the order above: whether the loaded value had an item.
    bool shown_[7] = {};
};

// The dialog while RunGlobalSettingDialog runs, null otherwise.
extern TGlobalSettingDialog* GlobalSettingDialog;

// Runs the dialog over owner; true when an option changed. A change marks
// the document as modified.
bool RunGlobalSettingDialog(QWidget* owner);
