#pragma once
// The deformation-modulus window "変形係数(Ed)" (kind 7): the shared
// deformation-modulus frame with this sheet's pages and settings.

#include "windows/calc/Deformationmodulusdlg.h"

class TDeformationModulusEdDialog : public TDeformationModulusDialogBase {
public:
    explicit TDeformationModulusEdDialog(QWidget* owner);
    ~TDeformationModulusEdDialog() override;

    // Creates and sets up the window on first use, else brings it up; false
    // when its set-up failed.
    static bool Show(QObject* owner, calc::TBasicCalc* sheet);
    static void Notify(const QString& message);
    // The open window, or null.
    static TDeformationModulusEdDialog* Instance();
    // The last line of the N-value formula label: how the sheet's Ed comes
    // from the En the N formula above it gives.
    static QString EdFromEnLine();

protected:
    void SetUtilCalc(calc::TBasicCalc* sheet) override;
    void ApplyCompliantStandard() override;
    void LoadSettingsControls(calc::TBasicDeformationModulusCalcObject* object) override;
    void StoreSettings(calc::TBasicDeformationModulusCalcObject* object) override;
    ecCompliantStandard ChosenStandard() const override;
    bool NValueDesignFlag() const override;
    void WriteNValueFormulas(double coefficient, double add, ecCompliantStandard standard, bool named,
                             bool rock) override;
    void CopySettings(calc::TBasicDeformationModulusCalcObject* from,
                      calc::TBasicDeformationModulusCalcObject* to) override;
};
